#pragma once
// What every fuzz target needs around the program: seams that answer
// silently, a scratch file the input is written to (so that it reaches the
// program by path, as a user's file does), and a sink that keeps the
// optimiser from dropping what a target reads.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Message boxes answer as when nobody is there; the wait cursor, views and
// clock keep their defaults. Installed once per process.
void InstallQuietSeams();

// Writes the input into one scratch file of this process (a memory file,
// rewritten for every input) and returns a path that opens it.
std::string WriteScratchFile(const std::uint8_t* data, std::size_t size);

// Folds bytes into a value the optimiser must keep.
void Consume(const void* data, std::size_t size);
void Consume(const std::string& text);

} // namespace fuzz
