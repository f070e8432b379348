/*
 * Draws the shared pieces of the arrow diagrams straight onto a device context: filled figures,
 * zigzags, arrowheads, and vertical legs that swing round what they cross. A leg first asks the
 * crossing index for the crossings near the clip box, then alternates straight stretches with arcs
 * in its direction of travel. Dashed legs add a dash object whose pattern must keep its place even
 * where nothing is drawn, and a path that is stroked and reopened at each bridge. One flag,
 * g_bWholeLegs, switches the clipping off for legs and dashes alike.
 */
#include "diagrams/ArrowDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "diagrams/CrossingIndex.h"
#include "model/Calendar.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "viewkit/DashLine.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// One closed path through the points, outlined in black and filled red.
void DrawRedFigure(CDC* pDC, const std::vector<CPoint>& points)
{
    CPen pen(PS_SOLID, 1, kBlack);
    CBrush brush(kRed);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->BeginPath();
    pDC->MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        pDC->LineTo(points[i]);
    pDC->CloseFigure();
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

} // namespace

void DrawMilestoneFlag(CDC* pDC, CPoint c, int rx, int ry)
{
    // With c = (100, 100) and rx = ry = 10 the pole stands at x = 90 from y = 100 to 80, and the
    // flag fills x 90 to 102, y 80 to 87. The path runs up the pole, round the flag and back down
    // the pole, so one closed figure draws both.
    const int left = c.x - rx;
    const int middle = static_cast<int>(c.y - 1.3 * ry);
    const int top = c.y - 2 * ry;
    const int right = static_cast<int>(c.x + 0.2 * rx);
    DrawRedFigure(pDC, {{left, c.y}, {left, middle}, {left, top}, {right, top}, {right, middle}, {left, middle},
                        {left, c.y}});
}

void DrawEndPennant(CDC* pDC, CPoint c, int rx, int ry)
{
    // The pole moves tan 30° times rx to the right for each ry it rises. With c.x = 0 and rx = 10
    // it passes x = 10, 15 and 21, and the flag, 1.6 rx wide, lies between the upper two heights.
    const double t = std::tan(30.0 * 3.14159265358979323846 / 180.0);
    auto at = [&](double kx, int dy) { return CPoint(static_cast<int>(c.x + kx * rx), c.y + dy); };
    DrawRedFigure(pDC, {CPoint(c.x + rx, c.y), at(t + 1, -ry), at(2 * t + 1, -2 * ry), at(2 * t + 2.6, -2 * ry),
                        at(t + 2.6, -ry), at(t + 1, -ry)});
}

void StrokePathWithPen(COLORREF cr, CDC* pDC, int nWidth, BOOL bRoundEnds)
{
    CCalendar::StrokePathWithPen(cr, pDC, nWidth, bRoundEnds);
}

void DrawZigzagLine(int x1, int x2, int y, int nAmplitude, int nWavelength, CDC* pDC)
{
    // Besides an empty stretch this keeps a zero wavelength out of the division below.
    if (x1 >= x2 || nWavelength <= 0)
        return;
    const int a = nAmplitude;
    const int q = nWavelength / 4;
    const int h = nWavelength / 2;
    // The loop draws one wave fewer than fit, and the last is drawn apart so that it can return to
    // y. From 0 to 50 with wavelength 20, n is 2: the loop peaks at 5 and 15, the final wave at 25
    // and 35, then the line meets y at 40 and runs level to 50.
    const int n = (x2 - x1) / nWavelength;
    pDC->MoveTo(x1, y);
    int x = x1 + q;
    for (int i = 0; i < n - 1; ++i) {
        pDC->LineTo(x, y - a);
        pDC->LineTo(x + h, y + a);
        x += nWavelength;
    }
    if (x + h + q <= x2) {
        pDC->LineTo(x, y - a);
        pDC->LineTo(x + h, y + a);
        pDC->LineTo(x + h + q, y);
        pDC->LineTo(x2, y);
    } else {
        // No whole wave fits: x - q is still x1, so the line is just the level stretch to x2.
        pDC->LineTo(x - q, y);
        pDC->LineTo(x2, y);
    }
}

BOOL ClipSegmentToRect(const CRect& rect, CPoint& a, CPoint& b)
{
    // Liang-Barsky on the closed rectangle.
    const double x0 = a.x;
    const double y0 = a.y;
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    double t0 = 0.0;
    double t1 = 1.0;
    // Each p and q pair stands for one edge in the order left, right, top, bottom. Negative p
    // means the segment enters across that edge and can raise t0; positive p means it leaves and
    // can lower t1.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - rect.left, rect.right - x0, y0 - rect.top, rect.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is either wholly outside it or not limited by it, and
        // dividing by p must be avoided.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return FALSE;
            continue;
        }
        // For x from -10 to 10 against a rectangle from 0 to 10, the left edge gives t = -10 / -20
        // = 0.5 and the right edge 20 / 20 = 1, so the part from 0 to 10 remains.
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return FALSE;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return FALSE;
            t1 = std::min(t1, t);
        }
    }
    // Both ends are computed from the unchanged start before a and b are written, and rounded to
    // the nearest pixel.
    const CPoint na(static_cast<int>(std::lround(x0 + t0 * dx)), static_cast<int>(std::lround(y0 + t0 * dy)));
    const CPoint nb(static_cast<int>(std::lround(x0 + t1 * dx)), static_cast<int>(std::lround(y0 + t1 * dy)));
    a = na;
    b = nb;
    return TRUE;
}

namespace {

// Apex at the to-point, base `length` back along the arrival and `half` to
// each side of it.
void DrawHead(CDC* pDC, CPoint to, int direction, int length, int half, COLORREF cr)
{
    // b1, mid and b2 lie on one straight base, so the outline is a triangle; mid falls where the
    // arrow's shaft meets it.
    CPoint b1;
    CPoint mid;
    CPoint b2;
    if (direction > 0) { // arriving downwards
        b1 = CPoint(to.x - half, to.y - length);
        mid = CPoint(to.x, to.y - length);
        b2 = CPoint(to.x + half, to.y - length);
    } else if (direction == 0) { // arriving level, from the left
        b1 = CPoint(to.x - length, to.y - half);
        mid = CPoint(to.x - length, to.y);
        b2 = CPoint(to.x - length, to.y + half);
    } else { // arriving upwards
        b1 = CPoint(to.x - half, to.y + length);
        mid = CPoint(to.x, to.y + length);
        b2 = CPoint(to.x + half, to.y + length);
    }
    CPen pen(PS_SOLID, 1, cr);
    CBrush brush(cr);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->BeginPath();
    pDC->MoveTo(to);
    pDC->LineTo(b1);
    pDC->LineTo(mid);
    pDC->LineTo(b2);
    pDC->CloseFigure();
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

constexpr int kDown = 1;
constexpr int kLevel = 0;
constexpr int kUp = -1;

} // namespace

void DrawWorkArrowhead(CDC* pDC, const CArrowPoints& points, int nPenWidth, COLORREF cr)
{
    const int w = nPenWidth;
    // The last bend tells how the arrow arrives: above the to-point means downwards, below means
    // upwards, the same height means level. The half width is cut to an integer, so a pen of 1
    // gives 6 by 1 and a pen of 3 gives 18 by 4.
    int direction = kLevel;
    if (points.toBend.y < points.to.y)
        direction = kDown;
    else if (points.toBend.y > points.to.y)
        direction = kUp;
    DrawHead(pDC, points.to, direction, 6 * w, 3 * w / 2, cr);
}

void DrawRelationArrowhead(CDC* pDC, const CArrowPoints& points, COLORREF cr)
{
    // With both bends in one place the last bend may sit on the to-point and say nothing about
    // direction, so the from-point decides. From y = 10 with both bends and the end at y = 40, the
    // head points down. That is why the level case demands separate bends.
    const bool bendsCoincide = points.fromBend == points.toBend;
    int direction;
    if (points.toBend.y < points.to.y || (bendsCoincide && points.from.y < points.to.y))
        direction = kDown;
    else if (points.toBend == points.to && !bendsCoincide)
        direction = kLevel;
    else if (points.toBend.y > points.to.y || (bendsCoincide && points.from.y > points.to.y))
        direction = kUp;
    else
        return;
    DrawHead(pDC, points.to, direction, 6, 1, cr);
}

namespace {

// Shared by every drawing call here, and it keeps its value until SetDrawWholeLegs is called
// again.
bool g_bWholeLegs = false;

// Crossings and dashes this far outside the clip box cannot show, whatever
// pen draws them.
int OutOfSight(int ry) { return ry + 24; }

// The leg's band: one pixel either side of x, each end pulled in by one.
bool LegVisible(CDC* pDC, int x, int y1, int y2)
{
    const int top = std::min(y1, y2) + 1;
    const int bottom = std::max(y1, y2) - 1;
    const CRect band(x - 1, top, x + 1, bottom);
    return pDC->RectVisible(&band) != FALSE;
}

// The node's ellipse grown by 3 around its centre c.
CRect NodeBridgeRect(const CCrossPoint& c, int rx, int ry)
{
    return CRect(c.x - rx - 3, c.y - ry - 3, c.x + rx + 3, c.y + ry + 3);
}

void NodeArc(CDC* pDC, const CCrossPoint& c, int x, int rx, int ry, bool bySide)
{
    const CRect rect = NodeBridgeRect(c, rx, ry);
    const CPoint top(x, c.y - ry - 3);
    const CPoint bottom(x, c.y + ry + 3);
    // Arc runs counterclockwise by default, so top to bottom gives the left half and the swapped
    // ends the right half. The two points only set directions from the centre, so they need not
    // lie on the ellipse when x is off centre.
    if (!bySide || x < c.x)
        pDC->Arc(&rect, top, bottom);
    else
        pDC->Arc(&rect, bottom, top);
}

void LineArc(CDC* pDC, int x, int cy)
{
    const CRect rect(x - 4, cy - 6, x + 4, cy + 6);
    pDC->Arc(&rect, CPoint(x, cy - 6), CPoint(x, cy + 6));
}

// The crossings of the leg that can show, and whether a clip box limits
// them.
void VisibleCrossings(CDC* pDC, const CCrossingIndex& crossings, int x, int y1, int y2, int sx, int sy,
                      std::vector<CCrossPoint>& found, CRect& window)
{
    // The search has no y limits here, and the window is opened to the full int range to match.
    if (g_bWholeLegs) {
        crossings.FindCrossings(x, y1, y2, sx, sy, found);
        window = CRect(x, std::numeric_limits<int>::min(), x, std::numeric_limits<int>::max());
        return;
    }
    pDC->GetClipBox(&window);
    // Widened so that a crossing just outside the clip box is still found when its bridge reaches
    // in.
    const int margin = OutOfSight(crossings.GetRadiusY());
    window.top -= margin;
    window.bottom += margin;
    crossings.FindCrossings(x, y1, y2, sx, sy, found, window.top, window.bottom);
}

} // namespace

void SetDrawWholeLegs(bool bWhole) { g_bWholeLegs = bWhole; }

void DashTo(CDC* pDC, CDashLine& dash, CPoint from, CPoint to)
{
    // A slanted stretch is not clipped, since the code below works along a single axis.
    if (g_bWholeLegs || (from.x != to.x && from.y != to.y)) {
        dash.LineTo(to);
        return;
    }
    CRect clip;
    pDC->GetClipBox(&clip);
    // Two extra pixels keep a line whose width reaches into the box from being dropped.
    clip.InflateRect(2, 2);
    const bool vertical = from.x == to.x;
    const int a = vertical ? from.y : from.x;
    const int b = vertical ? to.y : to.x;
    const int lo = vertical ? clip.top : clip.left;
    const int hi = vertical ? clip.bottom : clip.right;
    const int across = vertical ? from.x : from.y;
    const bool crosses = vertical ? (across >= clip.left && across <= clip.right)
                                  : (across >= clip.top && across <= clip.bottom);
    auto at = [&](int v) { return vertical ? CPoint(across, v) : CPoint(v, across); };
    if (!crosses || std::max(a, b) < lo || std::min(a, b) > hi) {
        // Even an unseen stretch has to advance the dash, or the pattern after it would shift.
        dash.Skip(to.x, to.y);
        return;
    }
    // The stretch enters the box, runs through what shows, and leaves it.
    const int enter = a <= b ? std::max(a, lo) : std::min(a, hi);
    const int leave = a <= b ? std::min(b, hi) : std::max(b, lo);
    if (enter != a)
        dash.Skip(at(enter).x, at(enter).y);
    dash.LineTo(at(leave));
    if (leave != b)
        dash.Skip(to.x, to.y);
}

void DrawLegWithBridges(CDC* pDC, const CCrossingIndex& crossings, int x, int y1, int y2, int sx, int sy)
{
    if (y1 == y2 || !LegVisible(pDC, x, y1, y2))
        return;
    std::vector<CCrossPoint> found;
    CRect window;
    VisibleCrossings(pDC, crossings, x, y1, y2, sx, sy, found, window);
    const int rx = crossings.GetRadiusX();
    const int ry = crossings.GetRadiusY();
    // The list is taken forwards going down and backwards going up, so it must be ordered by
    // rising y for the pen to meet the crossings in turn.
    if (y1 < y2) {
        for (const CCrossPoint& c : found) {
            if (c.m_nKind == CCrossPoint::kindLine) {
                // LineTo leaves out its last pixel, so stopping at c.y - 5 draws up to c.y - 6,
                // where the arc begins. Arc does not move the current position, hence the MoveTo
                // to its far end.
                pDC->LineTo(x, c.y - 5);
                LineArc(pDC, x, c.y);
                pDC->MoveTo(x, c.y + 6);
                pDC->LineTo(x, c.y + 7);
            } else {
                // For c.y = 100 and ry = 10 the leg draws to 87, the arc spans 87 to 113, and the
                // pen restarts at 113 and steps back to 112, from where the next stretch goes on
                // down.
                pDC->LineTo(x, c.y - ry - 2);
                NodeArc(pDC, c, x, rx, ry, true);
                pDC->MoveTo(x, c.y + ry + 3);
                pDC->LineTo(x, c.y + ry + 2);
            }
        }
    } else {
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            const CCrossPoint& c = *it;
            if (c.m_nKind == CCrossPoint::kindLine) {
                pDC->LineTo(x, c.y + 5);
                LineArc(pDC, x, c.y);
                pDC->MoveTo(x, c.y - 6);
                pDC->LineTo(x, c.y - 7);
            } else {
                pDC->LineTo(x, c.y + ry + 2);
                NodeArc(pDC, c, x, rx, ry, true);
                pDC->MoveTo(x, c.y - ry - 3);
                pDC->LineTo(x, c.y - ry - 2);
            }
        }
    }
}

void DrawDashedLegWithBridges(CDC* pDC, CDashLine& dash, COLORREF cr, const CCrossingIndex& crossings, int x, int y1,
                              int y2, int sx, int sy, BOOL bNodeArcBySide)
{
    if (y1 == y2 || !LegVisible(pDC, x, y1, y2)) {
        // The dash still travels the leg, so it stands at (x, y2) for whatever the caller draws
        // next.
        DashTo(pDC, dash, CPoint(x, y1), CPoint(x, y2));
        return;
    }
    std::vector<CCrossPoint> found;
    CRect window;
    VisibleCrossings(pDC, crossings, x, y1, y2, sx, sy, found, window);
    const int rx = crossings.GetRadiusX();
    const int ry = crossings.GetRadiusY();
    const bool down = y1 < y2;
    // Where the dash stands on the leg. DashTo needs it as its start, so it must change with every
    // move of the dash.
    int at = y1;
    // The dash starts again after every bridge: after the last bridge the
    // leg passed before the clip box when one did.
    CCrossPoint before{};
    // These restart points must equal those in the loops below, or the visible dashes would differ
    // from a whole walk. Going down past a node at y = 100 with ry = 10, both restart at 113 and
    // leave `at` at 112.
    if (!g_bWholeLegs && crossings.FindCrossingBefore(x, y1, y2, sx, sy, down ? window.top : window.bottom, before)) {
        if (before.m_nKind == CCrossPoint::kindLine) {
            at = down ? before.y + 4 : before.y - 6;
            dash.MoveTo(x, at);
        } else {
            dash.MoveTo(x, down ? before.y + ry + 3 : before.y - ry - 3);
            at = down ? before.y + ry + 2 : before.y - ry - 2;
            dash.LineTo(x, at);
        }
    }
    CPen dotted(PS_DOT, 1, cr);
    // The dash so far is stroked before the bridge is drawn outside any path.
    auto bridge = [&](auto&& drawArc) {
        pDC->EndPath();
        StrokePathWithPen(cr, pDC, 1, FALSE);
        CPen* old = pDC->SelectObject(&dotted);
        drawArc();
        pDC->SelectObject(old);
        pDC->BeginPath();
    };
    auto dashTo = [&](int y) {
        DashTo(pDC, dash, CPoint(x, at), CPoint(x, y));
        at = y;
    };
    const bool bySide = bNodeArcBySide != FALSE;
    if (down) {
        for (const CCrossPoint& c : found) {
            if (c.m_nKind == CCrossPoint::kindLine) {
                dashTo(c.y - 4);
                bridge([&] {
                    const CRect circle(x - 5, c.y - 5, x + 5, c.y + 5);
                    pDC->Arc(&circle, CPoint(x, c.y - 5), CPoint(x, c.y + 5));
                });
                at = c.y + 4;
                dash.MoveTo(x, at);
            } else {
                dashTo(c.y - ry - 2);
                bridge([&] { NodeArc(pDC, c, x, rx, ry, bySide); });
                dash.MoveTo(x, c.y + ry + 3);
                at = c.y + ry + 3;
                dashTo(c.y + ry + 2);
            }
        }
    } else {
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            const CCrossPoint& c = *it;
            if (c.m_nKind == CCrossPoint::kindLine) {
                dashTo(c.y + 5);
                bridge([&] { LineArc(pDC, x, c.y); });
                at = c.y - 6;
                dash.MoveTo(x, at);
            } else {
                dashTo(c.y + ry + 2);
                bridge([&] { NodeArc(pDC, c, x, rx, ry, bySide); });
                dash.MoveTo(x, c.y - ry - 3);
                at = c.y - ry - 3;
                dashTo(c.y - ry - 2);
            }
        }
    }
    // This last stretch is left unstroked in the open path; ending and stroking it falls to the
    // caller.
    dashTo(y2);
}
