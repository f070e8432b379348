/*
 * Implements the rectangle functions on plain edges, with CRect's longer methods built on the same
 * wrapping helpers. The setters and movers return TRUE in every case, while IntersectRect and
 * UnionRect tell whether the result has any area. Both of those leave the question of what is
 * empty to IsRectEmpty.
 */
#include "platform/core/Geometry.h"

#include <algorithm>

using geometry_detail::Add;
using geometry_detail::Neg;
using geometry_detail::Sub;

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc)
{
    *lprc = RECT{0, 0, 0, 0};
    return TRUE;
}

BOOL CopyRect(LPRECT lprcDst, LPCRECT lprcSrc)
{
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL IsRectEmpty(LPCRECT lprc)
{
    // One zero or crossed extent is enough: width 10 with height 0 is empty, and so are swapped
    // edges.
    return lprc->left >= lprc->right || lprc->top >= lprc->bottom;
}

BOOL EqualRect(LPCRECT lprc1, LPCRECT lprc2)
{
    return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}

BOOL PtInRect(LPCRECT lprc, POINT pt)
{
    // Rectangles that adjoin at x = 10 do not both claim that column; it belongs to the right-hand
    // one.
    return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy)
{
    lprc->left = Add(lprc->left, dx);
    lprc->right = Add(lprc->right, dx);
    lprc->top = Add(lprc->top, dy);
    lprc->bottom = Add(lprc->bottom, dy);
    return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy)
{
    lprc->left = Sub(lprc->left, dx);
    lprc->right = Add(lprc->right, dx);
    lprc->top = Sub(lprc->top, dy);
    lprc->bottom = Add(lprc->bottom, dy);
    return TRUE;
}

BOOL IntersectRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2)
{
    // Computed into a local first: the destination may be one of the sources.
    const RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
                 std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (IsRectEmpty(lprcSrc1) || IsRectEmpty(lprcSrc2) || IsRectEmpty(&r)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2)
{
    // Empty sources are sorted out first because their edges would still pull the minimum and
    // maximum: an empty one at 0, 0 would stretch the result to the origin.
    const bool empty1 = IsRectEmpty(lprcSrc1);
    const bool empty2 = IsRectEmpty(lprcSrc2);
    if (empty1 && empty2) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    if (empty1) {
        *lprcDst = *lprcSrc2;
        return TRUE;
    }
    if (empty2) {
        *lprcDst = *lprcSrc1;
        return TRUE;
    }
    const RECT r{std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                 std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    *lprcDst = r;
    return TRUE;
}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

void CRect::InflateRect(int l, int t, int r, int b)
{
    left = Sub(left, l);
    top = Sub(top, t);
    right = Add(right, r);
    bottom = Add(bottom, b);
}

void CRect::InflateRect(LPCRECT lpRect)
{
    InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CRect::DeflateRect(int l, int t, int r, int b)
{
    // Positive amounts move each edge inward.
    InflateRect(Neg(l), Neg(t), Neg(r), Neg(b));
}

void CRect::DeflateRect(LPCRECT lpRect)
{
    DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CRect::MoveToY(int y)
{
    // The height must be read before top changes: top 10, bottom 30 and y 50 give 50 to 70, while
    // setting top first would leave bottom at 30.
    bottom = Add(Height(), y);
    top = y;
}

void CRect::MoveToX(int x)
{
    // The width likewise needs the old left edge.
    right = Add(Width(), x);
    left = x;
}
