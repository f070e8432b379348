// Painting the time-scaled arrow diagram, read back from a recording
// context: the red lines at the first and last node, the nodes, the legs'
// bridges, the progress overlay, the front line, flags and pennant, the
// overview, and pixels that do not change when the paint skips what its
// clip box cannot show.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "model/RelatLine.h"
#include "platform/ui/RecordingDC.h"
#include "tests/diagrams/ScaleArrowFixture.h"
#include "tests/ui/Canvas.h"

namespace scalearrowtest {
namespace {

// Matches the way the recording context writes a point, so that it can be appended to "MoveTo" or
// "LineTo" and compared as text.
std::string Pt(int x, int y)
{
    char text[48];
    std::snprintf(text, sizeof text, "(%d,%d)", x, y);
    return text;
}

// Keeps the order of the calls but drops pens, text and shapes, so a test can compare a path
// without depending on what is selected between its strokes.
std::vector<std::string> MovesAndLines(const CRecordingDC& dc)
{
    std::vector<std::string> out;
    for (const std::string& call : dc.GetCalls()) {
        if (call.rfind("MoveTo(", 0) == 0 || call.rfind("LineTo(", 0) == 0)
            out.push_back(call);
    }
    return out;
}

bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class ScaleArrowDrawingTest : public ScaleArrowFixture {
protected:
    // S, then P and X side by side, Q and Y after P, Z after Y and X, and M,
    // a milestone of no duration, after Q. Y's leg down from P's end passes
    // X's row.
    void BuildBridgeProject()
    {
        // Sets 20 pixels to a day, the factor the progress test multiplies by. Scale and
        // staggering are set before the view is opened, since the tests read node positions from
        // the finished layout.
        DayScale(20);
        Arrows().SetStaggerNodes(FALSE);
        builder.Add("S", 1);
        builder.Add("P", 6, {{"S"}});
        builder.Add("Q", 2, {{"P"}});
        // X's 12 days outlast the 6 + 3 of P and Y, so Z waits for X, and X's arrow still runs
        // along its row at the date where Y's leg comes down from P's end.
        builder.Add("X", 12, {{"S"}});
        builder.Add("Y", 3, {{"P"}});
        builder.Add("Z", 2, {{"Y"}, {"X"}});
        builder.Add("M", 0, {{"Q"}});
        // The type is edited in after the work has been added, and before a test opens the view.
        Edit("M", [](CWork& w) { w.m_nType = CWork::typeMilestone; });
    }

    CPoint Centre(const CNode* node) const { return CPoint(node->m_nX, node->m_nY); }
};

TEST_F(ScaleArrowDrawingTest, RedLinesMarkTheFirstAndLastNodeDownTheClipBox)
{
    BuildBridgeProject();
    OpenView();
    // Node positions are read after OpenView, when the layout has placed them.
    const int first = Project().m_pFirstNode->m_nX;
    const int last = Project().m_pLastNode->m_nX;
    struct Row {
        const char* name;
        bool printing;
        int bottom;
    };
    // On the printer the lines end 3 pixels above the bottom of the page, at 800 - 3 = 797; on the
    // screen they reach the full height.
    for (const Row& row : {Row{"screen", false, 800}, Row{"printer", true, 797}}) {
        SCOPED_TRACE(row.name);
        CRecordingDC dc(1000, 800);
        if (row.printing)
            dc.SetPrinter(96, 96, 1000, 800);
        view->DrawNodes(&dc, 0, 0);
        const std::vector<std::string> calls = dc.GetCalls();
        // Full red tells these lines from the front line, whose pen is RGB(250,0,0). The four
        // calls after the pen are compared by position, so nothing may be drawn or selected
        // between them.
        const auto red = std::find(calls.begin(), calls.end(), "SelectObject(Pen(0,1,RGB(255,0,0)))");
        ASSERT_NE(red, calls.end());
        EXPECT_EQ(*(red + 1), "MoveTo" + Pt(first, 0));
        EXPECT_EQ(*(red + 2), "LineTo" + Pt(first, row.bottom));
        EXPECT_EQ(*(red + 3), "MoveTo" + Pt(last, 0));
        EXPECT_EQ(*(red + 4), "LineTo" + Pt(last, row.bottom));
    }
}

TEST_F(ScaleArrowDrawingTest, EveryVisibleNodeIsAnEllipseAroundItsCentre)
{
    BuildBridgeProject();
    OpenView();
    struct Row {
        const char* name;
        int sx;
        int sy;
        CRect clip;
    };
    const std::vector<Row> rows = {
        {"everything", 0, 0, {0, 0, 1000, 800}},
        {"scrolled", 35, 20, {0, 0, 1000, 800}},
        {"a band through the middle", 0, 0, {150, 0, 230, 800}},
        {"a corner", 0, 0, {0, 0, 100, 80}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> expected;
        // The expected list follows the order of the display nodes, because the recorded ellipses
        // are compared as a sequence.
        for (INT_PTR i = 0; i < Project().m_arrDisplayNodes.GetSize(); ++i) {
            // The scroll offset comes off before the clip test: at an offset of 35 a node at x 100
            // is drawn around 65, from 56 to 74.
            const CPoint c = Centre(Project().m_arrDisplayNodes.GetAt(i)) - CSize(row.sx, row.sy);
            const CRect rect(c.x - 9, c.y - 9, c.x + 9, c.y + 9);
            CRect meet;
            // IntersectRect fails when the overlap is empty, so a node that merely touches the
            // clip box's edge is not expected.
            if (meet.IntersectRect(&rect, &row.clip))
                expected.push_back("Ellipse(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                                   std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")");
        }
        // Without a node in the clip box the comparison would pass on two empty lists.
        ASSERT_FALSE(expected.empty());
        CRecordingDC dc(1000, 800);
        dc.IntersectClipRect(&row.clip);
        view->DrawNodes(&dc, row.sx, row.sy);
        EXPECT_EQ(dc.FindCalls("Ellipse("), expected);
    }
}

TEST_F(ScaleArrowDrawingTest, ALegBulgesOverTheRowItCrosses)
{
    BuildBridgeProject();
    OpenView();
    // Y leaves P's end node half a radius right of its centre and runs down
    // past X's row.
    const CNode* pEnd = Arrow("Y").GetFromNode();
    // Half the radius of 9 in whole pixels is 4.
    const int x = pEnd->m_nX + 4;
    const int cy = Arrow("X").m_nY;
    // The bridge depends on X's row lying between P's end node and Y's row; a layout change that
    // breaks this should stop the test here.
    ASSERT_GT(Arrow("Y").m_nY, cy);
    ASSERT_GT(cy, pEnd->m_nY);
    CRecordingDC dc(1000, 800);
    view->DrawWorkArrow(&dc, &Arrow("Y"), 0, 0);
    // The last four numbers are the arc's start at the top and its end at the bottom of the
    // ellipse. In GDI's default counterclockwise direction that is the left half, so the leg
    // bulges to the left.
    const std::string arc = "Arc(" + std::to_string(x - 4) + "," + std::to_string(cy - 6) + "," + std::to_string(x + 4) +
                            "," + std::to_string(cy + 6) + "," + std::to_string(x) + "," + std::to_string(cy - 6) + "," +
                            std::to_string(x) + "," + std::to_string(cy + 6) + ")";
    EXPECT_EQ(dc.FindCalls("Arc("), std::vector<std::string>{arc});
    const std::vector<std::string> path = MovesAndLines(dc);
    // LineTo leaves out its end pixel, so a line to cy - 5 paints down to cy - 6, where the arc
    // begins. The leg resumes at cy + 6, where the arc ends.
    EXPECT_TRUE(Has(path, "LineTo" + Pt(x, cy - 5)));
    EXPECT_TRUE(Has(path, "MoveTo" + Pt(x, cy + 6)));
}

TEST_F(ScaleArrowDrawingTest, ADummyWhoseEndsMeetDrawsNothing)
{
    BuildBridgeProject();
    OpenView();
    CNode node;
    node.m_nX = 200;
    node.m_nY = 100;
    CRelatLine dummy;
    // The lag is not zero, so the empty recording comes from the ends meeting and not from a dummy
    // without duration.
    dummy.m_spanLag = COleDateTimeSpan(2.0);
    node.AddOutLine(&dummy);
    node.AddInLine(&dummy);
    CRecordingDC dc(1000, 800);
    view->DrawRelationLine(&dc, &dummy, 0, 0);
    // Not even a pen may be selected, as the whole call list has to be empty.
    EXPECT_TRUE(dc.GetCalls().empty());
    // The dummy is declared after the node and so is destroyed first; it is taken off both of the
    // node's lists before that happens.
    node.RemoveOutLine(dummy.m_nId);
    node.RemoveInLine(dummy.m_nId);
}

TEST_F(ScaleArrowDrawingTest, DoneTimeIsDrawnOverInTheCompletedColour)
{
    BuildBridgeProject();
    // Three of P's six days are done, so the progress point falls inside the arrow and both a
    // finished and an unfinished piece remain.
    Progress("P", 3);
    OpenView();
    const int progress = view->GetProgressX(W("P"));
    // Three of six working days from P's start.
    EXPECT_EQ(progress, Arrow("P").GetFromNode()->m_nX + 3 * 20);
    CRecordingDC dc(1000, 800);
    view->DrawWorkArrow(&dc, &Arrow("P"), 0, 0);
    const std::vector<std::string> calls = dc.GetCalls();
    const std::string completed = "SelectObject(Pen(0,1,RGB(255,153,0)))";
    // The first leg, then the working piece up to the progress point.
    const auto first = std::find(calls.begin(), calls.end(), completed);
    ASSERT_NE(first, calls.end());
    // The search resumes behind the first match because the completed pen is selected twice, for
    // the first leg and again for the working piece. After the second selection comes a move and
    // then the line to the progress point.
    const auto overlay = std::find(first + 1, calls.end(), completed);
    ASSERT_NE(overlay, calls.end());
    EXPECT_EQ(*(overlay + 2), "LineTo" + Pt(progress, Arrow("P").m_nY));
}

TEST_F(ScaleArrowDrawingTest, TheFrontLineRunsFromTheTopThroughEachWorkToTheBottom)
{
    builder.Add("A", 3);
    builder.Add("B", 4, {{"A"}});
    builder.Add("C", 2, {{"B"}});
    // A is finished, B is half done at 2 of 4 days and C has not begun, so the expected line has a
    // single point between top and bottom, at B.
    Progress("A", 3);
    Progress("B", 2);
    Arrows().m_bFrontLine = TRUE;
    OpenView();
    const int x = view->GetProgressX(W("B"));
    CRecordingDC dc(1000, 800);
    view->DrawFrontLine(&dc, 0, 0);
    // The exact list also rules out a detour through A or C. The line drops to B's row and, with
    // one x throughout, goes on straight down to 800.
    EXPECT_EQ(MovesAndLines(dc), (std::vector<std::string>{"MoveTo" + Pt(x, 0), "LineTo" + Pt(x, Arrow("B").m_nY),
                                                           "LineTo" + Pt(x, 800)}));
    EXPECT_TRUE(Has(dc.GetCalls(), "SelectObject(Pen(0,1,RGB(250,0,0)))"));
}

TEST_F(ScaleArrowDrawingTest, AMilestoneFlagsItsEndNodeAndAPennantMarksTheEnd)
{
    BuildBridgeProject();
    OpenView();
    const CPoint flag = Centre(Arrow("M").GetToNode());
    const CPoint end = Centre(Project().m_pLastNode);
    CRecordingDC dc(1000, 800);
    view->DrawNodes(&dc, 0, 0);
    const std::vector<std::string> path = MovesAndLines(dc);
    // The flag: pole up the node's left side, cloth 1.2 radii wide.
    const int left = flag.x - 9;
    // 1.3 radii are 11.7 pixels; for a node at y 100 the cast turns 88.3 into 88. The cloth hangs
    // between this height and the top at two radii, 18 above the centre.
    const int middle = static_cast<int>(flag.y - 1.3 * 9);
    // The cloth's 1.2 radii are 10.8, cut to 10, so its right edge is at left + 10 = flag.x + 1.
    // The path returns down the pole to its foot.
    const std::vector<std::string> expectedFlag = {
        "MoveTo" + Pt(left, flag.y),       "LineTo" + Pt(left, middle),      "LineTo" + Pt(left, flag.y - 18),
        "LineTo" + Pt(flag.x + 1, flag.y - 18), "LineTo" + Pt(flag.x + 1, middle), "LineTo" + Pt(left, middle),
        "LineTo" + Pt(left, flag.y)};
    // The flag is looked for anywhere in the path, since its place depends on the order in which
    // the nodes are drawn.
    const auto at = std::search(path.begin(), path.end(), expectedFlag.begin(), expectedFlag.end());
    EXPECT_NE(at, path.end());
    // The pennant leans right at 30 degrees from the last node.
    const std::vector<std::string> expectedPennant = {
        "MoveTo" + Pt(end.x + 9, end.y),      "LineTo" + Pt(end.x + 14, end.y - 9),
        "LineTo" + Pt(end.x + 19, end.y - 18), "LineTo" + Pt(end.x + 33, end.y - 18),
        "LineTo" + Pt(end.x + 28, end.y - 9),  "LineTo" + Pt(end.x + 14, end.y - 9)};
    // Comparing from the back requires the pennant to be the last path drawn. Its pole leans 30
    // degrees off the vertical: 9 up moves it 9 x tan 30 = 5 to the right and 18 up moves it 10,
    // giving x offsets of 14 and 19 from a foot at 9.
    EXPECT_TRUE(std::equal(expectedPennant.rbegin(), expectedPennant.rend(), path.rbegin()));

    Arrows().m_bEndMark = FALSE;
    CRecordingDC without(1000, 800);
    view->DrawNodes(&without, 0, 0);
    EXPECT_EQ(without.FindCalls("StrokeAndFillPath").size(), 1u) << "the milestone's flag alone";
}

TEST_F(ScaleArrowDrawingTest, AWorkOfNoDurationBetweenNodesOfOneDateIsAStraightVertical)
{
    BuildBridgeProject();
    OpenView();
    const CNode* from = Arrow("M").GetFromNode();
    const CNode* to = Arrow("M").GetToNode();
    ASSERT_EQ(from->m_nX, to->m_nX);
    CArrowPoints p;
    ASSERT_TRUE(view->GetDrawnWorkArrowPoints(&Arrow("M"), p, 0, 0));
    // The layout may put the end node above or below the start node, so the sign turns both rim
    // points towards each other.
    const int down = to->m_nY > from->m_nY ? 1 : -1;
    EXPECT_EQ(p.from, CPoint(from->m_nX, from->m_nY + down * 9));
    EXPECT_EQ(p.to, CPoint(to->m_nX, to->m_nY - down * 9));
    // Both bends collapse onto the start point, which leaves one straight piece from rim to rim.
    EXPECT_EQ(p.fromBend, p.from);
    EXPECT_EQ(p.toBend, p.from);
    CRecordingDC dc(1000, 800);
    view->DrawWorkArrow(&dc, &Arrow("M"), 0, 0);
    // Nothing leaves the vertical but the head, at most 3 pixels aside.
    for (const std::string& call : dc.GetCalls()) {
        int x = 0;
        int y = 0;
        // A result of 2 means both coordinates were read; calls of other kinds do not match and
        // are passed over.
        if (std::sscanf(call.c_str(), "LineTo(%d,%d)", &x, &y) == 2 ||
            std::sscanf(call.c_str(), "MoveTo(%d,%d)", &x, &y) == 2) {
            EXPECT_LE(std::abs(x - from->m_nX), 3) << call;
        }
    }
}

TEST_F(ScaleArrowDrawingTest, PrintingDrawsStraightThroughAndSuppressesTheContextMenu)
{
    BuildBridgeProject();
    OpenView();
    CRecordingDC printer(1000, 800);
    printer.SetPrinter(96, 96, 1000, 800);
    // The printer goes first so that the screen paint below has a set flag to clear; this checks
    // both directions of the switch.
    view->DrawTo(&printer);
    EXPECT_TRUE(services.GetNoContextMenu());
    EXPECT_FALSE(printer.FindCalls("Ellipse(").empty());
    // No BitBlt means the page is drawn directly on the printer's context and not copied from a
    // bitmap.
    EXPECT_TRUE(printer.FindCalls("BitBlt(").empty());

    Canvas screen(1000, 800);
    view->DrawTo(&screen.dc);
    EXPECT_FALSE(services.GetNoContextMenu());
    EXPECT_GT(screen.CountNot(RGB(255, 255, 255)), 0);
}

TEST_F(ScaleArrowDrawingTest, TheOverviewShowsNodesAndArrowsWithoutLabelsOrBridges)
{
    BuildBridgeProject();
    OpenView();
    CRecordingDC dc(1000, 800);
    view->DrawOverview(&dc);
    EXPECT_EQ(dc.FindCalls("Ellipse(").size(), static_cast<size_t>(Project().m_arrDisplayNodes.GetSize()));
    // One polyline for each of the seven works S, P, Q, X, Y, Z and M.
    EXPECT_EQ(dc.FindCalls("Polyline(").size(), 7u);
    EXPECT_TRUE(dc.FindCalls("DrawText(").empty());
    EXPECT_TRUE(dc.FindCalls("Arc(").empty());
}

TEST_F(ScaleArrowDrawingTest, SkippingWhatTheClipBoxCannotShowChangesNoPixel)
{
    // A network of some size, laid out by the operations.
    DayScale(16);
    // A fixed seed gives the same network on every run, so a failure can be repeated.
    std::mt19937 random(11);
    const int works = 45;
    for (int i = 0; i < works; ++i) {
        std::vector<EditingBuilder::Link> links;
        // The limit is drawn anew at each check: the first link is certain, a second comes about
        // half the time, and a third is impossible because 2 is not below 1 + 1. Work 0 stops at i
        // > 0 and has no links.
        for (int k = 0; i > 0 && k < 1 + static_cast<int>(random() % 2); ++k) {
            // Picks one of the up to six works just before this one: for i = 10 that is 4 to 9,
            // for i = 3 it is 0 to 2. Links lead back to works already added, so they cannot form
            // a cycle.
            const int before = i - 1 - static_cast<int>(random() % std::min(i, 6));
            links.push_back({std::to_string(before), random() % 5 == 0 ? relationSS : relationFS,
                             static_cast<double>(random() % 3)});
        }
        // Names that wrap into several lines in a large font, so labels
        // reach well beyond their arrows.
        builder.Add(std::to_string(i), 1 + random() % 6, links, "工作 " + std::to_string(i) + " 第一 施工 段");
    }
    // A negative height asks GDI for the character height instead of the cell height, here 20
    // units. It is set before the view is opened.
    Arrows().m_labels.GetAt(0)->GetLogFont()->lfHeight = -20;
    OpenView();
    const CSize size = view->GetDrawingSize();
    for (const CRect& clip : {CRect(0, 0, 400, 300), CRect(120, 80, 520, 260), CRect(300, 200, 700, 600),
                              CRect(size.cx / 2 - 300, size.cy / 3, size.cx / 2 + 300, size.cy / 3 + 500)}) {
        SCOPED_TRACE(std::to_string(clip.left) + "," + std::to_string(clip.top));
        // Paints the same clip box with or without skipping. The canvas reaches from the origin to
        // the clip's far corner, so the drawing keeps its own coordinates and pixels can be read
        // at them.
        auto paint = [&](bool everything) {
            CScaleArrowView::SetPaintEverything(everything);
            Canvas canvas(clip.right, clip.bottom);
            canvas.dc.IntersectClipRect(&clip);
            view->DrawTo(&canvas.dc);
            // The switch is static and outlives this paint, so it is put back before another paint
            // or test can see it.
            CScaleArrowView::SetPaintEverything(false);
            std::vector<COLORREF> pixels;
            CDC probe;
            probe.CreateCompatibleDC(nullptr);
            CBitmap* previous = probe.SelectObject(&canvas.bitmap);
            for (int y = clip.top; y < clip.bottom; ++y)
                for (int x = clip.left; x < clip.right; ++x)
                    pixels.push_back(probe.GetPixel(x, y));
            // GDI does not delete a bitmap that is still selected into a context, so the canvas's
            // bitmap is released before the canvas goes.
            probe.SelectObject(previous);
            return pixels;
        };
        const std::vector<COLORREF> skipped = paint(false);
        const std::vector<COLORREF> full = paint(true);
        // Two blank canvases would be equal as well; more than 400 coloured pixels show that the
        // clip box holds part of the network.
        ASSERT_GT(std::count_if(full.begin(), full.end(), [](COLORREF c) { return c != RGB(255, 255, 255); }), 400);
        EXPECT_TRUE(skipped == full);
    }
}

} // namespace
} // namespace scalearrowtest
