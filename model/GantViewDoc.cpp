#include "model/GantViewDoc.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/Prefetch.h"
#include "model/ChildProject.h"
#include "model/Filter.h"
#include "model/RecordIo.h"
#include "model/RowBands.h"
#include "model/TextShow.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/Archive.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/MessageBox.h"

IMPLEMENT_SERIAL(CGantViewDoc, CObject, VERSIONABLE_SCHEMA | 1)

CGantViewDoc::CGantViewDoc()
{
    m_root.SetOwner(this);
}

// The terms go first, then the table setting and the outline (reverse order
// of the members).
CGantViewDoc::~CGantViewDoc() = default;

void CGantViewDoc::SetDefaults()
{
    m_tableSetting.SetDefaultColumns();
    AddDefaultGroupTerms();
    AddDefaultSortTerm();
}

void CGantViewDoc::AddDefaultGroupTerms()
{
    struct Default {
        const char* pszCodeName;
        COLORREF crBack;
    };
    static const Default kDefaults[] = {{"分部工程", 0x98FB98}, {"班组", 0x5BADFF}};
    for (const Default& def : kDefaults) {
        auto* pTerm = new CGroupTerm;
        pTerm->m_strCodeName = def.pszCodeName;
        pTerm->m_bAscending = TRUE;
        pTerm->m_crBack = def.crBack;
        pTerm->m_lf = RecordIo::MakeFont(-12, "宋体", GB2312_CHARSET);
        pTerm->m_crFore = 0;
        pTerm->m_nSummaryPosition = CSuperNode::summaryNone;
        m_arrGroupTerms.Add(pTerm);
    }
}

void CGantViewDoc::AddDefaultSortTerm()
{
    m_arrSortTerms.Add(new CSortTerm(0, -1, TRUE));
}

std::vector<CWork*> CGantViewDoc::WorksInMapOrder() const
{
    std::vector<CWork*> works;
    if (m_pProject == nullptr)
        return works;
    works.reserve(static_cast<std::size_t>(m_pProject->m_mapWorks.GetCount()));
    m_pProject->m_mapWorks.ForEachInOrder(
        [&works](const CString&, CObject* pValue) { works.push_back(static_cast<CWork*>(pValue)); });
    return works;
}

void CGantViewDoc::Rebuild()
{
    const std::vector<CWork*> works = WorksInMapOrder();
    if (!RebuildUngrouped(works))
        RebuildAnew(works);
}

void CGantViewDoc::RebuildAnew()
{
    RebuildAnew(WorksInMapOrder());
}

void CGantViewDoc::RebuildAnew(const std::vector<CWork*>& works)
{
    // The old rows are destroyed one by one as the new rows are made, so
    // that each new row takes the memory an old one has just given back.
    const std::vector<CSuperNode*> oldRows = m_root.TakeAllChildren();
    std::size_t nDeleted = 0;
    const auto deleteOldRow = [&] {
        if (nDeleted + Prefetch::kAhead / 2 < oldRows.size())
            Prefetch::Object<sizeof(CSuperNode)>(oldRows[nDeleted + Prefetch::kAhead / 2]);
        delete oldRows[nDeleted++];
    };
    if (m_pProject != nullptr) {
        // The tree is built and sorted first; the display rows are listed
        // once when the batch closes.
        CSuperNodes::CBatch batch(m_root);
        for (std::size_t k = 0; k < works.size(); ++k) {
            // The parts of a work a few places on that placing it reads: its
            // class, its project and its code.
            if (k + Prefetch::kAhead < works.size() && works[k + Prefetch::kAhead] != nullptr) {
                const CWork* pNext = works[k + Prefetch::kAhead];
                Prefetch::Read(pNext);
                Prefetch::Read(&pNext->m_pProject);
                Prefetch::Read(&pNext->m_strCode);
            }
            if (nDeleted < oldRows.size())
                deleteOldRow();
            AddWork(works[k]);
        }
        while (nDeleted < oldRows.size())
            deleteOldRow();
        m_root.SortChildren(m_arrSortTerms, m_arrGroupTerms);
    }
    while (nDeleted < oldRows.size())
        deleteOldRow();
}

bool CGantViewDoc::RebuildUngrouped(const std::vector<CWork*>& works)
{
    // Without grouping every work the filter lets through gets a work row
    // right under the root (AddWork), unless it belongs to a sub-project or
    // is one, whose rows are made otherwise. A root that is not a group row
    // yet becomes one with its first row, which the full rebuild does.
    if (m_pProject == nullptr || m_bGrouping || m_root.GetKind() != CSuperNode::kindGroup)
        return false;
    const CFilter* pFilter = m_strFilterName.IsEmpty() ? nullptr : m_pProject->FindFilter(m_strFilterName);
    const int nUnit = m_pProject->GetTimeUnit();
    std::vector<CWork*> shown;
    shown.reserve(works.size());
    for (std::size_t k = 0; k < works.size(); ++k) {
        if (k + Prefetch::kAhead < works.size() && works[k + Prefetch::kAhead] != nullptr)
            Prefetch::Read(&works[k + Prefetch::kAhead]->m_pProject);
        CWork* pWork = works[k];
        if (pWork == nullptr)
            continue;
        if (pWork->GetOwnerProject() != m_pProject || pWork->IsKindOf(RUNTIME_CLASS(CChildProject)))
            return false;
        if (pFilter == nullptr || pFilter->Match(pWork, nUnit))
            shown.push_back(pWork);
    }
    // The order the rows were sorted into last time, when the same works
    // still sort into it; otherwise the order they come in, sorted below.
    const bool bSorted = shown == m_sortedFrom && CSuperNode::SortsAs(shown, m_sortedOrder, m_arrSortTerms);
    const std::vector<CSuperNode*> oldRows = m_root.TakeAllChildren();
    {
        CSuperNodes::CBatch batch(m_root);
        const int nRowHeight = m_tableSetting.m_nRowHeight;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (i + Prefetch::kAhead < oldRows.size())
                Prefetch::Object<sizeof(CSuperNode)>(oldRows[i + Prefetch::kAhead]);
            CWork* pWork = shown[bSorted ? m_sortedOrder[i] : i];
            CSuperNode* pRow = m_root.AddNodeInPlaceOf(i < oldRows.size() ? oldRows[i] : nullptr, nullptr, pWork);
            pRow->SetRowHeight(nRowHeight);
        }
        for (std::size_t i = shown.size(); i < oldRows.size(); ++i)
            delete oldRows[i];
        if (!bSorted) {
            m_root.SortWorkRows(m_arrSortTerms, m_sortedOrder);
            m_sortedFrom = shown;
        }
    }
    return true;
}

BOOL CGantViewDoc::AddWork(CWork* pWork)
{
    if (pWork == nullptr || m_pProject == nullptr)
        return FALSE;
    if (pWork->GetOwnerProject() != m_pProject)
        return m_root.AddChildProjectWork(pWork);
    // A name that names no filter (the filter was deleted) filters nothing.
    const CFilter* pFilter = m_strFilterName.IsEmpty() ? nullptr : m_pProject->FindFilter(m_strFilterName);
    if (pFilter != nullptr && !pFilter->Match(pWork, m_pProject->GetTimeUnit()))
        return FALSE;
    return m_root.InsertWorkGrouped(pWork, this);
}

BOOL CGantViewDoc::RemoveWork(CWork* pWork)
{
    CSuperNode* pRow = m_root.FindWorkRow(pWork);
    if (pRow == nullptr)
        return FALSE;
    // Groups that held only this row go with it.
    for (CSuperNode* pParent = pRow->GetParent();
         pParent != nullptr && pParent != &m_root && pParent->IsGroupRow() && pParent->GetChildCount() == 1;
         pParent = pRow->GetParent())
        pRow = pParent;
    if (m_root.RemoveNode(pRow))
        delete pRow;
    return TRUE;
}

void CGantViewDoc::RelinkWorks()
{
    m_root.RelinkAll(m_pProject);
}

int CGantViewDoc::GetRowHeight(int nIndex) const
{
    const CSuperNode* pRow = m_root.GetRow(nIndex);
    return pRow != nullptr ? pRow->GetRowHeight() : -1;
}

int CGantViewDoc::GetLevelCount() const
{
    return std::max(0, m_root.GetLevels() - 1);
}

int CGantViewDoc::GetIndentWidth() const
{
    return GetLevelCount() * m_tableSetting.m_nIndentStep;
}

int CGantViewDoc::GetFixedWidth() const
{
    return GetIndentWidth() + m_tableSetting.GetFixedWidth();
}

int CGantViewDoc::EditGroups()
{
    CGroupSetDlgArgs args;
    args.m_pDoc = this;
    if (RunModalDialog(IDD_GROUP_SET, args) != IDOK)
        return 0;
    Rebuild();
    UpdateAllViews();
    return 1;
}

void CGantViewDoc::EditTableSetting()
{
    CWorkTableSetDlgArgs args;
    args.m_pProject = m_pProject;
    args.m_pSetting = &m_tableSetting;
    // The dialog changes the columns while it is open, so whatever closed
    // it, the rows are sized again and the document counts as changed.
    RunModalDialog(IDD_WORK_TABLE_SET, args);
    ApplyTableRowHeight();
    UpdateAllViews();
    if (m_pProject != nullptr && m_pProject->GetDocument() != nullptr)
        m_pProject->GetDocument()->SetModifiedFlag(TRUE);
}

void CGantViewDoc::ApplyTableRowHeight()
{
    const CTextShowArray noLabels;
    const CTextShowArray& labels = m_pProject != nullptr ? m_pProject->m_planSetting.m_gantSetting.m_labels : noLabels;
    const int nNeeded = ComputeLabelRowHeight(labels, m_tableSetting.m_lfData);
    if (nNeeded > m_tableSetting.m_nRowHeight) {
        m_root.SetRowHeightAll(nNeeded);
        m_tableSetting.m_nRowHeight = nNeeded;
    } else {
        m_root.SetRowHeightAll(m_tableSetting.m_nRowHeight);
    }
}

void CGantViewDoc::UpdateAllViews()
{
    if (m_pProject != nullptr && m_pProject->GetDocument() != nullptr)
        m_pProject->GetDocument()->UpdateAllViews(nullptr);
}

void CGantViewDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion;
        ar << m_strFilterName;
        ar << static_cast<DWORD>(m_bGrouping);
        m_arrGroupTerms.Serialize(ar);
        m_arrSortTerms.Serialize(ar);
        m_tableSetting.Serialize(ar);
        m_root.Serialize(ar);
        return;
    }
    // The rows are read by class name.
    AfxRegisterClasses({RUNTIME_CLASS(CSuperNode), RUNTIME_CLASS(CGroupTerm), RUNTIME_CLASS(CSortTerm)});
    DWORD nVersion = 0;
    ar >> nVersion;
    if (nVersion != 1 && nVersion != kVersion)
        RecordIo::ThrowUnknownVersion();
    ar >> m_strFilterName;
    if (nVersion == kVersion) {
        DWORD nGrouping = 0;
        ar >> nGrouping;
        m_bGrouping = static_cast<BOOL>(nGrouping);
    } else {
        // The older record has no switch; its outline shows ungrouped.
        m_bGrouping = FALSE;
    }
    m_arrGroupTerms.Serialize(ar);
    m_arrSortTerms.Serialize(ar);
    m_tableSetting.Serialize(ar);
    m_root.Serialize(ar);
    m_root.SetOwner(this);
    m_root.ResetRootLinks();
    m_nVersion = kVersion;
}
