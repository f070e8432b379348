#pragma once
// An event node of the arrow network. Its position in the project's nodes is
// its id; the lines entering and leaving it are kept as plain pointers,
// rebuilt from the lines' node ids after loading.

#include "model/Line.h"
#include "model/OwnedArray.h"
#include "platform/core/ObArray.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/TypedPtrArray.h"

class CArchive;
class CBaseProject;

// Lines attached to a node; not owned.
using CLinePtrArray = CTypedPtrArray<CObArray, CLine*>;

class CNode : public CObject {
    DECLARE_SERIAL(CNode)
public:
    CNode() = default;
    // Every scalar field; the line lists are not copied.
    CNode(const CNode& other);
    CNode& operator=(const CNode& other);

    void Serialize(CArchive& ar) override;

    // Stores a changed row and recomputes y; an unchanged row leaves y alone.
    virtual void SetRow(int nRow, int nLayerSpacing);
    // Attach: sets the line's end to this node, then appends the line unless
    // one with the same line id is already attached. TRUE.
    virtual BOOL AddInLine(CLine* pLine);
    virtual BOOL AddOutLine(CLine* pLine);
    // Detach the last attached line with that id, clearing its end.
    virtual void RemoveOutLine(int nLineId);
    virtual void RemoveInLine(int nLineId);

    int GetInLineCount() const { return static_cast<int>(m_arrInLines.GetSize()); }
    int GetOutLineCount() const { return static_cast<int>(m_arrOutLines.GetSize()); }
    // At least one line, and every one a dummy (resp. work) arrow.
    BOOL AllInLinesAreRelations() const;
    BOOL AllOutLinesAreRelations() const;
    BOOL AllOutLinesAreWorks() const;

    // Stable ascending sort: out-lines by to id, or in-lines by from id.
    void SortLinesByEndId(BOOL bInSide);
    // Same number of out-lines (in-lines) with, position by position, equal
    // to ids (from ids), relation types and lags.
    BOOL HasSameLines(const CNode& other, BOOL bInSide) const;
    // The first out-line that is a finish-to-start dummy with a zero lag
    // ending at the node; null when there is none.
    CLine* FindZeroLagDummyTo(const CNode* pNode) const;
    // Orders the out-lines by CLine::Compare.
    void SortOutLines();

    // Order for numbering: 1 this first, 2 other first, 0 equal.
    int Compare(const CNode& other) const;

    DWORD m_nVersion = 1;
    CBaseProject* m_pProject = nullptr;
    int m_bCritical = 0;
    int m_bPlaced = 0;
    int m_bDeleted = 0; // marked for removal by the network compaction; not stored
    CLinePtrArray m_arrInLines;
    CLinePtrArray m_arrOutLines;
    int m_nOrdinal = 0; // display number
    int m_nId = NO_ID;
    COleDateTime m_dtEvent;
    COleDateTime m_dtSecond; // stored and copied only
    int m_nX = 100;
    int m_nLevel = 0;
    int m_nRow = -1;
    int m_nY = 100;
    int m_nStaggerSlot = 0;
    int m_nSpare = 0; // stored and copied only
    int m_bMergeable = 1;

protected:
    void SerializeNodePart(CArchive& ar);
};

using CNodeArray = COwnedArray<CNode>;
