// Straightening the progress front line: every work whose turn it is gets
// its progress point moved onto the check date by stretching or shrinking
// its planned and actual durations; its remaining time stays.

#include <vector>

#include "engine/ScheduleMath.h"
#include "model/DateMath.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "platform/core/DocumentEvents.h"

namespace {

COleDateTimeSpan DoneOf(const CWork& work)
{
    return work.m_time.m_spanPlanDuration - work.m_time.m_spanRemaining;
}

COleDateTime ProgressPointOf(const CWork& work)
{
    return ScheduleMath::AddWorkTime(work, work.m_time.m_dtEarlyStart, DoneOf(work));
}

// A work is at the front when what it waits for has happened and nothing
// after it has moved on yet.
bool IsAtFront(const CWork& work)
{
    if (work.m_nType == CWork::typeAuxiliary)
        return false;
    for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i) {
        const CPreRelat* relation = work.m_arrPredecessors.GetAt(i);
        const CWork* predecessor = relation->m_pWork;
        if (predecessor == nullptr)
            continue;
        const int kind = ScheduleMath::RelationKind(relation->m_nType);
        if (kind == relationFS && !predecessor->m_time.m_bFinished)
            return false;
        if (kind == relationSS && !predecessor->m_time.m_bStarted)
            return false;
    }
    if (work.m_time.m_bFinished) {
        for (INT_PTR i = 0; i < work.m_arrSuccessors.GetSize(); ++i) {
            const CWork* successor = work.m_arrSuccessors.GetAt(i)->m_pWork;
            if (successor != nullptr && successor->m_time.m_bStarted)
                return false;
        }
    }
    return true;
}

// Moving the point back to the check date would leave no done time, or less
// than none.
bool WouldUndoProgress(const CWork& work, const COleDateTime& dtCheck)
{
    const COleDateTime point = ProgressPointOf(work);
    return dtCheck <= point && (point - dtCheck) >= DoneOf(work);
}

long long WholeHours(const COleDateTimeSpan& span)
{
    return static_cast<long long>(span.GetTotalDays() * 24.0 + 5.787037037037037e-6);
}

int PercentComplete(const CTimeInfo& time, int nUnit)
{
    int nPercent = 0;
    if (nUnit == DateMath::UNIT_DAY) {
        const long nRemaining = time.m_spanRemaining.GetDays();
        const long nPlanned = time.m_spanPlanDuration.GetDays();
        if (nPlanned == 0)
            return nRemaining == 0 ? 100 : 0;
        nPercent = static_cast<int>(100 - nRemaining * 100 / nPlanned);
    } else {
        const long long nRemaining = WholeHours(time.m_spanRemaining);
        const long long nPlanned = WholeHours(time.m_spanPlanDuration);
        if (nPlanned == 0)
            return nRemaining == 0 ? 100 : 0;
        nPercent = static_cast<int>(100.0 - static_cast<double>(nRemaining) * 100.0 / static_cast<double>(nPlanned));
    }
    // A remaining time longer than the plan would read as negative progress.
    return nPercent < 0 ? 0 : nPercent;
}

} // namespace

BOOL CBaseProject::UpdateProgressToFrontLine(COleDateTime dtCheck)
{
    std::vector<CWork*> works;
    for (INT_PTR i = 0; i < m_arrLines.GetSize(); ++i) {
        CLine* line = m_arrLines.GetAt(i);
        if (line == nullptr || line->m_bDeleted || !line->IsWorkArrow())
            continue;
        CWork* work = FindWork(static_cast<CWorkLine*>(line)->m_strWorkCode);
        if (work == nullptr || !IsAtFront(*work))
            continue;
        if (WouldUndoProgress(*work, dtCheck))
            return FALSE;
        works.push_back(work);
    }

    CBaseProject* root = m_pRootProject != nullptr ? m_pRootProject : this;
    auto* mainProject = dynamic_cast<CVelkoryject*>(root);
    IDocumentEvents* document = m_pDocument != nullptr ? m_pDocument : root->m_pDocument;
    for (CWork* work : works) {
        // Each adjustment reschedules the tree, so an earlier work's change
        // can move this work's early start: what was checked above may no
        // longer hold, and then the work keeps its durations.
        if (WouldUndoProgress(*work, dtCheck))
            continue;
        CTimeInfo& time = work->m_time;
        const COleDateTime point = ProgressPointOf(*work);
        if (dtCheck >= point) {
            const COleDateTimeSpan d = dtCheck - point;
            time.m_spanPlanDuration += d;
            time.m_spanActualDuration += d;
        } else {
            const COleDateTimeSpan d = point - dtCheck;
            time.m_spanPlanDuration -= d;
            time.m_spanActualDuration -= d;
            if (time.m_spanActualDuration.GetTotalDays() < 0.0)
                time.m_spanActualDuration = COleDateTimeSpan(0.0);
        }
        time.SetPercentComplete(PercentComplete(time, GetTimeUnit()));
        work->MarkNeedsLayout();

        if (mainProject != nullptr) {
            mainProject->CalculateSchedule();
            mainProject->Recalculate(TRUE);
        }
        if (document != nullptr) {
            document->UpdateAllViews(nullptr);
            document->SetModifiedFlag(TRUE);
        }
    }
    return TRUE;
}
