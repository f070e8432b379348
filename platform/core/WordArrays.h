/*
 * Wraps std::vector in an interface with signed indices: CNumberArray does the work and the
 * derived classes add only their run-time class information. Indices pass through Checked, which
 * rejects negative ones; the upper end is guarded by at() or a range test, or the vector grows to
 * reach it. Pointers from GetData and references from ElementAt point into the vector, so a later
 * call that reallocates it makes them invalid.
 */
#pragma once
// Arrays of plain numbers: CByteArray (u8), CWordArray (u16), CDWordArray
// (u32) and CUIntArray (u32). Each is stored as a count followed by its
// elements, little-endian.

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

// The common part; only the four classes below are used.
template <class TYPE>
class CNumberArray : public CObject {
public:
    CNumberArray() = default;
    CNumberArray(const CNumberArray&) = delete;
    CNumberArray& operator=(const CNumberArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // Gives -1 for an empty array, so a loop from 0 up to and including it does not run.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // New places are 0. The growth step is only a hint about memory.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nNewSize < 0)
            throw std::out_of_range("negative array size");
        m_data.resize(static_cast<std::size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // Indices outside the array throw std::out_of_range.
    TYPE GetAt(INT_PTR nIndex) const { return m_data.at(Checked(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE newElement) { m_data.at(Checked(nIndex)) = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data.at(Checked(nIndex)); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    TYPE* GetData() { return m_data.data(); }
    const TYPE* GetData() const { return m_data.data(); }

    // Setting index 5 of an array of 2 makes it 6 long, with 0 in places 2 to 4.
    void SetAtGrow(INT_PTR nIndex, TYPE newElement)
    {
        const std::size_t i = Checked(nIndex);
        if (i >= m_data.size())
            m_data.resize(i + 1);
        m_data[i] = newElement;
    }
    INT_PTR Add(TYPE newElement)
    {
        m_data.push_back(newElement);
        return GetUpperBound();
    }
    // Returns the index of the first appended element, which is the size before the call.
    INT_PTR Append(const CNumberArray& src)
    {
        const INT_PTR nOldSize = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return nOldSize;
    }
    void Copy(const CNumberArray& src)
    {
        if (&src != this)
            m_data = src.m_data;
    }
    // Inserting beyond the end grows the array first, as SetAtGrow does.
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        const std::size_t i = Checked(nIndex);
        if (nCount < 0)
            throw std::out_of_range("negative count");
        // With 2 elements and index 4, places 2 and 3 are filled with 0 first, because
        // vector::insert needs a position inside the vector or at its end.
        if (i > m_data.size())
            m_data.resize(i);
        m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(i), static_cast<std::size_t>(nCount), newElement);
    }
    void InsertAt(INT_PTR nStartIndex, const CNumberArray* pNewArray)
    {
        const std::size_t i = Checked(nStartIndex);
        const std::vector<TYPE> inserted = pNewArray->m_data; // the source may be this array
        if (i > m_data.size())
            m_data.resize(i);
        m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(i), inserted.begin(), inserted.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        const std::size_t i = Checked(nIndex);
        // The range is tested as a whole before anything is erased, since vector::erase checks
        // nothing. A count of 0 at the index just past the end passes and removes nothing.
        if (nCount < 0 || i + static_cast<std::size_t>(nCount) > m_data.size())
            throw std::out_of_range("array range");
        m_data.erase(m_data.begin() + static_cast<std::ptrdiff_t>(i),
                     m_data.begin() + static_cast<std::ptrdiff_t>(i + static_cast<std::size_t>(nCount)));
    }

    // Count, then the elements.
    void Serialize(CArchive& ar) override;

private:
    // Tests the sign only: cast to size_t, -1 would become a huge index that the growing methods
    // would try to reach. The upper limit is left to the caller.
    static std::size_t Checked(INT_PTR nIndex)
    {
        if (nIndex < 0)
            throw std::out_of_range("negative array index");
        return static_cast<std::size_t>(nIndex);
    }

    std::vector<TYPE> m_data;
};

class CByteArray : public CNumberArray<BYTE> {
    DECLARE_DYNAMIC(CByteArray)
};

class CWordArray : public CNumberArray<WORD> {
    DECLARE_DYNAMIC(CWordArray)
};

class CDWordArray : public CNumberArray<DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};

class CUIntArray : public CNumberArray<UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

extern template class CNumberArray<BYTE>;
extern template class CNumberArray<WORD>;
extern template class CNumberArray<DWORD>;
