#pragma once
// Generated projects kept on disk from one benchmark run to the next.
// Entering a dense project of 10 000 works one by one takes most of an hour,
// and a benchmark run holds its projects in memory only. With the
// environment variable VELKORY_BENCH_CACHE naming a directory, a generated
// project is saved there and later runs open it instead of generating it
// again; without it every run generates, as before.
//
// A project is kept only when the one opened from it is the generated one
// for the edits: its save is byte for byte the save of the generated
// project, and what the save does not hold but the edits read (the next
// work code, the undo snapshot and its base, the node line lists in their
// order, the display network, the outline rows, the rows kept for the
// layout) is the same. Every later opening checks its save and that state
// against what was kept, and generates again when either differs.
//
// The same project is not laid out the same in memory: an opened project's
// records lie in the order the file holds them, as in a project the program
// opens, while a generated one's lie wherever the entry of work after work
// left them. Edits that regenerate the network run measurably faster on the
// opened one, so figures compared with a run that generated its project are
// taken on a generated project too.

#include <memory>
#include <string>
#include <vector>

#include "bench/GeneratedProject.h"

// Raised whenever the generator or the shapes change what is generated, so
// that older kept projects are no longer opened.
constexpr int kGeneratorVersion = 1;

struct KeptProject {
    std::unique_ptr<GeneratedProject> project;
    bool opened = false; // from a kept file rather than generated
};

// The generated project of that size and shape: opened from the directory
// VELKORY_BENCH_CACHE names when a matching one is kept there, generated
// (and kept, when it passes the checks) otherwise.
std::unique_ptr<GeneratedProject> GeneratedOrKept(int works, ProjectShape shape);

// The same with the directory given; an empty one keeps nothing. Says on
// standard error what it did when asked to.
KeptProject GeneratedOrKept(int works, ProjectShape shape, const std::string& directory, bool tell);

// What the edits read from a project that its save does not hold, as text.
std::string UnsavedState(CVelkoryject& project);
