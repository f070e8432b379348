// Editing the precedence diagram by mouse through the window system's
// road: relations drawn from tab to tab, boxes moved between rows, works
// added by double-click, rows inserted, and works gathered by a band.

#include <string>
#include <vector>

#include "dialogs/FlowParamDlg.h"
#include "dialogs/ModifyRelationDlg.h"
#include "model/ChildProject.h"
#include "platform/ui/Dialog.h"
#include "model/DeleteWorksDialogArgs.h"
#include "model/PreRelat.h"
#include "tests/diagrams/PertFixture.h"
#include "tests/diagrams/SubProjectEmbedding.h"
#include "tests/support/GeometryPrinters.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/PixelProbe.h"

namespace perttest {
namespace {

class PertMouseTest : public PertFixture {
protected:
    int UndoSteps() const { return doc.GetProject().m_nUndoIndex; }
    // Lists a work's predecessors as code, relation type and lag in whole days, for example "A FS
    // 0". The type's lowest two bits index the table, so type 1 reads as FF and no value can run
    // past the four names.
    std::vector<std::string> Predecessors(const char* code)
    {
        static const char* const kTypes[] = {"FS", "FF", "SF", "SS"};
        std::vector<std::string> out;
        const CWork& work = W(code);
        for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i) {
            const CPreRelat* r = work.m_arrPredecessors.GetAt(i);
            out.push_back(Text(r->m_strWorkCode) + " " + kTypes[r->m_nType & 3] + " " +
                          std::to_string(static_cast<int>(r->m_spanLag.GetTotalDays())));
        }
        return out;
    }
    // The work dialog enters N of 3 days for whatever the operation adds.
    static void EnterN(ScriptedDialogs& dialogs)
    {
        // The operation under test creates the work and opens the dialog; this handler only fills
        // in the fields and confirms. The remaining duration is set to the planned one, so N
        // counts as not started. Tests find the new work by the code N and must undo it before
        // they add the next one.
        dialogs.On(IDD_WORK_INFO, [](CDialogArgs& args) -> INT_PTR {
            CWork& work = *static_cast<CWorkDialogArgs&>(args).m_pWork;
            work.m_strCode = "N";
            work.m_time.m_spanPlanDuration = COleDateTimeSpan(3.0);
            work.m_time.m_spanRemaining = work.m_time.m_spanPlanDuration;
            return IDOK;
        });
    }
    int RowOf(const char* code) { return Arrow(code)->m_nRow; }

    TempDir files;
};

// A in column 0 of row 1, B below it in row 2: tabs at x 25 and 135.
TEST_F(PertMouseTest, ATabDragAddsTheRelationItsTabsNameWithoutADialog)
{
    builder.Add("A", 5);
    builder.Add("B", 5);
    OpenView();
    ASSERT_EQ(Centre("A"), CPoint(80, 68));
    ASSERT_EQ(Centre("B"), CPoint(80, 174));
    Mode(CNetPlanDoc::modeAdd);
    struct Case {
        int pressX;
        int releaseX;
        const char* relation;
    };
    // The pressed tab gives the end of the predecessor A and the released tab the end of the
    // successor B. The right tab at 135 is the finish and the left tab at 25 the start, so 135 to
    // 25 reads finish to start, FS, and 25 to 135 reads SF.
    const std::vector<Case> cases = {
        {135, 25, "A FS 0"},
        {135, 135, "A FF 0"},
        {25, 135, "A SF 0"},
        {25, 25, "A SS 0"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        ScriptedMessageBox box;
        const int steps = UndoSteps();
        Drag({c.pressX, 68}, {c.releaseX, 174});
        EXPECT_EQ(Predecessors("B"), std::vector<std::string>{c.relation});
        EXPECT_TRUE(dialogs.GetRun().empty()) << c.relation;
        EXPECT_TRUE(box.GetTexts().empty()) << c.relation;
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_FALSE(view->IsDragActive());
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        // Back to the two loose works for the next case.
        ASSERT_TRUE(Project().StepUndo(-1));
        // The drags use fixed coordinates, so B must be loose and back in column 0 before the next
        // case. A relation can move a box to another column: in the next test a predecessor puts C
        // at x 231.
        ASSERT_TRUE(Predecessors("B").empty());
        ASSERT_EQ(Centre("B"), CPoint(80, 174));
    }
}

TEST_F(PertMouseTest, ATabDragEndingElsewhereAddsNothing)
{
    builder.Add("A", 5);
    builder.Add("B", 5);
    builder.Add("C", 5, {{"A"}});
    OpenView();
    ASSERT_EQ(Centre("B"), CPoint(80, 174));
    ASSERT_EQ(Centre("C").x, 231);
    Mode(CNetPlanDoc::modeAdd);
    // A point on the link from A to C.
    const CPoint c = Centre("C") - CSize(60, 0);
    const CPoint onLink((140 + c.x) / 2, (68 + c.y) / 2);
    struct Case {
        const char* name;
        CPoint release;
    };
    const std::vector<Case> cases = {
        {"the body of a box", {80, 174}},
        {"the pressed box's other tab", {25, 68}},
        {"the pressed tab itself", {135, 68}},
        {"a link", onLink},
        {"empty ground", {600, 500}},
    };
    // All cases run on the same document without an undo between them, because none of them may
    // change it. The unchanged undo index shows that no empty step was recorded either.
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        ScriptedMessageBox box;
        const int steps = UndoSteps();
        Drag({135, 68}, c.release);
        EXPECT_TRUE(Predecessors("B").empty()) << c.name;
        EXPECT_EQ(Predecessors("C"), std::vector<std::string>{"A FS 0"}) << c.name;
        EXPECT_TRUE(dialogs.GetRun().empty()) << c.name;
        EXPECT_TRUE(box.GetTexts().empty()) << c.name;
        EXPECT_EQ(UndoSteps(), steps) << c.name;
        EXPECT_FALSE(view->IsDragActive()) << c.name;
    }
    // A press on a box's body starts no drag at all.
    Press(80, 68);
    EXPECT_FALSE(view->IsDragActive());
    // The release is on B's left tab, where a drag begun on one of A's tabs would have added a
    // relation. That B stays without predecessors shows the press on the body really started
    // nothing.
    Release(25, 174);
    EXPECT_TRUE(Predecessors("B").empty());
}

TEST_F(PertMouseTest, ARelationBetweenWorksOfTwoProjectsIsRefused)
{
    builder.Add("A", 5);
    builder.Add("S", 4);
    ASSERT_TRUE(EmbedSubProject(Project(), W("S"), files.Gbk("sub.prj"), COleDateTime(2024, 1, 1, 0, 0, 0),
                                [](EditingBuilder& sub) {
                                    sub.Add("a", 2);
                                    sub.Add("b", 3, {{"a"}});
                                }));
    OpenView();
    // Embedding has turned S into a child project, which is what makes the cast valid. The work a
    // belongs to the project inside S, so it is looked up there.
    CWork* a = static_cast<CChildProject&>(W("S")).GetSubProject()->FindWork("a");
    ASSERT_NE(a, nullptr);
    CPoint centre;
    ASSERT_TRUE(view->GetBoxCentre(a, FALSE, 0, 0, centre));
    Mode(CNetPlanDoc::modeAdd);
    ScriptedMessageBox box;
    const int steps = UndoSteps();
    // From A's right tab to the left tab of a, 55 left of its centre. Within one project the same
    // gesture adds an FS relation, so the two projects are the only reason for the refusal.
    Drag({135, 68}, {centre.x - 55, centre.y});
    EXPECT_EQ(box.GetTexts(), std::vector<CString>{"对不起!分属于两个子工程的工作之间不能增加关系!"});
    ASSERT_EQ(box.GetShown().size(), 1u);
    EXPECT_EQ(box.GetShown()[0].type & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(a->m_arrPredecessors.GetSize(), 0);
    EXPECT_EQ(UndoSteps(), steps);
    // The refusal shows a message box during the release, and the mouse capture must be given up
    // on this path as well.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(PertMouseTest, TheRowOfADropIsCountedInRowPitches)
{
    builder.Add("A", 5);
    OpenView();
    ASSERT_EQ(view->GetRowPitch(), 106);
    // Row 1 takes everything above one and a half pitches, each further
    // row one pitch.
    const std::vector<std::pair<int, int>> cases = {
        {-500, 1}, {0, 1}, {159, 1}, {160, 2}, {265, 2}, {266, 3}, {371, 3}, {372, 4}, {477, 4}, {478, 5},
    };
    for (const auto& [y, row] : cases)
        EXPECT_EQ(view->RowAtClientY(y), row) << y;
}

TEST_F(PertMouseTest, AnAdjustDragMovesTheBoxToTheRowOfTheDrop)
{
    builder.Add("A", 5);
    builder.Add("B", 5);
    builder.Add("C", 5);
    OpenView();
    ASSERT_EQ(RowOf("A"), 1);
    ASSERT_EQ(RowOf("B"), 2);
    ASSERT_EQ(RowOf("C"), 3);
    Mode(CNetPlanDoc::modeAdjust);
    // Dropped back on itself it stays.
    const int steps = UndoSteps();
    // The drop point lies inside A's own box and within row 1, so the row does not change and no
    // undo step may appear.
    Drag({80, 68}, {90, 80});
    EXPECT_EQ(RowOf("A"), 1);
    EXPECT_EQ(UndoSteps(), steps);
    // Each drop does what moving the arrow to the row under the drop does,
    // with one undo step.
    struct Case {
        const char* name;
        CPoint drop;
        int row;
    };
    // By the row boundaries of the pitch test, y 439 lies between 372 and 477 and gives row 4, and
    // y 280, the centre of C's box, gives row 3.
    const std::vector<Case> cases = {
        {"empty ground four rows down", {600, 439}, 4},
        {"the box of a lower row", {80, 280}, 3},
    };
    for (const Case& c : cases) {
        Drag({80, 68}, c.drop);
        EXPECT_EQ(UndoSteps(), steps + 1) << c.name;
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << c.name;
        // The rows are noted before the undo, then compared with the result of a direct
        // MoveLineToRow from the same starting layout. The test thus leaves it to that method what
        // happens to a work already on the target row.
        const std::vector<int> dropped = {RowOf("A"), RowOf("B"), RowOf("C")};
        ASSERT_TRUE(Project().StepUndo(-1));
        ASSERT_EQ(RowOf("A"), 1);
        Project().MoveLineToRow(Arrow("A"), c.row);
        EXPECT_EQ(dropped, (std::vector<int>{RowOf("A"), RowOf("B"), RowOf("C")})) << c.name;
        // Without this check the comparison would also pass if neither the drag nor the direct
        // call moved anything.
        EXPECT_NE(dropped[0], 1) << c.name;
        // The direct move is put back by hand, not by an undo. The next case again expects the
        // index noted before the loop plus one, so these direct calls must not record steps of
        // their own.
        Project().MoveLineToRow(Arrow("A"), 1);
        ASSERT_EQ(RowOf("A"), 1);
        ASSERT_EQ(RowOf("B"), 2);
    }
}

TEST_F(PertMouseTest, DoubleClicksInAddModeAddByThePartOfTheBox)
{
    builder.Add("A", 5);
    builder.Add("B", 5, {{"A"}});
    OpenView();
    const CPoint b = Centre("B");
    Mode(CNetPlanDoc::modeAdd);
    struct Case {
        const char* name;
        int dx;
        bool added;
        std::vector<std::string> predecessorsOfB;
        std::vector<std::string> predecessorsOfN;
    };
    // Offsets are from B's centre. The box is 101 wide, so 35 to either side is well inside an
    // outer third and 55 is on a tab. Before puts N into the link from A to B, beside gives N the
    // same predecessor as B, and after makes B the predecessor of N.
    const std::vector<Case> cases = {
        {"left third: before", -35, true, {"N FS 0"}, {"A FS 0"}},
        {"middle third: beside", 0, true, {"A FS 0"}, {"A FS 0"}},
        {"right third: after", 35, true, {"A FS 0"}, {"B FS 0"}},
        {"left tab", -55, false, {"A FS 0"}, {}},
        {"right tab", 55, false, {"A FS 0"}, {}},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        EnterN(dialogs);
        DoubleClick(b.x + c.dx, b.y);
        EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), c.added ? 1 : 0) << c.name;
        EXPECT_EQ(Predecessors("B"), c.predecessorsOfB) << c.name;
        if (!c.added) {
            EXPECT_EQ(Project().FindWork("N"), nullptr) << c.name;
            // A double-click on a tab adds nothing, so there is no step of this case to undo.
            continue;
        }
        ASSERT_NE(Project().FindWork("N"), nullptr) << c.name;
        EXPECT_EQ(Predecessors("N"), c.predecessorsOfN) << c.name;
        ASSERT_TRUE(Project().StepUndo(-1));
        // The next offset is measured from the centre taken before the loop, so B has to be back
        // in its place.
        ASSERT_EQ(Centre("B"), b);
    }
    // On empty ground a loose work.
    ScriptedDialogs dialogs;
    EnterN(dialogs);
    DoubleClick(700, 500);
    ASSERT_NE(Project().FindWork("N"), nullptr);
    EXPECT_TRUE(Predecessors("N").empty());
}

TEST_F(PertMouseTest, DoubleClickInInsertRowModeInsertsAtTheBoxRowPicked)
{
    builder.Add("A", 5);
    builder.Add("B", 5);
    builder.Add("C", 5);
    OpenView();
    ASSERT_EQ(view->GetRowPitch(), 106);
    Mode(CNetPlanDoc::modeInsertRow);
    // The point lies in the gap between A's box, which ends at y 106, and B's, which starts at
    // 136. Row 1 keeps its place and the rows below move down by one pitch, so B's centre goes
    // from 174 to 280.
    DoubleClick(600, 120);
    EXPECT_EQ(RowOf("A"), 1);
    EXPECT_EQ(RowOf("B"), 3);
    EXPECT_EQ(RowOf("C"), 4);
    EXPECT_EQ(Centre("B"), CPoint(80, 280));
}

TEST_F(PertMouseTest, ADeleteBandSelectsEveryBoxItTouches)
{
    builder.Add("A", 5);
    builder.Add("B", 5);
    builder.Add("C", 5);
    OpenView();
    Mode(CNetPlanDoc::modeDelete);
    ScriptedDialogs dialogs;
    std::vector<std::string> listed;
    dialogs.On(IDD_DELETE_WORKS, [&](CDialogArgs& args) -> INT_PTR {
        const CStringArray& works = static_cast<CDeleteWorksDlgArgs&>(args).m_arrWorks;
        for (INT_PTR i = 0; i < works.GetSize(); ++i)
            listed.push_back(Text(works.GetAt(i)));
        // Cancelling keeps the works, so the second band meets the same boxes as the first.
        return IDCANCEL;
    });
    // From right of the boxes into A's lower right corner and B's top.
    Drag({300, 90}, {120, 140});
    EXPECT_EQ(listed, (std::vector<std::string>{"[A]:", "[B]:"}));
    listed.clear();
    // Tabs are not part of the box.
    Drag({300, 90}, {132, 140});
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(dialogs.CountRuns(IDD_DELETE_WORKS), 1);
}

} // namespace
} // namespace perttest

namespace perttest {
namespace {

class PertFeedbackTest : public PertMouseTest {
protected:
    // Pending painting is carried out first, so the snapshot holds what the view shows now and not
    // an outdated surface.
    std::vector<COLORREF> Picture()
    {
        view->UpdateWindow();
        return PixelProbe(*view->GetSurface()).Snapshot();
    }
    // Invalidating the whole window forces a complete repaint, which gives the reference for what
    // should be left after a drag.
    std::vector<COLORREF> Repainted()
    {
        view->Invalidate();
        return Picture();
    }
};

// Drag feedback drawn, scrolled along with the content and erased: after
// the release the window shows exactly what a fresh paint shows.
TEST_F(PertFeedbackTest, FeedbackMovesWithAScrollAndLeavesNothingBehind)
{
    // Each loose work takes a row of its own, and twelve rows are far higher than the 400 pixels
    // of the view, so there is something to scroll.
    for (int i = 0; i < 12; ++i)
        builder.Add("w" + std::to_string(i), 2);
    OpenView(600, 400);
    struct Case {
        const char* name;
        int mode;
        CPoint press;
        CPoint release;
    };
    const std::vector<Case> cases = {
        {"rubber line from a tab", CNetPlanDoc::modeAdd, {135, 68}, {500, 300}},
        {"adjust outline", CNetPlanDoc::modeAdjust, {80, 68}, {80, 300}},
        {"delete band", CNetPlanDoc::modeDelete, {300, 20}, {500, 300}},
    };
    for (const Case& c : cases) {
        Mode(c.mode);
        // The previous case left the view scrolled down by a line, while the press points are
        // meant for the top of the drawing.
        view->SendMessage(WM_VSCROLL, SB_TOP, 0);
        ScriptedDialogs dialogs; // the delete band's question is cancelled
        Press(c.press.x, c.press.y);
        ASSERT_TRUE(view->IsDragActive()) << c.name;
        MoveTo(c.press.x + 20, c.press.y + 40);
        const std::vector<COLORREF> during = Picture();
        // The scroll comes while the button is down and the feedback is on screen, with no mouse
        // move of its own. The feedback then has to be erased from where the scrolled content
        // carried it, not from where it was drawn.
        view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        MoveTo(c.release.x - 10, c.release.y - 10);
        Release(c.release.x, c.release.y);
        ASSERT_FALSE(view->IsDragActive()) << c.name;
        // This picture must be taken before Repainted runs, since the full repaint would wipe out
        // any leftover the test is looking for.
        const std::vector<COLORREF> after = Picture();
        EXPECT_NE(during, after) << c.name;
        EXPECT_TRUE(after == Repainted()) << c.name;
    }
}

} // namespace
} // namespace perttest

namespace perttest {
namespace {

// A chain A -> B with C loose: A in row 1, B and C below.
class PertModesTest : public PertMouseTest {
protected:
    // The durations and the name matter to the status pane test: A and B in sequence take 5 + 4 =
    // 9 days, and C with its 3 days does not lengthen the plan.
    void BuildChain()
    {
        builder.Add("A", 5, {}, "基础");
        builder.Add("B", 4, {{"A"}});
        builder.Add("C", 3);
        OpenView();
        ASSERT_EQ(Centre("A"), CPoint(80, 68));
    }
    // A point on the link from A to B.
    CPoint OnLinkAB()
    {
        const CPoint b = Centre("B") - CSize(60, 0);
        return CPoint((140 + b.x) / 2, (68 + b.y) / 2);
    }
};

TEST_F(PertModesTest, AFlowBandRunsTheFlowDialogsOnAChainOfOneProject)
{
    builder.Add("A", 5);
    builder.Add("B", 4, {{"A"}});
    OpenView();
    Mode(CNetPlanDoc::modeFlow);
    const CPoint b = Centre("B");
    struct Case {
        const char* name;
        CPoint from;
        CPoint to;
        std::vector<UINT> shown;
        std::vector<CString> messages;
    };
    // The first two bands start inside A's box, so a press on a box must begin a band here too.
    // The second stays within that box, and a single work brings up neither the dialog nor a
    // message.
    const std::vector<Case> cases = {
        {"over A and B", {100, 60}, {b.x, b.y}, {CFlowParamDlg::IDD}, {}},
        {"over A alone", {100, 60}, {120, 80}, {}, {}},
        {"over nothing", {600, 500}, {700, 560}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) { d.ClickButton(IDCANCEL); });
        ScriptedMessageBox box;
        Drag(c.from, c.to);
        EXPECT_EQ(runner.GetShown(), c.shown);
        EXPECT_EQ(box.GetTexts(), c.messages);
    }
}

TEST_F(PertModesTest, AFlowBandOverWorksOfTwoProjectsIsRefused)
{
    builder.Add("A", 5);
    builder.Add("S", 4);
    ASSERT_TRUE(EmbedSubProject(Project(), W("S"), files.Gbk("sub.prj"), COleDateTime(2024, 1, 1, 0, 0, 0),
                                [](EditingBuilder& sub) { sub.Add("a", 2); }));
    OpenView();
    CPoint a;
    ASSERT_TRUE(view->GetBoxCentre(static_cast<CChildProject&>(W("S")).GetSubProject()->FindWork("a"), FALSE, 0, 0,
                                   a));
    Mode(CNetPlanDoc::modeFlow);
    CScriptedDialogRunner runner;
    ScriptedMessageBox box;
    // The band runs from inside A's box to a point inside the box of a, so it gathers one work of
    // each project. The message must come instead of the flow dialog, not before it.
    Drag({60, 60}, a + CSize(20, 0));
    EXPECT_EQ(box.GetTexts(), std::vector<CString>{"对不起，不属于同一个工程的工作不能成为流水基段！"});
    EXPECT_TRUE(runner.GetShown().empty());
}

TEST_F(PertModesTest, DoubleClicksEditAndDeleteWhatIsUnderThem)
{
    BuildChain();
    // Edit mode: any part of a box edits its work; a link opens the
    // relation's dialog.
    Mode(CNetPlanDoc::modeEdit);
    // These are the left tab, left third, middle, right third and right tab of A's box. In add
    // mode they act differently, but in edit mode each opens the work dialog once.
    for (int x : {25, 45, 80, 115, 135}) {
        ScriptedDialogs dialogs;
        DoubleClick(x, 68);
        EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), 1) << x;
    }
    {
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) { d.ClickButton(IDCANCEL); });
        const CPoint link = OnLinkAB();
        DoubleClick(link.x, link.y);
        EXPECT_EQ(runner.GetShown(), std::vector<UINT>{CModifyRelationDlg::IDD});
    }
    // Delete mode: the relation after its question, then the work.
    Mode(CNetPlanDoc::modeDelete);
    {
        // The relation goes first because its link needs both boxes. Afterwards A is still in row
        // 1 and column 0, so the double-clicks below find it at (80, 68).
        ScriptedMessageBox box;
        box.Answer(IDYES);
        const CPoint link = OnLinkAB();
        DoubleClick(link.x, link.y);
        EXPECT_EQ(box.GetTexts(), std::vector<CString>{"确实要删除关系A -> B [FS] 吗？"});
        EXPECT_TRUE(Predecessors("B").empty());
    }
    {
        ScriptedMessageBox box;
        box.Answer(IDNO);
        DoubleClick(80, 68);
        EXPECT_EQ(box.GetTexts(), std::vector<CString>{"确实要删除工作A吗？"});
        // The answer no must leave the work in place, which also lets the second double-click hit
        // the same box.
        EXPECT_NE(Project().FindWork("A"), nullptr);
        box.Answer(IDYES);
        DoubleClick(80, 68);
        EXPECT_EQ(Project().FindWork("A"), nullptr);
    }
}

TEST_F(PertModesTest, MovingShowsThePositionAndTheWorkUnderThePointer)
{
    BuildChain();
    MoveTo(80, 68);
    EXPECT_EQ(services.GetPaneText(0), CString("位置X:80,Y:68"));
    EXPECT_EQ(services.GetPaneText(1), CString("[A]基础"));
    EXPECT_EQ(services.GetPaneText(2), CString("持续时间:5天"));
    // The first seven bytes are the caption alone, three characters of two bytes each and a colon.
    // The value behind it is not checked.
    EXPECT_EQ(services.GetPaneText(3).Left(7), CString("总时差:"));
    const CPoint link = OnLinkAB();
    MoveTo(link.x, link.y);
    // The pointer has just come from A's box, so the panes for the work's data must be emptied and
    // not keep A's texts. Over the link the total duration is shown in pane 5.
    for (int pane = 1; pane <= 4; ++pane)
        EXPECT_TRUE(services.GetPaneText(pane).IsEmpty()) << pane;
    EXPECT_EQ(services.GetPaneText(5), CString("总工期:9天"));
}

} // namespace
} // namespace perttest
