#pragma once
// The resource lists of a work. Nothing in the program creates resource
// records; they exist when a file holds them and are written back as read.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"

class CArchive;

// Elements may be of any persistent class (or null), as files hold them.
using CResourceRecordArray = COwnedArray<CObject>;

class CWorkResource : public CObject {
    DECLARE_SERIAL(CWorkResource)
public:
    CWorkResource() = default;
    // Deep copies of the three lists.
    CWorkResource(const CWorkResource& other);
    CWorkResource& operator=(const CWorkResource& other);
    ~CWorkResource() override;

    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    CResourceRecordArray m_arrBudget;
    CResourceRecordArray m_arrPlanned;
    CResourceRecordArray m_arrActual;
};
