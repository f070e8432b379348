/*
 * Answers whether a horizontal segment overlaps a placed arrow on its y, from spans copied out of
 * the network's rows. A row is listed at its first question, or with all the others by ListAll, as
 * a run of indices into m_spans. Arrows placed later hang on a chain through m_added, and Occupied
 * searches the run, then the chain. Spans carry no y, so inserting rows only shifts the row
 * entries.
 */
#include "engine/RowSpanCache.h"

#include <algorithm>

#include "engine/NetworkSupport.h"
#include "engine/Prefetch.h"
#include "engine/SpareVectors.h"

// The rows are kept by address, so they must stay alive while the cache is asked.
RowSpanCache::RowSpanCache(const NetworkRows& rows)
    : m_rows(&rows), m_listed(SpareVectors<Listed>::Take()), m_spans(SpareVectors<Span>::Take()),
      m_added(SpareVectors<Added>::Take())
{
}

RowSpanCache::~RowSpanCache()
{
    SpareVectors<Listed>::Give(m_listed);
    SpareVectors<Span>::Give(m_spans);
    SpareVectors<Added>::Give(m_added);
}

void RowSpanCache::Reset(const NetworkRows& rows)
{
    m_rows = &rows;
    m_listed.clear();
    m_spans.clear();
    m_added.clear();
}

void RowSpanCache::RowsInserted(const NetworkRows& rows, int nFirstRow, int nCount)
{
    if (&rows != m_rows || rows.HasElementsApart() || nFirstRow < 0 || nCount < 1) {
        Reset(rows);
        return;
    }
    // Rows past the listed ones have no entry to shift; List makes theirs when asked.
    if (static_cast<size_t>(nFirstRow) >= m_listed.size())
        return;
    // An empty run still counts as listed: with 12 spans held, an inserted row gets 12 to 12, and
    // its end stays 12 when more spans follow.
    const int none = static_cast<int>(m_spans.size());
    m_listed.insert(m_listed.begin() + nFirstRow, static_cast<size_t>(nCount), Listed{none, none, -1});
}

void RowSpanCache::ListAll()
{
    const int s = m_rows->LayerSpacing();
    // Starts only from an empty cache, since the assign below would drop runs and chains already
    // built.
    if (s <= 0 || m_rows->HasElementsApart() || !m_spans.empty() || !m_listed.empty())
        return;
    SpareVector<Entry> entries;
    m_rows->ForEachLineOnRows([&](size_t row, const CLine* line) { entries->push_back({line, row}); });
    const size_t rows = m_rows->RowCount();
    m_listed.assign(rows, Listed{});
    // Each arrow is asked for some arrows ahead, and its nodes half as far,
    // once its own ends are in.
    constexpr size_t ahead = Prefetch::kAhead;
    const size_t count = entries->size();
    size_t next = 0;
    for (size_t row = 0; row < rows; ++row) {
        Listed& listed = m_listed[row];
        listed.begin = static_cast<int>(m_spans.size());
        const int y = static_cast<int>(row) * s;
        // One cursor serves all rows, so the entries must come in ascending row order. Rows with
        // 2, 0 and 3 spans get the runs 0-2, 2-2 and 2-5.
        for (; next < count && (*entries)[next].row == row; ++next) {
            if (next + ahead < count) {
                const CLine* later = (*entries)[next + ahead].line;
                Prefetch::Read(later);
                Prefetch::Read(&later->m_bPlaced);
            }
            if (next + ahead / 2 < count) {
                const CLine* later = (*entries)[next + ahead / 2].line;
                if (later->m_pFromNode != nullptr)
                    Prefetch::Read(&later->m_pFromNode->m_nX);
                if (later->m_pToNode != nullptr)
                    Prefetch::Read(&later->m_pToNode->m_nX);
            }
            AddSpanOf((*entries)[next].line, y);
        }
        listed.end = static_cast<int>(m_spans.size());
    }
}

void RowSpanCache::AddSpanOf(const CLine* line, int y)
{
    if (!NetworkSupport::Counts(line) || line->m_nY != y || line->m_pFromNode == nullptr ||
        line->m_pToNode == nullptr)
        return;
    const int a = line->m_pFromNode->m_nX;
    const int b = line->m_pToNode->m_nX;
    m_spans.push_back({std::min(a, b), std::max(a, b)});
}

RowSpanCache::Listed& RowSpanCache::List(int row, int y)
{
    // Grows to the full row count at once; new entries begin at -1, not listed.
    if (static_cast<size_t>(row) >= m_listed.size())
        m_listed.resize(std::max(static_cast<size_t>(row) + 1, m_rows->RowCount()));
    Listed& listed = m_listed[static_cast<size_t>(row)];
    if (listed.begin >= 0)
        return listed;
    listed.begin = static_cast<int>(m_spans.size());
    m_rows->ForEachLineOn(y, [&](const CLine* line) { AddSpanOf(line, y); });
    listed.end = static_cast<int>(m_spans.size());
    return listed;
}

bool RowSpanCache::Occupied(int x1, int x2, int y)
{
    const int s = m_rows->LayerSpacing();
    // Only the listed rows are kept; a y between or beyond them is asked of
    // the rows.
    if (s <= 0 || y < 0 || y % s != 0 || static_cast<size_t>(y / s) >= m_rows->RowCount())
        return m_rows->Occupied(x1, x2, y);
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    if (left == right)
        return false;
    // Touching ends do not meet: 10-20 against 20-30 compares 20 < 20, while against 15-30 it
    // compares 15 < 20.
    auto meets = [&](const Span& span) { return std::max(span.left, left) < std::min(span.right, right); };
    const Listed& listed = List(y / s, y);
    if (std::any_of(m_spans.begin() + listed.begin, m_spans.begin() + listed.end, meets))
        return true;
    for (int added = listed.added; added >= 0; added = m_added[static_cast<size_t>(added)].next) {
        if (meets(m_added[static_cast<size_t>(added)].span))
            return true;
    }
    return false;
}

void RowSpanCache::Add(const CLine* line)
{
    const int s = m_rows->LayerSpacing();
    const int y = line->m_nY;
    if (!NetworkSupport::Counts(line) || s <= 0 || y < 0 || y % s != 0 || line->m_pFromNode == nullptr ||
        line->m_pToNode == nullptr)
        return;
    const auto row = static_cast<size_t>(y / s);
    // A row not listed yet needs no entry here, as List will read the line from the rows.
    if (row >= m_listed.size() || m_listed[row].begin < 0)
        return;
    const int a = line->m_pFromNode->m_nX;
    const int b = line->m_pToNode->m_nX;
    // Other rows' spans may follow this row's run, so the new span goes to the head of its chain:
    // with head 4 and 7 entries held, entry 7 points to 4 and becomes the head.
    m_added.push_back({{std::min(a, b), std::max(a, b)}, m_listed[row].added});
    m_listed[row].added = static_cast<int>(m_added.size() - 1);
}
