#pragma once
// Undo snapshots of a project's base part that restore exactly what a full
// copy restored, at a small part of its cost (engine/ProjectSnapshot.cpp).
//
// A snapshot holds the plain values of every node, line and work as rows
// of words (engine/SnapshotImages.h) and, for texts and lists, a packed
// body that later snapshots keep while its bytes stay the same. Runs of
// snapshots share one full set of rows and their bodies, the first of the
// run; each later one keeps only the words that changed since the one
// before, and the bodies that changed. A new run
// starts when the changes of the run outgrow its full rows, so memory stays
// within about twice the changes, and restoring replays at most one run.

#include <memory>

#include "platform/core/Object.h"

class CBaseProject;
struct SnapshotState;
struct SnapshotRows;

class CProjectSnapshot : public CObject {
public:
    explicit CProjectSnapshot(std::shared_ptr<const SnapshotState> state);
    ~CProjectSnapshot() override;
    CProjectSnapshot(const CProjectSnapshot&) = delete;
    CProjectSnapshot& operator=(const CProjectSnapshot&) = delete;

    // A new project holding what the full copy taken at the time would have
    // held: works in the same map order, lines, nodes and the other parts;
    // relations point at its works, lines and nodes are not attached.
    std::unique_ptr<CBaseProject> MakeCopy() const;

    const std::shared_ptr<const SnapshotState>& GetState() const { return m_pState; }

private:
    std::shared_ptr<const SnapshotState> m_pState;
};

// Takes snapshots and restores them, keeping the rows of the newest one
// taken or restored to compare the project with on the next snapshot.
class CSnapshotTaker {
public:
    CSnapshotTaker();
    ~CSnapshotTaker();
    CSnapshotTaker(const CSnapshotTaker&) = delete;
    CSnapshotTaker& operator=(const CSnapshotTaker&) = delete;

    // The base part of the project as it is now, following `pPrevious` (the
    // snapshot the project was last equal to; null for none).
    CProjectSnapshot* Take(const CBaseProject& project, const CProjectSnapshot* pPrevious);
    // Sets the base part of the project to the snapshot, as CopyFrom from a
    // full copy would, but for the relations' works, which the caller finds
    // again by code (ProjectTree::RelinkRelations).
    void Restore(const CProjectSnapshot& snapshot, CBaseProject& project);

private:
    std::unique_ptr<SnapshotRows> m_pRows;
};
