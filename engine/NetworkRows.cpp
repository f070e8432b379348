/*
 * Keeps, for each main project, a list of its placed nodes and lines by row, so that queries by y
 * need not walk the whole project. An element whose y equals its row number times the layer
 * spacing goes into m_rows under that number, any other into m_apart under its y. A hash of places
 * (row and slot) serves removals and moves; it is built when first needed, and new elements wait
 * in m_fresh until then. Of builds the list or hands it out, while Placed, Moved and Forget act on
 * a kept one and build none. Whoever places, moves or removes an element must report it, or the
 * rows no longer match the project.
 */
#include "engine/NetworkRows.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "engine/NetworkSupport.h"
#include "engine/Prefetch.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/VelkoryProject.h"

namespace {

// One list per project; a project's destruction forgets its own. Never
// destroyed: projects of static storage may go after it.
std::unordered_map<const CBaseProject*, std::unique_ptr<NetworkRows>>& KeptRows()
{
    static auto* kept = new std::unordered_map<const CBaseProject*, std::unique_ptr<NetworkRows>>;
    return *kept;
}

bool IsMainProject(const CBaseProject& project)
{
    // IsKindOf also accepts classes derived from this one.
    return project.IsKindOf(RUNTIME_CLASS(CVelkoryject)) != FALSE;
}

} // namespace

// The map owns the list returned. The pointer holds until Forget, or until a later call finds
// another layer spacing and builds a new list.
NetworkRows* NetworkRows::Of(const CBaseProject& project)
{
    if (!IsMainProject(project))
        return nullptr;
    std::vector<const CBaseProject*> shown;
    NetworkSupport::CollectShownSubProjects(project, shown);
    // With sub-projects shown there is no list. The kept one is dropped too, so that Placed and
    // Moved find nothing to update and a later call reads the project's arrays afresh.
    if (!shown.empty()) {
        Forget(project);
        return nullptr;
    }
    const int spacing = NetworkSupport::LayerSpacingOf(project);
    std::unique_ptr<NetworkRows>& rows = KeptRows()[&project];
    // Which row an element belongs to depends on the spacing, so a list built for another spacing
    // is discarded whole.
    if (rows && rows->m_spacing != spacing)
        rows.reset();
    if (!rows)
        rows = std::make_unique<NetworkRows>(project, spacing);
    // An element given a row without a word to the list would be looked
    // for in the wrong row.
    assert(rows->Matches(project));
    return rows.get();
}

// Null means there is nothing to keep up to date: the next Of builds from the project's arrays and
// so sees every change made until then.
NetworkRows* NetworkRows::Kept(const CBaseProject& project)
{
    auto& kept = KeptRows();
    if (kept.empty())
        return nullptr;
    const auto it = kept.find(&project);
    return it != kept.end() ? it->second.get() : nullptr;
}

void NetworkRows::Forget(const CBaseProject& project)
{
    auto& kept = KeptRows();
    if (!kept.empty())
        kept.erase(&project);
}

// To be called once the element has its new row and y: the target is read from its fields, while
// the row it leaves comes from the recorded places.
void NetworkRows::Moved(const CBaseProject& project, const CLine* line)
{
    if (NetworkRows* rows = Kept(project))
        rows->Note(line);
}

void NetworkRows::Moved(const CBaseProject& project, const CNode* node)
{
    if (NetworkRows* rows = Kept(project))
        rows->Note(node);
}

// For elements not listed yet. They are appended without a search for an older entry, which makes
// this cheaper than Moved but would list a known element twice.
void NetworkRows::Placed(const CBaseProject& project, const CLine* line)
{
    if (NetworkRows* rows = Kept(project))
        rows->NoteNew(line);
}

void NetworkRows::Placed(const CBaseProject& project, const CNode* node)
{
    if (NetworkRows* rows = Kept(project))
        rows->NoteNew(node);
}

NetworkRows::NetworkRows(const CBaseProject& project, int nLayerSpacing) : m_spacing(nLayerSpacing)
{
    // Each element of the arrays once: none is listed yet, and the places
    // are stale until asked for.
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
        NoteNew(project.m_arrNodes.GetAt(i));
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
        NoteNew(project.m_arrLines.GetAt(i));
}

NetworkRows::~NetworkRows() = default;

// Picks the row an element belongs to and creates it if needed; null for an unplaced one. With a
// spacing of 40, row 3 at y 120 gives m_rows[3], while row 3 at y 125 gives m_apart[125].
NetworkRows::Row* NetworkRows::RowFor(int nRow, int y, bool placed)
{
    if (!placed)
        return nullptr;
    // The product is taken in long long so that a large row number cannot overflow. kRowLimit
    // bounds how many empty rows a single element can cause to be created below.
    if (m_spacing <= 0 || nRow < 0 || nRow >= kRowLimit || static_cast<long long>(nRow) * m_spacing != y)
    {
        Row& apart = m_apart[y];
        // The flag and the y let DropElement find the map entry again from the row alone, to erase
        // it once it is empty.
        apart.apart = true;
        apart.y = y;
        return &apart;
    }
    // Rows are held by pointer, so growing the vector moves no Row and the addresses kept in the
    // places stay valid.
    while (m_rows.size() <= static_cast<size_t>(nRow))
        m_rows.push_back(std::make_unique<Row>());
    return m_rows[static_cast<size_t>(nRow)].get();
}

// Makes room in the numbering only: opening 2 rows at row 3 turns the old row 3 into row 5. Places
// point to the rows themselves and so survive, but the elements' own row and y are not touched
// here. nFirstRow must not exceed the number of rows, and nCount must not be negative.
void NetworkRows::OpenRows(int nFirstRow, int nCount)
{
    std::vector<std::unique_ptr<Row>> opened(static_cast<size_t>(nCount));
    // Each entry needs a real row, since m_rows is dereferenced elsewhere without a test for null.
    for (std::unique_ptr<Row>& row : opened)
        row = std::make_unique<Row>();
    m_rows.insert(m_rows.begin() + nFirstRow, std::make_move_iterator(opened.begin()),
                  std::make_move_iterator(opened.end()));
}

// Brings the places up to date and leaves m_fresh empty. Stale places are collected anew from all
// rows; otherwise just the fresh ones are entered. Their slots still hold, because DropElement
// calls this before it changes a slot.
PointerMap<NetworkRows::Place>& NetworkRows::Places()
{
    if (m_placesStale) {
        m_places.clear();
        m_places.reserve(m_listed);
        // Kept out of the assert, so that the collecting also happens where asserts are compiled
        // out.
        const bool once = CollectPlaces(m_places);
        assert(once);
        (void)once;
        m_placesStale = false;
        m_fresh.clear();
    } else {
        for (const Fresh& fresh : m_fresh)
            m_places.insert(fresh.element, fresh.place);
        m_fresh.clear();
    }
    return m_places;
}

// Works from the rows alone and leaves m_places unread, which lets the checks compare the two.
// Returns false if an element turns up twice; its first place is the one kept.
bool NetworkRows::CollectPlaces(PointerMap<Place>& places) const
{
    bool once = true;
    auto collect = [&](const Row& row, const auto& listed) {
        const size_t count = listed.size();
        for (size_t i = 0; i < count; ++i) {
            if (places.find(listed[i]) != nullptr)
                once = false;
            else
                places.insert(listed[i], Place{const_cast<Row*>(&row), static_cast<unsigned>(i)});
        }
    };
    for (const std::unique_ptr<Row>& row : m_rows) {
        collect(*row, row->nodes);
        collect(*row, row->lines);
    }
    for (const auto& [y, row] : m_apart) {
        collect(row, row.nodes);
        collect(row, row.lines);
    }
    return once;
}

// Checks the recorded places against those collected from the rows, without entering the fresh
// ones. With 10 elements listed and 2 fresh, 8 must be entered, and exactly 2 of the collected
// ones may be missing from m_places.
bool NetworkRows::PlacesAgree(const PointerMap<Place>& collected) const
{
    if (collected.size() != m_listed)
        return false;
    // Stale places are rebuilt before they are used, so their content does not matter.
    if (m_placesStale)
        return true;
    if (m_places.size() + m_fresh.size() != m_listed)
        return false;
    auto same = [](const Place* a, const Place& b) { return a != nullptr && a->row == b.row && a->slot == b.slot; };
    for (const Fresh& fresh : m_fresh) {
        if (!same(collected.find(fresh.element), fresh.place) || m_places.find(fresh.element) != nullptr)
            return false;
    }
    // The listed elements without an entered place are as many as the
    // fresh, which are among them: they are the fresh.
    bool agree = true;
    size_t missing = 0;
    collected.ForEach([&](const void* element, const Place& place) {
        const Place* entered = m_places.find(element);
        if (entered == nullptr)
            ++missing;
        else if (!same(entered, place))
            agree = false;
    });
    return agree && missing == m_fresh.size();
}

template <class T>
void NetworkRows::NoteNewElement(const T* element, std::vector<const T*> Row::*list)
{
    if (element == nullptr)
        return;
    Row* target = RowFor(element->m_nRow, element->m_nY, element->m_bPlaced != 0);
    if (target == nullptr)
        return;
    // Listed twice, it would stay in one row when it leaves.
    assert(m_placesStale || !m_fresh.empty() || m_places.find(element) == nullptr);
    std::vector<const T*>& listed = target->*list;
    // The size before the push is the slot the element is about to get. While the places are stale
    // nothing is recorded, as the rebuild finds the element in its row.
    if (!m_placesStale)
        m_fresh.push_back({element, Place{target, static_cast<unsigned>(listed.size())}});
    listed.push_back(element);
    ++m_listed;
}

// Moves an element to the row its fields now name. It stays put if listed there already, is
// appended if not listed at all, and is just removed if no longer placed.
template <class T>
void NetworkRows::NoteElement(const T* element, std::vector<const T*> Row::*list)
{
    if (element == nullptr)
        return;
    Row* target = RowFor(element->m_nRow, element->m_nY, element->m_bPlaced != 0);
    // An element noted on the row it stands on already needs no places: a
    // short row is searched first rather than entering stale places again.
    if (m_placesStale && target != nullptr) {
        const std::vector<const T*>& listed = target->*list;
        if (listed.size() <= kSearchedRow && std::find(listed.begin(), listed.end(), element) != listed.end())
            return;
    }
    PointerMap<Place>& places = Places();
    if (const Place* place = places.find(element)) {
        if (place->row == target)
            return;
        // This erases the entry that place points to, so place must not be read afterwards. If the
        // old row is erased with it, target is unaffected, being another row.
        DropElement(element, list);
    }
    if (target == nullptr)
        return;
    std::vector<const T*>& listed = target->*list;
    places.insert(element, Place{target, static_cast<unsigned>(listed.size())});
    listed.push_back(element);
    ++m_listed;
}

// Removes in constant time by moving the last element into the gap, so order within a row is not
// kept: dropping B from A, B, C, D leaves A, D, C, and D gets slot 1. The element is found by its
// address and its fields are not read, so it may already carry a new row. The list must be the one
// for its kind, because a place does not tell nodes from lines.
template <class T>
void NetworkRows::DropElement(const T* element, std::vector<const T*> Row::*list)
{
    PointerMap<Place>& places = Places();
    const Place* place = places.find(element);
    if (place == nullptr)
        return;
    std::vector<const T*>& listed = place->row->*list;
    // Slot and row are copied first, since place points into the map that is about to lose the
    // entry.
    const unsigned slot = place->slot;
    Row* row = place->row;
    places.erase(element);
    --m_listed;
    const T* last = listed.back();
    listed[slot] = last;
    listed.pop_back();
    // If the element was itself the last one, its place is gone by now and the lookup would yield
    // null.
    if (last != element)
        places.find(last)->slot = slot;
    // Rows apart vanish when empty, while numbered rows stay, since their index is their row
    // number.
    if (row->apart && row->nodes.empty() && row->lines.empty())
        m_apart.erase(row->y);
}

void NetworkRows::Note(const CLine* line)
{
    NoteElement(line, &Row::lines);
}

void NetworkRows::Note(const CNode* node)
{
    NoteElement(node, &Row::nodes);
}

// Hands the shift for moved elements to the overload that takes callbacks. Row and y grow
// together, so y stays row times spacing: with a spacing of 40 and 2 new rows, row 3 at y 120
// becomes row 5 at y 200.
bool NetworkRows::InsertRows(int nFirstRow, int nCount)
{
    const int s = m_spacing;
    return InsertRows(
        nFirstRow, nCount,
        [&](CNode* node) {
            node->m_nRow += nCount;
            node->m_nY += nCount * s;
        },
        [&](CLine* line) {
            line->m_nRow += nCount;
            line->m_nY += nCount * s;
        });
}

void NetworkRows::NoteNew(const CLine* line)
{
    NoteNewElement(line, &Row::lines);
}

void NetworkRows::NoteNew(const CNode* node)
{
    NoteNewElement(node, &Row::nodes);
}

void NetworkRows::NoteNew(const std::vector<const CNode*>& nodes)
{
    // The rows are scattered over the heap: the row of each node is asked
    // for some nodes ahead, and the end of its list half as far.
    constexpr size_t ahead = Prefetch::kAhead;
    const size_t count = nodes.size();
    // Serves as a hint only: a row not created yet gives null, and a node off the rows merely
    // fetches a row it won't use. The nodes are dereferenced, so none may be null here, unlike in
    // the single NoteNew.
    auto rowOf = [&](const CNode* node) -> const Row* {
        const int row = node->m_nRow;
        return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
    };
    for (size_t i = 0; i < count; ++i) {
        if (i + ahead < count)
            Prefetch::Read(rowOf(nodes[i + ahead]));
        if (i + ahead / 2 < count) {
            if (const Row* row = rowOf(nodes[i + ahead / 2]))
                Prefetch::Write(row->nodes.data() + row->nodes.size());
        }
        NoteNew(nodes[i]);
    }
}

void NetworkRows::Drop(const CLine* line)
{
    DropElement(line, &Row::lines);
}

void NetworkRows::Drop(const CNode* node)
{
    DropElement(node, &Row::nodes);
}

// The elements passed must already have m_bDeleted set and still exist, because the second way
// goes by the flag and not by these lists. With 900 listed, 299 are dropped one by one, while 300
// lead to relisting.
void NetworkRows::DropFlagged(const std::vector<CNode*>& nodes, const std::vector<CLine*>& lines)
{
    // Dropping one element costs a few probes of the places and a write to
    // its row, scattered; listing one again costs a read of its flag and,
    // once the places are asked for again, one insertion. A regeneration in
    // a dense network destroys about two in five of the elements listed by
    // then (its new ones included), and from about one in three on the
    // second way is the cheaper; always, while the places are stale.
    if (m_placesStale || 3 * (nodes.size() + lines.size()) >= m_listed) {
        RelistUnflagged();
        return;
    }
    for (const CNode* node : nodes)
        Drop(node);
    for (const CLine* line : lines)
        Drop(line);
}

// Closes the gaps in place, with the survivors in their old order, and counts m_listed anew. The
// flag of every listed element is read, so none may have been freed yet.
void NetworkRows::RelistUnflagged()
{
    // The survivors keep their rows but not their slots: the places are
    // entered again when next asked for.
    m_placesStale = true;
    m_fresh.clear();
    m_listed = 0;
    auto relist = [&](auto& listed) {
        size_t kept = 0;
        const size_t count = listed.size();
        for (size_t i = 0; i < count; ++i) {
            // The flags are read from elements scattered over the heap.
            if (i + Prefetch::kAhead < count)
                Prefetch::Read(&listed[i + Prefetch::kAhead]->m_bDeleted);
            const auto* element = listed[i];
            if (element->m_bDeleted)
                continue;
            listed[kept] = element;
            ++kept;
        }
        listed.resize(kept);
        m_listed += kept;
    };
    for (const std::unique_ptr<Row>& row : m_rows) {
        relist(row->nodes);
        relist(row->lines);
    }
    for (auto apart = m_apart.begin(); apart != m_apart.end();) {
        Row& row = apart->second;
        relist(row.nodes);
        relist(row.lines);
        if (row.nodes.empty() && row.lines.empty())
            apart = m_apart.erase(apart);
        else
            ++apart;
    }
}

// Tells whether a line at exactly this y shares a stretch of positive length with x1 to x2, given
// in either order. Touching ends do not count: for 200 to 300, a line from 100 to 200 is no hit,
// one from 100 to 250 is.
bool NetworkRows::Occupied(int x1, int x2, int y) const
{
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    if (left == right)
        return false;
    auto meets = [&](const CLine* line) {
        if (!NetworkSupport::Counts(line) || line->m_nY != y || line->m_pFromNode == nullptr ||
            line->m_pToNode == nullptr)
            return false;
        const int a = std::min(line->m_pFromNode->m_nX, line->m_pToNode->m_nX);
        const int b = std::max(line->m_pFromNode->m_nX, line->m_pToNode->m_nX);
        return std::max(a, left) < std::min(b, right);
    };
    if (m_spacing > 0 && y >= 0 && y % m_spacing == 0) {
        const auto row = static_cast<size_t>(y / m_spacing);
        if (row < m_rows.size() && std::any_of(m_rows[row]->lines.begin(), m_rows[row]->lines.end(), meets))
            return true;
    }
    // Also searched for a y on the grid: with a spacing of 40, a line with row 2 but y 120 is
    // listed apart, not in row 3.
    const auto apart = m_apart.find(y);
    return apart != m_apart.end() && std::any_of(apart->second.lines.begin(), apart->second.lines.end(), meets);
}

// A line counts by its from node's x alone. If nothing lies at or left of x, the result is false
// and y is set to 0.
bool NetworkRows::LargestYLeftOf(int x, int& y) const
{
    bool any = false;
    int largest = 0;
    auto take = [&](int candidate) {
        if (!any || candidate > largest)
            largest = candidate;
        any = true;
    };
    auto nodeLeft = [&](const CNode* node) { return NetworkSupport::Counts(node) && node->m_nX <= x; };
    auto lineLeft = [&](const CLine* line) {
        return NetworkSupport::Counts(line) && line->m_pFromNode != nullptr && line->m_pFromNode->m_nX <= x;
    };
    // Off the rows, from the largest y down: the first y with an element at
    // or left of x is theirs.
    for (auto apart = m_apart.rbegin(); apart != m_apart.rend() && !any; ++apart) {
        const Row& row = apart->second;
        if (std::any_of(row.nodes.begin(), row.nodes.end(), nodeLeft) ||
            std::any_of(row.lines.begin(), row.lines.end(), lineLeft))
            take(apart->first);
    }
    // From the lowest row up: the first row with an element at or left of x
    // gives the largest y of all rows.
    for (size_t r = m_rows.size(); r-- > 0;) {
        const long long rowY = static_cast<long long>(r) * m_spacing;
        // Rows further up cannot beat what was found apart. With a spacing of 40 and 125 found
        // there, row 4 at 160 is still searched, but row 3 at 120 ends the loop.
        if (any && rowY <= largest)
            break;
        const Row& row = *m_rows[r];
        if (std::any_of(row.nodes.begin(), row.nodes.end(), nodeLeft) ||
            std::any_of(row.lines.begin(), row.lines.end(), lineLeft)) {
            take(static_cast<int>(rowY));
            break;
        }
    }
    y = largest;
    return any;
}

// Compares the list with the project itself: placed elements must stand in the row their fields
// name, unplaced ones in none. This walks everything, and Of calls it only within an assert.
bool NetworkRows::Matches(const CBaseProject& project) const
{
    PointerMap<Place> places;
    places.reserve(m_listed);
    if (!CollectPlaces(places) || !PlacesAgree(places))
        return false;
    size_t placed = 0;
    auto listedAsItStands = [&](const auto* element, const auto& listOf) {
        const Place* place = places.find(element);
        if (!element->m_bPlaced)
            return place == nullptr;
        ++placed;
        if (place == nullptr)
            return false;
        // The expected row is looked up by the same rule as in RowFor, which can't be used here
        // because it creates rows that are missing.
        const Row* expected = nullptr;
        const int row = element->m_nRow;
        if (m_spacing > 0 && row >= 0 && row < kRowLimit && static_cast<long long>(row) * m_spacing == element->m_nY) {
            expected = static_cast<size_t>(row) < m_rows.size() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
        } else {
            const auto apart = m_apart.find(element->m_nY);
            expected = apart != m_apart.end() ? &apart->second : nullptr;
        }
        const auto& listed = listOf(*place->row);
        return place->row == expected && place->slot < listed.size() && listed[place->slot] == element;
    };
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
        if (!listedAsItStands(project.m_arrNodes.GetAt(i), [](const Row& row) -> const auto& { return row.nodes; }))
            return false;
    }
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        if (!listedAsItStands(project.m_arrLines.GetAt(i), [](const Row& row) -> const auto& { return row.lines; }))
            return false;
    }
    // Catches elements that left the project's arrays but are still listed: with 10 placed and 11
    // places, one was never dropped.
    return placed == places.size();
}

// True if both lists hold the same elements, by address, in the same rows. Slots may differ, since
// removals reorder a row.
bool NetworkRows::SameAs(const NetworkRows& other) const
{
    PointerMap<Place> minePlaces;
    PointerMap<Place> otherPlaces;
    minePlaces.reserve(m_listed);
    otherPlaces.reserve(other.m_listed);
    if (!CollectPlaces(minePlaces) || !other.CollectPlaces(otherPlaces) || !PlacesAgree(minePlaces) ||
        !other.PlacesAgree(otherPlaces))
        return false;
    if (m_spacing != other.m_spacing || minePlaces.size() != otherPlaces.size() ||
        m_apart.size() != other.m_apart.size())
        return false;
    // Every element listed here stands at its slot in the other's row of
    // the same number or y, and the counts agree, so the rows hold the same.
    auto sameRow = [&](const Row& row, const Row* theirs) {
        if (theirs == nullptr || row.nodes.size() != theirs->nodes.size() || row.lines.size() != theirs->lines.size())
            return false;
        auto foundThere = [&](const auto* element, const auto& listOf) {
            const Place* mine = minePlaces.find(element);
            const Place* place = otherPlaces.find(element);
            if (mine == nullptr || mine->row != &row || place == nullptr || place->row != theirs)
                return false;
            const auto& listed = listOf(*theirs);
            return place->slot < listed.size() && listed[place->slot] == element &&
                   mine->slot < listOf(row).size() && listOf(row)[mine->slot] == element;
        };
        auto nodesOf = [](const Row& r) -> const auto& { return r.nodes; };
        auto linesOf = [](const Row& r) -> const auto& { return r.lines; };
        return std::all_of(row.nodes.begin(), row.nodes.end(),
                           [&](const CNode* node) { return foundThere(node, nodesOf); }) &&
               std::all_of(row.lines.begin(), row.lines.end(),
                           [&](const CLine* line) { return foundThere(line, linesOf); });
    };
    const size_t rows = std::max(m_rows.size(), other.m_rows.size());
    // Stands in for a row that one side lacks and is recognised by its address. Empty rows at the
    // end thus make no difference: 5 rows equal 7 whose last two are empty.
    static const Row none;
    for (size_t r = 0; r < rows; ++r) {
        const Row& row = r < m_rows.size() ? *m_rows[r] : none;
        const Row& theirs = r < other.m_rows.size() ? *other.m_rows[r] : none;
        if (&row == &none || &theirs == &none) {
            // Rows listed on one side only hold nothing.
            if (!row.nodes.empty() || !row.lines.empty() || !theirs.nodes.empty() || !theirs.lines.empty())
                return false;
            continue;
        }
        if (!sameRow(row, &theirs))
            return false;
    }
    // One direction is enough, as both sides have equally many rows apart and each y occurs once.
    for (const auto& [y, row] : m_apart) {
        const auto theirs = other.m_apart.find(y);
        if (!sameRow(row, theirs != other.m_apart.end() ? &theirs->second : nullptr))
            return false;
    }
    return true;
}
