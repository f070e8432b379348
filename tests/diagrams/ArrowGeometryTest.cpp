// The arrow drawing shared by the arrow diagrams: the four points of work
// and dummy arrows around given node centres, arrowheads, the float zigzag,
// segment clipping, label slots, node number sizes, and the legs that bridge
// crossed rows and nodes, with the crossings found through the row index.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "diagrams/ArrowDrawing.h"
#include "diagrams/ArrowGeometry.h"
#include "diagrams/ArrowLabels.h"
#include "diagrams/CrossingIndex.h"
#include "diagrams/ScaleArrowView.h"
#include "model/ArrowSetting.h"
#include "model/Node.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"
#include "platform/ui/RecordingDC.h"
#include "viewkit/DashLine.h"

namespace {

// Node centres where the nodes' own x and y say.
class PlainGeometry : public CArrowGeometry {
public:
    CPoint NodeCentre(const CNode& node) const override { return CPoint(node.m_nX, node.m_nY); }
};

// Node centres in the columns of their logic levels, 100 pixels wide.
class LevelGeometry : public CArrowGeometry {
public:
    // Level 0 is centred at 50 and level 1 at 150; the node's own m_nX plays no part.
    CPoint NodeCentre(const CNode& node) const override { return CPoint((node.m_nLevel + 1) * 100 - 50, node.m_nY); }
};

// Nodes and lines joined as a project's network would join them.
struct Network {
    // The two vectors own the objects and the two arrays below hold plain pointers to them in the
    // same order, in the form CCrossingIndex takes. A growing vector moves its unique_ptrs but not
    // the objects, so pointers handed out earlier stay valid.
    std::vector<std::unique_ptr<CNode>> nodes;
    std::vector<std::unique_ptr<CLine>> lines;
    CTypedPtrArray<CObArray, CNode*> nodeList;
    CTypedPtrArray<CObArray, CLine*> lineList;

    // The id is the node's position in the list. The level matters just to LevelGeometry, so most
    // callers leave it at 0.
    CNode* Node(int x, int y, int level = 0)
    {
        nodes.push_back(std::make_unique<CNode>());
        CNode* n = nodes.back().get();
        n->m_nX = x;
        n->m_nY = y;
        n->m_nLevel = level;
        n->m_nId = static_cast<int>(nodes.size()) - 1;
        nodeList.Add(n);
        return n;
    }
    // Gives the line its row and enters it at both nodes, as an outgoing line of one and an
    // incoming line of the other. The geometry needs both ends: a line that was not joined has no
    // points. With work false the line is a dummy arrow.
    CLine* Join(CNode* from, CNode* to, int y, bool work = true)
    {
        if (work)
            lines.push_back(std::make_unique<CWorkLine>());
        else
            lines.push_back(std::make_unique<CRelatLine>());
        CLine* l = lines.back().get();
        l->m_nId = static_cast<int>(lines.size()) - 1;
        l->m_nY = y;
        from->AddOutLine(l);
        to->AddInLine(l);
        lineList.Add(l);
        return l;
    }
};

std::string P(CPoint p)
{
    // Two numbers of up to 11 characters, three punctuation marks and the terminating zero take 26
    // bytes at most.
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d)", p.x, p.y);
    return text;
}

std::string Points(const CArrowPoints& p) { return P(p.from) + P(p.fromBend) + P(p.toBend) + P(p.to); }

TEST(ArrowGeometryTest, WorkArrowsLeaveAndEnterTheirNodesByTheRowTheyRunOn)
{
    struct Row {
        const char* name;
        CPoint from;
        CPoint to;
        int y;
        int sx;
        int sy;
        std::string points; // from, from-bend, to-bend, to
    };
    // On a row above or below, the arrow leaves 4 right of the start centre and enters 4 left of
    // the end centre, 9 from the centre vertically: 100 + 4 = 104 and 100 - 9 = 91. On the nodes'
    // own row it runs from 109 to 191 and each bend falls together with its end. Scrolling is
    // subtracted from every coordinate, so 104 becomes 74 at 30 and 91 becomes 71 at 20.
    const std::vector<Row> rows = {
        {"row above both nodes", {100, 100}, {200, 100}, 50, 0, 0, "(104,91)(104,50)(196,50)(196,91)"},
        {"the nodes' own row", {100, 100}, {200, 100}, 100, 0, 0, "(109,100)(109,100)(191,100)(191,100)"},
        {"row below both nodes", {100, 100}, {200, 100}, 150, 0, 0, "(104,109)(104,150)(196,150)(196,109)"},
        {"from above, to below", {100, 0}, {200, 100}, 50, 0, 0, "(104,9)(104,50)(196,50)(196,91)"},
        {"scrolled", {100, 100}, {200, 100}, 50, 30, 20, "(74,71)(74,30)(166,30)(166,71)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Network net;
        CLine* line = net.Join(net.Node(row.from.x, row.from.y), net.Node(row.to.x, row.to.y), row.y);
        PlainGeometry geometry;
        CArrowPoints p;
        ASSERT_TRUE(geometry.GetWorkLinePoints(*line, p, row.sx, row.sy));
        EXPECT_EQ(Points(p), row.points);
    }
}

TEST(ArrowGeometryTest, DummyArrowsLeaveAtTheCentreOrRunStraightBetweenNodesOfOneX)
{
    struct Row {
        const char* name;
        CPoint from;
        CPoint to;
        int y;
        std::string points;
    };
    // With equal x the row is not used: the line joins the facing edges, 9 from each centre, and
    // both bends repeat the start point. That leaves the last leg, from to-bend to end, with the
    // arrow's direction. Two nodes at one place leave no direction, and the four points stay on
    // the centre. With different x the legs stand on the centres, without the 4 pixel shift of
    // work arrows.
    const std::vector<Row> rows = {
        {"straight down", {100, 100}, {100, 200}, -1, "(100,109)(100,109)(100,109)(100,191)"},
        {"straight up", {100, 200}, {100, 100}, -1, "(100,191)(100,191)(100,191)(100,109)"},
        {"both ends at one place", {100, 100}, {100, 100}, -1, "(100,100)(100,100)(100,100)(100,100)"},
        {"row above", {100, 100}, {200, 100}, 50, "(100,91)(100,50)(200,50)(200,91)"},
        {"row below", {100, 100}, {200, 100}, 150, "(100,109)(100,150)(200,150)(200,109)"},
        {"own row", {100, 100}, {200, 100}, 100, "(109,100)(109,100)(191,100)(191,100)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Network net;
        CLine* line = net.Join(net.Node(row.from.x, row.from.y), net.Node(row.to.x, row.to.y), row.y, false);
        PlainGeometry geometry;
        CArrowPoints p;
        ASSERT_TRUE(geometry.GetRelationLinePoints(*line, p, 0, 0));
        EXPECT_EQ(Points(p), row.points);
    }
}

TEST(ArrowGeometryTest, TheSameRulesServeNodesPlacedByLogicLevel)
{
    Network net;
    // Both nodes have x 0, so the columns can come from the levels alone: centres 50 and 150, then
    // 4 inwards to 54 and 146.
    CLine* line = net.Join(net.Node(0, 100, 0), net.Node(0, 100, 1), 50);
    LevelGeometry geometry;
    CArrowPoints p;
    ASSERT_TRUE(geometry.GetWorkLinePoints(*line, p, 0, 0));
    EXPECT_EQ(Points(p), "(54,91)(54,50)(146,50)(146,91)");
}

TEST(ArrowGeometryTest, ALineWithoutBothNodesHasNoPoints)
{
    // The line was never joined, so both of its node pointers are missing. Callers have to look at
    // the result before they use the points.
    CWorkLine line;
    PlainGeometry geometry;
    CArrowPoints p;
    EXPECT_FALSE(geometry.GetWorkLinePoints(line, p, 0, 0));
    EXPECT_FALSE(geometry.GetRelationLinePoints(line, p, 0, 0));
}

TEST(ArrowDrawingTest, ArrowheadsPointTheWayTheArrowArrives)
{
    struct Row {
        const char* name;
        bool work;
        int width;
        CArrowPoints points;
        std::vector<std::string> path; // the apex, then the base through its middle
    };
    // The head lies along the last leg, or the horizontal part when the bend and the end coincide,
    // and its apex is the end point. Its length is six times the line width in these rows: 6, 12
    // and 18 for widths 1, 2 and 3, with the base reaching 1, 3 and 4 to either side. For width 2
    // arriving down at (196,91), the base is at 91 - 12 = 79, from 193 to 199. Dummy heads have
    // the size of width 1.
    const std::vector<Row> rows = {
        {"work arriving down, width 1", true, 1, {{104, 91}, {104, 50}, {196, 50}, {196, 91}},
         {"MoveTo(196,91)", "LineTo(195,85)", "LineTo(196,85)", "LineTo(197,85)"}},
        {"work arriving down, width 2", true, 2, {{104, 91}, {104, 50}, {196, 50}, {196, 91}},
         {"MoveTo(196,91)", "LineTo(193,79)", "LineTo(196,79)", "LineTo(199,79)"}},
        {"work arriving level", true, 1, {{109, 100}, {109, 100}, {191, 100}, {191, 100}},
         {"MoveTo(191,100)", "LineTo(185,99)", "LineTo(185,100)", "LineTo(185,101)"}},
        {"work arriving up, width 3", true, 3, {{104, 109}, {104, 150}, {196, 150}, {196, 109}},
         {"MoveTo(196,109)", "LineTo(192,127)", "LineTo(196,127)", "LineTo(200,127)"}},
        {"dummy straight down", false, 1, {{100, 109}, {100, 109}, {100, 109}, {100, 191}},
         {"MoveTo(100,191)", "LineTo(99,185)", "LineTo(100,185)", "LineTo(101,185)"}},
        {"dummy straight up", false, 1, {{100, 191}, {100, 191}, {100, 191}, {100, 109}},
         {"MoveTo(100,109)", "LineTo(99,115)", "LineTo(100,115)", "LineTo(101,115)"}},
        {"dummy on its nodes' row", false, 1, {{109, 100}, {109, 100}, {191, 100}, {191, 100}},
         {"MoveTo(191,100)", "LineTo(185,99)", "LineTo(185,100)", "LineTo(185,101)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRecordingDC dc;
        if (row.work)
            DrawWorkArrowhead(&dc, row.points, row.width, RGB(255, 0, 0));
        else
            DrawRelationArrowhead(&dc, row.points, RGB(0, 0, 255));
        std::vector<std::string> path;
        // Pens, brushes and path calls are left out here, so the outline can be compared by
        // itself.
        for (const std::string& call : dc.GetCalls()) {
            if (call.rfind("MoveTo(", 0) == 0 || call.rfind("LineTo(", 0) == 0)
                path.push_back(call);
        }
        EXPECT_EQ(path, row.path);
        // The outline has no line back to the apex; closing the figure adds it. The path is
        // stroked and filled once, so the head is one solid shape.
        EXPECT_EQ(dc.FindCalls("CloseFigure").size(), 1u);
        EXPECT_EQ(dc.FindCalls("StrokeAndFillPath").size(), 1u);
    }
}

TEST(ArrowDrawingTest, ZigzagRunsWholeWavesThenReturnsToTheBase)
{
    struct Row {
        const char* name;
        int x1;
        int x2;
        std::vector<std::string> calls;
    };
    // The base line is y 10, the height 2 and the wavelength 8. A wave rises after a quarter, at
    // 2, falls to 12 at 6 and is back on the base at 8. From 0 to 20 there is room for two whole
    // waves, ending at 16, and the rest to 20 is straight. At 23 a third wave would end at 24, so
    // it is left out. With no whole wave the line to the start point has no length and one
    // straight stroke follows.
    const std::vector<Row> rows = {
        {"two wavelengths", 0, 20,
         {"MoveTo(0,10)", "LineTo(2,8)", "LineTo(6,12)", "LineTo(10,8)", "LineTo(14,12)", "LineTo(16,10)",
          "LineTo(20,10)"}},
        {"shorter than a wavelength: straight", 0, 7, {"MoveTo(0,10)", "LineTo(0,10)", "LineTo(7,10)"}},
        {"one wave with room for its last quarter", 0, 9,
         {"MoveTo(0,10)", "LineTo(2,8)", "LineTo(6,12)", "LineTo(8,10)", "LineTo(9,10)"}},
        {"no room for the last wave", 0, 23,
         {"MoveTo(0,10)", "LineTo(2,8)", "LineTo(6,12)", "LineTo(10,8)", "LineTo(14,12)", "LineTo(16,10)",
          "LineTo(23,10)"}},
        {"nothing backwards", 20, 20, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRecordingDC dc;
        DrawZigzagLine(row.x1, row.x2, 10, 2, 8, &dc);
        EXPECT_EQ(dc.GetCalls(), row.calls);
    }
}

TEST(ArrowDrawingTest, SegmentsAreCutToTheRectangle)
{
    struct Row {
        const char* name;
        CPoint a;
        CPoint b;
        BOOL inside;
        CPoint ca;
        CPoint cb;
    };
    // The right and bottom edges count as inside for the cut ends: 900 is cut to 110, not 109. The
    // ends keep their order, so a segment running right to left still does. When nothing lies
    // inside, the function returns FALSE and both points keep their old values.
    const CRect rect(10, 20, 110, 120);
    const std::vector<Row> rows = {
        {"inside", {20, 50}, {90, 50}, TRUE, {20, 50}, {90, 50}},
        {"over both sides", {-500, 50}, {900, 50}, TRUE, {10, 50}, {110, 50}},
        {"right to left", {900, 50}, {0, 50}, TRUE, {110, 50}, {10, 50}},
        {"above", {20, 5}, {90, 5}, FALSE, {20, 5}, {90, 5}},
        {"left of it", {-50, 50}, {5, 50}, FALSE, {-50, 50}, {5, 50}},
        {"vertical through", {50, 0}, {50, 500}, TRUE, {50, 20}, {50, 120}},
        {"diagonal corner to corner", {0, 10}, {120, 130}, TRUE, {10, 20}, {110, 120}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPoint a = row.a;
        CPoint b = row.b;
        EXPECT_EQ(ClipSegmentToRect(rect, a, b), row.inside);
        EXPECT_EQ(P(a), P(row.ca));
        EXPECT_EQ(P(b), P(row.cb));
    }
}

TEST(ArrowLabelsTest, SlotsShareTheHorizontalPartAmongTheBusierSide)
{
    CArrowSetting setting;
    setting.CreateDefaultLabels();
    bool used[CArrowLabelPainter::kSlots];
    // A slot takes up room when its label has a field chosen, whatever text it will show.
    for (int i = 0; i < CArrowLabelPainter::kSlots; ++i)
        used[i] = setting.m_labels.GetAt(i)->GetField() != CArrowLabelPainter::kNoField;
    // Name and code above, the planned duration below.
    EXPECT_EQ(CArrowLabelPainter::SlotWidth(used, {104, 50}, {196, 50}), 46);

    const bool none[CArrowLabelPainter::kSlots] = {};
    EXPECT_EQ(CArrowLabelPainter::SlotWidth(none, {104, 50}, {196, 50}), 0);
    const bool all[CArrowLabelPainter::kSlots] = {true, true, true, true, true, true};
    // Slots 0 to 2 stand above the line and 3 to 5 below. The horizontal part is 196 - 104 = 92
    // long and is divided by the larger number of used slots on one side: 92 / 2 = 46 for the
    // default labels, 92 / 3 = 30 with all in use, and nothing when no slot is used.
    EXPECT_EQ(CArrowLabelPainter::SlotWidth(all, {104, 50}, {196, 50}), 30);
    // One used slot gets the whole 92, and the ends given in reverse order show that the length is
    // taken without its sign.
    const bool belowOnly[CArrowLabelPainter::kSlots] = {false, false, false, false, true, false};
    EXPECT_EQ(CArrowLabelPainter::SlotWidth(belowOnly, {196, 50}, {104, 50}), 92);

    // On either side the slots come in the order centre, left, right. The centre is (104 + 196) /
    // 2 = 150, the outer ones stand 2 inside the ends, and the rows are 5 above and 5 below the
    // line.
    const std::vector<std::string> anchors = {"(150,45)", "(106,45)", "(194,45)", "(150,55)", "(106,55)", "(194,55)"};
    for (int i = 0; i < CArrowLabelPainter::kSlots; ++i)
        EXPECT_EQ(P(CArrowLabelPainter::SlotAnchor(i, {104, 50}, {196, 50})), anchors[static_cast<size_t>(i)]) << i;
}

TEST(ArrowLabelsTest, AboveSlotsAreLiftedByTheirHeightAndCentreAndRightSlotsShiftedLeft)
{
    CArrowSetting setting;
    for (int i = 0; i < CArrowLabelPainter::kSlots; ++i) {
        auto* label = new CTextShow;
        label->SetField(1);
        setting.m_labels.Add(label);
    }
    CRecordingDC dc;
    // Two bytes of 6 pixels each, lines 12 high.
    dc.SetTextMetricsForTest(6, 12, 12, 10);
    CArrowLabelPainter painter(&dc, setting.m_labels);
    const CString text("AB");
    const CString* texts[CArrowLabelPainter::kSlots] = {&text, &text, &text, &text, &text, &text};
    painter.Draw(texts, {104, 50}, {196, 50});
    // The text is 12 wide and 12 high. Above the line the anchor at 45 is the bottom edge, so the
    // text starts at 33; below, the anchor at 55 is already the top. Centre slots move left by
    // half the width, 150 - 6 = 144, and right slots by all of it, 194 - 12 = 182.
    const std::vector<std::string> drawn = {
        "DrawText(\"AB\",(144,33,156,45),16)", "DrawText(\"AB\",(106,33,118,45),16)",
        "DrawText(\"AB\",(182,33,194,45),16)", "DrawText(\"AB\",(144,55,156,67),16)",
        "DrawText(\"AB\",(106,55,118,67),16)", "DrawText(\"AB\",(182,55,194,67),16)",
    };
    std::vector<std::string> calls;
    // DrawText is also called with other flags for these labels; the comparison keeps the calls
    // whose flags are 16.
    for (const std::string& call : dc.FindCalls("DrawText(")) {
        if (call.find(",16)") != std::string::npos)
            calls.push_back(call);
    }
    EXPECT_EQ(calls, drawn);
}

TEST(ArrowLabelsTest, LabelsThatCannotReachTheClipBoxAreNotMeasured)
{
    CArrowSetting setting;
    setting.CreateDefaultLabels();
    CRecordingDC dc;
    dc.SetTextMetricsForTest(6, 12, 12, 10);
    dc.IntersectClipRect(0, 0, 300, 300);
    CArrowLabelPainter painter(&dc, setting.m_labels);
    const CString name("Name");
    const CString* texts[CArrowLabelPainter::kSlots] = {&name, nullptr, nullptr, nullptr, nullptr, nullptr};
    // The first line lies to the right of the box and the second far below it. Not one DrawText
    // call may come from them, so the decision has to be made before the text is measured.
    painter.Draw(texts, {1104, 50}, {1196, 50});
    painter.Draw(texts, {104, 500}, {196, 500});
    EXPECT_TRUE(dc.FindCalls("DrawText(").empty());
    painter.Draw(texts, {104, 320}, {196, 320});
    // One text is given, yet two calls are expected, since a label that is kept makes DrawText run
    // twice.
    EXPECT_EQ(dc.FindCalls("DrawText(").size(), 2u) << "a label just below the box reaches into it";
}

TEST(ScaleArrowViewTest, NodeNumbersShrinkWithTheirDigits)
{
    struct Row {
        int rx;
        int ry;
        int digits;
        int points;
    };
    // Two digits at radius 24 give 24, not 25: the factor is held in single
    // precision.
    const std::vector<Row> rows = {{9, 9, 1, 11},   {9, 9, 2, 9},    {9, 9, 3, 6},   {24, 24, 1, 30},
                                   {24, 24, 2, 24}, {24, 24, 3, 16}, {9, 24, 2, 9},  {30, 12, 1, 15}};
    // The smaller radius decides: 9 by 24 gives the same size as 9 by 9. One digit gets five
    // quarters of it, cut to a whole number, so 9 gives 11 from 11.25 and 12 gives 15. More digits
    // get a smaller share so that the number still fits.
    for (const Row& row : rows)
        EXPECT_EQ(CScaleArrowView::NodeNumberPointSize(row.rx, row.ry, row.digits), row.points)
            << row.rx << "," << row.ry << " with " << row.digits << " digits";
}

// The crossings of a leg as the plain reading finds them: every node and
// every line looked at in list order, then sorted by y keeping that order.
std::vector<std::string> ScannedCrossings(const CArrowGeometry& geometry, const Network& net, int x, int y1, int y2,
                                          int sx, int sy)
{
    const int ry = geometry.m_nRadiusY;
    std::vector<CCrossPoint> found;
    // The leg as a thin rectangle, a pixel to either side of x and a pixel short at both ends, so
    // that a node which merely touches an end is not met.
    CRect band(x - 1, std::min(y1, y2) + 1, x + 1, std::max(y1, y2) - 1);
    for (INT_PTR i = 0; i < net.nodeList.GetSize(); ++i) {
        const CNode* node = net.nodeList.GetAt(i);
        if (node->m_bDeleted)
            continue;
        const CRect rect = geometry.NodeRect(*node, sx, sy);
        const int cy = rect.CenterPoint().y;
        CRect meet;
        // A node whose centre is within a radius of either end is taken as the node the leg starts
        // from or runs to, and an arrow does not bridge its own nodes.
        if (std::abs(cy - y1) > ry && std::abs(cy - y2) > ry && meet.IntersectRect(&rect, &band))
            found.push_back({CCrossPoint::kindNode, rect.CenterPoint().x, cy});
    }
    for (INT_PTR i = 0; i < net.lineList.GetSize(); ++i) {
        const CLine* line = net.lineList.GetAt(i);
        if (line->m_bDeleted)
            continue;
        CArrowPoints p;
        // The points are read without checking the result, which holds because Join gives each
        // line in these networks both nodes. Dummy lines are measured by the work arrow rule too,
        // so the index has to do the same.
        geometry.GetWorkLinePoints(*line, p, sx, sy);
        const int y = line->m_nY - sy;
        // The comparisons are strict on both axes: a row at the very end of the leg, or a line
        // that bends exactly at x, is not crossed.
        if (y > std::min(y1, y2) && y < std::max(y1, y2) && std::min(p.fromBend.x, p.toBend.x) < x &&
            x < std::max(p.fromBend.x, p.toBend.x))
            found.push_back({CCrossPoint::kindLine, x, y});
    }
    // Nodes were collected before lines, so at equal y the stable sort puts nodes first and keeps
    // list order within each kind. The index has to return ties in the same order.
    std::stable_sort(found.begin(), found.end(), [](const CCrossPoint& a, const CCrossPoint& b) { return a.y < b.y; });
    std::vector<std::string> out;
    for (const CCrossPoint& c : found)
        out.push_back(std::to_string(c.m_nKind) + "@" + std::to_string(c.x) + "," + std::to_string(c.y));
    return out;
}

TEST(CrossingIndexTest, FindsWhatAScanOfEveryNodeAndLineFinds)
{
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Network net;
        PlainGeometry geometry;
        // Both radii run from 4 to 15 and are drawn independently, so the nodes are mostly
        // ellipses and not circles.
        geometry.m_nRadiusX = 4 + static_cast<int>(random() % 12);
        geometry.m_nRadiusY = 4 + static_cast<int>(random() % 12);
        const int spacing = 25 + static_cast<int>(random() % 30);
        // Nodes on rows (some sharing a place), lines between them on rows,
        // overlapping one another, some without a row or marked deleted.
        for (int i = 0; i < 40; ++i) {
            CNode* node = net.Node(static_cast<int>(random() % 400), spacing * static_cast<int>(random() % 10));
            node->m_bDeleted = random() % 15 == 0;
        }
        for (int i = 0; i < 60; ++i) {
            CNode* a = net.nodeList.GetAt(static_cast<INT_PTR>(random() % 40));
            CNode* b = net.nodeList.GetAt(static_cast<INT_PTR>(random() % 40));
            // Legs start no higher than row 0, so a line on row -1 lies above them and may not be
            // reported. Both ends can turn out to be the same node.
            const int y = random() % 8 == 0 ? -1 : spacing * static_cast<int>(random() % 10);
            CLine* line = net.Join(a, b, y, random() % 2 == 0);
            line->m_bDeleted = random() % 15 == 0;
        }
        CCrossingIndex index;
        // The index is built after the deletion marks are set and without a scroll position. The
        // 60 legs that follow then ask it at different scroll positions, so one index has to serve
        // them all.
        index.Build(geometry, net.nodeList, net.lineList);
        for (int leg = 0; leg < 60; ++leg) {
            // The scroll offset is taken off x, y1 and y2, so the leg is given in window
            // coordinates, as the drawing code would give it. y1 may lie above or below y2.
            const int sx = static_cast<int>(random() % 3) * 40;
            const int sy = static_cast<int>(random() % 3) * 30;
            const int x = static_cast<int>(random() % 420) - sx;
            const int y1 = static_cast<int>(random() % (spacing * 10)) - sy;
            const int y2 = static_cast<int>(random() % (spacing * 10)) - sy;
            auto text = [](const CCrossPoint& c) {
                return std::to_string(c.m_nKind) + "@" + std::to_string(c.x) + "," + std::to_string(c.y);
            };
            const std::vector<std::string> scanned = ScannedCrossings(geometry, net, x, y1, y2, sx, sy);
            SCOPED_TRACE("leg at " + std::to_string(x) + " from " + std::to_string(y1) + " to " + std::to_string(y2) +
                         " scrolled " + std::to_string(sx) + "," + std::to_string(sy));
            std::vector<CCrossPoint> found;
            index.FindCrossings(x, y1, y2, sx, sy, found);
            std::vector<std::string> got;
            for (const CCrossPoint& c : found)
                got.push_back(text(c));
            // The order is compared as well as the contents. The test stops at the first
            // difference, because the window checks below take the index's own full answer as
            // their base.
            ASSERT_EQ(got, scanned);

            // A window shows the crossings within it; the one before it is
            // the last one the leg passes on its way there.
            const int top = static_cast<int>(random() % (spacing * 10)) - sy;
            const int bottom = top + static_cast<int>(random() % 150);
            // found still holds the full answer from the call before, so this also requires the
            // index to replace the contents and not to append to them.
            index.FindCrossings(x, y1, y2, sx, sy, found, top, bottom);
            std::vector<std::string> inWindow;
            std::string before;
            for (const CCrossPoint& c : found)
                inWindow.push_back(text(c));
            std::vector<std::string> expected;
            std::vector<CCrossPoint> all;
            index.FindCrossings(x, y1, y2, sx, sy, all);
            for (const CCrossPoint& c : all) {
                // Both edges of the window belong to it.
                if (c.y >= top && c.y <= bottom)
                    expected.push_back(text(c));
            }
            EXPECT_EQ(inWindow, expected);
            const bool down = y1 < y2;
            // A leg going down enters the window at its top, one going up at its bottom, so the
            // crossing just before the window lies above or below it accordingly.
            const int limit = down ? top : bottom;
            std::string expectedBefore;
            if (down) {
                // all is sorted by y, so the last match to overwrite the text is the nearest. With
                // crossings at 40, 90 and 130 and a window from 100 to 120, a leg going down gets
                // 90, and one going up, read from the end, gets 130.
                for (const CCrossPoint& c : all)
                    if (c.y < limit)
                        expectedBefore = text(c);
            } else {
                for (auto it = all.rbegin(); it != all.rend(); ++it)
                    if (it->y > limit)
                        expectedBefore = text(*it);
            }
            CCrossPoint last{};
            // When no crossing lies before the limit the call returns false, before stays empty,
            // and the expected text has to be empty too.
            if (index.FindCrossingBefore(x, y1, y2, sx, sy, limit, last))
                before = text(last);
            EXPECT_EQ(before, expectedBefore) << "limit " << limit;
        }
    }
}

// A leg at x 150 from y 20 to y 180 passing a work arrow's row at y 100 and
// a node centred 3 pixels right of it at y 140.
struct BridgeFixture {
    BridgeFixture()
    {
        net.Join(net.Node(100, 100), net.Node(200, 100), 100);
        net.Node(153, 140);
        geometry.m_nRadiusX = 9;
        geometry.m_nRadiusY = 9;
        // Build takes the radii from the geometry, so they are set first, and both nodes and line
        // have to be in the network by now.
        index.Build(geometry, net.nodeList, net.lineList);
    }
    Network net;
    PlainGeometry geometry;
    CCrossingIndex index;
};

std::vector<std::string> PathCalls(const CRecordingDC& dc)
{
    std::vector<std::string> out;
    for (const std::string& call : dc.GetCalls()) {
        // The comparison covers the path calls in the order they were made; pens and other
        // settings are dropped.
        for (const char* prefix : {"MoveTo(", "LineTo(", "Arc(", "EndPath", "BeginPath"}) {
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        }
    }
    return out;
}

TEST(ArrowDrawingTest, SolidLegsBulgeAroundCrossedRowsAndNodes)
{
    BridgeFixture f;
    struct Row {
        const char* name;
        int y1;
        int y2;
        std::vector<std::string> calls;
    };
    // Going down, the line stops at 95, and an ellipse 4 wide and 6 high about (150,100) bridges
    // the row. The node's arc has its radius plus 3: 153 - 12 = 141 to 165 across, 128 to 152
    // down. Arc does not move the pen, so a MoveTo to the far end follows, 106 going down and 94
    // going up. The call starts from the current position and ends after the last bridge; the rest
    // of the way to y2 is not among its calls.
    const std::vector<Row> rows = {
        {"down", 20, 180,
         {"LineTo(150,95)", "Arc(146,94,154,106,150,94,150,106)", "MoveTo(150,106)", "LineTo(150,107)",
          "LineTo(150,129)", "Arc(141,128,165,152,150,128,150,152)", "MoveTo(150,152)", "LineTo(150,151)"}},
        {"up", 180, 20,
         {"LineTo(150,151)", "Arc(141,128,165,152,150,128,150,152)", "MoveTo(150,128)", "LineTo(150,129)",
          "LineTo(150,105)", "Arc(146,94,154,106,150,94,150,106)", "MoveTo(150,94)", "LineTo(150,93)"}},
        {"a node within a radius of the leg's end is its own", 20, 135,
         {"LineTo(150,95)", "Arc(146,94,154,106,150,94,150,106)", "MoveTo(150,106)", "LineTo(150,107)"}},
        {"no length", 60, 60, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRecordingDC dc;
        DrawLegWithBridges(&dc, f.index, 150, row.y1, row.y2, 0, 0);
        EXPECT_EQ(PathCalls(dc), row.calls);
    }

    // Right of the node's centre the bridge goes round its other side.
    CRecordingDC dc;
    // GDI draws an arc counterclockwise from its start to its end. From top to bottom it passes on
    // the left; with the two points swapped, as here for x 157 against the centre at 153, it
    // passes on the right.
    DrawLegWithBridges(&dc, f.index, 157, 120, 180, 0, 0);
    EXPECT_EQ(dc.FindCalls("Arc("), std::vector<std::string>{"Arc(141,128,165,152,157,152,157,128)"});

    // Out of the clip box nothing is drawn at all.
    CRecordingDC clipped;
    // The box begins at x 300, far to the right of the leg and its bridges, so the leg can be
    // dismissed as a whole.
    clipped.IntersectClipRect(300, 0, 400, 400);
    DrawLegWithBridges(&clipped, f.index, 150, 20, 180, 0, 0);
    EXPECT_TRUE(PathCalls(clipped).empty());
}

TEST(ArrowDrawingTest, DashedLegsStrokeTheDashBeforeEachBridge)
{
    BridgeFixture f;
    CRecordingDC dc;
    static const int pattern[] = {3, 3, 3, 3, 3, 3};
    CDashLine dash(&dc, pattern, 6);
    // The caller opens the path and puts the dash at the start of the leg before the call; the
    // drawing relies on both.
    dc.BeginPath();
    dash.MoveTo(150, 20);
    DrawDashedLegWithBridges(&dc, dash, RGB(0, 0, 255), f.index, 150, 20, 180, 0, 0, FALSE);
    // The row is bridged by a circle here, 100 - 5 = 95 to 105, where solid legs have a narrower
    // ellipse. The node's arc has the same box as on a solid leg.
    const std::vector<std::string> arcs = dc.FindCalls("Arc(");
    // A circle of radius 5 over the row; the node arc always from its top.
    EXPECT_EQ(arcs, (std::vector<std::string>{"Arc(145,95,155,105,150,95,150,105)",
                                              "Arc(141,128,165,152,150,128,150,152)"}));
    // The path is ended before each of the two bridges, so that the dashes so far are stroked and
    // the arc is drawn apart from them, and a new one is begun after it. With the test's own that
    // makes three begun and two ended: the last path is still open for the caller to finish.
    EXPECT_EQ(dc.FindCalls("EndPath").size(), 2u);
    EXPECT_EQ(dc.FindCalls("BeginPath").size(), 3u);
    // The dash stops 4 above the row and resumes 4 below it.
    const std::vector<std::string> calls = PathCalls(dc);
    // The two calls straight after the first arc show the order: a fresh path first, then the move
    // to where the dashes go on.
    const auto firstArc = std::find(calls.begin(), calls.end(), arcs[0]);
    ASSERT_NE(firstArc, calls.end());
    EXPECT_EQ(*(firstArc + 1), "BeginPath()");
    EXPECT_EQ(*(firstArc + 2), "MoveTo(150,104)");
}

TEST(DashLineSkipTest, SkippingLeavesThePatternWhereDrawingWouldHaveLeftIt)
{
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        // Between 1 and 6 entries of 1 to 7 pixels, so patterns with an odd number of entries are
        // tried as well.
        const int count = 1 + static_cast<int>(random() % 6);
        std::vector<int> pattern;
        for (int i = 0; i < count; ++i)
            pattern.push_back(1 + static_cast<int>(random() % 7));
        auto point = [&] { return CPoint(static_cast<int>(random() % 400) - 200, static_cast<int>(random() % 400) - 200); };
        CPoint p0 = point();
        // Half of the first stretches are level and half run in any direction, so skipping has to
        // measure slanted lengths just as drawing does.
        CPoint p1 = random() % 2 == 0 ? CPoint(p0.x, point().y) : point();
        const CPoint p2 = point();
        // Passes the first stretch by Skip or by LineTo, then draws the second and returns its
        // calls. They agree when both ways leave the same position, the same pattern entry and the
        // same remainder of that entry.
        auto continuation = [&](bool skip) {
            CRecordingDC dc;
            CDashLine dash(&dc, pattern.data(), count);
            dash.MoveTo(p0);
            if (skip)
                dash.Skip(p1.x, p1.y);
            else
                dash.LineTo(p1);
            // Drops what LineTo drew on the first stretch, which Skip does not draw, so that the
            // second stretch alone is compared.
            dc.ClearCalls();
            dash.LineTo(p2);
            return dc.GetCalls();
        };
        ASSERT_EQ(continuation(true), continuation(false)) << "round " << round;
    }
}

TEST(DashLineSkipTest, DashedStretchesDrawOnlyWhatTheClipBoxShowsAndLookTheSame)
{
    std::mt19937 random(5);
    static const int pattern[] = {5, 2, 3, 1, 5, 2};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Vertical and level legs take turns. across lies between 20 and 79, so the leg's line
        // runs through the clip box, though a leg may end before it reaches it.
        const bool vertical = round % 2 == 0;
        const int across = 20 + static_cast<int>(random() % 60);
        const int from = static_cast<int>(random() % 3000) - 1500;
        const int to = static_cast<int>(random() % 3000) - 1500;
        const CRect clip(10, 10, 90, 90);
        // Draws the same leg with or without the cut to the clip box, and returns the pixels
        // covered inside the box together with the number of calls made.
        auto draw = [&](bool whole) {
            SetDrawWholeLegs(whole);
            CRecordingDC dc(100, 100);
            dc.IntersectClipRect(&clip);
            CDashLine dash(&dc, pattern, 6);
            const CPoint a = vertical ? CPoint(across, from) : CPoint(from, across);
            const CPoint b = vertical ? CPoint(across, to) : CPoint(to, across);
            dash.MoveTo(a);
            DashTo(&dc, dash, a, b);
            // The switch is not tied to this device context, so it is turned back off here; left
            // on, it would change the next drawing.
            SetDrawWholeLegs(false);
            // The dashes as the pixels they cover inside the box.
            std::vector<std::string> covered;
            // at follows the pen from call to call, because a LineTo names just its end point.
            CPoint at = a;
            for (const std::string& call : dc.GetCalls()) {
                int x = 0;
                int y = 0;
                if (std::sscanf(call.c_str(), "MoveTo(%d,%d)", &x, &y) == 2) {
                    at = CPoint(x, y);
                } else if (std::sscanf(call.c_str(), "LineTo(%d,%d)", &x, &y) == 2) {
                    // Dashes may run either way along the leg, so the ends are put in order before
                    // the pixels between them are counted.
                    const int lo = vertical ? std::min(at.y, y) : std::min(at.x, x);
                    const int hi = vertical ? std::max(at.y, y) : std::max(at.x, x);
                    for (int v = lo; v <= hi; ++v) {
                        const CPoint p = vertical ? CPoint(across, v) : CPoint(v, across);
                        // A line leaves out its last point.
                        if (clip.PtInRect(p) && !(p == CPoint(x, y)))
                            covered.push_back(P(p));
                    }
                    at = CPoint(x, y);
                }
            }
            // Sorting makes the comparison depend on which pixels are covered and not on the order
            // in which they were drawn.
            std::sort(covered.begin(), covered.end());
            return std::make_pair(covered, dc.GetCalls().size());
        };
        const auto clipped = draw(false);
        const auto whole = draw(true);
        EXPECT_EQ(clipped.first, whole.first);
        // One run of the pattern is 18 pixels long, so the 80 pixel box holds fewer than five,
        // while a leg of up to 2999 pixels holds as many as 166. A bound of 60 calls leaves room
        // for the dashes at the edges but fails if long legs are drawn whole.
        EXPECT_LE(clipped.second, 60u) << "only the dashes near the box are drawn";
    }
}

} // namespace
