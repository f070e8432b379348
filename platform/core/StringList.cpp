/*
 * Holds each text in its own heap node, linked both ways, and hands out the node's address as its
 * POSITION. Single additions end in InsertBefore or InsertAfter and single removals in RemoveAt,
 * so links, ends and count are kept in step there and in RemoveAll. An empty list has both ends
 * null and a count of 0. A position passed in must belong to this list and its element must still
 * exist, as only null is detected.
 */
#include "platform/core/StringList.h"

#include <stdexcept>
#include <vector>

#include "platform/core/Archive.h"

IMPLEMENT_DYNAMIC(CStringList, CObject)

CStringList::CStringList(INT_PTR /*nBlockSize*/) {}

CStringList::~CStringList()
{
    RemoveAll();
}

CStringList::Node* CStringList::ToNode(POSITION position)
{
    if (!position)
        throw std::out_of_range("null list position");
    return reinterpret_cast<Node*>(position);
}

CString& CStringList::GetHead()
{
    if (!m_pHead)
        throw std::out_of_range("empty list");
    return m_pHead->data;
}

const CString& CStringList::GetHead() const
{
    if (!m_pHead)
        throw std::out_of_range("empty list");
    return m_pHead->data;
}

CString& CStringList::GetTail()
{
    if (!m_pTail)
        throw std::out_of_range("empty list");
    return m_pTail->data;
}

const CString& CStringList::GetTail() const
{
    if (!m_pTail)
        throw std::out_of_range("empty list");
    return m_pTail->data;
}

CString CStringList::RemoveHead()
{
    // Copied out before RemoveAt deletes the node. On an empty list GetHead throws first, so
    // nothing changes.
    CString head = GetHead();
    RemoveAt(GetHeadPosition());
    return head;
}

CString CStringList::RemoveTail()
{
    CString tail = GetTail();
    RemoveAt(GetTailPosition());
    return tail;
}

POSITION CStringList::AddHead(const CString& newElement)
{
    // On an empty list the head position is null, which InsertBefore accepts, so the first element
    // needs no case of its own.
    return InsertBefore(GetHeadPosition(), newElement);
}

POSITION CStringList::AddTail(const CString& newElement)
{
    return InsertAfter(GetTailPosition(), newElement);
}

void CStringList::AddHead(const CStringList* pNewList)
{
    // Copied first: the list may be added to itself.
    std::vector<CString> added;
    for (const Node* p = pNewList->m_pHead; p; p = p->pNext)
        added.push_back(p->data);
    // Going backwards keeps the source order: A, B put before C adds B, then A, giving A, B, C.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        AddHead(*it);
}

void CStringList::AddTail(const CStringList* pNewList)
{
    // A snapshot again: adding the list to itself would otherwise keep reaching the nodes just
    // appended and never end.
    std::vector<CString> added;
    for (const Node* p = pNewList->m_pHead; p; p = p->pNext)
        added.push_back(p->data);
    for (const CString& str : added)
        AddTail(str);
}

void CStringList::RemoveAll()
{
    for (Node* p = m_pHead; p;) {
        // Read before the delete, because the link goes with the node.
        Node* pNext = p->pNext;
        delete p;
        p = pNext;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

CString& CStringList::GetNext(POSITION& rPosition)
{
    Node* pNode = ToNode(rPosition);
    // Moving on first lets a loop remove the element it was just given, provided it saved that
    // element's position before the call.
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
}

const CString& CStringList::GetNext(POSITION& rPosition) const
{
    const Node* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
}

CString& CStringList::GetPrev(POSITION& rPosition)
{
    Node* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
}

const CString& CStringList::GetPrev(POSITION& rPosition) const
{
    const Node* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
}

CString& CStringList::GetAt(POSITION position)
{
    return ToNode(position)->data;
}

const CString& CStringList::GetAt(POSITION position) const
{
    return ToNode(position)->data;
}

void CStringList::SetAt(POSITION position, const CString& newElement)
{
    ToNode(position)->data = newElement;
}

void CStringList::RemoveAt(POSITION position)
{
    Node* pNode = ToNode(position);
    // Each side either links the neighbour past the node or, without a neighbour, moves the list's
    // end. Removing the sole element takes both else branches and leaves both ends null.
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNode->pNext;
    else
        m_pHead = pNode->pNext;
    if (pNode->pNext)
        pNode->pNext->pPrev = pNode->pPrev;
    else
        m_pTail = pNode->pPrev;
    delete pNode;
    --m_nCount;
}

POSITION CStringList::InsertBefore(POSITION position, const CString& newElement)
{
    auto* pNew = new Node;
    pNew->data = newElement;
    Node* pNext = position ? ToNode(position) : m_pHead;
    pNew->pNext = pNext;
    // The left neighbour is taken from pNext before pNext->pPrev is redirected to the new node. In
    // an empty list both are null, so the node becomes head and tail.
    pNew->pPrev = pNext ? pNext->pPrev : nullptr;
    if (pNew->pPrev)
        pNew->pPrev->pNext = pNew;
    else
        m_pHead = pNew;
    if (pNext)
        pNext->pPrev = pNew;
    else
        m_pTail = pNew;
    ++m_nCount;
    return ToPosition(pNew);
}

POSITION CStringList::InsertAfter(POSITION position, const CString& newElement)
{
    auto* pNew = new Node;
    pNew->data = newElement;
    // Mirror of InsertBefore. In A, C with the position at A, the new node gets A and C as
    // neighbours, then C's pPrev and A's pNext turn to it.
    Node* pPrev = position ? ToNode(position) : m_pTail;
    pNew->pPrev = pPrev;
    pNew->pNext = pPrev ? pPrev->pNext : nullptr;
    if (pNew->pNext)
        pNew->pNext->pPrev = pNew;
    else
        m_pTail = pNew;
    if (pPrev)
        pPrev->pNext = pNew;
    else
        m_pHead = pNew;
    ++m_nCount;
    return ToPosition(pNew);
}

POSITION CStringList::Find(const CString& searchValue, POSITION startAfter) const
{
    // Starting one past startAfter lets a caller pass each result back in to find the next match.
    const Node* p = startAfter ? ToNode(startAfter)->pNext : m_pHead;
    for (; p; p = p->pNext) {
        if (p->data == searchValue)
            return ToPosition(const_cast<Node*>(p));
    }
    return nullptr;
}

POSITION CStringList::FindIndex(INT_PTR nIndex) const
{
    // With the index below the count, the walk can follow pNext without testing for null; index 2
    // takes two steps from the head.
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    const Node* p = m_pHead;
    while (nIndex-- > 0)
        p = p->pNext;
    return ToPosition(const_cast<Node*>(p));
}

void CStringList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Must equal the number of texts that follow, since loading reads exactly that many.
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (const Node* p = m_pHead; p; p = p->pNext)
            ar << p->data;
        return;
    }
    const DWORD_PTR nCount = ar.ReadCount(1);
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        CString str;
        ar >> str;
        // Added only once fully read; if a later read throws, the texts loaded so far stay in the
        // list.
        AddTail(str);
    }
}
