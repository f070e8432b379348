// What the bar chart shows as the pointer moves and keys are pressed: the
// status bar, the drag feedback drawn in XOR and taken away again, the
// scrolling at the view's edges, and the keys that scroll the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "model/NetPlanDoc.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "tests/charts/EditFixture.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/gui/PixelProbe.h"

namespace {

using charttest::EditProject;
using charttest::Text;

// Drives a bar chart with synthetic mouse and key input and checks the status bar panes, the
// scroll positions and the pixels of the view's back image. The tests build on the project and
// window that the edit fixture supplies: works are added first, then the chart is shown, then an
// edit mode is chosen where a drag needs one. The drag tests compare pictures taken before, during
// and after a drag, so the moment at which a picture is taken is part of the check. Mouse points
// are view pixels, which differ from drawing pixels once the chart has scrolled.
class GantFeedbackTest : public ::testing::Test, public EditProject {
protected:
    // The order is fixed by the pane index: pointer position and date, work, duration, total
    // float, free float. The expected lists below rely on it.
    std::vector<std::string> Panes() const
    {
        std::vector<std::string> panes;
        for (int i = 0; i <= 4; ++i)
            panes.push_back(Text(frame.GetPaneText(i)));
        return panes;
    }
    // The view's back image once every pending paint is done.
    std::vector<COLORREF> Picture()
    {
        // UpdateWindow runs a pending paint at once; without it the snapshot could still hold the
        // image from before the last change.
        view->UpdateWindow();
        return PixelProbe(*view->GetSurface()).Snapshot();
    }
    std::vector<COLORREF> RepaintedPicture()
    {
        // Invalidating the whole client area makes the view draw itself afresh, which gives a
        // reference picture to hold against one that drag feedback has touched.
        view->Invalidate(TRUE);
        return Picture();
    }
    CRect Client() const
    {
        CRect client;
        view->GetClientRect(&client);
        return client;
    }
};

TEST_F(GantFeedbackTest, TheStatusBarShowsThePointerAndTheWorkUnderIt)
{
    Show();
    struct Case {
        const char* name;
        CPoint at;
        std::vector<std::string> panes;
    };
    // Ten pixels make a day, so x 85 shows January 3 and x 95, in the next test, January 4. Rows
    // are 16 pixels high: y 40 falls in the third row, 32 to 47. The link and empty-space cases
    // come after the works, so they also show that the work panes are cleared and keep no old
    // text.
    const std::vector<Case> cases = {
        {"over \"1\"", {85, 8}, {"位置X:85,Y:8 时间:2024-01-03", "[1]W1", "持续时间:5天", "总时差:0天", "自由时差:0天"}},
        {"over \"3\", with floats", {85, 40}, {"位置X:85,Y:40 时间:2024-01-03", "[3]W3", "持续时间:5天", "总时差:5天", "自由时差:5天"}},
        {"over a link", {110, 15}, {"位置X:110,Y:15 时间:2024-01-05", "", "", "", ""}},
        {"over empty space", {300, 100}, {"位置X:300,Y:100 时间:2024-01-24", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(c.at.x, c.at.y);
        EXPECT_EQ(Panes(), c.panes);
    }
    // Positions are drawing pixels.
    splitter.OnHScroll(SB_LINERIGHT, 0, view->GetScrollBarCtrl(SB_HORZ));
    // The line to the right scrolled the chart by 30 pixels, so view x 55 is drawing x 55 + 30 =
    // 85, the same spot as in the first case.
    MoveTo(55, 8);
    EXPECT_EQ(Panes()[0], "位置X:85,Y:8 时间:2024-01-03");
    EXPECT_EQ(Panes()[1], "[1]W1");
}

TEST_F(GantFeedbackTest, WithShiftHeldTheDragStandsStillAndThePanesFollow)
{
    Show();
    Mode(CNetPlanDoc::modeEdit);
    // static_cast checks nothing at run time, so this holds only while the fixture's view really
    // is an EditableChart.
    auto& chart = static_cast<charttest::EditableChart&>(*view);
    Press(110, 40);
    const CPoint last = chart.DragLast();
    const std::vector<COLORREF> pressed = Picture();
    SynthKeyDown(VK_SHIFT);
    MoveTo(95, 40);
    EXPECT_EQ(chart.DragLast(), last);
    EXPECT_EQ(Text(view->GetTip().GetText(5)), "5天");
    EXPECT_EQ(Picture(), pressed) << "no mark drawn";
    EXPECT_EQ(Panes()[0], "位置X:95,Y:40 时间:2024-01-04");
    // Shift must be up before the next move, or that move would be held back like the one to 95.
    SynthKeyUp(VK_SHIFT);
    MoveTo(96, 40);
    EXPECT_EQ(chart.DragLast(), CPoint(96, 40));
    // The bar starts at x 60, so the edge at 96 is 36 pixels or 3.6 days along, shown as 3 whole
    // days.
    EXPECT_EQ(Text(view->GetTip().GetText(5)), "3天");
    Release(96, 40);
}

TEST_F(GantFeedbackTest, XorFeedbackLeavesTheBackImageAsItWas)
{
    // One day of progress makes "1" a started work, which the last case needs for its start edge
    // to be refused.
    ASSERT_TRUE(Project().SetWorkProgressByDrag("1", COleDateTimeSpan(1.0)));
    Show();
    struct Case {
        const char* name;
        int mode;
        std::vector<CPoint> path;   // press, moves, release
    };
    // Each ends refused: on empty space, on a band touching nothing, on a
    // started work's start.
    const std::vector<Case> cases = {
        {"link drag", CNetPlanDoc::modeAdd, {{110, 40}, {150, 60}, {200, 90}, {300, 100}}},
        {"delete band", CNetPlanDoc::modeDelete, {{200, 50}, {240, 70}, {300, 90}, {320, 95}}},
        {"flow band", CNetPlanDoc::modeFlow, {{200, 50}, {150, 90}, {250, 60}, {260, 65}}},
        {"start edge of a started work", CNetPlanDoc::modeEdit, {{57, 8}, {70, 8}, {90, 8}, {95, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.mode);
        ScriptedDialogs dialogs;
        ScriptedMessageBox box;
        // Taken anew for each case after the mode is set, so a case is measured against its own
        // starting image.
        const std::vector<COLORREF> before = Picture();
        Press(c.path[0].x, c.path[0].y);
        ASSERT_TRUE(view->IsDragging());
        // The first point is the press and the last the release, so a path of four gives moves 1
        // and 2. The second move matters: it has to take away what the first drew. Writing i + 1 <
        // size avoids the unsigned wrap of size() - 1 on an empty path.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            MoveTo(c.path[i].x, c.path[i].y);
        EXPECT_NE(Picture(), before) << "the feedback shows";
        Release(c.path.back().x, c.path.back().y);
        EXPECT_EQ(Picture(), before);
        EXPECT_TRUE(dialogs.GetRun().empty());
        EXPECT_TRUE(box.GetTexts().empty());
    }
}

TEST_F(GantFeedbackTest, ALinkDragAtTheRightBorderScrollsAndTheLineFollows)
{
    // Forty days are 400 pixels, which gives the chart content to scroll to on the right.
    Add("long", 40);
    Show();
    Mode(CNetPlanDoc::modeAdd);
    auto& chart = static_cast<charttest::EditableChart&>(*view);
    // A CRect's right edge is exclusive, so the last pixel inside the view is one less.
    const int right = Client().right - 1;
    Press(110, 8);
    MoveTo(right, 30);
    EXPECT_EQ(view->GetHScrollPos(), 30);
    EXPECT_EQ(chart.DragOrigin(), CPoint(80, 8));
    // The pointer stays on the border and only y changes, yet this move scrolls another 30: the
    // origin goes from 110 to 80 to 50 while the scroll position goes from 0 to 30 to 60.
    MoveTo(right, 31);
    EXPECT_EQ(view->GetHScrollPos(), 60);
    EXPECT_EQ(chart.DragOrigin(), CPoint(50, 8));
    // Away from the border the line runs from where the origin went.
    MoveTo(right - 50, 40);
    EXPECT_EQ(view->GetHScrollPos(), 60);
    EXPECT_EQ(chart.DragLast(), CPoint(right - 50, 40));
    const std::vector<COLORREF> dragging = Picture();
    Release(right - 50, 40);
    // This picture must come before the repaint in the next check, which would wipe out any
    // remains of the line.
    const std::vector<COLORREF> after = Picture();
    EXPECT_EQ(after, RepaintedPicture()) << "nothing of the line is left";
    // The drop at y 40 is in the row of "3", and no relation from "1" to "3" has appeared.
    EXPECT_EQ(Relations(), std::vector<std::string>{"1>2 FS 0.000000"});

    // What the line changed, as a box: from the moved origin to the pointer.
    const int width = PixelProbe(*view->GetSurface()).Width();
    // The box starts inside out, so the first differing pixel sets all four sides. If no pixel
    // differs, left stays INT_MAX and the check against 53 fails.
    CRect changed(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == dragging[i])
            continue;
        // Pixels are stored row by row: with a width of 800, index 6450 is x 50, y 8.
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        changed = CRect(std::min<int>(changed.left, x), std::min<int>(changed.top, y), std::max<int>(changed.right, x),
                        std::max<int>(changed.bottom, y));
    }
    // The few pixels of slack on each side allow for the line's ends not being drawn exactly on
    // the end points. Right and bottom hold the last changed pixel itself, not one past it.
    EXPECT_GE(changed.left, 50);
    EXPECT_LE(changed.left, 53);
    EXPECT_GE(changed.top, 8);
    EXPECT_LE(changed.top, 11);
    EXPECT_LE(changed.right, right - 50);
    EXPECT_GE(changed.right, right - 54);
    EXPECT_LE(changed.bottom, 40);
    EXPECT_GE(changed.bottom, 37);
}

TEST_F(GantFeedbackTest, AProgressDragScrolledSidewaysLeavesNoMarksBehind)
{
    // "long" (60..660 at y 56) reaches past the right border; its progress
    // drag may go there and scroll.
    Add("long", 60);
    Show();
    Mode(CNetPlanDoc::modeEdit);
    auto& chart = static_cast<charttest::EditableChart&>(*view);
    const int right = Client().right - 1;
    Press(60, 56);
    ASSERT_EQ(view->GetHitInfo().nKind, BAR_FRONT_POINT);
    Picture();
    // This move inside the view draws marks first, so the scroll that follows has something it
    // could leave behind.
    MoveTo(200, 56);
    MoveTo(right, 56);
    ASSERT_EQ(view->GetHScrollPos(), 30);
    // Scrolling by 30 takes the bar's left end from x 60 to 30; the origin lies 4 pixels right of
    // that, at 34.
    EXPECT_EQ(chart.DragLast(), CPoint(34, 52)) << "the origin, moved with the content";
    // The marks were taken away before the content moved; only the upright
    // at the origin, which the first move drew, is left until the next one.
    const std::vector<COLORREF> scrolled = Picture();
    const std::vector<COLORREF> clean = RepaintedPicture();
    const int width = PixelProbe(*view->GetSurface()).Width();
    // Counts differing pixels right of x 35 only, which leaves out the upright at the origin, x
    // 34.
    int stray = 0;
    for (size_t i = 0; i < scrolled.size(); ++i)
        stray += scrolled[i] != clean[i] && static_cast<int>(i) % width > 35;
    EXPECT_EQ(stray, 0);
    EXPECT_FALSE(Confined()) << "a progress drag goes free once the chart scrolls";
    Release(right - 40, 56);
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(GantFeedbackTest, AtTheBottomBandsScrollARowAndEdgeDragsDoNot)
{
    // Rows up to work "40" make 40 x 16 = 640 pixels, so that the chart can scroll down.
    for (int i = 4; i <= 40; ++i)
        Add(std::to_string(i), 2);
    Show();
    const int bottom = Client().bottom - 1;
    struct Case {
        const char* name;
        int mode;
        CPoint press;
        int rowsDown;
    };
    const std::vector<Case> cases = {
        {"delete band", CNetPlanDoc::modeDelete, {200, 50}, 1},
        {"flow band", CNetPlanDoc::modeFlow, {200, 50}, 1},
        {"link drag", CNetPlanDoc::modeAdd, {110, 8}, 1},
        {"finish edge drag: sideways only", CNetPlanDoc::modeEdit, {110, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scrolling cases leave the chart a row down. Press points are view pixels, so without
        // going back to the top the next press would land 16 pixels too low in the drawing.
        splitter.OnVScroll(SB_TOP, 0, view->GetScrollBarCtrl(SB_VERT));
        Mode(c.mode);
        ScriptedDialogs dialogs;
        ScriptedMessageBox box;
        Press(c.press.x, c.press.y);
        MoveTo(c.press.x + 5, bottom);
        EXPECT_EQ(view->GetVScrollPos(), 16 * c.rowsDown);
        Release(c.press.x + 5, bottom - 100);
    }
}

TEST_F(GantFeedbackTest, KeysScrollTheFrameAndCtrlTurnsPagesSideways)
{
    // Work "4" lasts 60 days to give room sideways; the number of rows gives room downwards.
    for (int i = 4; i <= 40; ++i)
        Add(std::to_string(i), i == 4 ? 60 : 2);
    Show();
    // Keyboard input goes to the window that has the focus.
    view->SetFocus();
    CScrollBar* horz = view->GetScrollBarCtrl(SB_HORZ);
    struct Step {
        const char* name;
        bool ctrl;
        UINT key;
        int h;
        int v;   // -1: anything but 0
    };
    // The steps share one chart, and each starts where the last ended, so their order is part of
    // the expected values: sideways 0, 180, 210, 180, then 0 again. Ctrl+Home leaves the vertical
    // 16 alone, and Up then takes it to 0.
    const std::vector<Step> steps = {
        {"Page Down scrolls down", false, VK_NEXT, 0, -1},
        {"Home goes to the top", false, VK_HOME, 0, 0},
        {"Ctrl+Page Down: 180 pixels right", true, VK_NEXT, 180, 0},
        {"Ctrl+Right: a line, as without Ctrl", true, VK_RIGHT, 210, 0},
        {"Left: a line back", false, VK_LEFT, 180, 0},
        {"Ctrl+Down: a row, as without Ctrl", true, VK_DOWN, 180, 16},
        {"Ctrl+Home: the left end", true, VK_HOME, 0, 16},
        {"Up: a row back", false, VK_UP, 0, 0},
        {"End: the bottom", false, VK_END, 0, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Ctrl goes down before the key and up after it, so it is held while the key is handled
        // and does not carry over into the next step.
        if (s.ctrl)
            SynthKeyDown(VK_CONTROL);
        SynthKeyDown(s.key);
        SynthKeyUp(s.key);
        if (s.ctrl)
            SynthKeyUp(VK_CONTROL);
        EXPECT_EQ(view->GetHScrollPos(), s.h);
        EXPECT_EQ(horz->GetScrollPos(), s.h) << "through the shared bar";
        if (s.v < 0)
            EXPECT_GT(view->GetVScrollPos(), 0);
        else
            EXPECT_EQ(view->GetVScrollPos(), s.v);
    }
}

} // namespace
