// Text and the clip: a text left out because it lies wholly outside the
// clip is left out exactly where drawing it would have changed nothing, for
// every alignment; the current position still moves past text drawn
// nowhere; and the fonts and measurements a context keeps from call to call
// follow the font selected.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "tests/ui/Canvas.h"

namespace {

constexpr COLORREF kPaper = RGB(250, 250, 240);

LOGFONT Face(const char* face, int height, bool italic = false)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

struct Spot {
    int x, y;
};

struct Placed {
    UINT align;
    int x, y;
    int bkMode;
};

// Texts of every alignment at places inside, at and beyond each edge of the
// clip rectangle (40, 30)-(160, 90), along each axis and at the corners.
std::vector<Placed> PlacesAroundTheClip()
{
    const UINT aligns[] = {TA_LEFT | TA_TOP,      TA_RIGHT | TA_TOP,    TA_CENTER | TA_TOP,
                           TA_LEFT | TA_BASELINE, TA_RIGHT | TA_BOTTOM, TA_CENTER | TA_BOTTOM};
    const int xs[] = {-60, -30, 10, 25, 34, 39, 41, 100, 158, 161, 166, 175, 190, 230, 260};
    const int ys[] = {-10, 5, 15, 20, 24, 29, 31, 60, 88, 91, 96, 100, 105, 110, 115, 128};
    std::vector<Spot> spots;
    for (int x : xs)
        spots.push_back({x, 60});
    for (int y : ys)
        spots.push_back({100, y});
    for (int x : {30, 170})
        for (int y : {20, 100})
            spots.push_back({x, y});
    std::vector<Placed> out;
    int k = 0;
    for (UINT a : aligns)
        for (const Spot& spot : spots)
            out.push_back({a, spot.x, spot.y, (k++ % 3) ? TRANSPARENT : OPAQUE});
    return out;
}

TEST(TextClipping, TextOutsideTheClipIsLeftOutOnlyWhereItWouldDrawNothing)
{
    const LOGFONT faces[] = {Face("宋体", -12), Face("Arial", 20, true), Face("Times New Roman", -26)};
    Canvas whole(200, 140, kPaper), clipped(200, 140, kPaper);
    clipped.dc.IntersectClipRect(40, 30, 160, 90);
    for (const LOGFONT& lf : faces) {
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldWhole = whole.dc.SelectObject(&font);
        CFont* oldClipped = clipped.dc.SelectObject(&font);
        for (const Placed& p : PlacesAroundTheClip()) {
            for (Canvas* c : {&whole, &clipped}) {
                c->dc.FillSolidRect(0, 0, 200, 140, kPaper);
                c->dc.SetTextAlign(p.align);
                c->dc.SetBkMode(p.bkMode);
                c->dc.SetBkColor(RGB(0, 90, 200));
                c->dc.TextOut(p.x, p.y, "工程Wj", 6);
            }
            const std::vector<COLORREF> got = clipped.Snapshot(), all = whole.Snapshot();
            for (int y = 0; y < 140; ++y)
                for (int x = 0; x < 200; ++x) {
                    const bool inside = x >= 40 && x < 160 && y >= 30 && y < 90;
                    const std::size_t i = static_cast<std::size_t>(y * 200 + x);
                    if (got[i] != (inside ? all[i] : kPaper))
                        FAIL() << lf.lfFaceName << " align " << p.align << " at (" << p.x << "," << p.y
                               << "), pixel " << x << "," << y;
                }
        }
        whole.dc.SelectObject(oldWhole);
        clipped.dc.SelectObject(oldClipped);
    }
}

TEST(TextClipping, CurrentPositionMovesPastTextDrawnNowhere)
{
    for (UINT align : {TA_LEFT | TA_UPDATECP, TA_RIGHT | TA_UPDATECP}) {
        Canvas visible(300, 100), hidden(300, 100);
        hidden.dc.IntersectClipRect(0, 0, 10, 10);
        for (Canvas* c : {&visible, &hidden}) {
            c->dc.SetTextAlign(align);
            c->dc.MoveTo(150, 60);
            c->dc.TextOut(0, 0, "基础工程", 8);
        }
        EXPECT_EQ(hidden.dc.GetCurrentPosition(), visible.dc.GetCurrentPosition()) << align;
        EXPECT_NE(visible.dc.GetCurrentPosition().x, 150) << align;
        EXPECT_EQ(hidden.CountNot(RGB(255, 255, 255)), 0) << align;
    }
}

TEST(TextClipping, MeasurementsFollowTheSelectedFont)
{
    Canvas canvas(10, 10);
    const char* text = "主体结构 Abc";
    CFont small, large, sameAsSmall;
    const LOGFONT smallFace = Face("宋体", -12);
    small.CreateFontIndirect(&smallFace);
    const LOGFONT largeFace = Face("宋体", -24);
    large.CreateFontIndirect(&largeFace);
    // A face name followed by leftovers of a longer name is the same face.
    LOGFONT leftovers = smallFace;
    std::memset(leftovers.lfFaceName, 'x', LF_FACESIZE);
    std::strcpy(leftovers.lfFaceName, "宋体");
    sameAsSmall.CreateFontIndirect(&leftovers);

    CFont* old = canvas.dc.SelectObject(&small);
    const CSize smallSize = canvas.dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
    canvas.dc.SelectObject(&large);
    const CSize largeSize = canvas.dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
    canvas.dc.SelectObject(&sameAsSmall);
    const CSize againSize = canvas.dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
    // The same text of another length is measured as itself.
    const CSize shorter = canvas.dc.GetTextExtent(text, 4);
    canvas.dc.SelectObject(old);

    EXPECT_GT(largeSize.cx, smallSize.cx * 3 / 2);
    EXPECT_GT(largeSize.cy, smallSize.cy);
    EXPECT_EQ(againSize, smallSize);
    EXPECT_LT(shorter.cx, smallSize.cx);
    EXPECT_GT(shorter.cx, 0);

    // A mapping that doubles the scale measures as the font twice the size.
    canvas.dc.SelectObject(&small);
    canvas.dc.SetMapMode(MM_ANISOTROPIC);
    canvas.dc.SetWindowExt(1, 1);
    canvas.dc.SetViewportExt(2, 2);
    const CSize scaled = canvas.dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
    canvas.dc.SelectObject(old);
    EXPECT_EQ(scaled.cx, (largeSize.cx + 1) / 2);
}

} // namespace
