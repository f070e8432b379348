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
#include "model/Line.h"
#include "model/Node.h"
#include "model/PreRelat.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "platform/core/ModalDialogs.h"
#include "tests/model/RecordBytes.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

COleDateTimeSpan Days(double days)
{
    return COleDateTimeSpan(days);
}

std::vector<BYTE> BaseBytes(CBaseProject& project)
{
    return recordbytes::Store([&](CArchive& ar) { project.CBaseProject::Serialize(ar); });
}

// One user session on a generated project.
class Session {
public:
    Session(int works, ProjectShape shape, unsigned seed) : m_generated(works, shape), m_random(seed)
    {
        m_dialogs.Register(IDD_WORK_INFO, [this](CDialogArgs& args) -> INT_PTR {
            auto& work = static_cast<CWorkDialogArgs&>(args);
            const double days = 1.0 + static_cast<double>(m_random() % 5);
            work.m_pWork->m_time.m_spanPlanDuration = Days(days);
            work.m_pWork->m_time.m_spanRemaining = Days(days);
            return IDOK;
        });
        m_previous = SetModalDialogs(&m_dialogs);
    }
    ~Session() { SetModalDialogs(m_previous); }

    CVelkoryject& Project() { return m_generated.project; }

    // Runs one edit of a kind picked at random on works picked at random;
    // returns its name.
    std::string EditAtRandom()
    {
        CVelkoryject& p = Project();
        const int kind = static_cast<int>(m_random() % 16);
        CWork* a = AnyWorkWithArrow();
        CWork* b = AnyWorkWithArrow();
        const CLine* arrowA = p.m_arrLines.GetAt(a->m_nLineIndex);
        const CLine* arrowB = p.m_arrLines.GetAt(b->m_nLineIndex);
        const int type = static_cast<int>(m_random() % 4);
        const COleDateTimeSpan lag = Days(static_cast<double>(m_random() % 3));
        const COleDateTime date = COleDateTime(2024, 3, 1, 0, 0, 0) + Days(static_cast<double>(m_random() % 90));
        switch (kind) {
        case 0:
            p.AddNewWork(-1);
            return "add a new work";
        case 1:
            p.AddWorkAfterNode(arrowA->m_pToNode->m_nId, Days(3.0));
            return "add after a node";
        case 2:
            p.AddWorkBeforeNode(arrowA->m_pFromNode->m_nId, Days(3.0));
            return "add before a node";
        case 3:
            p.AddWorkBetweenNodes(arrowA->m_pToNode->m_nId, arrowB->m_pFromNode->m_nId);
            return "add between nodes";
        case 4:
            p.AddWorkAfterWork(a->m_strCode);
            return "add after a work";
        case 5:
            p.AddWorkBeforeWork(a->m_strCode);
            return "add before a work";
        case 6:
            p.AddWorkBesideLine(a->m_strCode);
            return "add beside a line";
        case 7:
            p.AddWorkAtDate(Days(2.0), CTimeInfo::constraintStartNoEarlierThan, date, arrowA->m_nRow);
            return "add at a date";
        case 8:
            p.EditWork(a);
            return "edit a work";
        case 9:
            p.AddRelation(a->m_strCode, b->m_strCode, type, lag);
            return "add a relation";
        case 10:
            if (b->m_arrPredecessors.GetSize() != 0)
                p.ChangeRelation(b->m_arrPredecessors.GetAt(0)->m_strWorkCode, b->m_strCode, type, lag);
            return "change a relation";
        case 11:
            if (b->m_arrPredecessors.GetSize() != 0)
                p.DeleteRelation(b->m_arrPredecessors.GetAt(0)->m_strWorkCode, b->m_strCode, TRUE);
            return "delete a relation";
        case 12:
            p.DeleteWork(a->m_strCode, TRUE);
            return "delete a work";
        case 13:
            p.SetWorkDurationByDrag(a->m_strCode, Days(1.0 + static_cast<double>(m_random() % 5)));
            return "drag a duration";
        case 14:
            p.SetWorkStartByDrag(a->m_strCode, date);
            return "drag a start";
        default:
            p.SetWorkProgressByDrag(a->m_strCode, Days(static_cast<double>(m_random() % 3)));
            return "drag progress";
        }
    }

private:
    CWork* AnyWorkWithArrow()
    {
        CVelkoryject& p = Project();
        std::vector<CWork*> works;
        POSITION pos = p.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            p.m_mapWorks.GetNextAssoc(pos, code, work);
            if (work != nullptr && work->m_nLineIndex >= 0)
                works.push_back(work);
        }
        return works[m_random() % works.size()];
    }

    GeneratedProject m_generated;
    std::mt19937 m_random;
    CModalDialogRegistry m_dialogs;
    IModalDialogs* m_previous = nullptr;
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
