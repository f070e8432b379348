#pragma once
// Small rules the scheduling passes share.

#include "model/BaseProject.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/PreRelat.h"
#include "model/Work.h"
#include "platform/core/OleDateTime.h"

namespace ScheduleMath {

// The duration a pass schedules: the actual one once the work has finished.
inline COleDateTimeSpan Duration(const CWork& work)
{
    return work.m_time.m_bFinished ? work.m_time.m_spanActualDuration : work.m_time.m_spanPlanDuration;
}

// The calendar of the work in its own project (its calendar code, else
// calendar "1", else plain calendar time in the project's unit).
const CCalendarData& CalendarOf(const CWork& work);

// A date moved by working time of the work's calendar; negative spans walk back.
inline COleDateTime AddWorkTime(const CWork& work, const COleDateTime& date, const COleDateTimeSpan& span)
{
    return CalendarOf(work).AddWorkingTime(date, span);
}

// A candidate replaces the current value only when strictly later (earlier).
inline void TakeLater(COleDateTime& current, const COleDateTime& candidate)
{
    if (candidate > current)
        current = candidate;
}
inline void TakeEarlier(COleDateTime& current, const COleDateTime& candidate)
{
    if (candidate < current)
        current = candidate;
}

// Relation types as the passes read them: a type outside the four is taken
// as finish-to-start, as it is shown.
inline int RelationKind(int nType)
{
    return nType == relationFF || nType == relationSF || nType == relationSS ? nType : relationFS;
}

inline CChildProject* AsSubProjectWork(CWork* pWork)
{
    return pWork->IsKindOf(RUNTIME_CLASS(CChildProject)) ? static_cast<CChildProject*>(pWork) : nullptr;
}

// Stores a computed date; a change means the work's drawing caches must be
// laid out again.
inline void StoreDate(CWork& work, COleDateTime& field, const COleDateTime& value)
{
    if (field != value)
        work.MarkNeedsLayout();
    field = value;
}

} // namespace ScheduleMath
