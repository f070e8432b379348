/*
 * Turns two node centres and a line's row into the four points of an arrow. The centres come from
 * the derived diagram through NodeCentre. Each function first takes off the scroll origin, puts
 * both bends on the row m_nY, and then moves the ends from the centres to the ellipse edges,
 * shifting a bend in x along with its end so that the legs stay vertical.
 */
#include "diagrams/ArrowGeometry.h"

#include "model/Line.h"
#include "model/Node.h"

BOOL CArrowGeometry::GetWorkLinePoints(const CLine& line, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend,
                                       int sx, int sy) const
{
    const CNode* fromNode = line.GetFromNode();
    const CNode* toNode = line.GetToNode();
    if (fromNode == nullptr || toNode == nullptr)
        return FALSE;
    const int rx = m_nRadiusX;
    const int ry = m_nRadiusY;
    from = NodeCentre(*fromNode) - CSize(sx, sy);
    to = NodeCentre(*toNode) - CSize(sx, sy);
    const int y = line.m_nY - sy;
    fromBend = CPoint(from.x, y);
    toBend = CPoint(to.x, y);

    // The three tests read the values as the earlier ones left them.
    if (fromBend.y < from.y) {
        from.Offset(rx / 2, -ry);
        fromBend.x += rx / 2;
    }
    if (from.y < fromBend.y) {
        from.Offset(rx / 2, ry);
        fromBend.x += rx / 2;
    }
    if (from.y == fromBend.y) {
        from.x += rx;
        fromBend.x += rx;
    }
    if (toBend.y < to.y) {
        to.Offset(-(rx / 2), -ry);
        toBend.x -= rx / 2;
    }
    if (to.y < toBend.y) {
        to.Offset(-(rx / 2), ry);
        toBend.x -= rx / 2;
    }
    if (to.y == toBend.y) {
        to.x -= rx;
        toBend.x -= rx;
    }
    return TRUE;
}

BOOL CArrowGeometry::GetRelationLinePoints(const CLine& line, CPoint& from, CPoint& to, CPoint& fromBend,
                                           CPoint& toBend, int sx, int sy) const
{
    const CNode* fromNode = line.GetFromNode();
    const CNode* toNode = line.GetToNode();
    if (fromNode == nullptr || toNode == nullptr)
        return FALSE;
    const int rx = m_nRadiusX;
    const int ry = m_nRadiusY;
    from = NodeCentre(*fromNode) - CSize(sx, sy);
    to = NodeCentre(*toNode) - CSize(sx, sy);

    // Nodes of one x need no row, so m_nY is ignored and both bends fall on the starting point.
    // With ry 9, centres (50, 100) and (50, 160) give from and both bends (50, 109) and to (50,
    // 151). If the centres coincide, all four points stay equal.
    if (from.x == to.x) {
        fromBend = from;
        toBend = from;
        if (to.y < from.y) {
            from.y -= ry;
            fromBend.y -= ry;
            toBend.y -= ry;
            to.y += ry;
        } else if (from.y < to.y) {
            from.y += ry;
            fromBend.y += ry;
            toBend.y += ry;
            to.y -= ry;
        }
        return TRUE;
    }

    const int y = line.m_nY - sy;
    fromBend = CPoint(from.x, y);
    toBend = CPoint(to.x, y);
    // Each end is compared with the row once, while it is still at the centre. Only an end on its
    // own row moves in x, to the side edge of the ellipse, and its bend moves with it.
    if (fromBend.y < from.y) {
        from.y -= ry;
    } else if (from.y < fromBend.y) {
        from.y += ry;
    } else {
        from.x += rx;
        fromBend.x += rx;
    }
    if (toBend.y < to.y) {
        to.y -= ry;
    } else if (to.y < toBend.y) {
        to.y += ry;
    } else {
        to.x -= rx;
        toBend.x -= rx;
    }
    return TRUE;
}

CRect CArrowGeometry::NodeRect(const CNode& node, int sx, int sy) const
{
    const CPoint c = NodeCentre(node) - CSize(sx, sy);
    return CRect(c.x - m_nRadiusX, c.y - m_nRadiusY, c.x + m_nRadiusX, c.y + m_nRadiusY);
}
