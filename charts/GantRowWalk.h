#pragma once
// The walk over the bar chart's display rows that every part of the chart
// shares: rows in display order with the running top of each row (the sum
// of the heights above, in drawing pixels).

#include "charts/GantRowLayout.h"
#include "model/GantViewDoc.h"
#include "model/SuperNode.h"

// A row that carries a bar: a work row or a sub-project row bound to a work.
// A row whose work was not found after loading carries none.
inline bool IsBarRow(const CSuperNode& row)
{
    return (row.GetKind() == CSuperNode::kindWork || row.GetKind() == CSuperNode::kindChildProject) &&
           row.GetWork() != nullptr;
}

// fn(index, row, yTop, height) for every display row, top to bottom.
template <class Fn>
void WalkGantRows(const CGantViewDoc& doc, Fn&& fn)
{
    const CSuperNodeArray& rows = doc.GetRoot().GetRows();
    const INT_PTR count = rows.GetSize();
    int yTop = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        CSuperNode* row = rows.GetAt(i);
        const int nHeight = row->GetRowHeight();
        fn(static_cast<int>(i), *row, yTop, nHeight);
        yTop = AddRowHeight(yTop, nHeight);
    }
}

// The height of all display rows together.
inline int GetGantRowsHeight(const CGantViewDoc& doc)
{
    int yBottom = 0;
    WalkGantRows(doc, [&](int, const CSuperNode&, int yTop, int nHeight) { yBottom = AddRowHeight(yTop, nHeight); });
    return yBottom;
}
