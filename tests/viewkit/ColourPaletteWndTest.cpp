// The colour picker's drop-down palette: its grid, the cell the opening
// colour marks, keyboard and mouse selection, tips and painting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SystemMetrics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/SyntheticInput.h"
#include "viewkit/ColourPaletteWnd.h"
#include "viewkit/ColourPicker.h"

namespace {

// Drives a live palette window with key messages and synthetic mouse moves, then checks its
// layout, selection, notifications, tips and painted pixels. Tests open a palette through the
// fixture's Open, which first closes the previous one and hands the new one the picker; the
// picker's parent records the colours announced and the close-up. That close-up flag also decides
// whether the palette pointer may still be used. Two selections are told apart throughout: the
// chosen cell, set by the opening colour, and the current cell, moved by keys and mouse.
constexpr int kLast = 39;
// Besides 0 to 39, the selection getters can return these three values: the default box, the
// custom box or no cell.
constexpr int D = CColourPaletteWnd::kDefaultBox;
constexpr int C = CColourPaletteWnd::kCustomBox;
constexpr int N = CColourPaletteWnd::kNoCell;

// Keeps the colours the palette announces through the picker.
class RecordingParent : public CWnd {
public:
    // Kept in order of arrival, so comparing the whole vector also catches a surplus notification.
    std::vector<COLORREF> changes;
    // Once set, the palette has ended and its pointer must not be used; Open resets it.
    bool ended = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COLOUR_SELCHANGE)
            changes.push_back(static_cast<COLORREF>(wParam));
        if (message == WM_COLOUR_CLOSEUP)
            ended = true;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ColourPaletteWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // The parent comes first because the picker is created as its child.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300}, nullptr, 0));
        ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 30}, &parent, 7));
    }
    void TearDown() override
    {
        // The palette has to end while the picker and the parent that hears its close-up still
        // exist.
        Close();
        parent.DestroyWindow();
    }
    CColourPaletteWnd* Open(COLORREF colour, const char* defaultText, const char* customText)
    {
        // Closing must precede the resets. After a test that ended its palette with Enter,
        // clearing the flag first would make Close send Esc through a dangling pointer.
        Close();
        parent.ended = false;
        parent.changes.clear();
        // The constructor itself creates the window, and nothing here deletes the object. A null
        // text leaves the matching box out.
        palette = new CColourPaletteWnd(CPoint(200, 200), colour, &picker, defaultText, customText);
        return palette;
    }
    // Ends an open palette as a user's Esc would; the palette deletes itself.
    void Close()
    {
        // Null covers the first Open; the flag covers a palette that has already ended and deleted
        // itself.
        if (palette && !parent.ended)
            palette->SendMessage(WM_KEYDOWN, VK_ESCAPE);
        palette = nullptr;
    }
    // Cell rectangles are in client coordinates, while the synthetic mouse needs screen ones.
    CPoint ScreenCentre(const CRect& client) const
    {
        CPoint pt = client.CenterPoint();
        palette->ClientToScreen(&pt);
        return pt;
    }

    RecordingParent parent;
    CColourPicker picker;
    CColourPaletteWnd* palette = nullptr;
};

TEST_F(ColourPaletteWndTest, GridIsEightByFiveCellsOfEighteenBetweenTheBoxes)
{
    Open(0x000000, "Automatic", "More Colours...");
    ASSERT_NE(palette->GetSafeHwnd(), nullptr);
    EXPECT_EQ(palette->GetColumns(), 8);
    EXPECT_EQ(palette->GetRows(), 5);
    EXPECT_EQ(palette->GetBoxSize(), 18);
    const int m = GetSystemMetrics(SM_CXEDGE);
    const CRect first = palette->GetCellRect(0);
    const CRect defaultBox = palette->GetDefaultBoxRect();
    const CRect customBox = palette->GetCustomBoxRect();
    EXPECT_EQ(first.left, m);
    EXPECT_EQ(defaultBox.top, m);
    EXPECT_EQ(first.top, defaultBox.bottom + m);
    // Takes in both sides of a row break (7 and 8) and the last cell. Cell 20, for example, is in
    // column 20 % 8 = 4 and row 20 / 8 = 2, so it starts 72 pixels right of and 36 below cell 0.
    for (int i : {1, 7, 8, 20, kLast}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(palette->GetCellRect(i), CRect(first.left + (i % 8) * 18, first.top + (i / 8) * 18,
                                                 first.left + (i % 8) * 18 + 18, first.top + (i / 8) * 18 + 18));
    }
    // The boxes span the grid's width; the custom box starts below the grid.
    EXPECT_EQ(defaultBox.left, m);
    EXPECT_EQ(defaultBox.right, m + 8 * 18);
    // The gap here is two edge widths, against one between the default box and the grid.
    EXPECT_EQ(customBox.top, palette->GetCellRect(kLast).bottom + 2 * m);
    CRect client;
    palette->GetClientRect(&client);
    EXPECT_EQ(client.Height(), customBox.bottom + 2 * m);
    EXPECT_EQ(client.Width(), 8 * 18 + 2 * m);
}

TEST_F(ColourPaletteWndTest, OpeningColourMarksItsCell)
{
    struct Case {
        const char* name;
        COLORREF colour;
        const char* defaultText;
        const char* customText;
        int chosen;
    };
    // COLORREF holds blue in its high byte, so 0xFF0000 is pure blue, found at cell 13. A colour
    // with no cell or box of its own falls to the custom box if there is one, otherwise to no
    // cell.
    const Case cases[] = {
        {"automatic marks the default box", CLR_DEFAULT, "Automatic", "More Colours...", D},
        {"a table colour marks its cell", 0xFF0000, "Automatic", "More Colours...", 13},
        {"the last colour", 0xFFFFFF, nullptr, nullptr, kLast},
        {"another colour marks the custom box", 0x123456, "Automatic", "More Colours...", C},
        {"another colour without a custom box marks nothing", 0x123456, "Automatic", nullptr, N},
        {"automatic without a default box", CLR_DEFAULT, nullptr, "More Colours...", C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.colour, c.defaultText, c.customText);
        EXPECT_EQ(palette->GetChosenSel(), c.chosen);
        // Opening marks a cell but highlights none until a key, the mouse or ChangeSelection does.
        EXPECT_EQ(palette->GetCurrentSel(), N);
    }
}

TEST_F(ColourPaletteWndTest, ArrowKeysWalkTheGridAndTheBoxes)
{
    struct Case {
        const char* name;
        bool hasDefault;
        bool hasCustom;
        int from;
        UINT key;
        int to;
    };
    // The stops form a ring: default box, cells 0 to 39, custom box, and round again, skipping a
    // box that is absent. Left and right step by one index, so 7 leads to 8; up and down step by
    // eight within the grid, so 3 goes down to 11, and 35 leaves it because 43 is past the last
    // cell.
    const Case cases[] = {
        {"down one row", true, true, 3, VK_DOWN, 11},
        {"down from the last row to the custom box", true, true, 35, VK_DOWN, C},
        {"down from cell 39 to the custom box", true, true, kLast, VK_DOWN, C},
        {"down from the last row, no custom box, to the default box", true, false, 35, VK_DOWN, D},
        {"down from the last row, no boxes, to cell 0", false, false, 35, VK_DOWN, 0},
        {"down from the default box to cell 0", true, true, D, VK_DOWN, 0},
        {"down from the custom box to the default box", true, true, C, VK_DOWN, D},
        {"down from the custom box, no default box, to cell 0", false, true, C, VK_DOWN, 0},
        {"up one row", true, true, 12, VK_UP, 4},
        {"up from the first row to the default box", true, true, 3, VK_UP, D},
        {"up from the first row, no default box, to the custom box", false, true, 3, VK_UP, C},
        {"up from the first row, no boxes, to cell 39", false, false, 3, VK_UP, kLast},
        {"up from the default box to the custom box", true, true, D, VK_UP, C},
        {"up from the default box, no custom box, to cell 39", true, false, D, VK_UP, kLast},
        {"up from the custom box to cell 39", true, true, C, VK_UP, kLast},
        {"right one column", true, true, 4, VK_RIGHT, 5},
        {"right from the last column to the next row", true, true, 7, VK_RIGHT, 8},
        {"right from cell 39 to the custom box", true, true, kLast, VK_RIGHT, C},
        {"right from cell 39, no boxes, to cell 0", false, false, kLast, VK_RIGHT, 0},
        {"right from the default box to cell 0", true, true, D, VK_RIGHT, 0},
        {"right from the custom box to the default box", true, true, C, VK_RIGHT, D},
        {"left one column", true, true, 5, VK_LEFT, 4},
        {"left from the first column to the row above", true, true, 8, VK_LEFT, 7},
        {"left from cell 0 to the default box", true, true, 0, VK_LEFT, D},
        {"left from cell 0, no default box, to the custom box", false, true, 0, VK_LEFT, C},
        {"left from the default box to the custom box", true, true, D, VK_LEFT, C},
        {"left from the custom box to cell 39", true, true, C, VK_LEFT, kLast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh palette for each case keeps one key press from affecting the next.
        Open(0x000000, c.hasDefault ? "Automatic" : nullptr, c.hasCustom ? "More Colours..." : nullptr);
        palette->ChangeSelection(c.from);
        // Stops here if the start was not reached, since the key's result would then mean nothing.
        ASSERT_EQ(palette->GetCurrentSel(), c.from);
        palette->SendMessage(WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(palette->GetCurrentSel(), c.to);
    }
}

TEST_F(ColourPaletteWndTest, SelectionTellsThePickerTheColourItStandsFor)
{
    Open(0x00FF00, "Automatic", "More Colours...");
    SynthMouseMove(ScreenCentre(palette->GetCellRect(5)));
    EXPECT_EQ(palette->GetCurrentSel(), 5);
    EXPECT_EQ(palette->GetColour(), 0x8B0000u);
    SynthMouseMove(ScreenCentre(palette->GetDefaultBoxRect()));
    EXPECT_EQ(palette->GetCurrentSel(), D);
    EXPECT_EQ(palette->GetColour(), CLR_DEFAULT);
    // The custom box announces the opening colour and leaves the colour be.
    SynthMouseMove(ScreenCentre(palette->GetCustomBoxRect()));
    EXPECT_EQ(palette->GetCurrentSel(), C);
    EXPECT_EQ(palette->GetColour(), CLR_DEFAULT);
    // Moving within the current cell or onto the margin announces nothing.
    SynthMouseMove(ScreenCentre(palette->GetCustomBoxRect()) + CPoint(1, 0));
    // The client corner lies outside every cell and box, as they all start one edge width in.
    CPoint corner(0, 0);
    palette->ClientToScreen(&corner);
    SynthMouseMove(corner);
    // Five moves give only three entries. The last is the opening green, although GetColour still
    // reports the default box's colour.
    EXPECT_EQ(parent.changes, (std::vector<COLORREF>{0x8B0000, CLR_DEFAULT, 0x00FF00}));

    // An index past the table counts as the custom box.
    palette->ChangeSelection(41);
    EXPECT_EQ(palette->GetCurrentSel(), C);
}

TEST_F(ColourPaletteWndTest, EnterAcceptsTheHighlightedColour)
{
    Open(0x00FF00, "Automatic", "More Colours...");
    palette->ChangeSelection(16);
    palette->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    // The palette is gone after Enter, so only the parent, the picker and the mouse capture are
    // examined from here on.
    EXPECT_TRUE(parent.ended);
    EXPECT_EQ(picker.GetColour(), 0x0000FFu); // "Red"
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ColourPaletteWndTest, EveryCellTipsItsColourName)
{
    Open(0x000000, "Automatic", "More Colours...");
    const CToolTipCtrl& tips = palette->GetToolTips();
    EXPECT_EQ(tips.GetToolCount(), CColourPaletteWnd::kColourCount);
    struct Case {
        int cell;
        const char* name;
    };
    // Names are compared exactly, so the trailing space in "Pale green " counts.
    for (const Case& c : {Case{0, "Black"}, Case{1, "Brown"}, Case{35, "Pale green "}, Case{kLast, "White"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(tips.HitTest(palette, palette->GetCellRect(c.cell).CenterPoint())), c.name);
    }
    // Only the colour cells are registered as tools; the default box gives an empty tip.
    EXPECT_TRUE(tips.HitTest(palette, palette->GetDefaultBoxRect().CenterPoint()).IsEmpty());
}

TEST_F(ColourPaletteWndTest, PaintShowsEachColourAndMarksTheChosenCell)
{
    Open(0xFF0000, nullptr, nullptr);
    // Moves the highlight away from cell 13, so that what is seen there comes from its being
    // chosen, not current.
    palette->ChangeSelection(0);
    // Paints at once, so the grab sees the new selection.
    palette->UpdateWindow();
    CBitmap shot;
    ASSERT_TRUE(GrabWindow(palette, shot));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&shot);
    for (int i : {0, 13, 26, kLast}) {
        SCOPED_TRACE(i);
        const CPoint centre = palette->GetCellRect(i).CenterPoint();
        EXPECT_EQ(dc.GetPixel(centre.x, centre.y), CColourPaletteWnd::GetTableColour(i));
    }
    // Between the cell's edge and its colour: highlight behind the chosen
    // cell (13), button face behind the others.
    const CRect chosen = palette->GetCellRect(13);
    const CRect plain = palette->GetCellRect(14);
    // Two pixels in from the left edge and halfway down the 18-pixel cell, which is outside the
    // colour swatch.
    EXPECT_EQ(dc.GetPixel(chosen.left + 2, chosen.top + 9), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(dc.GetPixel(plain.left + 2, plain.top + 9), GetSysColor(COLOR_3DFACE));
    // The bitmap must be out of the context before both locals are destroyed.
    dc.SelectObject(old);
}

} // namespace
