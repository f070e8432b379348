// The bar-chart frame: its eight panes by row and column, the chart row's
// height by the screen's, the locked dividers, the shared scroll bars and the
// labour row hidden or shown as the main frame has it.

#include <gtest/gtest.h>

#include <string>

#include "charts/GantView.h"
#include "charts/LabourResView.h"
#include "charts/RowFlagHeadView.h"
#include "charts/WorkTableView.h"
#include "model/Calendar.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/charts/GantFrameFixture.h"
#include "viewkit/CalandarView.h"

namespace {

using charttest::Day;

// Used to step back from the labour pane's top edge onto the divider above it when a drag is aimed
// there.
constexpr int kDividerSize = 4;

// Sets up a project and leaves opening the frame to each test, because the main frame's labour
// flag, the labour settings and the screen size are put in place before OpenFrame. Row numbers
// depend on that flag: the bottom ruler is row 3 with the labour row shown and row 2 with it
// hidden.
class GantFrameTest : public charttest::GantFrameFixture, public ::testing::Test {
protected:
    GantFrameTest()
    {
        NewProject(Day(2024, 1, 1));
        Add("1", 5);
        Add("2", 5, {{"1"}});
    }

    // Asks the pane for its runtime class, so the name is that of the actual object and not of the
    // CWnd pointer. A missing pane gives "(none)", which shows up as a readable mismatch.
    std::string ClassAt(int row, int col)
    {
        CWnd* pane = Pane(row, col);
        return pane != nullptr ? pane->GetRuntimeClass()->m_lpszClassName : "(none)";
    }
    int RulerHeight() { return Project().GetTimeScale()->GetScaleSize(TRUE).cy; }
    // Drags from one point of the splitter's client area to another.
    void Drag(CPoint from, CPoint to)
    {
        // The points are passed by value, so converting them to screen coordinates for the
        // synthetic mouse leaves the caller's points in client coordinates.
        Splitter().ClientToScreen(&from);
        Splitter().ClientToScreen(&to);
        // The pointer is brought to the start before the button goes down, and the button is
        // released only after the move to the end point.
        SynthMouseMove(from);
        SynthButtonDown(MouseButton::Left, from);
        SynthMouseMove(to);
        SynthButtonUp(MouseButton::Left, to);
    }
};

TEST_F(GantFrameTest, WithTheLabourRowShownEightPanesStandAsTheFrameArrangesThem)
{
    frame.m_bLabourHidden = FALSE;
    ASSERT_NE(OpenFrame(), nullptr);
    EXPECT_FALSE(gant->IsLabourHidden());
    ASSERT_EQ(Splitter().GetRowCount(), 4);
    ASSERT_EQ(Splitter().GetColumnCount(), 2);
    // Rows 0 and 3 expect the same two classes, so this table cannot tell a top ruler from a
    // bottom one; the IsTopRuler checks further down do that.
    const char* expected[4][2] = {{"CTableHeadView", "CCalandarView"},
                                  {"CWorkTableView", "CGantView"},
                                  {"CRowFlagHeadView", "CLabourResView"},
                                  {"CTableHeadView", "CCalandarView"}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            EXPECT_EQ(ClassAt(row, col), expected[row][col]) << "pane (" << row << ", " << col << ")";

    auto* top = static_cast<CCalandarView*>(Pane(0, 1));
    auto* bottom = static_cast<CCalandarView*>(Pane(3, 1));
    EXPECT_EQ(top->IsTopRuler(), 1);
    EXPECT_EQ(top->GetUseExtends(), 0);
    EXPECT_EQ(bottom->IsTopRuler(), 0);
    EXPECT_EQ(bottom->GetUseExtends(), 0);
    auto* caption = static_cast<CRowFlagHeadView*>(Pane(2, 0));
    EXPECT_EQ(caption->GetHeaderMode(), 0);
    EXPECT_EQ(caption->IsInGantFrame(), 1);
    auto* labour = static_cast<CLabourResView*>(Pane(2, 1));
    EXPECT_EQ(labour->IsInGantFrame(), 1);
    EXPECT_EQ(labour->GetUseExtends(), 0);

    // The labour row asks for the labour layer's height, not the 130 it was
    // made with; the head rows are as high as the ruler, the left column
    // 100 wide.
    EXPECT_EQ(Splitter().GetRowIdealSize(2), 100);
    EXPECT_EQ(RowHeight(0), RulerHeight());
    EXPECT_EQ(RowHeight(3), RulerHeight());
    EXPECT_EQ(RectOf(1, 0).Width(), 100);
    EXPECT_EQ(RectOf(3, 1).bottom, RectOf(3, 0).bottom);
}

TEST_F(GantFrameTest, TheLabourRowTakesTheLayerHeightOfTheLabourSettings)
{
    // 160 differs both from the 130 the row is made with and from the 100 seen in the other tests,
    // so a match can only come from the edited setting. The edit comes before the frame opens.
    EditLabourCurve([](CLabourCurveSetting& setting) { setting.m_nLayerHeight = 160; });
    frame.m_bLabourHidden = FALSE;
    ASSERT_NE(OpenFrame(), nullptr);
    EXPECT_EQ(Splitter().GetRowIdealSize(2), 160);
}

TEST_F(GantFrameTest, WithTheLabourRowHiddenTheBottomRowIsRowTwo)
{
    frame.m_bLabourHidden = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    EXPECT_TRUE(gant->IsLabourHidden());
    ASSERT_EQ(Splitter().GetRowCount(), 3);
    EXPECT_EQ(ClassAt(2, 0), "CTableHeadView");
    EXPECT_EQ(ClassAt(2, 1), "CCalandarView");
    // The ruler that is row 3 in the full arrangement must still act as the bottom one now that it
    // stands in row 2.
    EXPECT_EQ(static_cast<CCalandarView*>(Pane(2, 1))->IsTopRuler(), 0);
    EXPECT_EQ(RowHeight(2), RulerHeight());
    // The chart row takes what the head rows leave.
    CRect client;
    Splitter().GetClientRect(&client);
    EXPECT_EQ(RectOf(2, 1).bottom, client.bottom);
    EXPECT_GT(RowHeight(1), 500);
}

TEST_F(GantFrameTest, WithoutAMainFrameTheLabourRowStaysAsMade)
{
    // The stub is kept so it can be registered again once the frame is open; the main frame's
    // services are absent just while the frame is being built.
    CMainFrameServicesStub* stub = &frame;
    SetMainFrameServices(nullptr);
    ASSERT_NE(OpenFrame(), nullptr);
    SetMainFrameServices(stub);
    EXPECT_FALSE(gant->IsLabourHidden());
    EXPECT_EQ(Splitter().GetRowCount(), 4);
    // With no services to ask, the layer height of 100 is not applied and the height given at
    // creation remains.
    EXPECT_EQ(Splitter().GetRowIdealSize(2), 130);
}

TEST_F(GantFrameTest, TheChartRowFollowsTheScreenHeight)
{
    // After the first case the heights come on both sides of each step, and the limits are
    // inclusive: a screen of 768 still gives 400, while 769 gives 500.
    const struct {
        int screen;
        int chart;
    } cases[] = {{600, 270}, {601, 400}, {768, 400}, {769, 500}, {864, 500}, {865, 600}, {960, 600}, {961, 700}};
    frame.m_bLabourHidden = FALSE;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // The screen height must be replaced before OpenFrame, since the chart row is measured
        // straight after opening. The scope object ends with each round, so no case inherits the
        // height of the one before.
        CScreenSizeScope screen(1280, c.screen);
        ASSERT_NE(OpenFrame(), nullptr);
        EXPECT_EQ(RowHeight(1), c.chart);
        main->DestroyWindow();
        // The window is gone, so the fixture's pointer is cleared before the next round opens
        // another frame.
        main = nullptr;
    }
}

TEST_F(GantFrameTest, OnlyTheChartRowAndColumnDividersMove)
{
    frame.m_bLabourHidden = FALSE;
    // By the case table of the screen height test, 600 gives the lowest chart row, 270.
    CScreenSizeScope screen(1280, 600);
    ASSERT_NE(OpenFrame(), nullptr);
    const int chart = RowHeight(1);
    const int x = 300;
    // Below the head row and above the bottom row nothing moves.
    const int headDivider = RectOf(0, 1).bottom + 1;
    Drag(CPoint(x, headDivider), CPoint(x, headDivider + 40));
    EXPECT_EQ(RowHeight(0), RulerHeight());
    const int bottomDivider = RectOf(3, 1).top - 2;
    Drag(CPoint(x, bottomDivider), CPoint(x, bottomDivider - 40));
    EXPECT_EQ(RowHeight(3), RulerHeight());
    // A head or bottom divider that gave way would also take height from its neighbour, so the
    // chart row is compared too.
    EXPECT_EQ(RowHeight(1), chart);
    // Between the chart and the labour row, and between the columns, the
    // divider follows the pointer.
    const int chartDivider = RectOf(2, 1).top - kDividerSize;
    // Pulling the divider down by 30 must add exactly that to the chart row, here from 270 to 300.
    Drag(CPoint(x, chartDivider), CPoint(x, chartDivider + 30));
    EXPECT_EQ(RowHeight(1), chart + 30);
    // The right edge is the first pixel past the table, which is where the column divider begins.
    // Dragging it by 50 widens the column from 100 to 150.
    const int columnDivider = RectOf(1, 0).right;
    Drag(CPoint(columnDivider, 100), CPoint(columnDivider + 50, 100));
    EXPECT_EQ(RectOf(1, 0).Width(), 150);
}

TEST_F(GantFrameTest, TheChartOwnsItsRowsAndColumnsBarsAndTheTableItsColumns)
{
    frame.m_bLabourHidden = FALSE;
    ASSERT_NE(OpenFrame(), nullptr);
    const struct {
        int row, col;
        BOOL horz, vert;
    } owners[] = {{0, 0, FALSE, FALSE}, {0, 1, FALSE, FALSE}, {1, 0, TRUE, FALSE}, {1, 1, TRUE, TRUE},
                  {2, 0, FALSE, FALSE}, {2, 1, FALSE, FALSE}, {3, 0, FALSE, FALSE}, {3, 1, FALSE, FALSE}};
    for (const auto& o : owners) {
        SCOPED_TRACE("pane (" + std::to_string(o.row) + ", " + std::to_string(o.col) + ")");
        EXPECT_EQ(Splitter().OwnsHorzScrollBar(o.row, o.col), o.horz);
        EXPECT_EQ(Splitter().OwnsVertScrollBar(o.row, o.col), o.vert);
    }
    // The table's horizontal bar lies along the table, the chart's bars
    // along the chart.
    auto* chart = static_cast<CView*>(Pane(1, 1));
    auto* table = static_cast<CView*>(Pane(1, 0));
    // These must be assertions: two null pointers would satisfy the equality check on the vertical
    // bars below.
    ASSERT_NE(chart->GetScrollBarCtrl(SB_HORZ), nullptr);
    ASSERT_NE(chart->GetScrollBarCtrl(SB_VERT), nullptr);
    ASSERT_NE(table->GetScrollBarCtrl(SB_HORZ), nullptr);
    // The table does not own a vertical bar, yet it answers with the chart's, and this sharing is
    // what lets one bar serve both panes.
    EXPECT_EQ(table->GetScrollBarCtrl(SB_VERT), chart->GetScrollBarCtrl(SB_VERT));
    EXPECT_NE(table->GetScrollBarCtrl(SB_HORZ), chart->GetScrollBarCtrl(SB_HORZ));
}

TEST_F(GantFrameTest, HidingAndShowingTheLabourRowRenumbersTheBottomRow)
{
    frame.m_bLabourHidden = FALSE;
    ASSERT_NE(OpenFrame(), nullptr);
    // Both panes are remembered before the row is hidden, so the later comparisons show that the
    // same windows come back and are not made anew.
    auto* labour = static_cast<CLabourResView*>(Pane(2, 1));
    auto* bottomRuler = Pane(3, 1);

    gant->HideLabourRow();
    EXPECT_TRUE(gant->IsLabourHidden());
    ASSERT_EQ(Splitter().GetRowCount(), 3);
    EXPECT_EQ(Pane(2, 1), bottomRuler);
    EXPECT_EQ(RowHeight(2), RulerHeight());

    // Both flags are deliberately set to the opposite of what the frame needs, so the checks after
    // ShowLabourRow prove that it sets them again.
    labour->SetUseExtends(1);
    labour->SetInGantFrame(0);
    gant->ShowLabourRow();
    EXPECT_FALSE(gant->IsLabourHidden());
    ASSERT_EQ(Splitter().GetRowCount(), 4);
    EXPECT_EQ(Pane(2, 1), labour);
    EXPECT_EQ(Pane(3, 1), bottomRuler);
    EXPECT_EQ(labour->IsInGantFrame(), 1);
    EXPECT_EQ(labour->GetUseExtends(), 0);
    EXPECT_EQ(Splitter().GetRowIdealSize(2), 100);
    EXPECT_EQ(RowHeight(3), RulerHeight());
    EXPECT_GT(RowHeight(2), 0);
}

TEST_F(GantFrameTest, AVerticalScrollMovesTableAndChartTogether)
{
    // Continues the chain from the constructor, each item naming the one before it, up to 60
    // items, so that the chart has enough rows to scroll.
    for (int i = 3; i <= 60; ++i)
        Add(std::to_string(i), 2, {{std::to_string(i - 1)}});
    frame.m_bLabourHidden = FALSE;
    CScreenSizeScope screen(1280, 600);
    ASSERT_NE(OpenFrame(), nullptr);
    auto* chart = static_cast<CGantView*>(Pane(1, 1));
    auto* table = static_cast<CWorkTableView*>(Pane(1, 0));
    CScrollBar* bar = chart->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(bar, nullptr);
    // The order matters, because each step must change the position: the line up needs the moves
    // down before it, and the jump to the top comes last, from the thumb position. Only
    // SB_THUMBPOSITION carries a thumb value.
    const struct {
        UINT code;
        UINT thumb;
    } steps[] = {{SB_LINEDOWN, 0}, {SB_PAGEDOWN, 0}, {SB_PAGEDOWN, 0}, {SB_LINEUP, 0}, {SB_BOTTOM, 0},
                 {SB_THUMBPOSITION, 100}, {SB_TOP, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE("code " + std::to_string(step.code));
        const int before = chart->GetVScrollPos();
        // The scroll goes to the splitter with the shared bar, not to either pane, so both views
        // have to be moved from there.
        Splitter().OnVScroll(step.code, step.thumb, bar);
        EXPECT_NE(chart->GetVScrollPos(), before) << "the chart scrolled";
        EXPECT_EQ(table->GetVScrollPos(), chart->GetVScrollPos());
        // Equal positions alone do not show that both panes turn them into the same display row,
        // so the first visible rows are compared as well.
        EXPECT_EQ(table->GetGeometry().GetFirstVisibleRow(), chart->GetFirstVisibleRow());
    }
}

} // namespace
