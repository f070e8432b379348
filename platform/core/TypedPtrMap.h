#pragma once
// A CMapStringToOb that hands out and takes one pointer type. Reading an
// archive into it refuses values of any other class (the archive throws
// badClass). operator[] returns a small reference object rather than VALUE&,
// because the map holds CObject pointers.

#include <type_traits>

#include "platform/core/MapStringToOb.h"

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
    static_assert(std::is_pointer_v<VALUE>, "CTypedPtrMap holds pointers");

public:
    class ValueRef {
    public:
        explicit ValueRef(CObject*& rValue) : m_rValue(rValue) {}
        ValueRef& operator=(VALUE newValue)
        {
            m_rValue = newValue;
            return *this;
        }
        ValueRef& operator=(const ValueRef& other)
        {
            m_rValue = other.m_rValue;
            return *this;
        }
        operator VALUE() const { return static_cast<VALUE>(m_rValue); } // NOLINT: stands for VALUE&
        VALUE operator->() const { return static_cast<VALUE>(m_rValue); }

    private:
        CObject*& m_rValue;
    };

    using BASE_CLASS::BASE_CLASS;

    BOOL Lookup(const KEY& key, VALUE& rValue) const
    {
        CObject* pValue = nullptr;
        if (!BASE_CLASS::Lookup(key, pValue))
            return FALSE;
        rValue = static_cast<VALUE>(pValue);
        return TRUE;
    }
    ValueRef operator[](const KEY& key) { return ValueRef(BASE_CLASS::operator[](key)); }
    void SetAt(const KEY& key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        CObject* pValue = nullptr;
        BASE_CLASS::GetNextAssoc(rPosition, rKey, pValue);
        rValue = static_cast<VALUE>(pValue);
    }

    void Serialize(CArchive& ar) override { this->SerializeElements(ar, std::remove_pointer_t<VALUE>::GetThisClass()); }
};
