#include "platform/core/MapStringToOb.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/core/Archive.h"

IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)

namespace {

std::string_view KeyView(const CString& key)
{
    return {key.GetString(), static_cast<std::size_t>(key.GetLength())};
}

} // namespace

CMapStringToOb::CMapStringToOb(INT_PTR /*nBlockSize*/) : m_buckets(kDefaultHashTableSize, nullptr) {}

CMapStringToOb::~CMapStringToOb()
{
    RemoveAll();
}

UINT CMapStringToOb::HashKey(const char* pchKey, int nLength)
{
    UINT nHash = 0;
    for (int i = 0; i < nLength; ++i)
        nHash = nHash * 33u + static_cast<UINT>(static_cast<int>(static_cast<signed char>(pchKey[i])));
    return nHash;
}

CMapStringToOb::Assoc* CMapStringToOb::Find(const CString& key) const
{
    const auto it = m_index.find(KeyView(key));
    return it == m_index.end() ? nullptr : it->second;
}

void CMapStringToOb::LinkAtHead(Assoc* pAssoc)
{
    pAssoc->nBucket = HashKey(pAssoc->key) % GetHashTableSize();
    Assoc*& pHead = m_buckets[pAssoc->nBucket];
    pAssoc->pPrev = nullptr;
    pAssoc->pNext = pHead;
    if (pHead)
        pHead->pPrev = pAssoc;
    pHead = pAssoc;
}

void CMapStringToOb::Unlink(Assoc* pAssoc)
{
    if (pAssoc->pPrev)
        pAssoc->pPrev->pNext = pAssoc->pNext;
    else
        m_buckets[pAssoc->nBucket] = pAssoc->pNext;
    if (pAssoc->pNext)
        pAssoc->pNext->pPrev = pAssoc->pPrev;
}

CMapStringToOb::Assoc* CMapStringToOb::NewAssoc(const CString& key)
{
    auto* pAssoc = new Assoc;
    pAssoc->key = key;
    pAssoc->nSequence = m_nNextSequence++;
    try {
        m_index.emplace(KeyView(pAssoc->key), pAssoc);
    } catch (...) {
        delete pAssoc;
        throw;
    }
    LinkAtHead(pAssoc);
    return pAssoc;
}

BOOL CMapStringToOb::Lookup(const CString& key, CObject*& rValue) const
{
    const Assoc* pAssoc = Find(key);
    if (!pAssoc)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

CObject*& CMapStringToOb::operator[](const CString& key)
{
    Assoc* pAssoc = Find(key);
    if (!pAssoc)
        pAssoc = NewAssoc(key);
    return pAssoc->value;
}

void CMapStringToOb::SetAt(const CString& key, CObject* newValue)
{
    (*this)[key] = newValue;
}

BOOL CMapStringToOb::RemoveKey(const CString& key)
{
    Assoc* pAssoc = Find(key);
    if (!pAssoc)
        return FALSE;
    m_index.erase(KeyView(pAssoc->key));
    Unlink(pAssoc);
    delete pAssoc;
    return TRUE;
}

void CMapStringToOb::RemoveAll()
{
    for (Assoc*& pHead : m_buckets) {
        for (Assoc* p = pHead; p;) {
            Assoc* pNext = p->pNext;
            delete p;
            p = pNext;
        }
        pHead = nullptr;
    }
    m_index.clear();
}

POSITION CMapStringToOb::GetStartPosition() const
{
    for (Assoc* pHead : m_buckets) {
        if (pHead)
            return reinterpret_cast<POSITION>(pHead);
    }
    return nullptr;
}

void CMapStringToOb::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const
{
    if (!rNextPosition)
        throw std::out_of_range("null map position");
    const auto* pAssoc = reinterpret_cast<const Assoc*>(rNextPosition);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    const Assoc* pNext = pAssoc->pNext;
    for (std::size_t nBucket = pAssoc->nBucket + 1; !pNext && nBucket < m_buckets.size(); ++nBucket)
        pNext = m_buckets[nBucket];
    rNextPosition = reinterpret_cast<POSITION>(const_cast<Assoc*>(pNext));
}

void CMapStringToOb::InitHashTable(UINT hashSize, BOOL /*bAllocNow*/)
{
    hashSize = std::max(hashSize, 1u);
    std::vector<Assoc*> entries;
    entries.reserve(m_index.size());
    for (const auto& [key, pAssoc] : m_index)
        entries.push_back(pAssoc);
    std::sort(entries.begin(), entries.end(),
              [](const Assoc* a, const Assoc* b) { return a->nSequence < b->nSequence; });
    m_buckets.assign(hashSize, nullptr);
    for (Assoc* pAssoc : entries)
        LinkAtHead(pAssoc);
}

void CMapStringToOb::Serialize(CArchive& ar)
{
    SerializeElements(ar, nullptr);
}

void CMapStringToOb::SerializeElements(CArchive& ar, const CRuntimeClass* pValueClass)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetStartPosition(); pos;) {
            CString key;
            CObject* pValue = nullptr;
            GetNextAssoc(pos, key, pValue);
            ar << key;
            ar.WriteObject(pValue);
        }
        return;
    }
    // Every entry takes at least a one-byte key prefix and a two-byte tag.
    const DWORD_PTR nCount = ar.ReadCount(3);
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        CString key;
        ar >> key;
        // Nobody else holds the object just read until the map does.
        std::unique_ptr<CObject> pValue(ar.ReadObject(pValueClass));
        // A second entry under one key would lose the first.
        if (Find(key))
            AfxThrowArchiveException(CArchiveException::genericException);
        NewAssoc(key)->value = pValue.release();
    }
}
