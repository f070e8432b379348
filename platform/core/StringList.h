#pragma once
// A doubly linked list of texts walked by POSITION. A position stays valid
// until its own element is removed.

#include "platform/core/Object.h"
#include "platform/core/Position.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CStringList : public CObject {
    DECLARE_DYNAMIC(CStringList)
public:
    // The block size is only a hint about memory.
    explicit CStringList(INT_PTR nBlockSize = 10);
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
    ~CStringList() override;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // On an empty list these throw std::out_of_range.
    CString& GetHead();
    const CString& GetHead() const;
    CString& GetTail();
    const CString& GetTail() const;
    CString RemoveHead();
    CString RemoveTail();

    POSITION AddHead(const CString& newElement);
    POSITION AddTail(const CString& newElement);
    void AddHead(const CStringList* pNewList);
    void AddTail(const CStringList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }
    // Return the element at the position and move the position on (null at
    // the end). A null position throws std::out_of_range.
    CString& GetNext(POSITION& rPosition);
    const CString& GetNext(POSITION& rPosition) const;
    CString& GetPrev(POSITION& rPosition);
    const CString& GetPrev(POSITION& rPosition) const;

    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;
    void SetAt(POSITION position, const CString& newElement);
    void RemoveAt(POSITION position);
    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, const CString& newElement);
    POSITION InsertAfter(POSITION position, const CString& newElement);

    // The first element equal to the value after startAfter (null: from the
    // head), or null.
    POSITION Find(const CString& searchValue, POSITION startAfter = nullptr) const;
    // The position of the element with that index, or null.
    POSITION FindIndex(INT_PTR nIndex) const;

    // Count, then the texts from head to tail; loading appends at the tail.
    void Serialize(CArchive& ar) override;

private:
    struct Node {
        Node* pNext = nullptr;
        Node* pPrev = nullptr;
        CString data;
    };

    static POSITION ToPosition(Node* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static Node* ToNode(POSITION position);

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};
