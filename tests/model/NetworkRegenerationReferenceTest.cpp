// The local regeneration of the arrow network against its plain form: the
// collection with node and code sets, a local network of CNode and CLine
// objects reduced by CBaseProject::ReduceDummies (which tries every later
// node for a twin), and the installation reading those objects. Random
// networks are grown and edited in step in two projects, one through each
// form, and after every step the two networks must be the same in every
// field, in the order of every line list and record list, and in the line
// indices the works and relations keep.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/EditSupport.h"
#include "engine/LocalNetwork.h"
#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "tests/support/NetworkTestDriver.h"

namespace {

using NetworkSupport::IsZeroLag;
using NetworkSupport::Key;

bool IsWorkLine(const CLine* line)
{
    return line != nullptr && line->IsKindOf(RUNTIME_CLASS(CWorkLine));
}

bool IsRelatLine(const CLine* line)
{
    return line != nullptr && line->IsKindOf(RUNTIME_CLASS(CRelatLine));
}

// Null comes back for a null line as well as for a work line, so a caller needs one test of the
// result before it reads the type or the records.
CRelatLine* AsRelat(CLine* line)
{
    return IsRelatLine(line) ? static_cast<CRelatLine*>(line) : nullptr;
}

// The work keeps the position of its arrow in m_arrLines. An index outside the array, or one where
// a line of another kind stands, gives null, so callers treat a work with no arrow and a stale
// index alike and skip it.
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

// The record pointers change lists and the source is left empty, so no record is listed by two
// lines. The test for the same line is needed: the loop reads the size again on every turn, and
// appending a list to itself would not end.
void MoveRecords(CRelatLine* from, CRelatLine* to)
{
    if (from == nullptr || to == nullptr || from == to)
        return;
    for (INT_PTR i = 0; i < from->m_arrRecords.GetSize(); ++i)
        to->m_arrRecords.Add(from->m_arrRecords.GetAt(i));
    from->m_arrRecords.RemoveAll();
}

// Works back from the records to the relations they stand for: the predecessor is found by code
// and its successor list is searched. The line must already have its final m_nId and its records,
// because both are read here. Records whose predecessor is not found are passed over.
void PointRelationsAt(CBaseProject& project, const CRelatLine* relat)
{
    for (INT_PTR r = 0; r < relat->m_arrRecords.GetSize(); ++r) {
        const CRelatRec* record = relat->m_arrRecords.GetAt(r);
        CWork* predecessor = project.FindWork(record->m_strPredecessorCode);
        if (predecessor == nullptr)
            continue;
        for (INT_PTR k = 0; k < predecessor->m_arrSuccessors.GetSize(); ++k) {
            CPosRelat* relation = predecessor->m_arrSuccessors.GetAt(k);
            // Two works may be joined by more than one relation, so the code alone does not settle
            // the match. With an FS of lag 0 and an FS of lag 1 between the same works, a line of
            // lag 0 takes over the first and leaves the index of the second as it was.
            if (relation->m_strWorkCode == record->m_strSuccessorCode && relation->m_nType == relat->m_nType &&
                relation->m_spanLag.m_status == relat->m_spanLag.m_status &&
                relation->m_spanLag.m_span == relat->m_spanLag.m_span)
                relation->m_nRelatLineIndex = relat->m_nId;
        }
    }
}

// The searches of the collection, recursive as the rules read.
class PlainCollection {
public:
    // Works already on the lists enter the code sets first. A collection for a later pair of nodes
    // therefore adds to what earlier pairs found without listing a code again, while its visited
    // sets start empty and it walks the network afresh.
    PlainCollection(CBaseProject& project, CWorkPtrArray& finishSide, CWorkPtrArray& startSide)
        : m_project(project), m_finish(finishSide), m_start(startSide)
    {
        for (INT_PTR i = 0; i < m_finish.GetSize(); ++i)
            m_finishCodes.insert(Key(m_finish.GetAt(i)->m_strCode));
        for (INT_PTR i = 0; i < m_start.GetSize(); ++i)
            m_startCodes.insert(Key(m_start.GetAt(i)->m_strCode));
    }

    // Gathers the works that finish at this node or at nodes joined to it by dummies. The node is
    // marked before any recursion, which ends the walk on cycles and on nodes reached by two ways.
    void FinishSearch(CNode* node)
    {
        if (node == nullptr || !m_finishVisited.insert(node->m_nId).second)
            return;
        for (INT_PTR i = 0; i < node->m_arrInLines.GetSize(); ++i) {
            CLine* line = node->m_arrInLines.GetAt(i);
            // FS and FF dummies leave the finish of their predecessor, so going back along them
            // reaches another node where works end. SF and SS dummies leave a start and are not
            // followed backwards here.
            if (IsWorkLine(line))
                AddWork(static_cast<CWorkLine*>(line), true);
            else if (const CRelatLine* relat = AsRelat(line);
                     relat != nullptr && (relat->m_nType == relationFS || relat->m_nType == relationFF))
                FinishSearch(line->m_pFromNode);
        }
        // Forwards every relation line is followed whatever its type, unlike the backward step
        // above.
        for (INT_PTR i = 0; i < node->m_arrOutLines.GetSize(); ++i) {
            if (IsRelatLine(node->m_arrOutLines.GetAt(i)))
                FinishSearch(node->m_arrOutLines.GetAt(i)->m_pToNode);
        }
    }

    // The mirror of FinishSearch, with its own visited set, so a node may be walked once by each
    // of the two searches. Works that leave the node go to the start side.
    void StartSearch(CNode* node)
    {
        if (node == nullptr || !m_startVisited.insert(node->m_nId).second)
            return;
        for (INT_PTR i = 0; i < node->m_arrOutLines.GetSize(); ++i) {
            CLine* line = node->m_arrOutLines.GetAt(i);
            // FS and SS dummies lead to the start of their successor, so going forward along them
            // reaches another node where works begin. FF and SF dummies end at a finish and are
            // left out.
            if (IsWorkLine(line))
                AddWork(static_cast<CWorkLine*>(line), false);
            else if (const CRelatLine* relat = AsRelat(line);
                     relat != nullptr && (relat->m_nType == relationFS || relat->m_nType == relationSS))
                StartSearch(line->m_pToNode);
        }
        for (INT_PTR i = 0; i < node->m_arrInLines.GetSize(); ++i) {
            if (IsRelatLine(node->m_arrInLines.GetAt(i)))
                StartSearch(node->m_arrInLines.GetAt(i)->m_pFromNode);
        }
    }

    // The order of these four searches sets the order of the two lists, and the lists set the
    // numbers of the local nodes and lines. Another order could find the same works and still give
    // networks that differ in their images.
    void Collect(CNode* a, CNode* b)
    {
        FinishSearch(a);
        StartSearch(a);
        StartSearch(b);
        FinishSearch(b);
        // Repeats until a full pass adds no work to either list. It must end, since a code enters
        // a side at most once and the project has a finite number of works.
        for (;;) {
            const INT_PTR finishCount = m_finish.GetSize();
            const INT_PTR startCount = m_start.GetSize();
            // The size is read again on every turn, so a work added during the pass is handled in
            // the same pass. The end node of a finish-side work is searched for works that start
            // there, and the start node of a start-side work for works that finish there.
            for (INT_PTR i = 0; i < m_finish.GetSize(); ++i) {
                if (const CWorkLine* arrow = ArrowOf(m_project, m_finish.GetAt(i)))
                    StartSearch(arrow->m_pToNode);
            }
            for (INT_PTR i = 0; i < m_start.GetSize(); ++i) {
                if (const CWorkLine* arrow = ArrowOf(m_project, m_start.GetAt(i)))
                    FinishSearch(arrow->m_pFromNode);
            }
            if (m_finish.GetSize() == finishCount && m_start.GetSize() == startCount)
                break;
        }
    }

private:
    // A line whose code finds no work in the project is ignored. The set decides whether the code
    // is new to that side, and the list keeps the works in the order they were first met; one work
    // may stand on both sides.
    void AddWork(const CWorkLine* line, bool finishSide)
    {
        CWork* work = m_project.FindWork(line->m_strWorkCode);
        if (work == nullptr)
            return;
        auto& codes = finishSide ? m_finishCodes : m_startCodes;
        if (codes.insert(Key(work->m_strCode)).second)
            (finishSide ? m_finish : m_start).Add(work);
    }

    CBaseProject& m_project;
    CWorkPtrArray& m_finish;
    CWorkPtrArray& m_start;
    std::unordered_set<std::string> m_finishCodes;
    std::unordered_set<std::string> m_startCodes;
    // Node ids already walked, kept apart for the two searches because they follow different lines
    // out of the same node.
    std::unordered_set<int> m_finishVisited;
    std::unordered_set<int> m_startVisited;
};

// Gives the first work of the code, or null. With repeated codes the earlier entry wins, which
// matters to the installation because it finds its arrows through this search.
CWork* FindInList(const CWorkPtrArray& list, const CString& code)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list.GetAt(i)->m_strCode == code)
            return list.GetAt(i);
    }
    return nullptr;
}

const CWorkLine* FirstWorkLine(const CLinePtrArray& lines)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (IsWorkLine(lines.GetAt(i)))
            return static_cast<const CWorkLine*>(lines.GetAt(i));
    }
    return nullptr;
}

// The line stays in its array with the deleted flag set and is taken out of the lists of both its
// end nodes. Those lists get shorter, so a caller that walks one of them must allow for it.
void DropDummy(CLine* line)
{
    line->m_bDeleted = 1;
    if (line->m_pFromNode != nullptr)
        line->m_pFromNode->RemoveOutLine(line->m_nId);
    if (line->m_pToNode != nullptr)
        line->m_pToNode->RemoveInLine(line->m_nId);
}

// The installation, reading the local CNode and CLine objects.
void PlainInstall(CBaseProject& project, CWorkPtrArray& finishSide, CWorkPtrArray& startSide, CLineArray& lines,
                  CNodeArray& nodes)
{
    const int s = NetworkSupport::LayerSpacingOf(project);
    CVelkoryject* root = NetworkSupport::RootOf(project);
    CCalendar* scale = project.GetTimeScale();
    const BOOL stagger = NetworkSupport::StaggerOf(project);

    // First step: the old nodes where finish-side works end are marked deleted and lose their
    // dummies. Work lines are left in place, since the arrows themselves are kept and get new end
    // nodes below.
    for (INT_PTR i = 0; i < finishSide.GetSize(); ++i) {
        CWorkLine* arrow = ArrowOf(project, finishSide.GetAt(i));
        CNode* end = arrow != nullptr ? arrow->m_pToNode : nullptr;
        // Several works may end at one node. The first of them clears it, and the flag makes the
        // others pass on.
        if (end == nullptr || end->m_bDeleted)
            continue;
        end->m_bDeleted = 1;
        // DropDummy removes an entry from the very list being walked, so the index runs down from
        // the end and is checked against the present size before it is used.
        for (INT_PTR k = end->m_arrOutLines.GetSize() - 1; k >= 0; --k) {
            if (k < end->m_arrOutLines.GetSize() && IsRelatLine(end->m_arrOutLines.GetAt(k)))
                DropDummy(end->m_arrOutLines.GetAt(k));
        }
        for (INT_PTR k = end->m_arrInLines.GetSize() - 1; k >= 0; --k) {
            if (k < end->m_arrInLines.GetSize() && IsRelatLine(end->m_arrInLines.GetAt(k)))
                DropDummy(end->m_arrInLines.GetAt(k));
        }
    }
    // The same clearing for the nodes where start-side works begin. A node already cleared through
    // the finish side has its flag set and is skipped.
    for (INT_PTR j = 0; j < startSide.GetSize(); ++j) {
        CWorkLine* arrow = ArrowOf(project, startSide.GetAt(j));
        CNode* start = arrow != nullptr ? arrow->m_pFromNode : nullptr;
        if (start == nullptr || start->m_bDeleted)
            continue;
        start->m_bDeleted = 1;
        for (INT_PTR k = start->m_arrInLines.GetSize() - 1; k >= 0; --k) {
            if (k < start->m_arrInLines.GetSize() && IsRelatLine(start->m_arrInLines.GetAt(k)))
                DropDummy(start->m_arrInLines.GetAt(k));
        }
        for (INT_PTR k = start->m_arrOutLines.GetSize() - 1; k >= 0; --k) {
            if (k < start->m_arrOutLines.GetSize() && IsRelatLine(start->m_arrOutLines.GetAt(k)))
                DropDummy(start->m_arrOutLines.GetAt(k));
        }
    }

    // Second step: one real node for each local node that is still there and may be merged. The
    // other ends of the arrows are marked as not mergeable in the local network; their real nodes
    // are outside this change and stay as they are.
    for (INT_PTR n = 0; n < nodes.GetSize(); ++n) {
        const CNode* local = nodes.GetAt(n);
        if (local->m_bDeleted || !local->m_bMergeable)
            continue;
        auto* real = new CNode;
        real->m_pProject = &project;
        // The id is taken before the node is added, so it equals the position the node gets in
        // m_arrNodes.
        real->m_nId = static_cast<int>(project.m_arrNodes.GetSize());
        project.m_arrNodes.Add(real);
        std::vector<int> outRows;
        std::vector<int> inRows;
        for (INT_PTR k = 0; k < local->GetOutLineCount(); ++k) {
            const CLine* line = local->m_arrOutLines.GetAt(k);
            if (!IsWorkLine(line))
                continue;
            CWorkLine* arrow =
                ArrowOf(project, FindInList(startSide, static_cast<const CWorkLine*>(line)->m_strWorkCode));
            if (arrow == nullptr)
                continue;
            real->AddOutLine(arrow);
            if (arrow->m_bPlaced)
                outRows.push_back(arrow->m_nRow);
        }
        for (INT_PTR k = 0; k < local->GetInLineCount(); ++k) {
            const CLine* line = local->m_arrInLines.GetAt(k);
            if (!IsWorkLine(line))
                continue;
            CWorkLine* arrow =
                ArrowOf(project, FindInList(finishSide, static_cast<const CWorkLine*>(line)->m_strWorkCode));
            if (arrow == nullptr)
                continue;
            real->AddInLine(arrow);
            if (arrow->m_bPlaced)
                inRows.push_back(arrow->m_nRow);
        }
        // Sorting lets the search below start at the highest row, and makes front() the lowest row
        // when no row is common.
        std::sort(outRows.begin(), outRows.end());
        std::sort(inRows.begin(), inRows.end());
        // The row is the highest one that has both an incoming and an outgoing placed arrow, so
        // one arrow can run straight on into the other. Incoming rows 2, 4, 5 and outgoing 1, 4, 5
        // give 5; incoming 2, 5 and outgoing 3 share none and give 2. Without incoming rows the
        // lowest outgoing row is taken, and with no placed arrow at all row 1.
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
        // The x below is read from the event date, so the time of the node has to be computed
        // first. Without a time scale the x is left as the new node has it.
        project.ComputeNodeTime(real);
        if (scale != nullptr) {
            real->m_nX = scale->DateToX(real->m_dtEvent, stagger, 0);
            if (stagger)
                real->m_nX += scale->GetExtendOffset(real->m_dtEvent, real->m_nStaggerSlot);
        }
        real->SetRow(row, s);
        real->m_bPlaced = 1;
        NetworkRows::Forget(project);
    }

    // The segment test as the rows section states it: every placed arrow.
    auto occupied = [&](int x1, int x2, int y) { return project.IsSegmentOccupied(x1, x2, y) != FALSE; };
    // Third step: the dummies that outlived the reduction become real lines. It has to follow the
    // second step, because the ends are found through the arrows and those must already hang on
    // the new nodes.
    for (INT_PTR l = 0; l < lines.GetSize(); ++l) {
        CRelatLine* local = AsRelat(lines.GetAt(l));
        if (local == nullptr || local->m_bDeleted)
            continue;
        const int type = local->m_nType;
        // The type tells which end of the work a dummy touches. FS runs from finish to start, FF
        // from finish to finish, SS from start to start, and SF from start to finish.
        const bool fromFinish = type == relationFS || type == relationFF;
        const bool toStart = type == relationFS || type == relationSS;
        CNode* from = nullptr;
        CNode* to = nullptr;
        // Local nodes keep no link to the real ones, so a work serves as the bridge: the first
        // arrow that ends or begins at the local node gives a code, and the real arrow of that
        // code gives the node. Any arrow of a merged node would do, since they were all attached
        // to the same new node.
        if (local->m_pFromNode != nullptr) {
            const CWorkLine* via = FirstWorkLine(fromFinish ? local->m_pFromNode->m_arrInLines
                                                            : local->m_pFromNode->m_arrOutLines);
            if (via != nullptr) {
                const CWorkLine* arrow =
                    ArrowOf(project, FindInList(fromFinish ? finishSide : startSide, via->m_strWorkCode));
                if (arrow != nullptr)
                    from = fromFinish ? arrow->m_pToNode : arrow->m_pFromNode;
            }
        }
        if (local->m_pToNode != nullptr) {
            const CWorkLine* via =
                FirstWorkLine(toStart ? local->m_pToNode->m_arrOutLines : local->m_pToNode->m_arrInLines);
            if (via != nullptr) {
                const CWorkLine* arrow =
                    ArrowOf(project, FindInList(toStart ? startSide : finishSide, via->m_strWorkCode));
                if (arrow != nullptr)
                    to = toStart ? arrow->m_pFromNode : arrow->m_pToNode;
            }
        }
        // A dummy with an end that cannot be traced is not installed, and its records stay with
        // the local line.
        if (from == nullptr || to == nullptr)
            continue;

        auto* real = new CRelatLine;
        real->m_pProject = &project;
        real->m_nType = type;
        real->m_spanLag = local->m_spanLag;
        // The order matters from here: the id must be the position in m_arrLines, and the records
        // must have been moved, before PointRelationsAt writes that id into the relations named by
        // the records.
        real->m_nId = static_cast<int>(project.m_arrLines.GetSize());
        project.m_arrLines.Add(real);
        MoveRecords(local, real);
        from->AddOutLine(real);
        to->AddInLine(real);
        PointRelationsAt(project, real);

        // With both ends at the same point the line has no length, so it takes the row of its ends
        // and no test for occupied space is made.
        if (from->m_nY == to->m_nY && from->m_nX == to->m_nX) {
            real->m_nY = from->m_nY;
            real->m_nRow = from->m_nRow;
        } else if (from->m_nY == to->m_nY) {
            // A level dummy lies in the row of its nodes if no arrow is in the way, and otherwise
            // in the next row. If that row is taken as well, a new row is inserted there first.
            if (!occupied(from->m_nX, to->m_nX, from->m_nY)) {
                real->m_nY = from->m_nY;
                real->m_nRow = from->m_nRow;
            } else {
                if (occupied(from->m_nX, to->m_nX, to->m_nY + s) && root != nullptr)
                    root->InsertRows(to->m_nRow + 1, 1);
                real->m_nY = from->m_nY + s;
                real->m_nRow = from->m_nRow + 1;
            }
        } else if (from->m_nX == to->m_nX) {
            // A vertical dummy takes the middle row, rounded down by the integer division: rows 2
            // and 5 give row 3.
            real->m_nRow = (from->m_nRow + to->m_nRow) / 2;
            real->m_nY = real->m_nRow * s;
        } else {
            // The rows strictly between the two ends are tried from the lowest y upwards. With s
            // of 10 and ends at 20 and 50, the tries are 30 and 40. If both are taken, y reaches
            // 50, goes back to 30, and a row is inserted at row 3. Ends in neighbouring rows leave
            // nothing to try and go straight to the insertion.
            const int lo = std::min(from->m_nY, to->m_nY);
            const int hi = std::max(from->m_nY, to->m_nY);
            int y = lo + s;
            while (y < hi && occupied(from->m_nX, to->m_nX, y))
                y += s;
            if (y >= hi) {
                y = lo + s;
                if (root != nullptr)
                    root->InsertRows(y / s, 1);
            }
            real->m_nY = y;
            real->m_nRow = y / s;
        }
        real->m_bPlaced = 1;
        NetworkRows::Forget(project);
    }
}

// The local network of the two lists as CNode and CLine objects, one node
// pair per work and one dummy per FS and FF successor of a finish-side work
// and per SF and SS successor of a start-side work.
void BuildPlainLocal(CBaseProject* project, const CWorkPtrArray& finishSide, const CWorkPtrArray& startSide,
                     CLineArray& lines, CNodeArray& nodes)
{
    const INT_PTR f = finishSide.GetSize();
    const INT_PTR s = startSide.GetSize();
    for (INT_PTR i = 0; i < 2 * (f + s); ++i) {
        auto* node = new CNode;
        node->m_pProject = project;
        node->m_nId = static_cast<int>(i);
        nodes.Add(node);
    }
    std::unordered_map<std::string, CWorkLine*> finishArrows;
    std::unordered_map<std::string, CWorkLine*> startArrows;
    for (INT_PTR i = 0; i < f + s; ++i) {
        const bool finish = i < f;
        CWork* work = finish ? finishSide.GetAt(i) : startSide.GetAt(i - f);
        auto* arrow = new CWorkLine;
        arrow->m_pProject = project;
        arrow->m_nId = static_cast<int>(i);
        arrow->m_strWorkCode = work->m_strCode;
        lines.Add(arrow);
        nodes.GetAt(2 * i)->AddOutLine(arrow);
        nodes.GetAt(2 * i + 1)->AddInLine(arrow);
        // The far end of each arrow is kept out of the merging: the start of a finish-side work
        // and the end of a start-side work. The near ends, where the dummies attach, remain open
        // to it.
        nodes.GetAt(finish ? 2 * i : 2 * i + 1)->m_bMergeable = 0;
        (finish ? finishArrows : startArrows)[Key(work->m_strCode)] = arrow;
    }
    // Null means that no work of the code is on that side, and then the relation gets no dummy.
    auto arrowIn = [](const std::unordered_map<std::string, CWorkLine*>& arrows, const CString& code) {
        auto it = arrows.find(Key(code));
        return it == arrows.end() ? nullptr : it->second;
    };
    // The id is the size of the array before the line is added, so dummies are numbered on from
    // the arrows and an id equals a position. A new dummy carries one record, the pair of codes it
    // was made for.
    auto addDummy = [&](const CWork* work, const CPosRelat* relation, CNode* from, CNode* to) {
        auto* dummy = new CRelatLine;
        dummy->m_pProject = project;
        dummy->m_nType = relation->m_nType;
        dummy->m_spanLag = relation->m_spanLag;
        dummy->m_arrRecords.Add(new CRelatRec(work->m_strCode, relation->m_strWorkCode));
        dummy->m_nId = static_cast<int>(lines.GetSize());
        lines.Add(dummy);
        from->AddOutLine(dummy);
        to->AddInLine(dummy);
    };
    for (INT_PTR i = 0; i < f; ++i) {
        const CWork* work = finishSide.GetAt(i);
        // The arrows were added in list order, so line i belongs to finish-side work i and its
        // m_pToNode is node 2i + 1.
        CNode* end = lines.GetAt(i)->m_pToNode;
        for (INT_PTR r = 0; r < work->m_arrSuccessors.GetSize(); ++r) {
            const CPosRelat* relation = work->m_arrSuccessors.GetAt(r);
            if (relation->m_nType == relationFS) {
                if (CWorkLine* next = arrowIn(startArrows, relation->m_strWorkCode))
                    addDummy(work, relation, end, next->m_pFromNode);
            } else if (relation->m_nType == relationFF) {
                if (CWorkLine* next = arrowIn(finishArrows, relation->m_strWorkCode))
                    addDummy(work, relation, end, next->m_pToNode);
            }
        }
    }
    // SF and SS leave the start of a work, so they are made from the start-side list. A work on
    // both sides has its relations divided by type between the two loops, and none is made twice
    // for it. The dummies of the finish side come first in the numbering.
    for (INT_PTR j = 0; j < s; ++j) {
        const CWork* work = startSide.GetAt(j);
        CNode* start = lines.GetAt(f + j)->m_pFromNode;
        for (INT_PTR r = 0; r < work->m_arrSuccessors.GetSize(); ++r) {
            const CPosRelat* relation = work->m_arrSuccessors.GetAt(r);
            if (relation->m_nType == relationSF) {
                if (CWorkLine* next = arrowIn(finishArrows, relation->m_strWorkCode))
                    addDummy(work, relation, start, next->m_pToNode);
            } else if (relation->m_nType == relationSS) {
                if (CWorkLine* next = arrowIn(startArrows, relation->m_strWorkCode))
                    addDummy(work, relation, start, next->m_pFromNode);
            }
        }
    }
}

// The whole plain form: collection, the CNode network, ReduceDummies, and
// the installation.
void PlainRegeneration(CBaseProject& project, const std::vector<std::pair<CNode*, CNode*>>& pairs)
{
    CWorkPtrArray finishSide;
    CWorkPtrArray startSide;
    // Both lists are shared by all pairs, while each pair gets a new PlainCollection. Works
    // gathered for the first pair thus come before those the second one adds.
    for (const auto& [a, b] : pairs)
        PlainCollection(project, finishSide, startSide).Collect(a, b);
    if (finishSide.GetSize() == 0 && startSide.GetSize() == 0)
        return;

    CNodeArray nodes;
    CLineArray lines;
    BuildPlainLocal(&project, finishSide, startSide, lines, nodes);
    // The reduction must be finished before the installation, which reads the deleted flags and
    // the merged line lists and makes real objects of whatever is left.
    project.ReduceDummies(lines, nodes);
    PlainInstall(project, finishSide, startSide, lines, nodes);
    // The flags above were set by hand: the compaction after sweeps the
    // whole network, as it always did.
    project.m_networkDeletions.Forget();
}

// Everything of a network that anything could read, in order.
std::string Image(const CBaseProject& project)
{
    std::ostringstream out;
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
        const CNode* n = project.m_arrNodes.GetAt(i);
        out << "node " << i << " id " << n->m_nId << " row " << n->m_nRow << " y " << n->m_nY << " x " << n->m_nX
            << " placed " << n->m_bPlaced << " merge " << n->m_bMergeable << " crit " << n->m_bCritical << " ev "
            << n->m_dtEvent.m_dt << " lvl " << n->m_nLevel << " slot " << n->m_nStaggerSlot << " ord "
            << n->m_nOrdinal << " in";
        // The ids are written in list order and not sorted, so two nodes with the same lines in
        // another order count as different.
        for (INT_PTR k = 0; k < n->GetInLineCount(); ++k)
            out << ' ' << n->m_arrInLines.GetAt(k)->m_nId;
        out << " out";
        for (INT_PTR k = 0; k < n->GetOutLineCount(); ++k)
            out << ' ' << n->m_arrOutLines.GetAt(k)->m_nId;
        out << '\n';
    }
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        const CLine* l = project.m_arrLines.GetAt(i);
        out << "line " << i << " id " << l->m_nId << " from " << l->m_nFromId << " to " << l->m_nToId << " row "
            << l->m_nRow << " y " << l->m_nY << " placed " << l->m_bPlaced;
        if (IsWorkLine(l)) {
            out << " work " << static_cast<const CWorkLine*>(l)->m_strWorkCode.GetString();
        } else if (const auto* relat = dynamic_cast<const CRelatLine*>(l)) {
            out << " type " << relat->m_nType << " lag " << relat->m_spanLag.m_span << " records";
            for (INT_PTR r = 0; r < relat->m_arrRecords.GetSize(); ++r)
                out << ' ' << relat->m_arrRecords.GetAt(r)->m_strPredecessorCode.GetString() << '>'
                    << relat->m_arrRecords.GetAt(r)->m_strSuccessorCode.GetString();
        }
        out << '\n';
    }
    // The works come in the order of the map itself. Both projects receive the same codes in the
    // same order, so the two walks can be compared line by line.
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        out << "work " << code.GetString() << " line " << work->m_nLineIndex << " successors";
        for (INT_PTR r = 0; r < work->m_arrSuccessors.GetSize(); ++r)
            out << ' ' << work->m_arrSuccessors.GetAt(r)->m_strWorkCode.GetString() << '@'
                << work->m_arrSuccessors.GetAt(r)->m_nRelatLineIndex;
        out << '\n';
    }
    return out.str();
}

// The first line where two images differ, with its neighbours.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    // Equal images give an empty string, which is what the test expects. The first argument is
    // reported as the fast form and the second as the plain one, and an image that ends early
    // differs at its first absent line.
    std::istringstream x(a);
    std::istringstream y(b);
    std::string lineA;
    std::string lineB;
    int number = 0;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(x, lineA));
        const bool moreB = static_cast<bool>(std::getline(y, lineB));
        if (!moreA && !moreB)
            return "";
        ++number;
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(number) + ":\n  fast:  " + lineA + "\n  plain: " + lineB;
    }
}

// The drivers are bound to the projects, and members are built in the order they are declared, so
// the projects have to stand before the drivers.
struct Pair {
    CVelkoryject fast;
    CVelkoryject plain;
    NetworkTestDriver fastDriver{fast};
    NetworkTestDriver plainDriver{plain};

    // Both projects get the same plan start, calendar range and stagger setting. The one
    // difference is the regeneration given to the plain driver, so any mismatch between the images
    // comes from there.
    explicit Pair(bool stagger)
    {
        for (CVelkoryject* project : {&fast, &plain}) {
            project->InitNewProject();
            project->m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
            project->FindCalendar("1")->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(2000.0));
            project->m_planSetting.m_arrowSetting.SetStaggerNodes(stagger);
        }
        plainDriver.SetRegeneration(&PlainRegeneration);
    }
};

// Random plans grown and edited in step: works entered after up to three of
// the works before them with every relation type, lags of zero or more, now
// and then relations added and deleted, and the schedule given to the nodes
// from time to time, so dummies are placed between nodes at their dates.
TEST(NetworkRegenerationReference, RandomEditsBuildTheSameNetworks)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // Every third seed staggers the nodes, so the branch that adds an offset to x is run as
        // well.
        Pair pair(seed % 3 == 0);
        const int works = 20 + static_cast<int>(random() % 40);
        // The window is 2 to 6 works wide. A narrow one ties new works to the latest few and makes
        // dense chains, and a wider one spreads the relations out.
        const int window = 2 + static_cast<int>(seed % 5);
        std::vector<std::string> codes;
        for (int step = 0; step < 2 * works; ++step) {
            const unsigned kind = random() % 10;
            // Six draws in ten add a work. The first three steps are forced to do so, which means
            // the branches below can draw from codes without a division by zero.
            if (kind < 6 || codes.size() < 3) {
                const std::string code = std::string("W").append(std::to_string(codes.size()));
                std::vector<NetworkTestDriver::Link> links;
                const int count = codes.empty() ? 0 : static_cast<int>(random() % 5);
                for (int k = 0; k < count; ++k) {
                    // Counts back from the newest work. With ten works and a window of 4 the
                    // result is 1 to 4, which names one of W6 to W9; with two works it is 1 or 2
                    // whatever the window.
                    const int back = 1 + static_cast<int>(random() % std::min<size_t>(codes.size(), window));
                    const std::string& other = codes[codes.size() - static_cast<size_t>(back)];
                    bool seen = false;
                    for (const auto& link : links)
                        seen = seen || other == link.code;
                    if (seen)
                        continue;
                    // Half the draws take any of the four types and the rest are FS. A lag is
                    // tried in one draw out of four and may still come out as zero.
                    const int type = random() % 2 == 0 ? static_cast<int>(random() % 4) : relationFS;
                    const double lag = random() % 4 == 0 ? static_cast<double>(random() % 3) : 0.0;
                    links.push_back({other.c_str(), type, lag});
                }
                const double days = 1.0 + static_cast<double>(random() % 5);
                pair.fastDriver.AddWork(code, days, links);
                pair.plainDriver.AddWork(code, days, links);
                codes.push_back(code);
            } else if (kind < 8) {
                const size_t a = random() % codes.size();
                const size_t b = random() % codes.size();
                const int type = static_cast<int>(random() % 4);
                const double lag = random() % 2 == 0 ? 0.0 : 1.0;
                // The lower index goes first, so a relation runs from an earlier work to a later
                // one. The two draws may be equal; whatever the driver answers then, both forms
                // have to give the same answer.
                const bool added = pair.fastDriver.AddRelation(codes[std::min(a, b)], codes[std::max(a, b)], type, lag);
                EXPECT_EQ(pair.plainDriver.AddRelation(codes[std::min(a, b)], codes[std::max(a, b)], type, lag),
                          added);
            } else if (kind < 9) {
                const std::string& code = codes[random() % codes.size()];
                CWork* work = pair.fast.FindWork(code.c_str());
                // Nothing was changed in this step, so there is nothing to compare either.
                if (work->m_arrSuccessors.GetSize() == 0)
                    continue;
                // The choice is made in the fast project and used for both. The code is copied
                // into a string of its own because the relation it is read from is deleted by the
                // next call.
                const std::string successor =
                    work->m_arrSuccessors.GetAt(random() % work->m_arrSuccessors.GetSize())->m_strWorkCode.GetString();
                EXPECT_TRUE(pair.fastDriver.DeleteRelation(code, successor));
                EXPECT_TRUE(pair.plainDriver.DeleteRelation(code, successor));
            } else {
                pair.fastDriver.Schedule();
                pair.plainDriver.Schedule();
            }
            const std::string difference = FirstDifference(Image(pair.fast), Image(pair.plain));
            // The test stops at the first difference, since later steps would build on two
            // networks that are no longer alike. The seed and the step are enough to repeat the
            // run.
            ASSERT_EQ(difference, "") << "step " << step;
        }
    }
}

// The reduced network in the same words for both forms: every node's flags
// and line lists by line id, every line's flags, ends and records.
std::string ReducedImage(const CLineArray& lines, const CNodeArray& nodes)
{
    // Deleted nodes and lines are printed too, so the two forms must agree on what was removed and
    // on what the removed entries still hold, as well as on what is left.
    std::ostringstream out;
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CNode* n = nodes.GetAt(i);
        out << "node " << i << (n->m_bDeleted ? " deleted" : "") << (n->m_bMergeable ? "" : " kept") << " in";
        for (INT_PTR k = 0; k < n->GetInLineCount(); ++k)
            out << ' ' << n->m_arrInLines.GetAt(k)->m_nId;
        out << " out";
        for (INT_PTR k = 0; k < n->GetOutLineCount(); ++k)
            out << ' ' << n->m_arrOutLines.GetAt(k)->m_nId;
        out << '\n';
    }
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CLine* l = lines.GetAt(i);
        out << "line " << i << (l->m_bDeleted ? " deleted" : "") << " from " << l->m_nFromId << " to " << l->m_nToId;
        if (const auto* relat = dynamic_cast<const CRelatLine*>(l)) {
            for (INT_PTR r = 0; r < relat->m_arrRecords.GetSize(); ++r)
                out << ' ' << relat->m_arrRecords.GetAt(r)->m_strPredecessorCode.GetString() << '>'
                    << relat->m_arrRecords.GetAt(r)->m_strSuccessorCode.GetString();
        }
        out << '\n';
    }
    return out.str();
}

// Its wording must stay letter for letter the same as in the form above, because the two strings
// are compared directly. Positions serve as ids here, which fits because BuildPlainLocal gives
// every node and line its position as its id.
std::string ReducedImage(const LocalNetwork& net)
{
    std::ostringstream out;
    for (size_t i = 0; i < net.Nodes().size(); ++i) {
        const LocalNetwork::Node& n = net.Nodes()[i];
        out << "node " << i << (n.deleted ? " deleted" : "") << (n.mergeable ? "" : " kept") << " in";
        for (int line : n.in)
            out << ' ' << line;
        out << " out";
        for (int line : n.out)
            out << ' ' << line;
        out << '\n';
    }
    for (size_t i = 0; i < net.Lines().size(); ++i) {
        const LocalNetwork::Line& l = net.Lines()[i];
        out << "line " << i << (l.deleted ? " deleted" : "") << " from " << l.from << " to " << l.to;
        // The records of a line form a chain of indices that ends at a negative one. Walking it
        // gives their order, which must match the order of the record list in the object form.
        for (int record = l.firstRecord; record >= 0; record = net.RecordAt(record).next)
            out << ' ' << net.RecordAt(record).predecessor->GetString() << '>'
                << net.RecordAt(record).successor->GetString();
        out << '\n';
    }
    return out.str();
}

// A successor relation from one work to another, mostly FS with a zero lag.
void LinkAtRandom(std::mt19937& random, CWork& from, CWork* to)
{
    // One draw in three picks among all four types, and FS is among those too, so about three
    // relations in four are FS. About one lag in five is a day and the others are zero.
    const int type = random() % 3 == 0 ? static_cast<int>(random() % 4) : relationFS;
    const double lag = random() % 5 == 0 ? 1.0 : 0.0;
    from.m_arrSuccessors.Add(new CPosRelat(to, type, COleDateTimeSpan(lag)));
}

// The reduction alone, on local networks of random lists: works with
// successors of every type among the works after them, mostly with a zero
// lag, some listed on one side, some on both, so that dummies chain, nodes
// have twins, and twins gain and lose lines while later nodes are compared.
TEST(NetworkRegenerationReference, ReductionMatchesTheObjectForm)
{
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 random(seed);
        const int count = 3 + static_cast<int>(random() % 14);
        std::vector<std::unique_ptr<CWork>> works;
        for (int i = 0; i < count; ++i) {
            works.push_back(std::make_unique<CWork>());
            works.back()->m_strCode = std::string("W").append(std::to_string(i)).c_str();
        }
        for (int i = 0; i < count; ++i) {
            const int links = static_cast<int>(random() % 4);
            // The last work has no later one to link to. The second condition stops the loop
            // there, before the remainder below would be taken by zero.
            for (int k = 0; k < links && i + 1 < count; ++k) {
                // The successor is one of the next four works at most. With ten works, work 2
                // links to 3 to 6, and work 7 to 8 or 9. Drawing the same one twice is allowed and
                // gives parallel relations.
                const int to = i + 1 + static_cast<int>(random() % static_cast<unsigned>(std::min(count - i - 1, 4)));
                LinkAtRandom(random, *works[static_cast<size_t>(i)], works[static_cast<size_t>(to)].get());
            }
        }
        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        for (const auto& work : works) {
            // A draw of 0 puts the work on the start side alone, 1 on the finish side alone, and 2
            // or 3 on both. Every work is therefore listed somewhere, and about half of them
            // twice.
            const unsigned side = random() % 4;
            if (side != 0)
                finishSide.Add(work.get());
            if (side != 1)
                startSide.Add(work.get());
        }
        CLineArray lines;
        CNodeArray nodes;
        // No project is needed to build the local network, as the pointer is just stored in the
        // new objects. The empty project below serves to call ReduceDummies.
        BuildPlainLocal(nullptr, finishSide, startSide, lines, nodes);
        CBaseProject project;
        project.ReduceDummies(lines, nodes);
        LocalNetwork net(finishSide, startSide);
        net.Reduce();
        ASSERT_EQ(ReducedImage(net), ReducedImage(lines, nodes)) << "seed " << seed;
    }
}

} // namespace

namespace {

// The position of the first work of the code in the list; -1 for none.
int FirstPosition(const CWorkPtrArray& list, const CString& code)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list.GetAt(i)->m_strCode == code)
            return static_cast<int>(i);
    }
    return -1;
}

// Lists that name a code more than once, as a caller's own lists may: a work
// listed twice on a side, and two works of the same code. The local network
// must take the last arrow of a code for the dummies, as the object form's
// map does, and give the installation the first work of each code in either
// list, as a search of the list does.
TEST(NetworkRegenerationReference, RepeatedCodesMatchTheObjectForm)
{
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        std::mt19937 random(seed);
        const int count = 3 + static_cast<int>(random() % 10);
        // The number of codes runs from 2 to one more than the number of works. At or above the
        // number of works, every work has its own code, so lists of distinct works are covered
        // too.
        const int codes = 2 + static_cast<int>(random() % static_cast<unsigned>(count));
        std::vector<std::unique_ptr<CWork>> works;
        for (int i = 0; i < count; ++i) {
            works.push_back(std::make_unique<CWork>());
            // The first works use up the codes in turn and the rest draw one again. With six works
            // and four codes, W0 to W3 are given out and the last two works repeat some of them.
            const int code = i < codes ? i : static_cast<int>(random() % static_cast<unsigned>(codes));
            works.back()->m_strCode = std::string("W").append(std::to_string(code)).c_str();
        }
        for (int i = 0; i < count; ++i) {
            const int links = static_cast<int>(random() % 4);
            for (int k = 0; k < links; ++k) {
                // Any other work may be the successor, an earlier one included, so relations can
                // form cycles here. A work is not linked to itself, but it may be linked to
                // another of the same code.
                const int to = static_cast<int>(random() % static_cast<unsigned>(count));
                if (to == i)
                    continue;
                LinkAtRandom(random, *works[static_cast<size_t>(i)], works[static_cast<size_t>(to)].get());
            }
        }
        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        // There are at least as many entries as works, drawn with repetition and put on either
        // side by chance. Three works give three to five entries, so the same work can appear
        // several times on one side.
        const int listed = count + static_cast<int>(random() % static_cast<unsigned>(count));
        for (int k = 0; k < listed; ++k) {
            CWork* work = works[random() % works.size()].get();
            (random() % 2 == 0 ? finishSide : startSide).Add(work);
        }
        CLineArray lines;
        CNodeArray nodes;
        BuildPlainLocal(nullptr, finishSide, startSide, lines, nodes);
        CBaseProject project;
        project.ReduceDummies(lines, nodes);
        LocalNetwork net(finishSide, startSide);
        net.Reduce();
        ASSERT_EQ(ReducedImage(net), ReducedImage(lines, nodes)) << "seed " << seed;
        const INT_PTR arrows = finishSide.GetSize() + startSide.GetSize();
        // Arrows are numbered through the finish side and on through the start side. For a finish
        // side of W1, W0, W1 and a start side of W0, arrow 2 expects position 0 on the finish side
        // and -1 on the start side, and arrow 3 expects 1 and 0.
        for (int arrow = 0; arrow < arrows; ++arrow) {
            const CString& code = arrow < finishSide.GetSize() ? finishSide.GetAt(arrow)->m_strCode
                                                                 : startSide.GetAt(arrow - finishSide.GetSize())->m_strCode;
            EXPECT_EQ(net.FirstListed(arrow, false), FirstPosition(finishSide, code)) << "seed " << seed << " arrow " << arrow;
            EXPECT_EQ(net.FirstListed(arrow, true), FirstPosition(startSide, code)) << "seed " << seed << " arrow " << arrow;
        }
    }
}

} // namespace
