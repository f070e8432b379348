#pragma once
// A diamond marker, or a rectangle around the anchor with a hatch fill.

#include "model/Shape.h"

class CQuadrangle : public CShape
{
    DECLARE_SERIAL(CQuadrangle)
public:
    CQuadrangle();
    // A rectangle of half width w and half height h around the anchor,
    // filled with that hatch style.
    CQuadrangle(int w, int h, int nHatchStyle);
    void Serialize(CArchive& ar) override;

    static constexpr int kPointCount = 4;
    // Outline points relative to the anchor, in units of the size factors.
    const POINT* GetPoints() const { return m_points; }
    int GetHatchStyle() const { return m_nHatchStyle; }

private:
    DWORD m_nOwnVersion;
    POINT m_points[kPointCount];
    int m_nHatchStyle;   // -1 solid; not stored
};
