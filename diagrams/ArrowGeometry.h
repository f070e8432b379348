#pragma once
// Where the arrows of an activity-on-arrow diagram run, given where its
// nodes stand. Every arrow is described by four points: where it leaves its
// from node, the bend onto its row, the bend off its row, and where it
// enters its to node. The time-scaled and the logic arrow diagrams place
// their nodes differently (at the event date, in the column of the logic
// level) and draw the same arrows around them, so the rules live here and a
// diagram supplies only its node centres.
//
// Points are client coordinates: drawing coordinates less the scroll
// origin (sx, sy).

#include "platform/core/Geometry.h"

class CLine;
class CNode;

struct CArrowPoints {
    CPoint from;     // where the arrow leaves its from node
    CPoint fromBend; // (from x, row y)
    CPoint toBend;   // (to x, row y)
    CPoint to;       // where the arrow enters its to node
};

class CArrowGeometry {
public:
    virtual ~CArrowGeometry() = default;

    // The node's centre in drawing coordinates.
    virtual CPoint NodeCentre(const CNode& node) const = 0;

    // A work arrow leaves its from node half a radius right of the centre at
    // the top (row above) or bottom (row below) of the ellipse, or at its
    // right edge on the node's own row; it enters its to node mirrored.
    // FALSE, leaving the points alone, when an end node is missing.
    BOOL GetWorkLinePoints(const CLine& line, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend, int sx,
                           int sy) const;
    // A dummy arrow leaves and enters at the centre x; between two nodes of
    // one x it is a straight vertical from the edge of one ellipse to the
    // nearer edge of the other.
    BOOL GetRelationLinePoints(const CLine& line, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend, int sx,
                               int sy) const;

    BOOL GetWorkLinePoints(const CLine& line, CArrowPoints& points, int sx, int sy) const
    {
        return GetWorkLinePoints(line, points.from, points.to, points.fromBend, points.toBend, sx, sy);
    }
    BOOL GetRelationLinePoints(const CLine& line, CArrowPoints& points, int sx, int sy) const
    {
        return GetRelationLinePoints(line, points.from, points.to, points.fromBend, points.toBend, sx, sy);
    }

    // The node's ellipse rectangle in client coordinates.
    CRect NodeRect(const CNode& node, int sx, int sy) const;

    int m_nRadiusX = 9;
    int m_nRadiusY = 9;
};
