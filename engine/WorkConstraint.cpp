// The dates a work offers its neighbours in the scheduling passes.

#include "engine/ScheduleMath.h"

namespace ScheduleMath {

const CCalendarData& CalendarOf(const CWork& work)
{
    if (const CBaseProject* pProject = work.GetOwnerProject())
        return pProject->ResolveCalendar(work.GetCalendarCode());
    // A work outside any project has no calendars to look at.
    static const CCalendarData plainDays;
    return plainDays;
}

} // namespace ScheduleMath

// The window is [early start, late start] as the work holds it now: in the
// forward pass the early start is this pass's and the late start the
// previous backward pass's. A date the planner fixed (actual start, a start
// constraint, the planned start) counts only while it lies in that window.
void CWork::ApplyConstraint(COleDateTime& start, COleDateTime& finish) const
{
    const CTimeInfo& time = m_time;
    const auto inWindow = [&time](const COleDateTime& date) {
        return time.m_dtEarlyStart <= date && date <= time.m_dtLateStart;
    };
    const COleDateTimeSpan duration = ScheduleMath::Duration(*this);
    const auto startAt = [&](const COleDateTime& date) {
        start = date;
        finish = ScheduleMath::AddWorkTime(*this, date, duration);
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
