// Time-scale conversions as the views call them: every work bar, node and
// grid line asks for a position. Goal: 1 000 000 DateToX calls in the month
// unit over a three-year range in under 100 ms.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "model/Calendar.h"
#include "model/CalendarData.h"

namespace {

constexpr int kCalls = 1000000;

// A scale over a calendar, plus a million dates to ask it about, drawn with fixed seeds so each
// run converts the same values. The scale is handed the address of calendar, which is declared
// first and therefore destroyed after it.
struct ThreeYearScale {
    CCalendarData calendar;
    CCalendar scale;
    std::vector<COleDateTime> dates;

    explicit ThreeYearScale(int nUnit, int nWidth)
    {
        const COleDateTime start(2007, 3, 15, 0, 0, 0);
        calendar.SetRange(start, COleDateTimeSpan(3 * 365, 0, 0, 0));
        scale.SetCalendarData(&calendar);
        scale.RestoreScale(nUnit, nWidth);
        std::mt19937 random(42);
        // Both ends are included, so offsets run from 0 to 1095 days; with hour 23 the latest
        // possible date is 2010-03-14 at 23:00.
        std::uniform_int_distribution<int> day(0, 3 * 365);
        std::uniform_int_distribution<int> hour(0, 23);
        dates.reserve(kCalls);
        for (int i = 0; i < kCalls; ++i)
            dates.push_back(start + COleDateTimeSpan(day(random), hour(random), 0, 0));
    }

    // The days are drawn independently from 1096 values, so the same date can be extended more
    // than once.
    void AddExtensions(int nCount)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> day(0, 3 * 365);
        for (int i = 0; i < nCount; ++i)
            scale.AddExtend(calendar.m_dtRangeStart + COleDateTimeSpan(day(random), 0, 0, 0), 20);
    }
};

void BM_DateToXMonthThreeYears(benchmark::State& state)
{
    ThreeYearScale s(CCalendar::unitMonth, 21);
    for (auto _ : state) {
        long long sum = 0;
        for (const COleDateTime& date : s.dates)
            sum += s.scale.DateToX(date, FALSE);
        // Without this use of sum the compiler could drop the conversions as having no effect.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_DateToXMonthThreeYears)->Unit(benchmark::kMillisecond);

void BM_DateToXMonthWithExtensions(benchmark::State& state)
{
    ThreeYearScale s(CCalendar::unitMonth, 21);
    s.AddExtensions(500);
    for (auto _ : state) {
        long long sum = 0;
        for (const COleDateTime& date : s.dates)
            sum += s.scale.DateToX(date, TRUE);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_DateToXMonthWithExtensions)->Unit(benchmark::kMillisecond);

void BM_XToDateTenDaysThreeYears(benchmark::State& state)
{
    ThreeYearScale s(CCalendar::unitTenDays, 16);
    s.AddExtensions(500);
    // Read after the extensions are in, with the same TRUE that XToDate gets below; positions are
    // then drawn up to and including this width, before timing starts.
    const int width = s.scale.GetScaleSize(TRUE).cx;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> position(0, width);
    std::vector<int> xs(kCalls);
    for (int& x : xs)
        x = position(random);
    for (auto _ : state) {
        double sum = 0;
        for (int x : xs)
            sum += s.scale.XToDate(x, TRUE).m_dt;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_XToDateTenDaysThreeYears)->Unit(benchmark::kMillisecond);

// The relayout pattern: a width is added, then positions are asked again.
void BM_AddExtendThenDateToX(benchmark::State& state)
{
    ThreeYearScale s(CCalendar::unitMonth, 21);
    for (auto _ : state) {
        // Each iteration clears what the previous one added; otherwise the extensions would pile
        // up and later iterations would measure a fuller scale.
        s.scale.ClearExtendsA();
        long long sum = 0;
        for (int i = 0; i < 1000; ++i) {
            // The query below asks for the date that the next pass extends; i + 1 reaches 1000,
            // well inside the kCalls dates.
            s.scale.AddExtend(s.dates[i], 12);
            sum += s.scale.DateToX(s.dates[i + 1], TRUE);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AddExtendThenDateToX)->Unit(benchmark::kMillisecond);

} // namespace
