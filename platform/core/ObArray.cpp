/*
 * Edits a vector of object pointers. Signed indices and counts pass through Checked, so a negative
 * one throws before the array changes. Pointers dropped by shrinking, copying, removing or loading
 * are forgotten, not deleted, so an owner must deal with them first. Serialize is
 * SerializeElements without a class restriction.
 */
#include "platform/core/ObArray.h"

#include <stdexcept>

#include "platform/core/Archive.h"

IMPLEMENT_DYNAMIC(CObArray, CObject)

void CObArray::ThrowNegativeIndex()
{
    throw std::out_of_range("negative array index");
}

void CObArray::SetSize(INT_PTR nNewSize, INT_PTR /*nGrowBy*/)
{
    m_data.resize(Checked(nNewSize), nullptr);
}

void CObArray::SetAtGrow(INT_PTR nIndex, CObject* newElement)
{
    const std::size_t i = Checked(nIndex);
    // Index 5 in an array of 2 resizes it to 6, leaving places 2 to 4 null.
    if (i >= m_data.size())
        m_data.resize(i + 1, nullptr);
    m_data[i] = newElement;
}

INT_PTR CObArray::Add(CObject* newElement)
{
    m_data.push_back(newElement);
    return GetUpperBound();
}

INT_PTR CObArray::Append(const CObArray& src)
{
    const INT_PTR nOldSize = GetSize();
    if (&src == this) {
        // A vector may not insert a range of its own elements, since growing invalidates the
        // iterators; hence the copy.
        const std::vector<CObject*> copy = src.m_data;
        m_data.insert(m_data.end(), copy.begin(), copy.end());
    } else {
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    }
    return nOldSize;
}

void CObArray::Copy(const CObArray& src)
{
    if (&src != this)
        m_data = src.m_data;
}

void CObArray::InsertAt(INT_PTR nIndex, CObject* newElement, INT_PTR nCount)
{
    const std::size_t i = Checked(nIndex);
    const std::size_t n = Checked(nCount);
    // An index equal to the size needs no padding. With size 2, index 4 and count 3, the array is
    // padded to 4 and ends at 7.
    if (i > m_data.size())
        m_data.resize(i, nullptr);
    m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(i), n, newElement);
}

void CObArray::InsertAt(INT_PTR nStartIndex, const CObArray* pNewArray)
{
    const std::size_t i = Checked(nStartIndex);
    const std::vector<CObject*> inserted = pNewArray->m_data; // the source may be this array
    if (i > m_data.size())
        m_data.resize(i, nullptr);
    m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(i), inserted.begin(), inserted.end());
}

void CObArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    const std::size_t i = Checked(nIndex);
    const std::size_t n = Checked(nCount);
    // The first test keeps the subtraction from wrapping, and the subtraction avoids a sum that
    // could. With size 5 and index 3, a count of 2 passes and 3 throws.
    if (i > m_data.size() || n > m_data.size() - i)
        throw std::out_of_range("array range");
    m_data.erase(m_data.begin() + static_cast<std::ptrdiff_t>(i), m_data.begin() + static_cast<std::ptrdiff_t>(i + n));
}

void CObArray::Serialize(CArchive& ar)
{
    SerializeElements(ar, nullptr);
}

void CObArray::SerializeElements(CArchive& ar, const CRuntimeClass* pElementClass)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_data.size());
        for (const CObject* pOb : m_data)
            ar.WriteObject(pOb);
        return;
    }
    // Every element takes at least its two-byte tag.
    const auto nCount = static_cast<std::size_t>(ar.ReadCount(2));
    // Using assign rather than resize also nulls the old pointers, so a load that fails midway
    // leaves none of them among the new ones.
    m_data.assign(nCount, nullptr);
    for (std::size_t i = 0; i < nCount; ++i)
        m_data[i] = ar.ReadObject(pElementClass);
}
