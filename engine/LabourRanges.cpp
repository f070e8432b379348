// Labour ranges the user enters by hand: a new range overwrites what it
// covers, so the list stays sorted by start and free of overlaps.

#include <algorithm>
#include <vector>

#include "engine/LabourRangeDialog.h"
#include "model/BaseProject.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/MessageBox.h"

namespace {

bool Before(const CLabourResLine* a, const CLabourResLine* b)
{
    if (a->m_dtStart != b->m_dtStart)
        return a->m_dtStart < b->m_dtStart;
    return a->m_dtEnd < b->m_dtEnd;
}

// By start, then by end, in the exchange sort's own order: each place takes
// every later range that comes before it, in turn. Ranges with the same
// dates (files may hold them) end up in the order those exchanges leave
// them, which a stable sort would not give. When no two ranges share their
// dates every sort gives the one sorted order, so the quick one is used.
void SortRanges(CLabourResLineArray& ranges)
{
    std::vector<CLabourResLine*> sorted;
    for (INT_PTR i = 0; i < ranges.GetSize(); ++i)
        sorted.push_back(ranges.GetAt(i));
    std::vector<CLabourResLine*> quick(sorted);
    std::sort(quick.begin(), quick.end(), Before);
    const bool distinct = std::adjacent_find(quick.begin(), quick.end(), [](const auto* a, const auto* b) {
                              return !Before(a, b);
                          }) == quick.end();
    if (distinct) {
        sorted = std::move(quick);
    } else {
        for (size_t i = 0; i < sorted.size(); ++i) {
            for (size_t j = i + 1; j < sorted.size(); ++j) {
                if (Before(sorted[j], sorted[i]))
                    std::swap(sorted[i], sorted[j]);
            }
        }
    }
    for (size_t i = 0; i < sorted.size(); ++i)
        ranges.SetAt(static_cast<INT_PTR>(i), sorted[i]);
}

} // namespace

BOOL CBaseProject::InsertLabourRange(CLabourResLine* pRange)
{
    if (pRange == nullptr)
        return FALSE;
    const COleDateTime start = pRange->m_dtStart;
    const COleDateTime end = pRange->m_dtEnd;
    // An empty or reversed range would break the order the merging below
    // relies on and could never be drawn.
    if (!(start < end)) {
        delete pRange;
        return FALSE;
    }
    CLabourResLineArray& ranges = m_arrLabourRanges;
    if (ranges.GetSize() == 0) {
        ranges.Add(pRange);
        return TRUE;
    }
    CLabourResLine* first = ranges.GetAt(0);
    CLabourResLine* last = ranges.GetAt(ranges.GetSize() - 1);
    if (start == first->m_dtStart && end >= last->m_dtEnd) {
        ranges.DeleteAll();
        ranges.Add(pRange);
        return TRUE;
    }
    if (start >= last->m_dtEnd) {
        if (last->m_nAmount == pRange->m_nAmount) {
            last->m_dtEnd = end;
            delete pRange;
        } else {
            // A gap behind the last range is closed by the new one.
            pRange->m_dtStart = last->m_dtEnd;
            ranges.Add(pRange);
        }
        return TRUE;
    }

    INT_PTR i = 0;
    while (i < ranges.GetSize()) {
        CLabourResLine* range = ranges.GetAt(i);
        if (range->m_dtEnd < start || range->m_dtStart > end) {
            ++i;
            continue;
        }
        if (range->m_dtStart == start) {
            if (end < range->m_dtEnd) {
                if (range->m_nAmount == pRange->m_nAmount) {
                    delete pRange;
                } else {
                    range->m_dtStart = end;
                    ranges.Add(pRange);
                    SortRanges(ranges);
                }
                return TRUE;
            }
            ranges.DeleteAt(i);
            continue;
        }
        if (range->m_dtStart > start) {
            if (end >= range->m_dtEnd) {
                ranges.DeleteAt(i);
                continue;
            }
            range->m_dtStart = end;
            ++i;
            continue;
        }
        // The range starts before the new one.
        if (end < range->m_dtEnd) {
            if (range->m_nAmount == pRange->m_nAmount) {
                delete pRange;
            } else {
                ranges.Add(new CLabourResLine(end, range->m_dtEnd, range->m_nAmount));
                range->m_dtEnd = start;
                ranges.Add(pRange);
                SortRanges(ranges);
            }
            return TRUE;
        }
        range->m_dtEnd = start;
        ++i;
    }
    ranges.Add(pRange);
    SortRanges(ranges);
    return TRUE;
}

BOOL CBaseProject::EnterLabourRange(const COleDateTime& dtStart, const COleDateTime& dtEnd, int nAmount)
{
    auto* range = new CLabourResLine(dtStart, dtEnd, nAmount);
    CLabourRangeDlgArgs args;
    args.m_pProject = this;
    args.m_pRange = range;
    args.m_nTimeUnit = GetTimeUnit();
    if (RunModalDialog(IDD_LABOUR_RANGE, args) != IDOK) {
        delete range;
        return FALSE;
    }
    if (!InsertLabourRange(range))
        return FALSE;
    // The ranges are stored with the project: without this a close would
    // not offer to save them.
    if (m_pDocument != nullptr)
        m_pDocument->SetModifiedFlag(TRUE);
    return TRUE;
}
