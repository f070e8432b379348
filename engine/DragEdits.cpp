// The drag edits of the diagrams: a work's planned duration, its start and
// its progress. Each writes the work's time fields and ends with the main
// project's recalculation and one undo snapshot; a drag that would change
// nothing, or that is not allowed, is refused silently.

#include <cmath>

#include "engine/EditSupport.h"
#include "model/BaseProject.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"

namespace {

// Percent complete from the planned and remaining time, in whole days or
// whole hours of the project's unit. A planned time shorter than one unit
// leaves nothing to divide by: then the work is done (100) when nothing
// remains, else not begun (0).
int PercentComplete(const CTimeInfo& time, int unit)
{
    const COleDateTimeSpan& planned = time.m_spanPlanDuration;
    const COleDateTimeSpan& remaining = time.m_spanRemaining;
    if (unit == 1) {
        const long long p = static_cast<long long>(std::trunc(planned.m_span));
        const long long r = static_cast<long long>(std::trunc(remaining.m_span));
        if (p == 0)
            return remaining.m_span <= 0.0 ? 100 : 0;
        return static_cast<int>(100 - (r * 100) / p);
    }
    // A few tenths of a second keep 24 x days from landing just below a
    // whole hour.
    auto hours = [](const COleDateTimeSpan& span) { return std::trunc(span.m_span * 24.0 + 5.787037037037037e-6); };
    const double p = hours(planned);
    if (p == 0.0)
        return remaining.m_span <= 0.0 ? 100 : 0;
    return static_cast<int>(std::trunc(100.0 - (hours(remaining) * 100.0) / p));
}

} // namespace

BOOL CBaseProject::SetWorkDurationByDrag(const CString& strCode, const COleDateTimeSpan& duration)
{
    CWork* work = FindWork(strCode);
    if (work == nullptr)
        return FALSE;
    CTimeInfo& time = work->m_time;
    if (duration == time.m_spanPlanDuration || time.m_bFinished)
        return FALSE;
    const COleDateTimeSpan done = time.m_spanPlanDuration - time.m_spanRemaining;
    time.m_spanPlanDuration = duration;
    if (time.m_bStarted)
        time.m_spanRemaining = done < duration ? duration - done : COleDateTimeSpan(0.0);
    else
        time.m_spanRemaining = duration;
    time.m_nPercentComplete = PercentComplete(time, GetTimeUnit());
    EditSupport::FinishEdit(*this, true);
    return TRUE;
}

BOOL CBaseProject::SetWorkStartByDrag(const CString& strCode, const COleDateTime& dtStart)
{
    CWork* work = FindWork(strCode);
    if (work == nullptr)
        return FALSE;
    CTimeInfo& time = work->m_time;
    if (time.m_bStarted || dtStart == time.m_dtPlanStart)
        return FALSE;
    if (time.m_nConstraintType == CTimeInfo::constraintPlanStartOn && time.m_dtConstraint == dtStart)
        return FALSE;
    // Only the constraint: the forward pass moves the work.
    time.m_nConstraintType = CTimeInfo::constraintPlanStartOn;
    time.m_dtConstraint = dtStart;
    EditSupport::FinishEdit(*this, true);
    return TRUE;
}

BOOL CBaseProject::SetWorkProgressByDrag(const CString& strCode, const COleDateTimeSpan& done)
{
    CWork* work = FindWork(strCode);
    if (work == nullptr)
        return FALSE;
    CTimeInfo& time = work->m_time;

    // A started successor tied start to start must not be shown as having
    // begun before its lag after this work's start.
    if (work->m_nLineIndex >= 0 && work->m_nLineIndex < m_arrLines.GetSize()) {
        const CNode* from = m_arrLines.GetAt(work->m_nLineIndex)->GetFromNode();
        for (INT_PTR i = 0; from != nullptr && i < from->GetOutLineCount(); ++i) {
            const CLine* line = from->m_arrOutLines.GetAt(i);
            if (line->m_bDeleted || !line->IsDummy())
                continue;
            const auto* relat = static_cast<const CRelatLine*>(line);
            if (relat->m_nType != relationSS)
                continue;
            // A join node gathers lines of several projects.
            const CBaseProject* owner = relat->m_pProject != nullptr ? relat->m_pProject : this;
            for (INT_PTR r = 0; r < relat->m_arrRecords.GetSize(); ++r) {
                const CWork* successor = owner->FindWork(relat->m_arrRecords.GetAt(r)->m_strSuccessorCode);
                if (successor != nullptr && successor->m_time.m_bStarted && done < relat->m_spanLag)
                    return FALSE;
            }
        }
    }
    // Dragged before the work's start: nothing done, not a negative amount.
    COleDateTimeSpan recorded = done.m_span < 0.0 ? COleDateTimeSpan(0.0) : done;
    if (recorded == time.m_spanPlanDuration - time.m_spanRemaining)
        return FALSE;

    time.m_bFinished = 0;
    if (recorded > time.m_spanPlanDuration)
        recorded = time.m_spanPlanDuration;
    time.m_spanRemaining = time.m_spanPlanDuration - recorded;
    time.m_spanActualDuration = recorded;
    time.m_bStarted = 1;
    time.m_dtActualStart = time.m_dtEarlyStart;
    if (recorded == time.m_spanPlanDuration) {
        time.m_bFinished = 1;
        time.m_dtActualFinish = time.m_dtEarlyFinish;
    }
    time.m_nPercentComplete = PercentComplete(time, GetTimeUnit());
    if (time.m_nPercentComplete == 0)
        time.m_bStarted = 0;
    EditSupport::FinishEdit(*this, true);
    return TRUE;
}
