/*
 * Checks rectangle, point and size arithmetic against fixed numbers: half-open edges, empty and
 * inverted rectangles, access to corners and wrap-around at the ends of the int range. The
 * table-driven tests loop over named cases, and SCOPED_TRACE puts the case name into a failure
 * message. Rectangles are written left, top, right, bottom, with right and bottom lying just
 * outside the area. Where one rectangle is edited step by step, the order of the steps matters,
 * because each starts from the result of the one before.
 */
#include "platform/core/Geometry.h"

#include <climits>

#include <gtest/gtest.h>

#include "tests/support/GeometryPrinters.h"

TEST(Geometry, IntersectRectCountsOnlyPositiveArea)
{
    struct Case {
        const char* name;
        CRect a, b;
        BOOL expected;
        CRect result;
    };
    // An overlap takes the larger left and top and the smaller right and bottom, and counts only
    // if width and height are both positive. For the negative coordinates that is left max(-20,
    // -10) = -10, top max(-20, -30) = -20, right min(-5, 0) = -5 and bottom min(-5, -8) = -8.
    // Edges that merely touch leave zero width or height, hence FALSE and four zeros.
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
        {"shared right edge", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},
        {"shared bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, {0, 0, 0, 0}},
        {"one pixel corner", {0, 0, 10, 10}, {9, 9, 20, 20}, TRUE, {9, 9, 10, 10}},
        {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
        {"empty source inside the other", {-5, -5, 5, 5}, {0, 0, 0, 3}, FALSE, {0, 0, 0, 0}},
        {"inverted source", {10, 10, 0, 0}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},
        {"negative coordinates", {-20, -20, -5, -5}, {-10, -30, 0, -8}, TRUE, {-10, -20, -5, -8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 99s shows that a failed intersection writes zeros instead of leaving the
        // target alone.
        CRect out(99, 99, 99, 99);
        EXPECT_EQ(out.IntersectRect(&c.a, &c.b), c.expected);
        EXPECT_EQ(out, c.result);
        // The operator form agrees, in both orders.
        EXPECT_EQ(c.a & c.b, c.result);
        EXPECT_EQ(c.b & c.a, c.result);
    }
}

TEST(Geometry, IntersectRectMayWriteOverItsOwnSource)
{
    CRect a(0, 0, 10, 10);
    const CRect b(5, -5, 20, 5);
    // The target is also the first source, so its old edges must all be used before they are
    // overwritten: max(0, 5) = 5, max(0, -5) = 0, min(10, 20) = 10, min(10, 5) = 5.
    EXPECT_TRUE(IntersectRect(&a, &a, &b));
    EXPECT_EQ(a, CRect(5, 0, 10, 5));
    a &= CRect(100, 100, 200, 200);
    EXPECT_TRUE(a.IsRectNull());
}

TEST(Geometry, UnionRectIgnoresEmptyRectangles)
{
    struct Case {
        const char* name;
        CRect a, b;
        BOOL expected;
        CRect result;
    };
    // An empty or inverted source adds nothing, wherever it lies: counting {100, 100, 100, 200}
    // would stretch the second result to 100 by 200. Only two real areas give a bounding box, here
    // min(0, -5) = -5 for the top and max(10, 5) = 10 for the bottom.
    const Case cases[] = {
        {"both empty", {5, 5, 5, 9}, {1, 1, 0, 0}, FALSE, {0, 0, 0, 0}},
        {"first empty far away", {100, 100, 100, 200}, {0, 0, 10, 10}, TRUE, {0, 0, 10, 10}},
        {"second empty far away", {0, 0, 10, 10}, {-50, -50, -60, -40}, TRUE, {0, 0, 10, 10}},
        {"bounding box", {0, 0, 10, 10}, {20, -5, 30, 5}, TRUE, {0, -5, 30, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRect out(7, 7, 7, 7);
        EXPECT_EQ(out.UnionRect(&c.a, &c.b), c.expected);
        EXPECT_EQ(out, c.result);
        EXPECT_EQ(c.a | c.b, c.result);
    }
}

TEST(Geometry, PtInRectHoldsLeftAndTopButNotRightAndBottom)
{
    // The points inside have x from -2 to 7 and y from 3 to 9.
    const CRect r(-2, 3, 8, 10);
    struct Case {
        const char* name;
        CPoint pt;
        BOOL inside;
    };
    const Case cases[] = {
        {"top-left corner", {-2, 3}, TRUE},    {"inside", {0, 5}, TRUE},
        {"last column", {7, 9}, TRUE},         {"right edge", {8, 5}, FALSE},
        {"bottom edge", {0, 10}, FALSE},       {"bottom-right corner", {8, 10}, FALSE},
        {"left of it", {-3, 5}, FALSE},        {"above it", {0, 2}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.PtInRect(c.pt), c.inside);
    }
    EXPECT_FALSE(CRect(10, 10, 0, 0).PtInRect(CPoint(5, 5))) << "an inverted rectangle holds nothing";
}

TEST(Geometry, EmptyNullAndNormalized)
{
    struct Case {
        const char* name;
        CRect r;
        BOOL empty;
        BOOL null;
        CRect normalized;
    };
    // Null needs four zeros, while empty needs only a width or height of zero or less. Normalizing
    // swaps each axis by itself, so {10, 0, 0, 5} becomes {0, 0, 10, 5} with top and bottom kept;
    // a zero width stays zero.
    const Case cases[] = {
        {"null", {0, 0, 0, 0}, TRUE, TRUE, {0, 0, 0, 0}},
        {"zero width", {3, 1, 3, 9}, TRUE, FALSE, {3, 1, 3, 9}},
        {"zero height", {1, 4, 9, 4}, TRUE, FALSE, {1, 4, 9, 4}},
        {"inverted", {10, 20, 0, 5}, TRUE, FALSE, {0, 5, 10, 20}},
        {"inverted horizontally only", {10, 0, 0, 5}, TRUE, FALSE, {0, 0, 10, 5}},
        {"proper", {1, 2, 3, 4}, FALSE, FALSE, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.IsRectEmpty(), c.empty);
        EXPECT_EQ(c.r.IsRectNull(), c.null);
        CRect n = c.r;
        n.NormalizeRect();
        EXPECT_EQ(n, c.normalized);
    }
}

TEST(Geometry, InflateDeflateOffsetAndMove)
{
    CRect r(10, 20, 30, 60);
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(8, 17, 32, 63));
    r.DeflateRect(2, 3);
    EXPECT_EQ(r, CRect(10, 20, 30, 60));
    // With four amounts every side moves by its own: 10 - 1, 20 - 2, 30 + 3 and 60 + 4.
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(9, 18, 33, 64));
    const CRect margins(1, 2, 3, 4);
    r.DeflateRect(&margins);
    EXPECT_EQ(r, CRect(10, 20, 30, 60));
    // With a rectangle as operand, -= pulls the sides in and += pushes them out; neither shifts
    // the rectangle, as a point or size operand does further down.
    r -= &margins;
    EXPECT_EQ(r, CRect(11, 22, 27, 56));
    r += &margins;
    EXPECT_EQ(r, CRect(10, 20, 30, 60));

    r.OffsetRect(-10, 5);
    EXPECT_EQ(r, CRect(0, 25, 20, 65));
    EXPECT_EQ(r + CPoint(1, 1), CRect(1, 26, 21, 66));
    EXPECT_EQ(r - CSize(1, 1), CRect(-1, 24, 19, 64));
    r.MoveToXY(100, 200);
    EXPECT_EQ(r, CRect(100, 200, 120, 240));
    EXPECT_EQ(r.Size(), CSize(20, 40));
}

TEST(Geometry, CornersAndCentre)
{
    // The sums of opposite edges are -3 and -7; halved toward zero they give -1 and -3, where
    // rounding down would give -2 and -4.
    CRect r(-3, -7, 0, 0);
    // Integer halves truncate toward zero, as the original's division did.
    EXPECT_EQ(r.CenterPoint(), CPoint(-1, -3));
    EXPECT_EQ(CRect(0, 0, 5, 9).CenterPoint(), CPoint(2, 4));

    // TopLeft and BottomRight refer to the corners inside r, so assigning to them changes r
    // itself.
    r.TopLeft() = CPoint(-10, -10);
    r.BottomRight() += CSize(5, 5);
    EXPECT_EQ(r, CRect(-10, -10, 5, 5));
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
    EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 3, 4));
}

TEST(Geometry, PointsAndSizes)
{
    const CPoint a(5, -3);
    const CPoint b(2, 4);
    EXPECT_EQ(a - b, CSize(3, -7));
    EXPECT_EQ(a + CSize(1, 1), CPoint(6, -2));
    EXPECT_EQ(-a, CPoint(-5, 3));
    EXPECT_EQ(CSize(2, 3) + CSize(4, 5), CSize(6, 8));

    // Mouse positions arrive packed with signed 16-bit words.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(static_cast<WORD>(-5), 7))), CPoint(-5, 7));
}

TEST(Geometry, ArithmeticWrapsInsteadOfOverflowing)
{
    // INT_MAX + 1 becomes INT_MIN, which puts right below left, so the inflated rectangle counts
    // as empty. The width below is 2^32 - 1, which wraps to -1.
    CRect r(0, 0, INT_MAX, 10);
    r.InflateRect(1, 0);
    EXPECT_EQ(r.right, INT_MIN);
    EXPECT_EQ(r.left, -1);
    EXPECT_TRUE(r.IsRectEmpty());
    EXPECT_EQ(CRect(INT_MIN, 0, INT_MAX, 1).Width(), -1);
}
