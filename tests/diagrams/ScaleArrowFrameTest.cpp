// The time-scaled arrow frame: its panes wherever the main frame's hidden
// column and row leave them, fitting the time scale to pages across, and
// print mode putting the scale back.

#include <gtest/gtest.h>

#include <string>

#include "charts/SidePaneClasses.h"
#include "diagrams/ScaleArrowFrame.h"
#include "diagrams/ScaleArrowView.h"
#include "model/Calendar.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/WinApp.h"
#include "tests/charts/SidePaneFixture.h"
#include "viewkit/CalandarView.h"

namespace {

using charttest::Day;

class ScaleArrowFrameTest : public charttest::SidePaneFixture, public ::testing::Test {
protected:
    ScaleArrowFrameTest()
    {
        RegisterSidePaneClasses();
        NewProject(Day(2024, 1, 1));
        Add("1", 5);
        Add("2", 30, {{"1"}});
        Add("3", 12, {{"1"}});
    }
    ~ScaleArrowFrameTest() override
    {
        if (main != nullptr && main->m_hWnd)
            main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }

    CScaleArrowFrame* OpenFrame()
    {
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 1100}))
            return nullptr;
        app.m_pMainWnd = main;
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        arrows = new CScaleArrowFrame;
        if (!arrows->Create(nullptr, "arrows", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CFrameWnd::rectDefault,
                            main, &context)) {
            arrows = nullptr;
            return nullptr;
        }
        main->MDIActivate(arrows);
        arrows->InitialUpdateFrame(&doc, TRUE);
        arrows->GetSplitter().RecalcLayout();
        return arrows;
    }

    std::string ClassAt(int row, int col)
    {
        CWnd* pane = arrows->GetSplitter().GetPane(row, col);
        return pane != nullptr ? pane->GetRuntimeClass()->m_lpszClassName : "(none)";
    }
    int RowHeight(int row)
    {
        int cur = 0, min = 0;
        arrows->GetSplitter().GetRowInfo(row, cur, min);
        return cur;
    }
    CCalendar& Scale() { return *Project().GetTimeScale(); }
    BOOL Stagger() { return Project().m_planSetting.m_arrowSetting.GetStaggerNodes(); }
    int ScaleWidth() { return Scale().GetScaleSize(Stagger()).cx; }

    CWinApp app{"Velkory"};
    CMDIFrameWnd* main = nullptr;
    CScaleArrowFrame* arrows = nullptr;
};

TEST_F(ScaleArrowFrameTest, PanesStandWhereTheHiddenColumnAndRowLeaveThem)
{
    const struct {
        const char* name;
        BOOL hidden;
        CPoint diagram, topRuler, bottomRuler;
    } cases[] = {
        {"both optional panes hidden", TRUE, CPoint(0, 1), CPoint(0, 0), CPoint(0, 2)},
        {"both optional panes shown", FALSE, CPoint(1, 1), CPoint(1, 0), CPoint(1, 3)},
    };
    for (const auto& c : cases) {
        frame.m_bLabourHidden = c.hidden;
        frame.m_bRowFlagHidden = c.hidden;
        ASSERT_NE(OpenFrame(), nullptr) << c.name;
        CPlanSplitterWnd& splitter = arrows->GetSplitter();
        // Points are (column, row).
        EXPECT_EQ(ClassAt(c.diagram.y, c.diagram.x), "CScaleArrowView") << c.name;
        EXPECT_EQ(ClassAt(c.topRuler.y, c.topRuler.x), "CCalandarView") << c.name;
        EXPECT_EQ(ClassAt(c.bottomRuler.y, c.bottomRuler.x), "CCalandarView") << c.name;
        EXPECT_EQ(arrows->GetDiagramPane(), splitter.GetPane(c.diagram.y, c.diagram.x)) << c.name;
        EXPECT_EQ(arrows->GetTopRuler(), splitter.GetPane(c.topRuler.y, c.topRuler.x)) << c.name;
        EXPECT_EQ(arrows->GetBottomRuler(), splitter.GetPane(c.bottomRuler.y, c.bottomRuler.x)) << c.name;
        EXPECT_TRUE(splitter.OwnsHorzScrollBar(c.diagram.y, c.diagram.x)) << c.name;
        EXPECT_TRUE(splitter.OwnsVertScrollBar(c.diagram.y, c.diagram.x)) << c.name;
        EXPECT_EQ(arrows->GetTopRuler()->IsTopRuler(), 1) << c.name;
        EXPECT_EQ(arrows->GetBottomRuler()->IsTopRuler(), 0) << c.name;
        if (c.hidden) {
            EXPECT_EQ(arrows->GetTablePane(), nullptr) << c.name;
            EXPECT_EQ(arrows->GetLabourPane(), nullptr) << c.name;
        } else {
            EXPECT_EQ(ClassAt(1, 0), "CRowFlagTableView") << c.name;
            EXPECT_EQ(ClassAt(2, 1), "CLabourResView") << c.name;
            EXPECT_EQ(arrows->GetLabourPane(), splitter.GetPane(2, 1)) << c.name;
        }
        main->DestroyWindow();
        main = nullptr;
    }
}

TEST_F(ScaleArrowFrameTest, TheDiagramRowFollowsTheScreenHeight)
{
    frame.m_bLabourHidden = FALSE;
    for (const auto& [screen, row] : {std::pair{768, 400}, std::pair{961, 700}}) {
        CScreenSizeScope size(1024, screen);
        ASSERT_NE(OpenFrame(), nullptr);
        EXPECT_EQ(RowHeight(1), row) << "screen " << screen;
        main->DestroyWindow();
        main = nullptr;
    }
}

TEST_F(ScaleArrowFrameTest, FittingLeavesAScaleWithinTheSlackAndShrinksOneTooWide)
{
    frame.m_bRowFlagHidden = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    arrows->m_rectMarginLP = CRect(0, 0, 4000, 3000);

    // 25 pixels to spare: the scale stays.
    const int width = Scale().GetUnitWidth();
    arrows->m_nPageWidth = ScaleWidth() + 25;
    arrows->FitToPages(1);
    EXPECT_EQ(Scale().GetUnitWidth(), width);

    // 19 to spare is too tight: the scale ends at least 20 narrower.
    arrows->m_nPageWidth = ScaleWidth() + 19;
    arrows->FitToPages(1);
    EXPECT_GE(arrows->m_nPageWidth - ScaleWidth(), 20);

    // A quarter too wide: it shrinks until it fits. (The relayout after the
    // zoom may widen the extensions of staggered nodes again a little.)
    arrows->m_nPageWidth = ScaleWidth() * 3 / 4;
    arrows->FitToPages(1);
    EXPECT_GT(arrows->m_nPageWidth - ScaleWidth(), 0);
}

TEST_F(ScaleArrowFrameTest, EndingPrintModePutsBackUnitWidthAndLeadIn)
{
    frame.m_bRowFlagHidden = TRUE;
    frame.m_bNavigatorVisible = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    arrows->m_rectMarginLP = CRect(0, 0, 4000, 3000);
    for (int savedWidth : {CCalendar::GetDefaultUnitWidth(Scale().GetUnit()), 30}) {
        Scale().Zoom(savedWidth);
        Scale().UpdateLeadIn();
        const int unit = Scale().GetUnit();
        const int width = Scale().GetUnitWidth();
        const double leadIn = Scale().GetLeadIn().GetTotalDays();

        arrows->BeginPrintMode();
        EXPECT_FALSE(frame.IsNavigatorVisible());
        arrows->m_nPageWidth = ScaleWidth() / 4;
        arrows->FitToPages(1);
        ASSERT_NE(Scale().GetUnitWidth() * 100 + Scale().GetUnit(), width * 100 + unit) << "fitting changed nothing";
        arrows->EndPrintMode();

        EXPECT_EQ(Scale().GetUnit(), unit) << "saved width " << savedWidth;
        EXPECT_EQ(Scale().GetUnitWidth(), width) << "saved width " << savedWidth;
        EXPECT_DOUBLE_EQ(Scale().GetLeadIn().GetTotalDays(), leadIn) << "saved width " << savedWidth;
        EXPECT_TRUE(frame.IsNavigatorVisible());
        EXPECT_TRUE(arrows->GetPages().empty());
    }
}

} // namespace
