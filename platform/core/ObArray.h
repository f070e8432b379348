#pragma once
// An array of object pointers. It does not own what it holds: records that
// own their elements delete them in their own destructors. When an archive
// is read into an array, every object read is stored in the array at once,
// so a record whose reading fails still holds (and its destructor frees)
// everything that was read before the failure; the remaining places are null.

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class CObArray : public CObject {
    DECLARE_DYNAMIC(CObArray)
public:
    CObArray() = default;
    CObArray(const CObArray&) = delete;
    CObArray& operator=(const CObArray&) = delete;
    ~CObArray() override = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // New places are null. The growth step is only a hint about memory.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // Indices outside the array throw std::out_of_range.
    CObject* GetAt(INT_PTR nIndex) const { return m_data.at(Checked(nIndex)); }
    void SetAt(INT_PTR nIndex, CObject* newElement) { m_data.at(Checked(nIndex)) = newElement; }
    CObject*& ElementAt(INT_PTR nIndex) { return m_data.at(Checked(nIndex)); }
    CObject* operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    CObject*& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    CObject** GetData() { return m_data.data(); }
    const CObject* const* GetData() const { return m_data.data(); }

    // Grows the array (with null places) when the index lies beyond its end.
    void SetAtGrow(INT_PTR nIndex, CObject* newElement);
    INT_PTR Add(CObject* newElement);
    // Returns the index of the first appended element.
    INT_PTR Append(const CObArray& src);
    void Copy(const CObArray& src);
    // Inserting beyond the end grows the array first, as SetAtGrow does.
    void InsertAt(INT_PTR nIndex, CObject* newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CObArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

    // Count, then one object reference per element. Loading replaces what
    // the array held (without deleting it).
    void Serialize(CArchive& ar) override;
    // The same, refusing on loading any element whose class does not derive
    // from pElementClass (null: any class).
    void SerializeElements(CArchive& ar, const CRuntimeClass* pElementClass);

private:
    // Inline: every element access of the program passes here, and the
    // walks over a large network make millions of them per edit.
    static std::size_t Checked(INT_PTR nIndex)
    {
        if (nIndex < 0)
            ThrowNegativeIndex();
        return static_cast<std::size_t>(nIndex);
    }
    [[noreturn]] static void ThrowNegativeIndex();

    std::vector<CObject*> m_data;
};
