// The forward and backward passes of the critical-path calculation.
//
// Durations move dates through working time of each work's own calendar;
// lags are added in plain calendar time. Finishes are exclusive: the first
// instant after the last working unit. Both passes walk the work order, so a
// project whose order is incomplete (a loop) schedules only the ordered works.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/ScheduleMath.h"
#include "engine/WorkPrefetch.h"
#include "model/DateMath.h"
#include "model/WorkLine.h"

using namespace ScheduleMath;

namespace {

// The running latest early finish starts just after the unset date, so that
// any real finish replaces it.
COleDateTime BeforeEveryFinish()
{
    return COleDateTime(100, 1, 1, 0, 0, 1);
}

// The running earliest late start starts after every real date.
COleDateTime AfterEveryStart()
{
    return COleDateTime(9999, 12, 31, 0, 0, 0);
}

// Start constraints that hold a work back in the forward pass, unless it has
// already started.
bool HoldsStartBack(int nConstraintType)
{
    return nConstraintType == CTimeInfo::constraintMustStartOn ||
           nConstraintType == CTimeInfo::constraintStartNoEarlierThan ||
           nConstraintType == CTimeInfo::constraintPlanStartOn;
}

void ApplyStartConstraint(const CTimeInfo& time, COleDateTime& earlyStart)
{
    if (!time.m_bStarted) {
        if (HoldsStartBack(time.m_nConstraintType))
            TakeLater(earlyStart, time.m_dtConstraint);
    } else {
        TakeLater(earlyStart, time.m_dtActualStart);
    }
}

// A work is critical when its total float is under half a day in a day
// project and under half an hour in an hour project. Floats are compared in
// whole seconds, so a float of exactly 12 hours is never taken for a hair less.
bool IsCriticalFloat(const COleDateTimeSpan& totalFloat, int nTimeUnit)
{
    const long long threshold = nTimeUnit == DateMath::UNIT_HOUR ? 30LL * 60 : 12LL * 3600;
    return std::llround(totalFloat.m_span * 86400.0) < threshold;
}

void StoreFreeFloat(CWork& work, const COleDateTimeSpan& freeFloat)
{
    if (work.m_time.m_spanFreeFloat != freeFloat)
        work.MarkNeedsLayout();
    work.m_time.m_spanFreeFloat = freeFloat;
}

// A negative free float becomes 0; it never exceeds the room to the late
// finish, which wins even when a constraint made that room negative.
COleDateTimeSpan BoundFreeFloat(COleDateTimeSpan freeFloat, const CTimeInfo& time, const COleDateTime& lateFinish)
{
    if (freeFloat < COleDateTimeSpan(0.0))
        freeFloat = COleDateTimeSpan(0.0);
    const COleDateTimeSpan room = lateFinish - time.m_dtEarlyFinish;
    if (freeFloat > room)
        freeFloat = room;
    return freeFloat;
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
        const CCalendarData& calendar = CalendarOf(work);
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

// The backward pass hands each work's critical flag to its arrow, another
// object far from the work: first the arrow's place in the lines array is
// asked for, then, once that has arrived, the arrow.
void PrefetchWorkArrows(const CWorkPtrArray& order, const CLineArray& lines, INT_PTR nPosition)
{
    auto lineIndex = [&](INT_PTR k) {
        if (k < 0 || k >= order.GetSize())
            return -1;
        const int nLine = static_cast<const CWork*>(order.GetData()[k])->m_nLineIndex;
        return nLine < lines.GetSize() ? nLine : -1;
    };
    const int nMiddle = lineIndex(nPosition - WorkPrefetch::kAhead * 2 / 3);
    if (nMiddle >= 0)
        WorkPrefetch::Line(&lines.GetData()[nMiddle]);
    const int nNear = lineIndex(nPosition - WorkPrefetch::kAhead / 3);
    if (nNear >= 0)
        WorkPrefetch::Line(lines.GetData()[nNear]);
}

} // namespace

COleDateTime CBaseProject::ForwardPass()
{
    const COleDateTime planStart = m_planInfo.GetPlanStart();
    COleDateTime latest = BeforeEveryFinish();
    PassCalendars calendars;
    for (INT_PTR i = 0; i < m_arrWorkOrder.GetSize(); ++i) {
        WorkPrefetch::Ahead(m_arrWorkOrder, i, 1, true);
        CWork& work = *m_arrWorkOrder.GetAt(i);
        CTimeInfo& time = work.m_time;

        if (CChildProject* pChild = AsSubProjectWork(&work)) {
            // A sub-project starts after its predecessors' finishes and starts
            // only; its own works decide when it ends.
            COleDateTime earlyStart = planStart;
            for (INT_PTR r = 0; r < work.m_arrPredecessors.GetSize(); ++r) {
                const CPreRelat* pRelation = work.m_arrPredecessors.GetAt(r);
                if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                    continue;
                COleDateTime start, finish;
                pRelation->m_pWork->ApplyConstraint(start, finish);
                switch (RelationKind(pRelation->m_nType)) {
                case relationFS:
                    TakeLater(earlyStart, finish + pRelation->m_spanLag);
                    break;
                case relationSS:
                    TakeLater(earlyStart, start + pRelation->m_spanLag);
                    break;
                default:
                    break;
                }
            }
            ApplyStartConstraint(time, earlyStart);
            StoreDate(work, time.m_dtEarlyStart, earlyStart);
            CBaseProject& sub = *pChild->GetSubProject();
            sub.m_planInfo.SetPlanStart(earlyStart);
            StoreDate(work, time.m_dtEarlyFinish, sub.ForwardPass());
            time.m_spanPlanDuration = time.m_dtEarlyFinish - earlyStart;
            TakeLater(latest, time.m_dtEarlyFinish);
            continue;
        }

        if (work.m_nType == CWork::typeAuxiliary) {
            // Auxiliary works take no time of their own; they are stretched
            // between their neighbours afterwards.
            time.m_spanPlanDuration = COleDateTimeSpan(0.0);
            time.m_spanActualDuration = COleDateTimeSpan(0.0);
        }
        const COleDateTimeSpan duration = Duration(work);
        PassCalendars::Walk& calendar = calendars.Of(work);
        COleDateTime earlyStart = planStart;
        COleDateTime earlyFinish = calendar.Add(planStart, duration);
        for (INT_PTR r = 0; r < work.m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* pRelation = work.m_arrPredecessors.GetAt(r);
            if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                continue;
            COleDateTime start, finish;
            pRelation->m_pWork->ApplyConstraint(start, finish);
            const COleDateTimeSpan& lag = pRelation->m_spanLag;
            COleDateTime startCandidate, finishCandidate;
            switch (RelationKind(pRelation->m_nType)) {
            case relationFS:
                startCandidate = finish + lag;
                finishCandidate = calendar.Add(startCandidate, duration);
                break;
            case relationSS:
                startCandidate = start + lag;
                finishCandidate = calendar.Add(startCandidate, duration);
                break;
            case relationFF:
                finishCandidate = finish + lag;
                startCandidate = calendar.Add(finishCandidate, -duration);
                break;
            default: // relationSF
                finishCandidate = start + lag;
                startCandidate = calendar.Add(finishCandidate, -duration);
                break;
            }
            TakeLater(earlyStart, startCandidate);
            TakeLater(earlyFinish, finishCandidate);
        }
        ApplyStartConstraint(time, earlyStart);
        time.m_nStartLevel = 0;
        time.m_nEndLevel = time.m_nLevelSpan;
        TakeLater(earlyFinish, calendar.Add(earlyStart, duration));
        // A finish constraint stretches the work: its start does not move.
        if (time.m_nConstraintType == CTimeInfo::constraintFinishNoEarlierThan ||
            time.m_nConstraintType == CTimeInfo::constraintMustFinishOn)
            TakeLater(earlyFinish, time.m_dtConstraint);
        StoreDate(work, time.m_dtEarlyStart, earlyStart);
        StoreDate(work, time.m_dtEarlyFinish, earlyFinish);
        TakeLater(latest, earlyFinish);
    }
    TakeLater(latest, planStart);
    return latest;
}

COleDateTime CBaseProject::BackwardPass()
{
    const COleDateTime planEnd = m_planInfo.GetPlanEnd();
    COleDateTime earliest = AfterEveryStart();
    PassCalendars calendars;
    for (INT_PTR i = m_arrWorkOrder.GetSize() - 1; i >= 0; --i) {
        WorkPrefetch::Ahead(m_arrWorkOrder, i, -1, false);
        PrefetchWorkArrows(m_arrWorkOrder, m_arrLines, i);
        CWork& work = *m_arrWorkOrder.GetAt(i);
        CTimeInfo& time = work.m_time;
        const COleDateTimeSpan duration = Duration(work);
        COleDateTime lateFinish = planEnd;
        COleDateTimeSpan freeFloat = planEnd - time.m_dtEarlyFinish;
        CChildProject* pChild = AsSubProjectWork(&work);
        // A sub-project's dates come from its own works, never from a walk.
        PassCalendars::Walk* calendar = pChild == nullptr ? &calendars.Of(work) : nullptr;

        for (INT_PTR r = 0; r < work.m_arrSuccessors.GetSize(); ++r) {
            const CPosRelat* pRelation = work.m_arrSuccessors.GetAt(r);
            if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                continue;
            const CWork& successor = *pRelation->m_pWork;
            COleDateTime start, finish;
            successor.ApplyConstraint(start, finish);
            const COleDateTimeSpan& lag = pRelation->m_spanLag;
            COleDateTime finishCandidate = lateFinish;
            COleDateTimeSpan floatCandidate;
            switch (RelationKind(pRelation->m_nType)) {
            case relationFS:
                finishCandidate = successor.m_time.m_dtLateStart - lag;
                floatCandidate = (start - lag) - time.m_dtEarlyFinish;
                break;
            case relationFF:
                finishCandidate = successor.m_time.m_dtLateFinish - lag;
                floatCandidate = (finish - lag) - time.m_dtEarlyFinish;
                break;
            case relationSS:
                // A sub-project's finish is not bound by its successors'
                // starts, and it keeps no free float over them.
                if (pChild == nullptr) {
                    finishCandidate = calendar->Add(successor.m_time.m_dtLateStart - lag, duration);
                    floatCandidate = (start - lag) - time.m_dtEarlyStart;
                }
                break;
            default: // relationSF
                if (pChild == nullptr) {
                    finishCandidate = calendar->Add(successor.m_time.m_dtLateFinish - lag, duration);
                    floatCandidate = (finish - lag) - time.m_dtEarlyStart;
                }
                break;
            }
            TakeEarlier(lateFinish, finishCandidate);
            if (floatCandidate < freeFloat)
                freeFloat = floatCandidate;
        }
        TakeEarlier(lateFinish, planEnd);
        if (time.m_nConstraintType == CTimeInfo::constraintMustFinishOn)
            TakeLater(lateFinish, time.m_dtConstraint);

        if (pChild != nullptr) {
            StoreDate(work, time.m_dtLateFinish, lateFinish);
            StoreFreeFloat(work, BoundFreeFloat(freeFloat, time, lateFinish));
            time.m_spanTotalFloat = lateFinish - time.m_dtEarlyFinish;
            CBaseProject& sub = *pChild->GetSubProject();
            sub.m_planInfo.m_dtPlanEnd = lateFinish;
            COleDateTime lateStart = sub.BackwardPass();
            // An embedded project without works reports no late start at
            // all; its work then starts as late as it finishes.
            if (sub.m_arrWorkOrder.GetSize() == 0)
                lateStart = lateFinish;
            StoreDate(work, time.m_dtLateStart, lateStart);
            TakeEarlier(earliest, time.m_dtLateStart);
            continue;
        }

        StoreDate(work, time.m_dtLateFinish, lateFinish);
        COleDateTime lateStart = calendar->Add(lateFinish, -duration);
        TakeLater(lateStart, time.m_dtEarlyStart);
        if (time.m_nConstraintType == CTimeInfo::constraintStartNoLaterThan && lateStart > time.m_dtConstraint &&
            time.m_dtConstraint > time.m_dtEarlyStart)
            lateStart = time.m_dtConstraint;
        StoreFreeFloat(work, BoundFreeFloat(freeFloat, time, lateFinish));
        StoreDate(work, time.m_dtLateStart, lateStart);
        time.m_spanTotalFloat = lateFinish - time.m_dtEarlyFinish;
        work.m_nCritical = IsCriticalFloat(time.m_spanTotalFloat, GetTimeUnit()) ? 1 : 0;
        if (time.m_nConstraintType == CTimeInfo::constraintAsLateAsPossible) {
            StoreDate(work, time.m_dtEarlyStart, lateStart);
            StoreDate(work, time.m_dtEarlyFinish, lateFinish);
        }
        const int nLine = work.GetLineIndex();
        if (nLine >= 0 && nLine < m_arrLines.GetSize()) {
            CLine* pLine = m_arrLines.GetAt(nLine);
            if (pLine != nullptr && pLine->IsKindOf(RUNTIME_CLASS(CWorkLine)))
                static_cast<CWorkLine*>(pLine)->m_bCritical = work.m_nCritical;
        }
        TakeEarlier(earliest, lateStart);
    }
    return earliest;
}
