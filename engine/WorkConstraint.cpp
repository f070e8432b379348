// The dates a work offers its neighbours in the scheduling passes.

#include "engine/PassRules.h"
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
    const COleDateTimeSpan duration = ScheduleMath::Duration(*this);
    PassRules::OfferDates(
        m_time, [&](const COleDateTime& date) { return ScheduleMath::AddWorkTime(*this, date, duration); }, start,
        finish);
}
