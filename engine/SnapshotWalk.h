#pragma once
// When an undo snapshot walks the nodes, the lines and parts of the works
// of a project on several threads at once (engine/ProjectSnapshot.cpp), and
// when an undo step relinks a project's lines and its works on two. On a
// project that fits the processor's caches the threads only pull the
// records away from the thread that goes on with them, so only large
// projects use them.

namespace SnapshotWalk {

// Records (nodes, lines and works together) from which the walks run side
// by side.
long ThreadedFrom();
// Sets that number and returns the one before; tests lower it to take small
// projects through the threaded walk.
long SetThreadedFrom(long records);

} // namespace SnapshotWalk
