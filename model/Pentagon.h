#pragma once
// A square marker with a point downwards (upwards with negative factors).

#include "model/Shape.h"

class CPentagon : public CShape
{
    DECLARE_SERIAL(CPentagon)
public:
    CPentagon();
    void Serialize(CArchive& ar) override;

    static constexpr int kPointCount = 5;
    // Outline points relative to the anchor, in units of the size factors.
    const POINT* GetPoints() const { return m_points; }

private:
    DWORD m_nOwnVersion;
    POINT m_points[kPointCount];
};
