/*
 * Maintains the runtime class records behind creation by name and type tests. AfxRegisterClass
 * enters a record in the name registry, FromName finds it, and the static CreateObject goes on
 * from there to a new object. Type tests do not use the registry: IsKindOf follows the
 * m_pBaseClass links from the object's own record.
 */
#include "platform/core/Object.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Filled by static initialisers of other object files, so it must exist
// before the first of them runs: a function-local static does.
std::unordered_map<std::string_view, CRuntimeClass*>& ClassRegistry()
{
    static std::unordered_map<std::string_view, CRuntimeClass*> registry;
    return registry;
}

} // namespace

// The null creation function makes CreateObject return null, and the null base ends the walk in
// IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), AFX_NOT_SERIALIZABLE, nullptr,
                                       nullptr};

static const AFX_CLASSINIT _velkory_init_CObject(&CObject::classCObject);

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk starts at this class, so a class counts as derived from itself. A null argument
    // matches nothing and gives FALSE.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    return FromName(lpszClassName, std::strlen(lpszClassName));
}

CRuntimeClass* CRuntimeClass::FromName(const char* pchClassName, std::size_t nLength)
{
    const auto& registry = ClassRegistry();
    // The lookup goes by length, so the name needs no terminating zero.
    const auto it = registry.find(std::string_view(pchClassName, nLength));
    return it == registry.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    const CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

void AfxRegisterClass(CRuntimeClass* pClass)
{
    // The first record under a name stays, as emplace ignores a later duplicate. The key only
    // views the name's characters, so they must remain valid as long as the registry is used.
    if (pClass && pClass->m_lpszClassName)
        ClassRegistry().emplace(std::string_view(pClass->m_lpszClassName), pClass);
}

void AfxRegisterClasses(std::initializer_list<CRuntimeClass*> classes)
{
    for (CRuntimeClass* pClass : classes)
        AfxRegisterClass(pClass);
}

CRuntimeClass* CObject::GetThisClass()
{
    return &CObject::classCObject;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &CObject::classCObject;
}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    // CObject's own record carries AFX_NOT_SERIALIZABLE, so a class that reports that record
    // answers FALSE.
    return GetRuntimeClass()->m_wSchema != AFX_NOT_SERIALIZABLE;
}
