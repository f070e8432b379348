#pragma once
// The placed nodes and arrows of a main project's network listed by row,
// kept from one edit to the next. Entering a work asks the segment and
// free-row questions of the row layout several times, and each used to scan
// the whole network; with thousands of works entered one after another the
// scans were most of the cost. The list is kept up to date by the code that
// gives an element of the project a row (or places it), inserts rows or
// destroys elements; whatever replaces or moves the network wholesale
// forgets it, and the next question lists the network again.
//
// Only placed elements are listed: the questions look at nothing else. An
// element stands in the list of its row when its y is row x layer spacing
// (every element placed on a row); the others (vertical arrows at y = -1,
// elements of damaged files) are listed apart by their y.
// x positions, end nodes and deleted flags are read when a question is
// asked, so moving nodes along the time scale or flagging elements needs no
// word to the list.

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/PointerMap.h"
#include "engine/Prefetch.h"
#include "model/Line.h"
#include "model/Node.h"

class CBaseProject;

class NetworkRows {
public:
    // The rows kept for the project, listed now when they were not. Null for
    // a project inside a sub-project work or one that shows the network of
    // an expanded sub-project work: their rows move with the projects around
    // them, and the questions scan the networks as they stand.
    static NetworkRows* Of(const CBaseProject& project);
    // The rows kept for the project, or null; lists nothing.
    static NetworkRows* Kept(const CBaseProject& project);
    // The project's network was replaced, or moved in a way nobody tells
    // element by element: the next question lists it again.
    static void Forget(const CBaseProject& project);

    // Note on the rows kept for the project, when there are.
    static void Moved(const CBaseProject& project, const CLine* line);
    static void Moved(const CBaseProject& project, const CNode* node);
    // NoteNew on the rows kept for the project, when there are, for an
    // element placed now that was not: an element is listed only while
    // placed, and only Relayout unplaces elements, forgetting the rows.
    static void Placed(const CBaseProject& project, const CLine* line);
    static void Placed(const CBaseProject& project, const CNode* node);

    // Lists the project's placed elements as they stand now.
    NetworkRows(const CBaseProject& project, int nLayerSpacing);
    NetworkRows(const NetworkRows&) = delete;
    NetworkRows& operator=(const NetworkRows&) = delete;
    ~NetworkRows();

    // An element of the project that is new or was given another row or y,
    // or was placed.
    void Note(const CLine* line);
    void Note(const CNode* node);
    // An element made since the rows were listed and not noted yet, as an
    // installation makes them: listed without asking where it stands.
    void NoteNew(const CLine* line);
    void NoteNew(const CNode* node);
    // NoteNew for each, in order.
    void NoteNew(const std::vector<const CNode*>& nodes);
    // An element about to be destroyed.
    void Drop(const CLine* line);
    void Drop(const CNode* node);
    // Elements about to be destroyed together, each flagged deleted, as a
    // compaction destroys them; no other listed element is flagged. When
    // they are a large share of the list, the survivors are listed again in
    // one pass instead.
    void DropFlagged(const std::vector<CNode*>& nodes, const std::vector<CLine*>& lines);
    // DropFlagged by listing the survivors again, whatever the share (for
    // checks against dropping them one by one).
    void RelistUnflagged();
    // CBaseProject::InsertRows (first, count) on the listed elements: calls
    // move(element) for every listed element that the insertion moves
    // (placed, on a row at or below first), which moves it. FALSE, with
    // nothing done, for a count below 1 or rows beyond the listed range: the
    // caller then moves the elements itself and forgets the list.
    template <class MoveNode, class MoveLine>
    bool InsertRows(int nFirstRow, int nCount, MoveNode&& moveNode, MoveLine&& moveLine);
    // The same, moving each element by count rows of the spacing, as
    // CBaseProject::InsertRows does on a project whose rows these are.
    bool InsertRows(int nFirstRow, int nCount);

    // CBaseProject::IsSegmentOccupied on the project.
    bool Occupied(int x1, int x2, int y) const;
    // The largest y of a placed node at or left of x and of a placed arrow
    // whose from node stands at or left of x; FALSE when there is none.
    bool LargestYLeftOf(int x, int& y) const;

    int LayerSpacing() const { return m_spacing; }
    // How many rows are listed: rows from here on hold no element yet.
    size_t RowCount() const { return m_rows.size(); }
    // Whether elements are listed apart from the rows.
    bool HasElementsApart() const { return !m_apart.empty(); }
    // fn(line) for every listed line that may stand on y: the lines of the
    // row at y and those apart under y. Lines whose y differs or that no
    // longer count are among them.
    template <class Fn>
    void ForEachLineOn(int y, Fn&& fn) const;
    // Brings the places up to date now, as the first question that needs
    // them would (for checks against places kept up to date throughout).
    void EnterPlaces() { Places(); }
    // fn(row, line) for every line listed on a row, row by row from the
    // first; the lines listed apart are left out.
    template <class Fn>
    void ForEachLineOnRows(Fn&& fn) const;
    // Whether exactly the project's placed elements are listed, each where
    // its row and y put it (for checks).
    bool Matches(const CBaseProject& project) const;
    // Whether both list the same elements in the same rows, whatever their
    // order within a row, each found at its slot (for checks).
    bool SameAs(const NetworkRows& other) const;

private:
    // Rows beyond this (damaged files) are listed apart rather than given a
    // list each.
    static constexpr int kRowLimit = 1 << 20;
    // Rows up to this many elements are searched for an element noted
    // while the places are stale.
    static constexpr size_t kSearchedRow = 64;

    struct Row {
        std::vector<const CNode*> nodes;
        std::vector<const CLine*> lines;
        bool apart = false; // one of m_apart, under y
        int y = 0;
    };
    struct Place {
        Row* row = nullptr;
        unsigned slot = 0;
    };
    // A new element listed while the places were up to date, not entered
    // in them yet.
    struct Fresh {
        const void* element;
        Place place;
    };

    Row* RowFor(int nRow, int y, bool placed);
    // Empty rows in front of row first.
    void OpenRows(int nFirstRow, int nCount);
    template <class T>
    void NoteElement(const T* element, std::vector<const T*> Row::*list);
    template <class T>
    void NoteNewElement(const T* element, std::vector<const T*> Row::*list);
    template <class T>
    void DropElement(const T* element, std::vector<const T*> Row::*list);

    // The places of every listed element, brought up to date first.
    PointerMap<Place>& Places();
    // Where every listed element stands, from the rows themselves; FALSE
    // when one is listed twice.
    bool CollectPlaces(PointerMap<Place>& places) const;
    // Whether the places and the fresh elements agree with those collected.
    bool PlacesAgree(const PointerMap<Place>& collected) const;

    int m_spacing;
    std::vector<std::unique_ptr<Row>> m_rows; // by row
    // The elements off the rows, by y.
    std::map<int, Row> m_apart;
    size_t m_listed = 0;
    // Where each listed element stands; only an element that leaves its row
    // needs it. A regeneration in a dense network lists thousands of new
    // elements and then lists the survivors again as the compaction destroys
    // the old ones: the places of both would be entered only to be thrown
    // away, each a probe of a table of several megabytes that misses the
    // cache. So the places lag: when stale they are entered again from the
    // rows at the first question that needs them, and new elements listed
    // while they were up to date wait among the fresh until then.
    PointerMap<Place> m_places;
    bool m_placesStale = true;
    std::vector<Fresh> m_fresh;
};

template <class Fn>
void NetworkRows::ForEachLineOn(int y, Fn&& fn) const
{
    if (m_spacing > 0 && y >= 0 && y % m_spacing == 0) {
        const auto row = static_cast<size_t>(y / m_spacing);
        if (row < m_rows.size()) {
            for (const CLine* line : m_rows[row]->lines)
                fn(line);
        }
    }
    const auto apart = m_apart.find(y);
    if (apart != m_apart.end()) {
        for (const CLine* line : apart->second.lines)
            fn(line);
    }
}

template <class Fn>
void NetworkRows::ForEachLineOnRows(Fn&& fn) const
{
    // The rows and their lists are scattered over the heap: each row is
    // asked for some rows ahead and its list half as far.
    const size_t count = m_rows.size();
    constexpr size_t ahead = Prefetch::kAhead;
    for (size_t r = 0; r < count; ++r) {
        if (r + ahead < count)
            Prefetch::Read(m_rows[r + ahead].get());
        if (r + ahead / 2 < count)
            Prefetch::Read(m_rows[r + ahead / 2]->lines.data());
        for (const CLine* line : m_rows[r]->lines)
            fn(r, line);
    }
}

template <class MoveNode, class MoveLine>
bool NetworkRows::InsertRows(int nFirstRow, int nCount, MoveNode&& moveNode, MoveLine&& moveLine)
{
    if (nCount < 1 || nFirstRow < 0 || m_rows.size() + static_cast<size_t>(nCount) > kRowLimit)
        return false;
    // The rows from first on move down as a whole: empty rows go in their
    // place, and every element keeps its list.
    if (static_cast<size_t>(nFirstRow) < m_rows.size()) {
        OpenRows(nFirstRow, nCount);
        for (size_t r = static_cast<size_t>(nFirstRow) + nCount; r < m_rows.size(); ++r) {
            for (const CNode* node : m_rows[r]->nodes) {
                if (node->m_bPlaced)
                    moveNode(const_cast<CNode*>(node));
            }
            for (const CLine* line : m_rows[r]->lines) {
                if (line->m_bPlaced)
                    moveLine(const_cast<CLine*>(line));
            }
        }
    }
    // The elements listed apart keep their distance to row x spacing, so
    // they stay apart, under their new y.
    std::vector<const CNode*> nodes;
    std::vector<const CLine*> lines;
    for (const auto& [y, row] : m_apart) {
        for (const CNode* node : row.nodes) {
            if (node->m_bPlaced && node->m_nRow >= nFirstRow)
                nodes.push_back(node);
        }
        for (const CLine* line : row.lines) {
            if (line->m_bPlaced && line->m_nRow >= nFirstRow)
                lines.push_back(line);
        }
    }
    for (const CNode* node : nodes) {
        moveNode(const_cast<CNode*>(node));
        Note(node);
    }
    for (const CLine* line : lines) {
        moveLine(const_cast<CLine*>(line));
        Note(line);
    }
    return true;
}

// Forgets the project's kept rows now and again when it goes: for edits that
// move, copy or renumber elements without telling the rows element by
// element (and may meanwhile ask questions that list them again).
class ForgottenRows {
public:
    explicit ForgottenRows(const CBaseProject& project) : m_project(project) { NetworkRows::Forget(project); }
    ~ForgottenRows() { NetworkRows::Forget(m_project); }
    ForgottenRows(const ForgottenRows&) = delete;
    ForgottenRows& operator=(const ForgottenRows&) = delete;

private:
    const CBaseProject& m_project;
};
