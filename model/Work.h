#pragma once
// A work (activity) of the network plan: identity, texts, dates, relations,
// classification values, interruptions, resources, quantities and the index
// of the arrow that draws it. Works live in their project's works map.

#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/SplitRec.h"
#include "model/TimeInfo.h"
#include "model/TimePeriod.h"
#include "model/WorkCode.h"
#include "model/WorkExtraList.h"
#include "model/WorkInfo.h"
#include "model/WorkResource.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/StringList.h"

class CArchive;
class CBaseProject;

class CWork : public CObject {
    DECLARE_SERIAL(CWork)
public:
    enum WorkType { typeOrdinary = 0, typeAuxiliary = 1, typeMilestone = 2 };

    // Calendar "1", line index -1, planned duration and remaining time 10 days.
    CWork();
    CWork(const CWork& other);
    ~CWork() override;

    // Copies every stored field, the owner project, the completed quantity
    // and the remarks; relations, interruptions, work codes and resource
    // lists become copies of the other's (relation copies keep the other's
    // work pointers). The drawing caches are not copied.
    CWork& operator=(const CWork& other);

    // The fields a user can change, the computed ones and the owner project;
    // relation and interruption lists compare as sets, work codes and remarks
    // position by position. Resource lists are not compared.
    bool operator==(const CWork& other) const;
    bool operator!=(const CWork& other) const { return !(*this == other); }

    void Serialize(CArchive& ar) override;

    // Classification values, parallel to the project's codes.
    void AddWorkCode(const CString& strCodeName, const CString& strValue);
    void RemoveWorkCode(const CString& strCodeName);
    void RenameWorkCode(const CString& strOldName, const CString& strNewName);
    void SetWorkCodeValueAt(int nIndex, const CString& strValue);
    CString GetWorkCodeValue(const CString& strCodeName) const;

    void CopySplits(const CWork& other);
    void CopyWorkCodes(const CWork& other);

    CString GetCalendarCode() const { return m_strCalendarCode; }
    void SetCalendarCode(const CString& strCode) { m_strCalendarCode = strCode; }
    int GetLineIndex() const { return m_nLineIndex; }
    int GetLabour() const { return m_nLabour; }
    CBaseProject* GetOwnerProject() const { return m_pProject; }
    void SetOwnerProject(CBaseProject* pProject) { m_pProject = pProject; }

    // Replaces the periods with one from the early start to the early finish.
    void GetEarlyPeriod(CTimePeriodArray& periods) const;

    // The text of a work field (see WorkFieldCatalogue.h) in a project of the
    // given time unit (1 day, 0 hour).
    CString GetFieldText(int nFieldId, int nSubIndex, int nUnit) const;
    // "FS", "FF", "SF", "SS"; any other type reads "FS".
    static CString GetRelationTypeName(int nType);
    static CString GetConstraintName(int nType);

    // The dates this work holds for its neighbours in the scheduling passes:
    // its actual start, constraint date or planned start when that lies in
    // its window [early start, late start], else its early dates.
    void ApplyConstraint(COleDateTime& start, COleDateTime& finish) const;

    // Both drawing caches need a new layout.
    void MarkNeedsLayout()
    {
        m_extra[0].m_bNeedsLayout = 1;
        m_extra[1].m_bNeedsLayout = 1;
    }

    DWORD m_nVersion = 4;
    // [0] the time-scaled arrow view's, [1] the bar chart's.
    CWorkExtraList m_extra[2];
    CWorkInfo m_info;
    CBaseProject* m_pProject = nullptr; // the project whose works map holds the work
    int m_nType = typeOrdinary;
    int m_nCritical = 0;
    CString m_strCode;
    CWorkCodeArray m_arrWorkCodes;
    CTimeInfo m_time;
    CSplitRecArray m_arrSplits;
    CStringList m_listRemarks; // not stored
    CPreRelatArray m_arrPredecessors;
    CPosRelatArray m_arrSuccessors;
    CWorkResource m_resource;
    int m_nQuantityRate = 0;          // percent, "工程量完成率"
    float m_fCompletedQuantity = 0.f; // not stored
    CString m_strQuantityUnit;
    float m_fQuantity = 0.f;
    float m_fContractAmount = 0.f;
    float m_fActualAmount = 0.f;
    int m_nLabour = 0;
    int m_nLineIndex = -1; // the work's CWorkLine in the project's lines; -1 without one
    int m_nReserved = 0;   // stored, copied and compared; no other use
    CString m_strCalendarCode;
};
