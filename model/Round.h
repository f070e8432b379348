#pragma once
// A circle marker. Only the horizontal size factor scales it.

#include "model/Shape.h"

class CRound : public CShape
{
    DECLARE_SERIAL(CRound)
public:
    CRound();
    void Serialize(CArchive& ar) override;

    int GetRadius() const { return m_nRadius; }

private:
    DWORD m_nOwnVersion;
    int m_nRadius;
};
