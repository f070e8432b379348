#pragma once
// A flag on a pole.

#include "model/Shape.h"

class CFlag : public CShape
{
    DECLARE_SERIAL(CFlag)
public:
    CFlag();
    void Serialize(CArchive& ar) override;

    static constexpr int kPointCount = 9;
    // Outline points relative to the anchor, in units of the size factors.
    const POINT* GetPoints() const { return m_points; }

private:
    DWORD m_nOwnVersion;
    POINT m_points[kPointCount];
};
