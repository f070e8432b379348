#include "viewkit/CalendarDrawing.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/VelkoryProject.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "viewkit/DashLine.h"

namespace {

bool g_bWalkFromOrigin = false;

// Half a second in days: keeps an exact hour from truncating to the one before.
constexpr double kHourEpsilon = 5.787037037037037e-06;
// Well below a second: day counts of dates that are whole days apart but
// carry rounding from hour steps still count as whole.
constexpr double kDayTolerance = 1.0e-7;
constexpr long long kFar = LLONG_MAX / 4;
constexpr COLORREF kRestColour = RGB(255, 0, 0);
constexpr COLORREF kGridColour = 0xC0C0C0;

bool IsValid(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid;
}

long long CeilDiv(long long a, long long b)
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

long long TruncDays(double days)
{
    if (!(days == days))
        return 0;
    return static_cast<long long>(std::trunc(std::clamp(days, -1.0e15, 1.0e15)));
}

// Whole days from a to b rounded up.
long long DaysRoundedUp(const COleDateTime& from, const COleDateTime& to)
{
    return static_cast<long long>(std::ceil(std::clamp((to - from).m_span - kDayTolerance, -1.0e15, 1.0e15)));
}

int MonthsBetween(const COleDateTime& from, const COleDateTime& to)
{
    return 12 * (to.GetYear() - from.GetYear()) + (to.GetMonth() - from.GetMonth());
}

CString Number(long long n)
{
    CString s;
    s.Format("%lld", n);
    return s;
}

// y coordinates of one ruler, pixels from the header's top. A pair runs from
// its first value to its second.
struct Band {
    int from;
    int to;
    int Upper() const { return std::min(from, to); }
};

struct RulerLayout {
    int outerA, outerC, sepAB, sepBC;
    Band longA1, longA2, shortA1, shortA2;
    int numberY;
    Band lineB;
    int labelBTop, labelBBottom;
    Band fullC, shortC;
    int labelCTop, labelCBottom;
};

RulerLayout MakeLayout(int h, bool bTop)
{
    RulerLayout r{};
    if (bTop) {
        r.outerA = 1;
        r.outerC = 3 * h + 5;
        r.sepAB = h + 3;
        r.sepBC = 2 * h + 4;
        r.longA1 = {1, 6};
        r.longA2 = {h - 1, h + 3};
        r.shortA1 = {1, 4};
        r.shortA2 = {h + 1, h + 3};
        r.numberY = 4;
        r.lineB = {h + 3, 2 * h + 4};
        r.labelBTop = h + 5;
        r.labelBBottom = 2 * h + 2;
        r.fullC = {2 * h + 4, 3 * h + 5};
        r.shortC = {3 * h + 1, 3 * h + 5};
        r.labelCTop = 2 * h + 6;
        r.labelCBottom = 3 * h + 3;
    } else {
        r.outerA = 3 * h + 5;
        r.outerC = 1;
        r.sepAB = 2 * h + 4;
        r.sepBC = h + 3;
        r.longA1 = {2 * h + 4, 2 * h + 9};
        r.longA2 = {3 * h + 1, 3 * h + 5};
        r.shortA1 = {2 * h + 4, 2 * h + 7};
        r.shortA2 = {3 * h + 2, 3 * h + 5};
        r.numberY = 2 * h + 7;
        r.lineB = {2 * h + 4, h + 3};
        r.labelBTop = h + 5;
        r.labelBBottom = 2 * h + 4;
        r.fullC = {h + 3, 1};
        r.shortC = {h - 1, h + 3};
        r.labelCTop = 3;
        r.labelCBottom = h + 3;
    }
    return r;
}

// ---------------------------------------------------------------------------
// The walk of one scale over steps of an hour (hour unit) or a day (every
// other unit), counted from the scale origin D0. Every quantity of a step is
// computed from its index, so a walk can begin at any step and still place
// everything exactly where a walk from the origin would.
class ScaleWalk {
public:
    ScaleWalk(const CCalendar& scale, BOOL bExtend, long long xOrigin, bool bGridWeek = false)
        : m_scale(scale),
          m_bExtend(bExtend != FALSE),
          m_bGridWeek(bGridWeek),
          m_unit(scale.GetUnit()),
          m_w(scale.GetUnitWidth()),
          m_xOrigin(xOrigin),
          m_d0(scale.XToDate(0, bExtend))
    {
        m_stepDays = m_unit == CCalendar::unitHour ? 1.0 / 24.0 : 1.0;
        switch (m_unit) {
        case CCalendar::unitTenDays:
            m_q = 10;
            m_dayDivisor = 10;
            break;
        case CCalendar::unitMonth:
            m_q = 30;
            m_dayDivisor = 30;
            break;
        case CCalendar::unitQuarter:
            // Inside a quarter the days advance by 1/91 of the width, while
            // the first partial quarter is prorated by 90.
            m_q = 90;
            m_dayDivisor = 91;
            break;
        default:
            break;
        }
        if (IsPeriodUnit()) {
            m_firstBoundary = kFar;
            for (long long i = 0; i < 400; ++i) {
                const COleDateTime c = Date(i);
                if (!IsValid(c))
                    break;
                if (IsBoundary(c)) {
                    m_firstBoundary = i;
                    m_firstPeriod = PeriodIndex(c);
                    break;
                }
            }
        }
    }

    int Unit() const { return m_unit; }
    const COleDateTime& Origin() const { return m_d0; }
    double StepDays() const { return m_stepDays; }
    bool IsPeriodUnit() const { return m_unit >= CCalendar::unitTenDays; }

    // The date of step i, computed from the index rather than by adding one
    // step after another, so that every start gives the same dates.
    COleDateTime Date(long long i) const
    {
        if (m_unit == CCalendar::unitHour)
            return m_d0 + COleDateTimeSpan(static_cast<double>(i) / 24.0);
        return m_d0 + COleDateTimeSpan(static_cast<double>(i));
    }

    // The first day of a ten-day period, month or quarter (not the 31st).
    bool IsBoundary(const COleDateTime& c) const
    {
        const int day = c.GetDay();
        switch (m_unit) {
        case CCalendar::unitTenDays:
            return day == 1 || day == 11 || day == 21;
        case CCalendar::unitMonth:
            return day == 1;
        case CCalendar::unitQuarter: {
            const int month = c.GetMonth();
            return day == 1 && (month == 1 || month == 4 || month == 7 || month == 10);
        }
        default:
            return false;
        }
    }

    // Steps to walk to cover the dates up to d1, with the overrun past it
    // that keeps the last labels and lines beyond the visible part.
    long long StepCount(const COleDateTime& covered) const
    {
        if (!IsValid(m_d0))
            return 0;
        // A clip box beyond the last date there is covers up to that date;
        // the walk stops where the dates end.
        const COleDateTime d1 = IsValid(covered) ? covered : COleDateTime(9999, 12, 31, 0, 0, 0);
        const double days = (d1 - m_d0).m_span;
        switch (m_unit) {
        case CCalendar::unitHour:
            return std::max(0LL, TruncDays((days + 2.0 / 24.0) * 24.0 + kHourEpsilon));
        case CCalendar::unitDay:
            return std::max(0LL, TruncDays(days + 2.0));
        case CCalendar::unitWeek: {
            const long long n = std::max(0LL, TruncDays(days + 14.0));
            return 7 * (n / 7 + (n % 7 != 0 ? 1 : 0));
        }
        case CCalendar::unitTenDays:
            return std::max(0LL, TruncDays(days + 40.0)) + 1 + DaysToBoundary(d1);
        case CCalendar::unitMonth:
            return std::max(0LL, TruncDays(days + 120.0)) + 1 + DaysToBoundary(d1);
        default:
            return std::max(0LL, TruncDays(days + 360.0)) + 1 + DaysToBoundary(d1);
        }
    }

    // Extension widths of the steps before step i.
    long long Extension(long long i) const
    {
        if (!m_bExtend || i <= 0)
            return 0;
        if (m_bGridWeek) {
            // The grid's week walk adds, for each day, the widths of the day
            // after it.
            const COleDateTimeSpan day(1.0);
            return m_scale.SumExtends(m_d0 + day, Date(i) + day);
        }
        return m_scale.SumExtends(m_d0, Date(i));
    }

    // For the ten-day, month and quarter units: the unit line of the unit
    // that holds step i, relative to the origin and without extensions.
    // The first boundary day stands where the day walk of the scale puts it
    // (its days walked, itself included, prorated); every later unit is
    // exactly one width wide.
    long long PeriodLine(long long i, const COleDateTime& c) const
    {
        if (i < m_firstBoundary)
            return 0;
        return (m_w * (m_firstBoundary + 1)) / m_q + m_w * (PeriodIndex(c) - m_firstPeriod);
    }

    // Days since the unit line of step i (before the first boundary: the
    // days walked so far, step i included).
    long long DaysIntoPeriod(long long i, const COleDateTime& c) const
    {
        if (i < m_firstBoundary)
            return i + 1;
        COleDateTime start;
        const int day = c.GetDay();
        switch (m_unit) {
        case CCalendar::unitTenDays:
            start.SetDate(c.GetYear(), c.GetMonth(), day >= 21 ? 21 : day >= 11 ? 11 : 1);
            break;
        case CCalendar::unitMonth:
            start.SetDate(c.GetYear(), c.GetMonth(), 1);
            break;
        default:
            start.SetDate(c.GetYear(), ((c.GetMonth() - 1) / 3) * 3 + 1, 1);
            break;
        }
        return static_cast<long long>(std::floor((c - start).m_span + kDayTolerance));
    }

    // Device x of step i: the hour or day itself for the hour and day units,
    // the day's place inside its week, or the day's tick place inside its
    // ten-day period, month or quarter (the unit line on a boundary day).
    long long Pos(long long i) const
    {
        const COleDateTime c = Date(i);
        if (!IsValid(c))
            return kFar;
        long long x = 0;
        switch (m_unit) {
        case CCalendar::unitHour:
        case CCalendar::unitDay:
            x = i * m_w;
            break;
        case CCalendar::unitWeek:
            x = (i / 7) * m_w + (m_w * (i % 7)) / 7;
            break;
        default:
            x = PeriodLine(i, c) + (m_w * DaysIntoPeriod(i, c)) / m_dayDivisor;
            break;
        }
        return m_xOrigin + x + Extension(i);
    }

    // Device x of the last unit line once n steps are walked.
    long long FinalX(long long n) const
    {
        if (!IsPeriodUnit() || n <= 0)
            return Pos(n);
        const COleDateTime c = Date(n - 1);
        return m_xOrigin + PeriodLine(n - 1, c) + Extension(n);
    }

    // The first step in [0, n] whose position reaches x; positions never
    // decrease along the walk.
    long long FirstStepAtOrAfter(long long x, long long n) const
    {
        long long lo = 0;
        long long hi = n;
        while (lo < hi) {
            const long long mid = lo + (hi - lo) / 2;
            if (Pos(mid) >= x)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

    // Ordinal of the unit that step i opens: hours, days or weeks from the
    // origin, or units from the first boundary day.
    long long UnitOrdinal(long long i) const
    {
        switch (m_unit) {
        case CCalendar::unitHour:
        case CCalendar::unitDay:
            return i;
        case CCalendar::unitWeek:
            return i / 7;
        default:
            return PeriodIndex(Date(i)) - m_firstPeriod;
        }
    }

    // Whether step i stands on a unit line of the scale.
    bool OpensUnit(long long i) const
    {
        switch (m_unit) {
        case CCalendar::unitHour:
        case CCalendar::unitDay:
            return true;
        case CCalendar::unitWeek:
            return i % 7 == 0;
        default:
            return IsBoundary(Date(i));
        }
    }

private:
    long long PeriodIndex(const COleDateTime& c) const
    {
        const long long months = 12LL * c.GetYear() + (c.GetMonth() - 1);
        switch (m_unit) {
        case CCalendar::unitTenDays: {
            const int day = c.GetDay();
            return 3 * months + (day >= 21 ? 2 : day >= 11 ? 1 : 0);
        }
        case CCalendar::unitMonth:
            return months;
        default:
            return 4LL * c.GetYear() + (c.GetMonth() - 1) / 3;
        }
    }

    long long DaysToBoundary(COleDateTime c) const
    {
        long long days = 0;
        while (days < 400 && IsValid(c) && !IsBoundary(c)) {
            c += COleDateTimeSpan(1.0);
            ++days;
        }
        return days;
    }

    const CCalendar& m_scale;
    bool m_bExtend;
    bool m_bGridWeek;
    int m_unit;
    long long m_w;
    long long m_xOrigin;
    COleDateTime m_d0;
    double m_stepDays = 1.0;
    long long m_q = 7;
    long long m_dayDivisor = 7;
    long long m_firstBoundary = 0;
    long long m_firstPeriod = 0;
};

// The covered dates end at the clip box's right edge on screen, at the
// printed width when printing.
COleDateTime LastCoveredDate(const CCalendar& scale, BOOL bExtend, const CRect& clip, long long xOrigin,
                             int nPrintWidth, BOOL bPrinting)
{
    if (bPrinting)
        return scale.XToDate(nPrintWidth, bExtend);
    return scale.XToDate(ClampToInt(clip.right - xOrigin), bExtend);
}

// ---------------------------------------------------------------------------
// One header drawing: the DC, its fonts and the ruler's layout.
class HeaderPainter {
public:
    HeaderPainter(CDC* pDC, const RulerLayout& layout, CFont* pNormal, CFont* pRest, COLORREF crText)
        : m_pDC(pDC), m_layout(layout), m_pNormal(pNormal), m_pRest(pRest), m_crText(crText)
    {
    }

    void Line(long long x, const Band& band) const
    {
        const int xi = ClampToInt(x);
        if (!m_pDC->PtVisible(xi, band.Upper()))
            return;
        m_pDC->MoveTo(xi, band.from);
        m_pDC->LineTo(xi, band.to);
    }

    void LongTicks(long long x) const
    {
        Line(x, m_layout.longA1);
        Line(x, m_layout.longA2);
    }

    void ShortTicks(long long x) const
    {
        Line(x, m_layout.shortA1);
        Line(x, m_layout.shortA2);
    }

    // Long ticks with the elapsed-day number beside them.
    void NumberedTicks(long long x, const CString& number) const
    {
        const int xi = ClampToInt(x);
        const bool bVisible = m_pDC->PtVisible(xi, m_layout.longA1.Upper()) != FALSE;
        LongTicks(x);
        if (bVisible)
            m_pDC->TextOut(xi - 4, m_layout.numberY, number);
    }

    // A label in the rectangle from the previous line plus 2 to the current
    // line; text() is asked only for a visible rectangle.
    template <typename TextFn>
    void Label(long long left, long long right, bool bBandB, UINT nFlags, bool bRest, TextFn text) const
    {
        if (right <= left)
            return;
        CRect rect(ClampToInt(left), bBandB ? m_layout.labelBTop : m_layout.labelCTop, ClampToInt(right),
                   bBandB ? m_layout.labelBBottom : m_layout.labelCBottom);
        if (!m_pDC->RectVisible(&rect))
            return;
        const CString str = text();
        if (str.IsEmpty())
            return;
        if (bRest) {
            m_pDC->SetTextColor(kRestColour);
            m_pDC->SelectObject(m_pRest);
        }
        m_pDC->DrawText(str, &rect, nFlags);
        if (bRest) {
            m_pDC->SetTextColor(m_crText);
            m_pDC->SelectObject(m_pNormal);
        }
    }

private:
    CDC* m_pDC;
    const RulerLayout& m_layout;
    CFont* m_pNormal;
    CFont* m_pRest;
    COLORREF m_crText;
};

constexpr UINT kBandBFlags = DT_CENTER | DT_VCENTER;
constexpr UINT kBandCFlags = DT_VCENTER;

} // namespace

namespace CalendarDrawing {

void SetWalkFromOrigin(bool bFromOrigin)
{
    g_bWalkFromOrigin = bFromOrigin;
}

} // namespace CalendarDrawing

// ---------------------------------------------------------------------------
void CCalendar::DrawScale(BOOL bExtend, BOOL bTopRuler, CDC* pDC, int xOrigin, int /*yOrigin*/, int nPrintWidth,
                          BOOL bPrinting)
{
    if (pDC == nullptr || m_pCalendarData == nullptr || m_nUnit < unitHour || m_nUnit > unitQuarter ||
        m_nUnitWidth < 1)
        return;

    if (m_pProject != nullptr)
        m_crLine = m_pProject->m_planSetting.GetTimeScaleLineColor();
    CPen pen1(PS_SOLID, 1, m_crLine);
    CPen pen2(PS_SOLID, 2, m_crLine);
    CFont font1;
    font1.CreateFontIndirect(&m_logFont);
    LOGFONT lfItalic = m_logFont;
    lfItalic.lfItalic = TRUE;
    CFont font2;
    font2.CreateFontIndirect(&lfItalic);
    CFont* pOldFont = pDC->SelectObject(&font1);
    const COLORREF crOldText = pDC->SetTextColor(m_crFont);
    CPen* pOldPen = pDC->SelectObject(&pen1);

    const int h = (m_nHeaderHeight - 3) / 3;
    m_nBandHeight = h;
    const RulerLayout layout = MakeLayout(h, bTopRuler != FALSE);
    const HeaderPainter paint(pDC, layout, &font1, &font2, m_crFont);

    // Label spacing from what the DC measures. The steps are at least 1, so
    // that a stored width beyond the zoom limits never divides by zero.
    const long long w = m_nUnitWidth;
    const long long t = pDC->GetTextExtent("44", 2).cx;
    const long long nLbl = std::max(1LL, CeilDiv(t + 7, w));
    long long nDayLbl = 0;
    long long nSub = 1;
    switch (m_nUnit) {
    case unitDay: {
        const CString range = Number(TruncDays(m_pCalendarData->m_spanRange.m_span));
        const long long t2 = pDC->GetTextExtent(range).cx;
        nDayLbl = 3 * nLbl + ((t2 + 7) % w != 0 ? 1 : 0);
        break;
    }
    case unitWeek:
        nDayLbl = 21 * nLbl;
        nSub = 35 / w;
        break;
    case unitTenDays:
        nDayLbl = 30 * nLbl;
        nSub = 50 / w;
        break;
    case unitMonth:
        nDayLbl = 90 * nLbl;
        nSub = 150 / w;
        break;
    case unitQuarter:
        nDayLbl = 150 * nLbl;
        nSub = 450 / w;
        break;
    default:
        break;
    }
    if (nDayLbl == 0)
        nDayLbl = 2;
    nSub = std::max(1LL, nSub);

    CRect clip;
    pDC->GetClipBox(&clip);
    const ScaleWalk walk(*this, bExtend, xOrigin);
    const COleDateTime d0 = walk.Origin();
    const COleDateTime start = m_pCalendarData->m_dtRangeStart;
    const long long nSteps = walk.StepCount(LastCoveredDate(*this, bExtend, clip, xOrigin, nPrintWidth, bPrinting));
    const double e0 = (d0 - start).m_span;
    const bool bCalendarDates = m_bCalendarDates != 0;
    const bool bElapsed = m_bProjectCalendar != 0;
    const int unit = m_nUnit;

    // Nothing left of the clip box can show: begin at the first step that
    // reaches it, with the lines and label date of the units before it.
    const long long i0 = g_bWalkFromOrigin ? 0 : walk.FirstStepAtOrAfter(clip.left, nSteps);
    long long xB = xOrigin;
    long long xC = xOrigin;
    COleDateTime c2 = d0;
    auto opensB = [&](const COleDateTime& c) {
        switch (unit) {
        case unitHour:
            return c.GetHour() == 0;
        case unitMonth:
        case unitQuarter:
            return c.GetMonth() == 1 && c.GetDay() == 1;
        default:
            return c.GetDay() == 1;
        }
    };
    auto labelsC = [&](long long i) {
        switch (unit) {
        case unitHour:
        case unitDay:
            return i % nLbl == 0;
        case unitWeek:
            return i % 7 == 0 && (i / 7) % nLbl == 0;
        default:
            return walk.IsBoundary(walk.Date(i));
        }
    };
    if (i0 > 0) {
        const long long backB = unit == unitHour ? 25 : (unit >= unitMonth ? 367 : 32);
        for (long long j = i0 - 1; j >= 0 && j >= i0 - backB; --j) {
            if (opensB(walk.Date(j))) {
                xB = walk.Pos(j);
                break;
            }
        }
        long long jC = -1;
        if (unit == unitHour || unit == unitDay) {
            jC = ((i0 - 1) / nLbl) * nLbl;
        } else if (unit == unitWeek) {
            jC = 7 * ((((i0 - 1) / 7) / nLbl) * nLbl);
        } else {
            for (long long j = i0 - 1; j >= 0 && j >= i0 - 93; --j) {
                if (labelsC(j)) {
                    jC = j;
                    break;
                }
            }
        }
        if (jC >= 0) {
            xC = walk.Pos(jC);
            c2 = walk.Date(jC);
        }
    }

    // The band-C text of the hour, day and week units, and of the month unit
    // in project mode.
    auto hourText = [&](const COleDateTime& c) { return c.Format("%#H"); };
    auto dayText = [&](const COleDateTime& c) {
        if (bCalendarDates)
            return c.Format("%#d");
        const long long n = DaysRoundedUp(start, c);
        return n >= 0 ? COleDateTimeSpan(static_cast<double>(n)).Format("%D") : CString();
    };
    auto monthText = [&](const COleDateTime& c) { return bCalendarDates ? c.Format("%y年%#m月") : CString(); };
    auto monthCountText = [&](const COleDateTime& c) {
        const int n = MonthsBetween(start, c);
        return n > 0 ? CString("第") + Number(n) + CString("月") : CString();
    };
    auto dayNameText = [&](const COleDateTime& d) {
        if (bCalendarDates)
            return d.Format("%#m月%#d日");
        const long long n = DaysRoundedUp(start, d);
        return n > 0 ? CString("第") + Number(n) + CString("日") : CString();
    };
    auto yearText = [&](const COleDateTime& c) {
        if (bCalendarDates)
            return c.Format("%y年");
        if (unit == unitQuarter)
            return CString("第") + Number(c.GetYear() - start.GetYear()) + CString("年");
        return CString();
    };

    const COleDateTimeSpan oneHour(1.0 / 24.0);
    const COleDateTimeSpan oneDay(1.0);
    long long nWalked = nSteps;
    for (long long i = i0; i < nSteps; ++i) {
        const COleDateTime c = walk.Date(i);
        if (!IsValid(c)) {
            nWalked = i;
            break;
        }
        const long long p = walk.Pos(i);
        const double e = e0 + static_cast<double>(i) * walk.StepDays();
        const long long te = TruncDays(e);
        switch (unit) {
        case unitHour:
            if (c.GetHour() == 0) {
                paint.Line(p, layout.lineB);
                const COleDateTime d = c - oneHour;
                paint.Label(xB + 2, p, true, kBandBFlags, !IsWorkingDay(d), [&] { return dayNameText(d); });
                xB = p;
            }
            if (i % nLbl == 0) {
                paint.Line(p, layout.fullC);
                if (c2 >= start)
                    paint.Label(xC + 2, p, false, kBandCFlags, !IsWorkingHour(c2), [&] { return hourText(c2); });
                c2 = c;
                xC = p;
                if (bElapsed)
                    paint.ShortTicks(p);
            }
            if (bElapsed && c.GetHour() == 0) {
                // Whole days, a remainder above 12 hours rounding up.
                long long n = static_cast<long long>(std::floor(e));
                if (e - static_cast<double>(n) > 0.5 + kDayTolerance)
                    ++n;
                if (n >= 0)
                    paint.NumberedTicks(p, Number(n));
                else
                    paint.LongTicks(p);
            }
            break;
        case unitDay:
            if (c.GetDay() == 1) {
                paint.Line(p, layout.lineB);
                const COleDateTime m = c - oneDay;
                paint.Label(xB + 2, p, true, kBandBFlags, false, [&] { return monthText(m); });
                xB = p;
            }
            if (i % nLbl == 0) {
                paint.Line(p, layout.fullC);
                paint.Label(xC + 2, p, false, kBandCFlags, !IsWorkingDay(c2), [&] { return dayText(c2); });
                c2 = c;
                xC = p;
            } else {
                paint.Line(p, layout.shortC);
            }
            if (bElapsed) {
                if (te % nDayLbl == 0)
                    paint.NumberedTicks(p, COleDateTimeSpan(e).Format("%D"));
                else
                    paint.ShortTicks(p);
            }
            break;
        case unitWeek:
            if (c.GetDay() == 1) {
                paint.Line(p, layout.lineB);
                const COleDateTime m = c - oneDay;
                paint.Label(xB + 2, p, true, kBandBFlags, false, [&] { return monthText(m); });
                xB = p;
            }
            if (i % 7 == 0) {
                if ((i / 7) % nLbl == 0) {
                    paint.Line(p, layout.fullC);
                    paint.Label(xC + 2, p, false, kBandCFlags, !IsWorkingDay(c2), [&] { return dayText(c2); });
                    c2 = c;
                    xC = p;
                } else {
                    paint.Line(p, layout.shortC);
                }
            }
            break;
        default: {
            // Ten-day period, month, quarter: on a boundary day p is the
            // unit line itself.
            const bool bYearB = unit != unitTenDays;
            if (bYearB ? (c.GetMonth() == 1 && c.GetDay() == 1) : c.GetDay() == 1) {
                paint.Line(p, layout.lineB);
                const COleDateTime m = c - oneDay;
                if (bYearB)
                    paint.Label(xB + 2, p, true, kBandBFlags, false, [&] { return yearText(m); });
                else
                    paint.Label(xB + 2, p, true, kBandBFlags, false,
                                [&] { return bCalendarDates ? m.Format("%y年%#m月") : monthCountText(m); });
                xB = p;
            }
            if (walk.IsBoundary(c)) {
                paint.Line(p, layout.fullC);
                paint.Label(xC + 2, p, false, kBandCFlags, false, [&] {
                    if (unit == unitTenDays)
                        return GetTenDayName(c2);
                    if (unit == unitQuarter)
                        return GetQuarterName(c2);
                    if (bCalendarDates)
                        return c2.Format("%m");
                    const int n = MonthsBetween(start, c2);
                    return n > 0 ? Number(n) : CString();
                });
                c2 = c;
                xC = p;
            }
            break;
        }
        }
        // Elapsed days of the week and longer units: numbered long ticks,
        // and short ticks every nSub days (a day can get both).
        if (bElapsed && unit >= unitWeek) {
            if (te % nDayLbl == 0) {
                if (e >= 0.0 || unit == unitQuarter)
                    paint.NumberedTicks(p, COleDateTimeSpan(e).Format("%D"));
                else
                    paint.LongTicks(p);
            }
            if (te % nSub == 0)
                paint.ShortTicks(p);
        }
    }

    // The last, partial labels in rectangles ending at the final x.
    long long xEnd = walk.FinalX(nWalked);
    if (xEnd >= kFar) {
        // The walk ran out of valid dates (or never had one): the frame
        // ends at the last step that has a place.
        xEnd = nWalked > 0 ? walk.Pos(nWalked - 1) : xOrigin;
        if (xEnd >= kFar)
            xEnd = xOrigin;
    }
    const COleDateTime c = walk.Date(nWalked);
    switch (unit) {
    case unitHour:
        paint.Label(xB + 2, xEnd, true, kBandBFlags, !IsWorkingDay(c), [&] { return dayNameText(c); });
        if (c2 >= start)
            paint.Label(xC + 2, xEnd, false, kBandCFlags, !IsWorkingHour(c2), [&] { return hourText(c2); });
        break;
    case unitDay:
    case unitWeek:
        paint.Label(xB + 2, xEnd, true, kBandBFlags, false, [&] { return monthText(c); });
        paint.Label(xC + 2, xEnd, false, kBandCFlags, !IsWorkingDay(c2), [&] { return dayText(c2); });
        break;
    case unitTenDays:
        if (bCalendarDates)
            paint.Label(xB + 2, xEnd, true, kBandBFlags, false, [&] { return c.Format("%y年%#m月"); });
        else
            paint.Label(xB + 2, xEnd, true, DT_CENTER, false, [&] { return monthCountText(c); });
        paint.Label(xC + 2, xEnd, false, kBandCFlags, false, [&] { return GetTenDayName(c2); });
        break;
    case unitMonth:
        paint.Label(xB + 2, xEnd, true, kBandBFlags, false, [&] { return yearText(c); });
        if (bCalendarDates)
            paint.Label(xC + 2, xEnd, false, 0, false, [&] { return c2.Format("%#m"); });
        else
            paint.Label(xC + 2, xEnd, false, kBandCFlags, false, [&] {
                const int n = MonthsBetween(start, c2);
                return n > 0 ? Number(n) : CString();
            });
        break;
    default:
        paint.Label(xB + 2, xEnd, true, kBandBFlags, false, [&] { return yearText(c); });
        paint.Label(xC + 2, xEnd, false, kBandCFlags, false, [&] { return GetQuarterName(c2); });
        break;
    }

    // Frame lines: the two outer lines and the closing line with the wide
    // pen, then the separators.
    const int xLeft = bPrinting ? 0 : clip.left;
    const int xRight = ClampToInt(xEnd);
    pDC->SelectObject(&pen2);
    pDC->MoveTo(xLeft, layout.outerA);
    pDC->LineTo(xRight, layout.outerA);
    pDC->MoveTo(xLeft, layout.outerC);
    pDC->LineTo(xRight, layout.outerC);
    pDC->MoveTo(xRight, layout.outerA);
    pDC->LineTo(xRight, layout.outerC);
    pDC->SelectObject(&pen1);
    pDC->MoveTo(xLeft, layout.sepAB);
    pDC->LineTo(xRight, layout.sepAB);
    pDC->MoveTo(xLeft, layout.sepBC);
    pDC->LineTo(xRight, layout.sepBC);

    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(crOldText);
    pen1.DeleteObject();
    pen2.DeleteObject();
    font1.DeleteObject();
    font2.DeleteObject();
}

// ---------------------------------------------------------------------------
void CCalendar::DrawGridLines(BOOL bExtend, CDC* pDC, int xOrigin, int /*yOrigin*/, int nBottom, int nPrintWidth,
                              BOOL bPrinting) const
{
    if (pDC == nullptr || m_pCalendarData == nullptr || m_nUnit < unitHour || m_nUnit > unitQuarter ||
        m_nUnitWidth < 1)
        return;
    // The grid measures in whatever font the chart has selected.
    const long long t = pDC->GetTextExtent("44", 2).cx;
    const long long n = std::max(1LL, CeilDiv(t + 7, m_nUnitWidth));
    const long long every = 3 * n;

    CRect clip;
    pDC->GetClipBox(&clip);
    const ScaleWalk walk(*this, bExtend, xOrigin, m_nUnit == unitWeek);
    const long long nSteps = walk.StepCount(LastCoveredDate(*this, bExtend, clip, xOrigin, nPrintWidth, bPrinting));
    const long long i0 = g_bWalkFromOrigin ? 0 : walk.FirstStepAtOrAfter(clip.left, nSteps);

    static const int kPattern[] = {5, 2, 5, 2, 5, 2};
    // The dashes run down from y 0. Begun at a whole pattern above the clip
    // box and ended below it, a line shows the same dashes, and a printed
    // page of a tall chart does not pay for the whole sheet's height.
    constexpr long long kPeriod = 21;
    const long long yFrom = std::max(0LL, (static_cast<long long>(clip.top) - kPeriod) / kPeriod * kPeriod);
    const long long yTo = std::min<long long>(nBottom, static_cast<long long>(clip.bottom) + kPeriod);
    for (long long i = i0; i < nSteps && yFrom < yTo; ++i) {
        if (!IsValid(walk.Date(i)))
            break;
        if (!walk.OpensUnit(i) || walk.UnitOrdinal(i) % every != 0)
            continue;
        const long long x = walk.Pos(i);
        if (x <= 0)
            continue;
        const int xi = ClampToInt(x);
        CRect line(xi, 0, xi + 1, nBottom);
        if (!pDC->RectVisible(&line))
            continue;
        pDC->BeginPath();
        CDashLine dash(pDC, kPattern, 6);
        dash.MoveTo(xi, static_cast<int>(yFrom));
        dash.LineTo(xi, static_cast<int>(yTo));
        pDC->EndPath();
        StrokePathWithPen(kGridColour, pDC, 1, FALSE);
    }
}

void CCalendar::StrokePathWithPen(COLORREF cr, CDC* pDC, int nWidth, BOOL bRoundEnds)
{
    if (pDC == nullptr)
        return;
    LOGBRUSH brush{BS_SOLID, cr, 0};
    const UINT ends = bRoundEnds ? (PS_ENDCAP_ROUND | PS_JOIN_ROUND) : (PS_ENDCAP_FLAT | PS_JOIN_MITER);
    CPen pen;
    pen.CreatePen(static_cast<int>(PS_GEOMETRIC | PS_SOLID | ends), nWidth, &brush);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->StrokePath();
    pDC->SelectObject(pOld);
    pen.DeleteObject();
}

BOOL CCalendar::ChooseFont()
{
    CFontDialog dialog(&m_logFont, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT);
    dialog.m_cf.rgbColors = m_crFont;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    dialog.GetCurrentFont(&m_logFont);
    m_crFont = dialog.GetColor();
    m_nHeaderHeight = HeaderHeightFor(m_logFont.lfHeight);
    return TRUE;
}
