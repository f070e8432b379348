#pragma once
// The walk over the bar chart's display rows that every part of the chart
// shares: rows in display order with the running top of each row (the sum
// of the heights above, in drawing pixels).

#include "charts/GantRowLayout.h"
#include "engine/Prefetch.h"
#include "model/GantViewDoc.h"
#include "model/SuperNode.h"
#include "model/Work.h"

// A row that carries a bar: a work row or a sub-project row bound to a work.
// A row whose work was not found after loading carries none.
inline bool IsBarRow(const CSuperNode& row)
{
    return (row.GetKind() == CSuperNode::kindWork || row.GetKind() == CSuperNode::kindChildProject) &&
           row.GetWork() != nullptr;
}

// Asks for the lines of a row's work that the walks read: its dates, its
// type, its bar record, its successors and its calendar code.
inline void PrefetchRowWork(const CSuperNode* row)
{
    const CWork* work = row->GetWork();
    if (work == nullptr)
        return;
    Prefetch::Read(work);
    Prefetch::Read(&work->m_nType);
    Prefetch::Read(&work->m_time.m_dtEarlyStart);
    Prefetch::Read(&work->m_time.m_dtLateFinish);
    Prefetch::Read(&work->m_extra[1].m_arrSegments);
    Prefetch::Read(&work->m_extra[1].m_nBarY);
    Prefetch::Read(&work->m_arrSuccessors);
    Prefetch::Read(&work->m_strCalendarCode);
}

// fn(index, row, yTop, height) for every display row, top to bottom. The
// rows and their works lie scattered on the heap; the walk asks for them a
// few rows ahead so that the waits overlap.
template <class Fn>
void WalkGantRows(const CGantViewDoc& doc, Fn&& fn)
{
    const CSuperNodeArray& rows = doc.GetRoot().GetRows();
    const INT_PTR count = rows.GetSize();
    const CObject* const* nodes = static_cast<const CObArray&>(rows).GetData();
    constexpr INT_PTR kNodeAhead = 2 * Prefetch::kAhead;
    int yTop = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        if (i + kNodeAhead < count)
            Prefetch::Read(nodes[i + kNodeAhead]);
        if (i + Prefetch::kAhead < count)
            PrefetchRowWork(static_cast<const CSuperNode*>(nodes[i + Prefetch::kAhead]));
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
