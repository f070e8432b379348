/*
 * Stores a round shape's radius, 8 by default, after the shape part.
 */
#include "model/Round.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CRound, CShape, VERSIONABLE_SCHEMA | 1)

CRound::CRound() : m_nOwnVersion(1), m_nRadius(8) {}

void CRound::Serialize(CArchive& ar)
{
    SerializeShapePart(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteI32(ar, m_nRadius);
        return;
    }
    // An unknown version throws with the radius unchanged, though the shape part has already been
    // read.
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    m_nRadius = RecordIo::ReadI32(ar);
}
