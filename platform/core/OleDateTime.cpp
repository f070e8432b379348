/*
 * Translates between three forms of a moment: the stored day number, a straight axis in days or
 * whole seconds, and calendar fields. Reading goes through Linear, RoundedSeconds and Decompose
 * into a Fields record, from which the getters and both date Format methods draw. Writing checks
 * the fields with FieldsInRange, then goes through DayNumberFromFields and FromLinear. The inline
 * operators in the header handle the common cases and hand the rest to MovedBy, SpanSince,
 * IsSameInstant, IsBeforeInstant and CombinedByStatus here. Status travels beside the number:
 * CombinedStatus merges two of them and CheckedSpan adds the length limit.
 */
#include "OleDateTime.h"

#include "Clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

constexpr double kSecondsPerDay = 86400.0;
constexpr double kHalfSecond = 1.0 / (2.0 * kSecondsPerDay);

// Day numbers of 100-01-01 and of 10000-01-01.
constexpr long long kFirstDay = -657434;
constexpr long long kEndDay = 2958466;
// The same bounds in seconds, for comparison with a moment that is already rounded; the end is
// exclusive.
constexpr long long kFirstSecond = kFirstDay * 86400;
constexpr long long kEndSecond = kEndDay * 86400;

// Beyond this many days a span cannot join two valid dates.
constexpr double kMaxSpanDays = static_cast<double>(kEndDay - kFirstDay);
static_assert(kMaxSpanDays == COleDateTimeSpan::kMaxDays);

// Stored day number -> instant in days on a straight axis. Before 1899-12-30
// the stored fraction is the time of day of a day counted backward.
double Linear(double dt)
{
    if (dt >= 0.0)
        return dt;
    // For -1.25, whole is -1 and the fraction 0.25, so the result is -0.75: six hours into the day
    // that starts at -1.
    const double whole = std::ceil(dt); // toward zero
    return whole + (whole - dt);
}

// Inverse of Linear: -0.75 has floor -1 and fraction 0.25, giving -1.25. Results are never
// strictly between -1 and 0, so an input such as -0.5 comes back from a round trip as 0.5, the
// same instant.
double FromLinear(double linear)
{
    if (linear >= 0.0)
        return linear;
    const double whole = std::floor(linear);
    const double fraction = linear - whole;
    return fraction == 0.0 ? whole : whole - fraction;
}

// Division rounded down, where C++ rounds toward zero. Second -1 must belong to day -1: -1 / 86400
// is 0 with a remainder, so q drops to -1 and the second of the day becomes 86399.
long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1..12, since it indexes the table; FieldsInRange tests the month before it
// calls this.
int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Proleptic Gregorian calendar, counted in 400-year eras that start on 1 March
// so the leap day falls at the end of the counting year.
long long DayNumberFromCivil(int year, int month, int day)
{
    // January and February count as months 10 and 11 of the previous year.
    const long long y = month <= 2 ? year - 1 : year;
    const long long era = FloorDiv(y, 400);
    const long long yearOfEra = y - era * 400;
    const long long monthFromMarch = month > 2 ? month - 3 : month + 9;
    // The formula gives the days before a month counted from March: 0 for March, 155 / 5 = 31 for
    // April, 308 / 5 = 61 for May.
    const long long dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days. For 1970-01-01, y is 1969, era 4, yearOfEra 369 and dayOfYear 306,
    // so dayOfEra is 135080; 584388 + 135080 - 719468 gives 0.
    const long long daysFrom1970 = era * 146097 + dayOfEra - 719468;
    return daysFrom1970 + 25569; // 1970-01-01 is day 25569
}

// Inverse of DayNumberFromCivil. Day 0 gives z = 693899, era 4, dayOfEra 109511, yearOfEra 299 and
// dayOfYear 304, hence monthFromMarch 9 and the date 1899-12-30.
void CivilFromDayNumber(long long dayNumber, int& year, int& month, int& day)
{
    const long long z = dayNumber - 25569 + 719468;
    const long long era = FloorDiv(z, 146097);
    const long long dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year is not pushed
    // into the next year. The era's last day, 146096, gives (146096 - 100 + 4 - 1) / 365 = 399 and
    // not 400.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February belong to the calendar year after the counting year, undoing the shift
    // made in DayNumberFromCivil.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// One moment broken into calendar parts, filled by Decompose from a single rounded second count so
// that the parts agree with each other.
struct Fields
{
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int dayOfWeek; // 1 = Sunday
    int dayOfYear; // 1 = 1 January
};

// Whole seconds since 1899-12-30 00:00, rounded to the nearest (halves up).
bool RoundedSeconds(double dt, long long& seconds)
{
    // NaN has to be stopped here, because both range comparisons below are false for it.
    if (!std::isfinite(dt))
        return false;
    const double s = std::floor(Linear(dt) * kSecondsPerDay + 0.5);
    // Tested as a double before the cast, since converting a value that does not fit is undefined.
    // The rounded value counts: a moment less than half a second before the year 10000 rounds onto
    // the end and is refused.
    if (s < static_cast<double>(kFirstSecond) || s >= static_cast<double>(kEndSecond))
        return false;
    seconds = static_cast<long long>(s);
    return true;
}

// Fills f only when it returns true; on false f is untouched, so callers must test the result
// before reading a field.
bool Decompose(const COleDateTime& date, Fields& f)
{
    long long seconds = 0;
    if (date.m_status != COleDateTime::valid || !RoundedSeconds(date.m_dt, seconds))
        return false;
    // Rounding comes before the split into day and time, so 23:59:59.7 carries into 00:00:00 of
    // the next day instead of giving a second of 60.
    const long long dayNumber = FloorDiv(seconds, 86400);
    const long long secondOfDay = seconds - dayNumber * 86400;
    CivilFromDayNumber(dayNumber, f.year, f.month, f.day);
    f.hour = static_cast<int>(secondOfDay / 3600);
    f.minute = static_cast<int>(secondOfDay / 60 % 60);
    f.second = static_cast<int>(secondOfDay % 60);
    // 1899-12-30 was a Saturday.
    f.dayOfWeek = static_cast<int>((dayNumber % 7 + 7 + 6) % 7) + 1;
    // The day of the week before this adds 7 because % can be negative: day -1 gives (-1 + 7 + 6)
    // % 7 + 1 = 6, a Friday.
    f.dayOfYear = static_cast<int>(dayNumber - DayNumberFromCivil(f.year, 1, 1)) + 1;
    return true;
}

bool FieldsInRange(int year, int month, int day, int hour, int minute, int second)
{
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

// Expects fields that FieldsInRange has accepted. Day and time are added on the straight axis and
// folded back last: 1899-12-29 06:00 is -1 + 0.25 = -0.75, stored as -1.25.
double DayNumberFromFields(int year, int month, int day, int hour, int minute, int second)
{
    const long long dayNumber = DayNumberFromCivil(year, month, day);
    const double time = (hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    return FromLinear(static_cast<double>(dayNumber) + time);
}

bool InValidRange(double dt)
{
    long long seconds = 0;
    return RoundedSeconds(dt, seconds);
}

const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// The width is a minimum, so longer values are not cut: 5 at width 2 gives "05", or "5" with
// dropZeros. The buffer has room for any 64-bit number with its sign.
void AppendNumber(CString& out, long long value, int width, bool dropZeros)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", dropZeros ? 1 : width, value);
    out += buffer;
}

// Every day and month name has at least three letters, so the fixed length stays inside the name.
void AppendAbbreviation(CString& out, const char* name)
{
    out += CString(name, 3);
}

// Week of the year with weeks starting on firstWeekday (0 Sunday, 1 Monday);
// days before the first such weekday are in week 0.
int WeekOfYear(const Fields& f, int firstWeekday)
{
    const int weekday = f.dayOfWeek - 1; // 0 = Sunday
    // With 1 January on a Wednesday and weeks from Sunday, this is 3 and the week is (0 - 3 + 7) /
    // 7 = 0; on Sunday 5 January it is 0 and the week is (4 + 7) / 7 = 1. Adding 7 keeps the
    // dividend positive.
    const int daysSinceWeekStart = (weekday - firstWeekday + 7) % 7;
    return (f.dayOfYear - 1 - daysSinceWeekStart + 7) / 7;
}

// Declared ahead because AppendPattern and AppendField call each other: %c, %x and %X expand to
// further patterns. Those patterns contain none of these three codes, so the nesting stops after
// one level.
void AppendField(CString& out, const Fields& f, char code, bool alternate);

void AppendPattern(CString& out, const Fields& f, const char* pattern)
{
    for (const char* p = pattern; *p; ++p)
    {
        // A lone '%' at the end of the pattern has no code after it and is copied as text.
        if (*p == '%' && p[1])
        {
            bool alternate = false;
            ++p;
            // A '#' counts as a flag only when a code follows; a final "%#" reaches AppendField
            // with '#' as an unknown code and is copied.
            if (*p == '#' && p[1])
            {
                alternate = true;
                ++p;
            }
            AppendField(out, f, *p, alternate);
        }
        else
        {
            out += *p;
        }
    }
}

void AppendField(CString& out, const Fields& f, char code, bool alternate)
{
    // Hours 0 and 12 both read as 12 on the twelve-hour clock, and 13 reads as 1.
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    switch (code)
    {
    case 'Y': AppendNumber(out, f.year, 4, alternate); break;
    case 'y': AppendNumber(out, f.year % 100, 2, alternate); break;
    case 'm': AppendNumber(out, f.month, 2, alternate); break;
    case 'd': AppendNumber(out, f.day, 2, alternate); break;
    case 'H': AppendNumber(out, f.hour, 2, alternate); break;
    case 'I': AppendNumber(out, hour12, 2, alternate); break;
    case 'M': AppendNumber(out, f.minute, 2, alternate); break;
    case 'S': AppendNumber(out, f.second, 2, alternate); break;
    case 'j': AppendNumber(out, f.dayOfYear, 3, alternate); break;
    case 'w': AppendNumber(out, f.dayOfWeek - 1, 1, alternate); break;
    case 'U': AppendNumber(out, WeekOfYear(f, 0), 2, alternate); break;
    case 'W': AppendNumber(out, WeekOfYear(f, 1), 2, alternate); break;
    case 'p': out += f.hour < 12 ? "AM" : "PM"; break;
    case 'a': AppendAbbreviation(out, kDayNames[f.dayOfWeek - 1]); break;
    case 'A': out += kDayNames[f.dayOfWeek - 1]; break;
    case 'b': AppendAbbreviation(out, kMonthNames[f.month - 1]); break;
    case 'B': out += kMonthNames[f.month - 1]; break;
    case 'c': AppendPattern(out, f, alternate ? "%A, %B %#d, %Y %H:%M:%S" : "%m/%d/%y %H:%M:%S"); break;
    case 'x': AppendPattern(out, f, alternate ? "%A, %B %#d, %Y" : "%m/%d/%y"); break;
    case 'X': AppendPattern(out, f, "%H:%M:%S"); break;
    case '%': out += '%'; break;
    default:
        out += '%';
        if (alternate)
            out += '#';
        out += code;
        break;
    }
}

// Reads an unsigned decimal number of 1..maxDigits digits.
bool ReadNumber(const char*& p, int maxDigits, int& value)
{
    int digits = 0;
    value = 0;
    while (*p >= '0' && *p <= '9')
    {
        // One digit too many fails rather than splitting the number in two. The limit also keeps
        // value from overflowing. On failure p stays where reading stopped, so a caller that wants
        // to try again must restore it.
        if (++digits > maxDigits)
            return false;
        value = value * 10 + (*p - '0');
        ++p;
    }
    return digits > 0;
}

// Reads H:M with optional :S and leaves p after the last digit. Ranges and trailing text are not
// checked here; ParseDateTime does both.
bool ReadTime(const char*& p, int& hour, int& minute, int& second)
{
    if (!ReadNumber(p, 2, hour) || *p != ':')
        return false;
    ++p;
    if (!ReadNumber(p, 2, minute))
        return false;
    second = 0;
    if (*p == ':')
    {
        ++p;
        if (!ReadNumber(p, 2, second))
            return false;
    }
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Takes int because it receives the statuses of dates as well as spans. This relies on valid,
// invalid and null having the same numbers in both enums. A date status of error counts as
// invalid.
COleDateTimeSpan::DateTimeSpanStatus CombinedStatus(int a, int b)
{
    if (a == COleDateTimeSpan::null || b == COleDateTimeSpan::null)
        return COleDateTimeSpan::null;
    if (a != COleDateTimeSpan::valid || b != COleDateTimeSpan::valid)
        return COleDateTimeSpan::invalid;
    return COleDateTimeSpan::valid;
}

// A status other than valid drops the given days and leaves the span at 0. A span that is too long
// keeps its number but becomes invalid.
COleDateTimeSpan CheckedSpan(double days, COleDateTimeSpan::DateTimeSpanStatus status)
{
    COleDateTimeSpan result;
    result.m_status = status;
    if (status == COleDateTimeSpan::valid)
    {
        result.m_span = days;
        // Written as a negated comparison so that NaN, for which it is false, also ends up
        // invalid.
        if (!(std::fabs(days) <= kMaxSpanDays))
            result.m_status = COleDateTimeSpan::invalid;
    }
    return result;
}

} // namespace

// ---------------------------------------------------------------------------
// COleDateTime

COleDateTime COleDateTime::GetCurrentTime()
{
    return GetClock().Now();
}

COleDateTime::COleDateTime(DATE dtSrc)
    : m_dt(dtSrc)
{
}

COleDateTime::COleDateTime(time_t timeSrc)
{
    *this = timeSrc;
}

// Fields out of range leave day number 0 with status invalid.
COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

// Clears an earlier invalid or null status. The number is not checked here; one outside the valid
// range shows up only when fields are read or text is made.
COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    m_dt = dtSrc;
    m_status = valid;
    return *this;
}

// Breaks the time down in the local zone, where tm counts years from 1900 and months from 0. When
// the conversion fails, the old day number stays and only the status changes. A year outside
// 100..9999 is refused by SetDateTime.
COleDateTime& COleDateTime::operator=(time_t timeSrc)
{
    std::tm local{};
    if (!localtime_r(&timeSrc, &local))
    {
        m_status = invalid;
        return *this;
    }
    // A leap second reads as the last second of its minute.
    SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec > 59 ? 59 : local.tm_sec);
    return *this;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    if (!FieldsInRange(nYear, nMonth, nDay, nHour, nMin, nSec))
    {
        m_status = invalid;
        return m_status;
    }
    // 2000-01-01 12:00:00 becomes 36526 + 0.5 = 36526.5.
    m_dt = DayNumberFromFields(nYear, nMonth, nDay, nHour, nMin, nSec);
    m_status = valid;
    return m_status;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay)
{
    return SetDateTime(nYear, nMonth, nDay, 0, 0, 0);
}

// Replaces the date part as well. Since 1899-12-30 is day 0, the number is just the fraction of
// the day: 18:00:00 gives 0.75.
int COleDateTime::SetTime(int nHour, int nMin, int nSec)
{
    return SetDateTime(1899, 12, 30, nHour, nMin, nSec);
}

// Like the other getters, decomposes the date afresh on each call. Because of the rounding, a
// moment within the last half second of a year reads as the next year.
int COleDateTime::GetYear() const
{
    Fields f;
    return Decompose(*this, f) ? f.year : error;
}

int COleDateTime::GetMonth() const
{
    Fields f;
    return Decompose(*this, f) ? f.month : error;
}

int COleDateTime::GetDay() const
{
    Fields f;
    return Decompose(*this, f) ? f.day : error;
}

int COleDateTime::GetHour() const
{
    Fields f;
    return Decompose(*this, f) ? f.hour : error;
}

int COleDateTime::GetMinute() const
{
    Fields f;
    return Decompose(*this, f) ? f.minute : error;
}

int COleDateTime::GetSecond() const
{
    Fields f;
    return Decompose(*this, f) ? f.second : error;
}

int COleDateTime::GetDayOfWeek() const
{
    Fields f;
    return Decompose(*this, f) ? f.dayOfWeek : error;
}

int COleDateTime::GetDayOfYear() const
{
    Fields f;
    return Decompose(*this, f) ? f.dayOfYear : error;
}

// The general form of adding a span, also used by the inline operator-, which passes the negated
// span. Null is tested before invalid so that it wins; in both cases the day number of the result
// is 0.
COleDateTime COleDateTime::MovedBy(const COleDateTimeSpan& dateSpan) const
{
    COleDateTime result;
    if (m_status == null || dateSpan.m_status == COleDateTimeSpan::null)
    {
        result.m_status = null;
        return result;
    }
    if (m_status != valid || dateSpan.m_status != COleDateTimeSpan::valid)
    {
        result.m_status = invalid;
        return result;
    }
    // Adding to the raw number would go wrong before day 0. Half a day after -1.25 is -0.75 + 0.5
    // = -0.25, stored as -1.75, which is 18:00 on the same day.
    result.m_dt = FromLinear(Linear(m_dt) + dateSpan.m_span);
    // A result out of range keeps its computed number and is marked invalid.
    if (!InValidRange(result.m_dt))
        result.m_status = invalid;
    return result;
}

// The result replaces this date, status included, so a null or invalid span makes the date itself
// null or invalid.
COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& dateSpan)
{
    *this = *this + dateSpan;
    return *this;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& dateSpan)
{
    *this = *this - dateSpan;
    return *this;
}

// Subtracts on the straight axis: from -1.25 to 0.25 is 0.25 + 0.75 = 1 day, where the raw numbers
// would differ by 1.5.
COleDateTimeSpan COleDateTime::SpanSince(const COleDateTime& date) const
{
    return CheckedSpan(Linear(m_dt) - Linear(date.m_dt), CombinedStatus(m_status, date.m_status));
}

// Compares exactly, without rounding to seconds. Two null dates with different day numbers are
// therefore not equal.
bool COleDateTime::IsSameInstant(const COleDateTime& date) const
{
    return m_status == date.m_status && Linear(m_dt) == Linear(date.m_dt);
}

// Ignores the status. Converting first matters within a day before day 0: -1.25 is 06:00 and comes
// before -1.75, which is 18:00.
bool COleDateTime::IsBeforeInstant(const COleDateTime& date) const
{
    return Linear(m_dt) < Linear(date.m_dt);
}

CString COleDateTime::Format(const char* pFormat) const
{
    // Null is handled first, because Decompose refuses it too and the text would then be the one
    // for invalid dates.
    if (m_status == null)
        return CString();
    Fields f;
    if (!Decompose(*this, f))
        return CString("Invalid DateTime");
    CString out;
    AppendPattern(out, f, pFormat ? pFormat : "");
    return out;
}

CString COleDateTime::Format() const
{
    if (m_status == null)
        return CString();
    Fields f;
    if (!Decompose(*this, f))
        return CString("Invalid DateTime");
    // The layout is chosen from the rounded fields, so it matches what is printed. Day 0 is tested
    // before midnight, so day number 0 prints as "00:00:00" and not as a date.
    const bool onDayZero = f.year == 1899 && f.month == 12 && f.day == 30;
    const bool atMidnight = f.hour == 0 && f.minute == 0 && f.second == 0;
    CString out;
    if (onDayZero)
        AppendPattern(out, f, "%H:%M:%S");
    else if (atMidnight)
        AppendPattern(out, f, "%Y-%m-%d");
    else
        AppendPattern(out, f, "%Y-%m-%d %H:%M:%S");
    return out;
}

bool COleDateTime::ParseDateTime(const char* lpszDate)
{
    const char* p = lpszDate ? lpszDate : "";
    while (IsBlank(*p))
        ++p;

    // The defaults are 1899-12-30 00:00:00, so a time alone lands on day 0 and a date alone at
    // midnight.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    bool ok = false;
    const char* start = p;
    int first = 0;
    // The character after the first number decides between a time and a date. For a time, p goes
    // back to the start so that ReadTime applies its own limit of two digits to the hour.
    if (ReadNumber(p, 4, first) && *p == ':')
    {
        p = start;
        ok = ReadTime(p, hour, minute, second);
    }
    else if (p != start && (*p == '-' || *p == '/'))
    {
        const char separator = *p++;
        year = first;
        // The second separator must equal the first, so "2024-3/5" fails. If the text ends after
        // the month, p steps past the terminator, but the comparison has then failed and ok is
        // false.
        ok = ReadNumber(p, 2, month) && *p++ == separator && ReadNumber(p, 2, day);
        if (ok && IsBlank(*p))
        {
            while (IsBlank(*p))
                ++p;
            // Blanks after the day with nothing behind them are accepted and leave the time at
            // midnight.
            if (*p)
                ok = ReadTime(p, hour, minute, second);
        }
    }
    // ok must be tested before *p here and in the next condition, since p may lie beyond the end
    // of the text after a failed date.
    while (ok && IsBlank(*p))
        ++p;
    if (!ok || *p || !FieldsInRange(year, month, day, hour, minute, second))
    {
        m_dt = 0.0;
        m_status = invalid;
        return false;
    }
    SetDateTime(year, month, day, hour, minute, second);
    return true;
}

// ---------------------------------------------------------------------------
// COleDateTimeSpan

COleDateTimeSpan::COleDateTimeSpan(double dblSpanSrc)
{
    *this = dblSpanSrc;
}

COleDateTimeSpan::COleDateTimeSpan(long lDays, int nHours, int nMins, int nSecs)
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

// Replaces the status too: the span becomes valid, or invalid when the number is NaN or longer
// than the limit.
COleDateTimeSpan& COleDateTimeSpan::operator=(double dblSpanSrc)
{
    *this = CheckedSpan(dblSpanSrc, valid);
    return *this;
}

// The parts are simply summed, so they may be negative or exceed their usual ranges: 0 days and 36
// hours give 1.5, 1 day and -6 hours give 0.75.
void COleDateTimeSpan::SetDateTimeSpan(long lDays, int nHours, int nMins, int nSecs)
{
    const double days = static_cast<double>(lDays) + nHours / 24.0 + nMins / (24.0 * 60.0) +
                        nSecs / kSecondsPerDay;
    *this = CheckedSpan(days, valid);
}

namespace
{
// Whole units, truncated after adding half a second's worth of days, away
// from zero: the margin the program's texts use for hours, kept for
// minutes and seconds alike.
double TotalUnits(double span, double unitsPerDay)
{
    // A span of 2.999999 hours becomes 3.0000048 and gives 3, so tiny errors in the stored
    // fraction do not lose a whole hour. The sign of the margin follows the span, so -2.999999
    // gives -3.
    return std::trunc(span * unitsPerDay + (span < 0.0 ? -kHalfSecond : kHalfSecond));
}
} // namespace

// Works on the number alone and does not look at the status; the minute and second totals do the
// same.
double COleDateTimeSpan::GetTotalHours() const
{
    return TotalUnits(m_span, 24.0);
}

double COleDateTimeSpan::GetTotalMinutes() const
{
    return TotalUnits(m_span, 24.0 * 60.0);
}

double COleDateTimeSpan::GetTotalSeconds() const
{
    return TotalUnits(m_span, kSecondsPerDay);
}

namespace
{
// Spans read from a file may hold any bit pattern; out-of-range values are
// clamped rather than converted with undefined results.
long long ClampedInteger(double value)
{
    constexpr double kLimit = 9.0e15;
    // NaN must be caught first: both limit comparisons are false for it, and it would reach the
    // cast.
    if (std::isnan(value))
        return 0;
    if (value > kLimit)
        return static_cast<long long>(kLimit);
    if (value < -kLimit)
        return -static_cast<long long>(kLimit);
    return static_cast<long long>(value);
}

// The span in whole seconds, rounded to the nearest, halves away from zero.
long long SpanSeconds(double span)
{
    return ClampedInteger(std::round(span * kSecondsPerDay));
}
} // namespace

long COleDateTimeSpan::GetDays() const
{
    return static_cast<long>(ClampedInteger(std::trunc(m_span)));
}

// 1.5 days and 30 minutes are 131400 seconds, so 36 hours and, modulo 24, 12. Integer division and
// % keep the sign: -0.25 days is -21600 seconds and gives -6.
long COleDateTimeSpan::GetHours() const
{
    return static_cast<long>(SpanSeconds(m_span) / 3600 % 24);
}

long COleDateTimeSpan::GetMinutes() const
{
    return static_cast<long>(SpanSeconds(m_span) / 60 % 60);
}

long COleDateTimeSpan::GetSeconds() const
{
    return static_cast<long>(SpanSeconds(m_span) % 60);
}

// Reached from Combined when a status is not valid or the result is too long or NaN; CheckedSpan
// then settles the status.
COleDateTimeSpan COleDateTimeSpan::CombinedByStatus(double days, const COleDateTimeSpan& other) const
{
    return CheckedSpan(days, CombinedStatus(m_status, other.m_status));
}

COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan& dateSpan)
{
    *this = *this + dateSpan;
    return *this;
}

COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan& dateSpan)
{
    *this = *this - dateSpan;
    return *this;
}

// Combining with valid keeps an invalid or null status, and a product beyond the limit becomes
// invalid.
COleDateTimeSpan COleDateTimeSpan::operator*(double dFactor) const
{
    return CheckedSpan(m_span * dFactor, CombinedStatus(m_status, valid));
}

COleDateTimeSpan COleDateTimeSpan::operator/(double dDivisor) const
{
    // A zero divisor counts as an invalid operand, so a null span still gives null.
    const DateTimeSpanStatus status = CombinedStatus(m_status, dDivisor == 0.0 ? invalid : valid);
    // Divides only when the status is valid, which rules out a zero divisor.
    return CheckedSpan(status == valid ? m_span / dDivisor : 0.0, status);
}

COleDateTimeSpan& COleDateTimeSpan::operator*=(double dFactor)
{
    *this = *this * dFactor;
    return *this;
}

COleDateTimeSpan& COleDateTimeSpan::operator/=(double dDivisor)
{
    *this = *this / dDivisor;
    return *this;
}

CString COleDateTimeSpan::Format(const char* pFormat) const
{
    if (m_status == null)
        return CString();
    // m_span is public and may hold NaN or infinity under a valid status, so the number is tested
    // as well.
    if (m_status != valid || !std::isfinite(m_span))
        return CString("Invalid DateTimeSpan");
    // The sign is dropped for hours, minutes and seconds and appears only through %D: -1.25 with
    // "%D %H:%M" gives "-1 06:00".
    const long long seconds = std::llabs(SpanSeconds(m_span));
    CString out;
    for (const char* p = pFormat ? pFormat : ""; *p; ++p)
    {
        // Follows the same rules as AppendPattern for a final '%' and for '#', but with its own
        // set of codes.
        if (*p != '%' || !p[1])
        {
            out += *p;
            continue;
        }
        ++p;
        bool alternate = false;
        if (*p == '#' && p[1])
        {
            alternate = true;
            ++p;
        }
        switch (*p)
        {
        case 'D': AppendNumber(out, GetDays(), 1, true); break;
        case 'H': AppendNumber(out, seconds / 3600 % 24, 2, alternate); break;
        case 'M': AppendNumber(out, seconds / 60 % 60, 2, alternate); break;
        case 'S': AppendNumber(out, seconds % 60, 2, alternate); break;
        case '%': out += '%'; break;
        default:
            out += '%';
            if (alternate)
                out += '#';
            out += *p;
            break;
        }
    }
    return out;
}
