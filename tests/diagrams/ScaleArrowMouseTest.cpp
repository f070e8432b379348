// Mouse editing on the time-scaled arrow diagram: every gesture of every
// edit mode through the window system's road, with the operation it ends
// in, its refusals and the feedback it leaves behind. Dialogs and message
// boxes are answered by script.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/FlowDurationDlg.h"
#include "dialogs/FlowParamDlg.h"
#include "dialogs/ModifyRelationDlg.h"
#include "dialogs/NewRelationDlg.h"
#include "dialogs/SelectRelationDlg.h"
#include "model/ChildProject.h"
#include "model/JoinNode.h"
#include "model/DeleteWorksDialogArgs.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/SubProjectDialogArgs.h"
#include "platform/core/CompoundFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "tests/diagrams/ScaleArrowInput.h"
#include "tests/diagrams/SubProjectEmbedding.h"
#include "tests/support/OneFileDialog.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/PixelProbe.h"

namespace scalearrowtest {
namespace {

class ScaleArrowMouseTest : public ScaleArrowInput {
protected:
    // P (2 days) then A (5 days), and X (3 days) alone, on a 20-pixel day
    // scale from 2024-01-01 at x 60: P's arrow runs 69..91 at y 50 from
    // the node (60, 50) to (100, 50), A's 104..191 at y 100 into the node
    // (200, 100), X's 69..111 at y 150.
    void BuildChain()
    {
        DayScale(20);
        Arrows().SetStaggerNodes(FALSE);
        builder.Add("P", 2);
        builder.Add("A", 5, {{"P"}});
        builder.Add("X", 3);
    }
    // Answers the work dialog with a work of that code, keeping what the
    // operation proposed.
    void EnterWork(ScriptedDialogs& dialogs, const char* code)
    {
        dialogs.On(IDD_WORK_INFO, [this, code](CDialogArgs& args) -> INT_PTR {
            CWork& work = *static_cast<CWorkDialogArgs&>(args).m_pWork;
            work.m_strCode = code;
            return IDOK;
        });
    }
    int UndoSteps() const { return doc.GetProject().m_nUndoIndex; }
    std::vector<std::string> Predecessors(const char* code)
    {
        static const char* const kTypes[] = {"FS", "FF", "SF", "SS"};
        std::vector<std::string> out;
        const CWork& work = W(code);
        for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i) {
            const CPreRelat* r = work.m_arrPredecessors.GetAt(i);
            out.push_back(Text(r->m_pWork->m_strCode) + " " + kTypes[r->m_nType & 3] + " " +
                          std::to_string(static_cast<int>(r->m_spanLag.GetTotalDays())));
        }
        return out;
    }
    std::vector<COLORREF> Picture()
    {
        view->UpdateWindow();
        return PixelProbe(*view->GetSurface()).Snapshot();
    }
    // A project file of the works the builder adds, from 2024-01-01,
    // embedded in the work as an expanded sub-project, as the import
    // command does. TRUE when the project took it.
    bool EmbedSubProject(const char* code, const std::function<void(EditingBuilder&)>& build)
    {
        return ::EmbedSubProject(Project(), W(code), files.Gbk("sub.prj"), Day(2024, 1, 1), build);
    }
    CWork* SubWork(const char* container, const char* code)
    {
        return static_cast<CChildProject&>(W(container)).GetSubProject()->FindWork(code);
    }
    // The middle of a work's row on the diagram.
    CPoint MiddleOf(CWork& work)
    {
        CLine* line = work.GetOwnerProject()->m_arrLines.GetAt(work.GetLineIndex());
        CPoint from, to, fromBend, toBend;
        view->GetWorkLinePoints(line, from, to, fromBend, toBend, 0, 0);
        return CPoint((fromBend.x + toBend.x) / 2, fromBend.y);
    }

    // The chain with S (4 days) after P holding a sub-project of a (2 days)
    // then b (3 days), expanded: P's end node (100, 50) and S's end node
    // (200, 250) become join nodes of the two projects; a runs on row 4
    // into the sub-project's own node (140, 200), b on row 5.
    void BuildWithSubProject()
    {
        BuildChain();
        builder.Add("S", 4, {{"P"}});
        ASSERT_TRUE(EmbedSubProject("S", [](EditingBuilder& sub) {
            sub.Add("a", 2);
            sub.Add("b", 3, {{"a"}});
        }));
    }

    TempDir files;
};

TEST_F(ScaleArrowMouseTest, ADragFromNodeToNodeAddsAWorkBetweenThem)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    ScriptedDialogs dialogs;
    EnterWork(dialogs, "N");
    const int steps = UndoSteps();
    Drag({60, 50}, {200, 100});
    ASSERT_NE(Project().FindWork("N"), nullptr);
    EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // From the start node, beside P and A.
    EXPECT_TRUE(Predecessors("N").empty());
    EXPECT_EQ(W("N").m_time.m_dtEarlyStart, Day(2024, 1, 1));
    EXPECT_FALSE(view->IsDragActive());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ScaleArrowMouseTest, ADragFromWorkToWorkAddsTheRelationTheDialogChose)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        d.ChooseItem(1252, 2);
        d.TypeInto(1181, "2");
        d.ClickButton(IDOK);
    });
    ScriptedMessageBox box;
    Drag({90, 150}, {150, 100});
    EXPECT_EQ(runner.GetShown(), std::vector<UINT>{CNewRelationDlg::IDD});
    EXPECT_TRUE(box.GetTexts().empty());
    EXPECT_EQ(Predecessors("A"), (std::vector<std::string>{"P FS 0", "X FF 2"}));
}

TEST_F(ScaleArrowMouseTest, ARelationBetweenWorksOfTwoProjectsIsRefused)
{
    BuildChain();
    builder.Add("S", 4);
    ASSERT_TRUE(EmbedSubProject("S", [](EditingBuilder& sub) {
        sub.Add("a", 0);
        sub.Add("b", 3, {{"a"}});
    }));
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    CWork* b = SubWork("S", "b");
    ASSERT_NE(b, nullptr);
    const INT_PTR before = b->m_arrPredecessors.GetSize();
    CScriptedDialogRunner runner;
    ScriptedMessageBox box;
    Drag(MiddleOf(W("A")), MiddleOf(*b));
    ASSERT_EQ(box.GetShown().size(), 1u);
    EXPECT_EQ(box.GetShown()[0].text, CString("对不起!分属于两个子工程的工作之间不能增加关系!"));
    EXPECT_EQ(box.GetShown()[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_TRUE(runner.GetShown().empty());
    EXPECT_EQ(b->m_arrPredecessors.GetSize(), before);
}

TEST_F(ScaleArrowMouseTest, ADragFromAWorkToItselfOrToEmptyGroundAddsNothing)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    CScriptedDialogRunner runner;
    ScriptedDialogs dialogs;
    const int steps = UndoSteps();
    Drag({120, 100}, {180, 100});
    Drag({120, 100}, {400, 300});
    EXPECT_TRUE(runner.GetShown().empty());
    EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), 0);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(ScaleArrowMouseTest, ANodeDraggedRightOntoEmptyGroundAddsAWorkAfterIt)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    ScriptedDialogs dialogs;
    EnterWork(dialogs, "R");
    Drag({200, 100}, {300, 220});
    ASSERT_NE(Project().FindWork("R"), nullptr);
    // The working time of calendar "1" between the two dates.
    EXPECT_DOUBLE_EQ(W("R").m_time.m_spanPlanDuration.GetTotalDays(), 5.0);
    EXPECT_EQ(Predecessors("R"), std::vector<std::string>{"A FS 0"});
}

TEST_F(ScaleArrowMouseTest, TheFirstWorkDrawnInAnEmptyProjectStartsThePlan)
{
    DayScale(20);
    Arrows().SetStaggerNodes(FALSE);
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    ScriptedDialogs dialogs;
    EnterWork(dialogs, "F");
    auto X = [this](int day) { return Scale().DateToX(Day(2024, 1, day), FALSE); };
    // Drawn leftwards from the seventh day to the third, well after the
    // plan start.
    Drag({X(7) + 2, 60}, {X(3) + 2, 60});
    ASSERT_NE(Project().FindWork("F"), nullptr);
    const CWork& f = W("F");
    EXPECT_EQ(f.m_time.m_dtEarlyStart, Day(2024, 1, 1));
    EXPECT_EQ(f.m_time.m_nConstraintType, CTimeInfo::constraintNone);
    EXPECT_DOUBLE_EQ(f.m_time.m_spanPlanDuration.GetTotalDays(), 4.0);

    // Later works start where they were drawn, on the row of the release.
    EnterWork(dialogs, "G");
    Drag({X(4) + 2, 160}, {X(8) + 2, 160});
    ASSERT_NE(Project().FindWork("G"), nullptr);
    EXPECT_EQ(W("G").m_time.m_dtEarlyStart, Day(2024, 1, 4));
    EXPECT_EQ(W("G").m_time.m_nConstraintType, CTimeInfo::constraintPlanStartOn);
    EXPECT_EQ(Arrow("G").m_nRow, 3);
    // Less than a day drawn adds nothing.
    Drag({X(4) + 2, 260}, {X(4) + 15, 260});
    EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), 2);
}

TEST_F(ScaleArrowMouseTest, AnEndHandleDragSetsTheDurationAndShowsItInTheTip)
{
    DayScale(20);
    Arrows().SetStaggerNodes(FALSE);
    builder.Add("W", 10);
    OpenView();
    Mode(CNetPlanDoc::modeEdit);
    // W runs from x 60 to 260 on row 1; its sixth day is 160..180.
    Press(258, 50);
    ASSERT_TRUE(view->IsDragActive());
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{"开始时间", "结束时间", "计划时间", "2024-01-10", "2024-01-10",
                                                    "10天"}));
    EXPECT_TRUE(view->GetToolTip().IsShown());
    MoveTo(170, 50);
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{"开始时间", "结束时间", "计划时间", "2024-01-10", "2024-01-06",
                                                    "6天"}));
    Release(170, 50);
    EXPECT_FALSE(view->GetToolTip().IsShown());
    EXPECT_DOUBLE_EQ(W("W").m_time.m_spanPlanDuration.GetTotalDays(), 6.0);
    EXPECT_EQ(W("W").m_time.GetPercentComplete(), 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ScaleArrowMouseTest, AProgressHandleDragRecordsTheWorkDoneUpToTheRelease)
{
    // A, 5 days from x 100 to 200 after the finished P, on row 2 at y 100,
    // 2 days done: its progress handle stands at x 140. A day owns the
    // pixels after its first one, so x 170 lies in A's fourth day.
    DayScale(20);
    Arrows().SetStaggerNodes(FALSE);
    builder.Add("P", 2);
    builder.Add("A", 5, {{"P"}});
    Progress("P", 2);
    Progress("A", 2);
    OpenView();
    Mode(CNetPlanDoc::modeEdit);
    struct Case {
        const char* name;
        int x; // the move and the release
        std::vector<std::string> tip;
        double remaining;
        int percent;
        int started;
        int finished;
    };
    // The cursor is held between the bar's ends: a drag past them stops
    // at x 200 (A's last day) or x 100 (the day before A).
    const std::vector<Case> cases = {
        {"into the fourth day", 170, {"计划时间", "剩余时间", "完成率", "5天", "1天", "80%"}, 1, 80, 1, 0},
        {"past the finish", 400, {"计划时间", "剩余时间", "完成率", "5天", "0天", "100%"}, 0, 100, 1, 1},
        {"before the start", 20, {"计划时间", "剩余时间", "完成率", "5天", "5天", "0%"}, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int steps = UndoSteps();
        Press(140, 100);
        ASSERT_TRUE(view->IsDragActive());
        EXPECT_EQ(view->GetHitState().m_nKind, 2);
        EXPECT_EQ(TipTexts(), (std::vector<std::string>{"计划时间", "剩余时间", "完成率", "5天", "3天", "40%"}));
        MoveTo(c.x, 100);
        EXPECT_EQ(TipTexts(), c.tip);
        Release(c.x, 100);
        EXPECT_FALSE(view->GetToolTip().IsShown());
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        const CTimeInfo& time = W("A").m_time;
        EXPECT_DOUBLE_EQ(time.m_spanRemaining.GetTotalDays(), c.remaining);
        EXPECT_EQ(time.GetPercentComplete(), c.percent);
        EXPECT_EQ(time.m_bStarted, c.started);
        EXPECT_EQ(time.m_bFinished, c.finished);
        EXPECT_EQ(UndoSteps(), steps + 1);
        // Back to 2 days done for the next case.
        ASSERT_TRUE(Project().StepUndo(-1));
        doc.UpdateAllViews(nullptr);
    }
}

TEST_F(ScaleArrowMouseTest, ARefusedDragLeavesTheBackImageAsItWas)
{
    DayScale(20);
    Arrows().SetStaggerNodes(FALSE);
    builder.Add("W", 10);
    Progress("W", 2);
    OpenView();
    Mode(CNetPlanDoc::modeEdit);
    const COleDateTime start = W("W").m_time.m_dtEarlyStart;
    const std::vector<COLORREF> before = Picture();
    // A started work's start stays.
    Press(62, 50);
    ASSERT_TRUE(view->IsDragActive());
    MoveTo(80, 50);
    EXPECT_NE(Picture(), before) << "the feedback shows";
    Release(90, 50);
    EXPECT_EQ(W("W").m_time.m_dtEarlyStart, start);
    EXPECT_EQ(Picture(), before);
}

TEST_F(ScaleArrowMouseTest, AdjustModeDropsAnArrowOnTheNearestRow)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeAdjust);
    struct Case {
        const char* name;
        const char* work;
        CPoint from;
        int y; // the drop
        int row;
    };
    // X up to row 1 pushes P and A a row down.
    const std::vector<Case> cases = {
        {"X, 1.4 spacings down", "X", {90, 150}, 70, 1},
        {"A, 1.6 spacings down", "A", {150, 150}, 80, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int steps = UndoSteps();
        Drag(c.from, {c.from.x, c.y});
        EXPECT_EQ(Arrow(c.work).m_nRow, c.row);
        EXPECT_EQ(UndoSteps(), steps + 1);
    }
}

TEST_F(ScaleArrowMouseTest, DeleteModeAsksBeforeDeletingWorksAndRelations)
{
    // Two dummies run down from A's end at x 160, one to D's node at
    // (160, 100), one on to F's at (160, 150).
    DayScale(20);
    Arrows().SetStaggerNodes(FALSE);
    builder.Add("A", 5);
    builder.Add("B", 3);
    builder.Add("E", 3);
    builder.Add("C", 2, {{"A"}});
    builder.Add("D", 2, {{"A"}, {"B"}});
    builder.Add("F", 2, {{"A"}, {"E"}});
    OpenView();
    Mode(CNetPlanDoc::modeDelete);
    struct Case {
        const char* name;
        bool choose; // false: the choice is cancelled
        std::vector<CString> asked;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"cancelled choice", false, {}, {"A FS 0", "B FS 0"}},
        {"the first candidate", true, {"确实要删除关系A -> D [FS] 吗？"}, {"B FS 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDialogRunner runner;
        runner.Then([&c](CDialog& d) {
            if (!c.choose) {
                d.ClickButton(IDCANCEL);
                return;
            }
            d.ChooseItem(1340, 0);
            d.ClickButton(IDOK);
        });
        ScriptedMessageBox box;
        box.Answer(IDYES);
        DoubleClick(160, 75);
        EXPECT_EQ(runner.GetShown(), std::vector<UINT>{CSelectRelationDlg::IDD});
        EXPECT_EQ(box.GetTexts(), c.asked);
        EXPECT_EQ(Predecessors("D"), c.left);
    }
    // A work: asked by its code.
    ScriptedMessageBox box;
    box.Answer(IDNO);
    box.Answer(IDYES);
    DoubleClick(120, 50);
    ASSERT_NE(Project().FindWork("A"), nullptr);
    DoubleClick(120, 50);
    EXPECT_EQ(Project().FindWork("A"), nullptr);
    EXPECT_EQ(box.GetTexts(), (std::vector<CString>{"确实要删除工作A吗？", "确实要删除工作A吗？"}));
    EXPECT_EQ(view->GetHitState().m_nKind, CHitState::kNothing);
}

TEST_F(ScaleArrowMouseTest, ADeleteBandCollectsTheArrowsItMeets)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeDelete);
    ScriptedDialogs dialogs;
    std::vector<std::string> listed;
    dialogs.On(IDD_DELETE_WORKS, [&](CDialogArgs& args) -> INT_PTR {
        const CStringArray& works = static_cast<CDeleteWorksDlgArgs&>(args).m_arrWorks;
        for (INT_PTR i = 0; i < works.GetSize(); ++i)
            listed.push_back(Text(works.GetAt(i)));
        return IDCANCEL;
    });
    // From above P's row down to X's: four pixels either side of an
    // arrow's row count.
    Drag({80, 30}, {130, 147});
    EXPECT_EQ(listed, (std::vector<std::string>{"[P]:", "[A]:", "[X]:"}));
    listed.clear();
    Drag({80, 30}, {130, 146});
    EXPECT_EQ(listed, (std::vector<std::string>{"[P]:", "[A]:"}));
    listed.clear();
    // A band of no height, as a click makes, meets nothing.
    Drag({80, 50}, {130, 50});
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(dialogs.CountRuns(IDD_DELETE_WORKS), 2);
}

TEST_F(ScaleArrowMouseTest, RowModesInsertAndRemoveTheRowDoubleClicked)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeInsertRow);
    DoubleClick(300, 150);
    EXPECT_EQ(Arrow("X").m_nRow, 4);
    EXPECT_EQ(Arrow("A").m_nRow, 2);
    Mode(CNetPlanDoc::modeRemoveRow);
    DoubleClick(300, 150);
    EXPECT_EQ(Arrow("X").m_nRow, 3);
}

TEST_F(ScaleArrowMouseTest, TheStatusBarShowsThePointerAndTheWorkUnderIt)
{
    // P, one day from Thursday 2007-03-15, then A, five working days over
    // a free weekend to Friday 03-23, on a 13-pixel scale: A's arrow runs
    // on row 2 into its node at (169, 100). A day owns the pixels after
    // its first one: x 131 to 143 show Tuesday 03-20.
    StartOn(Day(2007, 3, 15));
    WeekendsOff();
    DayScale(13);
    Arrows().SetStaggerNodes(FALSE);
    builder.Add("P", 1, {}, "准备");
    builder.Add("A", 5, {{"P"}}, "基础");
    OpenView();
    struct Case {
        const char* name;
        CPoint at;
        std::vector<std::string> panes;
    };
    const std::vector<Case> cases = {
        {"over A", {131, 100}, {"位置X:131,Y:100 时间:2007-03-20", "[A]基础", "持续时间:5天", "总时差:0天", "自由时差:0天"}},
        {"over a node", {170, 100}, {"位置X:170,Y:100 时间:2007-03-23", "", "", "", ""}},
        {"over nothing", {300, 200}, {"位置X:300,Y:200 时间:2007-04-02", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(c.at.x, c.at.y);
        std::vector<std::string> panes;
        for (int i = 0; i <= 4; ++i)
            panes.push_back(Text(services.GetPaneText(i)));
        EXPECT_EQ(panes, c.panes);
    }
}

TEST_F(ScaleArrowMouseTest, AddModeDoubleClicksAddWorksAroundTheOneUnderThePointer)
{
    struct Case {
        const char* name;
        CPoint at;
        std::vector<std::string> newPredecessors;
        std::vector<std::string> aPredecessors;
    };
    // A's arrow runs 104..191 at y 100: quarters of 21 pixels.
    const std::vector<Case> cases = {
        {"first quarter: before A", {110, 100}, {"P FS 0"}, {"N FS 0"}},
        {"last quarter: after A", {185, 100}, {"A FS 0"}, {"P FS 0"}},
        {"middle: beside A", {150, 100}, {"P FS 0"}, {"P FS 0"}},
        {"empty ground: alone", {400, 300}, {}, {"P FS 0"}},
    };
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        EnterWork(dialogs, "N");
        DoubleClick(c.at.x, c.at.y);
        ASSERT_NE(Project().FindWork("N"), nullptr);
        EXPECT_EQ(Predecessors("N"), c.newPredecessors);
        EXPECT_EQ(Predecessors("A"), c.aPredecessors);
        // Back to the chain for the next case.
        ASSERT_TRUE(Project().StepUndo(-1));
        doc.UpdateAllViews(nullptr);
    }
}

TEST_F(ScaleArrowMouseTest, EditModeDoubleClicksOpenTheWorkOrTheRelationDialogs)
{
    // Two dummies run down from A's end at x 160, one to D's node at
    // (160, 100), one on to F's at (160, 150).
    DayScale(20);
    Arrows().SetStaggerNodes(FALSE);
    builder.Add("A", 5);
    builder.Add("B", 3);
    builder.Add("E", 3);
    builder.Add("C", 2, {{"A"}});
    builder.Add("D", 2, {{"A"}, {"B"}});
    builder.Add("F", 2, {{"A"}, {"E"}});
    OpenView();
    Mode(CNetPlanDoc::modeEdit);
    ScriptedDialogs dialogs;
    std::string edited;
    dialogs.On(IDD_WORK_INFO, [&](CDialogArgs& args) -> INT_PTR {
        edited = Text(static_cast<CWorkDialogArgs&>(args).m_pWork->m_strCode);
        return IDCANCEL;
    });
    DoubleClick(110, 50);
    EXPECT_EQ(edited, "A");
    struct Case {
        const char* name;
        CPoint at;
        std::vector<UINT> shown;
    };
    const std::vector<Case> cases = {
        {"one relation: changed at once", {160, 120}, {CModifyRelationDlg::IDD}},
        {"two relations: chosen first", {160, 75}, {CSelectRelationDlg::IDD, CModifyRelationDlg::IDD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) { d.ClickButton(IDOK); });
        runner.Then([](CDialog& d) { d.ClickButton(IDCANCEL); });
        DoubleClick(c.at.x, c.at.y);
        EXPECT_EQ(runner.GetShown(), c.shown);
    }
    EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), 1);
}

TEST_F(ScaleArrowMouseTest, AFlowBandTakesTheArrowsAtTheNodesItHolds)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeFlow);
    struct Case {
        const char* name;
        CPoint from;
        CPoint to;
        std::vector<UINT> shown;
    };
    // P's end node stands at (100, 50) between P and A.
    const std::vector<Case> cases = {
        {"around the node between P and A", {90, 40}, {110, 60}, {CFlowParamDlg::IDD}},
        {"around X's end node only", {110, 140}, {130, 160}, {}},
        {"around no node", {300, 200}, {400, 260}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) { d.ClickButton(IDCANCEL); });
        ScriptedMessageBox box;
        Drag(c.from, c.to);
        EXPECT_EQ(runner.GetShown(), c.shown);
        EXPECT_TRUE(box.GetTexts().empty());
    }
}

TEST_F(ScaleArrowMouseTest, AnAddDragFromANodeShowsTheSpanInTheTip)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    // From A's end node at x 200 to x 301: a node's x is the last pixel
    // of the day before its date, 2024-01-07, and x 301 lies in the 13th:
    // six days, the first shown the day after the date at the node's x.
    Press(200, 100);
    MoveTo(250, 220);
    MoveTo(301, 220);
    EXPECT_TRUE(view->GetToolTip().IsShown());
    EXPECT_EQ(TipTexts(),
              (std::vector<std::string>{"开始时间", "结束时间", "计划时间", "2024-01-08", "2024-01-13", "6天"}));
    ScriptedDialogs dialogs;
    Release(200, 100);
    EXPECT_FALSE(view->GetToolTip().IsShown());
    EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), 0);
}

TEST_F(ScaleArrowMouseTest, NodeDragsAtTheJoinOfTwoProjectsAreRefused)
{
    BuildWithSubProject();
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    struct Case {
        const char* name;
        CPoint from;
        CPoint to;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"from a join node to a node", {100, 50}, {60, 50}, "对不起!在两个工程的连接点之间不能增加工作!"},
        {"from a node to a join node", {60, 150}, {200, 250}, "对不起!在两个工程的连接点之间不能增加工作!"},
        {"from a join node to empty ground", {100, 50}, {300, 320}, "对不起!在两个工程的连接点前后不能增加工作!"},
        {"between nodes of two projects", {140, 200}, {200, 100}, "对不起!分属于两个子工程的节点之间不能增加工作!"},
    };
    const INT_PTR works = Project().m_arrFlatWorks.GetSize();
    const int steps = UndoSteps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHitState pressed;
        pressed.Reset();
        view->HitTest(c.from.x, c.from.y, pressed);
        ASSERT_EQ(pressed.m_nKind, 6);
        ScriptedDialogs dialogs;
        ScriptedMessageBox box;
        Drag(c.from, c.to);
        ASSERT_EQ(box.GetShown().size(), 1u);
        EXPECT_EQ(box.GetShown()[0].text, CString(c.message));
        EXPECT_EQ(box.GetShown()[0].type & MB_ICONMASK, MB_ICONSTOP);
        EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), 0);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_FALSE(view->IsDragActive());
    }
    EXPECT_EQ(Project().m_arrFlatWorks.GetSize(), works);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(ScaleArrowMouseTest, AFlowBandOverWorksOfTwoProjectsIsRefused)
{
    BuildWithSubProject();
    OpenView();
    Mode(CNetPlanDoc::modeFlow);
    const INT_PTR works = Project().m_arrFlatWorks.GetSize();
    CScriptedDialogRunner runner;
    ScriptedMessageBox box;
    // Around the sub-project's node between a and b and A's end node.
    Drag({130, 90}, {210, 210});
    EXPECT_TRUE(runner.GetShown().empty());
    EXPECT_EQ(box.GetTexts(), std::vector<CString>{"对不起，不属于同一个工程的工作不能成为流水基段！"});
    EXPECT_EQ(Project().m_arrFlatWorks.GetSize(), works);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ScaleArrowMouseTest, AFlowBandOverAChainRunsBothFlowDialogsAndMakesTheSections)
{
    BuildChain();
    OpenView();
    Mode(CNetPlanDoc::modeFlow);
    const int steps = UndoSteps();
    CScriptedDialogRunner runner;
    // Two sections; the second takes 3 days of P and 9 of A.
    runner.Then([](CDialog& d) {
        d.TypeInto(1368, "2");
        d.ClickButton(IDOK);
    });
    runner.Then([](CDialog& d) {
        auto& grid = *static_cast<CFlexGrid*>(d.GetDlgItem(1378));
        grid.ClickCell(2, 1);
        d.TypeInto(1381, "3");
        grid.ClickCell(2, 2);
        d.TypeInto(1381, "9");
        grid.SetFocus();
        d.ClickButton(1387);
    });
    ScriptedMessageBox box;
    box.Answer(IDYES);
    // Around P's end node, where P meets A.
    Drag({90, 40}, {110, 60});
    EXPECT_EQ(runner.GetShown(), (std::vector<UINT>{CFlowParamDlg::IDD, CFlowDurationDlg::IDD}));
    EXPECT_EQ(box.GetTexts(), std::vector<CString>{"确认流水时长设置完成吗？"});
    std::vector<double> durations;
    for (INT_PTR i = 0; i < Project().m_arrFlatWorks.GetSize(); ++i)
        durations.push_back(Project().m_arrFlatWorks.GetAt(i)->m_time.m_spanPlanDuration.GetTotalDays());
    std::sort(durations.begin(), durations.end());
    // X stays as it was beside the two sections of P and A.
    EXPECT_EQ(durations, (std::vector<double>{2, 3, 3, 5, 9}));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

} // namespace
} // namespace scalearrowtest
