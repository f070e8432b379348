// The logic arrow view: node columns by logic level, the drawing size, the
// arrows' points and what the hit test finds on them, the dashed dummy
// arrows and their labels, the status panes, and a paint that visits only
// what its clip box shows.

#include <algorithm>

#include "platform/ui/RecordingDC.h"
#include "tests/diagrams/ArrowViewFixture.h"
#include "tests/support/gui/PixelProbe.h"

namespace arrowviewtest {
namespace {

// Builds small networks of works through the fixture's builder, opens an arrow view on them and
// checks exact pixels, hit states, recorded drawing calls and status texts. The expected numbers
// rest on a shared geometry: columns 100 pixels wide with nodes at their middle, rows at y 50, 100
// and 150, and nodes of radius 9. Works are normally added before OpenView, and the fixture's
// MoveTo then drives the hit state that the view keeps between mouse moves. Direct HitTest calls
// fill a state of the test's own, but the relations found are read from the view's hit records.
class ArrowViewTest : public ArrowViewFixture {
protected:
    // A, B and E side by side, C after A, D after A and B, F after A and E.
    // A's end node stands in column 1 at (150, 50); the dummies from it run
    // straight down to D's start at (150, 100) and to F's at (150, 150).
    void BuildFan(double lagToD = 0.0)
    {
        // The order of adding matters: it puts A, B and E on rows 1 to 3, which the fixed
        // coordinates in the tests rely on. With no lag the longest chain is 5 + 2 = 7 days.
        builder.Add("A", 5);
        builder.Add("B", 3);
        builder.Add("E", 3);
        builder.Add("C", 2, {{"A"}});
        builder.Add("D", 2, {{"A", relationFS, lagToD}, {"B"}});
        builder.Add("F", 2, {{"A"}, {"E"}});
    }
    // Finds a dummy by node identity: its to-node must be the very node where the given work's
    // arrow starts. The first match wins, and nullptr means no dummy leads there, so callers
    // assert on the result before using it.
    CRelatLine* DummyInto(const char* code)
    {
        for (CRelatLine* dummy : Dummies()) {
            if (dummy->GetToNode() == Arrow(code).GetFromNode())
                return dummy;
        }
        return nullptr;
    }
};

// A node's centre is its column's right edge less half the width, the half rounded down. For width
// 45, level 0 gives 45 - 22 = 23 and level 2 gives 135 - 22 = 113. The drawing is three columns
// wide because the levels run from 0 to 2.
TEST_F(ArrowViewTest, NodesStandInTheColumnsOfTheirLevels)
{
    builder.Add("A", 5);
    builder.Add("B", 3, {{"A"}});
    OpenView();
    const CNode* start = Arrow("A").GetFromNode();
    const CNode* end = Arrow("B").GetToNode();
    ASSERT_EQ(start->m_nLevel, 0);
    ASSERT_EQ(end->m_nLevel, 2);
    struct Case {
        const char* name;
        int width;
        int startX;
        int endX;
        int drawingWidth;
    };
    const std::vector<Case> cases = {
        {"default column width", 100, 50, 250, 300},
        {"narrower columns", 60, 30, 150, 180},
        {"odd width halves down", 45, 23, 113, 135},
    };
    // The node pointers were taken before the loop, so the updates must move the existing nodes
    // and not replace them. The y values come from the nodes themselves, which leaves x as the
    // thing tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrows().SetLogicLineLength(c.width);
        doc.UpdateAllViews(nullptr);
        EXPECT_EQ(CentreOf(start), CPoint(c.startX, start->m_nY));
        EXPECT_EQ(CentreOf(end), CPoint(c.endX, end->m_nY));
        EXPECT_EQ(view->GetDrawingSize().cx, c.drawingWidth);
        EXPECT_EQ(view->GetScrollPos(SB_HORZ), 0);
    }
}

TEST_F(ArrowViewTest, ADrawingWithoutExtentTakesTheWindowsSize)
{
    OpenView(640, 380);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->GetDrawingSize(), client.Size()) << "no nodes";

    builder.Add("A", 5);
    builder.Add("B", 3, {{"A"}});
    // Levels are overwritten directly and no update follows, so GetDrawingSize must work from the
    // levels as they stand when it is called.
    for (INT_PTR i = 0; i < Project().m_arrDisplayNodes.GetSize(); ++i)
        Project().m_arrDisplayNodes.GetAt(i)->m_nLevel = 0;
    EXPECT_EQ(view->GetDrawingSize().cx, 100) << "every node at level 0: one column";
}

// One work whose nodes sit on row 2 while its arrow stays on row 1.
TEST_F(ArrowViewTest, AWorkArrowIsHitByQuarterColumnsOfItsRow)
{
    builder.Add("A", 5);
    OpenView();
    // Both nodes go to y 100 while the arrow keeps y 50, so the arrow needs a leg at each end. On
    // one row the legs would vanish and the bends could not be told from the end points.
    Project().MoveNodeToRow(Arrow("A").GetFromNode(), 2);
    Project().MoveNodeToRow(Arrow("A").GetToNode(), 2);
    ASSERT_EQ(Arrow("A").m_nY, 50);
    CPoint from, to, fromBend, toBend;
    // Half of radius 9 rounds down to 4, giving x 50 + 4 = 54 and 150 - 4 = 146. The top of the
    // ellipse is 100 - 9 = 91, and the bends lie on the arrow's own row at 50.
    ASSERT_TRUE(view->GetWorkArrowPoints(&Arrow("A"), from, to, fromBend, toBend, 0, 0));
    EXPECT_EQ(from, CPoint(54, 91)) << "half a radius right, at the top of the ellipse";
    EXPECT_EQ(fromBend, CPoint(54, 50));
    EXPECT_EQ(toBend, CPoint(146, 50));
    EXPECT_EQ(to, CPoint(146, 91));
    // The last two arguments are the scroll offsets and are subtracted: 54 - 20 = 34 and 50 - 10 =
    // 40.
    ASSERT_TRUE(view->GetWorkArrowPoints(&Arrow("A"), from, to, fromBend, toBend, 20, 10));
    EXPECT_EQ(fromBend, CPoint(34, 40)) << "scrolled";

    struct Case {
        const char* name;
        CPoint at;
        int kind;
    };
    // A quarter is 25 pixels of the 100-pixel column, measured from the bends at 54 and 146. So
    // the first part reaches x 79, the last begins after 121, and what lies between is the middle.
    const std::vector<Case> cases = {
        {"first quarter to its end", {79, 50}, 3},
        {"just past the first quarter", {80, 50}, 5},
        {"middle, 3 pixels off the row", {100, 53}, 5},
        {"4 pixels off the row", {100, 54}, CHitState::kNothing},
        {"last quarter's start is still middle", {121, 50}, 5},
        {"last quarter", {122, 50}, 4},
        {"the leg is no hit", {54, 70}, CHitState::kNothing},
        {"the from node", {50, 100}, 6},
        {"empty ground", {400, 300}, CHitState::kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHitState state;
        state.Reset();
        view->HitTest(c.at.x, c.at.y, state);
        EXPECT_EQ(state.m_nKind, c.kind);
        // The three parts of an arrow differ in kind alone. The feedback rectangle is relative to
        // the anchor: around (100, 50) it covers x 54 to 146 and y 46 to 54.
        if (c.kind >= 3 && c.kind <= 5) {
            EXPECT_EQ(state.m_pWork, &W("A"));
            EXPECT_EQ(state.m_pLine, &Arrow("A"));
            EXPECT_EQ(state.m_ptAnchor, CPoint(100, 50));
            EXPECT_EQ(state.m_rectFeedback, CRect(-46, -4, 46, 4));
        } else if (c.kind == 6) {
            EXPECT_EQ(state.m_pNode, Arrow("A").GetFromNode());
            EXPECT_EQ(state.m_ptAnchor, CPoint(50, 100));
            EXPECT_EQ(state.m_pWork, nullptr);
        }
    }
}

TEST_F(ArrowViewTest, AnUpdateForgetsWhatTheLastHitFound)
{
    BuildFan();
    OpenView();
    MoveTo(MiddleOf("A"));
    ASSERT_EQ(view->GetHitState().m_pWork, &W("A"));
    // This point lies on both dummies leaving A's end node, so two records are held, one of them
    // naming the relation deleted next.
    MoveTo(CPoint(150, 75));
    ASSERT_EQ(view->GetHitRecords().GetSize(), 2);
    // Another view deletes the relations the records name.
    Project().DeleteRelation("A", "D", TRUE);
    // Proves that the relation is really gone before looking at the view. The test calls no update
    // itself, so the deletion must reach the view, or the records would go on pointing at a
    // deleted relation.
    ASSERT_EQ(Predecessors("D"), std::vector<std::string>{"B FS 0"});
    EXPECT_EQ(view->GetHitRecords().GetSize(), 0);
    EXPECT_EQ(view->GetHitState().m_nKind, CHitState::kNothing);
    EXPECT_EQ(view->GetHitState().m_pLine, nullptr);
}

// With no legs the ends lie on the row line, a full radius from the centres: 50 + 9 = 59 and 150 -
// 9 = 141.
TEST_F(ArrowViewTest, AnArrowOnItsNodesRowLeavesAtTheEllipsesEdge)
{
    builder.Add("A", 5);
    OpenView();
    CPoint from, to, fromBend, toBend;
    ASSERT_TRUE(view->GetWorkArrowPoints(&Arrow("A"), from, to, fromBend, toBend, 0, 0));
    EXPECT_EQ(from, CPoint(59, 50));
    EXPECT_EQ(to, CPoint(141, 50));
}

TEST_F(ArrowViewTest, ADummyWithinOneColumnIsAStraightDownwardArrow)
{
    BuildFan();
    OpenView();
    CRelatLine* toD = DummyInto("D");
    ASSERT_NE(toD, nullptr);
    CPoint from, to, fromBend, toBend;
    // Both bends collapse onto the from-point, which leaves one vertical stroke from 50 + 9 = 59
    // down to 100 - 9 = 91.
    ASSERT_TRUE(view->GetRelationLinePoints(toD, from, to, fromBend, toBend, 0, 0));
    EXPECT_EQ(from, CPoint(150, 59));
    EXPECT_EQ(fromBend, CPoint(150, 59));
    EXPECT_EQ(toBend, CPoint(150, 59));
    EXPECT_EQ(to, CPoint(150, 91)) << "the nearer edge of D's start node";

    // The head points down at the to-point: its base lies 6 pixels above.
    CRecordingDC dc(1000, 800);
    view->DrawRelationLine(&dc, toD, 0, 0);
    const std::vector<std::string> calls = dc.GetCalls();
    // The calls are compared as text and in order: the stroke after the move to the tip must be
    // one side of the head, 1 pixel left and 6 up.
    const auto apex = std::find(calls.begin(), calls.end(), "MoveTo(150,91)");
    ASSERT_NE(apex, calls.end());
    EXPECT_EQ(*(apex + 1), "LineTo(149,85)");

    struct Case {
        const char* name;
        CPoint at;
        int kind;
        std::vector<std::string> relations;
    };
    // The dummies overlap from y 59 to 91, and below D's node only the longer one to F goes on.
    // The order of the relations counts, since whole vectors are compared.
    const std::vector<Case> cases = {
        {"where both dummies run", {150, 75}, 7, {"A D", "A F"}},
        {"past D's node only the dummy to F", {150, 120}, 7, {"A F"}},
        {"beside the dummies", {160, 75}, CHitState::kNothing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHitState state;
        state.Reset();
        view->HitTest(c.at.x, c.at.y, state);
        EXPECT_EQ(state.m_nKind, c.kind);
        std::vector<std::string> relations;
        // Records are read from the view after each HitTest. The last case expects none straight
        // after a case that found one, so a hit test must drop the records of the one before.
        for (INT_PTR i = 0; i < view->GetHitRecords().GetSize(); ++i) {
            const CHitRecord* r = view->GetHitRecords().GetAt(i);
            relations.push_back(Text(r->m_pPredecessor->m_strCode) + " " + Text(r->m_pSuccessor->m_strCode));
            EXPECT_EQ(r->m_pLine, nullptr) << "an upright dummy hands no line";
        }
        EXPECT_EQ(relations, c.relations);
    }
}

TEST_F(ArrowViewTest, ADummyShowsItsLagWhereALabelShowsTheDuration)
{
    BuildFan(2.0);
    // Field 11 makes the label show the duration, and a dummy then shows its lag in that place.
    Arrows().m_labels.GetAt(0)->SetField(11);
    OpenView();
    struct Case {
        const char* name;
        const char* into;
        bool shown;
    };
    for (const Case& c : {Case{"a lag of 2 days", "D", true}, Case{"zero lag: no label", "F", false}}) {
        SCOPED_TRACE(c.name);
        CRelatLine* dummy = DummyInto(c.into);
        ASSERT_NE(dummy, nullptr);
        CRecordingDC dc(1000, 800);
        dc.SetTextMetricsForTest(6, 12, 12, 10);
        view->DrawRelationLine(&dc, dummy, 0, 0);
        // The closing quote in the search text makes it match the label 2 exactly, not a longer
        // number that begins with 2.
        EXPECT_EQ(!dc.FindCalls("DrawText(\"2\"").empty(), c.shown);
        EXPECT_EQ(dc.FindCalls("DrawText(\"0\"").size(), 0u);
    }
}

TEST_F(ArrowViewTest, TheStatusPanesNameTheWorkUnderTheCursorOnly)
{
    BuildFan();
    OpenView();
    W("A").m_info.m_strName = "基础";
    struct Case {
        const char* name;
        CPoint at;
        std::vector<std::string> panes; // 1 to 4
    };
    // A's arrow comes first on purpose of order: the empty panes expected afterwards show that
    // leaving a work clears its texts. A lies on the longest chain, hence both floats are 0.
    const std::vector<Case> cases = {
        {"A's arrow", {100, 50}, {"[A]基础", "持续时间:5天", "总时差:0天", "自由时差:0天"}},
        {"a node", {150, 50}, {"", "", "", ""}},
        {"a dummy", {150, 75}, {"", "", "", ""}},
        {"empty ground", {600, 400}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(c.at);
        EXPECT_EQ(Text(services.GetPaneText(0)), "位置X:" + std::to_string(c.at.x) + ",Y:" + std::to_string(c.at.y));
        std::vector<std::string> panes;
        for (int i = 1; i <= 4; ++i)
            panes.push_back(Text(services.GetPaneText(i)));
        EXPECT_EQ(panes, c.panes);
    }
}

TEST_F(ArrowViewTest, TheTotalDurationIsShownOnEveryUpdate)
{
    BuildFan();
    OpenView();
    EXPECT_EQ(Text(services.GetPaneText(5)), "总工期:7天");
    // An hour project whose end lies before its start.
    Project().m_planInfo.m_nTimeUnit = 0;
    // The end is set 1 day before the start, so the difference of -24 hours must be shown as 0.
    Project().m_planInfo.m_dtPlanEnd = Project().m_planInfo.GetPlanStart() - COleDateTimeSpan(1.0);
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(Text(services.GetPaneText(5)), "总工期:0小时");
}

TEST_F(ArrowViewTest, APaintOfPartOfTheWindowDrawsWhatAWholePaintDraws)
{
    // Rows of chains crossing each other's legs, with labels.
    for (int i = 0; i < 18; ++i) {
        // Makes three chains of six works, W0-W3-W6 and so on. Every third work also follows the
        // neighbouring chain, for example W3 after W0 and W1, which brings in relations across
        // rows.
        const std::string code = "W" + std::to_string(i);
        if (i < 3)
            builder.Add(code, 3 + i);
        else if (i % 3 == 0)
            builder.Add(code, 2 + i % 4, {{"W" + std::to_string(i - 3)}, {"W" + std::to_string(i - 2)}});
        else
            builder.Add(code, 2 + i % 4, {{"W" + std::to_string(i - 3)}});
    }
    Arrows().m_labels.GetAt(0)->SetField(11);
    Arrows().m_bEndMark = TRUE;
    OpenView(400, 160);
    const CSize size = view->GetDrawingSize();
    // The drawing must be larger than the 400 x 160 window, or there would be nothing to scroll to
    // and little to leave out of a partial paint.
    ASSERT_GT(size.cx, 500);
    ASSERT_GT(size.cy, 200);
    struct Case {
        const char* name;
        CPoint scroll;
        CRect part;
    };
    const std::vector<Case> cases = {
        {"a band across the first row", {0, 0}, {0, 30, 400, 70}},
        {"the middle, scrolled", {150, 150}, {50, 40, 250, 160}},
        {"a thin column through column 1", {0, 0}, {145, 0, 160, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message carries y in WPARAM and x in LPARAM.
        view->SendMessage(WM_DIAGRAM_SCROLLTO, static_cast<WPARAM>(c.scroll.y), c.scroll.x);
        // This switch belongs to the class, not to one view, so it must be turned off again below.
        // The check in between is an EXPECT, which lets the test run on to that point when it
        // fails.
        CArrowView::SetPaintEverything(true);
        view->Invalidate();
        view->UpdateWindow();
        const std::vector<COLORREF> whole = PixelProbe(*view->GetSurface()).Snapshot();
        EXPECT_GT(PixelProbe(*view->GetSurface()).CountNot(RGB(255, 255, 255), c.part.left, c.part.top, c.part.right,
                                                           c.part.bottom),
                  20)
            << "the part shows some of the diagram";
        CArrowView::SetPaintEverything(false);
        // A stripe painted over first proves the part is painted again.
        {
            CDC* dc = view->GetDC();
            dc->FillSolidRect(&c.part, RGB(255, 0, 255));
            view->ReleaseDC(dc);
        }
        // FALSE asks for no background erase, so the paint itself must cover the stripe, blank
        // ground included.
        view->InvalidateRect(&c.part, FALSE);
        view->UpdateWindow();
        // The whole surface is compared, so the test fails as well if the partial paint changes
        // pixels outside its part.
        EXPECT_TRUE(PixelProbe(*view->GetSurface()).Snapshot() == whole);
    }
}

} // namespace
} // namespace arrowviewtest
