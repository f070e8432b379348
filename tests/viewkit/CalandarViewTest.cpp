// The ruler pane above a chart in the frames' splitter: both scroll
// together through the column's shared bar, the ruler sizes itself by the
// time scale, and printing goes through PrintScale alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/ui/RecordingDC.h"
#include "viewkit/CalandarView.h"
#include "viewkit/PlanSplitterWnd.h"

namespace {

// A chart pane that scrolls the way the time-scaled charts do: by 30 and
// 180 pixels, to the thumb where it is dropped, over the scale's width.
class DummyChart : public CNetPlanView {
    // The splitter creates its panes from a runtime class, so this view needs dynamic creation and
    // not just a constructor.
    DECLARE_DYNCREATE(DummyChart)
public:
    void OnInitialUpdate() override
    {
        CNetPlanView::OnInitialUpdate();
        // Read once, at the initial update, so the scale must have its range before then.
        m_nHScrollMax = GetProject()->GetTimeScale()->GetScaleSize(FALSE).cx;
    }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) override
    {
        int pos = m_nHScrollPos;
        switch (nSBCode) {
        case SB_LINELEFT: pos -= 30; break;
        case SB_LINERIGHT: pos += 30; break;
        case SB_PAGELEFT: pos -= 180; break;
        case SB_PAGERIGHT: pos += 180; break;
        case SB_THUMBPOSITION: pos = static_cast<int>(nPos); break;
        case SB_LEFT: pos = 0; break;
        case SB_RIGHT: pos = m_nHScrollMax; break;
        // Other codes, thumb tracking among them, leave the position alone, so the chart moves
        // only when the thumb is dropped.
        default: break;
        }
        pos = std::clamp(pos, 0, m_nHScrollMax);
        // The origin moves by the change left after clamping. A line left at 0 asks for -30, is
        // held at 0 and moves nothing.
        m_ptOrigin.x += pos - m_nHScrollPos;
        m_nHScrollPos = pos;
    }
    int Origin() const { return m_ptOrigin.x; }
};
IMPLEMENT_DYNCREATE(DummyChart, CNetPlanView)

int OriginOf(const CNetPlanView* view)
{
    RECT r;
    view->GetViewRect(&r);
    return r.left;
}

class RulerPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The document is a member of the fixture, so it must not delete itself.
        doc.m_bAutoDelete = FALSE;
        // A new project as the document makes it, without its information dialog.
        ASSERT_TRUE(doc.GetProject().InitNewProject());
        scale = doc.GetProject().GetTimeScale();
        ASSERT_NE(scale, nullptr);
        ASSERT_NE(scale->GetCalendarData(), nullptr);
        // A range fixed by the test makes the scale's width independent of the current date. It is
        // set before the panes exist because they take their sizes from the scale.
        scale->GetCalendarData()->SetRange(COleDateTime(2007, 3, 15, 0, 0, 0), COleDateTimeSpan(400, 0, 0, 0));
        scale->SetDefaults();

        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 50, 650, 450}, nullptr, 0));
        // Two rows in one column: the ruler above, the chart below.
        ASSERT_TRUE(splitter.CreateStatic(&host, 2, 1));
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CCalandarView), SIZE{400, 42}, &context));
        ASSERT_TRUE(splitter.CreateView(1, 0, RUNTIME_CLASS(DummyChart), SIZE{400, 300}, &context));
        splitter.SetRowInfo(0, 42, 0);
        splitter.SetRowInfo(1, 300, 0);
        // Only the lower pane asks for a horizontal bar; the ruler gets the same one through its
        // column.
        splitter.SetPaneScrollBars(1, 0, TRUE, FALSE);
        splitter.MoveWindow(0, 0, 600, 400);
        splitter.RecalcLayout();
        ruler = static_cast<CCalandarView*>(splitter.GetPane(0, 0));
        chart = static_cast<DummyChart*>(splitter.GetPane(1, 0));
        // Called by hand, since no frame is here to do it, and after the layout so that the panes
        // already have their sizes.
        ruler->OnInitialUpdate();
        chart->OnInitialUpdate();
        bar = ruler->GetScrollBarCtrl(SB_HORZ);
        ASSERT_NE(bar, nullptr);
    }
    // Destroying the host takes the splitter and its panes along while the document they show
    // still exists.
    void TearDown() override { host.DestroyWindow(); }

    CNetPlanDoc doc;
    CCalendar* scale = nullptr;
    CWnd host;
    CPlanSplitterWnd splitter;
    CCalandarView* ruler = nullptr;
    DummyChart* chart = nullptr;
    CScrollBar* bar = nullptr;
};

TEST_F(RulerPane, SizedByTheScaleWithItsSharedBar)
{
    const CSize size = scale->GetScaleSize(FALSE);
    EXPECT_EQ(ruler->GetDrawingSize(), size);
    EXPECT_EQ(size.cy, 42);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(bar->GetScrollInfo(&info, SIF_RANGE | SIF_PAGE));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, size.cx);
    EXPECT_EQ(info.nPage, 30u);

    // With extensions the ruler is wider by their widths.
    scale->AddExtend(COleDateTime(2007, 4, 2, 0, 0, 0), 40);
    ruler->SetUseExtends(1);
    EXPECT_EQ(ruler->GetDrawingSize().cx, size.cx + 40);
}

TEST_F(RulerPane, ScrollsWithTheChartThroughTheSharedBar)
{
    const int max = scale->GetScaleSize(FALSE).cx;
    // Keeps the middle rows clear of the right end, so that only the rows meant to hit a limit are
    // clamped.
    ASSERT_GT(max, 2000);
    struct Row {
        const char* name;
        UINT code;
        UINT pos;
        int expected;
    };
    // Each row starts where the last one ended: 30 + 180 = 210, the thumb sets 1000, then 1000 -
    // 180 = 820 and 820 - 30 = 790. Their order therefore matters.
    const Row rows[] = {
        {"line left at the start stays", SB_LINELEFT, 0, 0},
        {"line right", SB_LINERIGHT, 0, 30},
        {"page right", SB_PAGERIGHT, 0, 210},
        {"thumb dropped", SB_THUMBPOSITION, 1000, 1000},
        {"thumb tracking does nothing", SB_THUMBTRACK, 1500, 1000},
        {"page left", SB_PAGELEFT, 0, 820},
        {"line left", SB_LINELEFT, 0, 790},
        {"right end", SB_RIGHT, 0, max},
        {"line right at the end stays", SB_LINERIGHT, 0, max},
        {"left end", SB_LEFT, 0, 0},
    };
    for (const Row& row : rows) {
        // Sent to the splitter and not to a pane, because it is the splitter that hands the
        // message to both.
        splitter.OnHScroll(row.code, row.pos, bar);
        EXPECT_EQ(OriginOf(ruler), row.expected) << row.name;
        EXPECT_EQ(chart->Origin(), row.expected) << row.name;
    }
}

TEST_F(RulerPane, RepaintsOnlyWhatScrollingUncovers)
{
    RECT client;
    ruler->GetClientRect(&client);
    const int w = client.right;
    const int h = client.bottom;
    // A step of 180 must be smaller than the pane, or a page scroll could uncover all of it.
    ASSERT_GT(w, 200);
    struct Row {
        const char* name;
        UINT code;
        UINT pos;
        CRect expected;
    };
    // The rows build on each other. After one line right the origin is 30, so a page left is cut
    // from 180 to 30 and uncovers a strip of only 30. The jump to the end goes further than the
    // pane is wide, so nothing on it can be reused.
    const Row rows[] = {
        {"line left at the start: nothing", SB_LINELEFT, 0, CRect(0, 0, 0, 0)},
        {"line right: the strip at the right", SB_LINERIGHT, 0, CRect(w - 30, 0, w, h)},
        {"thumb tracking: nothing", SB_THUMBTRACK, 900, CRect(0, 0, 0, 0)},
        {"page left: the strip at the left", SB_PAGELEFT, 0, CRect(0, 0, 30, h)},
        {"jump to the end: the whole pane", SB_RIGHT, 0, CRect(0, 0, w, h)},
    };
    for (const Row& row : rows) {
        // Empties the update region, so that each row sees just what its own scroll uncovered.
        ruler->ValidateRect(nullptr);
        splitter.OnHScroll(row.code, row.pos, bar);
        RECT update;
        // Called also when nothing is invalid; the comparison then relies on it filling in an
        // empty rectangle.
        ruler->GetUpdateRect(&update);
        EXPECT_EQ(CRect(update), row.expected) << row.name;
    }
}

TEST_F(RulerPane, PrintingContextsGetTheHeaderOnlyThroughPrintScale)
{
    CRecordingDC printer;
    // This turns the recorder into a printing context, the one difference that makes DrawTo leave
    // it blank.
    printer.SetPrinter(600, 600, 4800, 6400);
    printer.SetTextMetricsForTest(7, 14, 13, 11);
    printer.ClearCalls();
    ruler->DrawTo(&printer);
    EXPECT_TRUE(printer.GetCalls().empty());

    // A screen paint is buffered and reaches the screen in one copy.
    CRecordingDC screen(600, 42);
    screen.SetTextMetricsForTest(7, 14, 13, 11);
    screen.ClearCalls();
    ruler->DrawTo(&screen);
    const std::vector<std::string>& painted = screen.GetCalls();
    EXPECT_EQ(std::count_if(painted.begin(), painted.end(),
                            [](const std::string& c) { return c.rfind("BitBlt(", 0) == 0; }),
              1);
    // The lines are drawn into the buffer, so none may show up as a direct call on the screen.
    EXPECT_FALSE(std::any_of(painted.begin(), painted.end(),
                             [](const std::string& c) { return c.rfind("LineTo(", 0) == 0; }));

    ruler->PrintScale(&printer, 500);
    const std::vector<std::string>& calls = printer.GetCalls();
    // The frame lines start at x 0 when printing.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveTo(0,1)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveTo(0,44)"), calls.end());
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("DrawText(", 0) == 0; }));

    // The bottom ruler mirrors: band A's outer line at 44, band C's at 1.
    ruler->SetTopRuler(0);
    // Without this the calls of the top ruler would be counted together with the mirrored ones.
    printer.ClearCalls();
    ruler->PrintScale(&printer, 500);
    const std::vector<std::string>& mirrored = printer.GetCalls();
    const auto numbers = std::count_if(mirrored.begin(), mirrored.end(), [](const std::string& c) {
        // Finds 33 as a complete argument between commas, so 133 or 330 does not match. With 2h +
        // 7 = 33, h is 13.
        return c.rfind("TextOut(", 0) == 0 && c.find(",33,") != std::string::npos;
    });
    // Elapsed-day numbers sit at y 2h + 7 = 33 in the bottom ruler.
    EXPECT_GT(numbers, 0);
}

} // namespace
