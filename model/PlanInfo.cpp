/*
 * Gives the project information its starting texts and dates, copies it and moves it through the
 * archive. The duration is a derived value that GetDuration refreshes; Serialize and the
 * assignment pass on whatever was last put there.
 */
#include "model/PlanInfo.h"


#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CPlanInfo, CObject, VERSIONABLE_SCHEMA | 1)

CPlanInfo::CPlanInfo()
    : m_strCodePrefix("NW"),
      m_strProjectName("项目名称"),
      m_strConstructionUnit("施工单位"),
      m_strDesignUnit("设计单位"),
      m_strOwnerUnit("业主单位"),
      m_strSupervisionUnit("监理单位"),
      m_strBrief("简要工程信息")
{
    // The current time includes the hour; handing on only year, month and day drops it.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    m_dtPlanStart.SetDate(now.GetYear(), now.GetMonth(), now.GetDay());
}

CPlanInfo& CPlanInfo::operator=(const CPlanInfo& o)
{
    if (this == &o)
        return *this;
    // The code step and prefix are copied although Serialize leaves them out. The target keeps its
    // own plan end, so its duration is meaningful only after that end has been set.
    m_nTimeUnit = o.m_nTimeUnit;
    m_nCodeStep = o.m_nCodeStep;
    m_strCodePrefix = o.m_strCodePrefix;
    m_nLevelCount = o.m_nLevelCount;
    m_nEndLevel = o.m_nEndLevel;
    m_nUnnamed = o.m_nUnnamed;
    m_strProjectName = o.m_strProjectName;
    m_strExtra1 = o.m_strExtra1;
    m_dtPlanStart = o.m_dtPlanStart;
    m_spanDuration = o.m_spanDuration;
    m_strExtra2 = o.m_strExtra2;
    m_strConstructionUnit = o.m_strConstructionUnit;
    m_strDesignUnit = o.m_strDesignUnit;
    m_strOwnerUnit = o.m_strOwnerUnit;
    m_strSupervisionUnit = o.m_strSupervisionUnit;
    m_strExtra3 = o.m_strExtra3;
    m_strBrief = o.m_strBrief;
    m_strExtra4 = o.m_strExtra4;
    return *this;
}

COleDateTimeSpan CPlanInfo::GetDuration()
{
    // The end is exclusive, so no day is added: from the 1st to the 11th, both at 00:00, gives 10
    // days.
    m_spanDuration = m_dtPlanEnd - m_dtPlanStart;
    return m_spanDuration;
}

void CPlanInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // This is not the order of declaration. Many neighbours are strings, so swapping two of
        // them on one side only would still load, but with the texts in the wrong members.
        ar << DWORD(1) << m_strExtra2 << m_strConstructionUnit << m_strDesignUnit << m_strExtra3 << m_spanDuration
           << m_dtPlanEnd << m_strExtra1 << m_strSupervisionUnit << m_strProjectName << m_strOwnerUnit
           << m_strExtra4 << m_strBrief << m_dtPlanStart << DWORD(m_nEndLevel) << DWORD(m_nUnnamed)
           << DWORD(m_nLevelCount) << DWORD(m_nTimeUnit);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    // The counters were written as DWORDs, so they are read as such and cast back to int.
    DWORD endLevel = 0, unnamed = 0, levelCount = 0, unit = 0;
    ar >> m_strExtra2 >> m_strConstructionUnit >> m_strDesignUnit >> m_strExtra3 >> m_spanDuration >> m_dtPlanEnd >>
        m_strExtra1 >> m_strSupervisionUnit >> m_strProjectName >> m_strOwnerUnit >> m_strExtra4 >> m_strBrief >>
        m_dtPlanStart >> endLevel >> unnamed >> levelCount >> unit;
    m_nEndLevel = static_cast<int>(endLevel);
    m_nUnnamed = static_cast<int>(unnamed);
    m_nLevelCount = static_cast<int>(levelCount);
    m_nTimeUnit = static_cast<int>(unit);
}
