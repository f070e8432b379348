#pragma once
// A group member of the resource family, kept as files hold it.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CResInGroup : public CObject {
    DECLARE_SERIAL(CResInGroup)
public:
    CResInGroup() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    CString m_strCode;
    int m_nValue = 0;
};
