#pragma once
// An actual resource of a work. Its record holds only its own numbers; the
// base part is never stored.

#include "model/Res.h"

class CActualRes : public CRes {
    DECLARE_SERIAL(CActualRes)
public:
    CActualRes() = default;
    void Serialize(CArchive& ar) override;
    CString GetFieldText() const override;

    DWORD m_nOwnVersion = 1;
    int m_nActual1 = 0;
    int m_nActual2 = 0;
    int m_nActual3 = 0;
};
