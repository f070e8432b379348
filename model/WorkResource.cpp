#include "model/WorkResource.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"

IMPLEMENT_SERIAL(CWorkResource, CObject, VERSIONABLE_SCHEMA | 1)

CWorkResource::CWorkResource(const CWorkResource& other) : CObject()
{
    *this = other;
}

CWorkResource::~CWorkResource() = default;

CWorkResource& CWorkResource::operator=(const CWorkResource& other)
{
    if (this == &other)
        return *this;
    m_nVersion = other.m_nVersion;
    m_arrBudget.DeleteAll();
    m_arrPlanned.DeleteAll();
    m_arrActual.DeleteAll();
    if (other.m_arrBudget.GetSize() == 0 && other.m_arrPlanned.GetSize() == 0 && other.m_arrActual.GetSize() == 0)
        return *this;
    // The lists may hold records of any persistent class, each of which knows
    // how to write and read itself: a trip through an archive in memory
    // copies all of them deeply.
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        const_cast<CWorkResource&>(other).Serialize(store);
        store.Close();
    }
    file.SeekToBegin();
    CArchive load(&file, CArchive::load);
    Serialize(load);
    load.Close();
    m_nVersion = other.m_nVersion;
    return *this;
}

void CWorkResource::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1);
        m_arrActual.SerializeAny(ar);
        m_arrBudget.SerializeAny(ar);
        m_arrPlanned.SerializeAny(ar);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    m_arrActual.SerializeAny(ar);
    m_arrBudget.SerializeAny(ar);
    m_arrPlanned.SerializeAny(ar);
}
