#pragma once
// A budget resource of a work.

#include "model/Res.h"

class CBudgetRes : public CRes {
    DECLARE_SERIAL(CBudgetRes)
public:
    CBudgetRes() = default;
    void Serialize(CArchive& ar) override;

    DWORD m_nOwnVersion = 1;
};
