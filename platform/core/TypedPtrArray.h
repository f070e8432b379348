#pragma once
// A CObArray that hands out and takes one pointer type. Reading an archive
// into it refuses elements of any other class (the archive throws badClass).
//
// Elements are read by value (GetAt, operator[]); they are replaced through
// SetAt or ElementAt(i) = p. ElementAt returns a small reference object
// rather than TYPE&, because the array holds CObject pointers and a TYPE&
// into them would not be a valid reference.

#include <type_traits>

#include "platform/core/ObArray.h"

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
    static_assert(std::is_pointer_v<TYPE>, "CTypedPtrArray holds pointers");

public:
    class ElementRef {
    public:
        explicit ElementRef(CObject*& rElement) : m_rElement(rElement) {}
        ElementRef& operator=(TYPE newElement)
        {
            m_rElement = newElement;
            return *this;
        }
        ElementRef& operator=(const ElementRef& other)
        {
            m_rElement = other.m_rElement;
            return *this;
        }
        operator TYPE() const { return static_cast<TYPE>(m_rElement); } // NOLINT: stands for TYPE&
        TYPE operator->() const { return static_cast<TYPE>(m_rElement); }

    private:
        CObject*& m_rElement;
    };

    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    ElementRef ElementAt(INT_PTR nIndex) { return ElementRef(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, const CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }

    void Serialize(CArchive& ar) override { this->SerializeElements(ar, std::remove_pointer_t<TYPE>::GetThisClass()); }
};
