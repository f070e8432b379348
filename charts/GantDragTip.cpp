/*
 * Builds the texts shown during an edit drag from the work's stored times and the date under the
 * pointer, without changing the work. The finish-edge and front-point cases measure through
 * CountWorkDoneUntil once the pointer has moved.
 */
#include "charts/GantDragTip.h"

#include "charts/GantHitInfo.h"
#include "charts/GantUnitText.h"
#include "model/BaseProject.h"
#include "model/Work.h"

COleDateTimeSpan CountWorkDoneUntil(const CWork& work, const COleDateTime& date)
{
    const COleDateTime& start = work.m_time.m_dtEarlyStart;
    const CBaseProject* owner = work.GetOwnerProject();
    // A work without an owner has no calendars to count in, so it reports no time done.
    if (owner == nullptr || date <= start)
        return COleDateTimeSpan(0.0);
    return owner->CountWorkingTime(work.GetCalendarCode(), start, date);
}

BOOL MakeGantDragTip(const CWork& work, int nKind, const COleDateTime& date, bool bAtPress, int nTimeUnit,
                     CGantDragTip& tip)
{
    // Both FALSE returns happen before any text is written, so tip keeps its former contents.
    if (!IsGantKnownUnit(nTimeUnit))
        return FALSE;
    const CTimeInfo& time = work.m_time;
    CString* t = tip.texts;
    switch (nKind) {
    case BAR_START_EDGE:
        t[3] = FormatGantDate(date, nTimeUnit);
        t[4] = FormatGantFinish(bAtPress ? time.m_dtEarlyFinish : date + time.m_spanPlanDuration, nTimeUnit);
        t[5] = FormatGantSpan(time.m_spanPlanDuration, nTimeUnit);
        break;
    case BAR_FINISH_EDGE:
        t[3] = FormatGantDate(time.m_dtEarlyStart, nTimeUnit);
        t[4] = FormatGantFinish(date, nTimeUnit);
        t[5] = FormatGantSpan(bAtPress ? time.m_spanPlanDuration : CountWorkDoneUntil(work, date), nTimeUnit);
        break;
    case BAR_FRONT_POINT: {
        // With 10 days planned and 4 working days up to the pointer, 6 remain.
        const COleDateTimeSpan remaining =
            bAtPress ? time.m_spanRemaining : time.m_spanPlanDuration - CountWorkDoneUntil(work, date);
        t[0] = "计划时间 ";
        t[1] = "剩余时间 ";
        t[2] = "完成率";
        t[3] = FormatGantSpan(time.m_spanPlanDuration, nTimeUnit);
        t[4] = FormatGantSpan(remaining, nTimeUnit);
        t[5].Format("%d%%", GantCompletionPercent(time.m_spanPlanDuration, remaining, nTimeUnit));
        return TRUE;
    }
    default:
        return FALSE;
    }
    // Only the two edge drags get here and share these captions; the front-point case has set its
    // own and returned.
    t[0] = "开始时间 ";
    t[1] = "结束时间 ";
    t[2] = "计划时间 ";
    return TRUE;
}
