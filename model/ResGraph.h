#pragma once
// A resource graph of the resource family; only its version is stored.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"

class CArchive;

class CResGraph : public CObject {
    DECLARE_SERIAL(CResGraph)
public:
    CResGraph() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion = 1;
    COwnedArray<CObject> m_arrItems; // not stored
};
