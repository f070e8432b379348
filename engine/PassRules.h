#pragma once
// What the scheduling passes share, whether they walk the works themselves
// (engine/SchedulingPasses.cpp) or a table of them (engine/ScheduleTable.cpp):
// the rules that bound dates and floats, and the calendars a pass walks.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/ScheduleMath.h"
#include "model/DateMath.h"

namespace PassRules {

// The running latest early finish starts just after the unset date, so that
// any real finish replaces it.
inline COleDateTime BeforeEveryFinish()
{
    return COleDateTime(100, 1, 1, 0, 0, 1);
}

// The running earliest late start starts after every real date.
inline COleDateTime AfterEveryStart()
{
    return COleDateTime(9999, 12, 31, 0, 0, 0);
}

// Start constraints that hold a work back in the forward pass, unless it has
// already started.
inline bool HoldsStartBack(int nConstraintType)
{
    return nConstraintType == CTimeInfo::constraintMustStartOn ||
           nConstraintType == CTimeInfo::constraintStartNoEarlierThan ||
           nConstraintType == CTimeInfo::constraintPlanStartOn;
}

inline void ApplyStartConstraint(bool bStarted, int nConstraintType, const COleDateTime& constraint,
                                 const COleDateTime& actualStart, COleDateTime& earlyStart)
{
    if (!bStarted) {
        if (HoldsStartBack(nConstraintType))
            ScheduleMath::TakeLater(earlyStart, constraint);
    } else {
        ScheduleMath::TakeLater(earlyStart, actualStart);
    }
}

// A work is critical when its total float is under half a day in a day
// project and under half an hour in an hour project. Floats are compared in
// whole seconds, so a float of exactly 12 hours is never taken for a hair less.
inline bool IsCriticalFloat(const COleDateTimeSpan& totalFloat, int nTimeUnit)
{
    const long long threshold = nTimeUnit == DateMath::UNIT_HOUR ? 30LL * 60 : 12LL * 3600;
    return std::llround(totalFloat.m_span * 86400.0) < threshold;
}

// A negative free float becomes 0; it never exceeds the room to the late
// finish, which wins even when a constraint made that room negative.
inline COleDateTimeSpan BoundFreeFloat(COleDateTimeSpan freeFloat, const COleDateTime& earlyFinish,
                                       const COleDateTime& lateFinish)
{
    if (freeFloat < COleDateTimeSpan(0.0))
        freeFloat = COleDateTimeSpan(0.0);
    const COleDateTimeSpan room = lateFinish - earlyFinish;
    if (freeFloat > room)
        freeFloat = room;
    return freeFloat;
}

// The dates a work offers its neighbours (CWork::ApplyConstraint) from the
// fields of its time record: a CTimeInfo, or anything with fields of the
// same names. finishAfter(start) is the finish of the work started then.
template <class Time, class FinishAfter>
void OfferDates(const Time& time, FinishAfter&& finishAfter, COleDateTime& start, COleDateTime& finish)
{
    const auto inWindow = [&time](const COleDateTime& date) {
        return time.m_dtEarlyStart <= date && date <= time.m_dtLateStart;
    };
    const auto startAt = [&](const COleDateTime& date) {
        start = date;
        finish = finishAfter(date);
    };

    if (time.m_bStarted && inWindow(time.m_dtActualStart)) {
        startAt(time.m_dtActualStart);
        return;
    }
    switch (time.m_nConstraintType) {
    case CTimeInfo::constraintPlanStartOn:
    case CTimeInfo::constraintMustStartOn:
        if (inWindow(time.m_dtConstraint)) {
            startAt(time.m_dtConstraint);
            return;
        }
        break;
    case CTimeInfo::constraintFinishNoLaterThan:
    case CTimeInfo::constraintStartNoEarlierThan:
        if (inWindow(time.m_dtConstraint)) {
            // A planned start in the window wins over the constraint date.
            startAt(inWindow(time.m_dtPlanStart) ? time.m_dtPlanStart : time.m_dtConstraint);
            return;
        }
        break;
    default:
        break;
    }
    if (inWindow(time.m_dtPlanStart)) {
        startAt(time.m_dtPlanStart);
        return;
    }
    start = time.m_dtEarlyStart;
    finish = time.m_dtEarlyFinish;
}

// The calendars one pass walks through, each made ready once and found by
// the work's project and calendar code (which decide its calendar) instead
// of a lookup by code for every date. A walk is a pure function of its date
// and span, so recent answers are kept: every work of a forward pass starts
// with a walk from the plan start, and ends with the walk from its start
// that one of its predecessors' candidates has mostly just made.
class PassCalendars {
public:
    class Walk {
    public:
        explicit Walk(const CCalendarData& calendar) : m_walk(calendar) {}

        COleDateTime Add(const COleDateTime& date, const COleDateTimeSpan& span)
        {
            Slot& slot = m_slots[Home(date, span)];
            if (slot.used && Same(slot.date, date) && Same(slot.span, span))
                return slot.result;
            slot = Slot{true, date, span, m_walk.AddWorkingTime(date, span)};
            return slot.result;
        }

    private:
        struct Slot {
            bool used = false;
            COleDateTime date;
            COleDateTimeSpan span;
            COleDateTime result;
        };
        static constexpr std::size_t kSlots = 64;

        static std::uint64_t Bits(double value)
        {
            std::uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            return bits;
        }
        // Bit for bit, so that every date and span keeps its own answer.
        static bool Same(const COleDateTime& a, const COleDateTime& b)
        {
            return Bits(a.m_dt) == Bits(b.m_dt) && a.m_status == b.m_status;
        }
        static bool Same(const COleDateTimeSpan& a, const COleDateTimeSpan& b)
        {
            return Bits(a.m_span) == Bits(b.m_span) && a.m_status == b.m_status;
        }
        static std::size_t Home(const COleDateTime& date, const COleDateTimeSpan& span)
        {
            const std::uint64_t mixed = (Bits(date.m_dt) ^ (Bits(span.m_span) * 0x9E3779B97F4A7C15ULL)) *
                                        0xC2B2AE3D27D4EB4FULL;
            return static_cast<std::size_t>(mixed >> 58) & (kSlots - 1);
        }

        CWorkingTimeWalk m_walk;
        Slot m_slots[kSlots];
    };

    Walk& Of(const CWork& work)
    {
        const CBaseProject* pProject = work.GetOwnerProject();
        const CString& code = work.m_strCalendarCode;
        if (m_pLast != nullptr && m_pLast->pProject == pProject && m_pLast->code == code)
            return *m_pLast->walk;
        for (Entry& entry : m_entries) {
            if (entry.pProject == pProject && entry.code == code) {
                m_pLast = &entry;
                return *entry.walk;
            }
        }
        const CCalendarData& calendar = ScheduleMath::CalendarOf(work);
        std::shared_ptr<Walk> walk;
        for (const Entry& entry : m_entries)
            if (entry.pCalendar == &calendar)
                walk = entry.walk;
        if (!walk)
            walk = std::make_shared<Walk>(calendar);
        m_entries.push_back(Entry{pProject, code, &calendar, walk});
        m_pLast = &m_entries.back();
        return *walk;
    }

private:
    struct Entry {
        const CBaseProject* pProject;
        CString code;
        const CCalendarData* pCalendar;
        std::shared_ptr<Walk> walk;
    };
    std::vector<Entry> m_entries;
    Entry* m_pLast = nullptr;
};

} // namespace PassRules
