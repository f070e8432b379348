/*
 * Keeps the row tree of the outline: group, work, sub-project and summary nodes, each linked to
 * its parent and to a common root. InsertWorkGrouped walks down one group level per term, creating
 * groups as needed, and adds the work's row. The root also holds m_arrRows, the flat list of
 * displayed rows, which SetKind and SetExpanded update along with the tree unless a batch is
 * running. Sorting reorders the children but not that list. Loading restores nodes without works;
 * FixLinks then sets parents and root, and Relink binds works by their stored codes.
 */
#include "model/SuperNode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Prefetch.h"
#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/Code.h"
#include "model/GantViewDoc.h"
#include "model/IntegerLiteral.h"
#include "model/RecordIo.h"
#include "model/SuperNodes.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CSuperNode, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

const char* const kSummaryWorkCode = "总结";
const char* const kChildProjectCaption = "子工程 ";
const char* const kNoValueCaption = "没有设定";
const char* const kAllWorksCaption = "所有任务";

// These two numbers match the cases of CSortTerm::Compare that parse text into integers. The
// precomputed keys below depend on that match.
constexpr int kFieldWorkCode = 0;
constexpr int kFieldCodeValue = 26;

// A bottom-up merge sort: stable, and it stays inside the array whatever the
// comparison answers (rows bound to no work compare equal to every row,
// which is no strict weak order).
template <class T, class Less>
void StableMergeSort(std::vector<T>& items, Less less)
{
    const std::size_t n = items.size();
    std::vector<T> buffer(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            // Both bounds are cut to n, so a short last run is merged or simply copied. With five
            // items and width 4, the runs are 0 to 3 and the single item 4.
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t k = lo;
            // The right item is taken only when it is strictly less, so equal items keep their
            // left-to-right order. This is what makes the sort stable.
            while (i < mid && j < hi)
                buffer[k++] = less(items[j], items[i]) ? items[j++] : items[i++];
            while (i < mid)
                buffer[k++] = items[i++];
            while (j < hi)
                buffer[k++] = items[j++];
        }
        // The buffer now holds every item in runs twice as long, and it becomes the input of the
        // next pass.
        items.swap(buffer);
    }
}

template <class T>
int Order(const T& a, const T& b)
{
    if (a < b)
        return -1;
    return b < a ? 1 : 0;
}

// The integer a sort term on the work code or on a classification value
// compares, read once per row instead of once per comparison.
int IntegerKey(const CWork& work, const CSortTerm& term)
{
    // Must give the same numbers as CSortTerm::Compare for these two fields, or presorted keys and
    // direct comparisons would disagree. An index outside the list gets the key of empty text, as
    // it does there.
    if (term.m_nField == kFieldWorkCode)
        return ParseIntegerLiteral(work.m_strCode);
    const INT_PTR nIndex = term.m_nSubIndex;
    if (nIndex < 0 || nIndex >= work.m_arrWorkCodes.GetSize())
        return ParseIntegerLiteral("");
    return ParseIntegerLiteral(work.m_arrWorkCodes.GetAt(nIndex)->m_strValue);
}

bool HasIntegerKey(const CSortTerm& term)
{
    return term.m_nField == kFieldWorkCode || term.m_nField == kFieldCodeValue;
}

} // namespace

CSuperNode::CSuperNode() = default;

CSuperNode::~CSuperNode()
{
    // The root itself is never listed; it goes last, when it is no longer
    // the root it was.
    if (m_nIndexedIn != 0 && m_pRoot != nullptr && m_pRoot->IsIndexed(this))
        m_pRoot->UnindexNode(this);
    DeleteSubtree();
}

void CSuperNode::DeleteSubtree()
{
    // Only a summary's own work is deleted; any other bound work is borrowed from a project. The
    // borrowed pointer is cleared first when both point to the same work, so that it does not
    // dangle.
    if (m_pOwnedWork != nullptr) {
        if (m_pWork == m_pOwnedWork)
            m_pWork = nullptr;
        delete m_pOwnedWork;
        m_pOwnedWork = nullptr;
    }
    delete m_pSummaryNode;
    m_pSummaryNode = nullptr;
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
        delete m_children.GetAt(i);
    // The node is left without children or summary but can be used again, which loading relies on
    // when it reads into an existing node.
    m_children.RemoveAll();
}

// The caller takes ownership, normally by handing the work to SetSummaryWork. The dates start at 1
// January 100, the lowest date COleDateTime holds, until RollUp writes the early dates and the
// durations.
CWork* CSuperNode::NewSummaryWork(const char* pszCode)
{
    auto* pWork = new CWork;
    pWork->m_strCode = pszCode;
    const COleDateTime dtNone(100, 1, 1, 0, 0, 0);
    pWork->m_time.m_dtEarlyStart = dtNone;
    pWork->m_time.m_dtEarlyFinish = dtNone;
    pWork->m_time.m_dtLateStart = dtNone;
    pWork->m_time.m_dtLateFinish = dtNone;
    pWork->m_time.m_spanPlanDuration = COleDateTimeSpan(0.0);
    return pWork;
}

void CSuperNode::SetSummaryWork(CWork* pWork)
{
    // The row lets go of the old work before that work is deleted. The new one must be a different
    // object, because the old one is gone by the time it is bound.
    BindWork(nullptr);
    delete m_pOwnedWork;
    // Ownership is recorded before binding, since BindWork compares against this pointer to keep
    // summary works out of the index.
    m_pOwnedWork = pWork;
    BindWork(pWork);
}

// Summary works belong to their row and are never a project's work, so only
// the other rows are indexed by work.
void CSuperNode::BindWork(CWork* pWork)
{
    // The row leaves the index while it still points to the old work, because the index is kept by
    // work.
    if (m_nIndexedIn != 0 && m_pRoot != nullptr && m_pRoot->IsIndexed(this))
        m_pRoot->UnindexNode(this);
    m_pWork = pWork;
    if (pWork != nullptr && pWork != m_pOwnedWork && m_pRoot != nullptr)
        m_pRoot->IndexNode(this);
}

void CSuperNode::SetRootLink(CSuperNodes* pRoot)
{
    if (m_pRoot == pRoot)
        return;
    // The work is unbound under the old root and bound again under the new one, so each root's
    // index lists just the rows that belong to it.
    CWork* pWork = m_pWork;
    BindWork(nullptr);
    m_pRoot = pRoot;
    BindWork(pWork);
}

bool CSuperNode::IsRoot() const
{
    // The root is itself a node, and its root link points back to itself.
    return m_pRoot != nullptr && static_cast<const CSuperNode*>(m_pRoot) == this;
}

bool CSuperNode::IsShownAsBranch() const
{
    // The expanded flag alone is not enough: a plain work row or a summary row with the flag set
    // still shows nothing below it.
    return (m_nKind == kindGroup || m_nKind == kindChildProject) && m_bExpanded;
}

bool CSuperNode::KeepsRows() const
{
    // While a batch runs, expanding and collapsing change the flags but leave the flat row list
    // alone.
    return m_pRoot != nullptr && !m_pRoot->IsBatching();
}

int CSuperNode::GetRowHeight() const
{
    // A summary row gets its extra height only while its group is open. With height 20 and extra 6
    // it is 26 in an open group and 20 in a collapsed one.
    if (m_nKind == kindSummary && m_pParent != nullptr && m_pParent->IsExpanded())
        return m_nRowHeight + m_nSummaryExtraHeight;
    return m_nRowHeight;
}

void CSuperNode::SetRowHeight(int nHeight)
{
    // Loading comes through here too, so a stored height below the minimum is raised.
    m_nRowHeight = std::max(nHeight, kMinRowHeight);
}

void CSuperNode::SetCurrentMark(BOOL bCurrent, int nColumn)
{
    if (bCurrent) {
        m_bCurrent = bCurrent;
        m_nCurrentColumn = nColumn;
    } else {
        m_bCurrent = FALSE;
        m_nCurrentColumn = -1;
    }
}

CString CSuperNode::SummaryPosToText(int nPosition)
{
    switch (nPosition) {
    case summaryTop: return "顶部";
    case summaryBottom: return "尾部";
    default: return "没有";
    }
}

int CSuperNode::SummaryPosFromText(const CString& strText)
{
    if (strText == "顶部")
        return summaryTop;
    if (strText == "尾部")
        return summaryBottom;
    // Any text other than the two known ones means no summary row, which mirrors the default of
    // SummaryPosToText.
    return summaryNone;
}

// Navigation.

CSuperNode* CSuperNode::GetFirstChild() const
{
    return m_children.IsEmpty() ? nullptr : m_children.GetAt(0);
}

int CSuperNode::GetIndexInParent() const
{
    if (m_pParent == nullptr)
        return -1;
    const CSuperNodeArray& siblings = m_pParent->m_children;
    // The hint is checked before it is used, so an insertion or removal among the siblings may
    // leave it stale. A stale hint costs one linear search, which also renews it.
    if (m_nIndexHint >= 0 && m_nIndexHint < siblings.GetSize() && siblings.GetAt(m_nIndexHint) == this)
        return m_nIndexHint;
    for (INT_PTR i = 0; i < siblings.GetSize(); ++i) {
        if (siblings.GetAt(i) == this) {
            m_nIndexHint = static_cast<int>(i);
            return m_nIndexHint;
        }
    }
    return -1;
}

CSuperNode* CSuperNode::GetNextSibling() const
{
    const int nIndex = GetIndexInParent();
    if (nIndex < 0 || nIndex + 1 >= m_pParent->GetChildCount())
        return nullptr;
    CSuperNode* pNext = m_pParent->GetChild(nIndex + 1);
    // Passing the index on lets a walk along the siblings find each place at once. Without it
    // every step could search from the start, and a long level would take quadratic time.
    pNext->m_nIndexHint = nIndex + 1;
    return pNext;
}

CSuperNode* CSuperNode::GetNextNode() const
{
    // Goes through the tree in preorder, children first, and enters collapsed nodes as well.
    if (CSuperNode* pChild = GetFirstChild()) {
        pChild->m_nIndexHint = 0;
        return pChild;
    }
    // Climbs until some ancestor has a next sibling. A summary node is not among its parent's
    // children, so from there the walk goes on after the group.
    for (const CSuperNode* pNode = this; pNode != nullptr; pNode = pNode->m_pParent) {
        if (CSuperNode* pSibling = pNode->GetNextSibling())
            return pSibling;
    }
    return nullptr;
}

int CSuperNode::GetDepth() const
{
    // The root has depth -1 and its direct children 0, so depth plus one is the index of the group
    // term that applies to a node's children.
    int nDepth = -1;
    for (const CSuperNode* pNode = m_pParent; pNode != nullptr; pNode = pNode->m_pParent)
        ++nDepth;
    return nDepth;
}

// Structure.

void CSuperNode::AddChild(CSuperNode* pNode, int nIndex)
{
    // Changes the tree but not the flat row list, and leaves the root link of the new node as it
    // is. The parent owns the node from here on.
    if (pNode == nullptr)
        return;
    // A negative index or one past the end appends.
    if (nIndex < 0 || nIndex > GetChildCount())
        nIndex = GetChildCount();
    // A row that comes back into the tree with its work may have missed a
    // listing of the work index while it was out.
    if (m_pRoot != nullptr && (pNode->m_pWork != nullptr || pNode->HasChildren()))
        m_pRoot->DropWorkIndex();
    m_children.InsertAt(nIndex, pNode);
    pNode->m_pParent = this;
    pNode->m_nIndexHint = nIndex;
    if (m_pRoot != nullptr && m_pRoot->IsBatching()) {
        // While a batch builds a tree, rows only gain children, so every
        // count is already 1 + the largest below it and only grows.
        const CSuperNode* pChild = pNode;
        for (CSuperNode* pUp = this; pUp != nullptr; pUp = pUp->m_pParent) {
            const int nWanted = 1 + pChild->m_nLevels;
            // Once an ancestor is deep enough, those above it are too, so the climb can stop.
            // Adding a node with count 0 under a new branch gives its parent 1 and its grandparent
            // 2.
            if (pUp->m_nLevels >= nWanted)
                break;
            pUp->m_nLevels = nWanted;
            pChild = pUp;
        }
    } else {
        RecomputeLevelsUp();
    }
    // Any other row becomes a group by gaining a child, which also creates its summary node. A
    // sub-project row keeps its kind.
    if (m_nKind != kindChildProject)
        SetKind(kindGroup);
}

void CSuperNode::RemoveChild(CSuperNode* pNode)
{
    if (pNode == nullptr)
        return;
    // The quick lookup needs the parent pointer to be right. When it is not, the loop below
    // searches this node's own list.
    int nIndex = pNode->m_pParent == this ? pNode->GetIndexInParent() : -1;
    if (nIndex < 0) {
        for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
            if (m_children.GetAt(i) == pNode) {
                nIndex = static_cast<int>(i);
                break;
            }
        }
    }
    if (nIndex < 0)
        return;
    // The node is unlinked, not deleted, so the caller now owns it. The flat row list is not
    // updated here, and this row stays a group even when its last child goes.
    m_children.RemoveAt(nIndex);
    pNode->m_pParent = nullptr;
    RecomputeLevelsUp();
}

// The counts of a stored tree are taken from the rows it really holds, so a
// damaged file cannot claim absurd indentation; a file the program wrote
// keeps its counts.
void CSuperNode::RepairLevels()
{
    int nDeepest = -1;
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
        CSuperNode* pChild = m_children.GetAt(i);
        pChild->RepairLevels();
        nDeepest = std::max(nDeepest, pChild->m_nLevels);
    }
    // Children are repaired first, so their counts can be trusted here. A childless row may keep 0
    // or 1, because RecomputeLevelsUp gives 1 to a row that lost its last child. A stored 500
    // without children becomes 1.
    m_nLevels = nDeepest < 0 ? std::clamp(m_nLevels, 0, 1) : 1 + nDeepest;
}

void CSuperNode::RecomputeLevelsUp()
{
    // Every ancestor is computed afresh from all its children, because after a removal the count
    // may shrink as well as grow.
    for (CSuperNode* pNode = this; pNode != nullptr; pNode = pNode->m_pParent) {
        int nDeepest = 0;
        for (INT_PTR i = 0; i < pNode->m_children.GetSize(); ++i)
            nDeepest = std::max(nDeepest, pNode->m_children.GetAt(i)->m_nLevels);
        pNode->m_nLevels = 1 + nDeepest;
    }
}

void CSuperNode::SetKind(int nKind)
{
    if (m_nKind == nKind)
        return;
    // The summary node is made once. It stays when the kind changes later, so a return to group
    // finds it again.
    if (nKind == kindGroup && m_pSummaryNode == nullptr) {
        auto* pSummary = new CSuperNode;
        pSummary->m_nKind = kindSummary;
        pSummary->m_pParent = this;
        pSummary->m_pRoot = m_pRoot;
        pSummary->m_nSummaryExtraHeight = kSummaryExtraHeight;
        pSummary->SetRowHeight(m_pRoot != nullptr ? m_pRoot->GetDefaultRowHeight() : kDefaultRowHeight);
        pSummary->SetSummaryWork(NewSummaryWork(kSummaryWorkCode));
        m_pSummaryNode = pSummary;
        m_nKind = kindGroup;
        // A collapsed group is followed directly by its summary row in the flat list. A negative
        // row means the group itself is not displayed, so there is nothing to insert.
        if (KeepsRows()) {
            const int nRow = m_pRoot->FindRow(this);
            if (nRow >= 0)
                m_pRoot->m_arrRows.InsertAt(nRow + 1, pSummary);
        }
        SetExpanded(FALSE);
    }
    m_nKind = nKind;
}

// Expanding and collapsing.

void CSuperNode::SetExpanded(BOOL bExpanded)
{
    // Both sides are reduced to TRUE or FALSE, so two different non-zero values do not count as a
    // change.
    const BOOL bWanted = bExpanded ? TRUE : FALSE;
    if ((m_bExpanded ? TRUE : FALSE) == bWanted)
        return;
    if (bWanted) {
        // The parents open while this flag is still off, so they list this row as collapsed and
        // its children do not appear twice. It also brings the row into the flat list, where
        // ShowChildren looks for it.
        ExpandParents();
        m_bExpanded = TRUE;
        ShowChildren();
    } else {
        // Runs before the flag is cleared, because HideChildren does nothing for a row that is no
        // longer an open branch. ShowChildren above needs the flag set first for the same reason.
        HideChildren();
        m_bExpanded = FALSE;
    }
}

void CSuperNode::ExpandParents()
{
    if (m_pParent != nullptr && !m_pParent->IsRoot())
        m_pParent->SetExpanded(TRUE);
}

void CSuperNode::ExpandAll()
{
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
        CSuperNode* pChild = m_children.GetAt(i);
        // Only groups are opened here. A sub-project row is passed over, but the rows below it are
        // still visited.
        if (pChild->m_nKind == kindGroup)
            pChild->SetExpanded(TRUE);
        pChild->ExpandAll();
    }
}

void CSuperNode::AppendChildRow(const CSuperNode* pChild, CSuperNodeArray& rows) const
{
    rows.Add(const_cast<CSuperNode*>(pChild));
    // An open branch contributes its whole visible subtree. A collapsed group contributes its
    // summary row whatever its summary position is, and any other row adds nothing further.
    if (pChild->IsShownAsBranch())
        pChild->CollectVisibleRows(rows);
    else if (pChild->m_nKind == kindGroup && pChild->m_pSummaryNode != nullptr)
        rows.Add(pChild->m_pSummaryNode);
}

void CSuperNode::CollectVisibleRows(CSuperNodeArray& rows) const
{
    const bool bSummary = m_nKind == kindGroup && m_pSummaryNode != nullptr;
    if (bSummary && m_nSummaryPosition == summaryTop)
        rows.Add(m_pSummaryNode);
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
        AppendChildRow(m_children.GetAt(i), rows);
    if (bSummary && m_nSummaryPosition == summaryBottom)
        rows.Add(m_pSummaryNode);
}

// Counts exactly what CollectVisibleRows lists, so that hiding removes the
// rows that showing inserted; a summary position other than top or bottom
// shows no summary row while expanded.
int CSuperNode::CountVisibleRows() const
{
    // An open group with a bottom summary, two works and one collapsed group counts 1 + 1 + 1 + 2
    // = 5, the last 2 being the inner group and its summary.
    int nCount = 0;
    if (m_nKind == kindGroup && m_pSummaryNode != nullptr &&
        (m_nSummaryPosition == summaryTop || m_nSummaryPosition == summaryBottom))
        ++nCount;
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
        const CSuperNode* pChild = m_children.GetAt(i);
        ++nCount;
        if (pChild->IsShownAsBranch())
            nCount += pChild->CountVisibleRows();
        else if (pChild->m_nKind == kindGroup && pChild->m_pSummaryNode != nullptr)
            ++nCount;
    }
    return nCount;
}

void CSuperNode::ShowChildren()
{
    if (!IsShownAsBranch() || !KeepsRows())
        return;
    CSuperNodeArray& rows = m_pRoot->m_arrRows;
    // The summary row shown while collapsed has to go first. The listing below puts it back at the
    // top or bottom, or leaves it out.
    if (m_pSummaryNode != nullptr) {
        const int nSummaryRow = m_pRoot->FindRow(m_pSummaryNode);
        if (nSummaryRow >= 0)
            rows.RemoveAt(nSummaryRow);
    }
    const int nRow = m_pRoot->FindRow(this);
    // The row is not displayed, for instance because an ancestor is collapsed. Its children are
    // listed when that ancestor opens, since CollectVisibleRows follows the flag.
    if (nRow < 0)
        return;
    // The rows are gathered in a separate list and inserted in one step, which moves the rows
    // behind them once instead of once per row.
    CSuperNodeArray listing;
    CollectVisibleRows(listing);
    rows.InsertAt(nRow + 1, &listing);
}

void CSuperNode::HideChildren()
{
    if (!IsShownAsBranch() || !KeepsRows())
        return;
    CSuperNodeArray& rows = m_pRoot->m_arrRows;
    const int nRow = m_pRoot->FindRow(this);
    if (nRow < 0)
        return;
    const INT_PTR nAfter = rows.GetSize() - nRow - 1;
    // Limited to the rows that really follow, so the removal cannot run past the end if list and
    // tree disagree.
    const INT_PTR nCount = std::min<INT_PTR>(CountVisibleRows(), nAfter);
    if (nCount > 0)
        rows.RemoveAt(nRow + 1, nCount);
    // Collapsed groups show their summary directly below, so it returns there even if it was at
    // the bottom or hidden while open.
    if (m_nKind == kindGroup && m_pSummaryNode != nullptr)
        rows.InsertAt(nRow + 1, m_pSummaryNode);
}

// Grouping and content.

int CSuperNode::InsertWorkGrouped(CWork* pWork, CGantViewDoc* pDoc)
{
    // Answers 1 when a row was added, and 0 without a work, a document or a root.
    if (pWork == nullptr || pDoc == nullptr || m_pRoot == nullptr)
        return 0;
    CSuperNodes* pRoot = m_pRoot;
    const CGroupTermArray& terms = pDoc->GetGroupTerms();
    const bool bGrouping = pDoc->IsGroupingOn() != FALSE;
    const CBaseProject* pProject = pDoc->GetProject();
    const INT_PTR nTerms = terms.GetSize();

    CSuperNode* pNode = this;
    for (;;) {
        if (nTerms == 0 || !bGrouping) {
            // Without grouping the work goes directly under the current node. With grouping but no
            // terms, the first pass picks the group for all works and the second pass leaves the
            // loop here, because that group is not the root.
            if (!pNode->IsRoot() || !bGrouping)
                break;
            // Grouping on without terms: one group holds every work. Only a
            // group made for that purpose takes the work; a stale top-level
            // work row never does.
            CSuperNode* pGroup = nullptr;
            for (int i = 0; i < pNode->GetChildCount() && pGroup == nullptr; ++i) {
                CSuperNode* pChild = pNode->GetChild(i);
                if (pChild->m_nKind == kindGroup && pChild->m_strGroupCodeName.IsEmpty())
                    pGroup = pChild;
            }
            if (pGroup == nullptr) {
                pGroup = pRoot->AddNode(pNode, nullptr);
                pGroup->m_strCaption = kAllWorksCaption;
                pGroup->m_crColour = CGantViewDoc::kAllWorksGroupColour;
                pGroup->SetKind(kindGroup);
                pGroup->m_nSummaryPosition = summaryNone;
            }
            pGroup->SetExpanded(TRUE);
            pNode = pGroup;
            continue;
        }
        const int nDepth = pNode->GetDepth();
        // With two terms, the root at depth -1 uses term 0 and a group at depth 0 uses term 1. A
        // group at depth 1 stops the descent and takes the work.
        if (nDepth >= nTerms - 1)
            break;
        const CGroupTerm* pTerm = terms.GetAt(nDepth + 1);
        const CString strValue = pWork->GetWorkCodeValue(pTerm->m_strCodeName);
        // Only group rows hold works; a work row whose empty group value
        // happens to match never becomes one.
        CSuperNode* pGroup = nullptr;
        for (int i = 0; i < pNode->GetChildCount() && pGroup == nullptr; ++i) {
            CSuperNode* pChild = pNode->GetChild(i);
            if (pChild->m_nKind == kindGroup && pChild->m_strGroupValue == strValue)
                pGroup = pChild;
        }
        if (pGroup == nullptr) {
            const CCode* pCode = pProject != nullptr ? pProject->FindCode(pTerm->m_strCodeName) : nullptr;
            const CCodeValue* pValue = pCode != nullptr ? pCode->FindValue(strValue) : nullptr;
            pGroup = pRoot->AddNode(pNode, nullptr);
            pGroup->m_strGroupCodeName = pTerm->m_strCodeName;
            pGroup->m_strGroupValue = strValue;
            // The group shows the value's description and sorts by its order number. An unknown
            // value, including an empty one, gets the caption for unset values and the key -1.
            if (pValue != nullptr) {
                pGroup->m_strCaption = pValue->m_strDescription;
                pGroup->m_nSortKey = pValue->m_nOrder;
            } else {
                pGroup->m_strCaption = kNoValueCaption;
                pGroup->m_nSortKey = -1;
            }
            pGroup->m_crColour = pTerm->m_crBack;
            pGroup->SetKind(kindGroup);
            // The position is set before the group opens, because opening reads it to decide where
            // the summary row goes.
            pGroup->m_nSummaryPosition = pTerm->m_nSummaryPosition;
        }
        pGroup->SetExpanded(TRUE);
        pNode = pGroup;
    }

    CSuperNode* pRow = pRoot->AddNode(pNode, pWork);
    pRow->SetRowHeight(pDoc->GetTableSetting().m_nRowHeight);
    if (pWork->IsKindOf(RUNTIME_CLASS(CChildProject)))
        pNode->MakeChildProjectRow(pRow);
    return 1;
}

void CSuperNode::MakeChildProjectRow(CSuperNode* pRow)
{
    CString strCaption = kChildProjectCaption;
    // The row must already be bound to its work here, as the caption is taken from it.
    strCaption += pRow->m_pWork->m_info.m_strName;
    pRow->m_strCaption = strCaption;
    // The kind is set before the works go in, because AddChild turns a row of any other kind into
    // a group.
    pRow->SetKind(kindChildProject);
    pRow->m_crColour = m_pRoot != nullptr ? m_pRoot->GetSubProjectColour() : 0;
    pRow->AddChildProjectWorks();
}

void CSuperNode::AddChildProjectWorks()
{
    if (m_pWork == nullptr || m_pRoot == nullptr || !m_pWork->IsKindOf(RUNTIME_CLASS(CChildProject)))
        return;
    auto* pChildProject = static_cast<CChildProject*>(m_pWork);
    const CWorkPtrArray& order = pChildProject->GetSubProject()->m_arrWorkOrder;
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        CWork* pWork = order.GetAt(i);
        if (pWork == nullptr)
            continue;
        CSuperNode* pRow = m_pRoot->AddNode(this, pWork);
        // The two functions call each other, so sub-projects inside a sub-project are unfolded to
        // any depth.
        if (pWork->IsKindOf(RUNTIME_CLASS(CChildProject)))
            MakeChildProjectRow(pRow);
    }
    if (pChildProject->IsExpanded()) {
        // The flag is set directly and not through SetExpanded, so the rows above this one are not
        // forced open.
        m_bExpanded = TRUE;
        ShowChildren();
    }
}

// Sorting.

void CSuperNode::SortChildren(const CSortTermArray& sortTerms, const CGroupTermArray& groupTerms)
{
    if (m_nKind != kindGroup || m_children.IsEmpty())
        return;
    SortOwnChildren(sortTerms, groupTerms);
    // The first child decides for the whole level, which is taken to hold either groups or works.
    // Groups are sorted further down; work rows end the descent.
    if (m_children.GetAt(0)->m_nKind == kindGroup) {
        for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
            m_children.GetAt(i)->SortChildren(sortTerms, groupTerms);
    }
}

void CSuperNode::SortWorkRows(const CSortTermArray& sortTerms, std::vector<std::uint32_t>& from)
{
    // Starts as the identity, so the early return below also leaves a valid answer. Afterwards
    // from[i] is the former place of the row now at i.
    from.resize(m_children.GetSize());
    for (std::size_t i = 0; i < from.size(); ++i)
        from[i] = static_cast<std::uint32_t>(i);
    if (m_nKind != kindGroup || m_children.IsEmpty())
        return;
    SortOwnChildren(sortTerms, CGroupTermArray(), &from);
}

// Tells, without sorting, whether the given order is exactly what a stable sort of the works would
// give. One pass over the rows is enough.
bool CSuperNode::SortsAs(const std::vector<CWork*>& works, const std::vector<std::uint32_t>& order,
                         const CSortTermArray& sortTerms)
{
    const std::size_t nCount = works.size();
    if (order.size() != nCount)
        return false;
    const std::size_t nTerms = static_cast<std::size_t>(sortTerms.GetSize());
    for (std::size_t t = 0; t < nTerms; ++t) {
        // False here means that the order cannot be confirmed from integer keys, not that it is
        // wrong.
        if (!HasIntegerKey(*sortTerms.GetAt(static_cast<INT_PTR>(t))))
            return false;
    }
    std::vector<bool> listed(nCount, false);
    for (const std::uint32_t nFrom : order) {
        // The order must be a permutation of existing works. A place out of range, one listed
        // twice or one without a work ends the check, and the loops below can then index without
        // further tests.
        if (nFrom >= nCount || listed[nFrom] || works[nFrom] == nullptr)
            return false;
        listed[nFrom] = true;
    }
    // Each row's keys against the row before it: a stable sort leaves the
    // rows in the one order where the keys never fall and rows with equal
    // keys keep the order they came in.
    std::vector<int> previous(nTerms);
    std::vector<int> current(nTerms);
    for (std::size_t i = 0; i < nCount; ++i) {
        if (i + Prefetch::kAhead < nCount)
            Prefetch::Read(&works[order[i + Prefetch::kAhead]]->m_strCode);
        const CWork& work = *works[order[i]];
        for (std::size_t t = 0; t < nTerms; ++t)
            current[t] = IntegerKey(work, *sortTerms.GetAt(static_cast<INT_PTR>(t)));
        if (i > 0) {
            int nResult = 0;
            for (std::size_t t = 0; t < nTerms && nResult == 0; ++t) {
                const bool bAscending = sortTerms.GetAt(static_cast<INT_PTR>(t))->m_bAscending != FALSE;
                nResult = bAscending ? Order(previous[t], current[t]) : Order(current[t], previous[t]);
            }
            // Two rows with equal keys at former places 5 and 2 would fail, since a stable sort
            // keeps 2 before 5. With no terms at all, every pair ties and only the original order
            // passes.
            if (nResult > 0 || (nResult == 0 && order[i - 1] > order[i]))
                return false;
        }
        previous.swap(current);
    }
    return true;
}

// The children list must not be empty, as its first entry is read to choose between group and work
// order. When pFrom is given, it must already have one element per child.
void CSuperNode::SortOwnChildren(const CSortTermArray& sortTerms, const CGroupTermArray& groupTerms,
                                 std::vector<std::uint32_t>* pFrom)
{
    const std::size_t nCount = static_cast<std::size_t>(m_children.GetSize());
    // What the comparisons read is copied into the entries, so that sorting
    // a large level does not go back to every row and work for each of them.
    struct Entry {
        CSuperNode* pNode;
        const CWork* pWork;
        int nFirstKey;           // the group's order number, or the first term's integer key
        std::uint32_t nIndex;    // the row's place before the sort: its keys start at nIndex * terms
    };
    std::vector<Entry> entries(nCount);

    if (m_children.GetAt(0)->m_nKind == kindGroup) {
        // Group rows by their code value's order number ("没有设定" is -1).
        BOOL bAscending = TRUE;
        // The groups below this node belong to the term one level deeper, so the root at depth -1
        // uses term 0. Without such a term they sort ascending.
        const INT_PTR nTerm = GetDepth() + 1;
        if (nTerm >= 0 && nTerm < groupTerms.GetSize())
            bAscending = groupTerms.GetAt(nTerm)->m_bAscending;
        for (std::size_t i = 0; i < nCount; ++i) {
            CSuperNode* pNode = m_children.GetAt(static_cast<INT_PTR>(i));
            entries[i] = Entry{pNode, nullptr, pNode->m_nSortKey, static_cast<std::uint32_t>(i)};
        }
        StableMergeSort(entries, [bAscending](const Entry& a, const Entry& b) {
            return bAscending ? a.nFirstKey < b.nFirstKey : b.nFirstKey < a.nFirstKey;
        });
    } else {
        // Work rows by the first term that tells two works apart. Terms on
        // the work code or a classification value parse text into numbers;
        // those keys are read once per row.
        const std::size_t nTerms = static_cast<std::size_t>(sortTerms.GetSize());
        // One block holds all keys, row by row: with three terms, term 1 of row 2 stands at 2 * 3
        // + 1 = 7. Places of terms without an integer key stay 0 and are not read.
        std::vector<int> keys(nCount * nTerms, 0);
        const CObject* const* pChildren = m_children.GetData();
        for (std::size_t i = 0; i < nCount; ++i) {
            // The row two steps ahead, and the code of the work of the row
            // one step ahead, which is in memory by then.
            if (i + 2 * Prefetch::kAhead < nCount)
                Prefetch::Read(&static_cast<const CSuperNode*>(pChildren[i + 2 * Prefetch::kAhead])->m_pWork);
            if (i + Prefetch::kAhead < nCount) {
                if (const CWork* pNext = static_cast<const CSuperNode*>(pChildren[i + Prefetch::kAhead])->m_pWork)
                    Prefetch::Read(&pNext->m_strCode);
            }
            CSuperNode* pNode = m_children.GetAt(static_cast<INT_PTR>(i));
            entries[i] = Entry{pNode, pNode->m_pWork, 0, static_cast<std::uint32_t>(i)};
            if (pNode->m_pWork == nullptr)
                continue;
            for (std::size_t t = 0; t < nTerms; ++t) {
                const CSortTerm& term = *sortTerms.GetAt(static_cast<INT_PTR>(t));
                if (HasIntegerKey(term))
                    keys[i * nTerms + t] = IntegerKey(*pNode->m_pWork, term);
            }
            // The first term's key travels with the entry, so a comparison that it settles does
            // not touch the key table.
            if (nTerms > 0)
                entries[i].nFirstKey = keys[i * nTerms];
        }
        // 1 when a belongs after b; a row without a work ties with every row,
        // as the term's own comparison has it.
        auto compare = [&](const Entry& a, const Entry& b) {
            if (a.pWork == nullptr || b.pWork == nullptr)
                return 0;
            for (std::size_t t = 0; t < nTerms; ++t) {
                const CSortTerm& term = *sortTerms.GetAt(static_cast<INT_PTR>(t));
                int nResult;
                if (HasIntegerKey(term)) {
                    // The entries move during the sort but the key table does not, so later keys
                    // are found by the row's former place.
                    const int ka = t == 0 ? a.nFirstKey : keys[a.nIndex * nTerms + t];
                    const int kb = t == 0 ? b.nFirstKey : keys[b.nIndex * nTerms + t];
                    nResult = term.m_bAscending ? Order(ka, kb) : Order(kb, ka);
                } else {
                    nResult = term.Compare(a.pWork, b.pWork);
                }
                if (nResult != 0)
                    return nResult;
            }
            return 0;
        };
        // Only a strict "before" counts as less, so ties stay in their former order.
        StableMergeSort(entries, [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
    }
    for (std::size_t i = 0; i < nCount; ++i) {
        m_children.SetAt(static_cast<INT_PTR>(i), entries[i].pNode);
        // The places have changed, so the hints are renewed here and the next lookup needs no
        // search.
        entries[i].pNode->m_nIndexHint = static_cast<int>(i);
        if (pFrom != nullptr)
            (*pFrom)[i] = entries[i].nIndex;
    }
}

// Roll-up and heights.

void CSuperNode::RollUpDates(COleDateTime* pStart, COleDateTime* pFinish, COleDateTime lower, COleDateTime upper)
{
    // Either pointer may be null when the caller does not need that date. The results are written
    // only if this node has dates to give, so otherwise the caller's values stay.
    COleDateTime start = pStart != nullptr ? *pStart : COleDateTime();
    COleDateTime finish = pFinish != nullptr ? *pFinish : COleDateTime();
    if (!RollUp(start, finish, lower, upper))
        return;
    if (pStart != nullptr)
        *pStart = start;
    if (pFinish != nullptr)
        *pFinish = finish;
}

bool CSuperNode::RollUp(COleDateTime& start, COleDateTime& finish, const COleDateTime& lower,
                        const COleDateTime& upper)
{
    if (m_nKind == kindSummary)
        return false;
    // A sub-project row counts by its own work here, and the rows below it are not visited.
    if (m_nKind != kindGroup) {
        // A stored row whose work no longer exists has no dates to give.
        if (m_pWork == nullptr)
            return false;
        start = m_pWork->m_time.m_dtEarlyStart;
        finish = m_pWork->m_time.m_dtEarlyFinish;
        return true;
    }
    // Start and finish begin at the opposite limits, so that dates inside them replace both. For
    // limits 1 and 31 May, rows of 3 to 5 and 4 to 9 May give 3 to 9. A group without dated rows
    // passes the limits back, which leaves its parent's result unchanged.
    COleDateTime groupStart = upper;
    COleDateTime groupFinish = lower;
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
        // The caller's start and finish serve as scratch space for each child and get the group's
        // own result at the end.
        if (!m_children.GetAt(i)->RollUp(start, finish, lower, upper))
            continue;
        if (start < groupStart)
            groupStart = start;
        if (groupFinish < finish)
            groupFinish = finish;
    }
    if (CWork* pSummary = m_pSummaryNode != nullptr ? m_pSummaryNode->m_pWork : nullptr) {
        pSummary->m_time.m_dtEarlyStart = groupStart;
        pSummary->m_time.m_dtEarlyFinish = groupFinish;
        // Both durations are the calendar distance from the earliest start to the latest finish,
        // not a sum of the children's durations.
        const COleDateTimeSpan span = groupFinish - groupStart;
        pSummary->m_time.m_spanPlanDuration = span;
        pSummary->m_time.m_spanActualDuration = span;
    }
    start = groupStart;
    finish = groupFinish;
    return true;
}

void CSuperNode::SetRowHeightAll(int nHeight)
{
    if (m_nKind == kindGroup || IsRoot()) {
        // A group passes the height to its summary and its children but keeps its own. A
        // sub-project row takes the height itself, and the rows below it are not reached.
        if (m_pSummaryNode != nullptr)
            m_pSummaryNode->SetRowHeight(nHeight);
        for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
            m_children.GetAt(i)->SetRowHeightAll(nHeight);
        return;
    }
    SetRowHeight(nHeight);
}

// After loading.

void CSuperNode::FixLinks()
{
    // The node's own root link must be right before the call, because it is handed down from here
    // to the whole subtree.
    if (m_pSummaryNode != nullptr) {
        m_pSummaryNode->m_pParent = this;
        m_pSummaryNode->SetRootLink(m_pRoot);
        m_pSummaryNode->FixLinks();
    }
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
        CSuperNode* pChild = m_children.GetAt(i);
        pChild->m_pParent = this;
        pChild->m_nIndexHint = static_cast<int>(i);
        pChild->SetRootLink(m_pRoot);
        pChild->FixLinks();
    }
}

void CSuperNode::Relink(CBaseProject* pProject)
{
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
        CSuperNode* pChild = m_children.GetAt(i);
        switch (pChild->m_nKind) {
        case kindGroup:
            // A loaded summary has no work, so it gets a blank one here. Its dates are filled by
            // the next roll-up.
            if (pChild->m_pSummaryNode != nullptr)
                pChild->m_pSummaryNode->SetSummaryWork(NewSummaryWork(kSummaryWorkCode));
            pChild->Relink(pProject);
            break;
        case kindChildProject: {
            // Only a sub-project work can stand on a sub-project row: the
            // panes read the row's work as one.
            CWork* pWork = pProject != nullptr ? pProject->FindWork(pChild->m_strWorkCode) : nullptr;
            auto* pChildProject =
                pWork != nullptr && pWork->IsKindOf(RUNTIME_CLASS(CChildProject)) ? static_cast<CChildProject*>(pWork)
                                                                                   : nullptr;
            pChild->BindWork(pChildProject);
            // Codes below a sub-project row are looked up in that sub-project, not in the outer
            // one. If no sub-project was found, the plain rows below are unbound as well.
            pChild->Relink(pChildProject != nullptr ? pChildProject->GetSubProject() : nullptr);
            break;
        }
        case kindSummary:
            break;
        default:
            pChild->BindWork(pProject != nullptr ? pProject->FindWork(pChild->m_strWorkCode) : nullptr);
            break;
        }
    }
}

// Storage.

void CSuperNode::Serialize(CArchive& ar)
{
    SerializeLayout(ar, false);
}

// Writing and reading must keep the same field order, since the record carries no field names. The
// work itself is not stored, only its code.
void CSuperNode::SerializeLayout(CArchive& ar, bool bAsSummary)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        ar << m_nKind;
        RecordIo::WriteRaw(ar, m_lfThird);
        RecordIo::WriteRaw(ar, m_lfSecond);
        RecordIo::WriteRaw(ar, m_lfFirst);
        ar << m_nReservedD << m_nSummaryPosition;
        ar << static_cast<DWORD>(m_nLevels) << static_cast<DWORD>(m_bExpanded);
        ar << m_strGroupCodeName << m_strReserved << m_strGroupValue;
        ar << m_nSortKey << m_nRowHeight << m_nReservedA << m_nReservedB << m_nSummaryExtraHeight;
        ar << static_cast<DWORD>(m_crColour) << m_nReservedC;
        ar << m_strCaption << m_strWorkCode;
        if (m_nKind == kindGroup) {
            if (m_pSummaryNode != nullptr) {
                m_pSummaryNode->SerializeLayout(ar, true);
            } else {
                CSuperNode blank;
                blank.m_nKind = kindSummary;
                blank.m_nSummaryExtraHeight = kSummaryExtraHeight;
                blank.SerializeLayout(ar, true);
            }
        }
        ar.WriteCount(static_cast<DWORD_PTR>(m_children.GetSize()));
        for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
            ar.WriteObject(m_children.GetAt(i));
        return;
    }

    DWORD nVersion = 0;
    ar >> nVersion;
    if (nVersion != 1)
        RecordIo::ThrowUnknownVersion();
    // The node may hold an earlier tree. It leaves the work index first, then frees what it owns,
    // and stays without a work until Relink.
    BindWork(nullptr);
    DeleteSubtree();
    ar >> m_nKind;
    // A summary row is written inside its group without a class tag, so a
    // summary that claimed to be a group would nest without end.
    if (bAsSummary && m_nKind == kindGroup)
        AfxThrowArchiveException(CArchiveException::genericException);
    RecordIo::ReadRaw(ar, m_lfThird);
    RecordIo::ReadRaw(ar, m_lfSecond);
    RecordIo::ReadRaw(ar, m_lfFirst);
    ar >> m_nReservedD >> m_nSummaryPosition;
    DWORD nLevels = 0;
    DWORD nExpanded = 0;
    ar >> nLevels >> nExpanded;
    // Taken over as stored; RepairLevels replaces it with a count from the rows really present.
    m_nLevels = static_cast<int>(nLevels);
    m_bExpanded = nExpanded != 0 ? TRUE : FALSE;
    ar >> m_strGroupCodeName >> m_strReserved >> m_strGroupValue;
    int nRowHeight = 0;
    ar >> m_nSortKey >> nRowHeight >> m_nReservedA >> m_nReservedB >> m_nSummaryExtraHeight;
    SetRowHeight(nRowHeight);
    DWORD crColour = 0;
    ar >> crColour >> m_nReservedC;
    m_crColour = crColour;
    ar >> m_strCaption >> m_strWorkCode;
    if (m_nKind == kindGroup) {
        // The group owns the summary before it is read, so an exception halfway leaves it to be
        // freed with the group.
        m_pSummaryNode = new CSuperNode;
        m_pSummaryNode->SerializeLayout(ar, true);
        m_pSummaryNode->m_pParent = this;
    }
    // Reads the count and objects that the storing branch wrote last.
    m_children.SerializeElements(ar, RUNTIME_CLASS(CSuperNode));
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
        CSuperNode* pChild = m_children.GetAt(i);
        // Only plain rows stand below a row; a root inside the tree would
        // bring its own display rows and version word.
        if (pChild == nullptr || pChild->GetRuntimeClass() != RUNTIME_CLASS(CSuperNode))
            AfxThrowArchiveException(CArchiveException::badClass);
        // Parent links are set here, but root links wait for FixLinks.
        pChild->m_pParent = this;
        pChild->m_nIndexHint = static_cast<int>(i);
    }
}
