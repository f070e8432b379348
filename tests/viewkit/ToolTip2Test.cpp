// The hover tip: its size from the first column's wider text, the table it
// draws, where it lands on the screen, and when it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/WindowSurface.h"
#include "viewkit/ToolTip2.h"

namespace {

// Creates a tip owned by a visible window and checks its table, its screen position and its
// visibility rules. Layout tests set fixed text metrics on a recording context and call
// DrawAndPlace, which both draws the table and resizes the window. The other tests go through Show
// and Hide and read the window's rectangle or its painted surface. Expected positions are computed
// from the owner's client coordinates.
class ToolTip2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 60, 450, 360}, nullptr,
                                   0));
        ASSERT_TRUE(tip.Create(&owner));
    }
    void TearDown() override
    {
        // The tip goes first, while the window that owns it still exists.
        tip.DestroyWindow();
        owner.DestroyWindow();
    }
    // The screen rectangle a tip of that size shown at the client point has.
    CRect ExpectedRect(CPoint client, int width, int height) const
    {
        POINT p = client;
        owner.ClientToScreen(&p);
        return CRect(p.x + 1, p.y + 1, p.x + 1 + width, p.y + 1 + height);
    }
    CRect TipRect() const
    {
        RECT r;
        tip.GetWindowRect(&r);
        return CRect(r);
    }

    CWnd owner;
    CToolTip2 tip;
};

TEST_F(ToolTip2Test, TableIsSizedByTheFirstColumnAndPlacedBesideThePoint)
{
    tip.SetTexts("Begin   ", "Dur", "Res", "Fin", "12", "x\t ");
    EXPECT_EQ(tip.GetText(0), "Begin");
    EXPECT_EQ(tip.GetText(5), "x");

    CRecordingDC dc;
    dc.SetTextMetricsForTest(7, 14, 16, 13);
    ASSERT_TRUE(tip.Show(CPoint(30, 40)));
    tip.DrawAndPlace(&dc);

    // "Begin" without its blanks is the wider first-column text: 35 x 16.
    const int width = 3 * (35 + 7);
    // Each column is 35 + 7 = 42 wide, so the table is 126 by 36 with its row line at 18. Texts
    // are inset by 3 and 1 within their cell: column 1 starts at 42 + 3 = 45 and the second row at
    // 18 + 1 = 19.
    const int height = 2 * 16 + 4;
    EXPECT_EQ(dc.FindCalls("Rectangle("), std::vector<std::string>{"Rectangle(0,0,126,36)"});
    EXPECT_EQ(dc.FindCalls("LineTo("),
              (std::vector<std::string>{"LineTo(126,18)", "LineTo(42,36)", "LineTo(84,36)"}));
    EXPECT_EQ(dc.FindCalls("MoveTo("), (std::vector<std::string>{"MoveTo(0,18)", "MoveTo(42,0)", "MoveTo(84,0)"}));
    EXPECT_EQ(dc.FindCalls("TextOut("),
              (std::vector<std::string>{"TextOut(3,1,\"Begin\")", "TextOut(45,1,\"Dur\")", "TextOut(87,1,\"Res\")",
                                        "TextOut(3,19,\"Fin\")", "TextOut(45,19,\"12\")", "TextOut(87,19,\"x\")"}));
    EXPECT_EQ(TipRect(), ExpectedRect(CPoint(30, 40), width, height));
}

// "Bigger" measures 6 * 7 = 42, so each column is 49 wide and the table 147. The second column's
// text starts at 49 + 3 = 52, however long it is.
TEST_F(ToolTip2Test, WiderSecondRowCaptionDecidesAndColumnsRunOn)
{
    tip.SetTexts("A", "a much longer second column", "C", "Bigger", "E", "F");
    CRecordingDC dc;
    dc.SetTextMetricsForTest(7, 14, 16, 13);
    tip.DrawAndPlace(&dc);
    // 6 characters decide; the long second-column text is not measured.
    EXPECT_EQ(dc.FindCalls("Rectangle("), std::vector<std::string>{"Rectangle(0,0,147,36)"});
    EXPECT_EQ(dc.FindCalls("TextOut(")[1], "TextOut(52,1,\"a much longer second column\")");
}

TEST_F(ToolTip2Test, ShowsOnlyWithSixTextsAndOnlyOnce)
{
    tip.SetTexts("A", "B", "C", "D", "", "F");
    EXPECT_FALSE(tip.Show(CPoint(10, 10)));
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_FALSE(tip.IsShown());
    tip.SetTexts("A", "B", "C", "D", "   ", "F");
    EXPECT_FALSE(tip.Show(CPoint(10, 10))) << "a text of blanks is empty";

    tip.SetTexts("A", "B", "C", "D", "E", "F");
    ASSERT_TRUE(tip.Show(CPoint(10, 10)));
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_TRUE(tip.IsShown());
    const CRect first = TipRect();
    // The real size depends on the font in use, so only the corner is compared, with a rectangle
    // of zero size.
    EXPECT_EQ(first.TopLeft(), ExpectedRect(CPoint(10, 10), 0, 0).TopLeft());

    EXPECT_FALSE(tip.Show(CPoint(200, 150))) << "a visible tip does not move";
    EXPECT_EQ(TipRect(), first);

    tip.Hide();
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_FALSE(tip.IsShown());
    tip.Invalidate();
    tip.UpdateWindow();
    EXPECT_FALSE(tip.IsWindowVisible()) << "a late repaint does not bring the tip back";
    ASSERT_TRUE(tip.Show(CPoint(200, 150)));
    EXPECT_EQ(TipRect(), ExpectedRect(CPoint(200, 150), first.Width(), first.Height()));
}

TEST_F(ToolTip2Test, ShownTipIsPaintedAtItsNewSize)
{
    tip.SetTexts("A", "B", "C", "D", "E", "F");
    ASSERT_TRUE(tip.Show(CPoint(10, 10)));
    const CRect r = TipRect();
    // Guards the sample points below: in a very small tip, border, divider and background probes
    // would fall on the same pixels.
    ASSERT_GT(r.Width(), 20);
    ASSERT_GT(r.Height(), 10);
    const CWindowSurface& surface = *tip.GetSurface();
    const COLORREF black = RGB(0, 0, 0);
    EXPECT_EQ(surface.GetPixel(0, 0), black);
    EXPECT_EQ(surface.GetPixel(r.Width() - 1, r.Height() - 1), black);
    // The probes use the table's proportions: the first column line at a third of the width and
    // the row line at half the height.
    EXPECT_EQ(surface.GetPixel(r.Width() / 3, 1), black);
    EXPECT_EQ(surface.GetPixel(1, r.Height() / 2), black);
    EXPECT_EQ(surface.GetPixel(1, 1), GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(surface.GetPixel(r.Width() - 2, r.Height() - 2), GetSysColor(COLOR_INFOBK));
}

} // namespace
