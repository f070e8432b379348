/*
 * Builds a triangle around its anchor and streams the common shape part, its own version word and
 * the three points, in that order.
 */
#include "model/Rriangle.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CRriangle, CShape, VERSIONABLE_SCHEMA | 1)

CRriangle::CRriangle() : m_nOwnVersion(1), m_points{{4, 4}, {-4, 4}, {0, -4}} {}

void CRriangle::Serialize(CArchive& ar)
{
    SerializeShapePart(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
    } else if (RecordIo::ReadVersion(ar) != 1) {
        RecordIo::ThrowUnknownVersion();
    }
    SerializePoints(ar, m_points, kPointCount);
}
