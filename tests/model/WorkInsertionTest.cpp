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

class WorkInsertion : public controllertest::ControllerFixture {
protected:
    WorkInsertion() { dialogs.SetDefaultAnswer(IDCANCEL); }

    // A 3 days; B 2 and C 4 days after A; D 2 days after B and C. Built in
    // one undo step.
    void BuildDiamondByEdits()
    {
        EditingBuilder::Bulk bulk(project);
        ASSERT_NE(builder.Add("A", 3), nullptr);
        ASSERT_NE(builder.Add("B", 2, {{"A"}}), nullptr);
        ASSERT_NE(builder.Add("C", 4, {{"A"}}), nullptr);
        ASSERT_NE(builder.Add("D", 2, {{"B"}, {"C"}}), nullptr);
    }

    // The next work dialog enters the spec and ends with OK.
    void AnswerDialog(const WorkSpec& spec)
    {
        dialogs.On(IDD_WORK_INFO, [this, spec](CDialogArgs& args) -> INT_PTR {
            auto& work = static_cast<CWorkDialogArgs&>(args);
            shownWork = *work.m_pWork;
            shownFlag = work.m_bCheckPredecessors;
            EditingBuilder::Enter(project, *work.m_pWork, spec);
            return IDOK;
        });
    }

    int UndoCount() const { return static_cast<int>(project.m_arrUndo.GetSize()); }

    double StartDay(const char* code) { return W(code).m_time.m_dtEarlyStart - Day(2024, 1, 1); }

    CLine* Arrow(const char* code) { return project.m_arrLines.GetAt(W(code).m_nLineIndex); }

    int NodeIndex(const CNode* node) { return node->m_nId; }

    // What must hold after every edit, refused or not.
    void ExpectSound(const char* when)
    {
        EXPECT_EQ(CheckMirrors(project), "") << when;
        EXPECT_EQ(driver.CheckInvariants(), "") << when;
        EXPECT_EQ(cursor.GetDepth(), 0) << when;
        EXPECT_EQ(project.m_nUndoIndex, UndoCount() - 1) << when;
    }

    ScriptedDialogs dialogs;
    ScriptedMessageBox messages;
    CountingWaitCursor cursor;
    EditingBuilder builder{project};
    CWork shownWork;
    BOOL shownFlag = -1;
};

} // namespace

TEST_F(WorkInsertion, BuilderEntersTheDiamondAsOneUndoStep)
{
    BuildDiamondByEdits();
    ExpectSound("after building");
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(StartDay("A"), 0.0);
    EXPECT_EQ(StartDay("B"), 3.0);
    EXPECT_EQ(StartDay("C"), 3.0);
    EXPECT_EQ(StartDay("D"), 7.0);
    EXPECT_TRUE(driver.ArrowReaches(W("A"), W("D")));
    EXPECT_EQ(project.GetGantViewDoc().GetRowCount(), 4);
}
