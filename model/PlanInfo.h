#pragma once
// The project information: name and parties, time unit, plan start and end,
// and the counters the recalculation keeps.

#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"

class CArchive;

class CPlanInfo : public CObject {
    DECLARE_SERIAL(CPlanInfo)
public:
    // Plan start today at 00:00.
    CPlanInfo();
    CPlanInfo(const CPlanInfo& other) : CObject() { *this = other; }
    // Every stored member except the version and the plan end, which the
    // next recalculation sets.
    CPlanInfo& operator=(const CPlanInfo& other);

    void Serialize(CArchive& ar) override;

    COleDateTime GetPlanStart() const { return m_dtPlanStart; }
    void SetPlanStart(const COleDateTime& date) { m_dtPlanStart = date; }
    COleDateTime GetPlanEnd() const { return m_dtPlanEnd; } // exclusive
    int GetEndLevel() const { return m_nEndLevel; }
    // Stores plan end - plan start as the duration and returns it.
    COleDateTimeSpan GetDuration();

    DWORD m_nVersion = 1;
    int m_nTimeUnit = 1;          // 1 day, 0 hour
    int m_nCodeStep = 1;          // not stored: growth of the next-work-code counter
    CString m_strCodePrefix;      // not stored
    int m_nLevelCount = 0;
    int m_nEndLevel = 0;
    int m_nUnnamed = 0;
    CString m_strProjectName;
    CString m_strExtra1;
    COleDateTime m_dtPlanStart;
    COleDateTime m_dtPlanEnd; // exclusive
    COleDateTimeSpan m_spanDuration;
    CString m_strExtra2;
    CString m_strConstructionUnit;
    CString m_strDesignUnit;
    CString m_strOwnerUnit;
    CString m_strSupervisionUnit;
    CString m_strExtra3;
    CString m_strBrief;
    CString m_strExtra4;
};
