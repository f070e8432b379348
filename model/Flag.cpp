#include "model/Flag.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CFlag, CShape, VERSIONABLE_SCHEMA | 1)

CFlag::CFlag() : m_nOwnVersion(1),
      m_points{{-4, 4}, {-4, -1}, {-4, -4}, {2, -4}, {2, -2}, {4, -2}, {4, 0}, {0, 0}, {0, -1}}
{
}

void CFlag::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
    } else if (RecordIo::ReadVersion(ar) != 1) {
        RecordIo::ThrowUnknownVersion();
    }
    SerializePoints(ar, m_points, kPointCount);
    // The flag alone writes its own part before the shape part.
    SerializeShapePart(ar);
}
