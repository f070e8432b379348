// The sample office building opened as a new user opens it, in the
// bar-chart frame: every bar the chart draws lies between the borders the
// work table draws for the same display row, at the top and after page
// scrolls down to the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "charts/GantView.h"
#include "charts/WorkTableView.h"
#include "model/BarSegment.h"
#include "model/Calendar.h"
#include "model/GantViewDoc.h"
#include "model/SuperNode.h"
#include "model/Work.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "tests/charts/GantFrameFixture.h"
#include "tests/support/gui/PixelProbe.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class GantFrameSampleTest : public charttest::GantFrameFixture, public ::testing::Test {
protected:
    CGantView* Chart() { return static_cast<CGantView*>(Pane(1, 1)); }
    CWorkTableView* Table() { return static_cast<CWorkTableView*>(Pane(1, 0)); }

    static void Grab(CWnd* pane, CBitmap& bitmap)
    {
        pane->Invalidate();
        pane->UpdateWindow();
        EXPECT_TRUE(GrabWindow(pane, bitmap));
    }

    // A line the table draws across its whole width.
    static bool IsRule(const PixelProbe& table, int y)
    {
        if (y < 0 || y >= table.Height())
            return false;
        int drawn = 0;
        for (int x = 0; x < table.Width(); ++x)
            drawn += table.At(x, y) != kWhite ? 1 : 0;
        return drawn * 10 >= table.Width() * 9;
    }

    // Checks every display row whose bar shows, and notes it in `checked`.
    void CheckVisibleRows(std::set<int>& checked)
    {
        CGantView* chart = Chart();
        CWorkTableView* table = Table();
        ASSERT_EQ(RectOf(1, 0).top, RectOf(1, 1).top) << "table and chart start at one height";
        ASSERT_EQ(table->GetGeometry().GetFirstVisibleRow(), chart->GetFirstVisibleRow());
        CBitmap chartImage, tableImage;
        Grab(chart, chartImage);
        Grab(table, tableImage);
        const PixelProbe chartPixels(chartImage);
        const PixelProbe tablePixels(tableImage);
        const CWorkTableGeometry geometry = table->GetGeometry();
        const CGantViewDoc& rows = *chart->GetGantDoc();
        const CPoint origin = chart->GetScrollOrigin();
        for (int row = geometry.GetFirstVisibleRow(); row < rows.GetRowCount(); ++row) {
            const CRect band = geometry.GetRowRect(row);
            if (band.bottom > tablePixels.Height())
                break;
            SCOPED_TRACE("display row " + std::to_string(row));
            const int upper = band.top - 1;
            const int lower = band.bottom - 1;
            EXPECT_TRUE(IsRule(tablePixels, lower)) << "the table's lower border at " << lower;
            if (upper > 0) {
                EXPECT_TRUE(IsRule(tablePixels, upper)) << "the table's upper border at " << upper;
            }

            const CWork* work = rows.GetRow(row)->GetWork();
            ASSERT_NE(work, nullptr);
            const CWorkExtraList& bar = work->m_extra[1];
            const int barY = bar.m_nBarY - origin.y;
            // At the very bottom the chart has scrolled its last row out of
            // view, while the table still shows it.
            if (barY < 0)
                continue;
            // Look down the widest working piece (a milestone's mark where
            // there is none), at a column that no grid line or link crosses.
            int from = chart->GetProject()->GetTimeScale()->DateToX(work->m_time.m_dtEarlyStart, FALSE);
            int to = from;
            for (INT_PTR i = 0; i < bar.m_arrSegments.GetSize(); ++i) {
                const CBarSegment* piece = bar.m_arrSegments.GetAt(i);
                if (piece->m_nKind == CBarSegment::kindWorking && piece->m_nXTo - piece->m_nXFrom > to - from) {
                    from = piece->m_nXFrom;
                    to = piece->m_nXTo;
                }
            }
            const int middle = (from + to) / 2 - origin.x;
            int x = -1;
            for (int step = 0; step <= std::max(3, (to - from) / 2) && x < 0; ++step)
                for (int candidate : {middle - step, middle + step})
                    if (x < 0 && chartPixels.At(candidate, upper + 1) == kWhite &&
                        chartPixels.At(candidate, lower - 1) == kWhite)
                        x = candidate;
            ASSERT_GE(x, 0) << "a column of the bar that nothing else crosses";
            // The drawn bar: the pixels that are not white on that column
            // around the bar's line.
            int top = barY;
            while (top < barY + 8 && chartPixels.At(x, top) == kWhite)
                ++top;
            ASSERT_NE(chartPixels.At(x, top), kWhite) << "a bar is drawn at x " << x;
            int bottom = top;
            while (top > 0 && chartPixels.At(x, top - 1) != kWhite)
                --top;
            while (bottom + 1 < chartPixels.Height() && chartPixels.At(x, bottom + 1) != kWhite)
                ++bottom;
            EXPECT_GT(top, upper) << "the bar's top at x " << x;
            EXPECT_LT(bottom, lower) << "the bar's bottom at x " << x;
            checked.insert(row);
        }
    }
};

TEST_F(GantFrameSampleTest, EveryBarLiesWithinTheBordersOfItsTableRow)
{
    ASSERT_TRUE(doc.OnOpenDocument(GbkFromUtf8(VELKORY_SOURCE_DIR "/examples/office-building.prj")));
    // Wide enough for the whole time scale, low enough to scroll; the main
    // frame hides the labour row, as for a new user.
    ASSERT_NE(OpenFrame(1800, 420), nullptr);
    ASSERT_EQ(Splitter().GetRowCount(), 3);
    std::set<int> checked;
    CheckVisibleRows(checked);
    // A page down shows the last rows; a line up then the row that stood
    // half below the first page.
    CScrollBar* bar = Chart()->GetScrollBarCtrl(SB_VERT);
    for (UINT code : {SB_PAGEDOWN, SB_LINEUP}) {
        SCOPED_TRACE(code == SB_PAGEDOWN ? "page down" : "line up");
        const int before = Chart()->GetVScrollPos();
        Splitter().OnVScroll(code, 0, bar);
        ASSERT_NE(Chart()->GetVScrollPos(), before);
        CheckVisibleRows(checked);
    }
    EXPECT_EQ(checked.size(), 28u) << "every display row was looked at";
}

} // namespace
