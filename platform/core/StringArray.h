/*
 * Puts signed indices and explicit copying over a std::vector of CString. Access by index never
 * grows the array. Calls that change the size may move the texts, so references and GetData()
 * pointers must not be kept across them.
 */
#pragma once
// An array of texts.

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CStringArray : public CObject {
    DECLARE_DYNAMIC(CStringArray)
public:
    CStringArray() = default;
    CStringArray(const CStringArray&) = delete;
    CStringArray& operator=(const CStringArray&) = delete;
    ~CStringArray() override = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // -1 when empty, so a loop from 0 through this bound makes no pass.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // New places are empty texts. The growth step is only a hint about memory.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra() { m_data.shrink_to_fit(); }
    // Destroys the texts but keeps the vector's memory; FreeExtra asks for that to be released.
    void RemoveAll() { m_data.clear(); }

    // Indices outside the array throw std::out_of_range.
    const CString& GetAt(INT_PTR nIndex) const { return m_data.at(Checked(nIndex)); }
    void SetAt(INT_PTR nIndex, const CString& newElement) { m_data.at(Checked(nIndex)) = newElement; }
    CString& ElementAt(INT_PTR nIndex) { return m_data.at(Checked(nIndex)); }
    const CString& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    CString& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    // GetSize() texts in a row, without bounds checks; the pointer may be null when the array is
    // empty.
    CString* GetData() { return m_data.data(); }
    const CString* GetData() const { return m_data.data(); }

    void SetAtGrow(INT_PTR nIndex, const CString& newElement);
    INT_PTR Add(const CString& newElement);
    INT_PTR Append(const CStringArray& src);
    void Copy(const CStringArray& src);
    // A count of 0 adds no element, yet an index past the end still grows the array up to it.
    void InsertAt(INT_PTR nIndex, const CString& newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CStringArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

    // Count, then the texts.
    void Serialize(CArchive& ar) override;

private:
    // Rejects negative values only; the upper bound is left to each caller.
    static std::size_t Checked(INT_PTR nIndex);

    std::vector<CString> m_data;
};
