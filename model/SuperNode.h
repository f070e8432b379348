#pragma once
// One row of the outline of works that the work table, the bar chart, the
// row annotations and the printed sheet show side by side: a work row, a
// group row (one value of a classification code at one grouping level), a
// sub-project row (with the rows of its own works below it) or a summary row
// (the rolled-up dates of a group). Rows form a tree under one CSuperNodes
// root, which also keeps the flat list of the rows that are visible.

#include <cstdint>
#include <vector>

#include "model/GroupTerm.h"
#include "model/SortTerm.h"
#include "platform/core/LogFont.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrArray.h"
#include "platform/core/WinTypes.h"

class CArchive;
class CBaseProject;
class CGantViewDoc;
class CSuperNode;
class CSuperNodes;
class CWork;

// Children (owned by their parent) and the root's display rows (not owned).
using CSuperNodeArray = CTypedPtrArray<CObArray, CSuperNode*>;

class CSuperNode : public CObject {
    DECLARE_SERIAL(CSuperNode)
public:
    enum Kind { kindWork = 0, kindGroup = 1, kindChildProject = 2, kindSummary = 3 };
    enum SummaryPosition { summaryTop = 0, summaryBottom = 1, summaryNone = 2 };

    static constexpr int kDefaultRowHeight = 16;
    static constexpr int kMinRowHeight = 4;
    // A summary row of an expanded group is this much taller, for the strip
    // that ties it to its group.
    static constexpr int kSummaryExtraHeight = 4;

    CSuperNode();
    // Destroys the summary work (summary rows), the summary row, the children.
    ~CSuperNode() override;
    CSuperNode(const CSuperNode&) = delete;
    CSuperNode& operator=(const CSuperNode&) = delete;

    // The row's record; a group row carries its summary row in place and
    // every row its children. Loading replaces the node's summary row and
    // children; links and works are bound afterwards (FixLinks, Relink).
    void Serialize(CArchive& ar) override;

    // Every child that is a group row is expanded, then its own ExpandAll.
    virtual void ExpandAll();
    // The stored height; a summary row of an expanded group adds its extra.
    virtual int GetRowHeight() const;
    // Puts this row's visible subtree into the display rows right after it
    // (expanded group and sub-project rows only).
    virtual void ShowChildren();
    // Takes it out again; a group row leaves its summary row after it.
    virtual void HideChildren();
    // Appends this row's listing: the rows shown below it while it is
    // expanded, in display order.
    virtual void CollectVisibleRows(CSuperNodeArray& rows) const;
    // The number of rows CollectVisibleRows appends.
    int CountVisibleRows() const;

    // Navigation.
    CSuperNode* GetFirstChild() const;
    CSuperNode* GetNextSibling() const;
    // Pre-order successor; null after the last row of the tree.
    CSuperNode* GetNextNode() const;
    CSuperNode* GetParent() const { return m_pParent; }
    CSuperNodes* GetRoot() const { return m_pRoot; }
    CSuperNode* GetSummaryNode() const { return m_pSummaryNode; }
    int GetChildCount() const { return static_cast<int>(m_children.GetSize()); }
    CSuperNode* GetChild(int nIndex) const { return m_children.GetAt(nIndex); }
    // -1 for the root, 0 for its children, and so on.
    int GetDepth() const;
    // -1 without a parent.
    int GetIndexInParent() const;
    BOOL HasChildren() const { return !m_children.IsEmpty(); }

    int GetKind() const { return m_nKind; }
    int* GetKindPtr() { return &m_nKind; }
    BOOL IsExpanded() const { return m_bExpanded; }
    BOOL IsGroupRow() const { return m_nKind == kindGroup; }
    CWork* GetWork() const { return m_pWork; }
    CString GetWorkCode() const { return m_strWorkCode; }
    int GetLevels() const { return m_nLevels; }

    // Heights below kMinRowHeight are stored as kMinRowHeight.
    void SetRowHeight(int nHeight);
    int GetBaseRowHeight() const { return m_nRowHeight; }
    int GetSummaryExtraHeight() const { return m_nSummaryExtraHeight; }
    COLORREF GetColour() const { return m_crColour; }
    void SetColour(COLORREF cr) { m_crColour = cr; }
    CString GetCaption() const { return m_strCaption; }
    void SetCaption(const CString& strCaption) { m_strCaption = strCaption; }
    CString GetGroupCodeName() const { return m_strGroupCodeName; }
    CString GetGroupValue() const { return m_strGroupValue; }
    int GetSortKey() const { return m_nSortKey; }
    int GetSummaryPosition() const { return m_nSummaryPosition; }
    void SetSummaryPosition(int nPosition) { m_nSummaryPosition = nPosition; }

    // The work table's current row: a non-zero flag marks the row with its
    // current column, zero clears the mark (column -1).
    void SetCurrentMark(BOOL bCurrent, int nColumn);
    BOOL IsCurrent() const { return m_bCurrent; }
    int GetCurrentColumn() const { return m_nCurrentColumn; }

    // "顶部", "尾部", "没有" and back; unknown values mean none.
    static CString SummaryPosToText(int nPosition);
    static int SummaryPosFromText(const CString& strText);

    // Structure. AddChild inserts before nIndex (-1 appends), updates the
    // level counts up to the root and, unless this is a sub-project row,
    // makes this row a group row. RemoveChild ignores a node that is not a
    // child. Neither touches the display rows.
    void AddChild(CSuperNode* pNode, int nIndex = -1);
    void RemoveChild(CSuperNode* pNode);

    // Making a group row creates its summary row and summary work.
    void SetKind(int nKind);
    void SetExpanded(BOOL bExpanded);
    // Expands the ancestors below the root.
    void ExpandParents();

    // Places a work under this row (called on the root) by the document
    // state's grouping; returns 1.
    int InsertWorkGrouped(CWork* pWork, CGantViewDoc* pDoc);
    // Fills a sub-project row with rows for the works of its project, in
    // that project's work order.
    void AddChildProjectWorks();

    // Orders the children of group rows: group rows by their code value's
    // order, work rows by the sort terms. Rows that compare equal keep their
    // order. Rows inside sub-project rows are left alone.
    void SortChildren(const CSortTermArray& sortTerms, const CGroupTermArray& groupTerms);
    // The same sort of the children when they are all work rows, noting for
    // every sorted row the place it had before.
    void SortWorkRows(const CSortTermArray& sortTerms, std::vector<std::uint32_t>& from);
    // Whether rows for the works, in this order, sorting by the terms would
    // stand as `order` lists them (positions in `works`), as the sort above
    // leaves rows that compare equal in their order. False as well for terms
    // that are not compared as integers, and for an order that does not
    // list every work once.
    static bool SortsAs(const std::vector<CWork*>& works, const std::vector<std::uint32_t>& order,
                        const CSortTermArray& sortTerms);

    // Rolls the early dates of the works up into the summary works of the
    // group rows, each clamped into [lower, upper] from the inside. A row
    // bound to no work contributes nothing.
    void RollUpDates(COleDateTime* pStart, COleDateTime* pFinish, COleDateTime lower, COleDateTime upper);

    // Work, sub-project and summary rows take the height; group rows pass it
    // to their summary row and children and keep their own.
    void SetRowHeightAll(int nHeight);

    // After loading: parent and root links of the whole subtree.
    void FixLinks();
    // After loading: binds the rows below this one to the works of their
    // stored codes in the project; group rows get new summary works.
    void Relink(CBaseProject* pProject);

protected:
    friend class CSuperNodes;

    // A new summary work: every date at 100-01-01 00:00, no duration.
    static CWork* NewSummaryWork(const char* pszCode);
    void SetSummaryWork(CWork* pWork);
    void BindWork(CWork* pWork);
    void SetRootLink(CSuperNodes* pRoot);
    bool IsRoot() const;
    bool IsShownAsBranch() const;   // expanded group or sub-project row
    // Whether display-row upkeep is to be done now.
    bool KeepsRows() const;
    void AppendChildRow(const CSuperNode* pChild, CSuperNodeArray& rows) const;
    void RecomputeLevelsUp();
    void RepairLevels();
    void DeleteSubtree();
    bool RollUp(COleDateTime& start, COleDateTime& finish, const COleDateTime& lower, const COleDateTime& upper);
    void SortOwnChildren(const CSortTermArray& sortTerms, const CGroupTermArray& groupTerms,
                         std::vector<std::uint32_t>* pFrom = nullptr);
    void SerializeLayout(CArchive& ar, bool bAsSummary);
    // A sub-project row for the work under this row: caption, kind, colour
    // and its own rows.
    void MakeChildProjectRow(CSuperNode* pRow);

    DWORD m_nVersion = 1;
    CWork* m_pWork = nullptr;          // not stored
    CWork* m_pOwnedWork = nullptr;     // a summary row's own summary work
    CString m_strWorkCode;
    CSuperNode* m_pParent = nullptr;   // not stored
    CSuperNodes* m_pRoot = nullptr;    // not stored
    CSuperNode* m_pSummaryNode = nullptr;
    int m_nRowHeight = kDefaultRowHeight;
    CString m_strReserved;             // stored only
    CString m_strGroupCodeName;
    CString m_strGroupValue;
    int m_nSortKey = 0;
    int m_nReservedA = 0;              // stored only
    int m_nReservedB = 16;             // stored only
    LOGFONT m_lfFirst{};               // stored only
    LOGFONT m_lfSecond{};              // stored only
    LOGFONT m_lfThird{};               // stored only
    int m_nCurrentColumn = -1;         // not stored
    BOOL m_bCurrent = FALSE;           // not stored
    int m_nSummaryPosition = summaryNone;
    int m_nSummaryExtraHeight = 0;
    COLORREF m_crColour = 0;
    int m_nLevels = 0;
    int m_nReservedC = 0;              // stored only
    BOOL m_bExpanded = FALSE;
    int m_nKind = kindWork;
    CString m_strCaption;
    int m_nReservedD = 0;              // stored only
    CSuperNodeArray m_children;        // owned

private:
    mutable int m_nIndexHint = 0;      // where this node last stood among its siblings
    std::uint64_t m_nIndexedIn = 0;    // the listing of the root's work index that holds this row
};
