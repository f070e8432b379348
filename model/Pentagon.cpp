/*
 * Stores a pentagon as the base shape's part, its own version word and its five outline points,
 * and loads them in that same order.
 */
#include "model/Pentagon.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CPentagon, CShape, VERSIONABLE_SCHEMA | 1)

CPentagon::CPentagon() : m_nOwnVersion(1), m_points{{4, 0}, {4, -4}, {-4, -4}, {-4, 0}, {0, 4}} {}

void CPentagon::Serialize(CArchive& ar)
{
    SerializeShapePart(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
    } else if (RecordIo::ReadVersion(ar) != 1) {
        RecordIo::ThrowUnknownVersion();
    }
    SerializePoints(ar, m_points, kPointCount);
}
