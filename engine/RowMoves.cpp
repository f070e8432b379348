// Row operations of the diagram views: moving a node or an arrow to another
// row, inserting and removing empty rows, picking the row under the mouse.
// None of them recalculates; the view takes its undo snapshot afterwards.

#include <algorithm>
#include <climits>

#include "engine/NetworkRows.h"
#include "engine/ProjectTree.h"
#include "model/ActiveBox.h"
#include "model/VelkoryProject.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/Geometry.h"

namespace {

// An arrow's own y plays no part here, so the band can be tested for a row before the arrow moves
// there. Ends at x 100 and 40 with y 60 give 42 to 98 across and 58 to 62 down. The inset keeps
// the end nodes' own x positions outside the band.
CRect LineBandAt(const CLine* line, int y)
{
    const CNode* from = line->GetFromNode();
    const CNode* to = line->GetToNode();
    CRect band(from != nullptr ? from->m_nX : 0, y, to != nullptr ? to->m_nX : 0, y);
    band.NormalizeRect();
    band.left += 2;
    band.right -= 2;
    band.top -= 2;
    band.bottom += 2;
    return band;
}

bool HasLineOnRow(const CLinePtrArray& lines, int nRow)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (lines.GetAt(i)->m_nRow == nRow)
            return true;
    }
    return false;
}

} // namespace

BOOL CVelkoryject::IsRowEmpty(int nRow) const
{
    // Emptiness is judged by y, not by stored row numbers: row 3 at spacing 20 is the strip from y
    // 58 to 62.
    const int y = nRow * m_planSetting.m_arrowSetting.GetLayerSpacing();
    const CRect row(0 + 1, y - 2, INT_MAX - 1, y + 2);
    return !IsAreaOccupied(row, nullptr, nullptr);
}

// Row and y change together, so an element keeps its distance from its row's y; unplaced elements
// stay put. A negative count moves rows up.
int CVelkoryject::ShiftDisplayRows(int nFromRow, int nCount)
{
    const ForgottenRows forgotten(*this);
    const int spacing = m_planSetting.m_arrowSetting.GetLayerSpacing();
    for (INT_PTR i = 0; i < m_arrDisplayNodes.GetSize(); ++i) {
        CNode* node = m_arrDisplayNodes.GetAt(i);
        if (node->m_bPlaced && node->m_nRow >= nFromRow) {
            node->m_nRow += nCount;
            node->m_nY += nCount * spacing;
        }
    }
    for (INT_PTR i = 0; i < m_arrDisplayLines.GetSize(); ++i) {
        CLine* line = m_arrDisplayLines.GetAt(i);
        if (line->m_bPlaced && line->m_nRow >= nFromRow) {
            line->m_nRow += nCount;
            line->m_nY += nCount * spacing;
        }
    }
    return spacing;
}

void CVelkoryject::MoveNodeToRow(CNode* pNode, int nRow)
{
    const ForgottenRows forgotten(*this);
    if (pNode == nullptr || pNode->m_nRow == nRow)
        return;
    const int oldRow = pNode->m_nRow;
    // The node must leave its old y before IsRowEmpty runs, or it would itself keep that row
    // occupied.
    pNode->m_nY = nRow * m_planSetting.m_arrowSetting.GetLayerSpacing();
    pNode->m_nRow = nRow;
    // Row 0 stays, even when it empties.
    if (oldRow > 0 && IsRowEmpty(oldRow)) {
        InsertRows(oldRow, -1);
        // Tells MoveLineToRow that this row number has already been closed up.
        m_nLastRemovedRow = oldRow;
    }
    if (m_pDocument != nullptr) {
        m_pDocument->UpdateAllViews(nullptr);
        m_pDocument->SetModifiedFlag(TRUE);
    }
}

void CVelkoryject::MoveLineToRow(CLine* pLine, int nRow)
{
    const ForgottenRows forgotten(*this);
    if (pLine == nullptr || pLine->m_nRow == nRow)
        return;
    const int spacing = m_planSetting.m_arrowSetting.GetLayerSpacing();
    // Whatever blocks the target band is pushed down one row first, so the arrow gets a free row
    // under the same number.
    if (IsAreaOccupied(LineBandAt(pLine, nRow * spacing), pLine, nullptr))
        InsertRows(nRow, 1);
    // Read after the insertion, which may have shifted the arrow too: going from row 5 to an
    // occupied row 2, it leaves row 6.
    const int oldRow = pLine->m_nRow;
    pLine->m_nY = nRow * spacing;
    pLine->m_nRow = nRow;
    // Clears what an earlier call left, so that only the node moves below can set it.
    m_nLastRemovedRow = -1;
    // An end node stays where another of its arrows keeps it on its row.
    CNode* to = pLine->GetToNode();
    if (to != nullptr && !HasLineOnRow(to->m_arrOutLines, to->m_nRow))
        MoveNodeToRow(to, nRow);
    CNode* from = pLine->GetFromNode();
    if (from != nullptr && !HasLineOnRow(from->m_arrInLines, from->m_nRow))
        MoveNodeToRow(from, nRow);
    // When an end node's move has already removed the old row, the number
    // now names the row that followed it, which must stay.
    if (oldRow > 0 && m_nLastRemovedRow != oldRow && IsRowEmpty(oldRow))
        InsertRows(oldRow, -1);
    if (m_pDocument != nullptr) {
        m_pDocument->UpdateAllViews(nullptr);
        m_pDocument->SetModifiedFlag(TRUE);
    }
}

void CVelkoryject::InsertEmptyRow(int nRow)
{
    // -1 stands for the row PickRowAt stored; if nothing is picked, that is -1 too and the call
    // does nothing.
    const int row = nRow == -1 ? m_nPickedRow : nRow;
    if (row < 0)
        return;
    InsertRows(row, 1);
    if (m_pDocument != nullptr)
        m_pDocument->SetModifiedFlag(TRUE);
}

void CVelkoryject::RemoveEmptyRow(int nRow)
{
    const int row = nRow == -1 ? m_nPickedRow : nRow;
    if (row < 0)
        return;
    int highest = 0;
    int lowest = 0;
    ProjectTree::GetRowRange(*this, highest, lowest);
    // The network never moves onto row 0.
    if (row == 0 && lowest == 1)
        return;
    if (!IsRowEmpty(row))
        return;
    InsertRows(row, -1);
    if (m_pDocument != nullptr)
        m_pDocument->SetModifiedFlag(TRUE);
}

// The result is TRUE only for the topmost row, not for every successful pick; the row itself goes
// into m_nPickedRow.
BOOL CVelkoryject::PickRowAt(int y, BOOL bBoxes)
{
    if (y == -1) {
        m_nPickedRow = -1;
        return FALSE;
    }
    int height = m_planSetting.m_arrowSetting.GetLayerSpacing();
    if (bBoxes) {
        const int index = m_planSetting.m_pertSetting.m_nTemplateIndex;
        // Box rows are as tall as the spacing plus the chosen template's box; an index outside the
        // templates leaves the spacing alone.
        height = m_planSetting.m_pertSetting.m_nRowSpacing;
        if (index >= 0 && index < m_arrBoxTemplates.GetSize())
            height += m_arrBoxTemplates.GetAt(index)->GetSize().cy;
    }
    // Keeps the division below from dividing by zero.
    height = std::max(height, 1);
    if (y < height) {
        m_nPickedRow = 0;
        return TRUE;
    }
    // Rounds up: at height 40, y 40 gives row 1 and y 41 gives row 2. The result is then capped at
    // the highest row.
    const int quotient = y / height + (y % height != 0 ? 1 : 0);
    int highest = 0;
    int lowest = 0;
    ProjectTree::GetRowRange(*this, highest, lowest);
    m_nPickedRow = std::min(quotient, highest);
    return FALSE;
}
