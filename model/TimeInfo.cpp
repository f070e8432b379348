/*
 * Stores, loads and compares the dates, spans and progress of one work, and converts finish dates
 * between the stored and the shown form. The finish getters and setters go through ShownFinish and
 * StoreFinish, which shift by one time unit in opposite directions, and finish-type constraints
 * use the same pair. Code that reads the finish fields directly gets the stored form, one unit
 * later than what is shown.
 */
#include "model/TimeInfo.h"

#include "model/DateMath.h"
#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CTimeInfo, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The comparison is exact, without tolerance, so spans that differ only by rounding count as
// different. SameDate works the same way.
bool SameSpan(const COleDateTimeSpan& a, const COleDateTimeSpan& b)
{
    return a.m_status == b.m_status && a.m_span == b.m_span;
}

bool SameDate(const COleDateTime& a, const COleDateTime& b)
{
    return a.m_status == b.m_status && a.m_dt == b.m_dt;
}

// With days as the unit, a stored finish of 11 May at 0:00 is shown as 10 May. For an unknown unit
// the stored date comes back unshifted.
COleDateTime ShownFinish(const COleDateTime& stored, int nUnit)
{
    double unit = 0.0;
    if (!DateMath::UnitSpan(nUnit, unit))
        return stored;
    return stored - COleDateTimeSpan(unit);
}

// For an unknown unit nothing is written, so the previous stored date stays and the entered one is
// not taken over.
void StoreFinish(COleDateTime& stored, const COleDateTime& shown, int nUnit)
{
    double unit = 0.0;
    if (DateMath::UnitSpan(nUnit, unit))
        stored = shown + COleDateTimeSpan(unit);
}

} // namespace

// Planned, constraint and actual dates begin with the unset marker; the early and late dates keep
// the default value of COleDateTime.
CTimeInfo::CTimeInfo()
    : m_dtPlanStart(DateMath::UNSET_DATE),
      m_dtPlanFinish(DateMath::UNSET_DATE),
      m_dtConstraint(DateMath::UNSET_DATE),
      m_dtActualStart(DateMath::UNSET_DATE),
      m_dtActualFinish(DateMath::UNSET_DATE)
{
}

bool CTimeInfo::operator==(const CTimeInfo& o) const
{
    return m_nVersion == o.m_nVersion && SameDate(m_dtEarlyStart, o.m_dtEarlyStart) &&
           SameDate(m_dtEarlyFinish, o.m_dtEarlyFinish) && SameDate(m_dtLateStart, o.m_dtLateStart) &&
           SameDate(m_dtLateFinish, o.m_dtLateFinish) && SameDate(m_dtPlanStart, o.m_dtPlanStart) &&
           SameDate(m_dtPlanFinish, o.m_dtPlanFinish) && SameSpan(m_spanTotalFloat, o.m_spanTotalFloat) &&
           SameSpan(m_spanFreeFloat, o.m_spanFreeFloat) && SameSpan(m_spanPlanDuration, o.m_spanPlanDuration) &&
           SameSpan(m_spanActualDuration, o.m_spanActualDuration) && m_nStartLevel == o.m_nStartLevel &&
           m_nEndLevel == o.m_nEndLevel && m_nLevelSpan == o.m_nLevelSpan &&
           m_nConstraintType == o.m_nConstraintType && SameDate(m_dtConstraint, o.m_dtConstraint) &&
           m_bFinished == o.m_bFinished && m_bStarted == o.m_bStarted &&
           SameSpan(m_spanRemaining, o.m_spanRemaining) && SameDate(m_dtActualStart, o.m_dtActualStart) &&
           SameDate(m_dtActualFinish, o.m_dtActualFinish) && m_nPercentComplete == o.m_nPercentComplete;
}

void CTimeInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // This order is the file format and differs from the order of the members: finishes come
        // before starts, for instance. The reading below must follow it exactly, as the values
        // carry no tags.
        ar << DWORD(1) << m_dtActualStart << m_dtActualFinish << m_dtEarlyFinish << m_dtEarlyStart
           << m_spanActualDuration << m_spanFreeFloat << DWORD(m_nLevelSpan) << DWORD(m_nEndLevel)
           << DWORD(m_nStartLevel) << m_dtLateFinish << m_dtLateStart << m_spanPlanDuration << m_dtPlanFinish
           << m_dtPlanStart << m_spanTotalFloat << DWORD(m_nPercentComplete) << m_spanRemaining
           << DWORD(m_bFinished) << DWORD(m_bStarted) << m_dtConstraint << DWORD(m_nConstraintType);
        return;
    }
    DWORD version = 0;
    ar >> version;
    // Checked before any field of the record is overwritten.
    RequireVersion(version, 1);
    m_nVersion = version;
    DWORD levelSpan = 0, endLevel = 0, startLevel = 0, percent = 0, finished = 0, started = 0, type = 0;
    ar >> m_dtActualStart >> m_dtActualFinish >> m_dtEarlyFinish >> m_dtEarlyStart >> m_spanActualDuration >>
        m_spanFreeFloat >> levelSpan >> endLevel >> startLevel >> m_dtLateFinish >> m_dtLateStart >>
        m_spanPlanDuration >> m_dtPlanFinish >> m_dtPlanStart >> m_spanTotalFloat >> percent >> m_spanRemaining >>
        finished >> started >> m_dtConstraint >> type;
    // The integers travel as unsigned words and are cast back here, so a level of -1, written as
    // 0xFFFFFFFF, returns as -1.
    m_nLevelSpan = static_cast<int>(levelSpan);
    m_nEndLevel = static_cast<int>(endLevel);
    m_nStartLevel = static_cast<int>(startLevel);
    m_nPercentComplete = static_cast<int>(percent);
    m_bFinished = static_cast<int>(finished);
    m_bStarted = static_cast<int>(started);
    m_nConstraintType = static_cast<int>(type);
}

COleDateTime CTimeInfo::GetEarlyFinish(int nUnit) const { return ShownFinish(m_dtEarlyFinish, nUnit); }
void CTimeInfo::SetEarlyFinish(const COleDateTime& date, int nUnit) { StoreFinish(m_dtEarlyFinish, date, nUnit); }
COleDateTime CTimeInfo::GetLateFinish(int nUnit) const { return ShownFinish(m_dtLateFinish, nUnit); }
void CTimeInfo::SetLateFinish(const COleDateTime& date, int nUnit) { StoreFinish(m_dtLateFinish, date, nUnit); }
COleDateTime CTimeInfo::GetActualFinish(int nUnit) const { return ShownFinish(m_dtActualFinish, nUnit); }
void CTimeInfo::SetActualFinish(const COleDateTime& date, int nUnit) { StoreFinish(m_dtActualFinish, date, nUnit); }
COleDateTime CTimeInfo::GetPlanFinish(int nUnit) const { return ShownFinish(m_dtPlanFinish, nUnit); }
void CTimeInfo::SetPlanFinish(const COleDateTime& date, int nUnit) { StoreFinish(m_dtPlanFinish, date, nUnit); }

void CTimeInfo::SetConstraint(int nType, const COleDateTime& date, int nUnit)
{
    m_nConstraintType = nType;
    if (nType == constraintPlanStartOn) {
        m_dtPlanStart = date;
        // The planned duration must already be set, since the finish is derived from it. No unit
        // is added, because start plus duration is already the exclusive finish: 1 May plus 3 days
        // stores 4 May, which is shown as 3 May.
        m_dtPlanFinish = date + m_spanPlanDuration;
        m_dtConstraint = date;
    } else if (IsFinishConstraint(nType)) {
        StoreFinish(m_dtConstraint, date, nUnit);
    } else if (HasConstraintDate(nType)) {
        m_dtConstraint = date;
    }
}

BOOL CTimeInfo::GetConstraint(int nUnit, int& nType, COleDateTime& date) const
{
    // The type is written in either case, while the date is left untouched when FALSE is returned.
    nType = m_nConstraintType;
    if (!HasConstraintDate(m_nConstraintType))
        return FALSE;
    // Undoes the shift made by SetConstraint: with days, a finish entered as 10 May is stored as
    // 11 May and returned as 10 May. The same unit must be passed both times.
    date = IsFinishConstraint(m_nConstraintType) ? ShownFinish(m_dtConstraint, nUnit) : m_dtConstraint;
    return TRUE;
}
