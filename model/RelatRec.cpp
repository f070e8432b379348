/*
 * Stores a relation as a version word and two work codes.
 */
#include "model/RelatRec.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CRelatRec, CObject, VERSIONABLE_SCHEMA | 1)

void CRelatRec::Serialize(CArchive& ar)
{
    // The successor's code comes first in the file.
    if (ar.IsStoring()) {
        ar << DWORD(1) << m_strSuccessorCode << m_strPredecessorCode;
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    // Both codes are plain strings, so reading them in the other order would raise no error and
    // would turn the relation round.
    ar >> m_strSuccessorCode >> m_strPredecessorCode;
}
