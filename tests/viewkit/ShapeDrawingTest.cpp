// Marker shapes drawn through the view kit: pixels on a memory context and
// the calls on a recording context.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Flag.h"
#include "model/Pentagon.h"
#include "model/Quadrangle.h"
#include "model/Round.h"
#include "model/Rriangle.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/RecordingDC.h"
#include "tests/ui/Canvas.h"
#include "viewkit/ShapeDrawing.h"

namespace {

// Draws model shapes and checks the outcome in two ways: exact colours on a 200 or 100 pixel
// square canvas, and the sequence of drawing calls on a recording context. The fixture registers
// the shape drawing first, after which a shape's own Draw paints through it. Pixel tests either
// probe chosen points or scan the canvas for the extent of one colour. Fill and outline use
// different colours, so each can be measured separately.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFill = RGB(200, 30, 40);

class ShapeDrawingTest : public ::testing::Test {
protected:
    // Runs before each test, so both calls have to tolerate being repeated within one process.
    void SetUp() override
    {
        EnsureGuiApplication();
        RegisterShapeDrawing();
    }
};

// The extremes start inverted so that the first matching pixel sets all four edges. With a count
// of 0 they are meaningless, and right - left would overflow, so callers assert the count before
// subtracting.
struct Bounds {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN; // inclusive
    int count = 0;
};

// Matches the colour exactly, so blended edge pixels would not count. The snapshot is one
// row-major array, indexed by y * width + x.
Bounds PixelsOf(const Canvas& canvas, COLORREF colour)
{
    Bounds b;
    const std::vector<COLORREF> all = canvas.Snapshot();
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (all[static_cast<std::size_t>(y * canvas.width + x)] == colour) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

struct PixelCase {
    const char* name;
    int x;
    int y;
    bool filled;
};

// An unfilled case only demands a colour other than the given one, not a white background.
// Failures are not fatal, so one run reports all wrong points.
void ExpectPixels(const Canvas& canvas, COLORREF colour, const std::vector<PixelCase>& cases)
{
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.filled)
            EXPECT_EQ(canvas.At(c.x, c.y), colour) << "(" << c.x << "," << c.y << ")";
        else
            EXPECT_NE(canvas.At(c.x, c.y), colour) << "(" << c.x << "," << c.y << ")";
    }
}

// A factor of 4 reaches 16 pixels from the anchor on each side, that is 4 pixels per unit. At y 96
// the edges lie at 84 + 20 / 2 = 94 and 116 - 10 = 106, so x 89 and 111 are outside while 95 and
// 105 are just inside.
TEST_F(ShapeDrawingTest, DefaultTriangleOfSizeFourFillsTheTriangleAroundItsAnchor)
{
    Canvas canvas(200, 200);
    CRriangle triangle;
    triangle.SetSize(4, 4);
    triangle.SetPosition(100, 100);
    triangle.SetColour(kFill);
    triangle.Draw(&canvas.dc);

    // Corners (116,116), (84,116) and (100,84): the left edge runs through
    // x = 84 + (116 - y) / 2, the right edge through x = 116 - (116 - y) / 2.
    ExpectPixels(canvas, kFill,
                 {
                     {"centre", 100, 104, true},
                     {"near the apex", 100, 86, true},
                     {"above the apex", 100, 82, false},
                     {"near the bottom-left corner", 86, 114, true},
                     {"near the bottom-right corner", 114, 114, true},
                     {"below the base", 100, 118, false},
                     {"left of the left edge", 89, 96, false},
                     {"right of the right edge", 111, 96, false},
                     {"just inside the left edge", 95, 96, true},
                     {"just inside the right edge", 105, 96, true},
                 });
    const Bounds b = PixelsOf(canvas, kFill);
    EXPECT_GE(b.left, 84);
    EXPECT_LE(b.left, 85);
    EXPECT_GE(b.right, 115);
    EXPECT_LE(b.right, 116);
    EXPECT_GE(b.top, 84);
    EXPECT_LE(b.top, 85);
    EXPECT_EQ(b.bottom, 115); // the base's row itself belongs to the shape below
}

// A negative factor mirrors the shape about its anchor. For the pentagon, the tip at y 116 moves
// to y 84, so the filled probe goes from (100,113) to (100,87), while the empty probe beside the
// tip goes from (86,113) to (86,87).
TEST_F(ShapeDrawingTest, NegativeFactorsTurnTriangleAndPentagonOver)
{
    struct Case {
        const char* name;
        CShape* shape;
        int cx, cy;
        int xIn, yIn;   // filled
        int xOut, yOut; // left empty
    };
    CRriangle up, down;
    CPentagon pointDown, pointUp;
    const Case cases[] = {
        {"triangle (4,4) is wide at the bottom", &up, 4, 4, 86, 114, 86, 86},
        {"triangle (-4,-4) is wide at the top", &down, -4, -4, 86, 86, 86, 114},
        // The pentagon's square spans y 84..100 and its point reaches 116.
        {"pentagon (4,4) points down", &pointDown, 4, 4, 100, 113, 86, 113},
        {"pentagon (-4,-4) points up", &pointUp, -4, -4, 100, 87, 86, 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(200, 200);
        c.shape->SetSize(c.cx, c.cy);
        c.shape->SetPosition(100, 100);
        c.shape->SetColour(kFill);
        c.shape->Draw(&canvas.dc);
        EXPECT_EQ(canvas.At(c.xIn, c.yIn), kFill);
        EXPECT_EQ(canvas.At(c.xOut, c.yOut), kWhite);
    }
}

// The radius is 4 pixels times the horizontal factor: (2,9) gives 8, and the 9 has no effect. The
// inclusive extent is then 92 to 107, a pixel short of 108 because the right and bottom edges are
// left out.
TEST_F(ShapeDrawingTest, CircleTakesOnlyTheHorizontalFactor)
{
    struct Case {
        const char* name;
        int cx, cy;
        int radius; // pixels
    };
    const Case cases[] = {
        {"default circle", 1, 1, 4},
        {"factor (2,9) is a circle of radius 8", 2, 9, 8},
    };
    for (const bool outline : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (outline ? " with outline" : " without outline"));
            Canvas canvas(200, 200);
            CRound round;
            round.SetSize(c.cx, c.cy);
            round.SetPosition(100, 100);
            round.SetColour(kFill);
            round.SetOutline(outline);
            round.Draw(&canvas.dc);
            Bounds b = PixelsOf(canvas, kFill);
            if (outline) {
                // With an outline the black rim is the outermost paint, so it replaces the fill as
                // the measured extent.
                const Bounds rim = PixelsOf(canvas, kBlack);
                ASSERT_GT(rim.count, 0);
                b = rim;
            }
            ASSERT_GT(b.count, 0);
            // The square (100 - r, 100 - r) .. (100 + r, 100 + r), right and
            // bottom edges left out; a region's rim may round a pixel in.
            EXPECT_NEAR(b.right - b.left, b.bottom - b.top, 1);
            EXPECT_NEAR(b.left, 100 - c.radius, 1);
            EXPECT_NEAR(b.top, 100 - c.radius, 1);
            EXPECT_NEAR(b.right, 100 + c.radius - 1, 1);
            EXPECT_NEAR(b.bottom, 100 + c.radius - 1, 1);
        }
    }
}

TEST_F(ShapeDrawingTest, HatchedRectangleIsDiagonallyHatchedAndComesBackSolidFromAFile)
{
    // The 10 by 2 rectangle at factor 4 reaches 10 * 4 = 40 pixels to either side and 2 * 4 = 8 up
    // and down, which gives 80 by 16 around the anchor.
    CQuadrangle hatched(10, 2, HS_BDIAGONAL);
    hatched.SetSize(4, 4);
    hatched.SetPosition(100, 100);
    hatched.SetColour(kFill);
    Canvas canvas(200, 200);
    hatched.Draw(&canvas.dc);

    // An 80 x 16 rectangle: (60,92) .. (140,108).
    const Bounds b = PixelsOf(canvas, kFill);
    EXPECT_GE(b.left, 60);
    EXPECT_LE(b.right, 140);
    EXPECT_GE(b.top, 92);
    EXPECT_LE(b.bottom, 108);
    int filled = 0;
    int empty = 0;
    int brokenDiagonals = 0;
    // The scan stays 2 pixels inside the rectangle, so the neighbour at (x + 1, y - 1) is inside
    // too. Without that margin, a diagonal ending at the border would count as broken.
    for (int y = 94; y < 106; ++y)
        for (int x = 62; x < 138; ++x) {
            const bool on = canvas.At(x, y) == kFill;
            (on ? filled : empty)++;
            // "/" lines: a hatch pixel continues up and to the right.
            if (on && canvas.At(x + 1, y - 1) != kFill)
                ++brokenDiagonals;
        }
    EXPECT_GT(filled, 0);
    // Thin lines with gaps between them leave more pixels empty than filled, which rules out a
    // solid fill.
    EXPECT_GT(empty, filled);
    EXPECT_EQ(brokenDiagonals, 0);

    // The hatch style is not stored: a loaded rectangle is solid.
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        hatched.Serialize(ar);
        // Closing flushes the archive's buffer into the memory file; the bytes are read from there
        // afterwards.
        ar.Close();
    }
    // Starts from defaults, so the position, size and colour seen in the solid area below must all
    // have come from the file.
    CQuadrangle loaded;
    {
        CMemFile in(out.GetBytes());
        CArchive ar(&in, CArchive::load);
        loaded.Serialize(ar);
    }
    Canvas solid(200, 200);
    loaded.Draw(&solid.dc);
    // Counts the pixels that are not the fill colour one pixel inside the edges; a single hatch
    // gap would make it non-zero.
    EXPECT_EQ(solid.CountNot(kFill, 61, 93, 139, 107), 0);
    EXPECT_EQ(solid.At(59, 100), kWhite);
}

// At y 100 the left edge lies at 84 + (116 - 100) / 2 = 92, so that pixel is black, while
// (90,100), two pixels further out, stays white.
TEST_F(ShapeDrawingTest, OutlineIsBlackAroundTheFill)
{
    Canvas canvas(200, 200);
    CRriangle triangle;
    triangle.SetSize(4, 4);
    triangle.SetPosition(100, 100);
    triangle.SetColour(kFill);
    triangle.SetOutline(1);
    triangle.Draw(&canvas.dc);
    EXPECT_EQ(canvas.At(100, 116), kBlack); // on the base
    EXPECT_EQ(canvas.At(92, 100), kBlack);  // on the left edge
    EXPECT_EQ(canvas.At(90, 100), kWhite);
    EXPECT_EQ(canvas.At(100, 104), kFill);
    EXPECT_EQ(canvas.At(100, 118), kWhite);
}

TEST_F(ShapeDrawingTest, FlagPoleIsTwoPixelsWide)
{
    Canvas canvas(200, 200);
    CFlag flag;
    flag.SetSize(4, 4);
    flag.SetPosition(100, 100);
    flag.SetColour(kFill);
    flag.SetOutline(1);
    flag.Draw(&canvas.dc);
    // The pole runs from (84,116) up to the cloth at y 96.
    const PixelCase pole[] = {
        {"left of the pole", 83, 108, false},
        {"pole, left pixel", 84, 108, true},
        {"pole, right pixel", 85, 108, true},
        {"right of the pole", 86, 108, false},
    };
    for (const PixelCase& c : pole) {
        SCOPED_TRACE(c.name);
        // Any paint counts as pole here; the colour itself is not tested, only the width of
        // exactly two pixels.
        EXPECT_EQ(canvas.At(c.x, c.y) != kWhite, c.filled);
    }
    // The cloth is filled.
    EXPECT_EQ(canvas.At(100, 90), kFill);
}

TEST_F(ShapeDrawingTest, PolygonIsOnePathThroughThePlacedPointsAndBack)
{
    // The recording context captures calls instead of pixels, which makes the order of points and
    // the closing line testable.
    CRecordingDC dc;
    CRriangle triangle;
    triangle.SetSize(4, 4);
    triangle.SetPosition(100, 100);
    DrawShape(triangle, &dc);
    std::vector<std::string> path;
    // rfind with position 0 is a prefix test. Only path calls are kept, so a change in how pens or
    // brushes are selected does not break the comparison.
    for (const std::string& call : dc.GetCalls())
        if (call.rfind("BeginPath", 0) == 0 || call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0 ||
            call.rfind("EndPath", 0) == 0 || call.rfind("FillPath", 0) == 0 || call.rfind("StrokeAndFillPath", 0) == 0)
            path.push_back(call);
    EXPECT_EQ(path, (std::vector<std::string>{"BeginPath()", "MoveTo(116,116)", "LineTo(84,116)", "LineTo(100,84)",
                                              "LineTo(116,116)", "EndPath()", "FillPath()"}));

    CRecordingDC flagDc;
    CFlag flag;
    flag.SetSize(4, 4);
    flag.SetPosition(100, 100);
    flag.SetOutline(1);
    DrawShape(flag, &flagDc);
    const std::vector<std::string> lines = flagDc.FindCalls("LineTo(");
    // The first of nine points is a MoveTo, so points two to nine take LineTo entries 0 to 7.
    // Entries 8 and 9 retrace the pole from (84,96) and (84,116) one pixel to the right, which
    // makes it two pixels wide.
    ASSERT_EQ(lines.size(), 10u);
    // After the ninth point: the second and then the first point, one pixel right.
    EXPECT_EQ(lines[8], "LineTo(85,96)");
    EXPECT_EQ(lines[9], "LineTo(85,116)");
    EXPECT_EQ(flagDc.FindCalls("StrokeAndFillPath").size(), 1u);
}

// Not one call may be recorded, so even selecting a pen or brush for a bare CShape would fail.
TEST_F(ShapeDrawingTest, PlainShapeDrawsNothing)
{
    CRecordingDC dc;
    CShape shape;
    shape.Draw(&dc);
    EXPECT_TRUE(dc.GetCalls().empty());
}

} // namespace

// Every pixel a shape paints lies in the box GetShapeBounds gives, and the
// box is not much larger: a paint that skips what lies outside its clip box
// by these boxes loses nothing.
TEST_F(ShapeDrawingTest, BoundsHoldEveryPaintedPixel)
{
    struct Case {
        const char* name;
        // A factory gives each case a fresh shape, and the unique_ptr in the loop owns it.
        std::function<CShape*()> make;
        int cx, cy;
    };
    const Case cases[] = {
        {"round", [] { return new CRound; }, 1, 1},
        {"round doubled", [] { return new CRound; }, 2, 2},
        {"quadrangle", [] { return new CQuadrangle; }, 1, 1},
        {"pentagon flipped", [] { return new CPentagon; }, -1, -1},
        {"triangle", [] { return new CRriangle; }, 1, 1},
        {"triangle flipped and tripled", [] { return new CRriangle; }, -3, -3},
        {"flag", [] { return new CFlag; }, 1, 1},
        {"flag doubled", [] { return new CFlag; }, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CShape> shape(c.make());
        shape->SetColour(kFill);
        shape->SetSize(c.cx, c.cy);
        shape->SetOutline(1);
        // The centre leaves room on all sides: a factor of 3 reaches only 12 pixels at 4 per unit.
        // Paint cut off by the canvas edge would otherwise go unnoticed.
        shape->SetPosition(50, 50);
        Canvas canvas(100, 100);
        shape->Draw(&canvas.dc);
        const CRect box = GetShapeBounds(*shape);
        Bounds painted;
        // Merges the extents of fill and outline. A colour that is absent keeps its inverted
        // extremes, which min and max ignore.
        for (COLORREF colour : {kFill, kBlack}) {
            const Bounds b = PixelsOf(canvas, colour);
            painted.left = std::min(painted.left, b.left);
            painted.top = std::min(painted.top, b.top);
            painted.right = std::max(painted.right, b.right);
            painted.bottom = std::max(painted.bottom, b.bottom);
            painted.count += b.count;
        }
        ASSERT_GT(painted.count, 0);
        // Non-white pixels on the whole canvas less those inside the box leaves the paint outside
        // it, whatever its colour.
        EXPECT_EQ(canvas.CountNot(kWhite) - canvas.CountNot(kWhite, box.left, box.top, box.right, box.bottom), 0);
        EXPECT_LE(box.left, painted.left);
        EXPECT_LE(box.top, painted.top);
        // The box excludes its right and bottom edges while the painted extent includes them,
        // hence strictly greater here but less or equal for left and top.
        EXPECT_GT(box.right, painted.right);
        EXPECT_GT(box.bottom, painted.bottom);
        EXPECT_LE(painted.left - box.left, 2);
        // Subtracting 1 turns the exclusive bottom into an inclusive row before the slack of at
        // most 2 pixels is measured.
        EXPECT_LE(box.bottom - 1 - painted.bottom, 2);
    }
    EXPECT_TRUE(GetShapeBounds(CShape()).IsRectEmpty());
}
