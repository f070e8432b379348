#include "model/Calendar.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/CalendarData.h"
#include "model/DateMath.h"
#include "model/RecordIo.h"
#include "model/RecordVersion.h"
#include "platform/core/Archive.h"
#include "platform/core/DocumentEvents.h"

IMPLEMENT_SERIAL(CCalendar, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Half a second in days: keeps an exact hour from truncating to the one before.
constexpr double kHourEpsilon = 5.787037037037037e-06;

// Walk results kept per state. Beyond this many steps (years of hours,
// centuries of days) a conversion walks on from the last kept step, as the
// walks themselves would.
constexpr std::size_t kMaxKeptSteps = std::size_t(1) << 18;

// Day counts beyond any valid date; keeps the integer arithmetic defined for
// whatever a file or a caller hands in.
constexpr double kCountLimit = 1.0e15;

COleDateTimeSpan OneDay()
{
    return COleDateTimeSpan(1, 0, 0, 0);
}

COleDateTimeSpan OneHour()
{
    return COleDateTimeSpan(0, 1, 0, 0);
}

bool IsKnownUnit(int nUnit)
{
    return nUnit >= CCalendar::unitHour && nUnit <= CCalendar::unitQuarter;
}

// Days per unit inside a week, ten-day period, month or quarter.
int DayDivisor(int nUnit)
{
    switch (nUnit) {
    case CCalendar::unitWeek:
        return 7;
    case CCalendar::unitTenDays:
        return 10;
    case CCalendar::unitMonth:
        return 30;
    default:
        return 90;
    }
}

// The first day of a unit. The 31st is not one: it belongs to the period
// that starts on the 21st.
bool IsBoundaryDay(const COleDateTime& date, int nUnit)
{
    const int day = date.GetDay();
    switch (nUnit) {
    case CCalendar::unitTenDays:
        return day == 1 || day == 11 || day == 21;
    case CCalendar::unitMonth:
        return day == 1;
    case CCalendar::unitQuarter: {
        if (day != 1)
            return false;
        const int month = date.GetMonth();
        return month == 1 || month == 4 || month == 7 || month == 10;
    }
    default:
        return false;
    }
}

bool IsValid(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid;
}

// A walk that reaches a date outside 100-01-01..9999-12-31 gets an invalid
// date; a step from there gives this one, and every later step again.
COleDateTime InvalidDate()
{
    COleDateTime date;
    date.m_dt = 0.0;
    date.SetStatus(COleDateTime::invalid);
    return date;
}

long long TruncCount(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<long long>(std::trunc(std::clamp(value, -kCountLimit, kCountLimit)));
}

int ClampToInt(__int128 value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

long long ClampToLongLong(__int128 value)
{
    if (value > LLONG_MAX)
        return LLONG_MAX;
    if (value < LLONG_MIN)
        return LLONG_MIN;
    return static_cast<long long>(value);
}

std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// ---------------------------------------------------------------------------
// Extension widths by date, summed over a half-open interval of dates by two
// binary searches. The lists are kept sorted by instant, so this equals a scan
// from the first entry that stops at the first entry past the interval.
class ExtensionIndex {
public:
    void Build(const CTimeExtendArray& listA, const CTimeExtendArray& listB)
    {
        m_a.Build(listA);
        m_b.Build(listB);
    }

    // Mirrors one change of the second list without rebuilding it: a new
    // entry at place i, or a change of the total width of entry i. The
    // result equals Build over the changed list.
    void InsertB(std::size_t i, const CTimeExtend& entry) { m_b.Insert(i, entry); }
    void AdjustB(std::size_t i, long long delta) { m_b.Adjust(i, delta); }

    long long Sum(const COleDateTime& from, const COleDateTime& to) const
    {
        if (from.m_dt == 0.0 || to.m_dt == 0.0)
            return 0;
        double lo = DateMath::ToLinear(from.m_dt);
        double hi = DateMath::ToLinear(to.m_dt);
        if (from > to)
            std::swap(lo, hi);
        return m_a.Between(lo, hi) + m_b.Between(lo, hi);
    }

private:
    // Kept from the last entry back, with the widths summed from the end:
    // staggering adds its dates to the second list latest first, and an
    // entry before all others is then appended instead of moving every
    // entry and sum after it. An entry inserted or widened near the end of
    // the list would touch as much as a front entry of an ascending list.
    struct List {
        std::vector<double> latestFirst; // instants, descending
        std::vector<long long> tail; // tail[k]: widths of the k latest entries
        mutable bool fromKnown = false;
        mutable double lastFrom = 0.0;
        mutable std::size_t lastLo = 0;

        void Build(const CTimeExtendArray& list)
        {
            fromKnown = false;
            latestFirst.clear();
            tail.assign(1, 0);
            for (INT_PTR i = list.GetSize(); i-- > 0;) {
                const CTimeExtend* entry = list.GetAt(i);
                latestFirst.push_back(DateMath::ToLinear(entry->m_date.m_dt));
                tail.push_back(tail.back() + entry->GetTotalWidth());
            }
        }

        // Entry i counts in date order, as the scale's list does.
        void Insert(std::size_t i, const CTimeExtend& entry)
        {
            fromKnown = false;
            const std::size_t back = latestFirst.size() - i; // its place from the end
            latestFirst.insert(latestFirst.begin() + static_cast<std::ptrdiff_t>(back),
                               DateMath::ToLinear(entry.m_date.m_dt));
            tail.insert(tail.begin() + static_cast<std::ptrdiff_t>(back) + 1, tail[back]);
            AddFrom(back + 1, entry.GetTotalWidth());
        }

        void Adjust(std::size_t i, long long delta) { AddFrom(latestFirst.size() - i, delta); }

        void AddFrom(std::size_t k, long long delta)
        {
            if (delta == 0)
                return;
            for (; k < tail.size(); ++k)
                tail[k] += delta;
        }

        // How many entries lie before the instant (the place an ascending
        // lower bound search would give).
        std::size_t CountBefore(double instant) const
        {
            const auto notBefore = std::partition_point(latestFirst.begin(), latestFirst.end(),
                                                        [instant](double v) { return !(v < instant); });
            return static_cast<std::size_t>(latestFirst.end() - notBefore);
        }

        long long Between(double from, double to) const
        {
            // Positions on the scale all count from its origin: the place of
            // the last lower end is kept.
            if (!fromKnown || Bits(from) != Bits(lastFrom)) {
                lastFrom = from;
                lastLo = CountBefore(from);
                fromKnown = true;
            }
            const std::size_t lo = lastLo;
            const std::size_t hi = CountBefore(to);
            const std::size_t n = latestFirst.size();
            return hi > lo ? tail[n - lo] - tail[n - hi] : 0;
        }
    };

    List m_a;
    List m_b;
};

// What every walk of one state needs.
struct ScaleGeometry {
    int unit = CCalendar::unitDay;
    long long width = 1;
    COleDateTime origin;
};

// ---------------------------------------------------------------------------
// Date to x for the ten-day period, month and quarter: the walk over whole
// days from the origin while the day is earlier than the date. Kept as the
// position reached after each number of days walked.
class PositionTable {
public:
    void Reset(const ScaleGeometry& geometry)
    {
        m_geometry = geometry;
        m_q = DayDivisor(geometry.unit);
        m_state = State{};
        m_state.c = geometry.origin;
        m_instants.clear();
        m_positions.clear();
        m_bEnded = false;
        Record();
    }

    long long PositionOf(const COleDateTime& date)
    {
        const double target = DateMath::ToLinear(date.m_dt);
        // Whole days from the origin, up to a step of rounding either way.
        const double days = target - DateMath::ToLinear(m_geometry.origin.m_dt);
        std::size_t j = 0;
        if (days > 0.0)
            j = days >= static_cast<double>(kMaxKeptSteps) ? kMaxKeptSteps : static_cast<std::size_t>(std::ceil(days));
        Grow(j + 2);
        while (true) {
            if (j >= m_instants.size())
                j = m_instants.empty() ? 0 : m_instants.size() - 1;
            while (j > 0 && !(m_instants[j - 1] < target))
                --j;
            while (j < m_instants.size() && m_instants[j] < target)
                ++j;
            if (j < m_instants.size())
                return m_positions[j];
            if (m_bEnded)
                return m_endPosition;
            if (!Grow(m_instants.size() * 2))
                break;
        }
        // Beyond the kept steps: walk on from the last one.
        State state = m_state;
        while (IsValid(state.c) && state.c < date)
            Walk(state);
        return state.x;
    }

private:
    struct State {
        COleDateTime c; // the next day to walk
        long long pos = 0;
        long long n = 0;
        long long x = 0;
        bool first = true;
    };

    void Walk(State& s) const
    {
        const long long w = m_geometry.width;
        ++s.n;
        if (IsBoundaryDay(s.c, m_geometry.unit)) {
            s.pos += s.first ? (w * s.n) / m_q : w;
            s.first = false;
            s.n = 0;
            s.x = s.pos;
        } else {
            s.x = s.pos + (w * s.n) / m_q;
        }
        s.c += OneDay();
    }

    // The walk stops at a day that is no valid date: every later day would be
    // the same invalid date, earlier than any valid one.
    void Record()
    {
        if (!IsValid(m_state.c)) {
            m_bEnded = true;
            m_endPosition = m_state.x;
            return;
        }
        m_instants.push_back(DateMath::ToLinear(m_state.c.m_dt));
        m_positions.push_back(m_state.x);
    }

    // Keeps steps up to nSize; false when none could be added.
    bool Grow(std::size_t nSize)
    {
        nSize = std::min(nSize, kMaxKeptSteps);
        const std::size_t before = m_instants.size();
        while (!m_bEnded && m_instants.size() < nSize) {
            Walk(m_state);
            Record();
        }
        return m_instants.size() > before;
    }

    ScaleGeometry m_geometry;
    int m_q = 10;
    State m_state;
    std::vector<double> m_instants; // the day walked next, per number of days walked
    std::vector<long long> m_positions; // x after that many days
    bool m_bEnded = false;
    long long m_endPosition = 0;
};

// ---------------------------------------------------------------------------
// x to date: the walk from the origin, forward for x >= 0 and backward for
// x < 0, that stops at the first step whose position p reaches |x|. Kept per
// step with the running maximum of p (p may drop back a little at the start
// of a quarter), so the first step that reaches a value is a binary search.
class ReachTable {
public:
    void Reset(const ScaleGeometry& geometry, const ExtensionIndex* pExtensions, bool bBackward)
    {
        m_geometry = geometry;
        m_pExtensions = pExtensions;
        m_bBackward = bBackward;
        m_q = DayDivisor(geometry.unit);
        m_dates.clear();
        m_reach.clear();
        m_bEnded = false;
        m_state = State{};
        m_state.c = geometry.origin;
        if (geometry.unit <= CCalendar::unitDay) {
            m_state.p = geometry.width + Extension(m_state.c);
        } else {
            m_state.p = geometry.width / m_q;
            if (geometry.unit != CCalendar::unitQuarter)
                m_state.p += Extension(m_state.c);
        }
        Record();
    }

    COleDateTime DateAt(long long a)
    {
        while (true) {
            const auto it = std::lower_bound(m_reach.begin(), m_reach.end(), a);
            if (it != m_reach.end())
                return m_dates[static_cast<std::size_t>(it - m_reach.begin())];
            if (m_bEnded)
                return InvalidDate();
            if (!Grow(m_reach.size() * 2))
                break;
        }
        // Beyond the kept steps: walk on from the last one.
        State state = m_state;
        while (state.p < a) {
            if (!IsValid(state.c))
                return InvalidDate();
            Step(state);
        }
        return state.c;
    }

private:
    struct State {
        COleDateTime c;
        long long p = 0;
        long long P = 0;
        long long n = 0;
        bool first = true;
    };

    COleDateTimeSpan StepSpan() const
    {
        return m_geometry.unit == CCalendar::unitHour ? OneHour() : OneDay();
    }

    COleDateTime Next(const COleDateTime& c) const
    {
        return m_bBackward ? c - StepSpan() : c + StepSpan();
    }

    long long Extension(const COleDateTime& c) const
    {
        return m_pExtensions ? m_pExtensions->Sum(c, Next(c)) : 0;
    }

    void Step(State& s) const
    {
        const long long w = m_geometry.width;
        s.c = Next(s.c);
        if (m_geometry.unit <= CCalendar::unitDay) {
            s.p += w + Extension(s.c);
            return;
        }
        ++s.n;
        if (m_geometry.unit == CCalendar::unitWeek) {
            if (s.n == 7) {
                s.P += w;
                s.n = 0;
                s.p = s.P;
            } else {
                s.p = s.P + (w * s.n) / 7;
            }
        } else if (IsBoundaryDay(s.c, m_geometry.unit)) {
            s.P += s.first ? (w * s.n) / m_q : w;
            s.first = false;
            s.n = 0;
            s.p = s.P;
        } else {
            s.p = s.P + (w * s.n) / m_q;
        }
        s.P += Extension(s.c);
    }

    // The first invalid date is kept (a walk may stop on it); after it
    // every step gives InvalidDate().
    void Record()
    {
        m_dates.push_back(m_state.c);
        m_reach.push_back(m_reach.empty() ? m_state.p : std::max(m_reach.back(), m_state.p));
        if (!IsValid(m_state.c))
            m_bEnded = true;
    }

    bool Grow(std::size_t nSize)
    {
        nSize = std::min(nSize, kMaxKeptSteps);
        const std::size_t before = m_dates.size();
        while (!m_bEnded && m_dates.size() < nSize) {
            Step(m_state);
            Record();
        }
        return m_dates.size() > before;
    }

    ScaleGeometry m_geometry;
    const ExtensionIndex* m_pExtensions = nullptr;
    bool m_bBackward = false;
    int m_q = 7;
    State m_state;
    std::vector<COleDateTime> m_dates; // c after k steps
    std::vector<long long> m_reach; // largest p up to k steps
    bool m_bEnded = false;
};

// ---------------------------------------------------------------------------
// Whole-scale widths, walked once per state.

// The first day of a unit on or after the date, as days stepped from it.
long long DaysToBoundary(COleDateTime c, int nUnit)
{
    long long days = 0;
    while (IsValid(c) && !IsBoundaryDay(c, nUnit)) {
        c += OneDay();
        ++days;
    }
    return days;
}

long long ScaleWidth(const ScaleGeometry& g, const COleDateTime& end, const COleDateTimeSpan& covered,
                     const ExtensionIndex* pExtensions)
{
    const long long w = g.width;
    auto extension = [pExtensions](const COleDateTime& from, const COleDateTime& to) -> long long {
        return pExtensions ? pExtensions->Sum(from, to) : 0;
    };
    const double days = covered.m_span;
    __int128 width = 0;
    switch (g.unit) {
    case CCalendar::unitHour:
    case CCalendar::unitDay: {
        const bool bHours = g.unit == CCalendar::unitHour;
        const long long n = TruncCount(bHours ? days * 24.0 + kHourEpsilon : days);
        if (n <= 0)
            return 0;
        width = static_cast<__int128>(n) * w;
        if (pExtensions) {
            const COleDateTimeSpan step = bHours ? OneHour() : OneDay();
            COleDateTime c = g.origin;
            for (long long i = 0; i < n && IsValid(c); ++i) {
                const COleDateTime next = c + step;
                width += extension(c, next);
                c = next;
            }
        }
        break;
    }
    case CCalendar::unitWeek: {
        const long long n = TruncCount(days);
        if (n <= 0)
            return 0;
        const long long weeks = n / 7 + (n % 7 != 0 ? 1 : 0);
        width = static_cast<__int128>(weeks) * w;
        if (pExtensions) {
            // Each day of a week adds the widths of the day after it.
            COleDateTime c = g.origin + OneDay();
            for (long long i = 1; i <= 7 * weeks && IsValid(c); ++i) {
                const COleDateTime next = c + OneDay();
                width += extension(c, next);
                c = next;
            }
        }
        break;
    }
    default: {
        // The scale ends at the unit line after the unit that holds the end.
        const long long n = TruncCount(days) + 1 + DaysToBoundary(end, g.unit);
        const int q = DayDivisor(g.unit);
        bool first = true;
        COleDateTime c = g.origin;
        for (long long k = 0; k < n && IsValid(c); ++k) {
            const COleDateTime next = c + OneDay();
            if (IsBoundaryDay(c, g.unit)) {
                width += first ? (static_cast<__int128>(w) * k) / q : w;
                first = false;
            }
            width += extension(c, next);
            c = next;
        }
        break;
    }
    }
    return ClampToLongLong(width);
}

} // namespace

// ---------------------------------------------------------------------------
class CCalendar::CScaleCache {
public:
    struct Key {
        int unit = 0;
        int width = 0;
        const CCalendarData* calendar = nullptr;
        std::uint64_t start = 0;
        int startStatus = 0;
        std::uint64_t length = 0;
        int lengthStatus = 0;
        std::uint64_t leadIn = 0;
        int leadInStatus = 0;

        bool operator==(const Key&) const = default;
    };

    bool m_bValid = false;
    Key m_key;
    unsigned m_nExtendsVersion = 0;
    bool m_bExtensionsBuilt = false;

    ScaleGeometry m_geometry;
    COleDateTime m_start;
    COleDateTimeSpan m_length;
    COleDateTimeSpan m_leadIn;
    ExtensionIndex m_extensions;

    bool m_bPositions = false;
    PositionTable m_positions;
    // [backward][with extensions]
    bool m_bReach[2][2] = {};
    ReachTable m_reach[2][2];
    bool m_bScaleWidth[2] = {};
    long long m_scaleWidth[2] = {};
    bool m_bMinWidth[2] = {};
    long long m_minWidth[2] = {};

    void Reset(const Key& key, const CCalendarData& calendar, const COleDateTimeSpan& leadIn)
    {
        m_bValid = true;
        m_key = key;
        m_start = calendar.m_dtRangeStart;
        m_length = calendar.m_spanRange;
        m_leadIn = leadIn;
        m_geometry.unit = key.unit;
        m_geometry.width = key.width;
        m_geometry.origin = m_start - leadIn;
        m_bPositions = false;
        ForgetExtended(true);
    }

    // Forgets what depends on the extension lists (with bAll, everything).
    void ForgetExtended(bool bAll)
    {
        for (int backward = 0; backward < 2; ++backward) {
            m_bReach[backward][1] = false;
            if (bAll)
                m_bReach[backward][0] = false;
        }
        m_bScaleWidth[1] = false;
        m_bMinWidth[1] = false;
        if (bAll) {
            m_bScaleWidth[0] = false;
            m_bMinWidth[0] = false;
        }
    }

    const ExtensionIndex* Extensions(BOOL bExtend) const { return bExtend ? &m_extensions : nullptr; }

    long long PositionOf(const COleDateTime& date)
    {
        if (!m_bPositions) {
            m_positions.Reset(m_geometry);
            m_bPositions = true;
        }
        return m_positions.PositionOf(date);
    }

    COleDateTime DateAt(bool bBackward, BOOL bExtend, long long a)
    {
        const int b = bBackward ? 1 : 0;
        const int e = bExtend ? 1 : 0;
        if (!m_bReach[b][e]) {
            m_reach[b][e].Reset(m_geometry, Extensions(bExtend), bBackward);
            m_bReach[b][e] = true;
        }
        return m_reach[b][e].DateAt(a);
    }

    long long ScaleWidthOf(BOOL bExtend)
    {
        const int e = bExtend ? 1 : 0;
        if (!m_bScaleWidth[e]) {
            m_scaleWidth[e] = ScaleWidth(m_geometry, m_start + m_length, m_length + m_leadIn, Extensions(bExtend));
            m_bScaleWidth[e] = true;
        }
        return m_scaleWidth[e];
    }

    long long MinWidthOf(BOOL bExtend)
    {
        const int e = bExtend ? 1 : 0;
        if (!m_bMinWidth[e]) {
            // The quarter walk at the narrowest zoom, from the range start.
            ScaleGeometry narrowest;
            narrowest.unit = unitQuarter;
            narrowest.width = kMinQuarterWidth;
            narrowest.origin = m_start;
            m_minWidth[e] = ScaleWidth(narrowest, m_start + m_length, m_length, Extensions(bExtend));
            m_bMinWidth[e] = true;
        }
        return m_minWidth[e];
    }
};

// ---------------------------------------------------------------------------
CCalendar::CCalendar() : m_logFont(RecordIo::MakeFont(-11, "Times New Roman", 134)) {}

CCalendar::~CCalendar() = default;

void CCalendar::SetCalendarData(CCalendarData* pCalendarData)
{
    m_pCalendarData = pCalendarData;
}

int CCalendar::GetDefaultUnitWidth(int nUnit)
{
    static const int kWidths[] = {12, 13, 17, 16, 21, 34};
    return IsKnownUnit(nUnit) ? kWidths[nUnit] : 0;
}

void CCalendar::SetUnit(int nUnit)
{
    if (nUnit == m_nUnit || !IsKnownUnit(nUnit))
        return;
    m_nUnit = nUnit;
    m_nUnitWidth = GetDefaultUnitWidth(nUnit);
    if (m_pDocumentEvents)
        m_pDocumentEvents->UpdateAllViews(nullptr, 0, nullptr);
}

BOOL CCalendar::Zoom(int nNewWidth)
{
    const int oldUnit = m_nUnit;
    const int oldWidth = m_nUnitWidth;
    const int v = nNewWidth;
    switch (m_nUnit) {
    case unitHour:
        if (v < 1) {
            m_nUnit = unitDay;
            m_nUnitWidth = 24;
        } else if (v >= 24) {
            // The finest zoom: the width stays at its limit.
            m_nUnitWidth = 24;
            UpdateLeadIn();
            return m_nUnitWidth != oldWidth;
        } else {
            m_nUnitWidth = v;
            m_nLabelStep = 1;
        }
        break;
    case unitDay:
        if (v < 4) {
            m_nUnit = unitWeek;
            m_nUnitWidth = 21;
        } else if (v >= 24) {
            m_nUnit = unitHour;
            m_nUnitWidth = 1;
        } else {
            m_nUnitWidth = v;
            m_nLabelStep = v / 6 + 1;
        }
        break;
    case unitWeek:
        if (v < 15) {
            m_nUnit = unitTenDays;
            m_nUnitWidth = 20;
        } else if (v >= 21) {
            m_nUnit = unitDay;
            m_nUnitWidth = 3;
        } else {
            m_nUnitWidth = v;
            m_nLabelStep = 10;
        }
        break;
    case unitTenDays:
        if (v < 13) {
            m_nUnit = unitMonth;
            m_nUnitWidth = 36;
        } else if (v >= 20) {
            m_nUnit = unitWeek;
            m_nUnitWidth = 14;
        } else {
            m_nUnitWidth = v;
            m_nLabelStep = 20;
        }
        break;
    case unitMonth:
        if (v < 17) {
            m_nUnit = unitQuarter;
            m_nUnitWidth = 48;
        } else if (v >= 36) {
            m_nUnit = unitTenDays;
            m_nUnitWidth = 12;
        } else {
            m_nUnitWidth = v;
        }
        break;
    case unitQuarter:
        if (v < 21) {
            // The widest zoom out: the width stays at its limit.
            m_nUnitWidth = kMinQuarterWidth;
            UpdateLeadIn();
            return m_nUnitWidth != oldWidth;
        }
        if (v >= 48) {
            m_nUnit = unitMonth;
            m_nUnitWidth = 16;
        } else {
            m_nUnitWidth = v;
        }
        break;
    default:
        return FALSE;
    }
    if (m_nUnit == oldUnit && m_nUnitWidth == oldWidth)
        return FALSE;
    UpdateLeadIn();
    return TRUE;
}

void CCalendar::RestoreScale(int nUnit, int nWidth)
{
    if (!IsKnownUnit(nUnit))
        return;
    m_nUnit = nUnit;
    m_nUnitWidth = nWidth >= 1 ? nWidth : GetDefaultUnitWidth(nUnit);
    UpdateLeadIn();
}

void CCalendar::UpdateLeadIn()
{
    if (!IsKnownUnit(m_nUnit) || m_nUnitWidth < 1) {
        m_spanLeadIn = COleDateTimeSpan();
        return;
    }
    const int n = 55 / m_nUnitWidth + 1;
    switch (m_nUnit) {
    case unitHour:
        m_spanLeadIn = COleDateTimeSpan(0, n, 0, 0);
        break;
    case unitDay:
        m_spanLeadIn = COleDateTimeSpan(n, 0, 0, 0);
        break;
    case unitWeek:
        m_spanLeadIn = COleDateTimeSpan(7L * n, 0, 0, 0);
        break;
    case unitTenDays:
        m_spanLeadIn = COleDateTimeSpan(10L * n, 0, 0, 0);
        break;
    case unitMonth:
        m_spanLeadIn = COleDateTimeSpan(30L * n, 0, 0, 0);
        break;
    default:
        // A quarter's lead-in steps by 50 days, not 90.
        m_spanLeadIn = COleDateTimeSpan(50L * n, 0, 0, 0);
        break;
    }
}

COleDateTime CCalendar::GetOrigin() const
{
    if (!m_pCalendarData)
        return COleDateTime(DateMath::UNSET_DATE);
    return m_pCalendarData->m_dtRangeStart - m_spanLeadIn;
}

CCalendar::CScaleCache& CCalendar::Cache() const
{
    if (!m_pCache)
        m_pCache = std::make_unique<CScaleCache>();
    CScaleCache& cache = *m_pCache;
    CScaleCache::Key key;
    key.unit = m_nUnit;
    key.width = m_nUnitWidth;
    key.calendar = m_pCalendarData;
    key.start = Bits(m_pCalendarData->m_dtRangeStart.m_dt);
    key.startStatus = m_pCalendarData->m_dtRangeStart.GetStatus();
    key.length = Bits(m_pCalendarData->m_spanRange.m_span);
    key.lengthStatus = m_pCalendarData->m_spanRange.GetStatus();
    key.leadIn = Bits(m_spanLeadIn.m_span);
    key.leadInStatus = m_spanLeadIn.GetStatus();
    if (!cache.m_bValid || !(cache.m_key == key))
        cache.Reset(key, *m_pCalendarData, m_spanLeadIn);
    if (!cache.m_bExtensionsBuilt || cache.m_nExtendsVersion != m_nExtendsVersion) {
        cache.m_extensions.Build(m_extendsA, m_extendsB);
        cache.m_bExtensionsBuilt = true;
        cache.m_nExtendsVersion = m_nExtendsVersion;
        cache.ForgetExtended(false);
    }
    return cache;
}

int CCalendar::DateToX(const COleDateTime& date, BOOL bExtend, BOOL /*bUnused*/) const
{
    if (!IsKnownUnit(m_nUnit) || !m_pCalendarData || !std::isfinite(date.m_dt))
        return -1;
    if (date < m_pCalendarData->m_dtRangeStart)
        return -1;
    CScaleCache& cache = Cache();
    const COleDateTime& origin = cache.m_geometry.origin;
    const long long w = cache.m_geometry.width;
    __int128 x = 0;
    switch (m_nUnit) {
    case unitHour:
        x = static_cast<__int128>(TruncCount((date - origin).m_span * 24.0 + kHourEpsilon)) * w;
        break;
    case unitDay:
        x = static_cast<__int128>(TruncCount((date - origin).m_span)) * w;
        break;
    case unitWeek: {
        const long long d = TruncCount((date - origin).m_span);
        x = static_cast<__int128>(d / 7) * w + (static_cast<__int128>(d % 7) * w) / 7;
        break;
    }
    default:
        x = cache.PositionOf(date);
        break;
    }
    if (bExtend)
        x += cache.m_extensions.Sum(origin, date);
    return ClampToInt(x);
}

COleDateTime CCalendar::XToDate(int x, BOOL bExtend) const
{
    if (!IsKnownUnit(m_nUnit) || !m_pCalendarData)
        return COleDateTime(DateMath::UNSET_DATE);
    const long long a = std::llabs(static_cast<long long>(x));
    return Cache().DateAt(x < 0, bExtend, a);
}

int CCalendar::SpanToX(const COleDateTimeSpan& span, BOOL bExtend) const
{
    if (!m_pCalendarData)
        return -1;
    return DateToX(m_pCalendarData->m_dtRangeStart + span, bExtend);
}

COleDateTimeSpan CCalendar::XToSpan(int x, BOOL bExtend) const
{
    if (!m_pCalendarData) {
        COleDateTimeSpan none;
        none.SetStatus(COleDateTimeSpan::invalid);
        return none;
    }
    return XToDate(x, bExtend) - m_pCalendarData->m_dtRangeStart;
}

CSize CCalendar::GetScaleSize(BOOL bExtend) const
{
    __int128 cx = m_nMargin;
    if (IsKnownUnit(m_nUnit) && m_pCalendarData)
        cx += Cache().ScaleWidthOf(bExtend);
    return CSize(ClampToInt(cx), m_nHeaderHeight);
}

int CCalendar::GetMinScaleWidth(BOOL bExtend) const
{
    __int128 width = m_nMargin;
    if (m_pCalendarData)
        width += Cache().MinWidthOf(bExtend);
    return ClampToInt(width);
}

namespace {

// An unbound scale answers in plain calendar time.
const CCalendarData& PlainCalendar()
{
    static const CCalendarData plain;
    return plain;
}

} // namespace

BOOL CCalendar::IsWorkingDay(const COleDateTime& date) const
{
    return (m_pCalendarData ? *m_pCalendarData : PlainCalendar()).IsWorkingDay(date);
}

BOOL CCalendar::IsWorkingHour(const COleDateTime& date) const
{
    return (m_pCalendarData ? *m_pCalendarData : PlainCalendar()).IsWorkingHour(date);
}

COleDateTimeSpan CCalendar::CountWorkingTime(const COleDateTime& start, const COleDateTime& end) const
{
    return (m_pCalendarData ? *m_pCalendarData : PlainCalendar()).CountWorkingTime(start, end);
}

// ---------------------------------------------------------------------------
namespace {

WORD ClampWidth(int nWidth)
{
    return static_cast<WORD>(std::clamp(nWidth, 0, 0xFFFF));
}

// The place of the entry with an equal date (same status, same instant), or
// -1; nInsert gets the place before the first entry with a later date.
INT_PTR FindEntry(const CTimeExtendArray& list, const COleDateTime& date, INT_PTR* pInsert = nullptr)
{
    INT_PTR lo = 0;
    INT_PTR hi = list.GetSize();
    while (lo < hi) {
        const INT_PTR mid = lo + (hi - lo) / 2;
        if (list.GetAt(mid)->m_date < date)
            lo = mid + 1;
        else
            hi = mid;
    }
    INT_PTR i = lo;
    INT_PTR found = -1;
    for (; i < list.GetSize() && !(date < list.GetAt(i)->m_date); ++i) {
        if (found < 0 && list.GetAt(i)->m_date == date)
            found = i;
    }
    if (pInsert)
        *pInsert = i;
    return found;
}

} // namespace

int CCalendar::AddExtend(const COleDateTime& date, int nWidth)
{
    if (std::isnan(date.m_dt))
        return 0;
    INT_PTR insert = 0;
    const INT_PTR found = FindEntry(m_extendsA, date, &insert);
    ExtendsChanged();
    if (found >= 0) {
        CTimeExtend* entry = m_extendsA.GetAt(found);
        return static_cast<int>(entry->m_widths.Add(ClampWidth(nWidth)));
    }
    m_extendsA.InsertAt(insert, new CTimeExtend(date, ClampWidth(nWidth)));
    return 0;
}

BOOL CCalendar::FillExtendsA(const std::vector<std::pair<COleDateTime, int>>& dates, int nWidth)
{
    if (m_extendsA.GetSize() != 0)
        return FALSE;
    std::vector<std::size_t> order(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        if (std::isnan(dates[i].first.m_dt) || dates[i].second < 1)
            return FALSE;
        order[i] = i;
    }
    // Each AddExtend puts a new date after every entry it does not come
    // before: the entries stand in date order, those of one instant in the
    // order they came, which is what a stable sort gives.
    auto before = [&](std::size_t a, std::size_t b) { return dates[a].first < dates[b].first; };
    std::stable_sort(order.begin(), order.end(), before);
    for (std::size_t begin = 0; begin < order.size();) {
        std::size_t end = begin + 1;
        while (end < order.size() && !before(order[begin], order[end]))
            ++end;
        for (std::size_t i = begin; i < end; ++i) {
            for (std::size_t k = i + 1; k < end; ++k) {
                if (dates[order[i]].first == dates[order[k]].first)
                    return FALSE;
            }
        }
        begin = end;
    }
    const WORD width = ClampWidth(nWidth);
    m_extendsA.SetSize(static_cast<INT_PTR>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::pair<COleDateTime, int>& date = dates[order[i]];
        auto* entry = new CTimeExtend(date.first, width);
        entry->m_widths.SetSize(date.second);
        for (int k = 1; k < date.second; ++k)
            entry->m_widths.SetAt(k, width);
        m_extendsA.SetAt(static_cast<INT_PTR>(i), entry);
    }
    ExtendsChanged();
    return TRUE;
}

void CCalendar::SetMaxExtend(const COleDateTime& date, int nWidth)
{
    if (std::isnan(date.m_dt))
        return;
    const WORD width = ClampWidth(nWidth);
    INT_PTR insert = 0;
    const INT_PTR found = FindEntry(m_extendsB, date, &insert);
    // Staggering sets one width per date group and reads positions between
    // them: keep a current index current instead of rebuilding it each time.
    CScaleCache* cache = m_pCache.get();
    const bool bIndexCurrent = cache && cache->m_bExtensionsBuilt && cache->m_nExtendsVersion == m_nExtendsVersion;
    ExtendsChanged();
    if (found >= 0) {
        CTimeExtend* entry = m_extendsB.GetAt(found);
        const long long before = entry->GetTotalWidth();
        if (entry->m_widths.IsEmpty())
            entry->m_widths.Add(width);
        else
            entry->m_widths.SetAt(0, std::max(entry->m_widths.GetAt(0), width));
        if (bIndexCurrent)
            cache->m_extensions.AdjustB(static_cast<std::size_t>(found), entry->GetTotalWidth() - before);
    } else {
        m_extendsB.InsertAt(insert, new CTimeExtend(date, width));
        if (bIndexCurrent)
            cache->m_extensions.InsertB(static_cast<std::size_t>(insert), *m_extendsB.GetAt(insert));
    }
    if (bIndexCurrent) {
        cache->m_nExtendsVersion = m_nExtendsVersion;
        cache->ForgetExtended(false);
    }
}

int CCalendar::GetExtendOffset(const COleDateTime& date, int nIndex) const
{
    const INT_PTR found = FindEntry(m_extendsA, date);
    if (found < 0)
        return 0;
    return ClampToInt(m_extendsA.GetAt(found)->GetOffset(nIndex));
}

int CCalendar::SumExtends(const COleDateTime& from, const COleDateTime& to) const
{
    if (m_pCalendarData)
        return ClampToInt(Cache().m_extensions.Sum(from, to));
    ExtensionIndex index;
    index.Build(m_extendsA, m_extendsB);
    return ClampToInt(index.Sum(from, to));
}

void CCalendar::ClearExtendsA()
{
    m_extendsA.DeleteAll();
    ExtendsChanged();
}

void CCalendar::ClearExtendsB()
{
    m_extendsB.DeleteAll();
    ExtendsChanged();
}

void CCalendar::ExtendsChanged()
{
    ++m_nExtendsVersion;
}

// A stored list need not keep the order the scale relies on: entries whose
// date is not a number are dropped, the rest put in date order, and entries
// of one date joined in the order they were read.
void CCalendar::NormaliseExtendsA()
{
    std::vector<CTimeExtend*> entries;
    for (INT_PTR i = 0; i < m_extendsA.GetSize(); ++i) {
        CTimeExtend* entry = m_extendsA.GetAt(i);
        if (std::isnan(entry->m_date.m_dt))
            delete entry;
        else
            entries.push_back(entry);
    }
    m_extendsA.RemoveAll();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CTimeExtend* a, const CTimeExtend* b) { return a->m_date < b->m_date; });
    for (CTimeExtend* entry : entries) {
        const INT_PTR found = FindEntry(m_extendsA, entry->m_date);
        if (found < 0) {
            m_extendsA.Add(entry);
            continue;
        }
        CTimeExtend* kept = m_extendsA.GetAt(found);
        kept->m_widths.Append(entry->m_widths);
        delete entry;
    }
    ExtendsChanged();
}

void CCalendar::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(2);
        ar << (m_pCalendarData ? m_pCalendarData->m_strCode : m_strCalendarCode);
        ar << m_nUnitWidth << m_nMargin << m_nBandHeight << m_bProjectCalendar << m_bCalendarDates << m_nReserved1
           << m_nLabelStep << m_nReserved2;
        RecordIo::WriteRaw(ar, m_nUnit);
        RecordIo::WriteRaw(ar, m_crLine);
        RecordIo::WriteRaw(ar, m_crFont);
        RecordIo::WriteRaw(ar, m_logFont);
        m_extendsA.Serialize(ar);
        return;
    }
    int version = 0;
    ar >> version;
    RequireVersion(static_cast<DWORD>(version), {1, 2});
    ar >> m_strCalendarCode;
    ar >> m_nUnitWidth >> m_nMargin >> m_nBandHeight >> m_bProjectCalendar;
    if (version >= 2)
        ar >> m_bCalendarDates;
    ar >> m_nReserved1 >> m_nLabelStep >> m_nReserved2;
    RecordIo::ReadRaw(ar, m_nUnit);
    RecordIo::ReadRaw(ar, m_crLine);
    RecordIo::ReadRaw(ar, m_crFont);
    RecordIo::ReadRaw(ar, m_logFont);
    // The face name is read as text later; a stored one may lack its end.
    if (std::memchr(m_logFont.lfFaceName, 0, LF_FACESIZE) == nullptr)
        m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    m_extendsA.Serialize(ar);
    NormaliseExtendsA();
    // The lead-in divides by the width; a stored width below 1 takes the
    // unit's default width.
    if (m_nUnitWidth < 1) {
        const int defaultWidth = GetDefaultUnitWidth(m_nUnit);
        m_nUnitWidth = defaultWidth > 0 ? defaultWidth : 10;
    }
    UpdateLeadIn();
    m_nHeaderHeight = HeaderHeightFor(m_logFont.lfHeight);
}

int CCalendar::HeaderHeightFor(LONG lfHeight)
{
    const __int128 magnitude = lfHeight < 0 ? -static_cast<__int128>(lfHeight) : static_cast<__int128>(lfHeight);
    return ClampToInt(3 * (3 + magnitude));
}

BOOL CCalendar::SetDefaults()
{
    m_nUnitWidth = 10;
    m_nUnit = unitDay;
    UpdateLeadIn();
    m_bProjectCalendar = 1;
    m_nMargin = 0;
    m_bCalendarDates = 1;
    // Weight, precisions, quality and pitch stay as they are.
    m_logFont.lfHeight = -11;
    m_logFont.lfWidth = 0;
    m_logFont.lfEscapement = 0;
    m_logFont.lfOrientation = 0;
    m_logFont.lfItalic = 0;
    m_logFont.lfUnderline = 0;
    m_logFont.lfStrikeOut = 0;
    m_logFont.lfCharSet = 134;
    std::memset(m_logFont.lfFaceName, 0, sizeof(m_logFont.lfFaceName));
    std::strcpy(m_logFont.lfFaceName, "Times New Roman");
    m_crLine = 0x669933;
    m_crFont = 0;
    m_nHeaderHeight = HeaderHeightFor(m_logFont.lfHeight);
    return TRUE;
}

CString CCalendar::GetTenDayName(const COleDateTime& date)
{
    switch (date.GetDay() / 10) {
    case 0:
        return CString("上");
    case 1:
        return CString("中");
    case 2:
        return CString("下");
    default:
        return CString();
    }
}

CString CCalendar::GetQuarterName(const COleDateTime& date)
{
    switch (date.GetMonth() / 3) {
    case 0:
        return CString("一");
    case 1:
        return CString("二");
    case 2:
        return CString("三");
    case 3:
        return CString("四");
    default:
        return CString();
    }
}
