#include "charts/BarSegments.h"

#include "model/BarSegment.h"
#include "model/BaseProject.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/TimePeriod.h"
#include "model/Work.h"
#include "model/WorkExtraList.h"

void BuildBarSegments(const CWork& work, CWorkExtraList& record, const CCalendar& scale, BOOL bRestDays,
                      const CBaseProject* pFallbackOwner)
{
    CBarSegmentArray& pieces = record.m_arrSegments;
    pieces.DeleteAll();
    const CTimeInfo& time = work.m_time;
    auto x = [&scale](const COleDateTime& date) { return scale.DateToX(date, FALSE); };
    auto add = [&pieces](int xFrom, int xTo, int nKind) { pieces.Add(new CBarSegment(xFrom, xTo, nKind, 0)); };

    const int xES = x(time.m_dtEarlyStart);
    const int xEF = x(time.m_dtEarlyFinish);
    const int xLS = x(time.m_dtLateStart);
    const int xLF = x(time.m_dtLateFinish);
    if (xLS < xES)
        add(xLS, xES, CBarSegment::kindFloat);
    if (xEF < xLF)
        add(xEF, xLF, CBarSegment::kindFloat);

    if (!bRestDays) {
        add(xES, xEF, CBarSegment::kindWorking);
        return;
    }
    const CBaseProject* owner = work.GetOwnerProject() != nullptr ? work.GetOwnerProject() : pFallbackOwner;
    if (owner == nullptr)
        return;
    CTimePeriodArray runs;
    owner->ResolveCalendar(work.GetCalendarCode())
        .GetWorkingPeriods(time.m_dtEarlyStart, time.m_dtEarlyFinish, runs, scale.GetUnit() == CCalendar::unitHour);
    const INT_PTR count = runs.GetSize();
    if (count == 0)
        return;
    if (time.m_dtEarlyStart < runs.GetAt(0)->m_dtStart)
        add(xES, x(runs.GetAt(0)->m_dtStart), CBarSegment::kindRest);
    for (INT_PTR j = 0; j < count; ++j) {
        const CTimePeriod* run = runs.GetAt(j);
        add(x(run->m_dtStart), x(run->m_dtEnd), CBarSegment::kindWorking);
        if (j > 0)
            add(x(runs.GetAt(j - 1)->m_dtEnd), x(run->m_dtStart), CBarSegment::kindRest);
    }
    if (runs.GetAt(count - 1)->m_dtEnd < time.m_dtEarlyFinish)
        add(x(runs.GetAt(count - 1)->m_dtEnd), xEF, CBarSegment::kindRest);
}
