// Adding works in every placement and editing a work through the work
// dialog, on a main project with a recording document: after each edit both
// relation mirrors, the network's structural rules, the schedule and the
// undo count are checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/Line.h"
#include "model/Node.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "tests/model/ControllerFixture.h"
#include "tests/support/CountingWaitCursor.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

using controllertest::Day;
using Link = EditingBuilder::Link;
using WorkSpec = EditingBuilder::WorkSpec;

// Every successor relation has its predecessor mirror with the same type
// and lag, and the other way round, each pointing at the work of its code.
std::string CheckMirrors(const CBaseProject& project)
{
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
            const CPosRelat* r = work->m_arrSuccessors.GetAt(i);
            const CWork* other = project.FindWork(r->m_strWorkCode);
            if (other == nullptr || r->m_pWork != other)
                return std::string("successor of ") + code.GetString() + " not resolved";
            int mirrors = 0;
            for (INT_PTR k = 0; k < other->m_arrPredecessors.GetSize(); ++k) {
                const CPreRelat* m = other->m_arrPredecessors.GetAt(k);
                mirrors += m->m_strWorkCode == code && m->m_nType == r->m_nType && m->m_spanLag == r->m_spanLag;
            }
            if (mirrors != 1)
                return std::string("no single mirror of ") + code.GetString() + "->" + r->m_strWorkCode.GetString();
        }
        for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
            const CPreRelat* r = work->m_arrPredecessors.GetAt(i);
            const CWork* other = project.FindWork(r->m_strWorkCode);
            if (other == nullptr || r->m_pWork != other)
                return std::string("predecessor of ") + code.GetString() + " not resolved";
            int mirrors = 0;
            for (INT_PTR k = 0; k < other->m_arrSuccessors.GetSize(); ++k) {
                const CPosRelat* m = other->m_arrSuccessors.GetAt(k);
                mirrors += m->m_strWorkCode == code && m->m_nType == r->m_nType && m->m_spanLag == r->m_spanLag;
            }
            if (mirrors != 1)
                return std::string("no single mirror of ") + r->m_strWorkCode.GetString() + "->" + code.GetString();
        }
    }
    return {};
}

// "code:type:lag" for each relation, sorted, so lists compare as sets.
template <class Array>
std::vector<std::string> Relations(const Array& relations)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < relations.GetSize(); ++i) {
        const auto* r = relations.GetAt(i);
        out.push_back(std::string(r->m_strWorkCode.GetString()) + ":" + std::to_string(r->m_nType) + ":" +
                      std::to_string(static_cast<int>(r->m_spanLag.GetTotalDays())));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A main project as the document holds it (plan start 2024-01-01), with a
// recording document; works go in through the editing operations.
struct Plan {
    Plan()
    {
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        project.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
        project.SetDocument(&document);
    }

    // A 3 days; B 2 and C 4 days after A; D 2 days after B and C. Built in
    // one undo step.
    void BuildDiamond()
    {
        EditingBuilder::Bulk bulk(project);
        ASSERT_NE(builder.Add("A", 3), nullptr);
        ASSERT_NE(builder.Add("B", 2, {{"A"}}), nullptr);
        ASSERT_NE(builder.Add("C", 4, {{"A"}}), nullptr);
        ASSERT_NE(builder.Add("D", 2, {{"B"}, {"C"}}), nullptr);
    }

    CWork& W(const char* code) { return *project.FindWork(code); }
    CLine* Arrow(const char* code) { return project.m_arrLines.GetAt(W(code).m_nLineIndex); }
    double StartDay(const char* code) { return W(code).m_time.m_dtEarlyStart - Day(2024, 1, 1); }
    int UndoCount() const { return static_cast<int>(project.m_arrUndo.GetSize()); }
    int Spacing() const { return project.m_planSetting.m_arrowSetting.GetLayerSpacing(); }
    std::vector<BYTE> Bytes() { return recordbytes::StoreRecord(project); }

    RecordingDocumentEvents document;
    CVelkoryject project;
    NetworkTestDriver driver{project};
    EditingBuilder builder{project};
};

class WorkInsertion : public ::testing::Test {
protected:
    // The next work dialogs enter the spec and end with OK.
    void AnswerDialog(Plan& plan, const WorkSpec& spec)
    {
        dialogs.On(IDD_WORK_INFO, [this, &plan, spec](CDialogArgs& args) -> INT_PTR {
            auto& work = static_cast<CWorkDialogArgs&>(args);
            shownFlag = work.m_bCheckPredecessors;
            EditingBuilder::Enter(plan.project, *work.m_pWork, spec);
            return IDOK;
        });
    }

    // What must hold after every edit, refused or not.
    void ExpectSound(Plan& plan, const char* when)
    {
        EXPECT_EQ(CheckMirrors(plan.project), "") << when;
        EXPECT_EQ(plan.driver.CheckInvariants(), "") << when;
        EXPECT_EQ(cursor.GetDepth(), 0) << when;
        EXPECT_EQ(plan.project.m_nUndoIndex, plan.UndoCount() - 1) << when;
    }

    ScriptedDialogs dialogs;
    ScriptedMessageBox messages;
    CountingWaitCursor cursor;
    BOOL shownFlag = -1;
};

} // namespace

TEST_F(WorkInsertion, BuilderEntersTheDiamondAsOneUndoStep)
{
    Plan plan;
    plan.BuildDiamond();
    ExpectSound(plan, "after building");
    EXPECT_EQ(plan.UndoCount(), 1);
    EXPECT_EQ(plan.StartDay("A"), 0.0);
    EXPECT_EQ(plan.StartDay("B"), 3.0);
    EXPECT_EQ(plan.StartDay("C"), 3.0);
    EXPECT_EQ(plan.StartDay("D"), 7.0);
    EXPECT_TRUE(plan.driver.ArrowReaches(plan.W("A"), plan.W("D")));
    EXPECT_EQ(plan.project.GetGantViewDoc().GetRowCount(), 4);
}

TEST_F(WorkInsertion, ANewWorkHasTheDefaultsAndAFreeCode)
{
    Plan plan;
    ASSERT_NE(plan.builder.Add("1", 3), nullptr);
    ASSERT_NE(plan.builder.Add("2", 3), nullptr);
    CBaseProject& project = plan.project;
    project.m_planInfo.m_dtPlanStart = COleDateTime(2024, 1, 1, 13, 30, 0);
    CWork* work = project.CreateNewWork();
    EXPECT_EQ(project.FindWork(work->m_strCode), nullptr) << work->m_strCode.GetString();
    EXPECT_FALSE(work->m_strCode.IsEmpty());
    EXPECT_EQ(work->GetOwnerProject(), &project);
    EXPECT_EQ(work->GetCalendarCode(), CString("1"));
    EXPECT_EQ(work->m_time.m_dtEarlyStart, Day(2024, 1, 1));
    EXPECT_EQ(work->m_time.m_dtEarlyFinish, Day(2024, 1, 11));
    EXPECT_EQ(work->m_time.m_dtLateStart, Day(2024, 1, 1));
    EXPECT_EQ(work->m_time.m_dtLateFinish, Day(2024, 1, 11));
    ASSERT_EQ(work->m_arrWorkCodes.GetSize(), project.m_arrCodes.GetSize());
    for (INT_PTR i = 0; i < project.m_arrCodes.GetSize(); ++i) {
        EXPECT_EQ(work->m_arrWorkCodes.GetAt(i)->m_strCodeName, project.m_arrCodes.GetAt(i)->m_strName);
        EXPECT_TRUE(work->m_arrWorkCodes.GetAt(i)->m_strValue.IsEmpty());
    }
    EXPECT_EQ(work->m_arrPredecessors.GetSize() + work->m_arrSuccessors.GetSize(), 0);
    EXPECT_EQ(project.FindWork(work->m_strCode), nullptr);
    delete work;
}

TEST_F(WorkInsertion, EveryPlacementEntersTheWorkWithItsRelationsAndOneUndoStep)
{
    struct Case {
        const char* name;
        std::function<bool(Plan&)> add;
        BOOL dialogFlag;
        std::vector<std::string> predecessors; // of the new work N: code:type:lag
        std::vector<std::string> successors;
        double startDay;                       // N's early start
        double startOfD;                       // D's early start afterwards
        std::function<int(Plan&)> row;         // N's row, from the rows before the edit
    };
    const std::vector<Case> cases = {
        {"after the node D starts at",
         [](Plan& p) { return p.project.AddWorkAfterNode(p.Arrow("D")->m_pFromNode->m_nId, COleDateTimeSpan(2.0)); },
         FALSE, {"B:0:0", "C:0:0"}, {}, 7, 7, [](Plan& p) { return p.Arrow("D")->m_pFromNode->m_nRow; }},
        {"before the node D starts at",
         [](Plan& p) { return p.project.AddWorkBeforeNode(p.Arrow("D")->m_pFromNode->m_nId, COleDateTimeSpan(1.0)); },
         FALSE, {}, {"D:0:0"}, 0, 7, [](Plan& p) { return p.Arrow("D")->m_pFromNode->m_nRow + 1; }},
        {"between A's end and D's start",
         [](Plan& p) {
             return p.project.AddWorkBetweenNodes(p.Arrow("A")->m_pToNode->m_nId, p.Arrow("D")->m_pFromNode->m_nId);
         },
         FALSE, {"A:0:0"}, {"D:0:0"}, 3, 13, nullptr},
        {"after work B",
         [](Plan& p) {
             p.project.AddWorkAfterWork("B");
             return true;
         },
         FALSE, {"B:0:0"}, {"D:0:0"}, 5, 15, [](Plan& p) { return p.Arrow("B")->m_nRow; }},
        {"before work C",
         [](Plan& p) {
             p.project.AddWorkBeforeWork("C");
             return true;
         },
         FALSE, {"A:0:0"}, {"C:0:0"}, 3, 17, [](Plan& p) { return p.Arrow("C")->m_nRow; }},
        {"beside B's arrow", [](Plan& p) { return p.project.AddWorkBesideLine("B") != FALSE; },
         FALSE, {"A:0:0"}, {"D:0:0"}, 3, 13, [](Plan& p) { return p.Arrow("B")->m_nRow + 1; }},
        {"at a date on row 2",
         [](Plan& p) {
             return p.project.AddWorkAtDate(COleDateTimeSpan(2.0), CTimeInfo::constraintStartNoEarlierThan,
                                            Day(2024, 1, 5), 2) != FALSE;
         },
         TRUE, {}, {}, 4, 7, [](Plan&) { return 2; }},
        {"unconnected", [](Plan& p) { return p.project.AddNewWork(-1) != nullptr; }, FALSE, {}, {}, 0, 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plan plan;
        plan.BuildDiamond();
        const int undoBefore = plan.UndoCount();
        const int rowsBefore = plan.project.GetGantViewDoc().GetRowCount();
        const int expectedRow = c.row ? c.row(plan) : -1;
        const int runsBefore = dialogs.CountRuns(IDD_WORK_INFO);
        plan.document.Reset();
        WorkSpec spec;
        spec.code = "N";
        spec.duration = -1; // the operation's duration stays
        AnswerDialog(plan, spec);

        ASSERT_TRUE(c.add(plan));
        ASSERT_NE(plan.project.FindWork("N"), nullptr);
        EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), runsBefore + 1);
        EXPECT_EQ(shownFlag, c.dialogFlag);
        EXPECT_EQ(Relations(plan.W("N").m_arrPredecessors), c.predecessors);
        EXPECT_EQ(Relations(plan.W("N").m_arrSuccessors), c.successors);
        EXPECT_EQ(plan.StartDay("N"), c.startDay);
        EXPECT_EQ(plan.StartDay("D"), c.startOfD);
        CLine* arrow = plan.Arrow("N");
        if (expectedRow >= 0)
            EXPECT_EQ(arrow->m_nRow, expectedRow);
        EXPECT_TRUE(arrow->m_bPlaced);
        EXPECT_EQ(arrow->m_nY, arrow->m_nRow * plan.Spacing());
        EXPECT_TRUE(arrow->m_pFromNode->m_bPlaced && arrow->m_pToNode->m_bPlaced);
        EXPECT_EQ(plan.UndoCount(), undoBefore + 1);
        EXPECT_EQ(plan.project.GetGantViewDoc().GetRowCount(), rowsBefore + 1);
        EXPECT_TRUE(plan.document.IsModified());
        EXPECT_FALSE(plan.document.GetUpdates().empty());
        EXPECT_TRUE(messages.GetShown().empty());
        ExpectSound(plan, c.name);
    }
    EXPECT_GT(cursor.GetBegins(), 0);
}
