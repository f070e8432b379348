/*
 * Defines plain structs for points, sizes and rectangles, and classes over them that add operators
 * and methods but no data, so an object of a class can be passed where its struct is expected.
 * Apart from CenterPoint, which widens to 64 bits, coordinate arithmetic goes through the helpers
 * in geometry_detail. Many CRect methods forward to the free functions, and its operators build on
 * those or on its own methods, so a rule such as what counts as empty is kept in one place.
 */
#pragma once
// Points, sizes and rectangles with the window system's rules: a rectangle
// holds its left and top edges but not its right and bottom ones, and an
// intersection counts only when it has positive area. Arithmetic wraps at 32
// bits as the original did, so coordinates read from a file can never make it
// undefined.

#include <cstdint>

#include "platform/core/WinTypes.h"

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

namespace geometry_detail {
// Adds as unsigned, where overflow is defined to wrap, and converts back: 2147483647 + 1 gives
// -2147483648.
constexpr LONG Add(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr LONG Sub(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// The lowest value has no positive counterpart and comes back unchanged: Neg(-2147483648) is
// -2147483648.
constexpr LONG Neg(LONG a) { return Sub(0, a); }
} // namespace geometry_detail

// Win32-style free functions. Each pointer argument must be valid.
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL SetRectEmpty(LPRECT lprc);
BOOL CopyRect(LPRECT lprcDst, LPCRECT lprcSrc);
BOOL IsRectEmpty(LPCRECT lprc);
BOOL EqualRect(LPCRECT lprc1, LPCRECT lprc2);
BOOL PtInRect(LPCRECT lprc, POINT pt);
BOOL OffsetRect(LPRECT lprc, int dx, int dy);
BOOL InflateRect(LPRECT lprc, int dx, int dy);
// Empty result (all zero) and FALSE unless the two overlap with positive area.
BOOL IntersectRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
// Bounding rectangle; an empty source is ignored; FALSE when the result is empty.
BOOL UnionRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);

// A signed extent; negative members are kept as they are, for instance when the size is the
// difference of two points.
class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    constexpr CSize(SIZE initSize) : SIZE(initSize) {}
    // Explicit, so that a position is not silently taken for an extent.
    constexpr explicit CSize(POINT initPt) : SIZE{initPt.x, initPt.y} {}

    constexpr bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    constexpr bool operator!=(SIZE s) const { return !(*this == s); }
    CSize& operator+=(SIZE s)
    {
        cx = geometry_detail::Add(cx, s.cx);
        cy = geometry_detail::Add(cy, s.cy);
        return *this;
    }
    CSize& operator-=(SIZE s)
    {
        cx = geometry_detail::Sub(cx, s.cx);
        cy = geometry_detail::Sub(cy, s.cy);
        return *this;
    }
    void SetSize(int x, int y)
    {
        cx = x;
        cy = y;
    }
    constexpr CSize operator+(SIZE s) const
    {
        return CSize(geometry_detail::Add(cx, s.cx), geometry_detail::Add(cy, s.cy));
    }
    constexpr CSize operator-(SIZE s) const
    {
        return CSize(geometry_detail::Sub(cx, s.cx), geometry_detail::Sub(cy, s.cy));
    }
    constexpr CSize operator-() const { return CSize(geometry_detail::Neg(cx), geometry_detail::Neg(cy)); }
};

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int initX, int initY) : POINT{initX, initY} {}
    constexpr CPoint(POINT initPt) : POINT(initPt) {}
    // Explicit as well: the operators below choose their overload by whether the argument is a
    // point or a size.
    constexpr explicit CPoint(SIZE initSize) : POINT{initSize.cx, initSize.cy} {}
    // The packed form of mouse messages: signed low word x, signed high word y.
    constexpr explicit CPoint(LPARAM dwPoint)
        : POINT{static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(dwPoint))),
                static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(dwPoint)))}
    {
    }

    void Offset(int xOffset, int yOffset)
    {
        x = geometry_detail::Add(x, xOffset);
        y = geometry_detail::Add(y, yOffset);
    }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int X, int Y)
    {
        x = X;
        y = Y;
    }

    constexpr bool operator==(POINT p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(POINT p) const { return !(*this == p); }
    CPoint& operator+=(SIZE s)
    {
        Offset(s);
        return *this;
    }
    // Offsets by the negated size. Both steps wrap, so the result matches Sub even for the lowest
    // value, which Neg leaves unchanged.
    CPoint& operator-=(SIZE s)
    {
        Offset(geometry_detail::Neg(s.cx), geometry_detail::Neg(s.cy));
        return *this;
    }
    CPoint& operator+=(POINT p)
    {
        Offset(p);
        return *this;
    }
    CPoint& operator-=(POINT p)
    {
        Offset(geometry_detail::Neg(p.x), geometry_detail::Neg(p.y));
        return *this;
    }
    constexpr CPoint operator+(SIZE s) const
    {
        return CPoint(geometry_detail::Add(x, s.cx), geometry_detail::Add(y, s.cy));
    }
    constexpr CPoint operator-(SIZE s) const
    {
        return CPoint(geometry_detail::Sub(x, s.cx), geometry_detail::Sub(y, s.cy));
    }
    // Adds coordinate by coordinate and stays a point, while the difference of two points is a
    // CSize.
    constexpr CPoint operator+(POINT p) const
    {
        return CPoint(geometry_detail::Add(x, p.x), geometry_detail::Add(y, p.y));
    }
    // The distance between two points is a size.
    constexpr CSize operator-(POINT p) const
    {
        return CSize(geometry_detail::Sub(x, p.x), geometry_detail::Sub(y, p.y));
    }
    constexpr CPoint operator-() const { return CPoint(geometry_detail::Neg(x), geometry_detail::Neg(y)); }
};

class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    // Edges are taken as given; l > r or t > b makes a rectangle that counts as empty, and
    // NormalizeRect can put them in order.
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& srcRect) : RECT(srcRect) {}
    // Reads through the pointer at once, so it must not be null; the edges are copied and the
    // pointer is not kept.
    constexpr CRect(LPCRECT lpSrcRect) : RECT(*lpSrcRect) {}
    // The size is turned into the far corner: point 10, 20 with size 30, 40 gives edges 10, 20,
    // 40, 60.
    constexpr CRect(POINT point, SIZE size)
        : RECT{point.x, point.y, geometry_detail::Add(point.x, size.cx), geometry_detail::Add(point.y, size.cy)}
    {
    }
    // The second point is the exclusive corner, so it lies outside the new rectangle.
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Swapped edges give a negative width: left 30 and right 10 give -20.
    constexpr int Width() const { return geometry_detail::Sub(right, left); }
    constexpr int Height() const { return geometry_detail::Sub(bottom, top); }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    // The corners alias the rectangle's own members, as callers expect to
    // write through them.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    // On a const rectangle the corners are copies, and changing them leaves the rectangle alone.
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    // Halves are truncated toward zero.
    constexpr CPoint CenterPoint() const
    {
        // The sum can pass the 32-bit range before it is halved: 2000000000 and 2100000000 add up
        // to 4100000000 and give 2050000000. Edges -3 and 0 give -1.
        return CPoint(static_cast<int>((static_cast<std::int64_t>(left) + right) / 2),
                      static_cast<int>((static_cast<std::int64_t>(top) + bottom) / 2));
    }

    // Lets a CRect go straight to functions that take a rectangle pointer. The pointer is to this
    // object, so writes change it, and it lasts no longer than the object does.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty means no positive area; null means all four edges zero.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Edges 5, 5, 5, 5 are empty but not null.
    constexpr BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The leading :: is needed here and in the other wrappers, because the member of the same name
    // hides the free function.
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
    BOOL EqualRect(LPCRECT lpRect) const { return ::EqualRect(this, lpRect); }

    void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight) { ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }
    void NormalizeRect();

    // Opposite edges both move, so the width grows by 2 * x and the height by 2 * y; negative
    // amounts shrink.
    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) { ::InflateRect(this, size.cx, size.cy); }
    // Moves each edge outward by the matching member of the argument.
    void InflateRect(LPCRECT lpRect);
    void InflateRect(int l, int t, int r, int b);
    // Nothing stops at zero: edges 0 and 10 deflated by 6 become 6 and 4, which counts as empty.
    void DeflateRect(int x, int y) { ::InflateRect(this, geometry_detail::Neg(x), geometry_detail::Neg(y)); }
    void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
    void DeflateRect(LPCRECT lpRect);
    void DeflateRect(int l, int t, int r, int b);

    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT point) { ::OffsetRect(this, point.x, point.y); }
    void OffsetRect(SIZE size) { ::OffsetRect(this, size.cx, size.cy); }
    void MoveToY(int y);
    void MoveToX(int x);
    // The two moves touch separate edges, so their order does not matter, and width and height are
    // kept.
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }

    // This rectangle may itself be one of the two sources.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }

    CRect& operator=(const RECT& srcRect)
    {
        RECT::operator=(srcRect);
        return *this;
    }
    // Compares edges, so two empty rectangles at different places are not equal.
    bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    CRect& operator+=(POINT point)
    {
        OffsetRect(point);
        return *this;
    }
    CRect& operator+=(SIZE size)
    {
        OffsetRect(size);
        return *this;
    }
    // A rectangle operand moves the edges apart instead of shifting them as a point or size does:
    // 10, 10, 20, 20 with 1, 2, 3, 4 gives 9, 8, 23, 24.
    CRect& operator+=(LPCRECT lpRect)
    {
        InflateRect(lpRect);
        return *this;
    }
    CRect& operator-=(POINT point)
    {
        OffsetRect(geometry_detail::Neg(point.x), geometry_detail::Neg(point.y));
        return *this;
    }
    CRect& operator-=(SIZE size)
    {
        OffsetRect(geometry_detail::Neg(size.cx), geometry_detail::Neg(size.cy));
        return *this;
    }
    // The inward counterpart: 10, 10, 20, 20 with 1, 2, 3, 4 gives 11, 12, 17, 16.
    CRect& operator-=(LPCRECT lpRect)
    {
        DeflateRect(lpRect);
        return *this;
    }
    CRect& operator&=(const RECT& rect)
    {
        const RECT self = *this;
        ::IntersectRect(this, &self, &rect);
        return *this;
    }
    // An empty operand leaves a non-empty rectangle unchanged; if both are empty, all four edges
    // become zero.
    CRect& operator|=(const RECT& rect)
    {
        const RECT self = *this;
        ::UnionRect(this, &self, &rect);
        return *this;
    }
    // Works on a copy and reuses the compound form, so the two agree; the other + and - operators
    // follow the same pattern.
    CRect operator+(POINT point) const
    {
        CRect r(*this);
        r += point;
        return r;
    }
    CRect operator-(POINT point) const
    {
        CRect r(*this);
        r -= point;
        return r;
    }
    CRect operator+(SIZE size) const
    {
        CRect r(*this);
        r += size;
        return r;
    }
    CRect operator-(SIZE size) const
    {
        CRect r(*this);
        r -= size;
        return r;
    }
    CRect operator+(LPCRECT lpRect) const
    {
        CRect r(*this);
        r += lpRect;
        return r;
    }
    CRect operator-(LPCRECT lpRect) const
    {
        CRect r(*this);
        r -= lpRect;
        return r;
    }
    // Edges 0, 0, 10, 10 and 5, 5, 15, 15 give 5, 5, 10, 10; rectangles that only touch give all
    // zeros.
    CRect operator&(const RECT& rect) const
    {
        CRect r;
        ::IntersectRect(&r, this, &rect);
        return r;
    }
    // The result also covers ground between the two: 0, 0, 10, 10 and 20, 20, 30, 30 give 0, 0,
    // 30, 30.
    CRect operator|(const RECT& rect) const
    {
        CRect r;
        ::UnionRect(&r, this, &rect);
        return r;
    }
};
