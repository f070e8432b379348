// Extension widths set one at a time between reads (as node staggering does)
// must give the positions, dates and sums of a time scale that receives the
// same widths with no read in between and builds its lookups once.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "tests/support/Printers.h"

namespace {

using U = CCalendar;

struct Change {
    enum Kind { kMax, kAdd, kClearB } kind;
    COleDateTime date;
    int width;
};

void Apply(CCalendar& scale, const Change& change)
{
    switch (change.kind) {
    case Change::kMax:
        scale.SetMaxExtend(change.date, change.width);
        break;
    case Change::kAdd:
        scale.AddExtend(change.date, change.width);
        break;
    case Change::kClearB:
        scale.ClearExtendsB();
        break;
    }
}

bool Identical(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetStatus() == b.GetStatus() && std::memcmp(&a.m_dt, &b.m_dt, sizeof(double)) == 0;
}

struct Setting {
    const char* name;
    int unit;
    int width;
};

const Setting kSettings[] = {
    {"day", U::unitDay, 13},
    {"week", U::unitWeek, 17},
    {"month", U::unitMonth, 21},
};

TEST(ExtensionUpdate, WidthsSetBetweenReadsGiveTheAnswersOfOneBuild)
{
    std::mt19937 random(20070315);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const COleDateTime start(2007, 3, 15, 0, 0, 0);
    CCalendarData calendar;
    calendar.SetRange(start, COleDateTimeSpan(120.0));

    for (const Setting& setting : kSettings) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(setting.name) + ", round " + std::to_string(round));
            // A small pool of dates, some with a time of day, so that widths
            // land on existing entries (larger and smaller) as well as new ones.
            std::vector<COleDateTime> pool;
            for (int i = 0; i < 10; ++i) {
                COleDateTime date = start + COleDateTimeSpan(uniform(-5, 130), 0, 0, 0);
                if (uniform(0, 2) == 0)
                    date += COleDateTimeSpan(0, uniform(0, 23), uniform(0, 59), 0);
                pool.push_back(date);
            }
            CCalendar live;
            live.SetCalendarData(&calendar);
            live.RestoreScale(setting.unit, setting.width);
            std::vector<Change> history;
            bool bMoved = false;
            for (int step = 0; step < 40; ++step) {
                Change change{Change::kMax, pool[static_cast<size_t>(uniform(0, 9))], uniform(0, 40)};
                const int kind = uniform(0, 19);
                if (kind == 0)
                    change.kind = Change::kClearB;
                else if (kind < 4)
                    change.kind = Change::kAdd;
                history.push_back(change);
                Apply(live, change);

                CCalendar fresh;
                fresh.SetCalendarData(&calendar);
                fresh.RestoreScale(setting.unit, setting.width);
                for (const Change& earlier : history)
                    Apply(fresh, earlier);

                SCOPED_TRACE("step " + std::to_string(step));
                for (const COleDateTime& date : pool) {
                    ASSERT_EQ(live.DateToX(date, TRUE), fresh.DateToX(date, TRUE)) << date.Format().GetString();
                    const COleDateTime next = date + COleDateTimeSpan(1, 0, 0, 0);
                    ASSERT_EQ(live.DateToX(next, TRUE), fresh.DateToX(next, TRUE)) << next.Format().GetString();
                    ASSERT_EQ(live.SumExtends(start, date), fresh.SumExtends(start, date));
                    bMoved = bMoved || live.DateToX(next, TRUE) != live.DateToX(next, FALSE);
                }
                const int size = fresh.GetScaleSize(TRUE).cx;
                ASSERT_EQ(live.GetScaleSize(TRUE).cx, size);
                for (int i = 0; i < 6; ++i) {
                    const int x = uniform(-3, size + 3);
                    ASSERT_TRUE(Identical(live.XToDate(x, TRUE), fresh.XToDate(x, TRUE))) << "x " << x;
                }
            }
            // A run in which the widths never moved a position proves nothing.
            EXPECT_TRUE(bMoved);
        }
    }
}

} // namespace
