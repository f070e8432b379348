/*
 * Builds the four outline points of a diamond or rectangle and stores them after the shape part
 * and a version word.
 */
#include "model/Quadrangle.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CQuadrangle, CShape, VERSIONABLE_SCHEMA | 1)

CQuadrangle::CQuadrangle() : m_nOwnVersion(1), m_points{{4, 0}, {0, -4}, {-4, 0}, {0, 4}}, m_nHatchStyle(-1) {}

// The corners lie w and h to each side of the anchor: w = 3 and h = 2 give (3, 2), (3, -2), (-3,
// -2) and (-3, 2), a rectangle 6 by 4.
CQuadrangle::CQuadrangle(int w, int h, int nHatchStyle)
    : m_nOwnVersion(1), m_points{{w, h}, {w, -h}, {-w, -h}, {-w, h}}, m_nHatchStyle(nHatchStyle)
{
}

void CQuadrangle::Serialize(CArchive& ar)
{
    SerializeShapePart(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
    } else if (RecordIo::ReadVersion(ar) != 1) {
        RecordIo::ThrowUnknownVersion();
    }
    SerializePoints(ar, m_points, kPointCount);
}
