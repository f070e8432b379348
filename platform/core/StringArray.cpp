/*
 * Keeps texts in one growable vector and maps signed indices onto it. Indices, sizes and counts go
 * through Checked first, so a negative one throws before the vector is touched. Writing or
 * inserting past the end fills the gap with empty texts, whereas removing past the end throws.
 */
#include "platform/core/StringArray.h"

#include <stdexcept>

#include "platform/core/Archive.h"

IMPLEMENT_DYNAMIC(CStringArray, CObject)

std::size_t CStringArray::Checked(INT_PTR nIndex)
{
    // Cast unchecked, -1 would become a huge unsigned value and SetSize would ask for that many
    // texts.
    if (nIndex < 0)
        throw std::out_of_range("negative array index");
    return static_cast<std::size_t>(nIndex);
}

void CStringArray::SetSize(INT_PTR nNewSize, INT_PTR /*nGrowBy*/)
{
    m_data.resize(Checked(nNewSize));
}

void CStringArray::SetAtGrow(INT_PTR nIndex, const CString& newElement)
{
    const std::size_t i = Checked(nIndex);
    // With 2 texts, index 5 grows the array to 6 and leaves 2 to 4 empty.
    if (i >= m_data.size())
        m_data.resize(i + 1);
    m_data[i] = newElement;
}

INT_PTR CStringArray::Add(const CString& newElement)
{
    m_data.push_back(newElement);
    return GetUpperBound();
}

INT_PTR CStringArray::Append(const CStringArray& src)
{
    const INT_PTR nOldSize = GetSize();
    const std::vector<CString> appended = src.m_data; // the source may be this array
    m_data.insert(m_data.end(), appended.begin(), appended.end());
    // The old size is also the index of the first appended text.
    return nOldSize;
}

void CStringArray::Copy(const CStringArray& src)
{
    if (&src != this)
        m_data = src.m_data;
}

void CStringArray::InsertAt(INT_PTR nIndex, const CString& newElement, INT_PTR nCount)
{
    const std::size_t i = Checked(nIndex);
    const std::size_t n = Checked(nCount);
    const CString value = newElement; // may refer into this array
    if (i > m_data.size())
        m_data.resize(i);
    m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(i), n, value);
}

void CStringArray::InsertAt(INT_PTR nStartIndex, const CStringArray* pNewArray)
{
    const std::size_t i = Checked(nStartIndex);
    // Copied because pNewArray may be this array, whose iterators the resize and insert would
    // invalidate.
    const std::vector<CString> inserted = pNewArray->m_data;
    if (i > m_data.size())
        m_data.resize(i);
    m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(i), inserted.begin(), inserted.end());
}

void CStringArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    const std::size_t i = Checked(nIndex);
    const std::size_t n = Checked(nCount);
    // Subtracting instead of testing i + n avoids unsigned wrap-around. With 5 texts and i = 3, n
    // may be at most 2.
    if (i > m_data.size() || n > m_data.size() - i)
        throw std::out_of_range("array range");
    m_data.erase(m_data.begin() + static_cast<std::ptrdiff_t>(i), m_data.begin() + static_cast<std::ptrdiff_t>(i + n));
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_data.size());
        for (const CString& str : m_data)
            ar << str;
        return;
    }
    // Every text takes at least its one-byte length prefix.
    const auto nCount = static_cast<std::size_t>(ar.ReadCount(1));
    // Loading replaces the old texts, unlike CStringList, which appends.
    m_data.assign(nCount, CString());
    for (CString& str : m_data)
        ar >> str;
}
