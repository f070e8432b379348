#pragma once
// The places where a vertical leg of an arrow passes a node or the row of
// another arrow, found through the nodes and arrows listed by row. A view
// builds the index once per update; every leg it paints then looks up only
// the rows the leg spans instead of scanning the whole network.
//
// The index keeps positions only, never the nodes or lines themselves, so a
// paint that comes before the next update can at worst bridge a stale spot.

#include <limits>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/ObArray.h"
#include "platform/core/TypedPtrArray.h"

class CArrowGeometry;
class CLine;
class CNode;

// One place where a vertical leg meets something, in client coordinates.
struct CCrossPoint {
    enum { kindLine = 0, kindNode = 1 };
    int m_nKind;
    int x; // the leg's x for an arrow, the node's centre x for a node
    int y; // the arrow's row y, or the node's centre y
};

class CCrossingIndex {
public:
    // Every node and line not deleted, with the geometry's node centres; a
    // line's horizontal part runs between the bends of a work arrow (for
    // dummy arrows too).
    void Build(const CArrowGeometry& geometry, const CTypedPtrArray<CObArray, CNode*>& nodes,
               const CTypedPtrArray<CObArray, CLine*>& lines);
    void Clear();

    // The same built piece by piece, by a view that walks its nodes and
    // lines anyway: Begin, the nodes and lines not deleted with their index
    // in their list (a line by the y of its row and the x of its two work
    // arrow bends), then Finish.
    void Begin(int rx, int ry, std::size_t nNodeListSize);
    void AddNode(int nIndex, CPoint centre);
    void AddLine(int nIndex, int y, int xFromBend, int xToBend);
    void Finish();

    // The crossings of a leg at x from y1 to y2 (client coordinates of a
    // view scrolled to (sx, sy)), sorted by y ascending:
    // - every node whose centre lies more than the vertical radius away from
    //   both ends and whose ellipse rectangle meets the band from x - 1 to
    //   x + 1 between y1 and y2, each end pulled in by 1 (kind 1, at the
    //   node's centre);
    // - every line whose row lies strictly between y1 and y2 and whose
    //   horizontal part has x strictly inside (kind 0, at (x, row y)).
    // Crossings at one y keep the order they are listed in: nodes in node
    // order, then lines in line order. Only crossings whose y lies in
    // [top, bottom] are given, so a long leg costs what the window shows.
    void FindCrossings(int x, int y1, int y2, int sx, int sy, std::vector<CCrossPoint>& out,
                       int top = std::numeric_limits<int>::min(), int bottom = std::numeric_limits<int>::max()) const;
    // The crossing the leg passes last before it comes to y: going down the
    // last of those above y, going up the last of those below it. FALSE
    // when there is none.
    BOOL FindCrossingBefore(int x, int y1, int y2, int sx, int sy, int y, CCrossPoint& out) const;

    int GetRadiusX() const { return m_nRadiusX; }
    int GetRadiusY() const { return m_nRadiusY; }

private:
    struct Leg;
    struct Hit {
        int index; // listing order: nodes, then lines after every node
        CCrossPoint point;
    };
    // The hits of the rows with y in [lo, hi] (drawing coordinates).
    void CollectNodes(const Leg& leg, long long lo, long long hi, std::vector<Hit>& out) const;
    void CollectLines(const Leg& leg, long long lo, long long hi, std::vector<Hit>& out) const;

    struct NodeEntry {
        int y;
        int x;
        int index; // in the node list
    };
    struct LineEntry {
        int y;
        int xMin;
        int xMax;
        int reach; // the largest xMax of this entry and the earlier ones of its row
        int index; // in the line list
    };

    std::vector<NodeEntry> m_nodes; // by y, then x
    std::vector<LineEntry> m_lines; // by y, then xMin
    std::size_t m_nodeListSize = 0;
    int m_nRadiusX = 9;
    int m_nRadiusY = 9;
};
