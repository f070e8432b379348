// Mouse editing on the logic arrow diagram through the window system's
// road: adding works from nodes and relations between works, choosing
// among relations on a double-click, and moving arrows between rows.

#include "dialogs/ModifyRelationDlg.h"
#include "dialogs/NewRelationDlg.h"
#include "dialogs/SelectRelationDlg.h"
#include "model/WorkDialogArgs.h"
#include "platform/ui/Dialog.h"
#include "tests/diagrams/ArrowViewFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

namespace arrowviewtest {
namespace {

// Drives the arrow view with synthetic mouse input and checks the project that results. Each test
// builds works through the builder, opens the view, sets an edit mode and scripts the dialog
// answers, then drags or double-clicks. Scripts must be in place before the gesture, since the
// dialogs open while it runs. Results are read back from the model as predecessor lists, arrow
// rows and the undo index, so a gesture meant to do nothing is checked as closely as one that
// edits.
class ArrowViewMouseTest : public ArrowViewFixture {
protected:
    void EnterWork(ScriptedDialogs& dialogs, const char* code)
    {
        // Only the pointer is captured, so the code string must outlive the drag; the string
        // literals passed here do.
        dialogs.On(IDD_WORK_INFO, [code](CDialogArgs& args) -> INT_PTR {
            static_cast<CWorkDialogArgs&>(args).m_pWork->m_strCode = code;
            return IDOK;
        });
    }
    int UndoSteps() { return Project().m_nUndoIndex; }
};

struct NodeDrag {
    const char* name;
    CPoint from;
    CPoint to;
    bool added;
    std::vector<std::string> predecessors; // of the new work
};
// GoogleTest finds this by argument lookup and prints the case's name in place of a raw byte dump.
void PrintTo(const NodeDrag& c, std::ostream* os) { *os << c.name; }

// WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second such base would be ambiguous.
class NodeDragTest : public ArrowViewMouseTest, public ::testing::WithParamInterface<NodeDrag> {};

// A alone: its nodes stand at (50, 50) and (150, 50).
TEST_P(NodeDragTest, ANodeDraggedOntoEmptyGroundAddsATenDayWorkOnThatSide)
{
    const NodeDrag& c = GetParam();
    builder.Add("A", 5);
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    ScriptedDialogs dialogs;
    EnterWork(dialogs, "N");
    Drag(c.from, c.to);
    EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), c.added ? 1 : 0);
    // Must be an ASSERT: W() dereferences what FindWork returns, so going on without N would crash
    // the run.
    ASSERT_EQ(Project().FindWork("N") != nullptr, c.added);
    if (c.added) {
        EXPECT_EQ(W("N").m_time.m_spanPlanDuration.GetTotalDays(), 10.0);
        EXPECT_EQ(Predecessors("N"), c.predecessors);
        EXPECT_TRUE(Predecessors("A").empty());
    }
    // Holds for the rejected drags too: the button release must end the drag and give up the mouse
    // capture whether or not a work was added.
    EXPECT_FALSE(view->IsDragActive());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// The side is judged from the node where the drag starts: x going from 150 to 320 puts N after A,
// 150 to 90 puts it before the end node, so N gets no predecessor. An unchanged x picks no side.
INSTANTIATE_TEST_SUITE_P(
    ArrowView, NodeDragTest,
    ::testing::Values(NodeDrag{"right of the end node: after it", {150, 50}, {320, 130}, true, {"A FS 0"}},
                      NodeDrag{"left of the end node: before it", {150, 50}, {90, 130}, true, {}},
                      NodeDrag{"straight below: nothing", {150, 50}, {150, 160}, false, {}},
                      NodeDrag{"onto the node it left: nothing", {150, 50}, {152, 51}, false, {}}));

TEST_F(ArrowViewMouseTest, ARelationDragAddsWhatTheDialogChoseOnlyOnAnotherWork)
{
    builder.Add("A", 5);
    builder.Add("B", 3);
    OpenView();
    Mode(CNetPlanDoc::modeAdd);
    // A runs on row 1 (y 50), B on row 2 (y 100).
    {
        CScriptedDialogRunner runner;
        ScriptedMessageBox box;
        // Ten pixels along A's own arrow: source and target are the same work, so neither a dialog
        // nor a message may appear.
        Drag(MiddleOf("A"), MiddleOf("A") + CSize(10, 0));
        EXPECT_TRUE(runner.GetShown().empty());
        EXPECT_TRUE(box.GetTexts().empty());
    }
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        // The list position is not the stored type: item 1 here is SS, which Predecessors() reads
        // from m_nType 3.
        d.ChooseItem(1252, 1); // SS
        d.TypeInto(1181, "0");
        d.ClickButton(IDOK);
    });
    Drag(MiddleOf("A"), MiddleOf("B"));
    EXPECT_EQ(runner.GetShown(), std::vector<UINT>{CNewRelationDlg::IDD});
    EXPECT_EQ(Predecessors("B"), std::vector<std::string>{"A SS 0"});
}

TEST_F(ArrowViewMouseTest, DoubleClicksOnTwoRelationsLetTheUserChooseFirst)
{
    // The dummies from A's end run down column 1 to D's and F's starts; at
    // (150, 75) both lie under the cursor.
    builder.Add("A", 5);
    builder.Add("B", 3);
    builder.Add("E", 3);
    builder.Add("D", 2, {{"A"}, {"B"}});
    builder.Add("F", 2, {{"A"}, {"E"}});
    OpenView();
    struct Case {
        const char* name;
        int mode;
        std::vector<UINT> shown;
    };
    const std::vector<Case> cases = {
        {"delete mode, choice cancelled", CNetPlanDoc::modeDelete, {CSelectRelationDlg::IDD}},
        {"edit mode, chosen then changed", CNetPlanDoc::modeEdit,
         {CSelectRelationDlg::IDD, CModifyRelationDlg::IDD}},
    };
    // Both cases end in a cancel, so the relations stay as built and one diagram serves the whole
    // loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.mode);
        CScriptedDialogRunner runner;
        runner.Then([&c](CDialog& d) {
            if (c.mode == CNetPlanDoc::modeDelete) {
                d.ClickButton(IDCANCEL);
                return;
            }
            d.ChooseItem(1340, 0);
            d.ClickButton(IDOK);
        });
        // Reached in edit mode only, where the modify dialog follows the choice.
        runner.Then([](CDialog& d) { d.ClickButton(IDCANCEL); });
        ScriptedMessageBox box;
        // A stray confirmation would be answered yes, so an unwanted deletion would also show in
        // the predecessor lists below.
        box.Answer(IDYES);
        DoubleClick(CPoint(150, 75));
        EXPECT_EQ(runner.GetShown(), c.shown);
        EXPECT_TRUE(box.GetTexts().empty());
        EXPECT_EQ(Predecessors("D"), (std::vector<std::string>{"A FS 0", "B FS 0"}));
        EXPECT_EQ(Predecessors("F"), (std::vector<std::string>{"A FS 0", "E FS 0"}));
    }
}

class AdjustDropTest : public ArrowViewMouseTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// A drop at so many tenths of a layer spacing below the top of the drawing
// lands on the row whose line lies within half a spacing above it.
TEST_P(AdjustDropTest, AnArrowDroppedInAdjustModeLandsOnTheRowAboveHalfASpacing)
{
    const auto [tenths, row] = GetParam();
    builder.Add("A", 5);
    builder.Add("B", 3);
    builder.Add("C", 3);
    OpenView();
    Mode(CNetPlanDoc::modeAdjust);
    const int spacing = Arrows().GetLayerSpacing();
    // Row 5 is none of the expected rows, so every drop has to move the arrow.
    Project().MoveLineToRow(&Arrow("C"), 5);
    // Read after the setup move, so that only the drop is counted; the drag's intermediate mouse
    // moves must not add steps of their own.
    const int steps = UndoSteps();
    const CPoint at = MiddleOf("C");
    // Multiplying before dividing keeps the fraction: 2 / 10 would already be 0 in integers.
    Drag(at, CPoint(at.x, tenths * spacing / 10));
    EXPECT_EQ(Arrow("C").m_nRow, row);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

// 1.4 spacings gives row 1, 1.6 gives row 2 and 3.6 gives row 4; 0.2 still gives row 1, the
// topmost row expected.
INSTANTIATE_TEST_SUITE_P(ArrowView, AdjustDropTest,
                         ::testing::Values(std::make_pair(14, 1), std::make_pair(16, 2), std::make_pair(2, 1),
                                           std::make_pair(36, 4)));

} // namespace
} // namespace arrowviewtest
