// Extension widths set one at a time between reads (as node staggering does)
// must give the positions, dates and sums of a time scale that receives the
// same widths with no read in between and builds its lookups once; list A
// filled in one step must hold what the same widths added one at a time
// give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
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

// Every entry of list A: its date (bit for bit, with its status) and widths.
std::string DescribeListA(const CCalendar& scale)
{
    std::string out;
    const CTimeExtendArray& list = scale.GetExtendsA();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CTimeExtend* entry = list.GetAt(i);
        unsigned long long bits = 0;
        std::memcpy(&bits, &entry->m_date.m_dt, sizeof bits);
        out += std::to_string(bits) + "/" + std::to_string(entry->m_date.GetStatus()) + ":";
        for (INT_PTR k = 0; k < entry->m_widths.GetSize(); ++k)
            out += std::to_string(entry->m_widths.GetAt(k)) + ",";
        out += "\n";
    }
    return out;
}

TEST(ExtensionUpdate, ListAFilledInOneStepHoldsWhatWidthsAddedInTurnGive)
{
    std::mt19937 random(20240101);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Dates that compare alike in several ways: the same instant written
    // before and after day zero, the same value with another status, times
    // of day, and a date that is not a number.
    auto dateOf = [](double dt, COleDateTime::DateTimeStatus status) {
        COleDateTime date;
        date.m_dt = dt;
        date.SetStatus(status);
        return date;
    };
    std::vector<COleDateTime> pool;
    for (int day = 0; day < 30; ++day)
        pool.push_back(dateOf(45000.0 + day * 0.5, COleDateTime::valid));
    pool.push_back(dateOf(0.25, COleDateTime::valid));
    pool.push_back(dateOf(-0.25, COleDateTime::valid));
    pool.push_back(dateOf(-1.5, COleDateTime::valid));
    pool.push_back(dateOf(45003.0, COleDateTime::invalid));
    pool.push_back(dateOf(45003.0, COleDateTime::null));
    pool.push_back(dateOf(std::nan(""), COleDateTime::valid));
    int filled = 0;
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Mostly distinct dates, as staggering asks for them; now and then
        // a date twice, or a list that already holds an entry.
        std::vector<std::pair<COleDateTime, int>> dates;
        std::vector<size_t> unused(pool.size());
        for (size_t i = 0; i < pool.size(); ++i)
            unused[i] = i;
        std::shuffle(unused.begin(), unused.end(), random);
        const int count = uniform(0, 12);
        for (int i = 0; i < count; ++i) {
            const size_t at = uniform(0, 9) == 0 ? static_cast<size_t>(uniform(0, static_cast<int>(pool.size()) - 1))
                                                 : unused[static_cast<size_t>(i)];
            dates.emplace_back(pool[at], uniform(0, 9) == 0 ? 0 : uniform(1, 4));
        }
        const int width = uniform(0, 9) == 0 ? 70000 : uniform(0, 40);
        CCalendar inTurn;
        CCalendar atOnce;
        if (uniform(0, 9) == 0) {
            inTurn.AddExtend(pool[0], 7);
            atOnce.AddExtend(pool[0], 7);
        }
        std::vector<int> indices;
        for (const auto& date : dates) {
            for (int k = 0; k < date.second; ++k)
                indices.push_back(inTurn.AddExtend(date.first, width));
        }
        const std::string before = DescribeListA(atOnce);
        if (atOnce.FillExtendsA(dates, width)) {
            ++filled;
            EXPECT_EQ(DescribeListA(atOnce), DescribeListA(inTurn));
            // Each date's widths are numbered from 0.
            size_t next = 0;
            for (const auto& date : dates) {
                for (int k = 0; k < date.second; ++k)
                    EXPECT_EQ(indices[next++], k);
            }
        } else {
            ++refused;
            EXPECT_EQ(DescribeListA(atOnce), before);
        }
    }
    EXPECT_GT(filled, 100);
    EXPECT_GT(refused, 20);
}

} // namespace
