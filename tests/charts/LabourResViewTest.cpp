// The labour curve pane: its amount scale, the curve's outline and fill, the
// axis and end line, when the computed curve is computed, the range drag with
// its tip and the labour-range dialog, the status text and sideways
// scrolling.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "charts/LabourCurveOutline.h"
#include "charts/LabourScale.h"
#include "model/ArrowSetting.h"
#include "model/Calendar.h"
#include "model/Node.h"
#include "model/Work.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/charts/SidePaneFixture.h"
#include "tests/support/gui/GoldenWindow.h"
#include "tests/support/gui/PixelProbe.h"

namespace {

using charttest::Day;
using charttest::Text;

// Checks the labour pane from its arithmetic up to its window. Plain functions are called with
// figures worked out by hand, drawing goes to a recording context whose calls are compared as
// strings, and mouse and scroll input goes to a real pane window whose state or pixels are read
// back. The fixture builds one small plan in its constructor, and each test that uses the pane
// calls ShowPanes first, because client positions, paints and updates depend on it. Dialogs are
// answered by handlers registered before the action that opens them.
constexpr int kLine = 14;
constexpr UINT kCalcRect = DT_CALCRECT;

// The texts drawn (not measured), as "text@(l,t,r,b)".
std::vector<std::string> DrawnTexts(const CRecordingDC& dc)
{
    // A recorded call reads DrawText("text",(l,t,r,b),format). The 10 skipped characters are the
    // call's name, bracket and opening quote, so a text that itself held a quote, comma and
    // bracket in a row would be cut short.
    std::vector<std::string> texts;
    for (const std::string& call : dc.FindCalls("DrawText(\"")) {
        const size_t close = call.find("\",(");
        const size_t rectEnd = call.find("),", close);
        const unsigned format = static_cast<unsigned>(std::stoul(call.substr(rectEnd + 2)));
        // Testing the one bit, not the whole format, drops measuring calls whatever alignment or
        // wrapping flags go with them.
        if (format & kCalcRect)
            continue;
        texts.push_back(call.substr(10, close - 10) + "@" + call.substr(close + 2, rectEnd - close - 1));
    }
    return texts;
}

std::string Rect(int l, int t, int r, int b)
{
    return "(" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b) +
           ")";
}

// Plan start Monday 2024-01-01, weekends off: "A" (5 days, 4 people), then
// "B" (3 days, 6 people); "C" (2 days, 3 people) beside "A".
class LabourFixture : public charttest::SidePaneFixture {
public:
    // Durations are given in the project's unit: with index 0 "A" lasts 5 days, with index 1 it
    // lasts 5 * 24 = 120 hours, so the plan covers the same dates either way.
    explicit LabourFixture(int nTimeUnitIndex = 0)
    {
        NewProject(Day(2024, 1, 1), nTimeUnitIndex);
        RestOnWeekends();
        const double days = nTimeUnitIndex == 0 ? 1 : 24;
        Add("A", 5 * days, {}, [](CWork& w) { w.m_nLabour = 4; });
        // "B" names "A" as its predecessor, so "A" has to be added before it. The people at work
        // are then 4 + 3 = 7 while "A" and "C" overlap, 4 for the rest of "A" and 6 during "B".
        Add("B", 3 * days, {{"A"}}, [](CWork& w) { w.m_nLabour = 6; });
        Add("C", 2 * days, {}, [](CWork& w) { w.m_nLabour = 3; });
    }

    const CCalendar& Scale() { return *Project().GetTimeScale(); }
    // Where the pane places a date, with its own extension flag.
    int X(const COleDateTime& date) { return Scale().DateToX(date, labour->GetUseExtends()); }
    COleDateTime At(int x) { return Scale().XToDate(x, labour->GetUseExtends()); }
    // The synthetic mouse functions are given screen positions, while the tests reckon in the
    // pane's client pixels.
    CPoint Screen(int x, int y)
    {
        CPoint point(x, y);
        labour->ClientToScreen(&point);
        return point;
    }
    // Plays a whole drag: a move to the start, the press, a move half way, a move to the end and
    // the release. With x1 equal to x2 it is a click in place that still sends moves while the
    // button is down.
    void Drag(int x1, int x2, int y = 60)
    {
        SynthMouseMove(Screen(x1, y));
        SynthButtonDown(MouseButton::Left, Screen(x1, y));
        SynthMouseMove(Screen((x1 + x2) / 2, y));
        SynthMouseMove(Screen(x2, y));
        SynthButtonUp(MouseButton::Left, Screen(x2, y));
    }
    // Draw mode 0 shows the ranges entered by hand. Without this call the fixture's pane shows the
    // computed curve, on which a drag opens no dialog.
    void DrawEnteredRanges()
    {
        EditLabourCurve([](CLabourCurveSetting& s) { s.m_nDrawMode = 0; });
    }
};

// The fixture is kept apart from the gtest base so that a plain TEST can build its own
// LabourFixture with another time unit.
class LabourResViewTest : public ::testing::Test, public LabourFixture {
protected:
    // Fixed metrics make text boxes predictable whatever fonts are installed: 6 pixels for a
    // digit, 12 for a two-byte character, 14 for a line. The same context is handed back so that
    // the call can stand inside a drawing call.
    static CRecordingDC& Metrics(CRecordingDC& dc)
    {
        dc.SetTextMetricsForTest(6, 12, kLine, 11);
        return dc;
    }
};

TEST(LabourScale, TopsAreTheFirstRoundFigureAtOrAboveTheAmount)
{
    // The pairs sit on either side of a step: 20 stays 20 but 21 goes up to 30, 75 stays 75 but 76
    // goes up to 100. A top of 0 means there is no scale, which holds for amounts below 1 and
    // above 3000.
    const struct {
        int amount;
        int top;
    } cases[] = {{-3, 0}, {0, 0}, {1, 20}, {20, 20}, {21, 30}, {75, 75}, {76, 100}, {1001, 1250}, {3000, 3000},
                 {3001, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetLabourScaleTop(c.amount), c.top) << c.amount;
}

TEST_F(LabourResViewTest, TheScaleLabelsFiveTicksAndPlacesTheLargestAmount)
{
    ShowPanes();
    // With its own caption on, the pane would also draw its title here, and the list of texts
    // below expects only the unit and the tick labels.
    labour->SetOwnCaption(0);
    struct Case {
        const char* name;
        int bottom;
        int most;
        int topY;
        std::vector<std::string> labels; // bottom tick first
    };
    // An area 125 pixels high: H = 100, ticks at 105, 85, 65, 45, 25.
    const Case cases[] = {
        {"20", 125, 20, 25, {"4", "8", "12", "16", "20"}},
        {"21", 125, 21, 55, {"6", "12", "18", "24", "30"}},
        {"3000", 125, 3000, 25, {"600", "1200", "1800", "2400", "3000"}},
        {"3001 has no scale", 125, 3001, 0, {}},
        {"nothing", 125, 0, 0, {}},
    };
    const int axis = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc;
        // The returned point is where the largest amount stands on the axis; its y is 0 when there
        // is no scale.
        const CPoint top = labour->DrawScale(&Metrics(dc), axis, 0, c.bottom, c.most);
        EXPECT_EQ(top, CPoint(axis, c.topY));
        // The unit is one two-byte character, 12 wide, ending 5 pixels left of the axis: with the
        // axis at 60 its box is (43,5,55,19).
        std::vector<std::string> expected{"人@" + Rect(axis - 5 - 12, 5, axis - 5, 5 + kLine)};
        const int ticks[] = {105, 85, 65, 45, 25};
        for (size_t k = 0; k < c.labels.size(); ++k) {
            // Labels are right-aligned by their own width and start 5 pixels above their tick:
            // "20" at tick 25 fills (43,20,55,34).
            const int width = 6 * static_cast<int>(c.labels[k].size());
            expected.push_back(c.labels[k] + "@" + Rect(axis - 5 - width, ticks[k] - 5, axis - 5, ticks[k] - 5 + kLine));
        }
        EXPECT_EQ(DrawnTexts(dc), expected);
        std::vector<std::string> tickLines;
        // All five tick lines are expected in every case, even where the amount has no scale and
        // the labels are left out.
        for (int y : ticks)
            tickLines.push_back("LineTo(" + std::to_string(axis - 4) + "," + std::to_string(y) + ")");
        EXPECT_EQ(dc.FindCalls("LineTo("), tickLines);
    }
    // A pane 40 pixels high or less has no ticks.
    CRecordingDC low;
    labour->DrawScale(&Metrics(low), axis, 0, 40, 20);
    EXPECT_TRUE(low.FindCalls("LineTo(").empty());
    // The one text left in a low pane is the unit.
    EXPECT_EQ(DrawnTexts(low).size(), 1u);
}

TEST_F(LabourResViewTest, TheOutlineStepsOverTheRecordsAndClosesAtTheAxis)
{
    const CCalendar& scale = Scale();
    CLabourResLineArray records;
    // Each record ends on the day the next begins, so neighbouring steps share an x and the
    // outline goes straight up or down between them.
    records.Add(new CLabourResLine(Day(2024, 1, 3), Day(2024, 1, 5), 10));
    records.Add(new CLabourResLine(Day(2024, 1, 5), Day(2024, 1, 8), 20));
    records.Add(new CLabourResLine(Day(2024, 1, 8), Day(2024, 1, 9), 5));
    CLabourCurveFrame frame;
    frame.pScale = &scale;
    // The origin is taken off the x of every date, whereas the axis position is used as given: the
    // expected corner at the foot of the axis is 50, not 43.
    frame.nOriginX = 7;
    frame.nAxisX = 50;
    frame.nBottom = 125;
    frame.nTopY = 25;
    frame.nMaxAmount = 20;
    auto x = [&](int day) { return scale.DateToX(Day(2024, 1, day), FALSE) - 7; };
    // Amount 10 of 20 stands at 75, 20 at the top, 5 at 100; the first
    // record starts right of the axis, so the last edge is slanted.
    const std::vector<CPoint> expected{{x(3), 75},  {x(5), 75},  {x(5), 25},  {x(8), 25},  {x(8), 100},
                                       {x(9), 100}, {x(9), 125}, {50, 125},   {x(3), 75}};
    EXPECT_EQ(BuildLabourCurveOutline(records, frame), expected);
    // With no records there is no outline at all, not even the closing corners on the axis.
    EXPECT_TRUE(BuildLabourCurveOutline(CLabourResLineArray(), frame).empty());
}

// Corners left out outside a strip change nothing inside it: random step
// outlines filled and stroked with and without them, pixel for pixel.
TEST(LabourCurveOutline, CornersLeftOutOutsideTheStripChangeNothingInIt)
{
    // A fixed seed repeats the same outlines on every run, so a round named in a failure can be
    // run again.
    std::mt19937 random(17);
    for (int round = 0; round < 60; ++round) {
        std::vector<CPoint> outline;
        int x = std::uniform_int_distribution<int>(-300, 100)(random);
        outline.emplace_back(x, 150);
        const int steps = std::uniform_int_distribution<int>(1, 40)(random);
        for (int i = 0; i < steps; ++i) {
            const int y = std::uniform_int_distribution<int>(10, 190)(random);
            outline.emplace_back(x, y);
            // A step may be 0 pixels wide, which puts several corners on one x and makes the
            // outline run up and down the same column.
            x += std::uniform_int_distribution<int>(0, 40)(random);
            outline.emplace_back(x, y);
        }
        outline.emplace_back(x, 190);
        // The foot of the closing edge falls anywhere from -50 to 200, so the edge back to the
        // first corner is usually slanted, and may cross the strip although both its ends lie
        // outside.
        outline.emplace_back(std::uniform_int_distribution<int>(-50, 200)(random), 190);
        outline.push_back(outline.front());
        const int left = std::uniform_int_distribution<int>(0, 200)(random);
        // The strip may be a single column, when right equals left, and ends at 350 at the most,
        // inside the bitmap's 400 pixels.
        const int right = left + std::uniform_int_distribution<int>(0, 150)(random);
        std::vector<CPoint> trimmed = outline;
        // The limits lie 2 pixels outside the strip on both sides, which leaves room for the
        // 1-pixel outline at its edges.
        DropHiddenCorners(trimmed, left - 2, right + 2);

        auto paint = [&](const std::vector<CPoint>& points) {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap bitmap;
            bitmap.CreateBitmap(400, 200, 1, 32, nullptr);
            CBitmap* old = dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, 400, 200, RGB(255, 255, 255));
            // A clip rectangle leaves out its right edge, so right + 1 keeps column right in the
            // strip.
            dc.IntersectClipRect(left, 0, right + 1, 200);
            CPen pen(PS_SOLID, 1, RGB(250, 0, 0));
            // A hatch is laid out from the context's brush origin and not from the shape, so two
            // outlines that cover the same pixels also get the same pattern.
            CBrush brush(HS_DIAGCROSS, RGB(0, 0, 250));
            dc.SelectObject(&pen);
            dc.SelectObject(&brush);
            dc.BeginPath();
            dc.MoveTo(points.front());
            for (size_t i = 1; i < points.size(); ++i)
                dc.LineTo(points[i]);
            dc.EndPath();
            dc.StrokeAndFillPath();
            std::vector<COLORREF> pixels = PixelProbe(bitmap).Snapshot();
            dc.SelectObject(old);
            return pixels;
        };
        // The first round that differs ends the test.
        ASSERT_TRUE(paint(outline) == paint(trimmed)) << "round " << round;
        EXPECT_LE(trimmed.size(), outline.size());
    }
}

TEST_F(LabourResViewTest, AxisEndLineCurveAndArrowheadInTheSettingsColours)
{
    ShowPanes();
    // The nodes' own x positions are the expected places of the axis and the end line.
    const int axis = Project().m_pFirstNode->m_nX;
    const int end = Project().m_pLastNode->m_nX;
    struct Case {
        const char* name;
        BOOL fill;
        std::string brush;
    };
    // The curve is filled in both cases; with filling switched off it gets a solid white brush
    // instead of the hatch, and the number of filled paths stays the same.
    const Case cases[] = {
        {"hatched", TRUE, "SelectObject(Brush(hatch 5,RGB(0,128,0)))"},
        {"white", FALSE, "SelectObject(Brush(solid,RGB(255,255,255)))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditLabourCurve([&](CLabourCurveSetting& s) {
            s.m_bFill = c.fill;
            s.m_crFill = RGB(0, 128, 0);
            s.m_crAxis = RGB(0, 0, 200);
        });
        CRecordingDC dc;
        dc.SetPrinter(96, 96, 1000, 1000);
        // The clip box sets the height of the drawing area: the axis and the end line are expected
        // to run from 0 to its bottom at 125.
        dc.IntersectClipRect(0, 0, 500, 125);
        labour->DrawLabour(&Metrics(dc), 0, 0);
        const std::vector<std::string>& calls = dc.GetCalls();
        auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call); };
        // The axis, then the red end line, over the whole area.
        auto axisPen = at("SelectObject(Pen(0,1,RGB(0,0,200)))");
        // The lookup gives the end of the list when the call was never made, so this has to stop
        // the test before the entries after it are read. Those two entries also fix the order: the
        // line is drawn straight after its pen is selected.
        ASSERT_NE(axisPen, calls.end());
        EXPECT_EQ(*(axisPen + 1), "MoveTo(" + std::to_string(axis) + ",0)");
        EXPECT_EQ(*(axisPen + 2), "LineTo(" + std::to_string(axis) + ",125)");
        auto endPen = at("SelectObject(Pen(0,1,RGB(255,0,0)))");
        ASSERT_NE(endPen, calls.end());
        EXPECT_EQ(*(endPen + 1), "MoveTo(" + std::to_string(end) + ",0)");
        EXPECT_EQ(*(endPen + 2), "LineTo(" + std::to_string(end) + ",125)");
        EXPECT_NE(at(c.brush), calls.end());
        // Curve and arrowhead.
        EXPECT_EQ(dc.FindCalls("StrokeAndFillPath").size(), 2u);
        EXPECT_NE(at("LineTo(" + std::to_string(axis - 3) + ",12)"), calls.end());
    }
}

TEST_F(LabourResViewTest, AnEmptyProjectOrListDrawsNoCurve)
{
    // A second fixture with a project of its own and no works; the plan of the test's own fixture
    // is used further down.
    charttest::SidePaneFixture empty;
    empty.NewProject(Day(2024, 1, 1));
    empty.ShowPanes();
    CRecordingDC none;
    none.SetPrinter(96, 96, 1000, 1000);
    empty.labour->OnDraw(&none);
    EXPECT_TRUE(none.FindCalls("LineTo(").empty());

    // Entered ranges shown, none entered: axis, end line, unit, ticks
    // without labels, arrowhead.
    ShowPanes();
    DrawEnteredRanges();
    CRecordingDC dc;
    dc.SetPrinter(96, 96, 1000, 1000);
    dc.IntersectClipRect(0, 0, 500, 125);
    labour->DrawLabour(&Metrics(dc), 0, 0);
    // The one filled path is the arrowhead, as there is no curve to fill.
    EXPECT_EQ(dc.FindCalls("StrokeAndFillPath").size(), 1u);
    // Two lines for the axis and the end line, five for the ticks and three for the arrowhead.
    EXPECT_EQ(dc.FindCalls("LineTo(").size(), 2u + 5u + 3u);
}

TEST_F(LabourResViewTest, TheComputedCurveIsCurrentAfterEditsUndoAndZoomAndComputedOncePerChange)
{
    ShowPanes();
    auto amounts = [this] {
        std::vector<int> result;
        for (INT_PTR i = 0; i < Project().m_arrLabourCurve.GetSize(); ++i)
            result.push_back(Project().m_arrLabourCurve.GetAt(i)->m_nAmount);
        return result;
    };
    auto paint = [this] {
        labour->Invalidate();
        labour->UpdateWindow();
    };
    EXPECT_EQ(amounts(), (std::vector<int>{7, 4, 6}));

    // Paints without a change compute nothing.
    const int computed = labour->GetCurveComputations();
    paint();
    paint();
    EXPECT_EQ(labour->GetCurveComputations(), computed);

    // A change the pane was not told about is found at the next paint.
    Work("C")->m_nLabour = 5;
    paint();
    EXPECT_EQ(labour->GetCurveComputations(), computed + 1);
    EXPECT_EQ(amounts(), (std::vector<int>{9, 4, 6}));
    Work("C")->m_nLabour = 3;

    // An edit, its undo and a zoom reach the pane through their updates.
    ScriptedDialogs dialogs;
    // The handler plays the user: it changes the work in the dialog's arguments and presses OK, so
    // the edit goes through EditWork and can be undone.
    dialogs.On(IDD_WORK_INFO, [](CDialogArgs& args) -> INT_PTR {
        static_cast<CWorkDialogArgs&>(args).m_pWork->m_nLabour = 10;
        return IDOK;
    });
    Project().EditWork(Work("B"));
    // Read without a paint in between, so the update sent by the edit must itself have renewed the
    // curve. The undo below is checked the same way.
    EXPECT_EQ(amounts(), (std::vector<int>{7, 4, 10}));
    ASSERT_TRUE(Project().StepUndo(-1));
    EXPECT_EQ(amounts(), (std::vector<int>{7, 4, 6}));
    // Kept as a copy, because the curve's records may be replaced when it is computed again.
    const COleDateTime before = Project().m_arrLabourCurve.GetAt(1)->m_dtEnd;
    ASSERT_TRUE(Project().ZoomTimeScale(3));
    paint();
    // Computing again at the new zoom makes the comparison one between fresh dates and the old
    // ones: a record's end must not depend on the scale's pixels.
    Project().ComputeLabourCurve();
    EXPECT_EQ(Project().m_arrLabourCurve.GetAt(1)->m_dtEnd, before);
}

TEST_F(LabourResViewTest, DragsEnterTheRangeTheyCoverThroughTheRangeDialog)
{
    ShowPanes();
    DrawEnteredRanges();
    const COleDateTime last = Project().m_pLastNode->m_dtEvent;
    struct Case {
        const char* name;
        bool earlierRange;      // a range entered before the drag
        int from, to;           // client x of press and release
        bool opens;
        COleDateTime start, end;
    };
    // Three pixels past the start of the day, so that a press falls within the day and not on the
    // border with the day before.
    const int tue = X(Day(2024, 1, 2)) + 3;
    const int thu = X(Day(2024, 1, 4)) + 3;
    const int sat = X(Day(2024, 1, 6)) + 3;
    const int sun = X(Day(2024, 1, 7)) + 3;
    const int far = X(last) + 60;
    auto at = [this](int x) { return At(x); };
    // Expected dates come from the same conversion from x to date that the pane's flag selects. A
    // drag past the last node ends at that node, and one from Saturday to Sunday covers no working
    // time, so no dialog opens.
    const Case cases[] = {
        {"left to right", true, tue, thu, true, at(tue), at(thu)},
        {"right to left", true, thu, tue, true, at(tue), at(thu)},
        {"past the last node", true, thu, far, true, at(thu), last},
        {"the first range ever starts at the plan start", false, thu, sat + 20, true, Day(2024, 1, 1), at(sat + 20)},
        {"no working time", true, sat, sun, false, {}, {}},
        {"in place", true, thu, thu, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ranges left from the case before would change the result, since the first range starts
        // at the plan start and not where the mouse was pressed.
        Project().m_arrLabourRanges.DeleteAll();
        if (c.earlierRange)
            EnterRange(Day(2024, 1, 1), Day(2024, 1, 2), 2);
        ScriptedDialogs dialogs;
        COleDateTime start, end;
        // Starts at -1 so that the 0 expected below can only come from the dialog's range.
        int amount = -1;
        dialogs.On(IDD_LABOUR_RANGE, [&](CDialogArgs& args) -> INT_PTR {
            const CLabourResLine& range = *static_cast<CLabourRangeDlgArgs&>(args).m_pRange;
            start = range.m_dtStart;
            end = range.m_dtEnd;
            amount = range.m_nAmount;
            // Cancelling is enough here, as the dates and the amount have been copied out by then.
            return IDCANCEL;
        });
        Drag(c.from, c.to);
        // The drag and its tip must end with the release in every case, also where no dialog
        // opens.
        EXPECT_FALSE(labour->IsTracking());
        EXPECT_FALSE(labour->GetTip().IsShown());
        ASSERT_EQ(dialogs.CountRuns(IDD_LABOUR_RANGE), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
            EXPECT_EQ(amount, 0);
        }
    }
}

TEST_F(LabourResViewTest, AnAcceptedRangeIsShownAtOnce)
{
    ShowPanes();
    DrawEnteredRanges();
    ScriptedDialogs dialogs;
    dialogs.On(IDD_LABOUR_RANGE, [](CDialogArgs& args) -> INT_PTR {
        static_cast<CLabourRangeDlgArgs&>(args).m_pRange->m_nAmount = 8;
        return IDOK;
    });
    Drag(X(Day(2024, 1, 2)) + 3, X(Day(2024, 1, 5)) + 3);
    ASSERT_EQ(Project().m_arrLabourRanges.GetSize(), 1);
    // The largest amount is asked for with no paint in between, so accepting the dialog must have
    // refreshed the pane by itself.
    EXPECT_EQ(labour->GetMaxAmount(), 8);
}

TEST_F(LabourResViewTest, WithTheComputedCurveADragOnlyTellsThePosition)
{
    ShowPanes();
    ScriptedDialogs dialogs;
    const int x = X(Day(2024, 1, 3)) + 3;
    Drag(X(Day(2024, 1, 2)) + 3, x, 50);
    EXPECT_EQ(dialogs.CountRuns(IDD_LABOUR_RANGE), 0);
    EXPECT_FALSE(labour->GetTip().IsShown());
    // The status text gives the position of the last move, and the date under it in the project's
    // day format.
    const std::string expected = "位置X:" + std::to_string(x) + ",Y:50 时间:" +
                                 Text(At(x).Format("%Y-%m-%d"));
    EXPECT_EQ(Text(frame.GetPaneText(0)), expected);
}

TEST(LabourTip, TheTipShowsStartEndAndWorkingTimeInTheProjectsUnit)
{
    struct Case {
        const char* name;
        int unitIndex;
        int fromDay, toDay;
        const char* format;
        const char* duration;
    };
    // From Friday the 5th to Tuesday the 9th only Friday and Monday count, which makes 2 days. In
    // hours a working day counts 24, so the 2nd to the 4th gives 48.
    const Case cases[] = {
        {"days", 0, 2, 4, "%Y-%m-%d", "2天"},
        {"days over a weekend", 0, 5, 9, "%Y-%m-%d", "2天"},
        {"hours", 1, 2, 4, "%Y-%m-%d-%H", "48小时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabourFixture f(c.unitIndex);
        f.ShowPanes();
        f.DrawEnteredRanges();
        // Both ends stand the same 2 pixels into their day, so the offsets cancel out and the
        // duration is a whole number.
        const int from = f.X(Day(2024, 1, c.fromDay)) + 2;
        const int to = f.X(Day(2024, 1, c.toDay)) + 2;
        ScriptedDialogs dialogs;
        SynthMouseMove(f.Screen(from, 60));
        SynthButtonDown(MouseButton::Left, f.Screen(from, 60));
        // The button stays down here, because the tip is shown only during the drag and has to be
        // read before the release.
        SynthMouseMove(f.Screen(to, 60));
        ASSERT_TRUE(f.labour->IsTracking());
        CToolTip2& tip = f.labour->GetTip();
        EXPECT_TRUE(tip.IsShown());
        // Texts 0 to 2 are the captions and 3 to 5 the values beside them: start, end and working
        // time.
        const std::vector<std::string> texts{Text(tip.GetText(0)), Text(tip.GetText(1)), Text(tip.GetText(2)),
                                             Text(tip.GetText(3)), Text(tip.GetText(4)), Text(tip.GetText(5))};
        const std::vector<std::string> expected{
            "开始时间",
            "结束时间",
            "计划时间",
            Text(f.At(from).Format(c.format)),
            Text(f.At(to).Format(c.format)),
            c.duration};
        EXPECT_EQ(texts, expected);
        SynthButtonUp(MouseButton::Left, f.Screen(to, 60));
    }
}

TEST_F(LabourResViewTest, TheTitleStandsInThePaneOnlyWhereNoCaptionPaneShowsIt)
{
    ShowPanes();
    struct Case {
        const char* name;
        bool printing;
        BYTE inGantFrame;
        BYTE ownCaption;
        BOOL printTable;   // the bar chart's work table, or the time-scaled annotation table
        bool shown;
    };
    // On screen the title needs the time-scaled frame and the pane's own caption. In print it is
    // shown with its own caption, or when the table beside the pane is not printed.
    const Case cases[] = {
        {"screen, time-scaled, own caption", false, 0, 1, TRUE, true},
        {"screen, time-scaled, caption pane", false, 0, 0, TRUE, false},
        {"screen, bar chart", false, 1, 1, FALSE, false},
        {"print, time-scaled, own caption", true, 0, 1, TRUE, true},
        {"print, time-scaled, table printed", true, 0, 0, TRUE, false},
        {"print, time-scaled, no table", true, 0, 0, FALSE, true},
        {"print, bar chart, table printed", true, 1, 0, TRUE, false},
        {"print, bar chart, no table", true, 1, 0, FALSE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        labour->SetInGantFrame(c.inGantFrame);
        labour->SetOwnCaption(c.ownCaption);
        // The switch of the other frame is set to the opposite value, so a pane that read the
        // wrong frame's print settings would fail.
        Project().m_gantPrintSetting.m_bPrintTable = c.inGantFrame ? c.printTable : !c.printTable;
        Project().m_scaleArrowPrintSetting.m_bPrintRowFlag = c.inGantFrame ? !c.printTable : c.printTable;
        CRecordingDC dc;
        if (c.printing)
            dc.SetPrinter(96, 96, 1000, 1000);
        dc.IntersectClipRect(0, 0, 500, 125);
        labour->DrawScale(&Metrics(dc), 60, 0, 125, 0);
        bool shown = false;
        // Matches the title at the start of an entry, as each entry goes on with its rectangle.
        for (const std::string& text : DrawnTexts(dc))
            shown |= text.rfind(Text(Project().m_planSetting.m_labourCurveSetting.m_strTitle), 0) == 0;
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(LabourResViewTest, ThePaneIsSizedAndPlacedWithTheExtensionsOfItsFrame)
{
    ScriptedDialogs dialogs;
    dialogs.On(IDD_ARROW_SET, [](CDialogArgs& args) -> INT_PTR {
        static_cast<CPlanSettingDlgArgs&>(args).m_pPlanSetting->m_arrowSetting.SetStaggerNodes(TRUE);
        return IDOK;
    });
    Project().EditArrowSettings();
    // Widens the scale by 40 pixels at 3 January, so sizes and positions with and without
    // extensions differ and a mix-up shows.
    Project().GetTimeScale()->AddExtend(Day(2024, 1, 3), 40);
    ShowPanes();
    const CNode* first = Project().m_pFirstNode;
    for (BYTE inGant : {0, 1}) {
        SCOPED_TRACE(inGant);
        labour->SetInGantFrame(inGant);
        // The frame flag alone does not resize the pane in this test; the update that follows it
        // is what the size and scroll range are checked after.
        labour->OnUpdate(nullptr, 0, nullptr);
        const BOOL extends = inGant ? FALSE : TRUE;
        EXPECT_EQ(labour->GetUseExtends(), extends);
        EXPECT_EQ(labour->GetDrawingSize().cx, Scale().GetScaleSize(extends).cx);
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(labour->GetScrollBarCtrl(SB_HORZ)->GetScrollInfo(&info, SIF_RANGE));
        EXPECT_EQ(info.nMax, Scale().GetScaleSize(extends).cx);
        CRecordingDC dc;
        dc.SetPrinter(96, 96, 1000, 1000);
        dc.IntersectClipRect(0, 0, 500, 125);
        labour->DrawLabour(&Metrics(dc), 0, 0);
        // The node's own x includes the extensions. Under the bar chart the axis has to be placed
        // from the node's date without them.
        const int axis = inGant ? Scale().DateToX(first->m_dtEvent, FALSE) : first->m_nX;
        EXPECT_EQ(dc.FindCalls("MoveTo(")[0], "MoveTo(" + std::to_string(axis) + ",0)");
    }
}

TEST_F(LabourResViewTest, ThePaneScrollsSidewaysByItsStepsAndOnlyWhenTheThumbIsReleased)
{
    // Sixty more days make the drawing wider than 400 pixels, so a page to the right from 180,
    // ending at 360, is not cut off by the end of the range.
    Add("D", 60, {{"B"}});
    ShowPanes();
    const int most = labour->GetDrawingSize().cx;
    ASSERT_GT(most, 400);
    const struct {
        const char* name;
        UINT code;
        int pos;
        // From 180 a line step is 30 pixels and a page step 180, so a page to the left lands
        // exactly on 0. Tracking the thumb leaves the position alone until it is released.
        int expected;
    } cases[] = {
        {"line left", SB_LINELEFT, 0, 150},  {"line right", SB_LINERIGHT, 0, 210},
        {"page left", SB_PAGELEFT, 0, 0},    {"page right", SB_PAGERIGHT, 0, 360},
        {"thumb tracking", SB_THUMBTRACK, 55, 180}, {"thumb released", SB_THUMBPOSITION, 55, 55},
        {"left", SB_LEFT, 0, 0},             {"right", SB_RIGHT, 0, most},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts every case back at 180, as the case before has moved the pane.
        labour->SendMessage(WM_HSCROLL, MakeScrollWParam(SB_THUMBPOSITION, 180));
        ASSERT_EQ(labour->GetHScrollPos(), 180);
        labour->SendMessage(WM_HSCROLL, MakeScrollWParam(c.code, c.pos));
        EXPECT_EQ(labour->GetHScrollPos(), c.expected);
        EXPECT_EQ(labour->GetScrollOrigin().x, c.expected);
    }
}

TEST_F(LabourResViewTest, AScrolledPaneShowsWhatAWholePaintShows)
{
    // The long work has people of its own, so there is a curve to draw in the part that scrolls
    // into view.
    Add("D", 60, {{"B"}}, [](CWork& w) { w.m_nLabour = 2; });
    ShowPanes();
    auto picture = [this] {
        CBitmap bitmap;
        EXPECT_TRUE(GrabWindow(labour, bitmap));
        return PixelProbe(bitmap).Snapshot();
    };
    labour->Invalidate();
    labour->UpdateWindow();
    // Starting from 0 the steps lead to 30, 60, 30, 210 and back to 0, so strips are uncovered on
    // both sides and by small and large moves.
    for (UINT code : {SB_LINERIGHT, SB_LINERIGHT, SB_LINELEFT, SB_PAGERIGHT, SB_LEFT}) {
        SCOPED_TRACE(code);
        labour->SendMessage(WM_HSCROLL, MakeScrollWParam(code, 0));
        labour->UpdateWindow();
        // Taken before the pane is invalidated; afterwards the whole pane is painted again and the
        // difference would be lost.
        const std::vector<COLORREF> scrolled = picture();
        labour->Invalidate();
        labour->UpdateWindow();
        EXPECT_TRUE(scrolled == picture());
    }
}

// The pane as a planner sees it under the time-scaled diagram: the hatched
// curve of the three works, the axis with its unit and ticks, the title in
// the pane, the red end line and the arrowhead.
TEST_F(LabourResViewTest, ThePaneMatchesItsGoldenPicture)
{
    EditLabourCurve([](CLabourCurveSetting& s) {
        s.m_bFill = TRUE;
        s.m_crFill = RGB(0, 128, 0);
    });
    ShowPanes();
    // Paints the pane at once, so the picture compared is a finished one.
    labour->Invalidate();
    labour->UpdateWindow();
    golden::ExpectWindowMatches(labour, "tests/charts/golden", "labour-pane");
}

} // namespace
