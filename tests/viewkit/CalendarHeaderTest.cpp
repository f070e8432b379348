// The time-scale header and grid, drawn into a recording context whose
// text metrics the tests set ("44" is 14 pixels wide). The working range
// starts on 2007-03-15 unless a test says otherwise.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/RecordingDC.h"
#include "tests/ui/Canvas.h"
#include "viewkit/CalendarDrawing.h"

namespace {

COleDateTime Day(int y, int m, int d, int h = 0)
{
    return COleDateTime(y, m, d, h, 0, 0);
}

bool Contains(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string DrawTextOf(const std::string& text)
{
    return "DrawText(\"" + text + "\",";
}

// Calls that put something on the context or change what the next drawing
// looks like; visibility questions and measurements are left out, since a
// walk that skips invisible units asks fewer of them.
std::vector<std::string> Drawing(const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    for (const std::string& call : calls) {
        if (call.rfind("PtVisible", 0) == 0 || call.rfind("RectVisible", 0) == 0 ||
            call.rfind("GetTextExtent", 0) == 0 || call.rfind("GetClipBox", 0) == 0)
            continue;
        out.push_back(call);
    }
    return out;
}

std::vector<std::string> WithPrefix(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    return out;
}

class TimeScaleHeader : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_calendar.m_strCode = "1";
        m_calendar.SetRange(Day(2007, 3, 15), COleDateTimeSpan(100, 0, 0, 0));
        m_scale.SetCalendarData(&m_calendar);
        m_scale.SetDefaults();
    }

    void TearDown() override { CalendarDrawing::SetWalkFromOrigin(false); }

    void Scale(int nUnit, int nWidth) { m_scale.RestoreScale(nUnit, nWidth); }

    // The header of a pane scrolled by nScroll whose clip box runs from
    // clipLeft to clipRight.
    std::vector<std::string> Header(BOOL bTop, int nScroll = 0, int clipLeft = 0, int clipRight = 4000,
                                    BOOL bExtend = FALSE)
    {
        CRecordingDC dc;
        dc.SetTextMetricsForTest(7, 14, 13, 11);
        dc.IntersectClipRect(clipLeft, 0, clipRight, 200);
        dc.ClearCalls();
        m_scale.DrawScale(bExtend, bTop, &dc, -nScroll, 0, 0, FALSE);
        return dc.GetCalls();
    }

    std::vector<std::string> Grid(int nScroll, int clipLeft, int clipRight, BOOL bExtend = FALSE)
    {
        CRecordingDC dc;
        dc.SetTextMetricsForTest(7, 14, 13, 11);
        dc.IntersectClipRect(clipLeft, 0, clipRight, 500);
        dc.ClearCalls();
        m_scale.DrawGridLines(bExtend, &dc, -nScroll, 0, 300, 0, FALSE);
        return dc.GetCalls();
    }

    CCalendarData m_calendar;
    CCalendar m_scale;
};

TEST_F(TimeScaleHeader, DefaultFontGivesFortyTwoPixelsInBandsOfThirteen)
{
    EXPECT_EQ(m_scale.m_nHeaderHeight, 42);
    const std::vector<std::string> calls = Header(TRUE, 0, 0, 600);
    EXPECT_EQ(m_scale.m_nBandHeight, 13);

    // Frame lines from the clip box's left edge: outer lines at 1 and 44
    // with the wide pen, separators at 16 and 30.
    for (int y : {1, 44, 16, 30})
        EXPECT_TRUE(Contains(calls, "MoveTo(0," + std::to_string(y) + ")")) << y;
    const auto wide = std::find(calls.begin(), calls.end(), "SelectObject(Pen(0,2,RGB(51,153,102)))");
    const auto thin = std::find(wide, calls.end(), "SelectObject(Pen(0,1,RGB(51,153,102)))");
    ASSERT_NE(wide, calls.end());
    ASSERT_NE(thin, calls.end());
    EXPECT_NE(std::find(wide, thin, "MoveTo(0,1)"), thin);
    EXPECT_NE(std::find(wide, thin, "MoveTo(0,44)"), thin);
    EXPECT_NE(std::find(thin, calls.end(), "MoveTo(0,16)"), calls.end());
    EXPECT_NE(std::find(thin, calls.end(), "MoveTo(0,30)"), calls.end());

    // The bottom ruler mirrors the bands: the same four lines.
    const std::vector<std::string> bottom = Header(FALSE, 0, 0, 600);
    for (int y : {1, 44, 16, 30})
        EXPECT_TRUE(Contains(bottom, "MoveTo(0," + std::to_string(y) + ")")) << y;
}

TEST_F(TimeScaleHeader, PeriodNames)
{
    struct Row {
        const char* name;
        CString text;
        std::string expected;
    };
    const Row rows[] = {
        {"1st", CCalendar::GetTenDayName(Day(2007, 3, 1)), "上"},
        {"11th", CCalendar::GetTenDayName(Day(2007, 3, 11)), "中"},
        {"21st", CCalendar::GetTenDayName(Day(2007, 3, 21)), "下"},
        {"30th", CCalendar::GetTenDayName(Day(2007, 3, 30)), ""},
        {"1 January", CCalendar::GetQuarterName(Day(2007, 1, 1)), "一"},
        {"1 July", CCalendar::GetQuarterName(Day(2007, 7, 1)), "三"},
        {"1 October", CCalendar::GetQuarterName(Day(2007, 10, 1)), "四"},
        {"1 December", CCalendar::GetQuarterName(Day(2007, 12, 1)), ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(std::string(row.text.GetString()), row.expected) << row.name;
}

TEST_F(TimeScaleHeader, LabelsOfEachUnit)
{
    struct Row {
        const char* name;
        int unit;
        int width;
        int calendarDates;
        std::string text;
        bool drawn;
    };
    const Row rows[] = {
        {"hour: the day in band B", CCalendar::unitHour, 21, 1, "3月15日", true},
        {"hour: 08:00 in band C", CCalendar::unitHour, 21, 1, "8", true},
        {"day: the month", CCalendar::unitDay, 13, 1, "07年3月", true},
        {"week: the month", CCalendar::unitWeek, 17, 1, "07年3月", true},
        {"ten-day: the month", CCalendar::unitTenDays, 16, 1, "07年3月", true},
        {"ten-day: the period", CCalendar::unitTenDays, 16, 1, "中", true},
        {"month: the year", CCalendar::unitMonth, 21, 1, "07年", true},
        {"month: March inside the walk", CCalendar::unitMonth, 21, 1, "03", true},
        {"quarter: the year", CCalendar::unitQuarter, 34, 1, "07年", true},
        {"quarter: the first quarter", CCalendar::unitQuarter, 34, 1, "一", true},
        {"ten-day, elapsed: April is the first month", CCalendar::unitTenDays, 16, 0, "第1月", true},
        {"ten-day, elapsed: March has no number", CCalendar::unitTenDays, 16, 0, "第0月", false},
        {"ten-day, elapsed: no calendar month", CCalendar::unitTenDays, 16, 0, "07年3月", false},
        {"quarter, elapsed: 2007 is year 0", CCalendar::unitQuarter, 34, 0, "第0年", true},
        {"day, elapsed: no month in band B", CCalendar::unitDay, 13, 0, "07年3月", false},
        {"hour, elapsed: the range start's day", CCalendar::unitHour, 21, 0, "第1日", true},
    };
    for (const Row& row : rows) {
        Scale(row.unit, row.width);
        m_scale.m_bCalendarDates = row.calendarDates;
        const std::vector<std::string> calls = Header(TRUE);
        const bool found = !WithPrefix(calls, DrawTextOf(row.text)).empty();
        EXPECT_EQ(found, row.drawn) << row.name;
    }
}

// Unit lines stand where the scale places dates, so the header agrees with
// everything drawn through DateToX: the hour, day and week lines at their
// own date, the lines of the longer units at the end of their first day
// (the day walk puts a unit's first day at the unit line).
TEST_F(TimeScaleHeader, UnitLinesStandWhereTheScalePlacesTheirDates)
{
    struct Row {
        const char* name;
        int unit;
        int width;
        COleDateTime date;
        int dayAfter;
        int leadInX; // lead-in dates have no DateToX: the day walk's position
    };
    const Row rows[] = {
        {"hour", CCalendar::unitHour, 21, COleDateTime(2007, 3, 15, 6, 0, 0), 0, 0},
        {"day", CCalendar::unitDay, 13, COleDateTime(2007, 3, 20, 0, 0, 0), 0, 0},
        {"week", CCalendar::unitWeek, 17, COleDateTime(2007, 3, 29, 0, 0, 0), 0, 0},
        // 2007-02-11 ends nine days after the origin 2007-02-03: 16 x 9 / 10.
        {"ten-day, the first boundary", CCalendar::unitTenDays, 16, COleDateTime(2007, 2, 11, 0, 0, 0), 1, 14},
        {"ten-day, a later one", CCalendar::unitTenDays, 16, COleDateTime(2007, 4, 21, 0, 0, 0), 1, 0},
        {"month", CCalendar::unitMonth, 21, COleDateTime(2007, 6, 1, 0, 0, 0), 1, 0},
        {"quarter", CCalendar::unitQuarter, 34, COleDateTime(2007, 7, 1, 0, 0, 0), 1, 0},
    };
    for (const Row& row : rows) {
        Scale(row.unit, row.width);
        const int x = row.leadInX != 0
                          ? row.leadInX
                          : m_scale.DateToX(row.date + COleDateTimeSpan(static_cast<double>(row.dayAfter)), FALSE);
        ASSERT_GT(x, 0) << row.name;
        const std::vector<std::string> calls = Header(TRUE);
        const std::string line = "MoveTo(" + std::to_string(x) + ",30)";
        const auto it = std::find(calls.begin(), calls.end(), line);
        ASSERT_NE(it, calls.end()) << row.name << " at " << x;
        EXPECT_EQ(*(it + 1), "LineTo(" + std::to_string(x) + ",44)") << row.name;
    }
}

TEST_F(TimeScaleHeader, RestDaysAreRedAndItalic)
{
    // Saturdays and Sundays off; day unit at 13 labels every second day
    // from the origin, Saturday 2007-03-10.
    for (auto& pattern : m_calendar.m_nWeekPatterns) {
        pattern[0] = 0;
        pattern[6] = 0;
    }
    Scale(CCalendar::unitDay, 13);
    const std::vector<std::string> calls = Header(TRUE, 0, 0, 600);
    const std::string italic = "SelectObject(Font(-11,0,\"Times New Roman\",italic))";
    const std::string normal = "SelectObject(Font(-11,0,\"Times New Roman\"))";

    auto before = [&](const std::string& text, int back) {
        const auto it = std::find_if(calls.begin(), calls.end(),
                                     [&](const std::string& c) { return c.rfind(DrawTextOf(text), 0) == 0; });
        EXPECT_NE(it, calls.end()) << text;
        if (it == calls.end() || it - calls.begin() < back)
            return std::string();
        return *(it - back);
    };
    // Saturday 10th and Sunday 18th.
    for (const char* rest : {"10", "18"}) {
        EXPECT_EQ(before(rest, 1), italic) << rest;
        EXPECT_EQ(before(rest, 2), "SetTextColor(RGB(255,0,0))") << rest;
    }
    // Monday 12th in the plain font and colour.
    EXPECT_NE(before("12", 1), italic);
    EXPECT_NE(before("12", 2), "SetTextColor(RGB(255,0,0))");
    // The plain font and text colour come back after a rest day.
    const auto it = std::find_if(calls.begin(), calls.end(),
                                 [&](const std::string& c) { return c.rfind(DrawTextOf("10"), 0) == 0; });
    ASSERT_LT(it + 2, calls.end());
    EXPECT_EQ(*(it + 1), "SetTextColor(RGB(0,0,0))");
    EXPECT_EQ(*(it + 2), normal);
}

// A pane scrolled far to the right draws exactly what a walk from the scale
// origin draws in its clip box.
TEST_F(TimeScaleHeader, VisibleWalkDrawsWhatTheWalkFromTheOriginDraws)
{
    m_calendar.SetRange(Day(2007, 3, 15), COleDateTimeSpan(800, 0, 0, 0));
    for (auto& pattern : m_calendar.m_nWeekPatterns)
        pattern[0] = 0;
    m_scale.AddExtend(Day(2007, 5, 3), 25);
    m_scale.AddExtend(Day(2007, 5, 3), 9);
    m_scale.SetMaxExtend(Day(2008, 1, 2), 40);

    struct Row {
        const char* name;
        int unit;
        int width;
        int scroll;
        int clipLeft;
        int clipRight;
        BOOL top;
        BOOL extend;
        int calendarDates;
    };
    const Row rows[] = {
        {"hour at 12", CCalendar::unitHour, 12, 3517, 0, 700, TRUE, FALSE, 1},
        {"hour at 4, elapsed labels", CCalendar::unitHour, 4, 9000, 13, 800, FALSE, TRUE, 0},
        {"day at 13", CCalendar::unitDay, 13, 1234, 0, 650, TRUE, FALSE, 1},
        {"day at 5 with extensions", CCalendar::unitDay, 5, 777, 40, 900, FALSE, TRUE, 1},
        {"day at 60 beyond the zoom limit", CCalendar::unitDay, 60, 20011, 0, 500, TRUE, FALSE, 0},
        {"week at 17", CCalendar::unitWeek, 17, 905, 0, 700, TRUE, TRUE, 1},
        {"week at 60 beyond the zoom limit", CCalendar::unitWeek, 60, 3001, 5, 640, FALSE, FALSE, 0},
        {"ten-day at 16", CCalendar::unitTenDays, 16, 611, 0, 700, TRUE, FALSE, 1},
        {"ten-day at 19 with extensions", CCalendar::unitTenDays, 19, 1402, 100, 700, TRUE, TRUE, 0},
        {"month at 21", CCalendar::unitMonth, 21, 150, 0, 400, TRUE, FALSE, 1},
        {"month at 35, bottom", CCalendar::unitMonth, 35, 401, 7, 300, FALSE, TRUE, 0},
        {"quarter at 34", CCalendar::unitQuarter, 34, 97, 0, 300, TRUE, FALSE, 1},
        {"quarter at 500 beyond the zoom limit", CCalendar::unitQuarter, 500, 1499, 0, 900, TRUE, TRUE, 0},
    };
    for (const Row& row : rows) {
        Scale(row.unit, row.width);
        m_scale.m_bCalendarDates = row.calendarDates;
        CalendarDrawing::SetWalkFromOrigin(true);
        const std::vector<std::string> allFromOrigin = Header(row.top, row.scroll, row.clipLeft, row.clipRight, row.extend);
        const std::vector<std::string> fromOrigin = Drawing(allFromOrigin);
        const std::vector<std::string> fromOriginGrid = Drawing(Grid(row.scroll, row.clipLeft, row.clipRight, row.extend));
        CalendarDrawing::SetWalkFromOrigin(false);
        const std::vector<std::string> all = Header(row.top, row.scroll, row.clipLeft, row.clipRight, row.extend);
        const std::vector<std::string> visible = Drawing(all);
        const std::vector<std::string> visibleGrid = Drawing(Grid(row.scroll, row.clipLeft, row.clipRight, row.extend));

        // Something of every band is in view, so the comparison means
        // something.
        EXPECT_GE(WithPrefix(visible, "DrawText(").size(), 2u) << row.name;
        EXPECT_GE(WithPrefix(visible, "LineTo(").size(), 10u) << row.name;
        EXPECT_EQ(visible, fromOrigin) << row.name;
        // The units left of the clip box are not walked: none of their
        // points is asked about.
        EXPECT_LT(WithPrefix(all, "PtVisible").size(), WithPrefix(allFromOrigin, "PtVisible").size()) << row.name;
        EXPECT_EQ(visibleGrid, fromOriginGrid) << row.name;
    }
}

TEST_F(TimeScaleHeader, ElapsedDayBand)
{
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    auto ticks = [&](const std::vector<std::string>& calls) {
        int n = 0;
        for (const std::string& call : WithPrefix(calls, "LineTo("))
            n += endsWith(call, ",6)") || endsWith(call, ",4)") ? 1 : 0;
        return n;
    };
    // Day unit at 13: "100" is 21 pixels wide, so numbers every 7 days,
    // counted from the range start at x 65 (lead-in 5 days).
    Scale(CCalendar::unitDay, 13);
    std::vector<std::string> calls = Header(TRUE, 0, 0, 600);
    EXPECT_TRUE(Contains(calls, "TextOut(61,4,\"0\")"));
    EXPECT_TRUE(Contains(calls, "TextOut(152,4,\"7\")"));
    EXPECT_GT(ticks(calls), 30);

    // The quarter unit numbers the lead-in too (at 21 pixels it is 150
    // days long, one numbering step); the week unit does not.
    Scale(CCalendar::unitQuarter, 21);
    calls = Header(TRUE);
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("TextOut(", 0) == 0 && c.find("\"-") != std::string::npos; }));
    Scale(CCalendar::unitWeek, 17);
    calls = Header(TRUE);
    EXPECT_FALSE(WithPrefix(calls, "TextOut(").empty());
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(),
                             [](const std::string& c) { return c.rfind("TextOut(", 0) == 0 && c.find("\"-") != std::string::npos; }));

    // Switched off, band A keeps only its bounding lines.
    m_scale.m_bProjectCalendar = 0;
    for (int unit = CCalendar::unitHour; unit <= CCalendar::unitQuarter; ++unit) {
        Scale(unit, CCalendar::GetDefaultUnitWidth(unit));
        calls = Header(TRUE);
        EXPECT_TRUE(WithPrefix(calls, "TextOut(").empty()) << unit;
        EXPECT_EQ(ticks(calls), 0) << unit;
    }
}

TEST_F(TimeScaleHeader, WidthsBeyondTheZoomLimitsStillTickEveryDay)
{
    // 450 / 500 would make the short-tick step 0; each day gets its short
    // ticks instead of a division by zero.
    Scale(CCalendar::unitQuarter, 500);
    const std::vector<std::string> calls = Header(TRUE, 0, 0, 600);
    const std::vector<std::string> shortTicks = WithPrefix(calls, "LineTo(");
    // Band A short ticks run from y 1 to 4 in the top ruler.
    int ticks = 0;
    for (const std::string& call : shortTicks)
        if (call.size() > 2 && call.compare(call.size() - 3, 3, ",4)") == 0)
            ++ticks;
    // 600 pixels at 500 per quarter show more than 100 days.
    EXPECT_GT(ticks, 100);
}

TEST_F(TimeScaleHeader, ScaleRunningPastTheLastDateEndsItsFrameThere)
{
    m_calendar.SetRange(Day(9999, 12, 1), COleDateTimeSpan(100, 0, 0, 0));
    for (int unit = CCalendar::unitHour; unit <= CCalendar::unitQuarter; ++unit) {
        Scale(unit, CCalendar::GetDefaultUnitWidth(unit));
        const std::vector<std::string> calls = Header(TRUE, 0, 0, 4000);
        const std::vector<std::string> lines = WithPrefix(calls, "LineTo(");
        ASSERT_FALSE(lines.empty()) << unit;
        for (const std::string& line : lines)
            EXPECT_LE(std::stol(line.substr(7)), 10000) << unit << " " << line;
    }
}

TEST_F(TimeScaleHeader, GridEveryThirdLabelStep)
{
    // "44" 14 pixels wide at 13 pixels per day: labels every 2 days, grid
    // lines every 6 days, the one at the origin left out.
    Scale(CCalendar::unitDay, 13);
    const std::vector<std::string> calls = Grid(0, 0, 1000);
    std::vector<std::string> starts;
    for (const std::string& call : WithPrefix(calls, "MoveTo("))
        if (call.size() > 3 && call.compare(call.size() - 3, 3, ",0)") == 0)
            starts.push_back(call);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[0], "MoveTo(78,0)");
    EXPECT_EQ(starts[1], "MoveTo(156,0)");
    EXPECT_EQ(starts[2], "MoveTo(234,0)");
    // Each line is a dashed path stroked with a flat-ended grey pen.
    EXPECT_EQ(WithPrefix(calls, "BeginPath").size(), starts.size());
    EXPECT_EQ(WithPrefix(calls, "StrokePath").size(), starts.size());
}

// A printed page of a tall chart draws the grid only around its clip box:
// the dashes it shows are those of the whole line.
TEST_F(TimeScaleHeader, GridLinesClippedToABandShowTheDashesOfTheWholeLine)
{
    Scale(CCalendar::unitDay, 13);
    const int height = 3000;
    Canvas whole(300, height);
    m_scale.DrawGridLines(FALSE, &whole.dc, 0, 0, height, 300, TRUE);
    ASSERT_GT(whole.CountNot(RGB(255, 255, 255)), 0);
    for (const auto& [top, bottom] : {std::pair{0, 100}, std::pair{1003, 1107}, std::pair{2990, 3000}}) {
        Canvas band(300, height);
        band.dc.IntersectClipRect(0, top, 300, bottom);
        m_scale.DrawGridLines(FALSE, &band.dc, 0, 0, height, 300, TRUE);
        int differing = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 300; ++x)
                differing += band.At(x, y) != whole.At(x, y);
        EXPECT_EQ(differing, 0) << "band " << top << ".." << bottom;
        EXPECT_EQ(band.CountNot(RGB(255, 255, 255), 0, 0, 300, top), 0) << "nothing above the band";
    }
}

// A font dialog that answers as told and remembers what it was shown.
class ScriptedFontDialog : public ICommonDialogProvider {
public:
    BOOL ChooseFile(const FileDialogRequest&, CString&) override { return FALSE; }
    BOOL ChooseFont(LOGFONT& lf, COLORREF& color, DWORD flags) override
    {
        m_shownHeight = lf.lfHeight;
        m_shownColor = color;
        m_flags = flags;
        if (!m_bAnswerOk)
            return FALSE;
        lf.lfHeight = m_nHeight;
        color = m_crColor;
        return TRUE;
    }
    BOOL ChooseColor(COLORREF&) override { return FALSE; }
    BOOL ChoosePrinter(PrintDialogRequest&) override { return FALSE; }

    bool m_bAnswerOk = true;
    LONG m_nHeight = 0;
    COLORREF m_crColor = 0;
    LONG m_shownHeight = 0;
    COLORREF m_shownColor = 0;
    DWORD m_flags = 0;
};

TEST_F(TimeScaleHeader, HeaderHeightFollowsTheFontWhereverItIsSet)
{
    ScriptedFontDialog dialog;
    ICommonDialogProvider* previous = SetCommonDialogProvider(&dialog);

    struct Row {
        const char* name;
        bool ok;
        LONG height;
        int expected;
    };
    const Row rows[] = {
        {"character height 15", true, -15, 54},
        {"cell height 12", true, 12, 45},
        {"cancel keeps the last font", false, -30, 45},
    };
    m_scale.m_crFont = RGB(1, 2, 3);
    for (const Row& row : rows) {
        dialog.m_bAnswerOk = row.ok;
        dialog.m_nHeight = row.height;
        dialog.m_crColor = RGB(9, 8, 7);
        const LONG before = m_scale.GetLogFont().lfHeight;
        EXPECT_EQ(m_scale.ChooseFont(), row.ok ? TRUE : FALSE) << row.name;
        EXPECT_EQ(dialog.m_shownHeight, before) << row.name;
        EXPECT_EQ(m_scale.m_nHeaderHeight, row.expected) << row.name;
    }
    EXPECT_EQ(m_scale.m_crFont, RGB(9, 8, 7));
    EXPECT_EQ(dialog.m_shownColor, RGB(9, 8, 7));
    EXPECT_TRUE(dialog.m_flags & CF_EFFECTS);
    EXPECT_TRUE(dialog.m_flags & CF_SCREENFONTS);
    SetCommonDialogProvider(previous);

    // A loaded record with a cell height gets the same positive header.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m_scale.Serialize(ar);
    }
    file.SeekToBegin();
    CCalendar loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetLogFont().lfHeight, 12);
    EXPECT_EQ(loaded.m_nHeaderHeight, 45);

    // Defaults put back the -11 font and its 42 pixels, the day unit at 10
    // pixels with its lead-in, both switches and the colours; the font's
    // weight stays as it was.
    m_scale.RestoreScale(CCalendar::unitMonth, 30);
    m_scale.m_nMargin = 5;
    m_scale.m_bProjectCalendar = 0;
    m_scale.m_bCalendarDates = 0;
    m_scale.m_crLine = RGB(1, 1, 1);
    m_scale.m_logFont.lfWeight = 700;
    m_scale.m_logFont.lfItalic = 1;
    EXPECT_EQ(m_scale.SetDefaults(), TRUE);
    EXPECT_EQ(m_scale.GetUnit(), CCalendar::unitDay);
    EXPECT_EQ(m_scale.GetUnitWidth(), 10);
    EXPECT_EQ(m_scale.GetLeadIn().GetDays(), 6);
    EXPECT_EQ(m_scale.m_nMargin, 0);
    EXPECT_EQ(m_scale.m_bProjectCalendar, 1);
    EXPECT_EQ(m_scale.m_bCalendarDates, 1);
    EXPECT_EQ(m_scale.m_crLine, 0x669933u);
    EXPECT_EQ(m_scale.GetLogFont().lfWeight, 700);
    EXPECT_EQ(m_scale.GetLogFont().lfItalic, 0);
    EXPECT_EQ(m_scale.GetLogFont().lfHeight, -11);
    EXPECT_STREQ(m_scale.GetLogFont().lfFaceName, "Times New Roman");
    EXPECT_EQ(m_scale.GetLogFont().lfCharSet, 134);
    EXPECT_EQ(m_scale.m_nHeaderHeight, 42);
    EXPECT_EQ(m_scale.m_crFont, 0u);
}

} // namespace
