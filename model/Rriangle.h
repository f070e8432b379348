#pragma once
// A triangle marker; with positive size factors it points upwards.

#include "model/Shape.h"

class CRriangle : public CShape
{
    DECLARE_SERIAL(CRriangle)
public:
    CRriangle();
    void Serialize(CArchive& ar) override;

    static constexpr int kPointCount = 3;
    // Outline points relative to the anchor, in units of the size factors.
    const POINT* GetPoints() const { return m_points; }

private:
    DWORD m_nOwnVersion;
    POINT m_points[kPointCount];
};
