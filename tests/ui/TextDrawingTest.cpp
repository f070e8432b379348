/*
 * Checks text output through the device context in three ways. Most drawing tests paint on a white
 * canvas and count the pixels that are no longer white, so they depend on real fonts but compare
 * positions loosely. The layout test instead gives a recording context fixed character sizes, so
 * its rectangles and heights can be compared exactly. The last test asks only which installed
 * family stands in for a face name. A font selected into a canvas has to be deselected before it
 * is destroyed, which is why each drawing ends by selecting a stock font.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/LogFont.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/RecordingDC.h"
#include "tests/ui/Canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Fills in the caller's font and returns its address, so the call can sit inside SelectObject. The
// caller keeps ownership, and the font must live as long as it is selected. A negative height asks
// for the height of the characters themselves, not of the line cell, so -16 gives Chinese
// characters 16 pixels wide.
CFont* MakeSongFont(CFont& font, int height)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(lf.lfFaceName, "宋体");
    font.CreateFontIndirect(&lf);
    return &font;
}

// Rows [first, last] that hold ink; (-1, -1) when none.
std::pair<int, int> InkRows(const Canvas& c)
{
    // first is set once, at the top inked row, while last moves down with each further one. Blank
    // rows between strokes therefore do not split the range. If rows 3 and 9 hold ink, the result
    // is (3, 9).
    int first = -1, last = -1;
    for (int y = 0; y < c.height; ++y) {
        if (c.CountNot(kWhite, 0, y, c.width, y + 1) > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

TEST(TextDrawing, ChineseTextRendersWithRealGlyphs)
{
    const char* chars[] = {"时", "标", "网", "络", "图"};
    std::vector<std::vector<COLORREF>> pictures;
    for (const char* ch : chars) {
        // Each character gets its own canvas and the same origin, so two snapshots can differ only
        // through the glyphs. The five pictures are later compared as ten pairs.
        Canvas c(24, 24);
        CFont font;
        c.dc.SelectObject(MakeSongFont(font, -16));
        c.dc.TextOut(2, 2, CString(ch));
        // The font is declared after the canvas and so is destroyed first. Selecting the stock
        // font keeps the context from holding a font that is gone.
        c.dc.SelectStockObject(SYSTEM_FONT);
        EXPECT_GT(c.CountNot(kWhite), 10) << ch;
        pictures.push_back(c.Snapshot());
    }
    // Missing glyphs would all draw the same box.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << chars[i] << " / " << chars[j];

    // The canvas is 120 wide while the text needs about 80, which leaves an empty strip on the
    // right to show that nothing is drawn past the measured width.
    Canvas whole(120, 30);
    CFont font;
    whole.dc.SelectObject(MakeSongFont(font, -16));
    const CSize extent = whole.dc.GetTextExtent(CString("时标网络图"));
    whole.dc.TextOut(0, 0, CString("时标网络图"));
    whole.dc.SelectStockObject(SYSTEM_FONT);
    EXPECT_NEAR(extent.cx, 80, 3); // five square characters of 16 pixels
    EXPECT_GT(whole.CountNot(kWhite, 0, 0, extent.cx, extent.cy), 60);
    // The strip starts two pixels past the extent, so a slight overhang of the last glyph is
    // tolerated.
    EXPECT_EQ(whole.CountNot(kWhite, extent.cx + 2, 0, 120, 30), 0);
}

TEST(TextDrawing, OpaqueTextFillsItsCellWithTheBackgroundColour)
{
    // The transparent pass is the counter-check: the same corner must stay free of blue there, or
    // the opaque result would prove nothing.
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(60, 30);
        CFont font;
        c.dc.SelectObject(MakeSongFont(font, -16));
        c.dc.SetBkColor(RGB(0, 0, 255));
        c.dc.SetBkMode(mode);
        c.dc.TextOut(0, 0, CString("AB"));
        const CSize extent = c.dc.GetTextExtent(CString("AB"));
        c.dc.SelectStockObject(SYSTEM_FONT);
        // The extent is a size, so the last pixel inside the cell is at cx - 1, cy - 1. That
        // corner lies clear of the letters' strokes, so its colour comes from the background fill.
        const bool blueCorner = c.At(extent.cx - 1, extent.cy - 1) == RGB(0, 0, 255);
        EXPECT_EQ(blueCorner, mode == OPAQUE);
    }
}

TEST(TextDrawing, TextAlignmentMovesTheReferencePoint)
{
    Canvas c(100, 60);
    CFont font;
    c.dc.SelectObject(MakeSongFont(font, -16));
    c.dc.SetBkMode(TRANSPARENT);
    // With these flags (50, 40) is the bottom right corner of the text, which therefore lies above
    // and to the left of it. The checks below start at column 51 and row 41, leaving one pixel of
    // tolerance.
    c.dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    c.dc.TextOut(50, 40, CString("MM"));
    c.dc.SelectStockObject(SYSTEM_FONT);
    EXPECT_GT(c.CountNot(kWhite, 0, 0, 50, 40), 0);
    EXPECT_EQ(c.CountNot(kWhite, 51, 0, 100, 60), 0);
    EXPECT_EQ(c.CountNot(kWhite, 0, 41, 100, 60), 0);
}

TEST(TextDrawing, VerticalCentringNeedsASingleLine)
{
    struct Case {
        const char* name;
        UINT format;
        bool atTop;
    };
    const Case cases[] = {
        {"vcenter without singleline draws at the top", DT_VCENTER | DT_CENTER, true},
        {"bottom without singleline draws at the top", DT_BOTTOM, true},
        {"vcenter with singleline centres", DT_VCENTER | DT_SINGLELINE, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(100, 100);
        CFont font;
        c.dc.SelectObject(MakeSongFont(font, -16));
        RECT r{0, 0, 100, 100};
        c.dc.DrawText(CString("时标"), &r, k.format);
        c.dc.SelectStockObject(SYSTEM_FONT);
        const auto [first, last] = InkRows(c);
        // A blank canvas gives (-1, -1), and a last row of -1 would pass the "ends above row 25"
        // check. This stops the case first. For the others, a 16 pixel line centred in 100 starts
        // near row 42, well below 35.
        ASSERT_GE(first, 0);
        if (k.atTop)
            EXPECT_LT(last, 25);
        else
            EXPECT_GT(first, 35);
    }
}

TEST(TextDrawing, TextIsClippedToItsRectangleUnlessNoClip)
{
    for (bool noClip : {false, true}) {
        SCOPED_TRACE(noClip ? "noclip" : "clipped");
        Canvas c(200, 40);
        CFont font;
        c.dc.SelectObject(MakeSongFont(font, -16));
        RECT r{10, 5, 40, 30};
        // Ten characters of 16 pixels need about 160, but the rectangle is 30 wide. Unclipped text
        // starting at 10 thus runs to about 170, still on the canvas and far past the edge at 40.
        c.dc.DrawText(CString("时标网络图时标网络图"), &r, DT_SINGLELINE | (noClip ? DT_NOCLIP : 0));
        c.dc.SelectStockObject(SYSTEM_FONT);
        EXPECT_GT(c.CountNot(kWhite, 10, 5, 40, 30), 0);
        const int outside = c.CountNot(kWhite, 40, 0, 200, 40);
        if (noClip)
            EXPECT_GT(outside, 0);
        else
            EXPECT_EQ(outside, 0);
    }
}

// Layout with fixed metrics: one-byte characters 8 wide, two-byte ones 16,
// lines 16 high.
struct LayoutCase {
    const char* name;
    const char* text;
    RECT rect;
    UINT format;
    RECT expected; // after DT_CALCRECT
    // The value DrawText returns: the line count times 16 in these cases.
    int height;
};

TEST(TextDrawing, DrawTextLayoutBreaksLinesAsTheWindowSystemDoes)
{
    // Widths follow from 8 per byte. Five Chinese characters in 40 pixels go two to a line (32),
    // making three lines and a height of 48. "&a&&b" measures as "a&b", 24 wide, but as 40 with
    // DT_NOPREFIX. The ellipsis case keeps three letters and three dots, 24 + 24 = 48. A carriage
    // return with its line feed counts as one break.
    const LayoutCase cases[] = {
        {"single line grows to its text", "abc", {0, 0, 100, 50}, DT_SINGLELINE | DT_CALCRECT, {0, 0, 24, 16}, 16},
        {"chinese breaks between characters", "时标网络图", {0, 0, 40, 0}, DT_WORDBREAK | DT_CALCRECT, {0, 0, 32, 48}, 48},
        {"words break at spaces", "ab cd ef", {0, 0, 40, 0}, DT_WORDBREAK | DT_CALCRECT, {0, 0, 40, 32}, 32},
        {"a long word stays whole", "abcdefgh", {0, 0, 32, 0}, DT_WORDBREAK | DT_CALCRECT, {0, 0, 64, 16}, 16},
        {"edit control cuts a long word", "abcdefgh", {0, 0, 32, 0},
         DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT, {0, 0, 32, 32}, 32},
        {"line feeds start lines", "ab\r\ncd\nef", {0, 0, 100, 0}, DT_CALCRECT, {0, 0, 16, 48}, 48},
        {"prefix characters vanish", "&a&&b", {0, 0, 100, 0}, DT_SINGLELINE | DT_CALCRECT, {0, 0, 24, 16}, 16},
        {"no prefix keeps them", "&a&&b", {0, 0, 100, 0}, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT, {0, 0, 40, 16}, 16},
        {"end ellipsis cuts the text to fit", "abcdefghij", {0, 0, 48, 0},
         DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT, {0, 0, 48, 16}, 16},
        {"end ellipsis leaves text that fits", "abc", {0, 0, 48, 0},
         DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT, {0, 0, 24, 16}, 16},
        {"mixed text breaks before chinese", "ab时标", {0, 0, 40, 0}, DT_WORDBREAK | DT_CALCRECT, {0, 0, 32, 32}, 32},
    };
    for (const LayoutCase& k : cases) {
        SCOPED_TRACE(k.name);
        CRecordingDC dc;
        dc.SetTextMetricsForTest(8, 16, 16, 13);
        // DrawText writes the measured rectangle back through the pointer, so it works on a copy
        // and the table stays unchanged.
        RECT r = k.rect;
        EXPECT_EQ(dc.DrawText(CString(k.text), &r, k.format), k.height);
        EXPECT_EQ(CRect(r), CRect(k.expected));
    }
}

} // namespace

namespace {

TEST(FontMapping, WindowsFacesDrawWithTheInstalledSubstitutes)
{
    struct Case {
        const char* face;
        // Which of these is installed differs between machines, so a match with one entry is
        // enough.
        std::vector<std::string> acceptable;
    };
    const Case cases[] = {
        {"宋体", {"AR PL UMing CN"}},
        {"", {"AR PL UMing CN"}},
        {"Arial", {"DejaVu Sans", "Nimbus Sans"}},
        {"MS Sans Serif", {"DejaVu Sans", "Nimbus Sans"}},
        {"Times New Roman", {"DejaVu Serif", "Nimbus Roman"}},
        {"DejaVu Sans Mono", {"DejaVu Sans Mono"}}, // installed under its own name
    };
    for (const Case& k : cases) {
        const std::string family = InstalledFamilyForFace(CString(k.face));
        bool found = false;
        for (const std::string& a : k.acceptable)
            found = found || family == a;
        EXPECT_TRUE(found) << "face '" << k.face << "' drew with " << family;
    }
}

} // namespace
