#pragma once
// A working calendar: which days and hours are working time, and walks through
// working time. Every work names one by its calendar code.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/OwnedArray.h"
#include "model/SpacialDay.h"
#include "model/TimePeriod.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrMap.h"

class CArchive;

using CSpacialDayArray = COwnedArray<CSpacialDay>;

class CCalendarData : public CObject {
    DECLARE_SERIAL(CCalendarData)
public:
    // Unit modes, equal to the project's time-unit word.
    enum { unitHour = 0, unitDay = 1 };

    CCalendarData();
    CCalendarData(const CCalendarData& other);
    CCalendarData& operator=(const CCalendarData& other);
    ~CCalendarData() override;

    void Serialize(CArchive& ar) override;

    // The special day of that date decides, else the week pattern of the
    // date's week parity.
    BOOL IsWorkingDay(const COleDateTime& date) const;
    // A working day and a working hour of the day.
    BOOL IsWorkingHour(const COleDateTime& date) const;

    // Working units from start up to end, as a span (days, or hours in an
    // hour calendar); -1 day when the end lies before the start.
    COleDateTimeSpan CountWorkingTime(const COleDateTime& start, const COleDateTime& end) const;
    // The date moved by a span of working time: forward for a positive span,
    // with the result the first instant after the last counted unit; backward
    // for a negative one, landing after the working unit that precedes the
    // counted ones.
    COleDateTime AddWorkingTime(const COleDateTime& date, const COleDateTimeSpan& span) const;
    // Replaces the periods with the runs of working time between start and
    // end, counted in hours when bByHours is set and this is an hour calendar.
    void GetWorkingPeriods(const COleDateTime& start, const COleDateTime& end, CTimePeriodArray& periods,
                           BOOL bByHours) const;

    void SetRange(const COleDateTime& start, const COleDateTimeSpan& length);

    // Whether any unit can ever be working in the calendar's unit mode; a
    // calendar without one makes the walks move in plain calendar time.
    BOOL HasWorkingUnits() const;

    // Week parity of the week holding the day (weeks run Sunday to Saturday;
    // the week of 1990-01-01 has parity 1), which names the week pattern.
    static int GetWeekParity(const COleDateTime& date);

    DWORD m_nVersion = 1;
    int m_nUnitMode = unitDay;
    CString m_strCode;
    CString m_strName;
    COleDateTime m_dtRangeStart;
    COleDateTimeSpan m_spanRange;
    COleDateTime m_dtUnnamed; // stored and copied only
    int m_nHourFlags[24];
    CSpacialDayArray m_arrSpecialDays;
    // [pattern][weekday], Sunday first; non-zero = working.
    int m_nWeekPatterns[2][7];

private:
    bool IsWorkingDayIndex(long long day) const;
    bool IsWorkingSecond(long long second, bool bHours) const;
};

// A calendar's rules made ready for many walks: the special days sorted
// once (the first of a date in array order decides), the two week patterns
// unrolled into one two-week cycle, and whether any unit can work. Its
// answers are the calendar's own to the bit; the calendar must not change
// while a walk made from it is in use.
class CWorkingTimeWalk {
public:
    explicit CWorkingTimeWalk(const CCalendarData& calendar);

    // CCalendarData::AddWorkingTime of the calendar.
    COleDateTime AddWorkingTime(const COleDateTime& date, const COleDateTimeSpan& span) const;
    // CCalendarData::GetWorkingPeriods of the calendar.
    void GetWorkingPeriods(const COleDateTime& start, const COleDateTime& end, CTimePeriodArray& periods,
                           BOOL bByHours) const;

    // Whether the unit of the calendar's unit mode (or a day, when
    // bHours is false) that begins at this second is working.
    bool IsWorkingUnit(long long second, bool bHours) const;

private:
    struct Special {
        long long day;
        bool working;
    };
    bool IsWorkingDay(long long day) const;
    // Index of the first special day on or after the day.
    std::size_t FirstSpecialFrom(long long day) const;
    COleDateTime AddWorkingDays(double linStart, long long first, long long n) const;
    int CycledForward(int phase, int n) const;
    int CycledBackward(int phase, int n) const;
    // Walks of up to this many days take their length from the cycle once
    // the walk has been asked often enough to be worth the table.
    static constexpr int kCycledDays = 64;
    static constexpr int kWalksBeforeCycling = 8;
    mutable std::vector<std::int16_t> m_cycledSteps;
    mutable int m_nDayWalks = 0;
    COleDateTime AddWorkingHours(double linStart, long long first, long long n) const;

    std::vector<Special> m_special;
    // Working flag of each day by the day number modulo 14.
    bool m_cycle[14];
    bool m_hourWorking[24];
    bool m_bHours;
    bool m_bAnyWorkingUnit;
};

// Calendars by code; the project that holds the map owns the calendars.
using CCalendarMap = CTypedPtrMap<CMapStringToOb, CString, CCalendarData*>;
