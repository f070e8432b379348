// The texts the bar chart shows while the pointer moves: the status bar's
// position and date, the figures of the work under the pointer, and the
// dates, spans and completion of the drag tip, in days and in hours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/GantStatusText.h"
#include "charts/GantUnitText.h"
#include "tests/charts/ChartFixture.h"

namespace {

using charttest::Text;

// The tests also pass 2 and 3 as units that the formatters do not know.
constexpr int kDays = 1;
constexpr int kHours = 0;

// An OLE time span counts in days, so 3 hours are 0.125.
COleDateTimeSpan Hours(double h) { return COleDateTimeSpan(h / 24.0); }

// Parts of a unit are dropped, so 2.5 days read as 2 but as 60 in hours. Plain truncation would
// turn the span just under 3 hours into 2, so the count has to absorb the rounding error of a
// floating-point date. A negative span reads as 0, and an unknown unit gives an empty text without
// even the prefix.
TEST(GantUnitText, SpansShowWholeUnitsAndNegativeTotalsAsNothing)
{
    struct Case {
        const char* name;
        COleDateTimeSpan span;
        int unit;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"2.5 days", COleDateTimeSpan(2.5), kDays, "总时差:2天"},
        {"2.5 days in hours", COleDateTimeSpan(2.5), kHours, "总时差:60小时"},
        {"a hair short of 3 hours", COleDateTimeSpan(3.0 / 24.0 - 1e-9), kHours, "总时差:3小时"},
        {"a negative float", COleDateTimeSpan(-1.5), kDays, "总时差:0天"},
        {"another unit shows nothing", COleDateTimeSpan(2.0), 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(FormatGantSpan(c.span, c.unit, "总时差:")), c.text);
    }
}

// A finish is the moment the work has ended, so midnight on the 6th belongs to the 5th as the last
// day worked, and 8 o'clock to the hour 07. FormatGantDate shows the same moments without stepping
// back a unit.
TEST(GantUnitText, FinishesShowTheirLastUnit)
{
    using charttest::Day;
    EXPECT_EQ(Text(FormatGantFinish(Day(2004, 3, 6), kDays)), "2004-03-05");
    EXPECT_EQ(Text(FormatGantFinish(COleDateTime(2004, 3, 6, 8, 0, 0), kHours)), "2004-03-06-07");
    EXPECT_EQ(Text(FormatGantDate(COleDateTime(2004, 3, 6, 8, 0, 0), kHours)), "2004-03-06-08");
    EXPECT_EQ(Text(FormatGantDate(Day(2004, 3, 6), kDays)), "2004-03-06");
}

TEST(GantUnitText, CompletionInWholeUnitsNeverDividesByNothing)
{
    struct Case {
        const char* name;
        COleDateTimeSpan planned;
        COleDateTimeSpan remaining;
        int unit;
        int percent;
    };
    // The result is done units * 100 / planned units, or the same taken from 100. For 3 days with
    // 2 left it is 100 - 200 / 3 = 34, while for 3 hours it is 100 / 3 = 33, so the two units must
    // keep their own order of rounding. A plan under one unit counts as 0 units and cannot be a
    // divisor; the result is then 0 while any time remains, else 100. That test needs the
    // untruncated rest, as half a day would itself count as 0.
    const std::vector<Case> cases = {
        {"10 days, 6 left", COleDateTimeSpan(10.0), COleDateTimeSpan(6.0), kDays, 40},
        {"3 days, 2 left: integer division", COleDateTimeSpan(3.0), COleDateTimeSpan(2.0), kDays, 34},
        {"3 hours, 2 left: truncated", Hours(3), Hours(2), kHours, 33},
        {"nothing left", COleDateTimeSpan(5.0), COleDateTimeSpan(0.0), kDays, 100},
        {"past the finish", COleDateTimeSpan(5.0), COleDateTimeSpan(-0.5), kDays, 100},
        {"under a day, all left", COleDateTimeSpan(0.5), COleDateTimeSpan(0.5), kDays, 0},
        {"under a day, none left", COleDateTimeSpan(0.5), COleDateTimeSpan(0.0), kDays, 100},
        {"under an hour, some left", Hours(0.5), Hours(0.25), kHours, 0},
        {"under an hour, done over", Hours(0.5), Hours(-0.5), kHours, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GantCompletionPercent(c.planned, c.remaining, c.unit), c.percent);
    }
}

TEST(GantStatusText, ThePointersPositionAndDateByUnit)
{
    // The last call uses an unknown unit: it returns false and must leave the text of the call
    // before it in place.
    CString text = "kept";
    ASSERT_TRUE(FormatGantPointerText(85, 8, COleDateTime(2024, 1, 3, 7, 30, 0), kDays, text));
    EXPECT_EQ(Text(text), "位置X:85,Y:8 时间:2024-01-03");
    // Coordinates are written as they come, negative ones included, and the minutes of 7:30 are
    // dropped.
    ASSERT_TRUE(FormatGantPointerText(-5, 1000, COleDateTime(2024, 1, 3, 7, 30, 0), kHours, text));
    EXPECT_EQ(Text(text), "位置X:-5,Y:1000 时间:2024-01-03-07");
    EXPECT_FALSE(FormatGantPointerText(1, 2, COleDateTime(2024, 1, 3, 7, 30, 0), 3, text));
    EXPECT_EQ(Text(text), "位置X:-5,Y:1000 时间:2024-01-03-07");
}

TEST(GantStatusText, TheWorkUnderThePointerInPanesOneToFour)
{
    charttest::QProject q;
    // Work 3 has no links, so its 5 days in a project of 10 leave a total and a free float of 5
    // days, or 120 hours. Work 1 is critical and has none.
    q.Add("3", 5);
    auto panes = [](const CWork* work, int unit) {
        CString texts[4];
        FormatGantWorkPanes(work, unit, texts);
        std::vector<std::string> out;
        for (const CString& t : texts)
            out.push_back(Text(t));
        return out;
    };
    EXPECT_EQ(panes(q.Work("1"), kDays), (std::vector<std::string>{"[1]W1", "持续时间:5天", "总时差:0天", "自由时差:0天"}));
    EXPECT_EQ(panes(q.Work("3"), kDays), (std::vector<std::string>{"[3]W3", "持续时间:5天", "总时差:5天", "自由时差:5天"}));
    EXPECT_EQ(panes(q.Work("3"), kHours),
              (std::vector<std::string>{"[3]W3", "持续时间:120小时", "总时差:120小时", "自由时差:120小时"}));
    // Without a work under the pointer all four panes become empty.
    EXPECT_EQ(panes(nullptr, kDays), (std::vector<std::string>{"", "", "", ""}));
}

} // namespace
