/*
 * Stores a curve as a version word, a name, seven numbers and three record lists.
 */
#include "model/ResCurve.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CResCurve, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// Stored order of the seven numbers (1-based: 6, 5, 2, 1, 3, 4, 7).
constexpr int kStoredOrder[7] = {5, 4, 1, 0, 2, 3, 6};
} // namespace

void CResCurve::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_strName;
        // Writes m_nValues[5] first, then [4] and [1]; the reading loop uses the same table, so
        // each number returns to its own place.
        for (int index : kStoredOrder)
            ar << LONG(m_nValues[index]);
    } else {
        DWORD version = 0;
        ar >> version;
        RequireVersion(version, 1);
        m_nVersion = version;
        ar >> m_strName;
        for (int index : kStoredOrder) {
            LONG value = 0;
            ar >> value;
            m_nValues[index] = value;
        }
    }
    // The lists are filed in the order 3, 1, 2, for reading and storing alike.
    m_arrItems3.SerializeAny(ar);
    m_arrItems1.SerializeAny(ar);
    m_arrItems2.SerializeAny(ar);
}
