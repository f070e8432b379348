// Walks through working time against a plain walk that asks the calendar
// about every unit on its own (IsWorkingDay and IsWorkingHour look the
// special days up one by one): random calendars, dates and spans, results
// identical to the bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/CalendarData.h"
#include "model/DateMath.h"
#include "model/SpacialDay.h"
#include "platform/core/OleDateTime.h"
#include "tests/support/Printers.h"

namespace {

// The walk unit by unit, each unit judged by the calendar's public answers.
class PlainWalk {
public:
    // Keeps only a reference and stores no answers, so the calendar must outlive this object and a
    // later change to it shows in the next walk.
    explicit PlainWalk(const CCalendarData& calendar) : m_calendar(calendar) {}

    // Takes a unit by its first second on the linear scale and turns that into a date. Whole
    // seconds keep long walks free of the error that repeated additions of 1/24 would build up.
    bool IsWorkingUnit(long long second, bool bHours) const
    {
        const COleDateTime at(DateMath::FromLinear(static_cast<double>(second) / 86400.0));
        return (bHours ? m_calendar.IsWorkingHour(at) : m_calendar.IsWorkingDay(at)) != FALSE;
    }

    COleDateTime AddWorkingTime(const COleDateTime& date, const COleDateTimeSpan& span) const
    {
        // The valid range is half open: the first second of day -657434 belongs to it, the first
        // second of day 2958466 no longer does.
        constexpr long long kFirstSecond = -657434LL * 86400;
        constexpr long long kEndSecond = 2958466LL * 86400;
        // A valid zero span returns the date untouched, even an invalid one, so this test has to
        // come before the status test. A zero span marked invalid goes on and is walked with n =
        // 0.
        if (span.m_span == 0.0 && span.m_status == COleDateTimeSpan::valid)
            return date;
        if (date.m_status != COleDateTime::valid)
            return date;
        // Before day 0 an OLE date counts its time of day away from zero (-1.25 is 6:00 on day
        // -1), so all arithmetic is done on the linear number.
        const double linStart = DateMath::ToLinear(date.m_dt);
        // Written as a negated range test so that NaN is refused too. The day number is kept and
        // only the status changes, as the comparison looks at both.
        if (!(linStart >= -657434.0 && linStart < 2958466.0)) {
            COleDateTime outside = date;
            outside.m_status = COleDateTime::invalid;
            return outside;
        }
        const bool hours = m_calendar.m_nUnitMode == CCalendarData::unitHour;
        long long n = DateMath::WholeUnits(span.m_span, hours ? DateMath::UNIT_HOUR : DateMath::UNIT_DAY);
        // The rounded second serves only to judge units. Results start from the unrounded
        // linStart, which keeps the exact fraction of the date given.
        const long long first = std::llround(linStart * 86400.0);
        const long long unit = hours ? 3600 : 86400;
        auto outside = [&](long long i) {
            const long long second = first + i * unit;
            return second < kFirstSecond || second >= kEndSecond;
        };
        // Multiplies the offset once instead of adding unit by unit, because another order of
        // operations could change the last bit. A landing point outside the range keeps its number
        // but is marked invalid.
        auto result = [&](long long i) {
            COleDateTime moved(DateMath::FromLinear(linStart + static_cast<double>(i) * (hours ? 1.0 / 24.0 : 1.0)));
            if (outside(i))
                moved.m_status = COleDateTime::invalid;
            return moved;
        };
        auto working = [&](long long i) { return IsWorkingUnit(first + i * unit, hours); };
        // With no working unit the loops below would only run to the end of the range, so the date
        // moves by n plain units. The clamp is the whole range, 3615900 days or 24 times that in
        // hours: enough to leave it from a valid start, and small enough to keep i * unit from
        // overflowing.
        if (!m_calendar.HasWorkingUnits()) {
            const long long limit = kEndSecond / unit - kFirstSecond / unit;
            return result(std::clamp(n, -limit, limit));
        }
        long long i = 0;
        if (n > 0) {
            // Judges unit i, then steps past it, so the result lies directly after the last unit
            // counted. With Saturday and Sunday free, Friday plus 1 gives Saturday, and Friday
            // plus 2 counts Friday and Monday and gives Tuesday.
            do {
                if (outside(i))
                    return result(i);
                if (working(i))
                    --n;
                ++i;
            } while (n != 0);
            return result(i);
        }
        // Going back, the unit before the current point is judged. With a free weekend, Monday
        // minus 1 passes Sunday and Saturday, counts Friday and stands at its start.
        while (n < 0) {
            if (outside(i - 1))
                return result(i - 1);
            if (working(i - 1))
                ++n;
            --i;
        }
        // Reached after a backward walk and also when n was 0 from the start: moves back over free
        // units until the one before is working. Tuesday minus 1 counts Monday, then slides over
        // the weekend to Saturday 0:00, the end of Friday's work. The calendar is asked before the
        // range is tested here.
        while (!working(i - 1)) {
            if (outside(i - 1))
                return result(i - 1);
            --i;
        }
        return result(i);
    }

    // Judges the given number of consecutive units from start; zero or fewer give 0.
    long long CountUnits(const COleDateTime& start, bool hours, long long units) const
    {
        const long long first = std::llround(DateMath::ToLinear(start.m_dt) * 86400.0);
        long long count = 0;
        for (long long k = 0; k < units; ++k)
            count += IsWorkingUnit(first + k * (hours ? 3600 : 86400), hours) ? 1 : 0;
        return count;
    }

private:
    const CCalendarData& m_calendar;
};

// Compares bytes, not values: 0.0 and -0.0 differ here, while two NaNs with the same bits are
// equal.
bool Identical(const COleDateTime& a, const COleDateTime& b)
{
    return a.m_status == b.m_status && std::memcmp(&a.m_dt, &b.m_dt, sizeof(double)) == 0;
}

class RandomCalendars {
public:
    explicit RandomCalendars(unsigned seed) : m_random(seed) {}

    // Gives 0 to n - 1; n must be positive.
    int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }

    // Patterns from every working day to none, hour calendars with any hours,
    // special days around the base day, some on the same date with opposite
    // flags, in no particular order.
    void Fill(CCalendarData& calendar, double baseDay)
    {
        calendar.m_nUnitMode = Below(3) == 0 ? CCalendarData::unitHour : CCalendarData::unitDay;
        // Shape 0 works every day, 1 never, 2 only on index 3; the other half of the draws make
        // each day working with a chance of three in four.
        const int dayShape = Below(6);
        for (auto& pattern : calendar.m_nWeekPatterns)
            for (int d = 0; d < 7; ++d)
                pattern[d] = dayShape == 0 ? 1 : dayShape == 1 ? 0 : dayShape == 2 ? (d == 3) : Below(4) != 0;
        const int hourShape = Below(5);
        for (int h = 0; h < 24; ++h)
            calendar.m_nHourFlags[h] = hourShape == 0 ? 1 : hourShape == 1 ? 0 : hourShape == 2 ? (h == 23) : Below(2);
        // The tests reuse one calendar for all rounds, so the special days of the previous round
        // must go first.
        calendar.m_arrSpecialDays.DeleteAll();
        const int specials = Below(4) == 0 ? 0 : Below(30);
        for (int s = 0; s < specials; ++s) {
            auto* day = new CSpacialDay;
            // Up to 29 days spread over offsets -40 to 39 make shared dates common. One in four
            // carries a time of day.
            const double offset = static_cast<double>(Below(80) - 40) + (Below(4) == 0 ? Uniform(0.0, 0.99) : 0.0);
            day->m_date = COleDateTime(DateMath::FromLinear(std::floor(baseDay) + offset));
            // Stored as 7 so that code comparing the flag with TRUE, instead of testing for
            // nonzero, can show up as a difference.
            day->m_bWorking = Below(2) != 0 ? 7 : 0;
            calendar.m_arrSpecialDays.Add(day);
        }
    }

    double StartDay()
    {
        switch (Below(6)) {
        case 0: // before the day numbers turn positive, where the day counts backward
            return Uniform(-800.0, 5.0);
        case 1: // near the first valid date
            return Uniform(-657434.0, -657420.0);
        case 2: // near the last valid date
            return Uniform(2958450.0, 2958465.99);
        case 3: // whole hours
            return std::floor(Uniform(45000.0, 46000.0) * 24.0) / 24.0;
        default:
            return Below(2) == 0 ? std::floor(Uniform(45000.0, 46000.0)) : Uniform(45000.0, 46000.0);
        }
    }

    COleDateTimeSpan Span(bool hours)
    {
        const double unit = hours ? 1.0 / 24.0 : 1.0;
        COleDateTimeSpan span;
        switch (Below(8)) {
        case 0:
            span = COleDateTimeSpan(0.0);
            break;
        case 1: // less than one unit either way
            span = COleDateTimeSpan(Uniform(-0.99, 0.99) * unit);
            break;
        case 2:
            span = COleDateTimeSpan(Uniform(-60.0, 60.0) * unit);
            break;
        default:
            span = COleDateTimeSpan(static_cast<double>(Below(41) - 20) * unit);
            break;
        }
        // The span keeps its length when marked invalid, so both walks must also agree on how they
        // treat the status.
        if (Below(20) == 0)
            span.m_status = COleDateTimeSpan::invalid;
        return span;
    }

private:
    std::mt19937 m_random;
};

} // namespace

TEST(WorkingTimeWalk, AddsWorkingTimeAsThePlainWalkDoes)
{
    RandomCalendars random(19900101);
    CCalendarData calendar;
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        const double base = random.StartDay();
        random.Fill(calendar, base);
        // Both walks are built after Fill, anew in each round, so nothing from the previous
        // calendar can carry over.
        const PlainWalk plain(calendar);
        const CWorkingTimeWalk kept(calendar);
        for (int k = 0; k < 60; ++k) {
            // Shifts of -20 to 19 days push some starts near the ends of the range outside it.
            const double linear = random.Below(3) == 0 ? base : base + static_cast<double>(random.Below(40) - 20);
            COleDateTime date(DateMath::FromLinear(linear));
            if (random.Below(30) == 0)
                date.m_status = COleDateTime::invalid;
            const COleDateTimeSpan span = random.Span(calendar.m_nUnitMode == CCalendarData::unitHour);
            const COleDateTime expected = plain.AddWorkingTime(date, span);
            const COleDateTime viaWalk = kept.AddWorkingTime(date, span);
            const COleDateTime viaCalendar = calendar.AddWorkingTime(date, span);
            ASSERT_TRUE(Identical(expected, viaWalk) && Identical(expected, viaCalendar))
                << "round " << round << " case " << k << " from " << ::testing::PrintToString(date) << " by "
                << ::testing::PrintToString(span) << ": expected " << ::testing::PrintToString(expected)
                << ", walk " << ::testing::PrintToString(viaWalk) << ", calendar "
                << ::testing::PrintToString(viaCalendar);
            ++compared;
        }
    }
    // A failed ASSERT leaves the test at once, so this line is reached only when no case differed.
    EXPECT_EQ(compared, 400 * 60);
}

TEST(WorkingTimeWalk, LongWalksStopAtTheValidDatesAsThePlainWalkDoes)
{
    // Walks that run off either end of the valid dates, over special days.
    RandomCalendars random(20240308);
    CCalendarData calendar;
    struct Walk {
        double from;
        double days;
    };
    // From 2958400.5 even a calendar working every day leaves the range after 66 steps, so 200 and
    // a million days stop at the same point. Only without working units do they land apart, at
    // 2958600.5 and 3958400.5.
    const Walk walks[] = {{2958400.5, 200.0}, {2958400.5, 1.0e6}, {-657400.0, -200.0}, {-657400.0, -1.0e6}};
    for (int round = 0; round < 4; ++round) {
        random.Fill(calendar, round % 2 == 0 ? 2958440.0 : -657420.0);
        // Fill may have chosen hours; these walks are meant in days.
        calendar.m_nUnitMode = CCalendarData::unitDay;
        const PlainWalk plain(calendar);
        for (const Walk& walk : walks) {
            const COleDateTime from(DateMath::FromLinear(walk.from));
            const COleDateTime expected = plain.AddWorkingTime(from, COleDateTimeSpan(walk.days));
            EXPECT_TRUE(Identical(expected, calendar.AddWorkingTime(from, COleDateTimeSpan(walk.days))))
                << "round " << round << " " << walk.days << " days from " << ::testing::PrintToString(from);
        }
    }
}

TEST(WorkingTimeWalk, CountsAndRunsFollowThePlainUnits)
{
    RandomCalendars random(31337);
    CCalendarData calendar;
    for (int round = 0; round < 300; ++round) {
        // Only the sign of the drawn day is used, which keeps these rounds away from the ends of
        // the valid dates.
        const double base = random.StartDay() > 0 ? 45500.0 : -300.0;
        random.Fill(calendar, base);
        const bool hours = calendar.m_nUnitMode == CCalendarData::unitHour;
        const PlainWalk plain(calendar);
        const COleDateTime start(DateMath::FromLinear(base + static_cast<double>(random.Below(20) - 10) +
                                                      (random.Below(2) == 0 ? random.Uniform(0.0, 1.0) : 0.0)));
        const COleDateTime end(DateMath::FromLinear(DateMath::ToLinear(start.m_dt) +
                                                    random.Uniform(0.0, hours ? 4.0 : 60.0)));
        // Taken from the two stored dates, not from the length drawn, since the conversions may
        // round and the calendar sees only the dates.
        const double length = DateMath::ToLinear(end.m_dt) - DateMath::ToLinear(start.m_dt);
        // In days the count is a floor with HALF_SECOND of tolerance, while the periods below use
        // WholeUnits for days as well; hence two separate unit counts.
        const long long units = hours ? DateMath::WholeUnits(length, DateMath::UNIT_HOUR)
                                      : static_cast<long long>(std::floor(length + DateMath::HALF_SECOND));
        const double unitDays = hours ? 1.0 / 24.0 : 1.0;
        const COleDateTimeSpan counted = calendar.CountWorkingTime(start, end);
        EXPECT_EQ(counted.m_span, static_cast<double>(plain.CountUnits(start, hours, units)) * unitDays)
            << "round " << round;

        // The runs, unit by unit, in the calendar's own unit.
        CTimePeriodArray periods;
        calendar.GetWorkingPeriods(start, end, periods, TRUE);
        const long long first = std::llround(DateMath::ToLinear(start.m_dt) * 86400.0);
        const long long periodUnits = DateMath::WholeUnits(length, hours ? DateMath::UNIT_HOUR : DateMath::UNIT_DAY);
        std::vector<long long> runStarts;
        bool inRun = false;
        for (long long k = 0; k < periodUnits; ++k) {
            const bool working = plain.IsWorkingUnit(first + k * (hours ? 3600 : 86400), hours);
            // A run opens at a working unit that follows a free one or begins the range: working,
            // working, free, working gives starts 0 and 3.
            if (working && !inRun)
                runStarts.push_back(k);
            inRun = working;
        }
        // Must stop the test on a mismatch, as the loop below indexes the periods by the number of
        // expected runs.
        ASSERT_EQ(periods.GetSize(), static_cast<INT_PTR>(runStarts.size())) << "round " << round;
        for (size_t r = 0; r < runStarts.size(); ++r) {
            const COleDateTime runStart(
                DateMath::FromLinear(DateMath::ToLinear(start.m_dt) + static_cast<double>(runStarts[r]) * unitDays));
            EXPECT_TRUE(Identical(periods.GetAt(static_cast<INT_PTR>(r))->m_dtStart, runStart))
                << "round " << round << " run " << r;
        }
    }
}
