// The overlap resolution of the relation arrows: each arrow that joins two
// rows takes the first row between its ends whose band the controller's area
// test finds free, or a row inserted below the upper end.
//
// The resolution asks the area test for every row between the ends of every
// relation arrow, so it asks a per-row index of the main project's display
// network built once per call. Its row insertions shift every placed element
// of the shown projects; they are carried out once at the end, since each
// would otherwise visit every element.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <map>
#include <memory_resource>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "engine/Prefetch.h"
#include "engine/RowBands.h"
#include "model/BaseProject.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "platform/core/Geometry.h"

using NetworkSupport::Counts;
using NetworkSupport::ForEachShownProject;
using RowBands::Area;
using RowBands::Band;
using RowBands::BandMeets;
using RowBands::BandOf;
using RowBands::FloorDiv;

namespace {

// The walks below read nodes and arrows scattered over the heap. Each asks
// for the memory of the element some steps ahead, and a walk over arrows for
// their end nodes a few steps ahead (the arrow itself was asked for before).
template <class Element, class Array>
void AskAhead(const Array& array, INT_PTR i)
{
    if (i + Prefetch::kAhead < array.GetSize())
        Prefetch::Object<sizeof(Element)>(array.GetData()[i + Prefetch::kAhead]);
}

template <class Array>
void AskEndsAhead(const Array& lines, INT_PTR i)
{
    const INT_PTR k = i + Prefetch::kAhead / 2;
    if (k >= lines.GetSize())
        return;
    const auto* line = static_cast<const CLine*>(lines.GetData()[k]);
    if (line != nullptr) {
        Prefetch::Object<sizeof(CNode)>(line->m_pFromNode);
        Prefetch::Object<sizeof(CNode)>(line->m_pToNode);
    }
}

// What the index knows of an element of the display network or of a shown
// project, looked up by address in an open-addressing table: a network of
// many thousand elements is asked about every relation arrow and both its
// ends.
struct ElementFacts {
    const CObject* element = nullptr;
    bool moves = false; // belongs to a shown project: row insertions shift it
    int shown = 0;      // times the display network lists it
};

class ElementTable {
public:
    explicit ElementTable(size_t expected)
    {
        size_t size = 16;
        while (size < 2 * expected + 1)
            size *= 2;
        m_slots.assign(size, {});
        m_mask = size - 1;
    }

    ElementFacts& At(const CObject* element)
    {
        size_t i = Slot(element);
        while (m_slots[i].element != nullptr && m_slots[i].element != element)
            i = (i + 1) & m_mask;
        if (m_slots[i].element == nullptr) {
            if (2 * (m_used + 1) > m_slots.size()) {
                Grow();
                return At(element);
            }
            m_slots[i].element = element;
            ++m_used;
        }
        return m_slots[i];
    }

    const ElementFacts* Find(const CObject* element) const
    {
        for (size_t i = Slot(element); m_slots[i].element != nullptr; i = (i + 1) & m_mask) {
            if (m_slots[i].element == element)
                return &m_slots[i];
        }
        return nullptr;
    }

private:
    size_t Slot(const CObject* element) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
        return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 20) & m_mask;
    }

    void Grow()
    {
        std::vector<ElementFacts> old;
        old.swap(m_slots);
        m_slots.assign(2 * old.size(), {});
        m_mask = m_slots.size() - 1;
        m_used = 0;
        for (const ElementFacts& facts : old) {
            if (facts.element != nullptr)
                At(facts.element) = facts;
        }
    }

    std::vector<ElementFacts> m_slots;
    size_t m_mask = 0;
    size_t m_used = 0;
};

// The program's own walks place elements on rows close together, so a
// counting pass puts the index's entries in row order, and only each row's
// few entries are sorted further; rows spread wide are sorted plainly.
template <class Entry>
void SortByRowFirst(std::vector<Entry>& entries)
{
    if (entries.size() < 64) {
        std::sort(entries.begin(), entries.end());
        return;
    }
    const auto [lowest, highest] = std::minmax_element(
        entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.row < b.row; });
    const long long first = lowest->row;
    const long long span = static_cast<long long>(highest->row) - first + 1;
    if (span > 4 * static_cast<long long>(entries.size())) {
        std::sort(entries.begin(), entries.end());
        return;
    }
    std::vector<size_t> ends(static_cast<size_t>(span) + 1, 0);
    for (const Entry& entry : entries)
        ++ends[static_cast<size_t>(entry.row - first) + 1];
    for (size_t r = 1; r < ends.size(); ++r)
        ends[r] += ends[r - 1];
    std::vector<Entry> sorted(entries.size());
    for (const Entry& entry : entries)
        sorted[ends[static_cast<size_t>(entry.row - first)]++] = entry;
    size_t begin = 0;
    for (size_t r = 0; r + 1 < ends.size(); ++r) {
        std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(begin), sorted.begin() + static_cast<std::ptrdiff_t>(ends[r]));
        begin = ends[r];
    }
    entries.swap(sorted);
}

// The node centres and arrow bands standing at one y. Those listed when the
// index is built lie in the index's sorted arrays, a span each; bands that
// arrive later go into an ordered map of the layer, whose entries come from
// the index's pool and are given back all at once.
struct Layer {
    explicit Layer(std::pmr::memory_resource* pool) : added(pool) {}

    size_t nodesBegin = 0, nodesEnd = 0; // node x, sorted
    size_t bandsBegin = 0, bandsEnd = 0; // (left, right), sorted
    std::pmr::multimap<long long, long long> added; // left end -> right end
    long long widest = 0;                      // never less than any band's width
};

// Everything standing on one row, by how far its y lies from the row's y
// (which a row shift keeps); nearly always one layer at offset 0.
struct RowEntry {
    std::vector<std::pair<long long, Layer>> layers; // sorted by offset
    int finalRow = 0;

    Layer& LayerAt(long long offset, std::pmr::memory_resource* pool)
    {
        auto it = std::lower_bound(layers.begin(), layers.end(), offset,
                                   [](const auto& layer, long long value) { return layer.first < value; });
        if (it == layers.end() || it->first != offset)
            it = layers.emplace(it, offset, Layer(pool));
        return it->second;
    }
};

// The area test of the main project's display network kept per row.
// Elements of the shown projects move with the row insertions, so they are
// kept by row; join nodes, which the shifts leave, are kept by y. Arrows that
// move are struck out and noted again: a struck band keeps its left end and
// its right end becomes the lowest value, which meets nothing.
class AreaIndex {
public:
    AreaIndex(const CVelkoryject& root, int spacing) : m_s(spacing), m_elements(ElementCount(root))
    {
        ForEachShownProject(root, [&](const CBaseProject& project) {
            for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
                m_elements.At(project.m_arrNodes.GetAt(i)).moves = true;
            for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
                m_elements.At(project.m_arrLines.GetAt(i)).moves = true;
        });

        // What moves is keyed by (row, offset), what stays by (y, 0).
        std::vector<NodeAt> movingNodes;
        std::vector<NodeAt> fixedNodes;
        std::vector<BandAt> movingBands;
        std::vector<BandAt> fixedBands;
        for (INT_PTR i = 0; i < root.m_arrDisplayNodes.GetSize(); ++i) {
            AskAhead<CNode>(root.m_arrDisplayNodes, i);
            const CNode* node = root.m_arrDisplayNodes.GetAt(i);
            if (!Counts(node))
                continue;
            if (Moves(node))
                movingNodes.push_back({node->m_nRow, Offset(node->m_nRow, node->m_nY), node->m_nX});
            else
                fixedNodes.push_back({node->m_nY, 0, node->m_nX});
        }
        for (INT_PTR i = 0; i < root.m_arrDisplayLines.GetSize(); ++i) {
            AskAhead<CLine>(root.m_arrDisplayLines, i);
            AskEndsAhead(root.m_arrDisplayLines, i);
            const CLine* line = root.m_arrDisplayLines.GetAt(i);
            if (line == nullptr)
                continue;
            ElementFacts& facts = m_elements.At(line);
            ++facts.shown;
            Band band{};
            if (!Counts(line) || !BandOf(line, band))
                continue;
            if (facts.moves)
                movingBands.push_back({line->m_nRow, Offset(line->m_nRow, line->m_nY), band.left, band.right});
            else
                fixedBands.push_back({line->m_nY, 0, band.left, band.right});
        }
        for (auto* list : {&movingNodes, &fixedNodes})
            SortByRowFirst(*list);
        for (auto* list : {&movingBands, &fixedBands})
            SortByRowFirst(*list);
        m_nodeX.reserve(movingNodes.size() + fixedNodes.size());
        m_bands.reserve(movingBands.size() + fixedBands.size());
        Fill(movingNodes, movingBands, [&](int row, long long offset) -> Layer& {
            if (m_byRow.empty() || m_byRow.back().first != row)
                m_byRow.emplace_back(row, &m_entries.emplace_back());
            return m_byRow.back().second->LayerAt(offset, &m_pool);
        });
        Fill(fixedNodes, fixedBands, [&](int y, long long) -> Layer& { return FixedLayer(y); });
    }

    // Whether row insertions on the root move the element.
    bool Moves(const CObject* element) const
    {
        const ElementFacts* facts = m_elements.Find(element);
        return facts != nullptr && facts->moves;
    }

    // Before an arrow's y or placed flag changes, with the row and y it
    // stands on now, then Note again.
    void Forget(const CLine* line, int row, int y) { Line(line, row, y, false); }
    void Note(const CLine* line) { Line(line, line->m_nRow, line->m_nY, true); }

    // Follows CBaseProject::InsertRows (first, 1) on the root: every placed
    // element of a shown project on that row or below moves one row down,
    // which keeps the rows in order.
    void InsertRow(int first)
    {
        for (auto it = FirstRowAtOrAfter(first); it != m_byRow.end(); ++it)
            ++it->first;
    }

    // The row's entry, which follows the row through later insertions.
    RowEntry* EntryOf(int row)
    {
        auto it = FirstRowAtOrAfter(row);
        if (it == m_byRow.end() || it->first != row)
            it = m_byRow.emplace(it, row, &m_entries.emplace_back());
        return it->second;
    }

    // Every entry's row after all insertions.
    void SettleRows()
    {
        for (auto& [row, entry] : m_byRow)
            entry->finalRow = row;
    }

    bool Occupied(const CRect& rect) const
    {
        const Area area(rect);
        if (area.Empty())
            return false;
        const long long lowest = area.LowestLineY();
        const long long highest = area.HighestLineY();
        for (auto it = m_byY.lower_bound(lowest); it != m_byY.end() && it->first <= highest; ++it) {
            if (Meets(it->second, it->first, area))
                return true;
        }
        if (m_byRow.empty())
            return false;
        auto row = m_byRow.cbegin();
        long long lastRow = m_byRow.back().first;
        if (m_s > 0) {
            const long long firstRow = FloorDiv(lowest - m_highestOffset, m_s);
            if (firstRow > INT_MAX)
                return false;
            row = FirstRowAtOrAfter(static_cast<int>(std::max<long long>(INT_MIN, firstRow)));
            lastRow = FloorDiv(highest - m_lowestOffset, m_s);
        }
        for (; row != m_byRow.cend() && row->first <= lastRow; ++row) {
            const long long rowY = static_cast<long long>(row->first) * m_s;
            for (const auto& [offset, layer] : row->second->layers) {
                const long long y = rowY + offset;
                if (y >= lowest && y <= highest && Meets(layer, y, area))
                    return true;
            }
        }
        return false;
    }

private:
    struct NodeAt {
        int row; // or y
        long long offset;
        long long x;
        bool operator<(const NodeAt& other) const
        {
            return std::tie(row, offset, x) < std::tie(other.row, other.offset, other.x);
        }
    };
    struct BandAt {
        int row; // or y
        long long offset;
        long long left, right;
        bool operator<(const BandAt& other) const
        {
            return std::tie(row, offset, left, right) < std::tie(other.row, other.offset, other.left, other.right);
        }
    };

    static constexpr long long kStruck = LLONG_MIN;

    static size_t ElementCount(const CVelkoryject& root)
    {
        size_t shown = 0;
        ForEachShownProject(root, [&](const CBaseProject& project) {
            shown += static_cast<size_t>(project.m_arrNodes.GetSize() + project.m_arrLines.GetSize());
        });
        // The display network lists mostly the same elements.
        return std::max(shown, static_cast<size_t>(root.m_arrDisplayNodes.GetSize() + root.m_arrDisplayLines.GetSize()));
    }

    long long Offset(int row, int y)
    {
        const long long offset = static_cast<long long>(y) - static_cast<long long>(row) * m_s;
        m_lowestOffset = std::min(m_lowestOffset, offset);
        m_highestOffset = std::max(m_highestOffset, offset);
        return offset;
    }

    // Lays sorted nodes and bands into the layers that layerAt gives for
    // each (row, offset) in increasing order.
    template <class LayerAt>
    void Fill(const std::vector<NodeAt>& nodes, const std::vector<BandAt>& bands, LayerAt&& layerAt)
    {
        size_t i = 0;
        size_t j = 0;
        while (i < nodes.size() || j < bands.size()) {
            const bool nodeFirst =
                j == bands.size() ||
                (i < nodes.size() && std::tie(nodes[i].row, nodes[i].offset) <= std::tie(bands[j].row, bands[j].offset));
            const int row = nodeFirst ? nodes[i].row : bands[j].row;
            const long long offset = nodeFirst ? nodes[i].offset : bands[j].offset;
            Layer& layer = layerAt(row, offset);
            layer.nodesBegin = m_nodeX.size();
            for (; i < nodes.size() && nodes[i].row == row && nodes[i].offset == offset; ++i)
                m_nodeX.push_back(nodes[i].x);
            layer.nodesEnd = m_nodeX.size();
            layer.bandsBegin = m_bands.size();
            for (; j < bands.size() && bands[j].row == row && bands[j].offset == offset; ++j) {
                m_bands.emplace_back(bands[j].left, bands[j].right);
                layer.widest = std::max(layer.widest, bands[j].right - bands[j].left);
            }
            layer.bandsEnd = m_bands.size();
        }
    }

    using RowList = std::vector<std::pair<int, RowEntry*>>;

    RowList::iterator FirstRowAtOrAfter(int row)
    {
        return std::lower_bound(m_byRow.begin(), m_byRow.end(), row,
                                [](const auto& entry, int value) { return entry.first < value; });
    }
    RowList::const_iterator FirstRowAtOrAfter(int row) const
    {
        return std::lower_bound(m_byRow.cbegin(), m_byRow.cend(), row,
                                [](const auto& entry, int value) { return entry.first < value; });
    }

    bool Meets(const Layer& layer, long long y, const Area& area) const
    {
        if (y >= area.top && y < area.bottom) {
            const auto last = m_nodeX.begin() + static_cast<std::ptrdiff_t>(layer.nodesEnd);
            const auto hit = std::lower_bound(m_nodeX.begin() + static_cast<std::ptrdiff_t>(layer.nodesBegin), last, area.left);
            if (hit != last && *hit < area.right)
                return true;
        }
        // Bands are ordered by their left end; one that starts too far left
        // to reach the rectangle ends before it.
        const auto first = m_bands.begin() + static_cast<std::ptrdiff_t>(layer.bandsBegin);
        auto it = std::lower_bound(first, m_bands.begin() + static_cast<std::ptrdiff_t>(layer.bandsEnd), area.right,
                                   [](const auto& band, long long value) { return band.first < value; });
        while (it != first) {
            --it;
            if (it->first + layer.widest <= area.left)
                break;
            if (BandMeets({it->first, it->second}, y, area))
                return true;
        }
        auto later = layer.added.lower_bound(area.right);
        while (later != layer.added.begin()) {
            --later;
            if (later->first + layer.widest <= area.left)
                break;
            if (BandMeets({later->first, later->second}, y, area))
                return true;
        }
        return false;
    }

    void Line(const CLine* line, int row, int y, bool add)
    {
        const ElementFacts* facts = m_elements.Find(line);
        if (facts == nullptr || facts->shown == 0)
            return;
        Band band{};
        if (!Counts(line) || !BandOf(line, band))
            return;
        Layer& layer = facts->moves ? EntryOf(row)->LayerAt(Offset(row, y), &m_pool) : FixedLayer(y);
        for (int k = 0; k < facts->shown; ++k) {
            if (add)
                Add(layer, band);
            else
                Remove(layer, band);
        }
    }

    Layer& FixedLayer(long long y) { return m_byY.try_emplace(y, &m_pool).first->second; }

    static void Add(Layer& layer, const Band& band)
    {
        layer.added.emplace(band.left, band.right);
        layer.widest = std::max(layer.widest, band.right - band.left);
    }

    void Remove(Layer& layer, const Band& band)
    {
        auto [first, last] = layer.added.equal_range(band.left);
        for (auto it = first; it != last; ++it) {
            if (it->second == band.right) {
                layer.added.erase(it);
                return;
            }
        }
        const auto end = m_bands.begin() + static_cast<std::ptrdiff_t>(layer.bandsEnd);
        auto it = std::lower_bound(m_bands.begin() + static_cast<std::ptrdiff_t>(layer.bandsBegin), end, band.left,
                                   [](const auto& listed, long long value) { return listed.first < value; });
        for (; it != end && it->first == band.left; ++it) {
            if (it->second == band.right) {
                it->second = kStruck;
                return;
            }
        }
    }

    const int m_s;
    std::pmr::monotonic_buffer_resource m_pool;
    ElementTable m_elements;
    // What moves with each row, ordered by row: a row insertion renumbers
    // the rows below in place.
    RowList m_byRow;
    std::deque<RowEntry> m_entries;                // the rows' storage, which never moves
    std::map<long long, Layer> m_byY;              // y -> what stays
    std::vector<long long> m_nodeX;                // the layers' node spans
    std::vector<std::pair<long long, long long>> m_bands; // the layers' band spans
    long long m_lowestOffset = 0;                  // bounds of every offset noted
    long long m_highestOffset = 0;
};

// The row insertions not yet carried out. An element not written since the
// resolution began has moved by one row for each insertion at or above the
// row it stood on.
class PendingRows {
public:
    void Insert(int first)
    {
        // The lowest row, as stored before any insertion, that this one
        // moves; the rows the earlier insertions gave never go backwards.
        long long lo = static_cast<long long>(first) - static_cast<long long>(m_count);
        long long hi = first;
        while (lo < hi) {
            const long long mid = lo + (hi - lo) / 2;
            if (mid + Moves(mid) >= first)
                hi = mid;
            else
                lo = mid + 1;
        }
        m_lowestMoved.insert(std::upper_bound(m_lowestMoved.begin(), m_lowestMoved.end(), lo), lo);
        ++m_count;
    }

    size_t Count() const { return m_count; }

    // Rows a row stored before any insertion has moved by.
    int Moves(long long row) const
    {
        return static_cast<int>(std::upper_bound(m_lowestMoved.begin(), m_lowestMoved.end(), row) -
                                m_lowestMoved.begin());
    }

private:
    size_t m_count = 0;
    std::vector<long long> m_lowestMoved; // sorted
};

// Whether the walk over the shown projects meets every project once; a
// sub-project listed twice would be shifted twice by each row insertion.
bool EachShownOnce(const CBaseProject& project)
{
    std::vector<const CBaseProject*> seen;
    ForEachShownProject(project, [&](const CBaseProject& p) { seen.push_back(&p); });
    std::sort(seen.begin(), seen.end());
    return std::adjacent_find(seen.begin(), seen.end()) == seen.end();
}

} // namespace

void CBaseProject::ResolveRowOverlaps()
{
    const int s = NetworkSupport::LayerSpacingOf(*this);
    CVelkoryject* root = NetworkSupport::RootOf(*this);
    std::optional<AreaIndex> area;
    std::optional<PendingRows> pending;
    // Arrows written while insertions were pending, with the row they took:
    // later insertions move them as they move that row.
    std::vector<std::pair<CLine*, RowEntry*>> written;
    if (root != nullptr) {
        area.emplace(*root, s);
        if (EachShownOnce(*root) && EachShownOnce(*this))
            pending.emplace();
    }
    // Rows an element not yet written has moved by through insertions not
    // yet carried out.
    auto moves = [&](const CObject* element, int placed, int row) {
        if (!pending || !placed)
            return 0;
        const int moved = pending->Moves(row);
        return moved != 0 && area->Moves(element) ? moved : 0;
    };
    auto rowOf = [&](const CNode* node) { return node->m_nRow + moves(node, node->m_bPlaced, node->m_nRow); };
    NetworkRows* kept = NetworkRows::Kept(*this);

    ForEachShownProject(*this, [&](CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            AskAhead<CLine>(project.m_arrLines, i);
            AskEndsAhead(project.m_arrLines, i);
            CLine* line = project.m_arrLines.GetAt(i);
            if (!line->IsDummy() || line->m_bDeleted)
                continue;
            const CNode* from = line->m_pFromNode;
            const CNode* to = line->m_pToNode;
            if (from == nullptr || to == nullptr)
                continue;
            const int fromRow = rowOf(from);
            const int toRow = rowOf(to);
            int row = fromRow;
            if (from->m_nX != to->m_nX && fromRow != toRow) {
                const int lo = std::min(fromRow, toRow);
                const int hi = std::max(fromRow, toRow);
                bool found = false;
                for (int r = lo; r <= hi && !found; ++r) {
                    const CRect band(from->m_nX, r * s - 2, to->m_nX, r * s + 2);
                    if (!area || !area->Occupied(band)) {
                        row = r;
                        found = true;
                    }
                }
                if (!found) {
                    if (pending)
                        pending->Insert(lo + 1);
                    else
                        root->InsertRows(lo + 1, 1);
                    area->InsertRow(lo + 1);
                    row = lo + 1;
                }
            }
            if (area) {
                const int moved = moves(line, line->m_bPlaced, line->m_nRow);
                area->Forget(line, line->m_nRow + moved, line->m_nY + moved * s);
            }
            line->m_nRow = row;
            line->m_nY = row * s;
            line->m_bPlaced = 1;
            if (kept != nullptr && &project == this)
                kept->Note(line);
            if (area) {
                area->Note(line);
                if (pending && pending->Count() != 0 && area->Moves(line))
                    written.emplace_back(line, area->EntryOf(row));
            }
        }
    });

    if (!pending || pending->Count() == 0)
        return;
    // The insertions move elements row by row below: the kept rows are
    // listed again when next asked.
    NetworkRows::Forget(*root);
    NetworkRows::Forget(*this);
    // The insertions, as CBaseProject::InsertRows on the root would have
    // made them: first on every element as it was stored before the
    // resolution, then the arrows written since take their rows' places.
    ForEachShownProject(*root, [&](CBaseProject& project) {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
            AskAhead<CNode>(project.m_arrNodes, i);
            CNode* node = project.m_arrNodes.GetAt(i);
            const int moved = node->m_bPlaced ? pending->Moves(node->m_nRow) : 0;
            node->m_nRow += moved;
            node->m_nY += moved * s;
        }
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            AskAhead<CLine>(project.m_arrLines, i);
            CLine* line = project.m_arrLines.GetAt(i);
            const int moved = line->m_bPlaced ? pending->Moves(line->m_nRow) : 0;
            line->m_nRow += moved;
            line->m_nY += moved * s;
        }
    });
    area->SettleRows();
    for (const auto& [line, entry] : written) {
        line->m_nRow = entry->finalRow;
        line->m_nY = entry->finalRow * s;
    }
}
