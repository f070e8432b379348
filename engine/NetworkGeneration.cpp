// Local regeneration of the arrow network after relation changes.
//
// An edit never rebuilds the whole network: it names the nodes its changed
// relations touch, the works around them are collected, a fresh network with
// one node pair per work and one dummy per relation is built for just those
// works, merged down by a fixed set of rules, and installed over the old
// nodes. Ids become array positions again only in the compaction that every
// caller runs right after.

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/AffectedWorkCollection.h"
#include "engine/CodeTable.h"
#include "engine/DummyAttachment.h"
#include "engine/EditSupport.h"
#include "engine/LocalNetwork.h"
#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "engine/NodeTimes.h"
#include "engine/Prefetch.h"
#include "engine/RowSpanCache.h"
#include "engine/SpareVectors.h"
#include "engine/SaturatedInt.h"
#include "engine/WorkLookups.h"
#include "model/BaseProject.h"
#include "model/Calendar.h"
#include "model/ChildProject.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"

using NetworkSupport::IsZeroLag;

namespace {

bool IsWorkLine(const CLine* line)
{
    return line != nullptr && line->IsWorkArrow();
}

bool IsRelatLine(const CLine* line)
{
    return line != nullptr && line->IsDummy();
}

CRelatLine* AsRelat(CLine* line)
{
    return IsRelatLine(line) ? static_cast<CRelatLine*>(line) : nullptr;
}

// The work's own arrow, found through its line index; null when the index
// names no work arrow.
CWorkLine* ArrowOf(const CBaseProject& project, const CWork* work)
{
    if (work == nullptr)
        return nullptr;
    const int index = work->m_nLineIndex;
    if (index < 0 || index >= project.m_arrLines.GetSize())
        return nullptr;
    CLine* line = project.m_arrLines.GetAt(index);
    return IsWorkLine(line) ? static_cast<CWorkLine*>(line) : nullptr;
}

// Asks for the memory ArrowOf reads for the works some places after
// position i of a list: a work's line index, then the arrow it names.
void PrefetchArrowsAhead(const CBaseProject& project, const CWorkPtrArray& list, INT_PTR i)
{
    const CObject* const* works = static_cast<const CObArray&>(list).GetData();
    const INT_PTR count = list.GetSize();
    if (i + 2 * Prefetch::kAhead < count && works[i + 2 * Prefetch::kAhead] != nullptr)
        Prefetch::Read(&static_cast<const CWork*>(works[i + 2 * Prefetch::kAhead])->m_nLineIndex);
    if (i + Prefetch::kAhead < count && works[i + Prefetch::kAhead] != nullptr) {
        const int index = static_cast<const CWork*>(works[i + Prefetch::kAhead])->m_nLineIndex;
        if (index >= 0 && index < project.m_arrLines.GetSize())
            Prefetch::Read(static_cast<const CObArray&>(project.m_arrLines).GetData()[index]);
    }
}

std::string_view View(const CString& text)
{
    return std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Moves every record of one dummy to the end of another's.
void MoveRecords(CRelatLine* from, CRelatLine* to)
{
    if (from == nullptr || to == nullptr || from == to)
        return;
    for (INT_PTR i = 0; i < from->m_arrRecords.GetSize(); ++i)
        to->m_arrRecords.Add(from->m_arrRecords.GetAt(i));
    from->m_arrRecords.RemoveAll();
}

// The relation of one record of a dummy, among its predecessor's successor
// relations, remembers the dummy's position. The type and lag are compared
// before the code: most of a predecessor's relations differ in them.
void PointRelationAt(CWork* predecessor, const CRelatRec* record, const CRelatLine* relat)
{
    if (predecessor == nullptr)
        return;
    CObject* const* relations = static_cast<CObArray&>(predecessor->m_arrSuccessors).GetData();
    for (INT_PTR k = 0; k < predecessor->m_arrSuccessors.GetSize(); ++k) {
        auto* relation = static_cast<CPosRelat*>(relations[k]);
        if (relation->m_nType == relat->m_nType && relation->m_spanLag.m_status == relat->m_spanLag.m_status &&
            relation->m_spanLag.m_span == relat->m_spanLag.m_span &&
            relation->m_strWorkCode == record->m_strSuccessorCode)
            relation->m_nRelatLineIndex = relat->m_nId;
    }
}

// Every relation a dummy stands for remembers the dummy's position.
void PointRelationsAt(CBaseProject& project, const CRelatLine* relat)
{
    for (INT_PTR r = 0; r < relat->m_arrRecords.GetSize(); ++r) {
        const CRelatRec* record = relat->m_arrRecords.GetAt(r);
        PointRelationAt(project.FindWork(record->m_strPredecessorCode), record, relat);
    }
}

// The works and relations of the lines a compaction moved, told their new
// positions after the sweep: the codes are looked up all at once, so that
// the map's misses overlap, and the works and relations found are asked for
// a few steps before they are written. What PointRelationsAt and the work's
// line index are given for each line is the same as during the sweep, which
// never reads either, and they are given it in the order the sweep moved
// the lines.
class MovedLines {
public:
    void Add(CLine* line)
    {
        if (IsWorkLine(line)) {
            m_arrows->push_back({static_cast<const CWorkLine*>(line), nullptr});
        } else if (const CRelatLine* relat = AsRelat(line)) {
            for (INT_PTR r = 0; r < relat->m_arrRecords.GetSize(); ++r)
                m_records->push_back({relat->m_arrRecords.GetAt(r), relat, nullptr});
        }
    }

    void PointWorksAndRelations(const CBaseProject& project)
    {
        std::vector<Arrow>& arrows = *m_arrows;
        WorkLookups::FindEach(
            project, arrows.size(), [&](size_t i) -> const CString& { return arrows[i].arrow->m_strWorkCode; },
            [&](size_t i, CWork* work) { arrows[i].work = work; });
        constexpr size_t kAhead = Prefetch::kAhead;
        for (size_t i = 0; i < arrows.size(); ++i) {
            if (i + kAhead < arrows.size() && arrows[i + kAhead].work != nullptr)
                Prefetch::Write(&arrows[i + kAhead].work->m_nLineIndex);
            if (arrows[i].work != nullptr)
                arrows[i].work->m_nLineIndex = arrows[i].arrow->m_nId;
        }

        std::vector<Record>& records = *m_records;
        WorkLookups::FindEach(
            project, records.size(),
            [&](size_t i) -> const CString& { return records[i].record->m_strPredecessorCode; },
            [&](size_t i, CWork* predecessor) { records[i].predecessor = predecessor; });
        // In stages: a predecessor's list of successor relations, its
        // buffer, then the relations in it.
        for (size_t i = 0; i < records.size(); ++i) {
            if (i + 2 * kAhead < records.size() && records[i + 2 * kAhead].predecessor != nullptr)
                Prefetch::Read(&records[i + 2 * kAhead].predecessor->m_arrSuccessors);
            if (i + kAhead < records.size() && records[i + kAhead].predecessor != nullptr)
                Prefetch::Read(records[i + kAhead].predecessor->m_arrSuccessors.GetData());
            if (i + kAhead / 2 < records.size() && records[i + kAhead / 2].predecessor != nullptr) {
                const CPosRelatArray& relations = records[i + kAhead / 2].predecessor->m_arrSuccessors;
                const auto* data = relations.GetData();
                for (INT_PTR k = 0; k < relations.GetSize(); ++k)
                    Prefetch::Read(&static_cast<const CPosRelat*>(data[k])->m_nType);
            }
            PointRelationAt(records[i].predecessor, records[i].record, records[i].dummy);
        }
    }

private:
    struct Arrow {
        const CWorkLine* arrow;
        CWork* work;
    };
    struct Record {
        const CRelatRec* record;
        const CRelatLine* dummy;
        CWork* predecessor;
    };

    SpareVector<Arrow> m_arrows;
    SpareVector<Record> m_records;
};

// What the compaction reads of a line: its flags and id, and the code of a
// work arrow or the records of a dummy.
void PrefetchLine(const CLine* line)
{
    Prefetch::Read(line);
    Prefetch::Read(&line->m_nId);
    Prefetch::Read(&line->m_bDeleted);
}

// A node some places ahead, and the lines of a node half as far ahead, whose
// list buffers have arrived by then.
void PrefetchNodeAhead(const CNodeArray& nodes, INT_PTR i, INT_PTR count)
{
    if (i + Prefetch::kAhead < count) {
        const CNode* ahead = nodes.GetAt(i + Prefetch::kAhead);
        Prefetch::Read(&ahead->m_bDeleted);
        Prefetch::Read(&ahead->m_nId);
        Prefetch::Read(ahead->m_arrInLines.GetData());
        Prefetch::Read(ahead->m_arrOutLines.GetData());
    }
    const INT_PTR half = i + Prefetch::kAhead / 2;
    if (half < count) {
        const CNode* near = nodes.GetAt(half);
        for (INT_PTR k = 0; k < near->m_arrInLines.GetSize(); ++k)
            Prefetch::Write(&near->m_arrInLines.GetAt(k)->m_nToId);
        for (INT_PTR k = 0; k < near->m_arrOutLines.GetSize(); ++k)
            Prefetch::Write(&near->m_arrOutLines.GetAt(k)->m_nFromId);
    }
}

} // namespace

// The two lists with their code sets, so that "already listed" is a lookup,
// and the nodes each side's searches have entered.
class AffectedWorkCollection::Searches {
public:
    Searches(CBaseProject& project, CWorkPtrArray& finishSide, CWorkPtrArray& startSide)
        : m_project(project), m_finish(finishSide), m_start(startSide),
          m_finishVisited(project.m_arrNodes.GetSize(), true), m_startVisited(project.m_arrNodes.GetSize(), false)
    {
        // Sized for as many works as the thread's last collection found, so
        // that a dense network's tables are not grown step by step again.
        m_finishCodes.Reset(std::max(static_cast<size_t>(m_finish.GetSize()), LastCount(true)));
        m_startCodes.Reset(std::max(static_cast<size_t>(m_start.GetSize()), LastCount(false)));
        for (INT_PTR i = 0; i < m_finish.GetSize(); ++i)
            m_finishCodes.Insert(View(m_finish.GetAt(i)->m_strCode), 0);
        for (INT_PTR i = 0; i < m_start.GetSize(); ++i)
            m_startCodes.Insert(View(m_start.GetAt(i)->m_strCode), 0);
    }

    ~Searches()
    {
        if (!m_collected)
            return;
        LastCount(true) = static_cast<size_t>(m_finish.GetSize());
        LastCount(false) = static_cast<size_t>(m_start.GetSize());
    }
    Searches(const Searches&) = delete;
    Searches& operator=(const Searches&) = delete;

    // The depth-first searches. Finish side: works arriving at a node, back
    // over arriving FS and FF dummies, forward over every leaving dummy.
    // Start side: the mirror. The recursion of the searches is kept on an
    // explicit stack in the same visiting order, as chains of dummies can be
    // as long as the network.
    void Search(CNode* from, bool finishSide)
    {
        VisitedIds& visited = finishSide ? m_finishVisited : m_startVisited;
        std::vector<Frame>& stack = m_stack;
        stack.clear();
        m_found.clear();
        auto enter = [&](CNode* node) {
            if (node != nullptr && visited.Insert(node->m_nId))
                stack.push_back({node, 0, 0});
        };
        enter(from);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const bool inSide = finishSide == (frame.phase == 0);
            CLinePtrArray& lines = inSide ? frame.node->m_arrInLines : frame.node->m_arrOutLines;
            if (frame.next >= lines.GetSize()) {
                if (frame.phase == 0) {
                    frame.phase = 1;
                    frame.next = 0;
                } else {
                    stack.pop_back();
                }
                continue;
            }
            CLine* line = lines.GetAt(frame.next++);
            if (frame.phase == 0) {
                if (IsWorkLine(line)) {
                    m_found.push_back(static_cast<const CWorkLine*>(line));
                } else if (const CRelatLine* relat = AsRelat(line)) {
                    const int type = relat->m_nType;
                    if (finishSide && (type == relationFS || type == relationFF))
                        enter(line->m_pFromNode);
                    else if (!finishSide && (type == relationFS || type == relationSS))
                        enter(line->m_pToNode);
                }
            } else if (IsRelatLine(line)) {
                enter(finishSide ? line->m_pToNode : line->m_pFromNode);
            }
        }
        // The works of the arrows met, listed in the order they were met.
        // Nothing the search follows depends on the lists, so their codes
        // are looked up all at once after it.
        WorkLookups::FindEach(
            m_project, m_found.size(), [&](size_t i) -> const CString& { return m_found[i]->m_strWorkCode; },
            [&](size_t, CWork* work) { AddWork(work, finishSide); });
    }

    // The four searches around the two nodes, then the closure: a
    // start-side search from the end node of every finish-side work and a
    // finish-side search from the start node of every start-side work,
    // until neither list grows. A search from a node this collection has
    // visited on that side finds nothing, and the visited sets live as long
    // as the collection: a work a pass has searched from is passed over by
    // every later pass, and by every later Collect.
    void Collect(CNode* pNodeA, CNode* pNodeB)
    {
        m_collected = true;
        Search(pNodeA, true);
        Search(pNodeA, false);
        Search(pNodeB, false);
        Search(pNodeB, true);
        for (;;) {
            const INT_PTR finishCount = m_finish.GetSize();
            const INT_PTR startCount = m_start.GetSize();
            for (; m_finishDone < m_finish.GetSize(); ++m_finishDone) {
                if (const CWorkLine* arrow = ArrowOf(m_project, m_finish.GetAt(m_finishDone)))
                    Search(arrow->m_pToNode, false);
            }
            for (; m_startDone < m_start.GetSize(); ++m_startDone) {
                if (const CWorkLine* arrow = ArrowOf(m_project, m_start.GetAt(m_startDone)))
                    Search(arrow->m_pFromNode, true);
            }
            if (m_finish.GetSize() == finishCount && m_start.GetSize() == startCount)
                break;
        }
    }

    CBaseProject& m_project;
    CWorkPtrArray& m_finish;
    CWorkPtrArray& m_start;

private:
    struct Frame {
        CNode* node;
        int phase; // 0: the side that lists works, 1: the other side
        INT_PTR next;
    };

    // Node ids seen by one side's searches: a flag per id of the project's
    // range (every id, once the network is compacted), a set for any other.
    // The nodes a search has entered, by id. A collection is made for every
    // entered work and visits a few nodes of the whole network: the marks
    // live on in a table per side (and thread), and each collection marks
    // with a number of its own instead of clearing a table of every node.
    // The number is the collection's own, not the table's latest, so that a
    // collection made while another lives does not take over its marks:
    // the older one may lose marks to it, and a node it enters again lists
    // nothing new.
    class VisitedIds {
    public:
        VisitedIds(INT_PTR count, bool finishSide) : m_marks(Marks(finishSide))
        {
            if (m_marks.stamps.size() < static_cast<size_t>(count))
                m_marks.stamps.resize(static_cast<size_t>(count), 0);
            if (++m_marks.current == 0) {
                std::fill(m_marks.stamps.begin(), m_marks.stamps.end(), 0);
                m_marks.current = 1;
            }
            m_own = m_marks.current;
        }

        // TRUE when the id was not seen before.
        bool Insert(int id)
        {
            if (id >= 0 && static_cast<size_t>(id) < m_marks.stamps.size()) {
                unsigned& stamp = m_marks.stamps[static_cast<size_t>(id)];
                if (stamp == m_own)
                    return false;
                stamp = m_own;
                return true;
            }
            return m_others.insert(id).second;
        }

    private:
        struct Table {
            std::vector<unsigned> stamps;
            unsigned current = 0;
        };

        static Table& Marks(bool finishSide)
        {
            static thread_local Table tables[2];
            return tables[finishSide ? 0 : 1];
        }

        Table& m_marks;
        unsigned m_own = 0;
        std::unordered_set<int> m_others;
    };

    static size_t& LastCount(bool finishSide)
    {
        static thread_local size_t counts[2] = {0, 0};
        return counts[finishSide ? 0 : 1];
    }

    void AddWork(CWork* work, bool finishSide)
    {
        if (work == nullptr)
            return;
        auto& codes = finishSide ? m_finishCodes : m_startCodes;
        // The set keeps views of the works' own codes, which stay put while
        // the works are collected.
        if (codes.Insert(View(work->m_strCode), 0))
            (finishSide ? m_finish : m_start).Add(work);
    }

    CodeTable m_finishCodes;
    CodeTable m_startCodes;
    VisitedIds m_finishVisited;
    VisitedIds m_startVisited;
    std::vector<Frame> m_stack;
    // The work arrows one search has met.
    std::vector<const CWorkLine*> m_found;
    // The listed works the closure has searched from.
    INT_PTR m_finishDone = 0;
    INT_PTR m_startDone = 0;
    bool m_collected = false;
};

AffectedWorkCollection::AffectedWorkCollection(CBaseProject& project, CWorkPtrArray& finishSide,
                                               CWorkPtrArray& startSide)
    : m_searches(std::make_unique<Searches>(project, finishSide, startSide))
{
}

AffectedWorkCollection::~AffectedWorkCollection() = default;

void AffectedWorkCollection::Collect(CNode* pNodeA, CNode* pNodeB)
{
    m_searches->Collect(pNodeA, pNodeB);
}

namespace {

// The position of the first work of each code in a list. The keys are views
// of the works' own codes, which stay put while the index is in use.
CodeTable IndexByCode(const CWorkPtrArray& list)
{
    CodeTable positions(static_cast<size_t>(list.GetSize()));
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        positions.Insert(View(list.GetAt(i)->m_strCode), static_cast<int>(i));
    return positions;
}

// The real arrow of every listed work, by list and position. The
// installation asks for most of them more than once, each a walk from the
// work through the line array to the arrow, and no work's line index
// changes while it runs.
class ListedArrows {
public:
    ListedArrows(const CBaseProject& project, const CWorkPtrArray& finishSide, const CWorkPtrArray& startSide)
    {
        for (int list = 0; list < 2; ++list) {
            const CWorkPtrArray& works = list == 0 ? finishSide : startSide;
            std::vector<CWorkLine*>& arrows = *m_arrows[list];
            arrows.resize(static_cast<size_t>(works.GetSize()));
            for (INT_PTR i = 0; i < works.GetSize(); ++i) {
                PrefetchArrowsAhead(project, works, i);
                arrows[static_cast<size_t>(i)] = ArrowOf(project, works.GetAt(i));
            }
        }
    }

    // Null for a position of -1 (no work) and for a work without an arrow.
    CWorkLine* At(bool startList, int position) const
    {
        return position < 0 ? nullptr : (*m_arrows[startList ? 1 : 0])[static_cast<size_t>(position)];
    }

private:
    SpareVector<CWorkLine*> m_arrows[2];
};

// The first work arrow arriving at (leaving) a local node.
const CWorkLine* FirstWorkLine(const CLinePtrArray& lines)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (IsWorkLine(lines.GetAt(i)))
            return static_cast<const CWorkLine*>(lines.GetAt(i));
    }
    return nullptr;
}

// True when the line stood at its own place in the project's line array:
// the compaction that follows removes it, and every line after it moves.
bool DropDummy(CLine* line)
{
    const CBaseProject* project = line->m_pProject;
    const int id = line->m_nId;
    const bool own =
        project != nullptr && id >= 0 && id < project->m_arrLines.GetSize() && project->m_arrLines.GetAt(id) == line;
    // Detached at both ends: a dummy left in a surviving node's list would
    // dangle once the compaction destroys it.
    NetworkSupport::MarkDeleted(line);
    if (line->m_pFromNode != nullptr)
        line->m_pFromNode->RemoveOutLine(line->m_nId);
    if (line->m_pToNode != nullptr)
        line->m_pToNode->RemoveInLine(line->m_nId);
    return own;
}

// True when a dropped dummy stood at its own place in the line array.
bool DropDummiesOf(CNode* node)
{
    bool moves = false;
    for (INT_PTR i = node->m_arrOutLines.GetSize() - 1; i >= 0; --i) {
        if (i < node->m_arrOutLines.GetSize() && IsRelatLine(node->m_arrOutLines.GetAt(i)))
            moves = DropDummy(node->m_arrOutLines.GetAt(i)) || moves;
    }
    for (INT_PTR i = node->m_arrInLines.GetSize() - 1; i >= 0; --i) {
        if (i < node->m_arrInLines.GetSize() && IsRelatLine(node->m_arrInLines.GetAt(i)))
            moves = DropDummy(node->m_arrInLines.GetAt(i)) || moves;
    }
    return moves;
}

// Rules 3 and 4 of the reduction: later nodes whose in-lines (out-lines)
// match N's position by position are folded into N.
bool FoldTwins(CNodeArray& nodes, INT_PTR n, bool inSide)
{
    CNode* node = nodes.GetAt(n);
    bool changed = false;
    node->SortLinesByEndId(inSide ? TRUE : FALSE);
    for (INT_PTR m = n + 1; m < nodes.GetSize(); ++m) {
        CNode* twin = nodes.GetAt(m);
        if (twin->m_bDeleted)
            continue;
        twin->SortLinesByEndId(inSide ? TRUE : FALSE);
        if (!node->HasSameLines(*twin, inSide ? TRUE : FALSE))
            continue;
        changed = true;
        NetworkSupport::MarkDeleted(twin);
        CLinePtrArray& twinLines = inSide ? twin->m_arrInLines : twin->m_arrOutLines;
        CLinePtrArray& ownLines = inSide ? node->m_arrInLines : node->m_arrOutLines;
        for (INT_PTR k = 0; k < twinLines.GetSize(); ++k) {
            CLine* line = twinLines.GetAt(k);
            NetworkSupport::MarkDeleted(line);
            if (inSide && line->m_pFromNode != nullptr)
                line->m_pFromNode->RemoveOutLine(line->m_nId);
            else if (!inSide && line->m_pToNode != nullptr)
                line->m_pToNode->RemoveInLine(line->m_nId);
            MoveRecords(AsRelat(line), AsRelat(ownLines.GetAt(k)));
        }
        CLinePtrArray& moving = inSide ? twin->m_arrOutLines : twin->m_arrInLines;
        for (INT_PTR k = 0; k < moving.GetSize(); ++k) {
            if (inSide)
                node->AddOutLine(moving.GetAt(k));
            else
                node->AddInLine(moving.GetAt(k));
        }
        twin->m_arrInLines.RemoveAll();
        twin->m_arrOutLines.RemoveAll();
    }
    return changed;
}

// Rule 5: a zero-lag FS dummy from N to a node T that only starts works is
// dropped and T folded into N, when every other way into T already reaches
// each of N's other successors through zero-lag FS dummies.
bool FoldSuccessorStart(CNode* node)
{
    if (node->GetOutLineCount() < 2)
        return false;
    std::vector<CLine*> collected;
    for (INT_PTR i = 0; i < node->GetOutLineCount(); ++i) {
        CLine* line = node->m_arrOutLines.GetAt(i);
        const CRelatLine* relat = AsRelat(line);
        if (relat == nullptr || relat->m_nType != relationFS || !IsZeroLag(relat->m_spanLag))
            continue;
        CNode* target = line->m_pToNode;
        if (target == nullptr || !target->AllInLinesAreRelations() || !target->AllOutLinesAreWorks())
            continue;
        collected.clear();
        bool qualifies = true;
        for (INT_PTR y = 0; y < target->GetInLineCount() && qualifies; ++y) {
            CLine* in = target->m_arrInLines.GetAt(y);
            if (in->m_pFromNode == node) {
                // A second dummy from N into T would become a loop at N.
                qualifies = in == line;
                continue;
            }
            const CRelatLine* inRelat = AsRelat(in);
            if (inRelat == nullptr || !IsZeroLag(inRelat->m_spanLag) || in->m_pFromNode == nullptr) {
                qualifies = false;
                break;
            }
            const CNode* source = in->m_pFromNode;
            for (INT_PTR z = 0; z < node->GetOutLineCount(); ++z) {
                const CLine* other = node->m_arrOutLines.GetAt(z);
                const CRelatLine* otherRelat = AsRelat(const_cast<CLine*>(other));
                if (other->m_pToNode == target || otherRelat == nullptr || !IsZeroLag(otherRelat->m_spanLag))
                    continue;
                CLine* shortcut = source->FindZeroLagDummyTo(other->m_pToNode);
                if (shortcut == nullptr) {
                    qualifies = false;
                    break;
                }
                collected.push_back(shortcut);
            }
        }
        if (!qualifies)
            continue;

        NetworkSupport::MarkDeleted(target);
        NetworkSupport::MarkDeleted(line);
        node->RemoveOutLine(line->m_nId);
        for (INT_PTR y = 0; y < target->GetInLineCount(); ++y) {
            CLine* in = target->m_arrInLines.GetAt(y);
            for (CLine* shortcut : collected) {
                if (shortcut->m_nFromId == in->m_nFromId)
                    MoveRecords(AsRelat(shortcut), AsRelat(in));
            }
        }
        for (INT_PTR y = 0; y < target->GetInLineCount(); ++y) {
            CLine* in = target->m_arrInLines.GetAt(y);
            if (in == line) {
                in->m_pToNode = node;
                in->m_nToId = node->m_nId;
            } else {
                node->AddInLine(in);
            }
        }
        target->m_arrInLines.RemoveAll();
        for (INT_PTR k = 0; k < target->GetOutLineCount(); ++k)
            node->AddOutLine(target->m_arrOutLines.GetAt(k));
        target->m_arrOutLines.RemoveAll();
        for (CLine* shortcut : collected)
            NetworkSupport::MarkDeleted(shortcut);
        return true;
    }
    return false;
}

// The installation reads the surviving local network through one of two
// forms: the CNode and CLine objects of CBaseProject::InstallLocalNetwork,
// or the indices of a LocalNetwork. Both give the same answers for the same
// network.
struct ObjectForm {
    CLineArray& lines;
    CNodeArray& nodes;
    // The positions of the works of both lists by code.
    CodeTable finishCodes;
    CodeTable startCodes;

    using NodeRef = const CNode*;
    // A work arrow of the local network; null for none.
    using WorkRef = const CWorkLine*;
    INT_PTR NodeCount() const { return nodes.GetSize(); }
    NodeRef NodeAt(INT_PTR n) const { return nodes.GetAt(n); }
    static bool Survives(NodeRef node) { return !node->m_bDeleted && node->m_bMergeable; }
    // fn(arrow) for every work arrow leaving (arriving at) the node, in order.
    template <class Fn>
    static void ForEachWorkLine(NodeRef node, bool leaving, Fn fn)
    {
        const CLinePtrArray& list = leaving ? node->m_arrOutLines : node->m_arrInLines;
        for (INT_PTR k = 0; k < list.GetSize(); ++k) {
            if (IsWorkLine(list.GetAt(k)))
                fn(static_cast<const CWorkLine*>(list.GetAt(k)));
        }
    }
    // The real arrow of the first work of the local arrow's code in one
    // list.
    CWorkLine* RealArrow(WorkRef arrow, bool startList, const ListedArrows& listed) const
    {
        if (arrow == nullptr)
            return nullptr;
        return listed.At(startList, (startList ? startCodes : finishCodes).Find(View(arrow->m_strWorkCode)));
    }

    INT_PTR LineCount() const { return lines.GetSize(); }
    CRelatLine* LiveDummy(INT_PTR l) const
    {
        CRelatLine* local = AsRelat(lines.GetAt(l));
        return local != nullptr && !local->m_bDeleted ? local : nullptr;
    }
    static int TypeOf(const CRelatLine* dummy) { return dummy->m_nType; }
    static const COleDateTimeSpan& LagOf(const CRelatLine* dummy) { return dummy->m_spanLag; }
    // The first work arrow leaving (arriving at) the dummy's from (to) node;
    // none when the end is detached or carries none.
    static WorkRef FirstWorkLineAt(const CRelatLine* dummy, bool atFrom, bool leaving)
    {
        const CNode* node = atFrom ? dummy->m_pFromNode : dummy->m_pToNode;
        if (node == nullptr)
            return nullptr;
        return FirstWorkLine(leaving ? node->m_arrOutLines : node->m_arrInLines);
    }
    static void TakeRecords(CRelatLine* dummy, CRelatLine* real) { MoveRecords(dummy, real); }
};

struct IndexForm {
    explicit IndexForm(LocalNetwork& network) : net(network) {}

    LocalNetwork& net;

    using NodeRef = int;
    using WorkRef = int; // -1 for none
    INT_PTR NodeCount() const { return static_cast<INT_PTR>(net.Nodes().size()); }
    NodeRef NodeAt(INT_PTR n) const { return static_cast<int>(n); }
    bool Survives(NodeRef node) const
    {
        const LocalNetwork::Node& n = net.Nodes()[static_cast<size_t>(node)];
        return !n.deleted && n.mergeable;
    }
    template <class Fn>
    void ForEachWorkLine(NodeRef node, bool leaving, Fn fn) const
    {
        const LocalNetwork::Node& n = net.Nodes()[static_cast<size_t>(node)];
        for (int line : leaving ? n.out : n.in) {
            if (net.Lines()[static_cast<size_t>(line)].work)
                fn(line);
        }
    }
    CWorkLine* RealArrow(WorkRef arrow, bool startList, const ListedArrows& listed) const
    {
        return arrow < 0 ? nullptr : listed.At(startList, net.FirstListed(arrow, startList));
    }

    INT_PTR LineCount() const { return static_cast<INT_PTR>(net.Lines().size()); }
    const LocalNetwork::Line* LiveDummy(INT_PTR l) const
    {
        const LocalNetwork::Line& line = net.Lines()[static_cast<size_t>(l)];
        return !line.work && !line.deleted ? &line : nullptr;
    }
    static int TypeOf(const LocalNetwork::Line* dummy) { return dummy->type; }
    static const COleDateTimeSpan& LagOf(const LocalNetwork::Line* dummy) { return dummy->lag; }
    WorkRef FirstWorkLineAt(const LocalNetwork::Line* dummy, bool atFrom, bool leaving) const
    {
        const int node = atFrom ? dummy->from : dummy->to;
        if (node < 0)
            return -1;
        const LocalNetwork::Node& n = net.Nodes()[static_cast<size_t>(node)];
        for (int line : leaving ? n.out : n.in) {
            if (net.Lines()[static_cast<size_t>(line)].work)
                return line;
        }
        return -1;
    }
    void TakeRecords(const LocalNetwork::Line* dummy, CRelatLine* real) const
    {
        for (int record = dummy->firstRecord; record >= 0; record = net.RecordAt(record).next) {
            const LocalNetwork::Record& r = net.RecordAt(record);
            real->m_arrRecords.Add(new CRelatRec(*r.predecessor, *r.successor));
        }
    }
};

// The place where an installation keeps the work of an arrow, by the
// arrow's id. An installation is made for every entered work and reads a
// few of the network's arrows: the table lives on per thread, and each
// installation marks its entries with a number of its own instead of
// clearing a table of every line.
class ArrowSlots {
public:
    explicit ArrowSlots(INT_PTR lineCount) : m_table(Shared())
    {
        if (m_table.entries.size() < static_cast<size_t>(lineCount))
            m_table.entries.resize(static_cast<size_t>(lineCount));
        if (++m_table.current == 0) {
            std::fill(m_table.entries.begin(), m_table.entries.end(), Entry{});
            m_table.current = 1;
        }
        m_own = m_table.current;
    }
    ArrowSlots(const ArrowSlots&) = delete;
    ArrowSlots& operator=(const ArrowSlots&) = delete;

    // The place noted for the id by this installation; -1 for none.
    int Find(int id) const
    {
        if (id < 0 || static_cast<size_t>(id) >= m_table.entries.size())
            return -1;
        const Entry& entry = m_table.entries[static_cast<size_t>(id)];
        return entry.mark == m_own ? entry.slot : -1;
    }

    // Ids outside the table are not noted; Find answers -1 for them.
    void Note(int id, int slot)
    {
        if (id >= 0 && static_cast<size_t>(id) < m_table.entries.size())
            m_table.entries[static_cast<size_t>(id)] = Entry{m_own, slot};
    }

private:
    struct Entry {
        unsigned mark = 0;
        int slot = -1;
    };
    struct Table {
        std::vector<Entry> entries;
        unsigned current = 0;
    };

    static Table& Shared()
    {
        static thread_local Table table;
        return table;
    }

    Table& m_table;
    unsigned m_own = 0;
};

// NetworkRows::Of (project) after a row insertion during an installation,
// when the installation began with rows kept for the project. Whether they
// may be kept (a main project showing no sub-project network) cannot change
// while a local network is installed, so rows still kept are the ones Of
// would give, without its walk over every work of the order, which the rows
// of a dense network inserted a few times per installation made a walk over
// the whole project each time. Rows an insertion forgot are listed anew.
NetworkRows* RowsAfterInsertion(const CBaseProject& project)
{
    if (NetworkRows* kept = NetworkRows::Kept(project)) {
        assert(kept->Matches(project));
        return kept;
    }
    return NetworkRows::Of(project);
}

// Installs the survivors of a reduced local network in the project in place
// of the nodes of the listed works.
template <class Form>
void Install(CBaseProject& project, CWorkPtrArray& finishSide, CWorkPtrArray& startSide, Form& local)
{
    const int s = NetworkSupport::LayerSpacingOf(project);
    CVelkoryject* root = NetworkSupport::RootOf(project);
    CCalendar* scale = project.GetTimeScale();
    const BOOL stagger = NetworkSupport::StaggerOf(project);
    const ListedArrows listed(project, finishSide, startSide);

    // The rebuilt nodes go, with every dummy touching them; work arrows stay
    // and are attached to the new nodes below. Once a line of the array has
    // gone, every dummy made here moves in the compaction that follows, which
    // points the dummy's relations at it then.
    bool dummiesMove = false;
    for (INT_PTR i = 0; i < finishSide.GetSize(); ++i) {
        CWorkLine* arrow = listed.At(false, static_cast<int>(i));
        CNode* end = arrow != nullptr ? arrow->m_pToNode : nullptr;
        if (end == nullptr || end->m_bDeleted)
            continue;
        NetworkSupport::MarkDeleted(end);
        dummiesMove = DropDummiesOf(end) || dummiesMove;
    }
    for (INT_PTR j = 0; j < startSide.GetSize(); ++j) {
        CWorkLine* arrow = listed.At(true, static_cast<int>(j));
        CNode* start = arrow != nullptr ? arrow->m_pFromNode : nullptr;
        if (start == nullptr || start->m_bDeleted)
            continue;
        NetworkSupport::MarkDeleted(start);
        // In-lines first, then out-lines.
        for (INT_PTR k = start->m_arrInLines.GetSize() - 1; k >= 0; --k) {
            if (k < start->m_arrInLines.GetSize() && IsRelatLine(start->m_arrInLines.GetAt(k)))
                dummiesMove = DropDummy(start->m_arrInLines.GetAt(k)) || dummiesMove;
        }
        for (INT_PTR k = start->m_arrOutLines.GetSize() - 1; k >= 0; --k) {
            if (k < start->m_arrOutLines.GetSize() && IsRelatLine(start->m_arrOutLines.GetAt(k)))
                dummiesMove = DropDummy(start->m_arrOutLines.GetAt(k)) || dummiesMove;
        }
    }

    // The main project's kept rows answer the segment questions and are told
    // of every element placed here; other projects are scanned.
    NetworkRows* rows = NetworkRows::Of(project);
    std::optional<SpareVector<const CNode*>> madeNodes;
    if (rows != nullptr)
        madeNodes.emplace();
    std::vector<int> outRows;
    std::vector<int> inRows;
    // The works of the arrows the surviving nodes take, for their times. The
    // arrow of a work on both lists leaves one of them and arrives at
    // another, and its work is looked up once; the arrows and their codes
    // stay as they are through the loop below, so the codes are looked up
    // all at once before it. slots lists, in the order the loop attaches the
    // arrows, where each one's work is kept.
    SpareVector<const CWorkLine*> arrows;
    SpareVector<int> slots;
    {
        ArrowSlots known(project.m_arrLines.GetSize());
        for (INT_PTR n = 0; n < local.NodeCount(); ++n) {
            const typename Form::NodeRef node = local.NodeAt(n);
            if (!local.Survives(node))
                continue;
            for (const bool leaving : {true, false}) {
                local.ForEachWorkLine(node, leaving, [&](typename Form::WorkRef ref) {
                    const CWorkLine* arrow = local.RealArrow(ref, leaving, listed);
                    if (arrow == nullptr)
                        return;
                    int slot = known.Find(arrow->m_nId);
                    if (slot < 0 || (*arrows)[static_cast<size_t>(slot)] != arrow) {
                        slot = static_cast<int>(arrows->size());
                        arrows->push_back(arrow);
                        known.Note(arrow->m_nId, slot);
                    }
                    slots->push_back(slot);
                });
            }
        }
    }
    SpareVector<const CWork*> works;
    works->resize(arrows->size());
    WorkLookups::FindEach(
        project, arrows->size(), [&](size_t i) -> const CString& { return (*arrows)[i]->m_strWorkCode; },
        [&](size_t i, CWork* work) { (*works)[i] = work; });
    size_t nextAttached = 0;
    NodeTimes::KnownWorks leavingWorks;
    NodeTimes::KnownWorks arrivingWorks;
    // Attaches an arrow and, when the node's list took it, notes its work.
    auto attach = [&](CWorkLine* arrow, CLinePtrArray& list, NodeTimes::KnownWorks& noted, auto&& add) {
        if (nextAttached + Prefetch::kAhead < slots->size())
            NodeTimes::PrefetchTimes((*works)[static_cast<size_t>((*slots)[nextAttached + Prefetch::kAhead])]);
        const CWork* work = nullptr;
        const int slot = nextAttached < slots->size() ? (*slots)[nextAttached] : -1;
        if (slot >= 0 && (*arrows)[static_cast<size_t>(slot)] == arrow) {
            work = (*works)[static_cast<size_t>(slot)];
            ++nextAttached;
        } else {
            work = project.FindWork(arrow->m_strWorkCode);
        }
        const INT_PTR before = list.GetSize();
        add(arrow);
        if (list.GetSize() != before) {
            noted.lines.push_back(arrow);
            noted.works.push_back(work);
        }
    };
    for (INT_PTR n = 0; n < local.NodeCount(); ++n) {
        const typename Form::NodeRef node = local.NodeAt(n);
        if (!local.Survives(node))
            continue;
        auto* real = new CNode;
        real->m_pProject = &project;
        real->m_nId = static_cast<int>(project.m_arrNodes.GetSize());
        project.m_arrNodes.Add(real);
        outRows.clear();
        inRows.clear();
        leavingWorks.lines.clear();
        leavingWorks.works.clear();
        arrivingWorks.lines.clear();
        arrivingWorks.works.clear();
        local.ForEachWorkLine(node, true, [&](typename Form::WorkRef ref) {
            CWorkLine* arrow = local.RealArrow(ref, true, listed);
            if (arrow == nullptr)
                return;
            attach(arrow, real->m_arrOutLines, leavingWorks, [&](CLine* line) { real->AddOutLine(line); });
            if (arrow->m_bPlaced)
                outRows.push_back(arrow->m_nRow);
        });
        local.ForEachWorkLine(node, false, [&](typename Form::WorkRef ref) {
            CWorkLine* arrow = local.RealArrow(ref, false, listed);
            if (arrow == nullptr)
                return;
            attach(arrow, real->m_arrInLines, arrivingWorks, [&](CLine* line) { real->AddInLine(line); });
            if (arrow->m_bPlaced)
                inRows.push_back(arrow->m_nRow);
        });
        std::sort(outRows.begin(), outRows.end());
        std::sort(inRows.begin(), inRows.end());
        // The node keeps to a row its arrows already use: one shared by an
        // arriving and a leaving arrow if there is one.
        int row = 1;
        bool found = false;
        for (auto it = inRows.rbegin(); it != inRows.rend() && !found; ++it) {
            if (std::binary_search(outRows.begin(), outRows.end(), *it)) {
                row = *it;
                found = true;
            }
        }
        if (!found && !inRows.empty())
            row = inRows.front();
        else if (!found && !outRows.empty())
            row = outRows.front();
        NodeTimes::ComputeNodeTime(project, real, leavingWorks, arrivingWorks);
        if (scale != nullptr) {
            long long x = scale->DateToX(real->m_dtEvent, stagger, 0);
            if (stagger)
                x += scale->GetExtendOffset(real->m_dtEvent, real->m_nStaggerSlot);
            real->m_nX = SaturatedInt(x);
        }
        real->SetRow(row, s);
        real->m_bPlaced = 1;
        if (rows != nullptr)
            (*madeNodes)->push_back(real);
    }
    // Listed together, before any question or row insertion.
    if (rows != nullptr)
        rows->NoteNew(**madeNodes);

    std::optional<EditSupport::SegmentIndex> scanned;
    std::optional<RowSpanCache> spans;
    if (rows == nullptr) {
        scanned.emplace(project);
    } else {
        spans.emplace(*rows);
        // Every dummy asks about a row or a few: in a dense network most
        // rows are asked about.
        if (2 * static_cast<size_t>(local.LineCount()) >= rows->RowCount())
            spans->ListAll();
    }
    auto occupied = [&](int x1, int x2, int y) {
        return spans ? spans->Occupied(x1, x2, y) : scanned->Occupied(x1, x2, y);
    };
    // One empty row inserted in the root's diagram. The spans move with the
    // project's own rows; the rows kept for the project are asked for again,
    // as an insertion beyond what they can list forgets them. Rows kept for
    // the root itself insert the row as CBaseProject::InsertRows would after
    // asking for them, which would walk the order for shown sub-project
    // networks every time (see RowsAfterInsertion).
    auto insertRow = [&](int nRow) {
        if (spans && root == &project && rows->InsertRows(nRow, 1)) {
            assert(NetworkRows::Kept(project) == rows && rows->Matches(project));
            spans->RowsInserted(*rows, nRow, 1);
            return;
        }
        root->InsertRows(nRow, 1);
        if (scanned)
            scanned->Forget();
        if (spans) {
            rows = RowsAfterInsertion(project);
            if (rows == nullptr) {
                spans.reset();
                scanned.emplace(project);
            } else if (root == &project) {
                spans->RowsInserted(*rows, nRow, 1);
            } else {
                spans->Reset(*rows);
            }
        }
    };
    DummyAttachment attachment(project);
    for (INT_PTR l = 0; l < local.LineCount(); ++l) {
        const auto dummy = local.LiveDummy(l);
        if (dummy == nullptr)
            continue;
        const int type = Form::TypeOf(dummy);
        const bool fromFinish = type == relationFS || type == relationFF;
        const bool toStart = type == relationFS || type == relationSS;
        CNode* from = nullptr;
        CNode* to = nullptr;
        if (const CWorkLine* arrow = local.RealArrow(local.FirstWorkLineAt(dummy, true, !fromFinish), !fromFinish, listed))
            from = fromFinish ? arrow->m_pToNode : arrow->m_pFromNode;
        if (const CWorkLine* arrow = local.RealArrow(local.FirstWorkLineAt(dummy, false, toStart), toStart, listed))
            to = toStart ? arrow->m_pFromNode : arrow->m_pToNode;
        if (from == nullptr || to == nullptr)
            continue;

        auto* real = new CRelatLine;
        real->m_pProject = &project;
        real->m_nType = type;
        real->m_spanLag = Form::LagOf(dummy);
        real->m_nId = static_cast<int>(project.m_arrLines.GetSize());
        project.m_arrLines.Add(real);
        local.TakeRecords(dummy, real);
        attachment.Attach(from, to, real);
        // The compaction renumbers only lines whose id changes; a dummy that
        // keeps its id would leave its relations without their arrow.
        if (!dummiesMove)
            PointRelationsAt(project, real);

        if (from->m_nY == to->m_nY && from->m_nX == to->m_nX) {
            real->m_nY = from->m_nY;
            real->m_nRow = from->m_nRow;
        } else if (from->m_nY == to->m_nY) {
            if (!occupied(from->m_nX, to->m_nX, from->m_nY)) {
                real->m_nY = from->m_nY;
                real->m_nRow = from->m_nRow;
            } else {
                if (occupied(from->m_nX, to->m_nX, to->m_nY + s) && root != nullptr)
                    insertRow(to->m_nRow + 1);
                real->m_nY = from->m_nY + s;
                real->m_nRow = from->m_nRow + 1;
            }
        } else if (from->m_nX == to->m_nX) {
            real->m_nRow = (from->m_nRow + to->m_nRow) / 2;
            real->m_nY = real->m_nRow * s;
        } else {
            const int lo = std::min(from->m_nY, to->m_nY);
            const int hi = std::max(from->m_nY, to->m_nY);
            int y = lo + s;
            while (y < hi && occupied(from->m_nX, to->m_nX, y))
                y += s;
            if (y >= hi) {
                y = lo + s;
                if (root != nullptr)
                    insertRow(y / s);
            }
            real->m_nY = y;
            real->m_nRow = y / s;
        }
        real->m_bPlaced = 1;
        if (rows != nullptr) {
            rows->NoteNew(real);
            spans->Add(real);
        } else {
            scanned->Add(real);
        }
    }
}


} // namespace

void CBaseProject::CollectAffectedWorks(CNode* pNodeA, CNode* pNodeB, CWorkPtrArray& finishSide,
                                        CWorkPtrArray& startSide)
{
    AffectedWorkCollection(*this, finishSide, startSide).Collect(pNodeA, pNodeB);
}

void CBaseProject::RegenerateNetwork(CWorkPtrArray& finishSide, CWorkPtrArray& startSide)
{
    if (finishSide.GetSize() == 0 && startSide.GetSize() == 0)
        return;
    LocalNetwork local(finishSide, startSide);
    local.Reduce();
    IndexForm form(local);
    Install(*this, finishSide, startSide, form);
}

void CBaseProject::ReduceDummies(CLineArray& lines, CNodeArray& nodes)
{
    (void)lines;
    bool changed = true;
    while (changed) {
        changed = false;
        for (INT_PTR n = 0; n < nodes.GetSize(); ++n) {
            CNode* node = nodes.GetAt(n);
            if (node->m_bDeleted || !node->m_bMergeable)
                continue;

            // Rule 1: the node's only way out is a zero-lag FS dummy; its
            // arriving arrows end at the dummy's target instead.
            if (node->GetOutLineCount() == 1) {
                CLine* only = node->m_arrOutLines.GetAt(0);
                const CRelatLine* relat = AsRelat(only);
                if (relat != nullptr && relat->m_nType == relationFS && IsZeroLag(relat->m_spanLag)) {
                    CNode* target = only->m_pToNode;
                    NetworkSupport::MarkDeleted(node);
                    NetworkSupport::MarkDeleted(only);
                    for (INT_PTR i = 0; i < node->GetInLineCount(); ++i)
                        target->AddInLine(node->m_arrInLines.GetAt(i));
                    node->m_arrInLines.RemoveAll();
                    node->m_arrOutLines.RemoveAll();
                    target->RemoveInLine(only->m_nId);
                    changed = true;
                    continue;
                }
            }
            // Rule 2: the mirror on the only way in.
            if (node->GetInLineCount() == 1) {
                CLine* only = node->m_arrInLines.GetAt(0);
                const CRelatLine* relat = AsRelat(only);
                if (relat != nullptr && relat->m_nType == relationFS && IsZeroLag(relat->m_spanLag)) {
                    CNode* source = only->m_pFromNode;
                    NetworkSupport::MarkDeleted(node);
                    NetworkSupport::MarkDeleted(only);
                    for (INT_PTR i = 0; i < node->GetOutLineCount(); ++i)
                        source->AddOutLine(node->m_arrOutLines.GetAt(i));
                    node->m_arrInLines.RemoveAll();
                    node->m_arrOutLines.RemoveAll();
                    source->RemoveOutLine(only->m_nId);
                    changed = true;
                    continue;
                }
            }
            // Rule 3: twins with the same dummies coming in.
            if (node->AllInLinesAreRelations()) {
                changed = FoldTwins(nodes, n, true) || changed;
                continue;
            }
            // Rules 4 and 5: twins with the same dummies going out, then a
            // successor start folded into the node.
            if (node->AllOutLinesAreRelations()) {
                changed = FoldTwins(nodes, n, false) || changed;
                changed = FoldSuccessorStart(node) || changed;
            }
        }
    }
}

void CBaseProject::InstallLocalNetwork(CWorkPtrArray& finishSide, CWorkPtrArray& startSide, CLineArray& lines,
                                       CNodeArray& nodes)
{
    ObjectForm form{lines, nodes, IndexByCode(finishSide), IndexByCode(startSide)};
    Install(*this, finishSide, startSide, form);
}

void CBaseProject::CompactNetwork(CLineArray& lines, CNodeArray& nodes)
{
    // One sweep per array keeps the survivors' order, as removing the
    // flagged ones from the back one by one would, and renumbers each
    // survivor as it moves down: the renumbering of one element reads no
    // other element of its array, so doing it in the same sweep (in the
    // same order) ends alike, with every element visited once. On the
    // project's own arrays the sweep begins where they were first flagged
    // since their last compaction: every element before keeps its place
    // and its id.
    const bool own = &lines == &m_arrLines && &nodes == &m_arrNodes;
    // Destroyed elements leave the kept rows; elements of other arrays were
    // never listed.
    NetworkRows* rows = own ? NetworkRows::Kept(*this) : nullptr;
    INT_PTR kept = own ? m_networkDeletions.NodeSweepStart(nodes.GetSize()) : 0;
    INT_PTR firstLine = own ? m_networkDeletions.LineSweepStart(lines.GetSize()) : 0;
    // Arrays shifted behind the record's back (an element inserted or
    // removed in front) are swept whole.
    if (kept > 0 && (nodes.GetAt(kept - 1)->m_nId != kept - 1 || nodes.GetAt(kept - 1)->m_bDeleted))
        kept = 0;
    if (firstLine > 0 && (lines.GetAt(firstLine - 1)->m_nId != firstLine - 1 || lines.GetAt(firstLine - 1)->m_bDeleted))
        firstLine = 0;
#ifndef NDEBUG
    // An element flagged without NetworkSupport::MarkDeleted would be kept.
    for (INT_PTR i = 0; i < kept; ++i)
        assert(!nodes.GetAt(i)->m_bDeleted && nodes.GetAt(i)->m_nId == i);
    for (INT_PTR i = 0; i < firstLine; ++i)
        assert(!lines.GetAt(i)->m_bDeleted && lines.GetAt(i)->m_nId == i);
#endif
    // The destroyed elements leave the kept rows all at once, and when they
    // are many the rows list the survivors again instead: until then they
    // stay, in the order they were found, and are deleted in that order.
    std::optional<SpareVector<CNode*>> destroyedNodes;
    std::optional<SpareVector<CLine*>> destroyedLines;
    if (rows != nullptr) {
        destroyedNodes.emplace();
        destroyedLines.emplace();
    }
    // The sweeps wait for every element they pass, and the lines of every
    // node they renumber, each scattered on the heap: they ask for them some
    // elements ahead.
    const INT_PTR nodeCount = nodes.GetSize();
    for (INT_PTR i = kept; i < nodeCount; ++i) {
        PrefetchNodeAhead(nodes, i, nodeCount);
        CNode* node = nodes.GetAt(i);
        if (node->m_bDeleted) {
            if (rows != nullptr)
                (*destroyedNodes)->push_back(node);
            else
                delete node;
            continue;
        }
        const INT_PTR at = kept++;
        nodes.SetAt(at, node);
        if (node->m_nId == at)
            continue;
        node->m_nId = static_cast<int>(at);
        for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k) {
            node->m_arrOutLines.GetAt(k)->m_pFromNode = node;
            node->m_arrOutLines.GetAt(k)->m_nFromId = static_cast<int>(at);
        }
        for (INT_PTR k = 0; k < node->GetInLineCount(); ++k) {
            node->m_arrInLines.GetAt(k)->m_pToNode = node;
            node->m_arrInLines.GetAt(k)->m_nToId = static_cast<int>(at);
        }
    }
    nodes.SetSize(kept);

    kept = firstLine;
    const INT_PTR lineCount = lines.GetSize();
    MovedLines moved;
    for (INT_PTR i = kept; i < lineCount; ++i) {
        if (i + Prefetch::kAhead < lineCount)
            PrefetchLine(lines.GetAt(i + Prefetch::kAhead));
        CLine* line = lines.GetAt(i);
        if (line->m_bDeleted) {
            if (rows != nullptr)
                (*destroyedLines)->push_back(line);
            else
                delete line;
            continue;
        }
        const INT_PTR at = kept++;
        lines.SetAt(at, line);
        if (line->m_nId == at)
            continue;
        line->m_nId = static_cast<int>(at);
        moved.Add(line);
    }
    lines.SetSize(kept);
    moved.PointWorksAndRelations(*this);
    if (rows != nullptr) {
        rows->DropFlagged(**destroyedNodes, **destroyedLines);
        for (CNode* node : **destroyedNodes)
            delete node;
        for (CLine* line : **destroyedLines)
            delete line;
    }
    if (own)
        m_networkDeletions.Compacted(nodes.GetSize(), lines.GetSize());
}

void CBaseProject::MergeStartEndNodes()
{
    if (m_arrNodes.GetSize() == 0)
        return;
    std::vector<CNode*> starts;
    std::vector<CNode*> ends;
    for (INT_PTR i = 0; i < m_arrNodes.GetSize(); ++i) {
        CNode* node = m_arrNodes.GetAt(i);
        if (node->GetInLineCount() == 0)
            starts.push_back(node);
        if (node->GetOutLineCount() == 0)
            ends.push_back(node);
    }
    for (size_t i = 1; i < starts.size(); ++i) {
        CNode* node = starts[i];
        NetworkSupport::MarkDeleted(node);
        for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k)
            starts.front()->AddOutLine(node->m_arrOutLines.GetAt(k));
        node->m_arrOutLines.RemoveAll();
    }
    // A node without any line is both a start and an end node. Such a node
    // neither takes the ends' arrows once it was folded into the start, nor
    // is folded away after it took the starts' arrows: either way arrows
    // would be left on a destroyed node.
    ends.erase(std::remove_if(ends.begin(), ends.end(),
                              [](const CNode* node) { return node->m_bDeleted || node->GetOutLineCount() != 0; }),
               ends.end());
    if (ends.size() >= 2) {
        for (size_t i = 1; i < ends.size(); ++i) {
            CNode* node = ends[i];
            NetworkSupport::MarkDeleted(node);
            for (INT_PTR k = 0; k < node->GetInLineCount(); ++k)
                ends.front()->AddInLine(node->m_arrInLines.GetAt(k));
            node->m_arrInLines.RemoveAll();
        }
    }
    CompactNetwork(m_arrLines, m_arrNodes);
}

void CBaseProject::ComputeNodeTime(CNode* pNode)
{
    NodeTimes::ComputeNodeTime(*this, pNode);
}

namespace {

// Depth first from a node through the dummies of the two followed types,
// backwards over in-lines or forwards over out-lines, each step taking the
// dummy's own type and lag; the stack holds what the recursion would. Every
// work arrow met is handed to addWork with the type and lag in force there.
template <class AddWork>
void WalkDummiesFromNode(const CNode* start, bool backward, int followA, int followB, int nType,
                         const COleDateTimeSpan& lag, AddWork addWork)
{
    struct Frame {
        const CNode* node;
        int type;
        COleDateTimeSpan lag;
        INT_PTR next;
    };
    std::vector<Frame> stack{{start, nType, lag, 0}};
    std::unordered_set<const CNode*> onPath{start};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const INT_PTR count = backward ? frame.node->GetInLineCount() : frame.node->GetOutLineCount();
        if (frame.next >= count) {
            onPath.erase(frame.node);
            stack.pop_back();
            continue;
        }
        const CLine* line = (backward ? frame.node->m_arrInLines : frame.node->m_arrOutLines).GetAt(frame.next++);
        if (IsWorkLine(line)) {
            addWork(static_cast<const CWorkLine*>(line)->m_strWorkCode, frame.type, frame.lag);
        } else if (const CRelatLine* relat = AsRelat(const_cast<CLine*>(line))) {
            const CNode* next = backward ? line->m_pFromNode : line->m_pToNode;
            // A loop of dummies (only in a damaged network) is not followed.
            if ((relat->m_nType == followA || relat->m_nType == followB) && next != nullptr &&
                onPath.insert(next).second)
                stack.push_back({next, relat->m_nType, relat->m_spanLag, 0});
        }
    }
}

} // namespace

void CBaseProject::AddPredecessorsFromNode(int nNodeIndex, CPreRelatArray& list, int nType,
                                           const COleDateTimeSpan& lag)
{
    if (nNodeIndex < 0 || nNodeIndex >= m_arrNodes.GetSize())
        return;
    WalkDummiesFromNode(m_arrNodes.GetAt(nNodeIndex), true, relationFS, relationSS, nType, lag,
                        [&](const CString& code, int type, const COleDateTimeSpan& span) {
                            if (CWork* work = FindWork(code))
                                list.Add(new CPreRelat(work, type, span));
                        });
}

void CBaseProject::AddSuccessorsFromNode(int nNodeIndex, CPosRelatArray& list, int nType,
                                         const COleDateTimeSpan& lag)
{
    if (nNodeIndex < 0 || nNodeIndex >= m_arrNodes.GetSize())
        return;
    WalkDummiesFromNode(m_arrNodes.GetAt(nNodeIndex), false, relationFS, relationFF, nType, lag,
                        [&](const CString& code, int type, const COleDateTimeSpan& span) {
                            if (CWork* work = FindWork(code))
                                list.Add(new CPosRelat(work, type, span));
                        });
}

CWork* CBaseProject::FindWorkInList(const CString& strCode, const CWorkPtrArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list.GetAt(i)->m_strCode == strCode)
            return list.GetAt(i);
    }
    return nullptr;
}

void CBaseProject::GetWorkingPeriods(const COleDateTime& start, const COleDateTime& end, CTimePeriodArray& periods,
                                     const CString& strCalendarCode, BOOL bByHours) const
{
    const CCalendarData* calendar = FindCalendar(strCalendarCode);
    if (calendar == nullptr)
        return;
    // The calendar replaces its array's contents; here they are appended.
    CTimePeriodArray found;
    calendar->GetWorkingPeriods(start, end, found, bByHours);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        periods.Add(found.GetAt(i));
    found.RemoveAll();
}

void CBaseProject::TransferDatesToNetwork()
{
    NodeTimes::ComputeAllNodeTimes(*this);
    for (INT_PTR i = 0; i < m_arrWorkOrder.GetSize(); ++i) {
        NodeTimes::PrefetchWorkOrder(*this, i);
        CWork* work = m_arrWorkOrder.GetAt(i);
        if (work->IsKindOf(RUNTIME_CLASS(CChildProject))) {
            auto* child = static_cast<CChildProject*>(work);
            if (child->IsExpanded())
                child->GetSubProject()->TransferDatesToNetwork();
        }
        if (CWorkLine* arrow = ArrowOf(*this, work)) {
            arrow->m_dtEarlyStart = work->m_time.m_dtEarlyStart;
            arrow->m_dtEarlyFinish = work->m_time.m_dtEarlyFinish;
        }
    }
}
