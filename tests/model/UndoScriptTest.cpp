// Random sessions of every kind of edit on generated projects: each snapshot
// rebuilds exactly the base part a full copy taken at the same moment holds,
// and undoing back to the start and redoing to the end gives, at every
// step, the bytes saved along the way, with no message shown; also when the
// session steps back and edits on from there.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/GeneratedProject.h"
#include "engine/SnapshotWalk.h"
#include "model/VelkoryProject.h"
#include "tests/model/RandomEdits.h"
#include "tests/model/RecordBytes.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

std::vector<BYTE> BaseBytes(CBaseProject& project)
{
    return recordbytes::Store([&](CArchive& ar) { project.CBaseProject::Serialize(ar); });
}

// One user session on a generated project.
class Session {
public:
    Session(int works, ProjectShape shape, unsigned seed) : m_generated(works, shape), m_edits(m_generated.project, seed)
    {
    }

    CVelkoryject& Project() { return m_generated.project; }

    // Runs one edit of a kind picked at random on works picked at random;
    // returns its name.
    std::string EditAtRandom() { return m_edits.Next(); }

private:
    GeneratedProject m_generated;
    RandomEdits m_edits;
};

struct SessionCase {
    const char* name;
    int works;
    ProjectShape shape;
    unsigned seed;
    bool threads = false; // snapshots walk the records on threads as a large project's do
};

class ThreadedWalk {
public:
    explicit ThreadedWalk(bool on) : m_previous(SnapshotWalk::SetThreadedFrom(on ? 0 : SnapshotWalk::ThreadedFrom())) {}
    ~ThreadedWalk() { SnapshotWalk::SetThreadedFrom(m_previous); }
    ThreadedWalk(const ThreadedWalk&) = delete;
    ThreadedWalk& operator=(const ThreadedWalk&) = delete;

private:
    long m_previous;
};

class UndoScript : public ::testing::TestWithParam<SessionCase> {};

TEST_P(UndoScript, EverySnapshotRestoresWhatAFullCopyHeld)
{
    const SessionCase& c = GetParam();
    const ThreadedWalk walk(c.threads);
    ScriptedMessageBox box;
    Session session(c.works, c.shape, c.seed);
    CVelkoryject& project = session.Project();
    ASSERT_EQ(project.m_arrUndo.GetSize(), 1);
    // An undo step builds the outline anew (its state is not undone), so
    // every save along the way is taken with the outline built the same way.
    auto save = [&project] {
        project.GetGantViewDoc().Rebuild();
        return recordbytes::StoreRecord(project);
    };

    std::vector<std::vector<BYTE>> saves{save()};
    std::vector<std::string> names{"start"};
    for (int step = 0; step < 200; ++step) {
        const INT_PTR snapshots = project.m_arrUndo.GetSize();
        const std::string name = session.EditAtRandom();
        SCOPED_TRACE(std::to_string(step) + ": " + name);
        ASSERT_LE(project.m_arrUndo.GetSize(), snapshots + 1);
        ASSERT_EQ(project.m_nUndoIndex, project.m_arrUndo.GetSize() - 1);
        std::vector<BYTE> bytes = save();
        if (project.m_arrUndo.GetSize() == snapshots) {
            // A refused edit leaves the project as it was.
            ASSERT_EQ(bytes, saves.back());
            continue;
        }
        CBaseProject full;
        full.CopyFrom(project);
        const std::unique_ptr<CBaseProject> rebuilt = project.m_arrUndo.GetAt(project.m_nUndoIndex)->MakeCopy();
        ASSERT_EQ(BaseBytes(*rebuilt), BaseBytes(full));
        ASSERT_EQ(rebuilt->m_nNextWorkCode, full.m_nNextWorkCode);
        saves.push_back(std::move(bytes));
        names.push_back(name);
    }
    ASSERT_EQ(static_cast<std::size_t>(project.m_arrUndo.GetSize()), saves.size());

    const std::size_t shown = box.GetShown().size();
    for (std::size_t k = saves.size() - 1; k > 0; --k) {
        ASSERT_TRUE(project.StepUndo(-1)) << k;
        ASSERT_EQ(recordbytes::StoreRecord(project), saves[k - 1]) << "undo of " << k << ": " << names[k];
    }
    EXPECT_FALSE(project.StepUndo(-1));
    for (std::size_t k = 1; k < saves.size(); ++k) {
        ASSERT_TRUE(project.StepUndo(+1)) << k;
        ASSERT_EQ(recordbytes::StoreRecord(project), saves[k]) << "redo of " << k << ": " << names[k];
    }
    EXPECT_FALSE(project.StepUndo(+1));
    EXPECT_EQ(box.GetShown().size(), shown);
    EXPECT_EQ(static_cast<std::size_t>(project.m_arrUndo.GetSize()), saves.size());
}

// Between the edits the session steps back or on by a few snapshots at a
// time and then edits on from there, dropping what it could have redone.
// Every step lands on the bytes saved at that snapshot, and every snapshot
// taken after stepping still rebuilds what a full copy holds: the rows the
// next snapshot is compared with are those of the snapshot stepped to.
TEST_P(UndoScript, EditingOnAfterSteppingBackOrOn)
{
    const SessionCase& c = GetParam();
    const ThreadedWalk walk(c.threads);
    ScriptedMessageBox box;
    Session session(c.works, c.shape, c.seed + 1000);
    CVelkoryject& project = session.Project();
    auto save = [&project] {
        project.GetGantViewDoc().Rebuild();
        return recordbytes::StoreRecord(project);
    };
    std::mt19937 random(c.seed);
    std::vector<std::vector<BYTE>> saves{save()}; // by undo index
    int steps = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(std::to_string(round));
        const int index = project.m_nUndoIndex;
        const int last = static_cast<int>(project.m_arrUndo.GetSize()) - 1;
        if (random() % 3 == 0) {
            const int by = static_cast<int>(random() % 4) + 1;
            const int target = random() % 3 == 0 ? std::min(index + by, last) : std::max(index - by, 0);
            if (target == index)
                continue;
            ASSERT_TRUE(project.StepUndo(target - index));
            ASSERT_EQ(project.m_nUndoIndex, target);
            ASSERT_EQ(recordbytes::StoreRecord(project), saves[static_cast<std::size_t>(target)]) << "step to " << target;
            ++steps;
            continue;
        }
        const std::string name = session.EditAtRandom();
        SCOPED_TRACE(name);
        if (project.m_nUndoIndex == index) {
            ASSERT_EQ(save(), saves[static_cast<std::size_t>(index)]);
            continue;
        }
        ASSERT_EQ(project.m_nUndoIndex, index + 1);
        ASSERT_EQ(project.m_arrUndo.GetSize(), index + 2);
        CBaseProject full;
        full.CopyFrom(project);
        const std::unique_ptr<CBaseProject> rebuilt = project.m_arrUndo.GetAt(project.m_nUndoIndex)->MakeCopy();
        ASSERT_EQ(BaseBytes(*rebuilt), BaseBytes(full));
        saves.resize(static_cast<std::size_t>(index) + 1);
        saves.push_back(save());
    }
    EXPECT_GT(steps, 20);
    const std::size_t shown = box.GetShown().size();
    while (project.m_nUndoIndex > 0) {
        ASSERT_TRUE(project.StepUndo(-1));
        ASSERT_EQ(recordbytes::StoreRecord(project), saves[static_cast<std::size_t>(project.m_nUndoIndex)])
            << "undo to " << project.m_nUndoIndex;
    }
    while (project.m_nUndoIndex + 1 < project.m_arrUndo.GetSize()) {
        ASSERT_TRUE(project.StepUndo(+1));
        ASSERT_EQ(recordbytes::StoreRecord(project), saves[static_cast<std::size_t>(project.m_nUndoIndex)])
            << "redo to " << project.m_nUndoIndex;
    }
    EXPECT_EQ(box.GetShown().size(), shown);
    EXPECT_EQ(static_cast<std::size_t>(project.m_arrUndo.GetSize()), saves.size());
}

std::string CaseName(const ::testing::TestParamInfo<SessionCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, UndoScript,
                         ::testing::Values(SessionCase{"Sparse500", 500, ProjectShape::sparse, 11},
                                           SessionCase{"Dense500", 500, ProjectShape::dense, 12},
                                           SessionCase{"Sparse500Threads", 500, ProjectShape::sparse, 15, true}),
                         CaseName);

// The same sessions on large projects take minutes each, too long for every
// test run; run them with
//   velkory_model_tests --gtest_also_run_disabled_tests --gtest_filter='*LongSessions*'
INSTANTIATE_TEST_SUITE_P(DISABLED_LongSessions, UndoScript,
                         ::testing::Values(SessionCase{"Sparse5000", 5000, ProjectShape::sparse, 13},
                                           SessionCase{"Dense5000", 5000, ProjectShape::dense, 14}),
                         CaseName);

} // namespace
