#pragma once
// A planned resource of a work.

#include "model/Res.h"

class CPlanRes : public CRes {
    DECLARE_SERIAL(CPlanRes)
public:
    CPlanRes() = default;
    void Serialize(CArchive& ar) override;
};
