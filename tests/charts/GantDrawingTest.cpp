// Painting the bar chart: bars with their rest pieces and progress, end
// markers, flags, labels, links and summary bars, on the screen and on a
// printer, and a paint that draws only the rows its clip box shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charts/BarClass.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/GantViewDoc.h"
#include "model/PlanSetting.h"
#include "model/SuperNode.h"
#include "model/TextShow.h"
#include "model/TimeInfo.h"
#include "model/WorkFieldCatalogue.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RecordingDC.h"
#include "tests/charts/ChartFixture.h"
#include "tests/charts/DrawnFigures.h"
#include "tests/ui/Canvas.h"
#include "viewkit/ShapeDrawing.h"

namespace {

using charttest::BrushText;
using charttest::Day;
using charttest::DrawnFigure;
using charttest::DrawnText;
using charttest::PenText;
using charttest::ReadFigures;
using charttest::ReadTexts;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The points must agree in number, order and value; an empty pen or brush is not compared, so a
// caller can ask for the shape alone or for shape and colours together. The first match ends the
// search, so further figures with the same points do no harm.
bool HasFigure(const std::vector<DrawnFigure>& figures, const std::vector<CPoint>& points,
               const std::string& pen = "", const std::string& brush = "")
{
    for (const DrawnFigure& f : figures) {
        if (f.points == points && (pen.empty() || f.pen == pen) && (brush.empty() || f.brush == brush))
            return true;
    }
    return false;
}

// The figures end marker n of the chart's settings makes at a point.
std::vector<DrawnFigure> MarkerFigures(const CGantSeting& setting, int n, int x, int y)
{
    RegisterShapeDrawing();
    const CShape* marker = setting.m_markers.GetAt(n);
    // The copy is made through the marker's own run-time class, so it draws as that kind of shape.
    // Working on a copy keeps SetPosition from moving the marker inside the chart's settings; the
    // unique_ptr frees it on return. The index n must lie within the marker list.
    std::unique_ptr<CShape> copy(static_cast<CShape*>(marker->GetRuntimeClass()->CreateObject()));
    copy->CopyFrom(*marker);
    copy->SetPosition(x, y);
    CRecordingDC dc(400, 300);
    copy->Draw(&dc);
    return ReadFigures(dc);
}

// Draws the marker afresh at (x, y) and looks for each of its figures with the same points, pen
// and brush. Other figures may stand between them, and their order does not matter.
bool HasMarker(const std::vector<DrawnFigure>& figures, const CGantSeting& setting, int n, int x, int y)
{
    for (const DrawnFigure& want : MarkerFigures(setting, n, x, y)) {
        if (!HasFigure(figures, want.points, want.pen, want.brush))
            return false;
    }
    return true;
}

// A chart whose links the test sets.
class LinkChart : public CGantView {
    // Run-time creation is what lets ShowChart build this view from RUNTIME_CLASS(LinkChart).
    DECLARE_DYNCREATE(LinkChart)
public:
    void SetLink(CPoint from, CPoint to)
    {
        m_links.DeleteAll();
        m_links.Add(new CGantLinkRec(from, to, 0, nullptr, nullptr));
        // The boxes are built from the link list, so they have to be rebuilt after the list
        // changes; otherwise they would still describe the links just deleted.
        m_linkBoxes.Rebuild(m_links);
    }
};
IMPLEMENT_DYNCREATE(LinkChart, CGantView)

// Fixture P with work "1" alone: five days from Thursday 03-15 over the
// weekend, one day done (the progress date 03-16 at x 78).
class LoneWorkChart : public ::testing::Test, public charttest::PProject {
protected:
    // The progress is recorded before the chart is shown. A day is 13 pixels wide here: the work
    // starts at x 65, the weekend takes 91 to 117, and the finish, seven calendar days after the
    // start, falls at 65 + 7 * 13 = 156.
    void SetUp() override
    {
        ASSERT_NE(Add("1", 5), nullptr);
        ASSERT_TRUE(Project().SetWorkProgressByDrag("1", COleDateTimeSpan(1.0)));
        ShowChart();
        // The colour checks in these tests expect the bar in the critical colour, so a work that
        // was not critical would make them fail for the wrong reason.
        ASSERT_NE(Work("1")->m_nCritical, 0);
    }
    const CPlanSetting& Colours() { return Project().m_planSetting; }
    const CGantSeting& Chart() { return Project().m_planSetting.m_gantSetting; }
};

// Paints on a real pixel canvas and probes single points. The bar is centred on y 8 with its
// outline at y 5; the progress stripe lies on the centre line and leaves y 6 in the bar's own
// colour.
TEST_F(LoneWorkChart, AScreenPaintShowsTheBarItsRestPieceAndTheDonePart)
{
    const COLORREF critical = Colours().GetCriticalWorkColor();
    const COLORREF done = Colours().GetCompletedWorkColor();
    // With equal colours the probes left and right of the progress date could not tell the stripe
    // from the bar.
    ASSERT_NE(critical, done);
    // The one row is 16 pixels high, so a height of 60 leaves free ground below it where the plan
    // lines can be probed at y 40.
    Canvas canvas(400, 60);
    view->OnDraw(&canvas.dc);

    struct Probe {
        const char* what;
        int x, y;
        COLORREF colour;
    };
    const Probe probes[] = {
        {"done part of the first day", 70, 8, done},
        {"second day above the stripe", 85, 6, critical},
        {"second day, right of the progress", 85, 8, critical},
        {"weekend: the rest piece's fill", 100, 8, critical},
        {"weekend: the rest piece's outline", 100, 7, kBlack},
        {"last days, no stripe right of the progress", 135, 8, critical},
        {"working piece's top outline", 135, 5, kBlack},
        {"plan start line below the rows", 65, 40, kRed},
        {"plan finish line below the rows", 156, 40, kRed},
        {"the line under the last row", 300, 16, kBlack},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << p.what;
    // The rest piece is three rows high: nothing of the bar above it.
    EXPECT_NE(canvas.At(100, 5), critical);
    EXPECT_NE(canvas.At(100, 5), kBlack);
    EXPECT_FALSE(frame.GetNoContextMenu());
}

// Probes the bar's centre line at y 8. Progress counts working days, so three days from Thursday
// are Thursday, Friday and Monday: the stripe ends at 65 + 5 * 13 = 130, which makes x 125 done
// and x 135 not, with the weekend between them done as well.
TEST(GantDrawingProgress, TheDoneStripeCoversWhatIsDoneOfEveryPiece)
{
    struct Case {
        const char* what;
        double done;
        std::vector<int> doneXs;      // x on the bar's centre line in the done colour
        std::vector<int> notDoneXs;   // and not
        const char* calendar = "1";
    };
    const Case cases[] = {
        {"nothing done", 0.0, {}, {70, 85, 100, 135}},
        {"one day done", 1.0, {70}, {85, 100, 135}},
        {"finished", 5.0, {70, 85, 100, 135, 150}, {}},
        // Three working days from Thursday end with Monday (x 130): the
        // weekend is done; in plain days they would end with Saturday.
        {"three days done", 3.0, {70, 85, 100, 110, 125}, {135}},
        {"three days done on a calendar code naming none: calendar 1", 3.0, {70, 85, 100, 110, 125}, {135}, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        charttest::PProject f;
        f.Add("1", 5, {}, [&](CWork& w) { w.SetCalendarCode(c.calendar); });
        // The case with nothing done leaves progress unrecorded instead of recording zero days, so
        // it shows a work nobody has reported on.
        if (c.done > 0) {
            ASSERT_TRUE(f.Project().SetWorkProgressByDrag("1", COleDateTimeSpan(c.done)));
        }
        f.ShowChart();
        Canvas canvas(400, 40);
        f.view->OnDraw(&canvas.dc);
        const COLORREF done = f.Project().m_planSetting.GetCompletedWorkColor();
        for (int x : c.doneXs)
            EXPECT_EQ(canvas.At(x, 8), done) << x;
        for (int x : c.notDoneXs)
            EXPECT_NE(canvas.At(x, 8), done) << x;
    }
}

// Calls DrawRows directly on a recording context, so the plan lines, grid and links of a whole
// paint stay out of the figures.
TEST_F(LoneWorkChart, TheRowDrawsItsMarkersItsNameAndTheLineBelow)
{
    CRecordingDC dc(400, 300);
    // The first number is the width of a character: "W1" measures 2 * 7 = 14 pixels, which gives
    // the label rectangle 173 to 187 below.
    dc.SetTextMetricsForTest(7, 14, 16, 12);
    view->DrawRows(&dc, 0, 0);
    const std::vector<DrawnFigure> figures = ReadFigures(dc);

    // Marker 0 stands at the start and marker 3 at the finish; marker 4 belongs to the late finish
    // and needs the final point switch.
    EXPECT_TRUE(HasMarker(figures, Chart(), 0, 65, 8));
    EXPECT_TRUE(HasMarker(figures, Chart(), 3, 156, 8));
    // The final point is off: no late marker at the late finish.
    EXPECT_FALSE(HasMarker(figures, Chart(), 4, 156, 8));

    const std::vector<DrawnText> texts = ReadTexts(dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "W1");
    // The label begins 17 pixels right of the finish: 156 + 17 = 173. It fills the height of the
    // 16 pixel row and is centred in it by the format flags.
    EXPECT_EQ(texts[0].rect, CRect(173, 0, 187, 16));
    EXPECT_EQ(texts[0].format, static_cast<UINT>(DT_SINGLELINE | DT_VCENTER));

    EXPECT_TRUE(HasFigure(figures, {{0, 16}, {400, 16}}, PenText(kBlack, 2)));
    // The refresh's bar centre stays.
    EXPECT_EQ(Work("1")->m_extra[1].m_nBarY, 8);
}

// Checks three things a printer paint does differently from a screen paint: it ignores the scroll
// position, it draws without a bitmap copy, and it sets the frame's no-context-menu flag.
TEST_F(LoneWorkChart, APrinterPaintDrawsAtTheOriginStraightOnThePage)
{
    // The chart is scrolled first so that ignoring the scroll shows: if the page followed it, the
    // plan start line would fall at 65 - 30 = 35 instead of 65.
    splitter.OnHScroll(SB_THUMBPOSITION, 30, view->GetScrollBarCtrl(SB_HORZ));
    ASSERT_EQ(view->GetScrollOrigin().x, 30);

    CRecordingDC page(400, 300);
    page.SetPrinter(96, 96, 400, 300);
    page.SetTextMetricsForTest(7, 14, 16, 12);
    view->OnDraw(&page);
    EXPECT_TRUE(frame.GetNoContextMenu());
    const std::vector<DrawnFigure> figures = ReadFigures(page);
    // The plan lines stop 3 pixels above the bottom of the page's area.
    EXPECT_TRUE(HasFigure(figures, {{65, 0}, {65, 297}}, PenText(kRed)));
    EXPECT_TRUE(HasFigure(figures, {{156, 0}, {156, 297}}, PenText(kRed)));
    // The working days before the weekend, at the origin (0, 0).
    EXPECT_TRUE(HasFigure(figures, {{65, 8}, {65, 5}, {91, 5}, {91, 11}, {65, 11}, {65, 8}}, PenText(kBlack),
                          BrushText(Colours().GetCriticalWorkColor())));
    // A BitBlt call would mean the picture was composed elsewhere and then copied to the page.
    EXPECT_TRUE(page.FindCalls("BitBlt(").empty());

    // On the screen again at the scroll origin, and the menu comes back.
    Canvas canvas(400, 40);
    view->OnDraw(&canvas.dc);
    EXPECT_FALSE(frame.GetNoContextMenu());
    // The plan start line is at 65 - 30 = 35 on the scrolled screen. The probe takes the canvas's
    // last pixel row, so on the screen the line reaches the bottom, unlike the page's line, which
    // stops 3 pixels short.
    EXPECT_EQ(canvas.At(35, 40 - 1), kRed);
    // Client x 40 is drawing x 70, inside the first day, which is done.
    EXPECT_EQ(canvas.At(40, 8), Colours().GetCompletedWorkColor());
}

// The edit puts the name in three more label slots; with the name the chart already shows right of
// the bar that makes four texts, recorded in the order the rows draw them.
TEST_F(LoneWorkChart, LabelsAboveAndBelowCentreOverTheBarOrStartAtIt)
{
    EditChartSettings([](CGantSeting& s) {
        for (int slot : {0, 1, 3})
            s.m_labels.GetAt(slot)->SetField(FIELD_NAME);
    });
    struct Case {
        const char* what;
        int charWidth;   // "W1" is two characters
    };
    // One width keeps "W1" inside the bar and the other makes it 100 pixels wide, more than the
    // bar's 91, so both outcomes of the std::max below are used.
    for (const Case& c : {Case{"narrower than the bar", 7}, Case{"wider than the bar", 50}}) {
        SCOPED_TRACE(c.what);
        const int w = 2 * c.charWidth;
        CRecordingDC dc(400, 300);
        dc.SetTextMetricsForTest(c.charWidth, 2 * c.charWidth, 16, 12);
        view->DrawRows(&dc, 0, 0);
        const std::vector<DrawnText> texts = ReadTexts(dc);
        // Stops the test here when a label is absent, because the lines below index the texts
        // directly.
        ASSERT_EQ(texts.size(), 4u);
        // Bands of 16 above and below the middle band: the bar at 16 + 8.
        const int right = std::max(156, 65 + w) + 5;
        EXPECT_EQ(texts[0].rect, CRect(70, 0, right, 16));
        EXPECT_EQ(texts[0].format, static_cast<UINT>(DT_SINGLELINE | DT_BOTTOM | DT_CENTER));
        // The left label ends 5 pixels before the start at x 65 and grows leftwards with the text:
        // 46 to 60 at width 7.
        EXPECT_EQ(texts[1].rect, CRect(60 - w, 0, 60, 16));
        EXPECT_EQ(texts[1].format, static_cast<UINT>(DT_SINGLELINE | DT_BOTTOM));
        EXPECT_EQ(texts[2].rect, CRect(70, 32, right, 48));
        EXPECT_EQ(texts[2].format, static_cast<UINT>(DT_SINGLELINE | DT_CENTER));
        EXPECT_EQ(texts[3].rect, CRect(173, 16, 173 + w, 32));
    }
}

// Fixture Q with "3" (2 days, free beside the chain: its late finish is the
// plan end 01-11 at x 160) and milestones "m1" after "1" (x 110) and "m2"
// after "2" (on the plan end).
class QChart : public ::testing::Test, public charttest::QProject {
protected:
    // A day is 10 pixels wide from x 60. The milestones are linked finish to start, so "m1" sits
    // on the finish of "1" and "m2" on the finish of "2", which is the plan end.
    void SetUp() override
    {
        auto milestone = [](CWork& w) { w.m_nType = CWork::typeMilestone; };
        ASSERT_NE(Add("3", 2), nullptr);
        ASSERT_NE(Add("m1", 0, {{"1"}}, milestone), nullptr);
        ASSERT_NE(Add("m2", 0, {{"2"}}, milestone), nullptr);
    }
    CGantSeting& Chart() { return Project().m_planSetting.m_gantSetting; }
    // Sets the three switches together, so a case in a loop does not inherit a value from the case
    // before it; the end mark is off unless asked for.
    void Switches(BOOL bFloatLine, BOOL bFinalPoint, BOOL bEndMark = FALSE)
    {
        EditChartSettings([&](CGantSeting& s) {
            s.m_bFloatLine = bFloatLine;
            s.m_bFinalPoint = bFinalPoint;
            s.m_bEndMark = bEndMark;
        });
    }
};

// Either switch moves the label from the early finish (x 80) to the late finish (x 160), but the
// late marker depends on the final point alone. The label always keeps its distance of 17 pixels.
TEST_F(QChart, TheRightLabelAndTheLateMarkerFollowTheLateDates)
{
    ShowChart();
    const CWork& w = *Work("3");
    // The x values in the cases follow from these dates: two days after the start is 60 + 20 = 80,
    // and ten days after it is 60 + 100 = 160.
    ASSERT_EQ(w.m_time.m_dtEarlyFinish, Day(2024, 1, 3));
    ASSERT_EQ(w.m_time.m_dtLateFinish, Day(2024, 1, 11));
    struct Case {
        const char* what;
        BOOL floatLine, finalPoint;
        int labelX;
        bool lateMarker;
    };
    const Case cases[] = {
        {"both off: the early finish", FALSE, FALSE, 80 + 17, false},
        {"float line: the late finish", TRUE, FALSE, 160 + 17, false},
        {"final point: the late finish", FALSE, TRUE, 160 + 17, true},
        {"both", TRUE, TRUE, 160 + 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches(c.floatLine, c.finalPoint);
        CRecordingDC dc(400, 300);
        dc.SetTextMetricsForTest(7, 14, 16, 12);
        // Read after the switches are set, so the expected marker height belongs to the layout
        // that is about to be drawn.
        const int yBar = w.m_extra[1].m_nBarY;
        view->DrawRows(&dc, 0, 0);
        // Without this flag a chart that drew no label for the work would pass, since the check on
        // the position would not run.
        bool found = false;
        for (const DrawnText& t : ReadTexts(dc)) {
            if (t.text == "W3") {
                found = true;
                EXPECT_EQ(t.rect.left, c.labelX);
            }
        }
        EXPECT_TRUE(found);
        const std::vector<DrawnFigure> figures = ReadFigures(dc);
        EXPECT_EQ(HasMarker(figures, Chart(), 4, 160, yBar), c.lateMarker);
        // A critical work's late marker stands on its finish marker.
        EXPECT_EQ(HasMarker(figures, Chart(), 4, 110, Work("1")->m_extra[1].m_nBarY), c.lateMarker);
    }
}

// When the late start lies before the early start, the label and the late marker are placed from
// the start dates instead of the finish dates. Measured from the finish of "2" at x 160 the label
// would be at 177; the cases expect 110 + 17 = 127 or 90 + 17 = 107.
TEST_F(QChart, BehindItsLateStartTheLabelAndLateMarkerGoToTheStarts)
{
    ShowChart();
    // Work "2" (from 01-06, x 110) as a schedule behind its dates leaves
    // it: late from 01-04 (x 90) to 01-09.
    CTimeInfo& t = Work("2")->m_time;
    // The dates are written straight into the work after the chart is shown. The loop below may
    // therefore change chart settings only: a new schedule calculation would replace them.
    t.m_dtLateStart = Day(2024, 1, 4);
    t.m_dtLateFinish = Day(2024, 1, 9);
    struct Case {
        const char* what;
        BOOL floatLine, finalPoint;
        int labelX;
        bool lateMarker;
    };
    const Case cases[] = {
        {"both off: the early start", FALSE, FALSE, 110 + 17, false},
        {"float line: the late start", TRUE, FALSE, 90 + 17, false},
        {"final point: the late start", FALSE, TRUE, 90 + 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditChartSettings([&](CGantSeting& s) {
            s.m_bFloatLine = c.floatLine;
            s.m_bFinalPoint = c.finalPoint;
        });
        CRecordingDC dc(400, 300);
        dc.SetTextMetricsForTest(7, 14, 16, 12);
        view->DrawRows(&dc, 0, 0);
        // Counts the labels instead of noting one, so a name drawn at both the early and the late
        // place fails.
        int found = 0;
        for (const DrawnText& text : ReadTexts(dc)) {
            if (text.text == "W2") {
                ++found;
                EXPECT_EQ(text.rect.left, c.labelX);
            }
        }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(HasMarker(ReadFigures(dc), Chart(), 4, 90, Work("2")->m_extra[1].m_nBarY), c.lateMarker);
    }
}

// The milestone flag is for milestones before the plan end. On the plan end it is dropped, and the
// end flag appears there only with its switch on, for milestones and ordinary works alike.
TEST_F(QChart, FlagsMarkMilestonesOffThePlanEndAndThePlanEnd)
{
    ShowChart();
    // An upright pole 12 pixels high from the bar's centre at (100, 50), with a cloth 7 wide and 4
    // high at its top. The end flag on the next line leans right instead: its pole ends at (106,
    // 38) and its cloth is 10 wide.
    const std::vector<CPoint> milestoneFlag = {{100, 50}, {100, 42}, {100, 38}, {107, 38}, {107, 42}, {100, 42}};
    const std::vector<CPoint> endFlag = {{100, 50}, {103, 44}, {106, 38}, {116, 38}, {113, 44}, {103, 44}};
    struct Case {
        const char* what;
        const char* code;
        // "m1" and "1" finish at x 110 and need an origin of 10; "m2" and "2" finish at x 160 and
        // need 60. One pair of expected outlines then serves the whole table.
        int x0;   // brings the work's finish to x 100
        BOOL endMark;
        bool milestone, end;
    };
    const Case cases[] = {
        {"milestone before the plan end", "m1", 10, FALSE, true, false},
        {"milestone before the plan end, end flag on", "m1", 10, TRUE, true, false},
        {"milestone on the plan end", "m2", 60, FALSE, false, false},
        {"milestone on the plan end, end flag on", "m2", 60, TRUE, false, true},
        {"work on the plan end, end flag on", "2", 60, TRUE, false, true},
        {"work before the plan end, end flag on", "1", 10, TRUE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Switches(FALSE, FALSE, c.endMark);
        CRecordingDC dc(400, 300);
        view->DrawEndShapes(&dc, Work(c.code), 50, c.x0, 0);
        const std::vector<DrawnFigure> figures = ReadFigures(dc);
        EXPECT_EQ(HasFigure(figures, milestoneFlag, PenText(kBlack), BrushText(kRed)), c.milestone);
        EXPECT_EQ(HasFigure(figures, endFlag, PenText(kBlack), BrushText(kRed)), c.end);
    }
}

// The link joins the finish of "1" at (110, 8) to the start of "2" at (110, 24), straight below
// it. The stub goes 10 pixels down to y 18; the arrow's tip stops 4 pixels short of the target,
// and its base lies 4 further back, 2 pixels to each side.
TEST(GantDrawingLinks, ALinkLeavesByAStubAndEndsInAnArrowhead)
{
    charttest::QProject f;
    f.ShowChart();
    const std::string pen = PenText(f.Project().m_planSetting.GetRelationLineColor());
    const std::string brush = BrushText(f.Project().m_planSetting.GetRelationLineColor());
    CRecordingDC dc(400, 300);
    f.view->DrawLinks(&dc, 0, 0);
    const std::vector<DrawnFigure> figures = ReadFigures(dc);
    // One link makes exactly two figures, the route and the arrowhead.
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_TRUE(HasFigure(figures, {{110, 8}, {110, 18}, {110, 24}}, pen));
    EXPECT_TRUE(HasFigure(figures, {{110, 20}, {112, 16}, {108, 16}}, pen, brush));
}

// The stub leaves 10 pixels towards the target: down from y 8 to 18, up from y 40 to 30, and not
// at all within one row. The arrowhead stands 4 pixels from the target on the side the route comes
// from; a level link gets the head of one coming from below, with its tip at 24 + 4 = 28.
TEST(GantDrawingLinks, TheRouteAndTheArrowheadFollowTheEnds)
{
    charttest::QProject f;
    // The cast holds because ShowChart was given LinkChart's run-time class to create.
    auto& view = static_cast<LinkChart&>(f.ShowChart(RUNTIME_CLASS(LinkChart)));
    struct Case {
        const char* what;
        CPoint from, to;
        std::vector<CPoint> route;
        std::vector<CPoint> head;
    };
    const Case cases[] = {
        {"down and right", {110, 8}, {150, 40}, {{110, 8}, {110, 18}, {150, 18}, {150, 40}},
         {{150, 36}, {152, 32}, {148, 32}}},
        {"up and left", {150, 40}, {110, 8}, {{150, 40}, {150, 30}, {110, 30}, {110, 8}},
         {{110, 12}, {112, 16}, {108, 16}}},
        {"within one row", {110, 24}, {150, 24}, {{110, 24}, {110, 24}, {150, 24}, {150, 24}},
         {{150, 28}, {152, 32}, {148, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.SetLink(c.from, c.to);
        CRecordingDC dc(400, 300);
        view.DrawLinks(&dc, 0, 0);
        const std::vector<DrawnFigure> figures = ReadFigures(dc);
        EXPECT_TRUE(HasFigure(figures, c.route));
        EXPECT_TRUE(HasFigure(figures, c.head));
        // Scrolled: the same route moved by minus the origin.
        CRecordingDC scrolled(400, 300);
        view.DrawLinks(&scrolled, 20, 4);
        std::vector<CPoint> moved = c.route;
        for (CPoint& p : moved)
            p -= CPoint(20, 4);
        EXPECT_TRUE(HasFigure(ReadFigures(scrolled), moved));
    }
    // Outside the clip box nothing is drawn.
    view.SetLink({500, 400}, {600, 420});
    CRecordingDC dc(400, 300);
    view.DrawLinks(&dc, 0, 0);
    EXPECT_TRUE(ReadFigures(dc).empty());
}

TEST(GantDrawingLinks, TheLinksSwitchOffDrawsNone)
{
    charttest::QProject f;
    f.EditChartSettings([](CGantSeting& s) { s.m_bRelationLines = FALSE; });
    f.ShowChart();
    // The switch affects drawing only: the link is still built and kept in the chart's list.
    ASSERT_EQ(f.view->GetLinks().GetSize(), 1);
    CRecordingDC page(400, 300);
    page.SetPrinter(96, 96, 400, 300);
    f.view->OnDraw(&page);
    const std::vector<DrawnFigure> figures = ReadFigures(page);
    EXPECT_FALSE(HasFigure(figures, {{110, 8}, {110, 18}, {110, 24}}));
    EXPECT_FALSE(HasFigure(figures, {{110, 20}, {112, 16}, {108, 16}}));
    // The bar of "1" shows that the paint did run, so the absent link is due to the switch.
    EXPECT_TRUE(HasFigure(figures, {{60, 8}, {60, 5}, {110, 5}, {110, 11}, {60, 11}, {60, 8}}));
}

// Turning the work line off removes the bar pieces and the float line together. The float line is
// switched on here so that its absence can only come from the work line switch.
TEST_F(QChart, WithoutTheWorkLineMarkersFlagsLabelsAndLinksStay)
{
    EditChartSettings([](CGantSeting& s) {
        s.m_bWorkLine = FALSE;
        s.m_bFloatLine = TRUE;
    });
    ShowChart();
    CRecordingDC page(400, 300);
    page.SetPrinter(96, 96, 400, 300);
    page.SetTextMetricsForTest(7, 14, 16, 12);
    view->OnDraw(&page);
    const std::vector<DrawnFigure> figures = ReadFigures(page);
    const CPlanSetting& colours = Project().m_planSetting;
    for (const DrawnFigure& f : figures) {
        EXPECT_NE(f.brush, BrushText(colours.GetCriticalWorkColor()));
        EXPECT_NE(f.brush, BrushText(colours.GetNormalWorkColor()));
        EXPECT_NE(f.pen, PenText(colours.GetFloatColor()));
    }
    EXPECT_TRUE(HasMarker(figures, Chart(), 0, 60, Work("1")->m_extra[1].m_nBarY));
    EXPECT_TRUE(HasFigure(figures, {{110, 8}, {110, 18}, {110, 24}}, PenText(colours.GetRelationLineColor())));
    // One name for each of the five works: "1", "2", "3", "m1" and "m2".
    EXPECT_EQ(ReadTexts(page).size(), 5u);
    // The red brush identifies flags. "m1" gets one; "m2" lies on the plan end and gets none, and
    // no end flag is expected either.
    int flags = 0;
    for (const DrawnFigure& f : figures)
        flags += f.brush == BrushText(kRed) ? 1 : 0;
    EXPECT_EQ(flags, 1) << "the milestone before the plan end";
}

TEST(GantDrawingClasses, EachClassFillsItsPiecesInItsColour)
{
    charttest::ChartFixture f;
    ASSERT_TRUE(f.NewProject(Day(2007, 3, 15)));
    f.RestOnWeekends();
    f.Add("aux", 5, {}, [](CWork& w) { w.m_nType = CWork::typeAuxiliary; });
    f.Add("sub", 5);
    // Embedding turns "sub" into a sub-project whose own works become rows too, which supplies the
    // last two classes in the table.
    ASSERT_TRUE(f.EmbedSubProject("sub"));
    f.ShowChart();
    const CPlanSetting& colours = f.Project().m_planSetting;
    struct Case {
        const char* what;
        int barClass;
        COLORREF colour;
    };
    const Case cases[] = {
        {"auxiliary", BAR_CLASS_AUXILIARY, colours.GetAuxWorkColor()},
        {"sub-project", BAR_CLASS_CHILD_PROJECT, colours.GetSubProjectColor()},
        {"sub-project work", BAR_CLASS_CHILD_WORK, colours.GetSubProjectWorkColor()},
    };
    const CGantViewDoc& rows = f.Project().GetGantViewDoc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int bars = 0;
        for (int i = 0; i < rows.GetRowCount(); ++i) {
            const CWork* work = rows.GetRow(i)->GetWork();
            // Rows without a work are passed over before the bar class is read, since the class is
            // stored in the work.
            if (work == nullptr || work->m_extra[1].m_nType != c.barClass)
                continue;
            // The recorder is very wide so that bars far along the time scale still fall inside
            // its area.
            CRecordingDC dc(4000, 300);
            f.view->DrawBar(&dc, work, work->m_extra[1], 8, 0, 0);
            for (const DrawnFigure& figure : ReadFigures(dc)) {
                // Bar pieces are recognised by their black outline; figures with other pens are
                // left out of the colour check.
                if (figure.pen != PenText(kBlack))
                    continue;
                ++bars;
                EXPECT_EQ(figure.brush, BrushText(c.colour));
            }
        }
        // A class that had no row, or whose bars were not drawn, would otherwise pass without a
        // single check.
        EXPECT_GT(bars, 0);
    }
}

TEST(GantDrawingSummary, AnExpandedGroupShowsItsSummaryBarAndNothingElse)
{
    charttest::QProject f;
    f.ShowChart();
    ASSERT_TRUE(f.GroupWithSummariesOnTop());
    const CGantViewDoc& rows = f.Project().GetGantViewDoc();
    const CSuperNode* summary = nullptr;
    int summaryTop = 0;
    int top = 0;
    // Finds the first summary row and its top edge, which is the sum of the heights of the rows
    // before it. The height is added after the test, so summaryTop does not include the summary's
    // own row.
    for (int i = 0; i < rows.GetRowCount(); ++i) {
        if (rows.GetRow(i)->GetKind() == CSuperNode::kindSummary && summary == nullptr) {
            summary = rows.GetRow(i);
            summaryTop = top;
        }
        top += rows.GetRowHeight(i);
    }
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(summary->GetParent()->IsExpanded());
    const CWork& s = *summary->GetWork();
    ASSERT_EQ(s.m_time.m_dtEarlyStart, Day(2024, 1, 1));
    ASSERT_EQ(s.m_time.m_dtEarlyFinish, Day(2024, 1, 11));

    // The recorder is tall enough for the grouped rows, because DrawRows leaves out rows away from
    // the clip box and the counts below need every summary.
    CRecordingDC dc(400, 4000);
    dc.SetTextMetricsForTest(7, 14, 16, 12);
    f.view->DrawRows(&dc, 0, 0);
    const std::vector<DrawnFigure> figures = ReadFigures(dc);
    // The bar is centred in its row and reaches 3 pixels up and down. Its ends follow from the
    // dates above: 01-01 at x 60 and 01-11 at x 160.
    const int y = summaryTop + summary->GetRowHeight() / 2;
    EXPECT_TRUE(HasFigure(figures, {{60, y}, {60, y - 3}, {160, y - 3}, {160, y + 3}, {60, y + 3}, {60, y}},
                          PenText(kBlack), BrushText(RGB(128, 128, 0))));
    const CGantSeting& chart = f.Project().m_planSetting.m_gantSetting;
    EXPECT_TRUE(HasMarker(figures, chart, 0, 60, y));
    EXPECT_TRUE(HasMarker(figures, chart, 3, 160, y));
    // The names of the two works and nothing for the groups or their
    // summaries; a summary bar for every summary row.
    EXPECT_EQ(ReadTexts(dc).size(), 2u);
    int summaryRows = 0;
    for (int i = 0; i < rows.GetRowCount(); ++i)
        summaryRows += rows.GetRow(i)->GetKind() == CSuperNode::kindSummary ? 1 : 0;
    int summaryBars = 0;
    for (const DrawnFigure& figure : figures)
        summaryBars += figure.brush == BrushText(RGB(128, 128, 0)) ? 1 : 0;
    EXPECT_EQ(summaryBars, summaryRows);
}

// With no works there is no plan start or finish line, no text and no bar: each figure on the page
// must be a stroked grid path, and none may use the red pen.
TEST(GantDrawingEmpty, AProjectWithoutWorksDrawsOnlyTheGrid)
{
    charttest::ChartFixture f;
    ASSERT_TRUE(f.NewProject(Day(2024, 1, 1)));
    f.ShowChart();
    CRecordingDC page(400, 300);
    page.SetPrinter(96, 96, 400, 300);
    f.view->OnDraw(&page);
    EXPECT_TRUE(f.frame.GetNoContextMenu());
    for (const DrawnFigure& figure : ReadFigures(page)) {
        EXPECT_EQ(figure.how, "StrokePath") << "grid dashes only";
        EXPECT_NE(figure.pen, PenText(kRed));
    }
    EXPECT_TRUE(page.FindCalls("DrawText(").empty());
}

// Shortened marker and label lists are valid settings: an item whose index is past the end is left
// out, while the ones before it are drawn as usual.
TEST(GantDrawingShortLists, MissingMarkersAndLabelsDrawNothing)
{
    charttest::PProject f;
    f.Add("1", 5);
    f.EditChartSettings([](CGantSeting& s) {
        // The final point is on so that marker 4 would be asked for; its absence then comes from
        // the short list and not from the switch.
        s.m_bFinalPoint = TRUE;
        // Deleting from the end keeps the lower indices in place: markers 0 to 2 and labels 0 to 6
        // remain. The name right of the bar goes with the deleted label slots.
        while (s.m_markers.GetSize() > 3)
            s.m_markers.DeleteAt(s.m_markers.GetSize() - 1);
        while (s.m_labels.GetSize() > 7)
            s.m_labels.DeleteAt(s.m_labels.GetSize() - 1);
        s.m_labels.GetAt(6)->SetField(FIELD_NAME);
    });
    f.ShowChart();
    CRecordingDC dc(400, 300);
    dc.SetTextMetricsForTest(7, 14, 16, 12);
    f.view->DrawRows(&dc, 0, 0);
    const std::vector<DrawnFigure> figures = ReadFigures(dc);
    EXPECT_TRUE(HasMarker(figures, f.Project().m_planSetting.m_gantSetting, 0, 65, 8));
    // The shortened settings no longer hold markers 3 and 4, so a fresh set of defaults supplies
    // the shapes that must not be found.
    CGantSeting full;
    full.SetDefaults();
    EXPECT_FALSE(HasMarker(figures, full, 3, 156, 8));
    EXPECT_FALSE(HasMarker(figures, full, 4, 156, 8));
    // Slot 6 only: its text ends 5 pixels left of 10 pixels before the start.
    const std::vector<DrawnText> texts = ReadTexts(dc);
    ASSERT_EQ(texts.size(), 1u);
    // The right edge is 65 - 10 - 5 = 50, and the 14 pixels of "W1" put the left edge at 36.
    EXPECT_EQ(texts[0].rect, CRect(36, 0, 50, 16));
}

// A chart of many linked rows with labels in every band and rows of
// different heights, some lower than their bands, so that labels, markers
// and flags reach into the rows around them.
class ManyRowsChart : public ::testing::Test, public charttest::PProject {
protected:
    void SetUp() override
    {
        // Each work follows the one before it, and from the fourth on it also has a start-to-start
        // link with a lag of one day from the work three places back. Durations cycle through 1 to
        // 4 days, and 7, 14, 21 and 28 become milestones. Links therefore cross several rows.
        for (int i = 1; i <= 30; ++i) {
            std::vector<EditingBuilder::Link> before;
            if (i > 1)
                before.push_back({std::to_string(i - 1)});
            if (i > 3)
                before.push_back({std::to_string(i - 3), relationSS, 1.0});
            Add(std::to_string(i), 1 + i % 4, before, [i](CWork& w) {
                if (i % 7 == 0)
                    w.m_nType = CWork::typeMilestone;
            });
        }
        EditChartSettings([](CGantSeting& s) {
            s.m_bFinalPoint = TRUE;
            s.m_bFloatLine = TRUE;
            s.m_bEndMark = TRUE;
            // Even slots show the name and odd slots the code, so the bands above, beside and
            // below the bars carry text.
            for (int slot : {0, 2, 3, 5, 6, 7})
                s.m_labels.GetAt(slot)->SetField(slot % 2 == 0 ? FIELD_NAME : FIELD_CODE);
        });
        CGantViewDoc& rows = Project().GetGantViewDoc();
        // Every third row gets a height of its own: 6 pixels for rows 0, 6, 12 and so on, 70 for
        // rows 3, 9, 15 and so on. The heights are set before the chart is shown, so its layout is
        // made with them.
        for (int i = 0; i < rows.GetRowCount(); i += 3)
            rows.GetRow(i)->SetRowHeight(i % 2 == 0 ? 6 : 70);
        ShowChart();
    }
};

// Guards the choice of rows in a paint: leaving out a row whose label, marker or flag reaches into
// the clip box would make the two pictures differ. The narrow clip boxes, some only 4 or 5 pixels
// high, test this at the edges of rows.
TEST_F(ManyRowsChart, APaintOfTheVisibleRowsDrawsWhatAPaintOfAllRowsDraws)
{
    const CSize size = view->GetDrawingSize();
    struct Case {
        int x0, y0;
        CRect clip;
    };
    // The bars move right row by row; each origin looks at some of them.
    const Case cases[] = {
        {0, 0, CRect(0, 0, 600, 300)},      {100, 100, CRect(0, 0, 600, 300)}, {250, 233, CRect(0, 0, 600, 300)},
        {300, 57, CRect(0, 21, 600, 26)},   {500, 310, CRect(0, 0, 600, 12)},  {0, 0, CRect(0, 43, 600, 47)},
        {850, 480, CRect(0, 10, 600, 40)},  {800, size.cy - 20, CRect(0, 0, 600, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.x0 << "," << c.y0 << " clip " << c.clip.top << ".."
                                        << c.clip.bottom);
        std::vector<COLORREF> pictures[2];
        for (int all = 0; all < 2; ++all) {
            // The switch is static and so shared by every chart in the program. It has to be set
            // back after the loop, or later tests would paint all rows without noticing.
            CGantView::SetPaintEveryRow(all == 1);
            Canvas canvas(600, 300);
            canvas.dc.IntersectClipRect(&c.clip);
            view->DrawLinks(&canvas.dc, c.x0, c.y0);
            view->DrawRows(&canvas.dc, c.x0, c.y0);
            pictures[all] = canvas.Snapshot();
        }
        CGantView::SetPaintEveryRow(false);
        // The comparison is made outside the macro's arguments, so a failure does not print two
        // lists of 180000 pixels.
        EXPECT_TRUE(pictures[0] == pictures[1]);
        // Two blank pictures would also be equal, so the case must show at least one pixel that is
        // not white.
        int inked = 0;
        for (COLORREF p : pictures[1])
            inked += p != kWhite ? 1 : 0;
        EXPECT_GT(inked, 0) << "the clip box shows something";
    }
}

// The picture test above would also pass if every row were painted each time; this one makes sure
// that rows far from the clip box are really skipped.
TEST_F(ManyRowsChart, APaintDrawsOnlyTheRowsNearItsClipBox)
{
    CRecordingDC dc(500, 300);
    dc.SetTextMetricsForTest(7, 14, 16, 12);
    dc.IntersectClipRect(0, 100, 500, 110);
    view->DrawRows(&dc, 0, 0);
    const size_t visibleTexts = ReadTexts(dc).size();
    CGantView::SetPaintEveryRow(true);
    CRecordingDC all(500, 300);
    all.SetTextMetricsForTest(7, 14, 16, 12);
    // Both recorders get the same clip box, so the difference in recorded texts comes from the
    // choice of rows alone.
    all.IntersectClipRect(0, 100, 500, 110);
    view->DrawRows(&all, 0, 0);
    CGantView::SetPaintEveryRow(false);
    EXPECT_GT(visibleTexts, 0u);
    // The paint of the 10 pixel strip must make fewer than a quarter of the texts that a paint of
    // every row makes.
    EXPECT_LT(visibleTexts * 4, ReadTexts(all).size());
}

} // namespace

namespace {

// The chart in its window: what a scroll leaves on the screen (the moved
// pixels and the repainted strip) is what a whole repaint shows there. The
// time grid's dashes start at the pane's top whatever the scroll position,
// so a vertical scroll shifts their phase: the grid counts as ground here.
TEST_F(ManyRowsChart, AScrolledWindowShowsWhatAWholeRepaintShows)
{
    constexpr COLORREF kGrid = RGB(192, 192, 192);
    auto picture = [this] {
        CBitmap bitmap;
        // EXPECT is used because the lambda returns a value, and a fatal ASSERT works only in
        // functions returning void.
        EXPECT_TRUE(GrabWindow(view, bitmap));
        std::vector<COLORREF> pixels = PixelProbe(bitmap).Snapshot();
        for (COLORREF& p : pixels)
            p = p == kGrid ? kWhite : p;
        return pixels;
    };
    // Starts from a completely painted window, so the first scroll moves finished pixels and not
    // ones still waiting for a paint.
    view->Invalidate();
    view->UpdateWindow();
    struct Step {
        bool vertical;
        UINT code;
    };
    // The steps build on each other without a reset: small and page-sized moves alternate in both
    // directions, and the last one jumps back to the top from wherever the others have led.
    const Step steps[] = {{true, SB_LINEDOWN}, {true, SB_LINEDOWN}, {false, SB_LINERIGHT}, {true, SB_PAGEDOWN},
                          {true, SB_LINEUP},   {false, SB_PAGERIGHT}, {false, SB_LINELEFT}, {true, SB_TOP}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.vertical ? "vertical " : "horizontal ") << s.code);
        if (s.vertical)
            splitter.OnVScroll(s.code, 0, view->GetScrollBarCtrl(SB_VERT));
        else
            splitter.OnHScroll(s.code, 0, view->GetScrollBarCtrl(SB_HORZ));
        // Paints the strip the scroll uncovered at once. Without it the picture would be taken
        // before the pending paint message was handled.
        view->UpdateWindow();
        const std::vector<COLORREF> scrolled = picture();
        // Marks the whole pane for painting at the same scroll position, which gives the picture
        // the scrolled one is measured against.
        view->Invalidate();
        view->UpdateWindow();
        const std::vector<COLORREF> whole = picture();
        EXPECT_TRUE(scrolled == whole);
        int inked = 0;
        for (COLORREF p : whole)
            inked += p != kWhite ? 1 : 0;
        EXPECT_GT(inked, 0);
    }
}

} // namespace
