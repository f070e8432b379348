// What the time-scaled view finds under the cursor: the parts of a work
// arrow, the handles of its bar in edit mode, dummy arrows listed in line
// order, nodes, and the cursor each edit mode shows for them.

#include <string>
#include <vector>

#include "diagrams/ScaleArrowCursor.h"
#include "diagrams/SegmentHit.h"
#include "diagrams/LineKinds.h"
#include "model/RelatLine.h"
#include "platform/ui/Messages.h"
#include "tests/diagrams/ScaleArrowInput.h"

namespace scalearrowtest {
namespace {

class ScaleArrowHitTestTest : public ScaleArrowInput {
protected:
    CHitState Hit(int x, int y)
    {
        CHitState state;
        state.Reset();
        view->HitTest(x, y, state);
        return state;
    }
};

std::string CodeOf(const CWork* work) { return work != nullptr ? Text(work->m_strCode) : "-"; }

TEST(SegmentHit, PointsWithinThreePixelsOfTheSegmentHit)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2, px, py;
        BOOL hit;
    };
    const std::vector<Case> cases = {
        {"on a level segment", 0, 10, 20, 10, 5, 10, TRUE},
        {"3 above a level segment", 0, 10, 20, 10, 5, 7, TRUE},
        {"4 below a level segment", 0, 10, 20, 10, 5, 14, FALSE},
        {"at a level segment's far end", 20, 10, 0, 10, 20, 12, TRUE},
        {"past a level segment's end", 0, 10, 20, 10, 21, 10, FALSE},
        {"beside an upright segment", 5, 0, 5, 30, 8, 15, TRUE},
        {"below an upright segment", 5, 0, 5, 30, 5, 31, FALSE},
        {"on a slanted segment", 0, 0, 30, 30, 16, 14, TRUE},
        {"outside a slanted segment's box", 0, 0, 30, 30, 31, 29, FALSE},
        {"far off a slanted segment", 0, 0, 30, 30, 20, 10, FALSE},
        {"on a segment of no length", 7, 7, 7, 7, 8, 7, TRUE},
        {"below a segment of no length", 7, 7, 7, 7, 7, 9, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentHit(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.hit) << c.name;
    // Nearly level lines measure straight up or down.
    EXPECT_DOUBLE_EQ(LineDistance(0, 0, 10000, 5, 20, 3), 3.0);
    EXPECT_NEAR(LineDistance(0, 0, 3, 4, 4, -3), 5.0, 1e-9);
}

TEST_F(ScaleArrowHitTestTest, AWorkArrowIsHitInQuartersOfItsRow)
{
    OpenRaisedArrow();
    Mode(CNetPlanDoc::modeAdd);
    struct Case {
        int x;
        int y;
        int kind;
        const char* work;
    };
    // A's row runs from 104 to 191: quarters of 21 pixels.
    const std::vector<Case> cases = {
        {110, 53, 3, "A"}, {110, 54, 8, "-"},
        // The first segment wins where two meet.
        {125, 50, 3, "A"}, {126, 50, 5, "A"}, {147, 50, 5, "A"}, {170, 47, 5, "A"}, {171, 47, 4, "A"},
        {180, 47, 4, "A"}, {191, 53, 4, "A"},
        // A's nodes; P, arriving at the first, on row 1.
        {100, 25, 6, "-"}, {192, 50, 6, "-"}, {200, 58, 6, "-"}, {80, 25, 5, "P"}, {150, 30, 8, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        const CHitState hit = Hit(c.x, c.y);
        EXPECT_EQ(hit.m_nKind, c.kind);
        EXPECT_EQ(CodeOf(hit.m_pWork), c.work);
    }
    const CHitState middle = Hit(147, 50);
    EXPECT_EQ(middle.m_ptAnchor, CPoint(147, 50));
    EXPECT_EQ(middle.m_rectFeedback, CRect(-43, -4, 43, 4));
    EXPECT_EQ(middle.m_pLine, &Arrow("A"));
    const CHitState node = Hit(200, 50);
    EXPECT_EQ(node.m_pNode, Arrow("A").GetToNode());
    EXPECT_EQ(node.m_ptAnchor, CPoint(200, 50));
}

TEST_F(ScaleArrowHitTestTest, WorkArrowsWinOverDummiesAndDummiesOverNodes)
{
    // A, B and E from the start; C after A, D after A and B, F after A and
    // E: two dummies run down from A's end at x 160, to D's node (160, 150)
    // and on through it to F's (160, 200). X, moved onto row 2, crosses
    // them at y 100.
    DayScale(20);
    Arrows().SetStaggerNodes(FALSE);
    builder.Add("A", 5);
    builder.Add("B", 3);
    builder.Add("E", 3);
    builder.Add("C", 2, {{"A"}});
    builder.Add("D", 2, {{"A"}, {"B"}});
    builder.Add("F", 2, {{"A"}, {"E"}});
    builder.Add("X", 10);
    Project().MoveLineToRow(&Arrow("X"), 2);
    OpenView();
    struct Case {
        const char* name;
        CPoint at;
        int kind;
        const char* work;
        std::vector<std::string> records; // predecessor>successor
    };
    const std::vector<Case> cases = {
        {"work arrow over both dummies", {160, 100}, 5, "X", {}},
        {"two dummies", {160, 120}, 7, "-", {"A>D", "A>F"}},
        {"two dummies over a node", {160, 141}, 7, "-", {"A>D", "A>F"}},
        {"a dummy through a node", {160, 155}, 7, "-", {"A>F"}},
        {"the node beside the dummy", {165, 150}, 6, "-", {}},
        {"nothing", {180, 120}, 8, "-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CHitState hit = Hit(c.at.x, c.at.y);
        EXPECT_EQ(hit.m_nKind, c.kind);
        EXPECT_EQ(CodeOf(hit.m_pWork), c.work);
        std::vector<std::string> records;
        for (INT_PTR i = 0; i < view->GetHitRecords().GetSize(); ++i) {
            const CHitRecord& r = *view->GetHitRecords().GetAt(i);
            records.push_back(CodeOf(r.m_pPredecessor) + ">" + CodeOf(r.m_pSuccessor));
            EXPECT_EQ(r.m_nKind, 5);
            EXPECT_EQ(r.m_ptAnchor, CPoint(0, 0)) << "upright dummies have no anchor";
            EXPECT_EQ(r.m_pLine, nullptr);
        }
        EXPECT_EQ(records, c.records);
    }
}

TEST_F(ScaleArrowHitTestTest, EditModeFindsTheHandlesOfTheDrawnBar)
{
    // A, 5 days from x 100 to 200 after P, its arrow on row 2 from the bend
    // (104, 100) to (191, 100); 40 % done puts its progress point at x 140. A started work after a finished one is on
    // the front line.
    DayScale(20);
    Arrows().SetStaggerNodes(FALSE);
    builder.Add("P", 2);
    builder.Add("A", 5, {{"P"}});
    Progress("P", 2);
    Progress("A", 2);
    OpenView();
    ASSERT_EQ(view->GetFrontLineCandidates().GetSize(), 1);
    struct Case {
        int mode;
        int x;
        int kind;
    };
    const std::vector<Case> cases = {
        {CNetPlanDoc::modeEdit, 100, 0}, {CNetPlanDoc::modeEdit, 105, 0}, {CNetPlanDoc::modeEdit, 106, 3},
        {CNetPlanDoc::modeEdit, 139, 2}, {CNetPlanDoc::modeEdit, 141, 2}, {CNetPlanDoc::modeEdit, 142, 5},
        {CNetPlanDoc::modeEdit, 185, 4}, {CNetPlanDoc::modeEdit, 195, 1}, {CNetPlanDoc::modeEdit, 200, 1},
        {CNetPlanDoc::modeAdd, 104, 3},  {CNetPlanDoc::modeAdd, 140, 5},  {CNetPlanDoc::modeAdd, 180, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " x " << c.x);
        Mode(c.mode);
        const CHitState hit = Hit(c.x, 100);
        EXPECT_EQ(hit.m_nKind, c.kind);
        EXPECT_EQ(CodeOf(hit.m_pWork), "A");
        if (c.kind <= 2) {
            EXPECT_EQ(hit.m_ptAnchor, CPoint(150, 100)) << "the bar's middle";
            EXPECT_EQ(hit.m_rectFeedback, CRect(-50, -4, 50, 4));
        }
    }
}

TEST_F(ScaleArrowHitTestTest, EachModeShowsTheCursorOfItsTable)
{
    const UINT A = IDC_ARROW;
    const UINT K = kKeepCursor;
    struct Row {
        int mode;
        std::vector<UINT> byKind; // kinds 0 to 8
    };
    const std::vector<Row> rows = {
        {CNetPlanDoc::modeView, {K, K, K, K, K, K, K, K, K}},
        {CNetPlanDoc::modeAdd, {A, A, A, 243, 244, 242, 245, A, A}},
        {CNetPlanDoc::modeEdit, {240, 241, 314, 250, 250, 250, K, 250, A}},
        {CNetPlanDoc::modeUnused, {K, K, K, K, K, K, K, K, K}},
        {CNetPlanDoc::modeAdjust, {A, A, A, 242, 242, 242, 242, 242, A}},
        {CNetPlanDoc::modeDelete, {A, A, A, 255, 255, 255, K, 255, A}},
        {CNetPlanDoc::modeFlow, {K, K, K, K, K, K, K, K, K}},
        {CNetPlanDoc::modeInsertRow, {K, K, K, K, K, K, K, K, K}},
    };
    for (const Row& row : rows) {
        for (int kind = 0; kind <= 8; ++kind)
            EXPECT_EQ(GetScaleArrowCursorId(row.mode, kind), row.byKind[static_cast<size_t>(kind)])
                << "mode " << row.mode << " kind " << kind;
    }

    // The pointer over the view takes the cursor through WM_SETCURSOR.
    OpenRaisedArrow();
    struct Case {
        int mode;
        CPoint at;
        UINT cursor;
    };
    constexpr UINT kCross = 32515;
    const std::vector<Case> cases = {
        {CNetPlanDoc::modeAdd, {110, 50}, 243}, {CNetPlanDoc::modeAdd, {185, 50}, 244},
        {CNetPlanDoc::modeAdd, {150, 50}, 242}, {CNetPlanDoc::modeAdd, {100, 25}, 245},
        {CNetPlanDoc::modeDelete, {150, 50}, 255}, {CNetPlanDoc::modeEdit, {100, 31}, kCross},
        {CNetPlanDoc::modeView, {150, 50}, kCross},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.at.x << "," << c.at.y);
        Mode(c.mode);
        MoveTo(300, 300);
        ::SetCursor(AfxLoadCursor(kCross));
        MoveTo(c.at.x, c.at.y);
        EXPECT_EQ(AfxCursorId(GetCursor()), c.cursor);
    }
}
} // namespace
} // namespace scalearrowtest
