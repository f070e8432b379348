#include "model/ProjectSnapshot.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Prefetch.h"
#include "engine/SnapshotImages.h"
#include "engine/SnapshotWalk.h"
#include "model/BaseProject.h"
#include "model/CalendarData.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"
#include "model/Work.h"
#include "model/WorkLine.h"

using SnapshotImages::Word;

// One word of the rows that changed: its place in the flat rows and its new value.
struct SnapshotChange {
    Word at;
    Word value;
};

// Calendars, codes, plan information and labour lines, with the order in
// which the project's map visited the calendars.
struct SnapshotOtherParts {
    CBaseProject copy;
    std::vector<CString> calendarOrder;
};

// The texts and lists the rows of a run point at (word 0 of a line or work
// row: index + 1; 0 for a works-map entry without a work): packed bodies
// back to back, or, for a record only a whole copy keeps, that copy.
template <class Record>
class SnapshotBodies {
public:
    Word AddPacked(std::string_view bytes)
    {
        m_entries.push_back(Entry{m_bytes.size(), bytes.size(), nullptr});
        m_bytes.append(bytes);
        return static_cast<Word>(m_entries.size());
    }
    Word AddWhole(const Record* record)
    {
        m_entries.push_back(Entry{0, 0, std::unique_ptr<const Record>(record)});
        return static_cast<Word>(m_entries.size());
    }
    bool Has(Word body) const { return body != 0 && body <= m_entries.size(); }
    bool SamePacked(Word body, std::string_view bytes) const
    {
        const Entry& entry = m_entries[body - 1];
        return entry.whole == nullptr && entry.size == bytes.size() &&
               std::memcmp(m_bytes.data() + entry.offset, bytes.data(), bytes.size()) == 0;
    }
    // The packed bytes, or null for a whole copy.
    const char* Packed(Word body) const
    {
        const Entry& entry = m_entries[body - 1];
        return entry.whole == nullptr ? m_bytes.data() + entry.offset : nullptr;
    }
    std::size_t PackedSize(Word body) const { return m_entries[body - 1].size; }
    const Record& Whole(Word body) const { return *m_entries[body - 1].whole; }
    void Reserve(std::size_t records, std::size_t bytes)
    {
        m_entries.reserve(records);
        m_bytes.reserve(bytes);
    }

private:
    struct Entry {
        std::size_t offset;
        std::size_t size;
        std::unique_ptr<const Record> whole;
    };
    std::string m_bytes;
    std::vector<Entry> m_entries;
};

// What a run of snapshots shares: the full rows of its first snapshot and
// the bodies its rows point at. Work rows are numbered by works-map key for
// the whole run.
struct SnapshotRun {
    std::vector<Word> nodeRows;
    std::vector<Word> lineRows;
    std::vector<Word> workRows;
    SnapshotBodies<CLine> lineBodies;
    SnapshotBodies<CWork> workBodies;
    std::vector<CString> slotKeys;
    std::unordered_map<std::string, Word> slotOfKey;
    std::size_t changes = 0;
    int snapshots = 0;

    std::size_t RowBytes() const { return (nodeRows.size() + lineRows.size() + workRows.size()) * sizeof(Word); }
};

struct SnapshotState {
    std::shared_ptr<SnapshotRun> run;
    std::shared_ptr<const SnapshotState> previous; // in the run; null for its first snapshot
    std::vector<SnapshotChange> nodeChanges;
    std::vector<SnapshotChange> lineChanges;
    std::vector<SnapshotChange> workChanges;
    std::size_t nodeCount = 0;
    std::size_t lineCount = 0;
    std::shared_ptr<const std::vector<Word>> workOrder; // work rows in the works map's order
    std::shared_ptr<const SnapshotOtherParts> parts;
};

// The full rows of one snapshot.
struct SnapshotRows {
    std::shared_ptr<const SnapshotState> state;
    std::vector<Word> nodeRows;
    std::vector<Word> lineRows;
    std::vector<Word> workRows;
};

namespace {

// Snapshots in one run at most, which bounds a restore's replay.
constexpr int kRunLength = 200;

// About the size of a packed body of each kind, to size a new run's bodies once.
constexpr std::size_t kLineBodyBytes = 32;
constexpr std::size_t kWorkBodyBytes = 160;

// The parts a large project's walk over its works is cut into: the works are
// the longest of the three walks by far, and the nodes and the lines take
// two more threads.
constexpr std::size_t kWorkWalkParts = 4;

// Runs walk(part, begin, end) over `count` items cut into `parts` parts of
// about the same size, side by side, the first part on the calling thread;
// returns when all are done.
template <class Walk>
void WalkInParts(std::size_t count, std::size_t parts, Walk&& walk)
{
    const auto begin = [&](std::size_t part) { return count * part / parts; };
    std::vector<std::future<void>> others;
    others.reserve(parts - 1);
    for (std::size_t part = 1; part < parts; ++part)
        others.push_back(std::async(std::launch::async, [&, part] { walk(part, begin(part), begin(part + 1)); }));
    // The futures wait for their threads even when this part throws.
    walk(std::size_t{0}, begin(0), begin(1));
    for (std::future<void>& other : others)
        other.get();
}

// How many records ahead the walks ask for memory.
constexpr std::size_t kAhead = 8;
// The same, for the project's arrays, which count in signed words.
constexpr INT_PTR kAheadInArray = static_cast<INT_PTR>(kAhead);

std::size_t NodeWidth()
{
    return SnapshotImages::NodeWords();
}

std::size_t LineWidth()
{
    return 1 + SnapshotImages::LineWords();
}

std::size_t WorkWidth()
{
    return 1 + SnapshotImages::WorkWords();
}

// The members of a work that rows and bodies hold: its class and version,
// then everything after the two drawing caches, which a copy leaves out and
// which take up a third of the record.
void PrefetchCopiedPart(const CWork* work)
{
    if (work == nullptr)
        return;
    Prefetch::Read(work);
    const char* first = reinterpret_cast<const char*>(&work->m_info);
    const char* end = reinterpret_cast<const char*>(work) + sizeof(CWork);
    for (const char* at = first; at < end; at += 64)
        Prefetch::Read(at);
    Prefetch::Read(end - 1);
}

// The lines a copy keeps: work arrows and dummies.
bool CopiedLine(const CLine& line)
{
    const CRuntimeClass* kind = line.GetRuntimeClass();
    return kind == RUNTIME_CLASS(CWorkLine) || kind == RUNTIME_CLASS(CRelatLine) ||
           line.IsKindOf(RUNTIME_CLASS(CWorkLine)) || line.IsKindOf(RUNTIME_CLASS(CRelatLine));
}

CLine* CloneLine(const CLine& line)
{
    if (line.IsKindOf(RUNTIME_CLASS(CWorkLine)))
        return new CWorkLine(static_cast<const CWorkLine&>(line));
    return new CRelatLine(static_cast<const CRelatLine&>(line));
}

void Apply(const std::vector<SnapshotChange>& changes, std::vector<Word>& rows)
{
    for (const SnapshotChange& change : changes) {
        if (change.at >= rows.size())
            rows.resize(static_cast<std::size_t>(change.at) + 1, 0);
        rows[change.at] = change.value;
    }
}

void AtLeast(std::vector<Word>& rows, std::size_t words)
{
    if (rows.size() < words)
        rows.resize(words, 0);
}

// The run's first rows with every change up to the snapshot applied.
SnapshotRows Replay(const std::shared_ptr<const SnapshotState>& state)
{
    std::vector<const SnapshotState*> chain;
    for (const SnapshotState* s = state.get(); s != nullptr; s = s->previous.get())
        chain.push_back(s);
    const SnapshotRun& run = *state->run;
    SnapshotRows rows;
    rows.state = state;
    rows.nodeRows = run.nodeRows;
    rows.lineRows = run.lineRows;
    rows.workRows = run.workRows;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Apply((*it)->nodeChanges, rows.nodeRows);
        Apply((*it)->lineChanges, rows.lineRows);
        Apply((*it)->workChanges, rows.workRows);
    }
    AtLeast(rows.nodeRows, state->nodeCount * NodeWidth());
    AtLeast(rows.lineRows, state->lineCount * LineWidth());
    AtLeast(rows.workRows, run.slotKeys.size() * WorkWidth());
    return rows;
}

// Sets every word of `rows` that one of the `undone` snapshots changed back
// to its value at `target`, which they all follow: the last change of it up
// to the target, else the run's first rows (0 beyond them).
void Revert(const std::vector<const SnapshotState*>& undone, const SnapshotState& target,
            std::vector<SnapshotChange> SnapshotState::*changes, const std::vector<Word>& first,
            std::vector<Word>& rows)
{
    std::vector<bool> open(rows.size(), false);
    std::vector<Word> words;
    for (const SnapshotState* state : undone) {
        for (const SnapshotChange& change : state->*changes) {
            if (!open[change.at]) {
                open[change.at] = true;
                words.push_back(change.at);
            }
        }
    }
    std::size_t left = words.size();
    for (const SnapshotState* state = &target; state != nullptr && left != 0; state = state->previous.get()) {
        const std::vector<SnapshotChange>& list = state->*changes;
        for (auto it = list.rbegin(); it != list.rend() && left != 0; ++it) {
            if (open[it->at]) {
                rows[it->at] = it->value;
                open[it->at] = false;
                --left;
            }
        }
    }
    for (const Word at : words) {
        if (open[at])
            rows[at] = at < first.size() ? first[at] : 0;
    }
}

// Brings `rows`, the full rows of another snapshot of the target's run, to
// those of the target without replaying the run: on by the changes of the
// snapshots after them (a redo), or back over the words changed by the
// snapshots after the target (an undo). False, with the rows untouched,
// when neither follows the other.
bool StepRows(SnapshotRows& rows, const std::shared_ptr<const SnapshotState>& target)
{
    const SnapshotState* from = rows.state.get();
    if (from == nullptr || from->run != target->run)
        return false;
    std::vector<const SnapshotState*> between;
    const SnapshotState* state = target.get();
    for (; state != nullptr && state != from; state = state->previous.get())
        between.push_back(state);
    if (state == from) {
        for (auto it = between.rbegin(); it != between.rend(); ++it) {
            Apply((*it)->nodeChanges, rows.nodeRows);
            Apply((*it)->lineChanges, rows.lineRows);
            Apply((*it)->workChanges, rows.workRows);
        }
    } else {
        between.clear();
        for (state = from; state != nullptr && state != target.get(); state = state->previous.get())
            between.push_back(state);
        if (state == nullptr)
            return false;
        const SnapshotRun& run = *target->run;
        Revert(between, *target, &SnapshotState::nodeChanges, run.nodeRows, rows.nodeRows);
        Revert(between, *target, &SnapshotState::lineChanges, run.lineRows, rows.lineRows);
        Revert(between, *target, &SnapshotState::workChanges, run.workRows, rows.workRows);
    }
    rows.state = target;
    AtLeast(rows.nodeRows, target->nodeCount * NodeWidth());
    AtLeast(rows.lineRows, target->lineCount * LineWidth());
    AtLeast(rows.workRows, target->run->slotKeys.size() * WorkWidth());
    return true;
}

// Makes `rows` (null for none) the full rows of `state`.
void BringRowsTo(std::unique_ptr<SnapshotRows>& rows, const std::shared_ptr<const SnapshotState>& state)
{
    if (rows != nullptr && (rows->state == state || StepRows(*rows, state)))
        return;
    rows = std::make_unique<SnapshotRows>(Replay(state));
}

// A new arrow from its body: decoded, or a copy of the arrow kept whole.
CLine* NewLine(const SnapshotRun& run, Word body)
{
    const char* packed = run.lineBodies.Packed(body);
    return packed != nullptr ? SnapshotImages::DecodeLine(packed, run.lineBodies.PackedSize(body))
                             : CloneLine(run.lineBodies.Whole(body));
}

// A new work from its body, the same way.
CWork* NewWork(const SnapshotRun& run, Word body)
{
    const char* packed = run.workBodies.Packed(body);
    if (packed == nullptr)
        return CBaseProject::CopyWorkRecord(run.workBodies.Whole(body));
    auto* work = new CWork;
    SnapshotImages::DecodeWorkBody(packed, run.workBodies.PackedSize(body), *work);
    return work;
}

// The project a full copy would have been, from the rows of its snapshot.
std::unique_ptr<CBaseProject> Build(const SnapshotState& state, const SnapshotRows& rows)
{
    auto copy = std::make_unique<CBaseProject>();
    const SnapshotRun& run = *state.run;
    copy->CopyOtherPartsFrom(state.parts->copy);
    // The copy's calendars in the order of the project they came from.
    std::vector<CCalendarData*> calendars;
    for (const CString& key : state.parts->calendarOrder)
        calendars.push_back(copy->FindCalendar(key));
    copy->m_mapCalendars.RemoveAll();
    for (std::size_t i = 0; i < calendars.size(); ++i)
        copy->m_mapCalendars.SetAt(state.parts->calendarOrder[i], calendars[i]);

    const std::size_t lw = LineWidth();
    copy->m_arrLines.SetSize(0, static_cast<INT_PTR>(state.lineCount));
    for (std::size_t i = 0; i < state.lineCount; ++i) {
        const Word* row = &rows.lineRows[i * lw];
        CLine* line = NewLine(run, row[0]);
        SnapshotImages::ReadLine(row + 1, *line);
        line->m_pProject = copy.get();
        copy->m_arrLines.Add(line);
    }
    const std::size_t nw = NodeWidth();
    copy->m_arrNodes.SetSize(0, static_cast<INT_PTR>(state.nodeCount));
    for (std::size_t i = 0; i < state.nodeCount; ++i) {
        auto* node = new CNode;
        SnapshotImages::ReadNode(&rows.nodeRows[i * nw], *node);
        node->m_pProject = copy.get();
        copy->m_arrNodes.Add(node);
    }
    const std::size_t ww = WorkWidth();
    for (const Word slot : *state.workOrder) {
        const Word* row = &rows.workRows[slot * ww];
        CWork* work = nullptr;
        if (row[0] != 0) {
            work = NewWork(run, row[0]);
            SnapshotImages::ReadWork(row + 1, *work);
            work->SetOwnerProject(copy.get());
        }
        copy->m_mapWorks.SetAt(run.slotKeys[slot], work);
    }
    // A copy's relations point at the work its own map holds under their code.
    POSITION pos = copy->m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        CWork* work = nullptr;
        copy->m_mapWorks.GetNextAssoc(pos, key, work);
        if (work == nullptr)
            continue;
        for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
            CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
            relation->m_pWork = copy->FindWork(relation->m_strWorkCode);
        }
        for (INT_PTR r = 0; r < work->m_arrSuccessors.GetSize(); ++r) {
            CPosRelat* relation = work->m_arrSuccessors.GetAt(r);
            relation->m_pWork = copy->FindWork(relation->m_strWorkCode);
        }
    }
    return copy;
}

// Writes one row of a snapshot: into the new run's rows as they are, or,
// continuing a run, noting every word that differs from the rows before.
class RowWriter {
public:
    RowWriter(std::vector<Word>& rows, std::vector<SnapshotChange>* changes) : m_rows(rows), m_changes(changes) {}

    void Put(std::size_t first, const std::vector<Word>& row)
    {
        AtLeast(m_rows, first + row.size());
        Word* target = &m_rows[first];
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (target[k] == row[k])
                continue;
            if (m_changes != nullptr)
                m_changes->push_back(SnapshotChange{static_cast<Word>(first + k), row[k]});
            target[k] = row[k];
        }
    }

private:
    std::vector<Word>& m_rows;
    std::vector<SnapshotChange>* m_changes;
};

// The body of a record whose row had `kept` (0 for none): that one while the
// packed bytes are the same, else a new one.
template <class Record, class Copy>
Word BodyOf(SnapshotBodies<Record>& bodies, Word kept, bool packed, const std::string& bytes, Copy&& copy)
{
    if (!packed)
        return bodies.AddWhole(copy());
    if (bodies.Has(kept) && bodies.SamePacked(kept, bytes))
        return kept;
    return bodies.AddPacked(bytes);
}

// Makes the map visit its entries in the order of the keys: a bucket's
// entries are visited newest first, so they go in from the last key.
void PutBackInOrder(CMapStringToOb& map, const std::vector<CString>& keys)
{
    std::vector<CObject*> values(keys.size(), nullptr);
    for (std::size_t i = 0; i < keys.size(); ++i)
        map.Lookup(keys[i], values[i]);
    map.RemoveAll();
    for (std::size_t i = keys.size(); i-- > 0;)
        map.SetAt(keys[i], values[i]);
}

// Nodes: numbers only.
void TakeNodes(const CBaseProject& project, SnapshotRows& target, SnapshotState& taken, bool newRun)
{
    SnapshotRows* rows = &target;
    SnapshotState* state = &taken;
    const std::size_t width = NodeWidth();
    RowWriter writer(rows->nodeRows, newRun ? nullptr : &state->nodeChanges);
    std::vector<Word> row(width);
    const INT_PTR count = project.m_arrNodes.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        if (i + kAheadInArray < count)
            Prefetch::Object<sizeof(CNode)>(project.m_arrNodes.GetAt(i + kAheadInArray));
        SnapshotImages::WriteNode(*project.m_arrNodes.GetAt(i), row.data());
        writer.Put(static_cast<std::size_t>(i) * width, row);
    }
    state->nodeCount = static_cast<std::size_t>(count);
}

// Lines: the body, then the numbers.
void TakeLines(const CBaseProject& project, SnapshotRows& target, SnapshotState& taken, bool newRun)
{
    SnapshotRows* rows = &target;
    SnapshotState* state = &taken;
    SnapshotRun& run = *state->run;
    const std::size_t width = LineWidth();
    RowWriter writer(rows->lineRows, newRun ? nullptr : &state->lineChanges);
    std::vector<Word> row(width);
    std::string bytes;
    std::size_t index = 0;
    const INT_PTR count = project.m_arrLines.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        // The line, its records' storage and records, and the body it
        // is compared with, each a few lines ahead (hints only).
        if (i + kAheadInArray < count)
            Prefetch::Object<sizeof(CWorkLine)>(project.m_arrLines.GetAt(i + kAheadInArray));
        if (i + kAheadInArray / 2 < count) {
            const CLine* next = project.m_arrLines.GetAt(i + kAheadInArray / 2);
            if (next->GetRuntimeClass() == RUNTIME_CLASS(CRelatLine))
                Prefetch::Read(static_cast<const CRelatLine*>(next)->m_arrRecords.GetData());
            const std::size_t at = (index + kAhead / 2) * width;
            if (!newRun && at < rows->lineRows.size() && run.lineBodies.Has(rows->lineRows[at]))
                Prefetch::Read(run.lineBodies.Packed(rows->lineRows[at]));
        }
        if (i + 2 < count) {
            const CLine* next = project.m_arrLines.GetAt(i + 2);
            if (next->GetRuntimeClass() == RUNTIME_CLASS(CRelatLine))
                Prefetch::Elements<CRelatRec>(static_cast<const CRelatLine*>(next)->m_arrRecords);
        }
        const CLine& line = *project.m_arrLines.GetAt(i);
        if (!CopiedLine(line))
            continue;
        const std::size_t first = index * width;
        const Word kept = !newRun && first < rows->lineRows.size() ? rows->lineRows[first] : 0;
        const bool packed = SnapshotImages::EncodeLineBody(line, bytes);
        row[0] = BodyOf(run.lineBodies, kept, packed, bytes, [&line] { return CloneLine(line); });
        SnapshotImages::WriteLine(line, row.data() + 1);
        writer.Put(first, row);
        ++index;
    }
    state->lineCount = index;
}

// A body that a walk over part of the works found new: the work's place in
// the walk and where its packed bytes lie among the part's (none for a
// work only a whole copy keeps).
struct NewWorkBody {
    std::size_t k;
    std::size_t offset;
    std::size_t size;
    bool packed;
};

// What one walk over part of the works leaves to be joined in the walk's
// order: the words it changed and the bodies it found new.
struct WorkWalkPart {
    std::vector<SnapshotChange> changes;
    std::vector<NewWorkBody> newBodies;
    std::string bytes;
};

// Writes the rows of the works from `begin` to `end` of the walk (or,
// continuing a run, notes the words that changed), but for the body word of
// a work whose body is new, which stays as it was until the new body is
// added in the walk's order. The rows are sized for every slot already, so
// parts of the walk can write them side by side. A new run walked in one
// piece (`addBodiesNow`) adds every body as it meets it, in the same order,
// instead of holding all of them once more until the walk ends.
void TakeWorkRows(const std::vector<CWork*>& works, const std::vector<Word>& slots, std::size_t begin,
                  std::size_t end, SnapshotRun& run, std::vector<Word>& rows, bool newRun, WorkWalkPart& part,
                  bool addBodiesNow)
{
    const std::size_t width = WorkWidth();
    RowWriter writer(rows, newRun ? nullptr : &part.changes);
    std::vector<Word> row(width);
    std::string bytes;
    for (std::size_t k = begin; k < end; ++k) {
        // As for the lines: the work, its relation lists and relations,
        // and the body of the row it had in the snapshot before.
        if (k + kAhead < end)
            PrefetchCopiedPart(works[k + kAhead]);
        if (k + kAhead / 2 < end && works[k + kAhead / 2] != nullptr) {
            const CWork* next = works[k + kAhead / 2];
            Prefetch::Read(next->m_arrPredecessors.GetData());
            Prefetch::Read(next->m_arrSuccessors.GetData());
            const Word body = rows[static_cast<std::size_t>(slots[k + kAhead / 2]) * width];
            if (!newRun && run.workBodies.Has(body))
                Prefetch::Read(run.workBodies.Packed(body));
        }
        if (k + 2 < end && works[k + 2] != nullptr) {
            Prefetch::Elements<CPreRelat>(works[k + 2]->m_arrPredecessors);
            Prefetch::Elements<CPosRelat>(works[k + 2]->m_arrSuccessors);
        }
        const CWork* work = works[k];
        const std::size_t first = static_cast<std::size_t>(slots[k]) * width;
        std::fill(row.begin(), row.end(), 0);
        if (work != nullptr) {
            const Word kept = newRun ? 0 : rows[first];
            const bool packed = SnapshotImages::EncodeWorkBody(*work, bytes);
            if (addBodiesNow) {
                row[0] = packed ? run.workBodies.AddPacked(bytes)
                                : run.workBodies.AddWhole(CBaseProject::CopyWorkRecord(*work));
            } else if (packed && run.workBodies.Has(kept) && run.workBodies.SamePacked(kept, bytes)) {
                row[0] = kept;
            } else {
                part.newBodies.push_back(NewWorkBody{k, part.bytes.size(), packed ? bytes.size() : 0, packed});
                if (packed)
                    part.bytes.append(bytes);
                row[0] = rows[first];
            }
            SnapshotImages::WriteWork(*work, row.data() + 1);
        }
        writer.Put(first, row);
    }
}

// Works, in the map's order, each on the row of its key; on a large
// project the parts of the walk run side by side.
void TakeWorks(const CBaseProject& project, SnapshotRows& target, SnapshotState& taken,
               const std::shared_ptr<const SnapshotState>& previous, bool newRun, bool inParts)
{
    SnapshotRows* rows = &target;
    SnapshotState* state = &taken;
    SnapshotRun& run = *state->run;
    const std::size_t width = WorkWidth();
    const std::vector<Word>* order = previous != nullptr && !newRun ? previous->workOrder.get() : nullptr;
    const std::size_t total = static_cast<std::size_t>(project.m_mapWorks.GetCount());
    std::vector<CWork*> works;
    works.reserve(total);
    std::vector<Word> slots;
    slots.reserve(total);
    // Where the walk stands in the order before: an added or removed
    // work shifts the rest of the map's order by one, so the walk keeps
    // in step with it rather than with the position.
    std::size_t inOrder = 0;
    Word slotCount = 0;
    project.m_mapWorks.ForEachInOrder([&](const CString& key, CObject* value) {
        auto* work = static_cast<CWork*>(value);
        Word slot = 0;
        if (order != nullptr && inOrder < order->size() && run.slotKeys[(*order)[inOrder]] == key) {
            slot = (*order)[inOrder++];
        } else {
            const auto [it, added] =
                run.slotOfKey.try_emplace(std::string(key.GetString(), static_cast<std::size_t>(key.GetLength())),
                                          static_cast<Word>(run.slotKeys.size()));
            if (added)
                run.slotKeys.push_back(key);
            slot = it->second;
            // The work the order had here is gone: go on after it.
            if (order != nullptr && inOrder + 1 < order->size() && (*order)[inOrder + 1] == slot)
                inOrder += 2;
        }
        works.push_back(work);
        slots.push_back(slot);
        slotCount = std::max(slotCount, slot + 1);
    });
    AtLeast(rows->workRows, static_cast<std::size_t>(slotCount) * width);

    // A new run holds only new bodies, which the parts would each buffer
    // and then copy over: it is walked in one piece.
    const std::size_t partCount = inParts && !newRun ? kWorkWalkParts : 1;
    std::vector<WorkWalkPart> parts(partCount);
    WalkInParts(works.size(), partCount, [&](std::size_t part, std::size_t begin, std::size_t end) {
        TakeWorkRows(works, slots, begin, end, run, rows->workRows, newRun, parts[part], newRun && part == 0);
    });
    // The new bodies go in in the walk's order, as the walk met them.
    std::vector<SnapshotChange>* changes = newRun ? nullptr : &state->workChanges;
    if (changes != nullptr) {
        std::size_t total = 0;
        for (const WorkWalkPart& part : parts)
            total += part.changes.size();
        changes->reserve(total);
        for (const WorkWalkPart& part : parts)
            changes->insert(changes->end(), part.changes.begin(), part.changes.end());
    }
    for (const WorkWalkPart& part : parts) {
        for (const NewWorkBody& fresh : part.newBodies) {
            const Word body = fresh.packed ? run.workBodies.AddPacked(std::string_view(part.bytes).substr(fresh.offset, fresh.size))
                                           : run.workBodies.AddWhole(CBaseProject::CopyWorkRecord(*works[fresh.k]));
            Word& word = rows->workRows[static_cast<std::size_t>(slots[fresh.k]) * width];
            if (word == body)
                continue;
            if (changes != nullptr)
                changes->push_back(SnapshotChange{static_cast<Word>(slots[fresh.k] * width), body});
            word = body;
        }
    }
    if (previous != nullptr && previous->run == state->run && *previous->workOrder == slots)
        state->workOrder = previous->workOrder;
    else
        state->workOrder = std::make_shared<const std::vector<Word>>(std::move(slots));
}

// The arrows of the snapshot in the project's lines. An arrow whose body
// is the one it had (and so of the same class) stays and takes its row;
// any other is replaced by one rebuilt from the snapshot.
void RestoreLines(const SnapshotState& state, const SnapshotRows& rows, CBaseProject& project)
{
    const SnapshotRun& run = *state.run;
    // The arrow the snapshot's i-th row may keep is the project's i-th arrow
    // of a kind a copy keeps; the others go as the walk passes them, so the
    // arrows are read once, in step with their rows.
    std::vector<CLine*> had;
    had.reserve(static_cast<std::size_t>(project.m_arrLines.GetSize()));
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
        had.push_back(project.m_arrLines.GetAt(i));
    project.m_arrLines.RemoveAll();
    const std::size_t width = LineWidth();
    std::string bytes;
    std::size_t next = 0;
    const auto nextKept = [&]() -> CLine* {
        while (next < had.size()) {
            if (next + kAhead < had.size())
                Prefetch::Object<sizeof(CWorkLine)>(had[next + kAhead]);
            CLine* line = had[next++];
            if (CopiedLine(*line))
                return line;
            delete line;
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < state.lineCount; ++i) {
        const Word* row = &rows.lineRows[i * width];
        CLine* line = nextKept();
        if (line != nullptr && run.lineBodies.Packed(row[0]) != nullptr && SnapshotImages::EncodeLineBody(*line, bytes) &&
            run.lineBodies.SamePacked(row[0], bytes)) {
            SnapshotImages::ForgetUncopied(*line);
        } else {
            delete line;
            line = NewLine(run, row[0]);
        }
        SnapshotImages::ReadLine(row + 1, *line);
        line->m_pProject = &project;
        project.m_arrLines.Add(line);
    }
    while (CLine* line = nextKept())
        delete line;
}

// The nodes of the snapshot in the project's nodes, each plain node
// staying in its place.
void RestoreNodes(const SnapshotState& state, const SnapshotRows& rows, CBaseProject& project)
{
    CNodeArray& nodes = project.m_arrNodes;
    const INT_PTR count = static_cast<INT_PTR>(state.nodeCount);
    const INT_PTR had = nodes.GetSize();
    for (INT_PTR i = count; i < had; ++i)
        delete nodes.GetAt(i);
    nodes.SetSize(count);
    const std::size_t width = NodeWidth();
    for (INT_PTR i = 0; i < count; ++i) {
        if (i + kAheadInArray < std::min(count, had))
            Prefetch::Object<sizeof(CNode)>(nodes.GetAt(i + kAheadInArray));
        CNode* node = i < had ? nodes.GetAt(i) : nullptr;
        if (node != nullptr && node->GetRuntimeClass() == RUNTIME_CLASS(CNode)) {
            SnapshotImages::ForgetUncopied(*node);
        } else {
            delete node;
            node = new CNode;
            nodes.SetAt(i, node);
        }
        SnapshotImages::ReadNode(&rows.nodeRows[static_cast<std::size_t>(i) * width], *node);
        node->m_pProject = &project;
    }
}

// The works a few places ahead of `k` before `end`, their relation lists
// and relations (hints only). Works from `end` on may be another walk's,
// freed or replaced while this one looks.
void PrefetchAround(const std::vector<CWork*>& works, std::size_t k, std::size_t end)
{
    if (k + kAhead < end && works[k + kAhead] != nullptr) {
        Prefetch::Object<sizeof(CWork)>(works[k + kAhead]);
    }
    if (k + kAhead / 2 < end && works[k + kAhead / 2] != nullptr) {
        Prefetch::Read(works[k + kAhead / 2]->m_arrPredecessors.GetData());
        Prefetch::Read(works[k + kAhead / 2]->m_arrSuccessors.GetData());
    }
    if (k + 2 < end && works[k + 2] != nullptr) {
        Prefetch::Elements<CPreRelat>(works[k + 2]->m_arrPredecessors);
        Prefetch::Elements<CPosRelat>(works[k + 2]->m_arrSuccessors);
    }
}

// The work of a works-map entry as the snapshot has it: `work` (the one the
// entry held, or null) when its body is the one it had, else a new one.
CWork* RestoreWork(const SnapshotRun& run, const Word* row, CWork* work, std::string& bytes, CBaseProject& project)
{
    if (row[0] == 0) {
        delete work;
        return nullptr;
    }
    if (work != nullptr && run.workBodies.Packed(row[0]) != nullptr && SnapshotImages::EncodeWorkBody(*work, bytes) &&
        run.workBodies.SamePacked(row[0], bytes)) {
        SnapshotImages::ForgetUncopied(*work);
    } else {
        delete work;
        work = NewWork(run, row[0]);
    }
    SnapshotImages::ReadWork(row + 1, *work);
    work->SetOwnerProject(&project);
    return work;
}

// The works of the snapshot in the project's map. While the map holds the
// snapshot's keys in its order it stays as it is; otherwise it is filled
// again so that it visits them in that order, each key keeping the work it
// had where the snapshot has one under it.
void RestoreWorks(const SnapshotState& state, const SnapshotRows& rows, CBaseProject& project, bool inParts)
{
    const SnapshotRun& run = *state.run;
    const std::vector<Word>& order = *state.workOrder;
    const std::size_t width = WorkWidth();
    std::vector<CString> keys;
    std::vector<CWork*> works;
    keys.reserve(static_cast<std::size_t>(project.m_mapWorks.GetCount()));
    works.reserve(keys.capacity());
    bool sameKeys = static_cast<std::size_t>(project.m_mapWorks.GetCount()) == order.size();
    project.m_mapWorks.ForEachInOrder([&](const CString& key, CObject* value) {
        sameKeys = sameKeys && key == run.slotKeys[order[keys.size()]];
        keys.push_back(key);
        works.push_back(static_cast<CWork*>(value));
    });
    std::string bytes;
    if (sameKeys) {
        // Each work is restored on its own; only the map is shared, and it
        // takes the works that were made new once they all are.
        std::vector<CWork*> restored(works.size(), nullptr);
        const auto restoreRange = [&](std::size_t begin, std::size_t end) {
            std::string scratch;
            for (std::size_t k = begin; k < end; ++k) {
                PrefetchAround(works, k, end);
                restored[k] = RestoreWork(run, &rows.workRows[order[k] * width], works[k], scratch, project);
            }
        };
        WalkInParts(works.size(), inParts ? kWorkWalkParts : 1,
                    [&](std::size_t, std::size_t begin, std::size_t end) { restoreRange(begin, end); });
        for (std::size_t k = 0; k < works.size(); ++k) {
            if (restored[k] != works[k])
                project.m_mapWorks.SetAt(keys[k], restored[k]);
        }
        return;
    }
    std::unordered_map<std::string_view, std::size_t> entryOf;
    entryOf.reserve(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
        entryOf.emplace(std::string_view(keys[k].GetString(), static_cast<std::size_t>(keys[k].GetLength())), k);
    std::vector<CWork*> restored(order.size(), nullptr);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const CString& key = run.slotKeys[order[k]];
        CWork* had = nullptr;
        const auto it = entryOf.find(std::string_view(key.GetString(), static_cast<std::size_t>(key.GetLength())));
        if (it != entryOf.end())
            had = std::exchange(works[it->second], nullptr);
        restored[k] = RestoreWork(run, &rows.workRows[order[k] * width], had, bytes, project);
    }
    for (CWork* work : works)
        delete work;
    // A bucket's entries are visited newest first, so they go in from the
    // last key; the map keeps its own number of buckets.
    project.m_mapWorks.RemoveAll();
    for (std::size_t k = order.size(); k-- > 0;)
        project.m_mapWorks.SetAt(run.slotKeys[order[k]], restored[k]);
}

// A sparse plan of 100 000 works has about 350 000 records, one of 10 000
// works about 35 000.
long g_nThreadedFrom = 150000;

// Runs the three walks, the first two on threads of their own when there
// are enough records to pay for starting them; returns when all are done.
bool Threaded(INT_PTR records)
{
    return records >= g_nThreadedFrom;
}

template <class First, class Second, class Third>
void WalkTogether(INT_PTR records, First&& first, Second&& second, Third&& third)
{
    if (!Threaded(records)) {
        first();
        second();
        third();
        return;
    }
    std::future<void> a = std::async(std::launch::async, first);
    std::future<void> b = std::async(std::launch::async, second);
    // The futures wait for their threads even when this walk throws.
    third();
    a.get();
    b.get();
}

} // namespace

long SnapshotWalk::ThreadedFrom()
{
    return g_nThreadedFrom;
}

long SnapshotWalk::SetThreadedFrom(long records)
{
    const long previous = g_nThreadedFrom;
    g_nThreadedFrom = records;
    return previous;
}

CProjectSnapshot::CProjectSnapshot(std::shared_ptr<const SnapshotState> state) : m_pState(std::move(state)) {}

CProjectSnapshot::~CProjectSnapshot() = default;

std::unique_ptr<CBaseProject> CProjectSnapshot::MakeCopy() const
{
    return Build(*m_pState, Replay(m_pState));
}

CSnapshotTaker::CSnapshotTaker() = default;

CSnapshotTaker::~CSnapshotTaker() = default;

CProjectSnapshot* CSnapshotTaker::Take(const CBaseProject& project, const CProjectSnapshot* pPrevious)
{
    const std::shared_ptr<const SnapshotState> previous = pPrevious != nullptr ? pPrevious->GetState() : nullptr;
    if (previous != nullptr)
        BringRowsTo(m_pRows, previous);

    auto state = std::make_shared<SnapshotState>();
    const bool newRun = previous == nullptr || previous->run->snapshots >= kRunLength ||
                        previous->run->changes * sizeof(SnapshotChange) > previous->run->RowBytes();
    // A new run is written into fresh rows with bodies of its own; the
    // rows before still offer their other parts.
    const SnapshotRows* before = m_pRows.get();
    std::unique_ptr<SnapshotRows> fresh;
    SnapshotRows* rows = m_pRows.get();
    if (newRun) {
        fresh = std::make_unique<SnapshotRows>();
        rows = fresh.get();
        state->run = std::make_shared<SnapshotRun>();
    } else {
        state->run = previous->run;
        state->previous = previous;
    }
    SnapshotRun& run = *state->run;
    if (newRun) {
        // Sized once: a new run's rows and bodies would otherwise be copied
        // over and over as they grow.
        const std::size_t lines = static_cast<std::size_t>(project.m_arrLines.GetSize());
        const std::size_t works = static_cast<std::size_t>(project.m_mapWorks.GetCount());
        rows->nodeRows.reserve(static_cast<std::size_t>(project.m_arrNodes.GetSize()) * NodeWidth());
        rows->lineRows.reserve(lines * LineWidth());
        rows->workRows.reserve(works * WorkWidth());
        run.lineBodies.Reserve(lines, lines * kLineBodyBytes);
        run.workBodies.Reserve(works, works * kWorkBodyBytes);
        run.slotKeys.reserve(works);
        run.slotOfKey.reserve(works);
    }

    // Nodes, lines and works are walked side by side on a large project:
    // each walk reads its own records and writes only its own rows, changes
    // and bodies, and most of its time is spent waiting for memory.
    const INT_PTR records = project.m_arrNodes.GetSize() + project.m_arrLines.GetSize() + project.m_mapWorks.GetCount();
    WalkTogether(records, [&] { TakeNodes(project, *rows, *state, newRun); },
                 [&] { TakeLines(project, *rows, *state, newRun); },
                 [&] { TakeWorks(project, *rows, *state, previous, newRun, Threaded(records)); });

    // Calendars, codes, plan information and labour lines: shared while the same.
    {
        std::shared_ptr<const SnapshotOtherParts> kept;
        if (previous != nullptr)
            kept = previous->parts;
        else if (before != nullptr)
            kept = before->state->parts;
        if (kept != nullptr && SnapshotImages::SameOtherParts(project, kept->copy, kept->calendarOrder)) {
            state->parts = kept;
        } else {
            auto parts = std::make_shared<SnapshotOtherParts>();
            parts->copy.CopyOtherPartsFrom(project);
            POSITION pos = project.m_mapCalendars.GetStartPosition();
            while (pos != nullptr) {
                CString key;
                CCalendarData* calendar = nullptr;
                project.m_mapCalendars.GetNextAssoc(pos, key, calendar);
                parts->calendarOrder.push_back(key);
            }
            state->parts = std::move(parts);
        }
    }

    state->nodeChanges.shrink_to_fit();
    state->lineChanges.shrink_to_fit();
    state->workChanges.shrink_to_fit();
    run.changes += state->nodeChanges.size() + state->lineChanges.size() + state->workChanges.size();
    ++run.snapshots;
    if (newRun) {
        run.nodeRows = fresh->nodeRows;
        run.lineRows = fresh->lineRows;
        run.workRows = fresh->workRows;
        m_pRows = std::move(fresh);
    }
    m_pRows->state = state;
    return new CProjectSnapshot(std::move(state));
}

void CSnapshotTaker::Restore(const CProjectSnapshot& snapshot, CBaseProject& project)
{
    BringRowsTo(m_pRows, snapshot.GetState());
    const SnapshotState& state = *snapshot.GetState();
    const SnapshotRows& rows = *m_pRows;

    // What CopyFrom from a full copy would make of the project, with every
    // record whose texts and lists are those of the snapshot kept and set
    // to its row instead of freed and rebuilt. Relations point at no work
    // until ProjectTree::RelinkRelations finds their works by code, and
    // lines and nodes are not attached.
    project.CopyOtherPartsFrom(state.parts->copy);
    PutBackInOrder(project.m_mapCalendars, state.parts->calendarOrder);
    project.m_networkDeletions.Forget();
    project.m_pCurrentWork = nullptr;
    project.m_arrWorkOrder.RemoveAll();
    // Each walk sets only its own records, as the snapshot's walks read only theirs.
    const INT_PTR records = project.m_arrNodes.GetSize() + project.m_arrLines.GetSize() + project.m_mapWorks.GetCount();
    WalkTogether(records, [&] { RestoreNodes(state, rows, project); }, [&] { RestoreLines(state, rows, project); },
                 [&] { RestoreWorks(state, rows, project, Threaded(records)); });
}

