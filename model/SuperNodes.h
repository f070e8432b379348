#pragma once
// The root of the outline of works. Besides the tree it keeps the display
// rows: the visible rows in top-to-bottom order, whose index is the row
// index of every pane. The display rows always equal a fresh listing of the
// tree; edits keep them current by taking out and putting back only the
// part below the row that changed.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/SuperNode.h"

class CGantViewDoc;

class CSuperNodes : public CSuperNode {
    DECLARE_SERIAL(CSuperNodes)
public:
    CSuperNodes();
    ~CSuperNodes() override;

    // The root's row layout, then a second version word (1).
    void Serialize(CArchive& ar) override;

    void ExpandAll() override;
    int GetRowHeight() const override;
    // Appends every top-level row with its part of the display rows.
    void ShowChildren() override;
    // Empties the display rows.
    void HideChildren() override;
    // The whole display listing of the tree.
    void CollectVisibleRows(CSuperNodeArray& rows) const override;

    CGantViewDoc* GetOwner() const { return m_pOwner; }
    void SetOwner(CGantViewDoc* pOwner) { m_pOwner = pOwner; }
    // Makes the root its own root again, with every row linked to it.
    void ResetRootLinks();
    // After loading: a new summary work (without code) for the root's own
    // summary row, then every row bound to its work in the project.
    void RelinkAll(CBaseProject* pProject);

    // A new row under pParent (null: the root) bound to the work (null for a
    // group row), with the display rows kept current.
    CSuperNode* AddNode(CSuperNode* pParent, CWork* pWork);
    // The same, with the new row made in the memory of a row out of the tree
    // (destroyed with its subtree first) when it is a plain row; any other
    // spare is deleted. Null: a row from the heap.
    CSuperNode* AddNodeInPlaceOf(CSuperNode* pSpare, CSuperNode* pParent, CWork* pWork);
    // Takes the row out of the tree and the display rows without destroying
    // it; 0 for a summary row or a row without parent.
    int RemoveNode(CSuperNode* pNode);
    // Null: the display rows anew from the tree; a row: that row's part.
    void RebuildRows(CSuperNode* pNode);
    // The row's display index, -1 when it is not shown.
    int FindRow(const CSuperNode* pNode) const;

    // Places a work of a sub-project under its sub-project's row; 0 when no
    // row shows that sub-project.
    int AddChildProjectWork(CWork* pWork);

    // The first work or sub-project row bound to the work, in pre-order.
    CSuperNode* FindWorkRow(const CWork* pWork) const;
    // The first row of any kind bound to the work, in pre-order.
    CSuperNode* FindBoundRow(const CWork* pWork) const;

    // Destroys every child; the display rows are emptied and the tree counts
    // as never having had rows. The root's own summary row stays.
    void DeleteAllChildren();
    // The same, but the children are handed over for the caller to destroy.
    std::vector<CSuperNode*> TakeAllChildren();

    INT_PTR GetRowCount() const { return m_arrRows.GetSize(); }
    // Null outside 0 .. count - 1.
    CSuperNode* GetRow(INT_PTR nIndex) const;
    const CSuperNodeArray& GetRows() const { return m_arrRows; }

    // The work-table setting's row height of the owner; 16 without owner.
    int GetDefaultRowHeight() const;
    // The plan settings' sub-project colour of the owner's project.
    COLORREF GetSubProjectColour() const;

    // While a batch is open, edits change the tree only; closing the last
    // batch lists the display rows once. Large edits (a full rebuild,
    // expanding everything) use it so that no row is inserted twice.
    class CBatch {
    public:
        explicit CBatch(CSuperNodes& root);
        ~CBatch();
        CBatch(const CBatch&) = delete;
        CBatch& operator=(const CBatch&) = delete;

    private:
        CSuperNodes& m_root;
    };
    bool IsBatching() const { return m_nBatchDepth > 0; }

private:
    friend class CSuperNode;

    // The work index lists the rows bound to project works (summary rows
    // excluded), so a work's row is found without walking the tree. It is
    // listed from the tree when first asked after it was dropped; while it
    // is not listed, binding a row costs nothing, which a full rebuild of a
    // large outline needs.
    bool IsIndexed(const CSuperNode* pNode) const;
    // Lists the row when the index is listed.
    void IndexNode(CSuperNode* pNode) const;
    void UnindexNode(CSuperNode* pNode) const;
    void DropWorkIndex();
    void ListWorkIndex() const;
    // The first, in pre-order, of the indexed rows bound to the work that
    // are attached to this root and pass the test.
    template <class Pred>
    CSuperNode* FindIndexed(const CWork* pWork, Pred pred) const;
    bool IsAttached(const CSuperNode* pNode) const;

    CGantViewDoc* m_pOwner = nullptr;
    CSuperNodeArray m_arrRows;   // not owned
    int m_nBatchDepth = 0;
    mutable std::unordered_multimap<const CWork*, CSuperNode*> m_workIndex;
    mutable bool m_bIndexListed = false;
    // Which listing the rows in the index belong to, unique over all roots.
    mutable std::uint64_t m_nIndexListing = 0;
};
