/*
 * Keeps three views of the outline in step: the tree of rows, the flat list of visible rows, and a
 * multimap from works to their rows. An edit takes the affected part out of the visible list,
 * changes the tree, then lists that part again; while a batch is open the root leaves its list
 * alone and rebuilds it when the last batch closes. The multimap is filled at the first lookup
 * after a drop, and stamps on the rows tell which listing they belong to. Both the list and the
 * multimap hold plain pointers, so they are emptied before the rows they point to are destroyed or
 * handed over.
 */
#include "model/SuperNodes.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "engine/Prefetch.h"
#include "model/ChildProject.h"
#include "model/GantViewDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CSuperNodes, CSuperNode, VERSIONABLE_SCHEMA | 1)

CSuperNodes::CSuperNodes()
{
    m_pRoot = this;
    // Starts empty and grows by 50 pointers at a time, so that adding rows one by one does not
    // reallocate for each.
    m_arrRows.SetSize(0, 50);
}

CSuperNodes::~CSuperNodes()
{
    // The rows go with an index that lists none of them.
    m_arrRows.RemoveAll();
    DropWorkIndex();
    DeleteSubtree();
}

void CSuperNodes::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeLayout(ar, false);
        ar << static_cast<DWORD>(1);
        return;
    }
    // The list holds plain pointers to rows, so it is emptied before loading and filled again only
    // after links and levels are in order.
    m_arrRows.RemoveAll();
    SerializeLayout(ar, false);
    // The second version word is read past without a look.
    DWORD nIgnored = 0;
    ar >> nIgnored;
    m_pParent = nullptr;
    m_pRoot = this;
    FixLinks();
    RepairLevels();
    RebuildRows(nullptr);
}

void CSuperNodes::ResetRootLinks()
{
    m_pParent = nullptr;
    m_pRoot = this;
    FixLinks();
}

void CSuperNodes::RelinkAll(CBaseProject* pProject)
{
    if (m_nKind == kindGroup && m_pSummaryNode != nullptr)
        m_pSummaryNode->SetSummaryWork(NewSummaryWork(""));
    Relink(pProject);
}

void CSuperNodes::ExpandAll()
{
    // The batch is destroyed after the base call has returned, so the rows are listed from the
    // fully expanded tree.
    CBatch batch(*this);
    CSuperNode::ExpandAll();
}

int CSuperNodes::GetRowHeight() const
{
    return m_nRowHeight;
}

void CSuperNodes::ShowChildren()
{
    if (IsBatching())
        return;
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
        AppendChildRow(m_children.GetAt(i), m_arrRows);
}

void CSuperNodes::HideChildren()
{
    if (IsBatching())
        return;
    m_arrRows.RemoveAll();
}

void CSuperNodes::CollectVisibleRows(CSuperNodeArray& rows) const
{
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
        AppendChildRow(m_children.GetAt(i), rows);
}

CSuperNode* CSuperNodes::AddNode(CSuperNode* pParent, CWork* pWork)
{
    return AddNodeInPlaceOf(nullptr, pParent, pWork);
}

CSuperNode* CSuperNodes::AddNodeInPlaceOf(CSuperNode* pSpare, CSuperNode* pParent, CWork* pWork)
{
    CSuperNode* pUnder = pParent != nullptr ? pParent : this;
    const bool bAtRoot = pUnder == this;
    CSuperNode* pNode = nullptr;
    // The class must match exactly, not merely derive from CSuperNode, because the new object has
    // to fit the old memory. Deleting null does nothing, so the other branch also serves calls
    // without a spare.
    if (pSpare != nullptr && pSpare->GetRuntimeClass() == RUNTIME_CLASS(CSuperNode)) {
        // A row of exactly this class: the new one is built where it was, as
        // new as one from the heap.
        pSpare->~CSuperNode();
        pNode = new (pSpare) CSuperNode;
    } else {
        delete pSpare;
        pNode = new CSuperNode;
    }
    pNode->m_pRoot = this;
    // Hiding comes before AddChild so that the part taken out matches the children as they were
    // listed. The root needs no such step, as RebuildRows empties its whole list first.
    if (!bAtRoot)
        pUnder->HideChildren();
    pUnder->AddChild(pNode);
    if (bAtRoot)
        RebuildRows(nullptr);
    else
        pUnder->ShowChildren();
    // The work is bound once the row is in the tree. AddChild drops the work index for a row that
    // arrives with its work, so binding earlier would force a new listing at the next lookup.
    pNode->BindWork(pWork);
    if (pWork != nullptr)
        pNode->m_strWorkCode = pWork->m_strCode;
    return pNode;
}

int CSuperNodes::RemoveNode(CSuperNode* pNode)
{
    if (pNode == nullptr || pNode->m_nKind == kindSummary || pNode->m_pParent == nullptr)
        return 0;
    CSuperNode* pParent = pNode->m_pParent;
    // The root is handled apart because its own hiding and showing cover the whole list. Below it,
    // only an expanded parent has child rows on display; showing the children of a collapsed one
    // would put hidden rows into the list.
    if (pParent == this) {
        HideChildren();
        RemoveChild(pNode);
        ShowChildren();
        return 1;
    }
    const bool bExpanded = pParent->IsExpanded() != FALSE;
    if (bExpanded)
        pParent->HideChildren();
    pParent->RemoveChild(pNode);
    if (bExpanded)
        pParent->ShowChildren();
    return 1;
}

void CSuperNodes::RebuildRows(CSuperNode* pNode)
{
    if (IsBatching())
        return;
    if (pNode == nullptr || pNode == this) {
        m_arrRows.RemoveAll();
        ShowChildren();
        return;
    }
    pNode->HideChildren();
    pNode->ShowChildren();
}

// A linear scan from the top, so the cost grows with the number of visible rows.
int CSuperNodes::FindRow(const CSuperNode* pNode) const
{
    const CObject* const* pRows = m_arrRows.GetData();
    const INT_PTR nCount = m_arrRows.GetSize();
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (pRows[i] == pNode)
            return static_cast<int>(i);
    }
    return -1;
}

CSuperNode* CSuperNodes::GetRow(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrRows.GetSize())
        return nullptr;
    return m_arrRows.GetAt(nIndex);
}

int CSuperNodes::AddChildProjectWork(CWork* pWork)
{
    if (pWork == nullptr || pWork->GetOwnerProject() == nullptr)
        return 0;
    // Goes from the work to the project that holds it, and from there to the sub-project work
    // owning that project. A project without such an owner has no row to place the work under,
    // which gives 0.
    CChildProject* pChildProject = pWork->GetOwnerProject()->GetOwnerWork();
    if (pChildProject == nullptr)
        return 0;
    CSuperNode* pRow = FindBoundRow(pChildProject);
    if (pRow == nullptr)
        return 0;
    CSuperNode* pNew = AddNode(pRow, pWork);
    if (pWork->IsKindOf(RUNTIME_CLASS(CChildProject)))
        pRow->MakeChildProjectRow(pNew);
    return 1;
}

CSuperNode* CSuperNodes::FindWorkRow(const CWork* pWork) const
{
    return FindIndexed(pWork, [](const CSuperNode* pNode) {
        return pNode->m_nKind == kindWork || pNode->m_nKind == kindChildProject;
    });
}

CSuperNode* CSuperNodes::FindBoundRow(const CWork* pWork) const
{
    return FindIndexed(pWork, [](const CSuperNode*) { return true; });
}

// A single match is returned straight from the index. With several, the multimap's order says
// nothing about the position in the tree, so the tree is walked: a work bound to two rows gives
// nFound = 2, and the walk returns the upper one.
template <class Pred>
CSuperNode* CSuperNodes::FindIndexed(const CWork* pWork, Pred pred) const
{
    if (pWork == nullptr)
        return nullptr;
    if (!m_bIndexListed)
        ListWorkIndex();
    CSuperNode* pFound = nullptr;
    int nFound = 0;
    const auto range = m_workIndex.equal_range(pWork);
    for (auto it = range.first; it != range.second; ++it) {
        // Rows taken out of the tree but not destroyed can still have entries here, so each
        // candidate must also lead up to this root.
        if (pred(it->second) && IsAttached(it->second)) {
            pFound = it->second;
            ++nFound;
        }
    }
    if (nFound <= 1)
        return pFound;
    // A work with several rows: the first of them in pre-order.
    for (CSuperNode* pNode = GetFirstChild(); pNode != nullptr; pNode = pNode->GetNextNode()) {
        if (pNode->m_pWork == pWork && pred(pNode))
            return pNode;
    }
    return nullptr;
}

bool CSuperNodes::IsAttached(const CSuperNode* pNode) const
{
    while (pNode->m_pParent != nullptr)
        pNode = pNode->m_pParent;
    return pNode == this;
}

// Dropping the index makes every stamp stale without visiting a row: after listing 7 is replaced
// by listing 8, a row stamped 7 counts as not indexed until it is listed again.
bool CSuperNodes::IsIndexed(const CSuperNode* pNode) const
{
    return m_bIndexListed && pNode->m_nIndexedIn == m_nIndexListing;
}

void CSuperNodes::IndexNode(CSuperNode* pNode) const
{
    if (!m_bIndexListed)
        return;
    m_workIndex.emplace(pNode->m_pWork, pNode);
    pNode->m_nIndexedIn = m_nIndexListing;
}

// The row must still point to the work it was listed under, since that work is the key. Only the
// entry for this very row is erased; other rows of the same work stay listed.
void CSuperNodes::UnindexNode(CSuperNode* pNode) const
{
    pNode->m_nIndexedIn = 0;
    const auto range = m_workIndex.equal_range(pNode->m_pWork);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == pNode) {
            m_workIndex.erase(it);
            return;
        }
    }
}

void CSuperNodes::DropWorkIndex()
{
    m_workIndex.clear();
    m_bIndexListed = false;
}

// Rows taken out of the tree and not destroyed are not listed again; a row
// put back into the tree with its work drops the index (CSuperNode::AddChild).
void CSuperNodes::ListWorkIndex() const
{
    // Shared by all roots, so a stamp from one root never matches another's listing. The first
    // number is 1, which leaves 0 free to mean not indexed.
    static std::atomic<std::uint64_t> s_nListings{0};
    m_workIndex.clear();
    m_nIndexListing = ++s_nListings;
    // Set before the loop, because IndexNode does nothing while the index is not listed.
    m_bIndexListed = true;
    for (CSuperNode* pNode = GetFirstChild(); pNode != nullptr; pNode = pNode->GetNextNode()) {
        // A row bound to a work it owns itself is left out.
        if (pNode->m_pWork != nullptr && pNode->m_pWork != pNode->m_pOwnedWork)
            IndexNode(pNode);
    }
}

void CSuperNodes::DeleteAllChildren()
{
    const std::vector<CSuperNode*> children = TakeAllChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Brings a row further on into the cache while the current one is destroyed; the test
        // keeps the look-ahead inside the vector.
        if (i + Prefetch::kAhead / 2 < children.size())
            Prefetch::Object<sizeof(CSuperNode)>(children[i + Prefetch::kAhead / 2]);
        delete children[i];
    }
}

std::vector<CSuperNode*> CSuperNodes::TakeAllChildren()
{
    m_arrRows.RemoveAll();
    DropWorkIndex();
    std::vector<CSuperNode*> children;
    children.reserve(static_cast<std::size_t>(m_children.GetSize()));
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
        children.push_back(m_children.GetAt(i));
    m_children.RemoveAll();
    m_nLevels = 0;
    return children;
}

int CSuperNodes::GetDefaultRowHeight() const
{
    return m_pOwner != nullptr ? m_pOwner->GetTableSetting().m_nRowHeight : kDefaultRowHeight;
}

COLORREF CSuperNodes::GetSubProjectColour() const
{
    if (m_pOwner == nullptr || m_pOwner->GetProject() == nullptr)
        return 0;
    return m_pOwner->GetProject()->m_planSetting.GetSubProjectColor();
}

CSuperNodes::CBatch::CBatch(CSuperNodes& root) : m_root(root)
{
    ++m_root.m_nBatchDepth;
}

CSuperNodes::CBatch::~CBatch()
{
    // Only the outermost batch rebuilds: two nested ones take the depth from 2 to 1 and then to 0.
    // The count must reach 0 first, as RebuildRows returns at once while a batch is open.
    if (--m_root.m_nBatchDepth == 0)
        m_root.RebuildRows(nullptr);
}
