#pragma once
// The descriptive texts of a work.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CWorkInfo : public CObject {
    DECLARE_SERIAL(CWorkInfo)
public:
    CWorkInfo() = default;
    CWorkInfo(const CWorkInfo& other) = default;
    CWorkInfo& operator=(const CWorkInfo& other) = default;

    void Serialize(CArchive& ar) override;

    // The nine texts.
    bool operator==(const CWorkInfo& other) const;
    bool operator!=(const CWorkInfo& other) const { return !(*this == other); }

    DWORD m_nVersion = 2;
    CString m_strName;          // "工作名称"
    CString m_strForeignName;   // "外文名称"
    CString m_strUnnamed;       // stored and copied; no field shows it
    CString m_strFlowSection;   // "流水段号"
    CString m_strElevation;     // "标高"
    CString m_strStartAxis;     // "起始轴线"
    CString m_strEndAxis;       // "结束轴线"
    CString m_strCategory;      // "工作类别"
    CString m_strImageProgress; // "计划形象进度"
};
