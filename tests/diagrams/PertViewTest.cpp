// The precedence view on a project built by the editing operations: where
// its boxes and links stand, what it draws in which colour, what its hit
// test finds, and that a paint skipping what its clip box cannot show
// draws the same pixels.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/PlanSetting.h"
#include "platform/ui/RecordingDC.h"
#include "model/ChildProject.h"
#include "tests/diagrams/PertFixture.h"
#include "tests/diagrams/SubProjectEmbedding.h"
#include "tests/support/TempDir.h"
#include "tests/support/GeometryPrinters.h"
#include "tests/ui/Canvas.h"

namespace perttest {
namespace {

class PertViewTest : public PertFixture {
protected:
    CHitState Hit(int x, int y)
    {
        CHitState state;
        state.Reset();
        view->HitTest(x, y, state);
        return state;
    }

    // The calls of one paint of the whole network.
    std::vector<std::string> Paint()
    {
        CRecordingDC dc;
        view->DrawNetwork(&dc, 0, 0);
        return dc.GetCalls();
    }

    // The pen selected last before the call.
    static std::string PenBefore(const std::vector<std::string>& calls, const std::string& call)
    {
        const auto at = std::find(calls.begin(), calls.end(), call);
        EXPECT_NE(at, calls.end()) << call;
        for (auto it = std::make_reverse_iterator(at); it != calls.rend(); ++it) {
            if (it->rfind("SelectObject(Pen(", 0) == 0)
                return *it;
        }
        return "";
    }

    static std::string Pen(int width, COLORREF cr)
    {
        return "SelectObject(Pen(0," + std::to_string(width) + ",RGB(" + std::to_string(GetRValue(cr)) + "," +
               std::to_string(GetGValue(cr)) + "," + std::to_string(GetBValue(cr)) + ")))";
    }
};

TEST_F(PertViewTest, HitZonesOfABoxAndItsTabs)
{
    builder.Add("A", 5);
    OpenView();
    ASSERT_EQ(Centre("A"), CPoint(80, 68));
    struct Case {
        int x, y;
        int kind;
    };
    const std::vector<Case> cases = {
        {18, 68, 6},  {19, 68, 4},  {30, 68, 4},  {31, 68, 0},  {63, 68, 0},  {64, 68, 2},
        {95, 68, 2},  {96, 68, 1},  {128, 68, 1}, {129, 68, 3}, {140, 68, 3}, {141, 68, 6},
        {80, 29, 6},  {80, 30, 2},  {80, 105, 2}, {80, 106, 6}, {20, 105, 4}, {139, 30, 3},
    };
    for (const Case& c : cases) {
        const CHitState hit = Hit(c.x, c.y);
        EXPECT_EQ(hit.m_nKind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(CodeOf(hit.m_pWork), c.kind == 6 ? "-" : "A") << c.x << "," << c.y;
    }
    // A box part anchors the state on the box with the adjust feedback
    // around it.
    const CHitState hit = Hit(80, 68);
    EXPECT_EQ(hit.m_ptAnchor, CPoint(80, 68));
    EXPECT_EQ(hit.m_rectFeedback, CRect(-70, -48, 70, 48));
}

TEST_F(PertViewTest, LinksUnderThePointAreListedUnlessABoxPartIsHit)
{
    builder.Add("A", 5);
    builder.Add("B", 5, {{"A", relationSS, 2.0}});
    builder.Add("C", 5, {{"A"}});
    OpenView();
    ASSERT_EQ(Centre("A"), CPoint(80, 68));
    // The layout puts B and C on rows of their own in the next column;
    // each link runs straight into the outer edge of the left tab.
    const CPoint b = Centre("B") - CSize(60, 0);
    const CPoint c = Centre("C") - CSize(60, 0);
    ASSERT_NE(b.y, 68);
    ASSERT_NE(c.y, 68);
    // A's start-to-start link leaves its bottom edge at its left end.
    const CHitState onLink = Hit((29 + b.x) / 2, (106 + b.y) / 2);
    ASSERT_EQ(onLink.m_nKind, 5);
    EXPECT_EQ(CodeOf(onLink.m_pWork), "A");
    ASSERT_EQ(view->GetHitRecords().GetSize(), 1);
    const CHitRecord& record = *view->GetHitRecords().GetAt(0);
    EXPECT_EQ(CodeOf(record.m_pPredecessor), "A");
    EXPECT_EQ(CodeOf(record.m_pSuccessor), "B");
    EXPECT_EQ(record.m_nRelationType, relationSS);
    EXPECT_DOUBLE_EQ(record.m_spanLag.GetTotalDays(), 2.0);
    // A's finish-to-start link leaves its right tab at mid height.
    const CHitState onOther = Hit((140 + c.x) / 2, (68 + c.y) / 2);
    EXPECT_EQ(onOther.m_nKind, 5);
    ASSERT_EQ(view->GetHitRecords().GetSize(), 1);
    EXPECT_EQ(CodeOf(view->GetHitRecords().GetAt(0)->m_pSuccessor), "C");
    // Where the link enters C's tab the tab wins.
    const CHitState onTab = Hit(c.x, c.y);
    EXPECT_EQ(onTab.m_nKind, 4);
    EXPECT_EQ(CodeOf(onTab.m_pWork), "C");
    // Empty ground.
    EXPECT_EQ(Hit(400, 400).m_nKind, 6);
    EXPECT_EQ(view->GetHitRecords().GetSize(), 0);
}

TEST_F(PertViewTest, WithoutWorksNothingIsHitAndTheCursorIsLeftAlone)
{
    OpenView();
    const CHitState hit = Hit(80, 68);
    EXPECT_EQ(hit.m_nKind, 6);
    EXPECT_EQ(hit.m_pWork, nullptr);
    EXPECT_EQ(view->GetHitRecords().GetSize(), 0);
    Mode(CNetPlanDoc::modeAdd);
    CPoint screen = Screen(80, 68);
    ::SetCursorPos(screen.x, screen.y);
    EXPECT_FALSE(view->OnSetCursor(view, HTCLIENT, WM_MOUSEMOVE));
}

TEST_F(PertViewTest, ALinkPastABoxOnItsRowDipsBelowIt)
{
    builder.Add("A", 5);
    builder.Add("B", 5, {{"A"}});
    builder.Add("C", 5, {{"B"}, {"A"}});
    OnRow(1, {"A", "B", "C"});
    OpenView();
    ASSERT_EQ(Centre("C"), CPoint(382, 68));
    std::vector<std::string> calls = Paint();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Polyline([(140,68),(155,121),(307,121),(322,68)])"), calls.end());
    // With B on another row the way is clear.
    OnRow(2, {"B"});
    calls = Paint();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Polyline([(140,68),(140,68),(140,68),(322,68)])"), calls.end());
}

TEST_F(PertViewTest, LinksGoUnderBoxesInTheirWorksColours)
{
    builder.Add("A", 5);
    builder.Add("M", 0, {{"A"}});
    builder.Add("B", 5, {{"A"}});
    OnRow(1, {"A", "M"});
    OnRow(2, {"B"});
    Edit("M", [](CWork& work) { work.m_nType = CWork::typeMilestone; });
    OpenView();
    ASSERT_NE(W("A").m_nCritical, 0);
    const CPlanSetting& colours = Project().m_planSetting;
    const std::vector<std::string> calls = Paint();
    const auto first = [&](const std::string& prefix) {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    // Every link is drawn before the first box.
    const auto lastLink = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& c) {
        return c.rfind("Polyline(", 0) == 0;
    });
    ASSERT_NE(lastLink, calls.rend());
    EXPECT_LT(lastLink.base() - calls.begin(), first("Rectangle(") - calls.begin());
    // A critical work's link and box in the critical colour, 2 wide; the
    // milestone's box in the auxiliary colour.
    EXPECT_EQ(PenBefore(calls, "Polyline([(140,68),(140,68),(140,68),(171,68)])"),
              Pen(2, colours.GetCriticalWorkColor()));
    EXPECT_EQ(PenBefore(calls, "Rectangle(21,30,31,106)"), Pen(2, colours.GetCriticalWorkColor()));
    const CPoint m = Centre("M");
    const std::string milestoneTab = "Rectangle(" + std::to_string(m.x - 59) + "," + std::to_string(m.y - 38) + "," +
                                     std::to_string(m.x - 49) + "," + std::to_string(m.y + 38) + ")";
    EXPECT_EQ(PenBefore(calls, milestoneTab), Pen(W("M").m_nCritical != 0 ? 1 : 1, colours.GetAuxWorkColor()));
    // The arrowhead of the link into M: tip at M's left tab.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Polygon([(171,68),(165,66),(165,70)])"), calls.end());
}

TEST_F(PertViewTest, DrawingSizeCoversTheLastColumnAndRow)
{
    builder.Add("A", 5);
    builder.Add("B", 5, {{"A"}});
    builder.Add("C", 5, {{"B"}});
    OnRow(3, {"C"});
    OpenView();
    // G + end level 3 x 151, RG + row 3 x 106.
    EXPECT_EQ(view->GetDrawingSize(), CSize(483, 348));
    Settings().SetColumnSpacing(40);
    doc.UpdateAllViews(nullptr, 0, nullptr);
    EXPECT_EQ(view->GetDrawingSize(), CSize(40 + 3 * 161, 348));
}

TEST_F(PertViewTest, RowAnnotationBandsSitInTheGapAboveTheirRows)
{
    builder.Add("A", 5);
    CRowFlagSetting& rows = Project().m_planSetting.m_rowFlagSetting;
    rows.SetShown(TRUE);
    rows.SetFrameHeight(20);
    rows.SetFillColor(RGB(200, 220, 240));
    for (int count : {2, 1}) {
        auto* item = new CRowFlagShow;
        item->SetRowCount(count);
        item->SetCaption("段");
        rows.GetColumns().Add(item);
    }
    OpenView();
    CRecordingDC dc;
    dc.IntersectClipRect(0, 0, 500, 400);
    view->DrawRowAnnotations(&dc, 0, 0);
    // (RG - FH) / 2 = 5 to FH / 2 + RG / 2 = 25, then two rows (212) lower.
    const std::vector<std::string> fills = dc.FindCalls("FillSolidRect(");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0], "FillSolidRect((0,5,500,25),RGB(200,220,240))");
    EXPECT_EQ(fills[1], "FillSolidRect((0,217,500,237),RGB(200,220,240))");
    // Hidden, or without a network, no band.
    rows.SetShown(FALSE);
    CRecordingDC hidden;
    view->DrawRowAnnotations(&hidden, 0, 0);
    EXPECT_TRUE(hidden.FindCalls("FillSolidRect(").empty());
}

TEST_F(PertViewTest, SkippingWhatTheClipBoxCannotShowChangesNoPixel)
{
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        std::vector<EditingBuilder::Link> links;
        for (int k = 0; i > 0 && k < 1 + static_cast<int>(random() % 2); ++k) {
            const int before = i - 1 - static_cast<int>(random() % std::min(i, 6));
            const int type = static_cast<int>(random() % 4);
            links.push_back({std::to_string(before), type == 2 ? relationFS : type, 0.0});
        }
        builder.Add(std::to_string(i), 1 + random() % 6, links, "工作" + std::to_string(i));
    }
    OpenView();
    const CSize size = view->GetDrawingSize();
    for (int style : {0, 1}) {
        Settings().m_nLinkStyle = style;
        doc.UpdateAllViews(nullptr, 0, nullptr);
        for (const CRect& clip : {CRect(0, 0, 400, 300), CRect(250, 150, 650, 450),
                                  CRect(size.cx / 2 - 300, size.cy / 3, size.cx / 2 + 300, size.cy / 3 + 500)}) {
            SCOPED_TRACE(std::to_string(style) + ": " + std::to_string(clip.left) + "," + std::to_string(clip.top));
            auto paint = [&](bool everything) {
                CPertView::SetPaintEverything(everything);
                Canvas canvas(clip.right, clip.bottom);
                canvas.dc.IntersectClipRect(&clip);
                view->DrawTo(&canvas.dc);
                CPertView::SetPaintEverything(false);
                std::vector<COLORREF> pixels;
                for (int y = clip.top; y < clip.bottom; ++y)
                    for (int x = clip.left; x < clip.right; ++x)
                        pixels.push_back(canvas.dc.GetPixel(x, y));
                return pixels;
            };
            const std::vector<COLORREF> skipped = paint(false);
            const std::vector<COLORREF> full = paint(true);
            ASSERT_GT(std::count_if(full.begin(), full.end(), [](COLORREF c) { return c != RGB(255, 255, 255); }),
                      400);
            EXPECT_TRUE(skipped == full);
        }
    }
}

} // namespace
} // namespace perttest

namespace perttest {
namespace {

class PertSubProjectTest : public PertViewTest {
protected:
    CPoint BoxOf(const CWork& work, BOOL bEndBox)
    {
        CPoint centre(-1, -1);
        EXPECT_TRUE(view->GetBoxCentre(&work, bEndBox, 0, 0, centre));
        return centre;
    }
    // Whether a link runs from the right tab of one box to the left tab of
    // another, as finish-to-start links do.
    static bool Links(const std::vector<std::string>& calls, CPoint from, CPoint to)
    {
        const std::string start = "Polyline([(" + std::to_string(from.x + 60) + "," + std::to_string(from.y) + "),";
        const std::string end = ",(" + std::to_string(to.x - 60) + "," + std::to_string(to.y) + ")])";
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.rfind(start, 0) == 0 && c.size() > end.size() && c.compare(c.size() - end.size(), end.size(), end) == 0;
        });
    }

    TempDir files;
};

TEST_F(PertSubProjectTest, AnExpandedSubProjectShowsAStartAndAnEndBoxAroundItsWorks)
{
    builder.Add("A", 5);
    builder.Add("S", 4, {{"A"}});
    builder.Add("Z", 2, {{"S"}});
    ASSERT_TRUE(EmbedSubProject(Project(), W("S"), files.Gbk("sub.prj"), COleDateTime(2024, 1, 1, 0, 0, 0),
                                [](EditingBuilder& sub) {
                                    sub.Add("a", 2);
                                    sub.Add("b", 3, {{"a"}});
                                }));
    auto& child = static_cast<CChildProject&>(W("S"));
    ASSERT_TRUE(child.IsExpanded());
    CWork& a = *child.GetSubProject()->FindWork("a");
    CWork& b = *child.GetSubProject()->FindWork("b");
    OpenView();
    const CPoint start = BoxOf(child, FALSE);
    const CPoint end = BoxOf(child, TRUE);
    EXPECT_EQ(start.y, end.y);
    EXPECT_EQ(end.x - start.x, (child.m_time.m_nEndLevel - 1 - child.m_time.m_nStartLevel) * 151);
    const std::vector<std::string> calls = Paint();
    // Into its first work, out of its last, and on to S's successor from
    // the end box.
    EXPECT_TRUE(Links(calls, start, BoxOf(a, FALSE)));
    EXPECT_TRUE(Links(calls, BoxOf(b, FALSE), end));
    EXPECT_TRUE(Links(calls, end, BoxOf(W("Z"), FALSE)));
    EXPECT_TRUE(Links(calls, BoxOf(W("A"), FALSE), start));
    // Both boxes in the sub-project colour, the inner works in the colour
    // of works of another project.
    const CPlanSetting& colours = Project().m_planSetting;
    const auto leftTab = [](CPoint c) {
        return "Rectangle(" + std::to_string(c.x - 59) + "," + std::to_string(c.y - 38) + "," +
               std::to_string(c.x - 49) + "," + std::to_string(c.y + 38) + ")";
    };
    EXPECT_EQ(PenBefore(calls, leftTab(start)), Pen(1, colours.GetSubProjectColor()));
    EXPECT_EQ(PenBefore(calls, leftTab(end)), Pen(1, colours.GetSubProjectColor()));
    // (An inner work keeps its width: 2 when critical.)
    EXPECT_EQ(PenBefore(calls, leftTab(BoxOf(a, FALSE))),
              Pen(a.m_nCritical != 0 ? 2 : 1, colours.GetSubProjectWorkColor()));
}

} // namespace
} // namespace perttest

namespace perttest {
namespace {

// The cursor each edit mode shows over each part of a box, over a link and
// over empty ground; in the other modes the cursor stays as it was.
TEST_F(PertViewTest, TheCursorShowsWhatTheEditModeWouldDoThere)
{
    builder.Add("A", 5);
    builder.Add("B", 5, {{"A"}});
    OpenView();
    const CPoint b = Centre("B") - CSize(60, 0);
    const CPoint link((140 + b.x) / 2, (68 + b.y) / 2);
    // Kinds 0 to 6: left, right and middle third, right and left tab, a
    // link, nothing.
    const CPoint at[7] = {{45, 68}, {115, 68}, {80, 68}, {135, 68}, {25, 68}, link, {700, 500}};
    const UINT A = IDC_ARROW;
    const UINT keep = 0;
    struct Case {
        int mode;
        UINT cursors[7];
    };
    const std::vector<Case> cases = {
        {CNetPlanDoc::modeAdd, {243, 244, 242, 246, 246, A, A}},
        {CNetPlanDoc::modeEdit, {250, 250, 250, 250, 250, 250, A}},
        {CNetPlanDoc::modeAdjust, {242, 242, 242, 242, 242, keep, A}},
        {CNetPlanDoc::modeDelete, {255, 255, 255, 255, 255, 255, A}},
        {CNetPlanDoc::modeView, {keep, keep, keep, keep, keep, keep, keep}},
        {CNetPlanDoc::modeInsertRow, {keep, keep, keep, keep, keep, keep, keep}},
    };
    const HCURSOR marker = AfxLoadCursor(IDC_CROSS);
    for (const Case& c : cases) {
        Mode(c.mode);
        for (int kind = 0; kind < 7; ++kind) {
            ::SetCursor(marker);
            CHitState state;
            view->HitTest(at[kind].x, at[kind].y, state);
            ASSERT_EQ(state.m_nKind, kind) << c.mode;
            const HCURSOR expected = c.cursors[kind] == keep ? marker : AfxLoadCursor(c.cursors[kind]);
            EXPECT_EQ(::GetCursor(), expected) << "mode " << c.mode << " kind " << kind;
        }
    }
}

} // namespace
} // namespace perttest
