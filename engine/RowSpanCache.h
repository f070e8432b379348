#pragma once
// The spans of the placed arrows on each y that the segment test is asked
// about, listed once from a project's kept rows and then kept while the
// network holds still: no node changes its x, no element is flagged, moved
// or unplaced, except for arrows placed meanwhile, which are added, and rows
// inserted, after which everything is listed again. Installing a local
// network asks the test a few times for every dummy it places, one row after
// another; each answer used to read every arrow of the row and both of its
// nodes, scattered over the heap, and most of those arrows were the old
// dummies about to be destroyed.
//
// The answers are those of NetworkRows::Occupied on the same network.

#include <vector>

#include "engine/NetworkRows.h"

class RowSpanCache {
public:
    explicit RowSpanCache(const NetworkRows& rows);
    ~RowSpanCache();
    RowSpanCache(const RowSpanCache&) = delete;
    RowSpanCache& operator=(const RowSpanCache&) = delete;

    // CBaseProject::IsSegmentOccupied.
    bool Occupied(int x1, int x2, int y);
    // A line placed since (and noted on the rows).
    void Add(const CLine* line);
    // The project's rows were inserted (CBaseProject::InsertRows) and are
    // kept in these rows now: the listed rows from first on move down with
    // their arrows, and the inserted rows are empty. When the rows are kept
    // anew, or hold elements apart, whose y need not follow their rows,
    // every row is listed again.
    void RowsInserted(const NetworkRows& rows, int nFirstRow, int nCount);
    // Every row is listed again, from these rows.
    void Reset(const NetworkRows& rows);
    // Lists every row now, unless elements are listed apart: for questions
    // about most rows, as an installation in a dense network asks, one pass
    // over all of them, whose reads of the scattered arrows and nodes
    // overlap, costs less than listing each row at its first question.
    void ListAll();

private:
    struct Span {
        int left;
        int right;
    };
    // A listed row: its spans as listed, a range of m_spans, then the
    // spans added since, a chain through m_added.
    struct Listed {
        int begin = -1; // -1: not listed
        int end = -1;
        int added = -1;
    };
    struct Added {
        Span span;
        int next;
    };
    // A line listed on a row, with the row.
    struct Entry {
        const CLine* line;
        size_t row;
    };
    Listed& List(int row, int y);
    // The span of the line, when it counts on y.
    void AddSpanOf(const CLine* line, int y);

    const NetworkRows* m_rows;
    std::vector<Listed> m_listed; // by row
    std::vector<Span> m_spans;
    std::vector<Added> m_added;
};
