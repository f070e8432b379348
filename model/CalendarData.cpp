/*
 * Decides which days and hours are working time, and from that moves dates by working time, counts
 * it and cuts a stretch into working periods. A special day overrides the weekday flag, which
 * comes from the pattern of that week's parity; in hour steps the hour flags then narrow a working
 * day. CCalendarData holds and stores the settings and answers single questions directly. For runs
 * of units it builds a CWorkingTimeWalk, a sorted snapshot that does not see later changes to the
 * calendar. Walks step in whole days or hours from the start and stop at the limits of the valid
 * dates.
 */
#include "model/CalendarData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/DateMath.h"
#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CCalendarData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kSecondsPerHour = 3600;
// 1990-01-01, a Monday, opens the week of parity 1.
constexpr long long kParityOrigin = 32874;
// Valid dates: 100-01-01 up to the end of 9999-12-31.
constexpr long long kFirstValidSecond = -657434LL * kSecondsPerDay;
constexpr long long kEndValidSecond = 2958466LL * kSecondsPerDay;

// Rounds toward minus infinity, where C++ division rounds toward zero, so that times before day 0
// land in the right day: second -3600 gives day -1, not day 0.
long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// For a positive b the result stays in 0..b - 1 even when a is negative, so it can index the
// weekday and cycle tables: FloorMod(-1, 14) is 13, while -1 % 14 is -1.
long long FloorMod(long long a, long long b)
{
    return a - FloorDiv(a, b) * b;
}

int WeekdayOfDay(long long day)
{
    // Day 0 (1899-12-30) was a Saturday; Sunday is 0.
    return static_cast<int>(FloorMod(day + 6, 7));
}

int ParityOfDay(long long day)
{
    // The + 1 below makes the parity change on Sundays although the origin is a Monday: Sunday d =
    // -1 and Saturday d = 5 both give quotient 0 and parity 1, and Sunday d = 6 gives quotient 1
    // and parity 0.
    const long long d = day - kParityOrigin;
    return static_cast<int>(FloorMod(FloorDiv(d + 1, 7) + 1, 2));
}

COleDateTime DateAtLinear(double linear)
{
    return COleDateTime(DateMath::FromLinear(linear));
}

// Dates from a damaged file can lie anywhere (or be no number at all); walks
// only ever cover the valid dates, so none can run for ever or overflow.
constexpr double kFirstValidDay = -657434.0;
constexpr double kEndValidDay = 2958466.0;

bool InValidRange(double linear)
{
    // NaN fails both comparisons and so counts as outside.
    return linear >= kFirstValidDay && linear < kEndValidDay;
}

double ClampToValidRange(double linear)
{
    // Negated so that NaN, which fails the comparison, also becomes the first valid day instead of
    // reaching the rounding to seconds.
    if (!(linear >= kFirstValidDay))
        return kFirstValidDay;
    return linear < kEndValidDay ? linear : kEndValidDay;
}

} // namespace

// Copies what the walks need out of the calendar, so the object stays usable on its own but must
// be built again after the calendar's flags, special days or unit mode change.
CWorkingTimeWalk::CWorkingTimeWalk(const CCalendarData& calendar)
    : m_bHours(calendar.m_nUnitMode == CCalendarData::unitHour),
      m_bAnyWorkingUnit(calendar.HasWorkingUnits() != FALSE)
{
    struct Entry {
        long long day;
        bool working;
        int order;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(calendar.m_arrSpecialDays.GetSize()));
    for (int i = 0; i < calendar.m_arrSpecialDays.GetSize(); ++i) {
        const CSpacialDay* day = calendar.m_arrSpecialDays.GetAt(i);
        entries.push_back({DateMath::DayIndex(day->m_date.m_dt), day->m_bWorking != 0, i});
    }
    // std::sort is not stable, so the array position serves as second key. Without it, either of
    // two entries for one date could come first, and the walk could disagree with
    // CCalendarData::IsWorkingDayIndex, which takes the first in the array.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.day != b.day ? a.day < b.day : a.order < b.order;
    });
    // The first special day of a date in array order decides.
    m_special.reserve(entries.size());
    for (const Entry& entry : entries)
        if (m_special.empty() || m_special.back().day != entry.day)
            m_special.push_back({entry.day, entry.working});
    // Weekday and week parity both repeat every two weeks.
    for (int phase = 0; phase < 14; ++phase)
        m_cycle[phase] = calendar.m_nWeekPatterns[ParityOfDay(phase)][WeekdayOfDay(phase)] != 0;
    for (int hour = 0; hour < 24; ++hour)
        m_hourWorking[hour] = calendar.m_nHourFlags[hour] != 0;
}

// Binary search for the first special day on or after the given day. The result equals
// m_special.size() when there is none, so callers compare it with the size before indexing.
std::size_t CWorkingTimeWalk::FirstSpecialFrom(long long day) const
{
    return static_cast<std::size_t>(
        std::lower_bound(m_special.begin(), m_special.end(), day,
                         [](const Special& s, long long d) { return s.day < d; }) -
        m_special.begin());
}

bool CWorkingTimeWalk::IsWorkingDay(long long day) const
{
    const std::size_t k = FirstSpecialFrom(day);
    if (k < m_special.size() && m_special[k].day == day)
        return m_special[k].working;
    return m_cycle[FloorMod(day, 14)];
}

bool CWorkingTimeWalk::IsWorkingUnit(long long second, bool bHours) const
{
    const long long day = FloorDiv(second, kSecondsPerDay);
    if (!IsWorkingDay(day))
        return false;
    if (!bHours)
        return true;
    // FloorDiv keeps the remainder in 0..86399 for negative seconds too, so the index is 0..23:
    // second -3600 is day -1, hour 23.
    return m_hourWorking[(second - day * kSecondsPerDay) / kSecondsPerHour];
}

COleDateTime CWorkingTimeWalk::AddWorkingTime(const COleDateTime& date, const COleDateTimeSpan& span) const
{
    // Exactly zero leaves the date alone. A nonzero span that comes to n = 0 units still takes the
    // backward walk, which can move the date back over non-working units.
    if (span.m_span == 0.0 && span.m_status == COleDateTimeSpan::valid)
        return date;
    if (date.m_status != COleDateTime::valid)
        return date;
    // Raw OLE dates before 1899-12-30 count the time of day away from zero, so adding to them
    // directly goes wrong; the walks add to the linear value and convert back only at the end.
    const double linStart = DateMath::ToLinear(date.m_dt);
    if (!InValidRange(linStart)) {
        COleDateTime outside = date;
        outside.m_status = COleDateTime::invalid;
        return outside;
    }
    // The unit follows the calendar's mode, so the same span of 1.0 means one working day in day
    // mode and 24 working hours in hour mode.
    const long long n = DateMath::WholeUnits(span.m_span, m_bHours ? DateMath::UNIT_HOUR : DateMath::UNIT_DAY);
    const long long first = std::llround(linStart * 86400.0);
    return m_bHours ? AddWorkingHours(linStart, first, n) : AddWorkingDays(linStart, first, n);
}

namespace {

// The walks' end: the date i units from the start, invalid where the unit
// lies outside the valid dates.
struct WalkEnd {
    double linStart;
    long long first;
    long long unit;
    double unitDays;

    bool Outside(long long i) const
    {
        const long long second = first + i * unit;
        return second < kFirstValidSecond || second >= kEndValidSecond;
    }
    COleDateTime At(long long i) const
    {
        // Works from the fractional start rather than from the seconds, so the time of day of the
        // start is carried to the result.
        COleDateTime moved = DateAtLinear(linStart + static_cast<double>(i) * unitDays);
        if (Outside(i))
            moved.m_status = COleDateTime::invalid;
        return moved;
    }
    // Without any working unit the walk moves in plain calendar time.
    COleDateTime Plain(long long n) const
    {
        // The limit is the number of units in the whole valid stretch. Clamping keeps i * unit
        // from overflowing for huge spans, and a move that leaves the valid dates is still marked
        // invalid by At.
        const long long limit = kEndValidSecond / unit - kFirstValidSecond / unit;
        return At(std::clamp(n, -limit, limit));
    }
};

} // namespace

// Unit i of a day walk is the day FloorDiv(first, day) + i, so the walk
// steps through day numbers, the two-week cycle and the sorted special days
// together instead of dividing and searching for every unit.
COleDateTime CWorkingTimeWalk::AddWorkingDays(double linStart, long long first, long long n) const
{
    const WalkEnd end{linStart, first, kSecondsPerDay, 1.0};
    if (!m_bAnyWorkingUnit)
        return end.Plain(n);
    const long long firstDay = FloorDiv(first, kSecondsPerDay);
    const std::size_t specials = m_special.size();

    // Away from special days and the ends of the valid dates, a walk of a few
    // days depends only on where in the two-week cycle it starts.
    if (n >= -kCycledDays && n <= kCycledDays && (m_nDayWalks > kWalksBeforeCycling || ++m_nDayWalks > kWalksBeforeCycling)) {
        // The counter in the condition above stops rising once past its limit, so the first walks
        // of an object go day by day and the step table is only created for one that is used
        // repeatedly.
        const int phase = static_cast<int>(FloorMod(firstDay, 14));
        const long long i =
            n > 0 ? CycledForward(phase, static_cast<int>(n)) : -CycledBackward(phase, static_cast<int>(-n));
        // The days the walk looks at: from the start forward, or from the
        // day before the start back to the day before its answer.
        const long long low = n > 0 ? firstDay : firstDay + i - 1;
        const long long high = n > 0 ? firstDay + i - 1 : firstDay - 1;
        const std::size_t k = FirstSpecialFrom(low);
        // One special day among the days looked at, or an end of the walk outside the valid dates,
        // makes the table's answer unusable; control then falls through to the day-by-day walk
        // below, which handles both.
        if ((k == specials || m_special[k].day > high) && !end.Outside(low - firstDay) &&
            !end.Outside(high - firstDay + 1))
            return end.At(i);
    }

    long long i = 0;
    if (n > 0) {
        long long day = firstDay;
        int phase = static_cast<int>(FloorMod(day, 14));
        std::size_t k = FirstSpecialFrom(day);
        // The start day itself is the first one counted, and the result is the day after the last
        // one counted. With Saturday and Sunday off, Friday plus 2 counts Friday and Monday, so i
        // ends at 4, a Tuesday; Friday plus 1 gives Saturday, the end of Friday.
        do {
            if (end.Outside(i))
                return end.At(i);
            bool working = m_cycle[phase];
            if (k < specials && m_special[k].day == day)
                working = m_special[k++].working;
            if (working)
                --n;
            ++i;
            ++day;
            phase = phase == 13 ? 0 : phase + 1;
        } while (n != 0);
        return end.At(i);
    }

    // Backward: the days before the start, nearest first; k is one past the
    // last special day on or before the day looked at.
    long long day = firstDay - 1;
    int phase = static_cast<int>(FloorMod(day, 14));
    std::size_t k = FirstSpecialFrom(day + 1);
    // Moves k past a special day when it meets one, so it may be called only once for each day,
    // with a stepBack before the next call.
    auto isWorking = [&]() {
        if (k > 0 && m_special[k - 1].day == day)
            return m_special[--k].working;
        return m_cycle[phase];
    };
    auto stepBack = [&]() {
        --i;
        --day;
        phase = phase == 0 ? 13 : phase - 1;
    };
    while (n < 0) {
        if (end.Outside(i - 1))
            return end.At(i - 1);
        if (isWorking())
            ++n;
        stepBack();
    }
    // Moves on back until the day before the answer is a working one. With weekends off, Tuesday
    // minus 1 counts Monday, then passes Sunday and Saturday and ends at the start of Saturday,
    // which is the end of Friday's work. This loop also serves n = 0.
    while (!isWorking()) {
        if (end.Outside(i - 1))
            return end.At(i - 1);
        stepBack();
    }
    return end.At(i);
}

// Days stepped over by a walk of n working days forward (backward) from a
// day of that phase of the two-week cycle, when no special day is in the way;
// worked out on first use. The cycle has a working day whenever a day walk
// gets this far.
int CWorkingTimeWalk::CycledForward(int phase, int n) const
{
    // One table serves both directions: 14 rows of kCycledDays + 1 entries for forward walks, then
    // 14 for backward ones. 0 marks an entry not yet worked out; a forward walk has n > 0 and so
    // never yields 0.
    if (m_cycledSteps.empty())
        m_cycledSteps.assign(2 * 14 * (kCycledDays + 1), 0);
    std::int16_t& steps = m_cycledSteps[static_cast<std::size_t>(phase * (kCycledDays + 1) + n)];
    if (steps == 0) {
        int i = 0;
        for (int left = n; left > 0; ++i)
            if (m_cycle[(phase + i) % 14])
                --left;
        // With a single working day in the cycle, n days can take 14 * n steps, and a backward
        // walk up to 13 more, so kCycledDays must stay small enough for 16 bits.
        steps = static_cast<std::int16_t>(i);
    }
    return steps;
}

int CWorkingTimeWalk::CycledBackward(int phase, int n) const
{
    if (m_cycledSteps.empty())
        m_cycledSteps.assign(2 * 14 * (kCycledDays + 1), 0);
    std::int16_t& steps = m_cycledSteps[static_cast<std::size_t>((14 + phase) * (kCycledDays + 1) + n)];
    if (steps == 0) {
        // Day phase - 1 - j is looked at after j steps back.
        auto working = [&](int j) { return m_cycle[((phase - 1 - j) % 14 + 14) % 14]; };
        int j = 0;
        for (int left = n; left > 0; ++j)
            if (working(j))
                --left;
        // Same rule as the last loop of AddWorkingDays, and the two must stay alike, since either
        // may answer a given walk. For phase 3, a Tuesday, with weekends off and n = 1, j goes
        // from 1 to 3, giving Saturday.
        while (!working(j))
            ++j;
        // A result of 0 is possible here for n = 0 when the day before is working; it looks like
        // an empty entry and is simply worked out again.
        steps = static_cast<std::int16_t>(j);
    }
    return steps;
}

// Hour counterpart of AddWorkingDays with the same rules at both ends, but without the step table.
// The flag asked is that of the clock hour a step falls in, so a start at 16:30 asks for hour 16
// and minutes carry over to the result.
COleDateTime CWorkingTimeWalk::AddWorkingHours(double linStart, long long first, long long n) const
{
    const WalkEnd end{linStart, first, kSecondsPerHour, 1.0 / 24.0};
    if (!m_bAnyWorkingUnit)
        return end.Plain(n);
    // Consecutive hours mostly share their day.
    bool known = false;
    long long knownDay = 0;
    bool knownWorking = false;
    auto isWorking = [&](long long i) {
        const long long second = first + i * kSecondsPerHour;
        const long long day = FloorDiv(second, kSecondsPerDay);
        if (!known || day != knownDay) {
            known = true;
            knownDay = day;
            knownWorking = IsWorkingDay(day);
        }
        return knownWorking && m_hourWorking[(second - day * kSecondsPerDay) / kSecondsPerHour];
    };

    long long i = 0;
    if (n > 0) {
        // With only hours 8 to 16 working, Monday 16:00 plus 2 counts Monday's hour 16 and
        // Tuesday's hour 8; i ends at 17, which is Tuesday 09:00.
        do {
            if (end.Outside(i))
                return end.At(i);
            if (isWorking(i))
                --n;
            ++i;
        } while (n != 0);
        return end.At(i);
    }
    while (n < 0) {
        if (end.Outside(i - 1))
            return end.At(i - 1);
        if (isWorking(i - 1))
            ++n;
        --i;
    }
    // Passes non-working hours so that the answer directly follows a working one: with hours 8 to
    // 16 working, 09:00 minus 1 reaches 08:00 and goes on back to 17:00 of the previous working
    // day.
    while (!isWorking(i - 1)) {
        if (end.Outside(i - 1))
            return end.At(i - 1);
        --i;
    }
    return end.At(i);
}

CCalendarData::CCalendarData()
{
    // A new calendar has all its hours and weekdays working until flags are set or loaded.
    std::fill(std::begin(m_nHourFlags), std::end(m_nHourFlags), 1);
    for (auto& pattern : m_nWeekPatterns)
        std::fill(std::begin(pattern), std::end(pattern), 1);
}

CCalendarData::CCalendarData(const CCalendarData& other) : CCalendarData()
{
    *this = other;
}

CCalendarData::~CCalendarData() = default;

CCalendarData& CCalendarData::operator=(const CCalendarData& other)
{
    // Without this check, assigning a calendar to itself would empty its special days before they
    // are copied.
    if (this == &other)
        return *this;
    m_nVersion = other.m_nVersion;
    m_strCode = other.m_strCode;
    m_strName = other.m_strName;
    m_nUnitMode = other.m_nUnitMode;
    m_dtRangeStart = other.m_dtRangeStart;
    m_spanRange = other.m_spanRange;
    m_dtUnnamed = other.m_dtUnnamed;
    m_arrSpecialDays.DeleteAll();
    // Each special day is copied into a new object, so the two calendars share no entries and can
    // be changed independently.
    for (int i = 0; i < other.m_arrSpecialDays.GetSize(); ++i)
        m_arrSpecialDays.Add(new CSpacialDay(*other.m_arrSpecialDays.GetAt(i)));
    std::copy(std::begin(other.m_nHourFlags), std::end(other.m_nHourFlags), std::begin(m_nHourFlags));
    for (int p = 0; p < 2; ++p)
        std::copy(std::begin(other.m_nWeekPatterns[p]), std::end(other.m_nWeekPatterns[p]),
                  std::begin(m_nWeekPatterns[p]));
    return *this;
}

// The reading order below must match the writing order field by field, as the record carries no
// field names. m_nUnitMode is not part of it, so loading leaves the mode the object already had.
void CCalendarData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_strCode << m_spanRange << m_dtUnnamed << m_strName << m_dtRangeStart;
        for (const auto& pattern : m_nWeekPatterns)
            for (int flag : pattern)
                ar << DWORD(flag);
        for (int flag : m_nHourFlags)
            ar << DWORD(flag);
        m_arrSpecialDays.Serialize(ar);
        return;
    }
    DWORD version = 0;
    ar >> version;
    // The version is checked before any other field is read, because the layout that follows is
    // that of version 1.
    RequireVersion(version, 1);
    m_nVersion = version;
    ar >> m_strCode >> m_spanRange >> m_dtUnnamed >> m_strName >> m_dtRangeStart;
    DWORD word = 0;
    for (auto& pattern : m_nWeekPatterns)
        for (int& flag : pattern) {
            ar >> word;
            flag = static_cast<int>(word);
        }
    for (int& flag : m_nHourFlags) {
        ar >> word;
        flag = static_cast<int>(word);
    }
    m_arrSpecialDays.Serialize(ar);
}

int CCalendarData::GetWeekParity(const COleDateTime& date)
{
    return ParityOfDay(DateMath::DayIndex(date.m_dt));
}

BOOL CCalendarData::IsWorkingDay(const COleDateTime& date) const
{
    return IsWorkingDayIndex(DateMath::DayIndex(date.m_dt)) ? TRUE : FALSE;
}

BOOL CCalendarData::IsWorkingHour(const COleDateTime& date) const
{
    // Asks the hour flags whatever the unit mode is, so in day mode too an hour can be non-working
    // on a working day.
    return IsWorkingSecond(DateMath::ToSeconds(date.m_dt), true) ? TRUE : FALSE;
}

bool CCalendarData::IsWorkingDayIndex(long long day) const
{
    // The first entry for the date wins, as in CWorkingTimeWalk. The scan runs through the whole
    // list for an ordinary day, which is why longer runs use the walk's sorted copy.
    for (int i = 0; i < m_arrSpecialDays.GetSize(); ++i) {
        const CSpacialDay* special = m_arrSpecialDays.GetAt(i);
        if (DateMath::DayIndex(special->m_date.m_dt) == day)
            return special->m_bWorking != 0;
    }
    return m_nWeekPatterns[ParityOfDay(day)][WeekdayOfDay(day)] != 0;
}

bool CCalendarData::IsWorkingSecond(long long second, bool bHours) const
{
    const long long day = FloorDiv(second, kSecondsPerDay);
    if (!IsWorkingDayIndex(day))
        return false;
    if (!bHours)
        return true;
    return m_nHourFlags[(second - day * kSecondsPerDay) / kSecondsPerHour] != 0;
}

// Looks only at the patterns and, in hour mode, the hour flags; special days are not consulted.
// When this is FALSE, AddWorkingTime moves in plain calendar time.
BOOL CCalendarData::HasWorkingUnits() const
{
    bool anyDay = false;
    for (const auto& pattern : m_nWeekPatterns)
        for (int flag : pattern)
            anyDay = anyDay || flag != 0;
    if (!anyDay)
        return FALSE;
    if (m_nUnitMode != unitHour)
        return TRUE;
    return std::any_of(std::begin(m_nHourFlags), std::end(m_nHourFlags), [](int f) { return f != 0; }) ? TRUE
                                                                                                        : FALSE;
}

COleDateTimeSpan CCalendarData::CountWorkingTime(const COleDateTime& start, const COleDateTime& end) const
{
    // A reversed pair gives the span -1.0, which a count cannot be, so callers can tell it from 0,
    // the answer when no working unit lies between.
    if (start > end)
        return COleDateTimeSpan(-1.0);
    const bool hours = m_nUnitMode == unitHour;
    const CWorkingTimeWalk walk(*this);
    const double linStart = ClampToValidRange(DateMath::ToLinear(start.m_dt));
    const double length = ClampToValidRange(DateMath::ToLinear(end.m_dt)) - linStart;
    // Days are counted only when complete, with half a second of tolerance for rounding in the
    // fractions: Monday 12:00 to Wednesday 11:00 is one unit, and only Monday is asked.
    const long long units = hours ? DateMath::WholeUnits(length, DateMath::UNIT_HOUR)
                                  : static_cast<long long>(std::floor(length + DateMath::HALF_SECOND));
    const long long first = std::llround(linStart * 86400.0);
    const long long unit = hours ? kSecondsPerHour : kSecondsPerDay;
    long long count = 0;
    for (long long k = 0; k < units; ++k) {
        if (walk.IsWorkingUnit(first + k * unit, hours))
            ++count;
    }
    return COleDateTimeSpan(static_cast<double>(count) * (hours ? 1.0 / 24.0 : 1.0));
}

COleDateTime CCalendarData::AddWorkingTime(const COleDateTime& date, const COleDateTimeSpan& span) const
{
    // Answered here first to avoid copying and sorting the special days. That happens on each
    // other call, so code that moves many dates does better to keep one CWorkingTimeWalk.
    if (span.m_span == 0.0 && span.m_status == COleDateTimeSpan::valid)
        return date;
    return CWorkingTimeWalk(*this).AddWorkingTime(date, span);
}

void CCalendarData::GetWorkingPeriods(const COleDateTime& start, const COleDateTime& end,
                                      CTimePeriodArray& periods, BOOL bByHours) const
{
    CWorkingTimeWalk(*this).GetWorkingPeriods(start, end, periods, bByHours);
}

// Joins neighbouring working units into periods whose end is the start of the first unit no longer
// in them. Five days from a Thursday with weekends off give Thursday to Saturday and Monday to
// Tuesday. Earlier contents of the list are dropped.
void CWorkingTimeWalk::GetWorkingPeriods(const COleDateTime& start, const COleDateTime& end,
                                         CTimePeriodArray& periods, BOOL bByHours) const
{
    periods.DeleteAll();
    // Hour steps need both the caller's wish and a calendar in hour mode; otherwise whole days are
    // used and the hour flags play no part.
    const bool hours = bByHours && m_bHours;
    const double linStart = ClampToValidRange(DateMath::ToLinear(start.m_dt));
    const long long units = DateMath::WholeUnits(ClampToValidRange(DateMath::ToLinear(end.m_dt)) - linStart,
                                                 hours ? DateMath::UNIT_HOUR : DateMath::UNIT_DAY);
    const long long first = std::llround(linStart * 86400.0);
    const long long unit = hours ? kSecondsPerHour : kSecondsPerDay;
    const double unitDays = hours ? 1.0 / 24.0 : 1.0;
    auto at = [&](long long k) { return DateAtLinear(linStart + static_cast<double>(k) * unitDays); };

    bool inRun = false;
    for (long long k = 0; k < units; ++k) {
        const bool working = IsWorkingUnit(first + k * unit, hours);
        if (working && !inRun)
            periods.Add(new CTimePeriod(at(k), at(k)));
        else if (!working && inRun)
            periods.GetAt(periods.GetSize() - 1)->m_dtEnd = at(k);
        inRun = working;
    }
    // A run still open at the end has met no non-working unit to close it, so it ends with the
    // last whole unit.
    if (inRun)
        periods.GetAt(periods.GetSize() - 1)->m_dtEnd = at(units);
}

// Both values are taken as given. A CCalendar bound to this calendar measures from this start, so
// its positions move with it.
void CCalendarData::SetRange(const COleDateTime& start, const COleDateTimeSpan& length)
{
    m_dtRangeStart = start;
    m_spanRange = length;
}
