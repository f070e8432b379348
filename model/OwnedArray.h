#pragma once
// A typed object array that owns its elements: it deletes them when it is
// emptied or destroyed. Records hold their lists of sub-records in these.

#include <type_traits>

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"
#include "platform/core/ObArray.h"
#include "platform/core/TypedPtrArray.h"


template <class T>
class COwnedArray : public CTypedPtrArray<CObArray, T*> {
public:
    COwnedArray() = default;
    COwnedArray(const COwnedArray&) = delete;
    COwnedArray& operator=(const COwnedArray&) = delete;
    ~COwnedArray() override { DeleteAll(); }

    // Deletes every element and empties the array.
    void DeleteAll()
    {
        // Through the virtual destructor: the element's own class is freed.
        for (INT_PTR i = 0; i < this->GetSize(); ++i)
            delete CObArray::GetAt(i);
        this->RemoveAll();
    }

    // Deletes the element at the index and removes its place.
    void DeleteAt(INT_PTR nIndex)
    {
        delete CObArray::GetAt(nIndex);
        this->RemoveAt(nIndex);
    }

    // Count and object references. Loading replaces the elements and refuses
    // null elements and elements of another class.
    void Serialize(CArchive& ar) override { SerializeOwned(ar, false); }

    // The same for lists that files may fill with records of any class and
    // with null places (kept as read).
    void SerializeAny(CArchive& ar) { SerializeOwned(ar, true); }

private:
    void SerializeOwned(CArchive& ar, bool bAllowNull);
};

template <class T>
void COwnedArray<T>::SerializeOwned(CArchive& ar, bool bAllowNull)
{
    if (ar.IsStoring()) {
        this->SerializeElements(ar, T::GetThisClass());
        return;
    }
    DeleteAll();
    this->SerializeElements(ar, T::GetThisClass());
    if (!bAllowNull)
        RequireNoNullElements(*this);
}
