/*
 * Works out the four points of a link. The relation type fixes the ends p0 and p3, then the line
 * style places the bends p1 and p2. Both bends start on p0, which makes the link straight, so a
 * branch that leaves them alone draws directly. Long links along one row ask boxOnLink whether
 * they must dip below.
 */
#include "diagrams/PertLinkRouting.h"

#include <algorithm>

#include "model/PosRelat.h"

namespace {

void Straighten(CLinkRoute& r)
{
    r.p1 = r.p0;
    r.p2 = r.p0;
}

void BendsAt(CLinkRoute& r, int x1, int x2, int y)
{
    r.p1 = CPoint(x1, y);
    r.p2 = CPoint(x2, y);
}

} // namespace

CLinkRoute RoutePertLink(const CPertGrid& grid, int nStyle, int nType, CPoint from, int toLeft, int toY,
                         const BoxOnLink& boxOnLink)
{
    const int cx = grid.cx;
    const int h = grid.cy / 2;
    const int G = grid.nColumnGap;
    const int RG = grid.nRowGap;
    const int CP = grid.ColumnPitch();
    const int RP = grid.RowPitch();
    const int fy = from.y;
    const int ty = toY;
    // The outer edge of the right tab: with cx = 100 and the centre at 200 it is 260. Taking off
    // cx + 10 gives 150, the box's left edge.
    const int fr = from.x + cx / 2 + 10;
    const int tl = toLeft;

    CLinkRoute r;
    switch (nType) {
    case relationFF:
        r.p0 = CPoint(fr, fy);
        r.p3 = CPoint(tl + cx + 10, fy < ty ? ty - h : ty + h);
        break;
    case relationSS:
        r.p0 = CPoint(fr - cx - 10, fy > ty ? fy - h : fy + h);
        r.p3 = CPoint(tl, ty);
        break;
    case relationSF:
        r.p0 = CPoint(fr - cx - 10, fy > ty ? fy - h : fy + h);
        r.p3 = CPoint(tl + cx + 10, fy < ty ? ty - h : ty + h);
        break;
    default:
        r.p0 = CPoint(fr, fy);
        r.p3 = CPoint(tl, ty);
        break;
    }
    Straighten(r);
    const CPoint p0 = r.p0;
    const CPoint p3 = r.p3;
    const auto belowRow = [&] { BendsAt(r, p0.x + G / 2, p3.x - G / 2, std::max(p0.y, p3.y) + RG / 2); };
    const auto detour = [&] {
        r.p1 = CPoint(p0.x + G / 2, p0.y + RP / 2);
        r.p2 = CPoint(p3.x - G / 2, p3.y + RP / 2);
    };

    if (nStyle == 0) {
        // On one row, FF and SS join a tab to a lower box edge, so their ends differ in height and
        // the link runs below the row.
        if (p0.y != p3.y && fy == ty) {
            belowRow();
        } else if (p0.y == p3.y) {
            if (p3.x - p0.x > CP && boxOnLink(CLinkRoute(p0, p0, p0, p3)))
                detour();
            // Comes after the detour on purpose: SF replaces those bends with its own.
            if (nType == relationSF)
                belowRow();
        }
        return r;
    }
    if (nStyle != 1 && nStyle != 2)
        return r;

    // Legs of slope RP : G into the half-pitch channel next to the boxes.
    const int k = RP != 0 ? RG * G / (2 * RP) : 0;
    // Links from a box edge move sideways by k, the others by half the column gap. With RG = 40, G
    // = 50 and RP = 100, k is 10.
    const bool fromEdge = nType == relationSF || nType == relationSS;
    const int x1 = fromEdge ? p0.x + k : fr + G / 2;
    if (ty < fy) {
        BendsAt(r, x1, tl - G / 2, fy - RP / 2);
        if (nType == relationFF)
            BendsAt(r, x1, p3.x - k, ty + RP / 2);
    } else {
        BendsAt(r, x1, tl - G / 2, fy + RP / 2);
        if (nType == relationFF)
            BendsAt(r, x1, p3.x - k, fy == ty ? ty + RP / 2 : ty - RP / 2);
        else if (nType == relationSF && fy == ty)
            BendsAt(r, x1, p3.x - k, ty + RP / 2);
        if (p3.x - p0.x > CP && fy == ty) {
            const CPoint a(fr, fy);
            if (boxOnLink(CLinkRoute(a, a, a, CPoint(tl, ty))))
                detour();
            else
                Straighten(r);
        }
    }
    // Ends nearer than a box with its tabs, or running backwards, become straight whatever was
    // chosen above.
    if (p3.x - p0.x < cx + 20)
        Straighten(r);
    return r;
}
