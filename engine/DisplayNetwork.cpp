// The display network: the main project's own network with every expanded
// sub-project's network joined into it, and the walks over the project tree
// that rebuild it.

#include <algorithm>
#include <climits>
#include <future>
#include <vector>

#include "engine/Prefetch.h"
#include "engine/ProjectTrace.h"
#include "engine/SaturatedInt.h"
#include "engine/SnapshotWalk.h"
#include "engine/ProjectTree.h"
#include "model/ChildProject.h"
#include "model/JoinNode.h"
#include "model/RelationLinks.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"

namespace {

using CNodeList = CTypedPtrArray<CObArray, CNode*>;
using CLineList = CTypedPtrArray<CObArray, CLine*>;

// Null, an ordinary work and a collapsed sub-project all give nullptr, so callers treat a
// collapsed sub-project as one plain work and go down only into expanded ones.
CChildProject* ExpandedChild(CWork* work)
{
    if (work == nullptr || !work->IsKindOf(RUNTIME_CLASS(CChildProject)))
        return nullptr;
    auto* child = static_cast<CChildProject*>(work);
    return child->IsExpanded() ? child : nullptr;
}

// The cast is valid only behind the IsWorkArrow test; null and other kinds of line come back as
// nullptr, so callers can pass list entries unchecked.
const CWorkLine* AsWorkLine(const CLine* line)
{
    return line != nullptr && line->IsWorkArrow() ? static_cast<const CWorkLine*>(line)
                                                                        : nullptr;
}

// Lines of different projects may share ids, so lines leave a join node by
// pointer, not by id.
void DetachOutLine(CNode* node, CLine* line)
{
    for (INT_PTR i = node->m_arrOutLines.GetSize() - 1; i >= 0; --i) {
        if (node->m_arrOutLines.GetAt(i) == line) {
            node->m_arrOutLines.RemoveAt(i);
            // The back pointer is cleared only while it still names this node: a line already
            // handed to another join node keeps its newer link.
            if (line->m_pFromJoinNode == node)
                line->m_pFromJoinNode = nullptr;
            return;
        }
    }
}

// The mirror of DetachOutLine for the finish end; a line that is not in the list is left
// untouched.
void DetachInLine(CNode* node, CLine* line)
{
    for (INT_PTR i = node->m_arrInLines.GetSize() - 1; i >= 0; --i) {
        if (node->m_arrInLines.GetAt(i) == line) {
            node->m_arrInLines.RemoveAt(i);
            if (line->m_pToJoinNode == node)
                line->m_pToJoinNode = nullptr;
            return;
        }
    }
}

// Takes the pointer out of the display list only; the line stays in its project, which still needs
// it for relinking and for the next rebuild.
void RemoveLine(CLineList& lines, const CLine* line)
{
    for (INT_PTR i = lines.GetSize() - 1; i >= 0; --i) {
        if (lines.GetAt(i) == line) {
            lines.RemoveAt(i);
            return;
        }
    }
}

// A new join node standing where the node stood: it keeps the node's
// position, row and identity until the relayout gives it its own time.
CJoinNode* NewJoinNode(const CNode* node, COwnedArray<CJoinNode>& joinNodes)
{
    auto* join = new CJoinNode;
    // Only the CNode part is assigned, so the object stays a CJoinNode and IsKindOf recognises it
    // later. The callers fill in its lines.
    static_cast<CNode&>(*join) = *node;
    // The owned array keeps the join node alive; the display list holds a plain pointer to it.
    joinNodes.Add(join);
    return join;
}

// Puts the sub-network's first lines where the sub-project's arrow left the node. With lines a in,
// S and b out, and a sub-network starting with x and y, the join node for S has a in and b, x, y
// out.
void JoinStart(CNodeList& nodes, INT_PTR index, CLine* subLine, CNode* subStart, COwnedArray<CJoinNode>& joinNodes)
{
    CNode* node = nodes.GetAt(index);
    // Another expanded sub-project may already meet at this event, for example one that ends where
    // this one starts. The existing join node is then extended in place; a second one would split
    // the event in the diagram.
    if (node->IsKindOf(RUNTIME_CLASS(CJoinNode))) {
        DetachOutLine(node, subLine);
        if (subStart != nullptr) {
            for (INT_PTR k = 0; k < subStart->GetOutLineCount(); ++k)
                node->AddOutLine(subStart->m_arrOutLines.GetAt(k));
        }
        return;
    }
    CJoinNode* join = NewJoinNode(node, joinNodes);
    for (INT_PTR k = 0; k < node->GetInLineCount(); ++k)
        join->AddInLine(node->m_arrInLines.GetAt(k));
    for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k) {
        if (node->m_arrOutLines.GetAt(k) != subLine)
            join->AddOutLine(node->m_arrOutLines.GetAt(k));
    }
    if (subStart != nullptr) {
        for (INT_PTR k = 0; k < subStart->GetOutLineCount(); ++k)
            join->AddOutLine(subStart->m_arrOutLines.GetAt(k));
    }
    // The slot is overwritten, not removed and added, so the caller's index and the list's length
    // stay valid during its search. The project keeps its original node.
    nodes.SetAt(index, join);
}

// The counterpart of JoinStart at the finish: subLine leaves the incoming lines and the lines
// entering the sub-network's end take its place, while the outgoing lines carry over unchanged.
void JoinEnd(CNodeList& nodes, INT_PTR index, CLine* subLine, CNode* subEnd, COwnedArray<CJoinNode>& joinNodes)
{
    CNode* node = nodes.GetAt(index);
    if (node->IsKindOf(RUNTIME_CLASS(CJoinNode))) {
        DetachInLine(node, subLine);
        if (subEnd != nullptr) {
            for (INT_PTR k = 0; k < subEnd->GetInLineCount(); ++k)
                node->AddInLine(subEnd->m_arrInLines.GetAt(k));
        }
        return;
    }
    CJoinNode* join = NewJoinNode(node, joinNodes);
    for (INT_PTR k = 0; k < node->GetInLineCount(); ++k) {
        if (node->m_arrInLines.GetAt(k) != subLine)
            join->AddInLine(node->m_arrInLines.GetAt(k));
    }
    for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k)
        join->AddOutLine(node->m_arrOutLines.GetAt(k));
    if (subEnd != nullptr) {
        for (INT_PTR k = 0; k < subEnd->GetInLineCount(); ++k)
            join->AddInLine(subEnd->m_arrInLines.GetAt(k));
    }
    nodes.SetAt(index, join);
}

// Every line of the project given the project as owner and attached again
// to the nodes its ids name; every node given the project as owner.
void AttachLines(CBaseProject& project)
{
    const INT_PTR nodeCount = project.m_arrNodes.GetSize();
    const INT_PTR lineCount = project.m_arrLines.GetSize();
    for (INT_PTR i = 0; i < lineCount; ++i) {
        // The line two steps of the walk ahead, and the nodes of the line
        // one step ahead, which is in memory by then.
        if (i + 2 * Prefetch::kAhead < lineCount)
            Prefetch::Object<sizeof(CWorkLine)>(project.m_arrLines.GetAt(i + 2 * Prefetch::kAhead));
        if (i + Prefetch::kAhead < lineCount) {
            const CLine* next = project.m_arrLines.GetAt(i + Prefetch::kAhead);
            // Node ids serve as indexes into m_arrNodes, so even the prefetch has to check their
            // range before GetAt.
            if (next->m_nFromId >= 0 && next->m_nFromId < nodeCount)
                Prefetch::Object<sizeof(CNode)>(project.m_arrNodes.GetAt(next->m_nFromId));
            if (next->m_nToId >= 0 && next->m_nToId < nodeCount)
                Prefetch::Object<sizeof(CNode)>(project.m_arrNodes.GetAt(next->m_nToId));
        }
        CLine* line = project.m_arrLines.GetAt(i);
        line->m_pProject = &project;
        // An id outside the node array leaves that end of the line unattached; the other end is
        // still linked.
        if (line->m_nFromId >= 0 && line->m_nFromId < nodeCount)
            project.m_arrNodes.GetAt(line->m_nFromId)->AddOutLine(line);
        if (line->m_nToId >= 0 && line->m_nToId < nodeCount)
            project.m_arrNodes.GetAt(line->m_nToId)->AddInLine(line);
    }
    for (INT_PTR i = 0; i < nodeCount; ++i) {
        if (i + Prefetch::kAhead < nodeCount)
            Prefetch::Write(project.m_arrNodes.GetAt(i + Prefetch::kAhead));
        project.m_arrNodes.GetAt(i)->m_pProject = &project;
    }
}

} // namespace

namespace ProjectTree {

// Covers the whole project tree, collapsed sub-projects included, with an explicit stack in place
// of recursion. Each project's own lines and works are linked before another project is popped.
void RelinkRelations(CBaseProject& root)
{
    std::vector<CBaseProject*> stack{&root};
    while (!stack.empty()) {
        // The reference is to the project, not to the stack's slot, so it survives the pop and the
        // pushes made while linking.
        CBaseProject& project = *stack.back();
        stack.pop_back();
        // Both branches run this on the calling thread, because it pushes to the stack without a
        // lock. Only AttachLines, which does not use the stack, may go to another thread.
        const auto linkWorks = [&] {
            RelationLinks::LinkWorks(project, [&stack](CWork* work) {
                if (work->IsKindOf(RUNTIME_CLASS(CChildProject)))
                    stack.push_back(static_cast<CChildProject*>(work)->GetSubProject());
            });
        };
        // The lines and nodes on one side and the works and relations on the
        // other touch none of each other's records, so a large project
        // relinks them side by side, as its undo snapshots walk them.
        const INT_PTR records = project.m_arrNodes.GetSize() + project.m_arrLines.GetSize() + project.m_mapWorks.GetCount();
        if (records < SnapshotWalk::ThreadedFrom()) {
            AttachLines(project);
            linkWorks();
            continue;
        }
        // The future waits for its thread even when the works' walk throws.
        std::future<void> lines = std::async(std::launch::async, [&project] { AttachLines(project); });
        linkWorks();
        // Waits for the lines and rethrows anything AttachLines threw, so the next project is not
        // begun with this one half linked.
        lines.get();
    }
}

// Appends to the lists, so the outermost caller must pass them empty. Each level adds its own
// nodes and lines, then replaces every expanded child's arrow with that child's network by calling
// itself.
void CollectDisplayNetwork(CBaseProject& project, CNodeList& nodes, CLineList& lines,
                           COwnedArray<CJoinNode>& joinNodes)
{
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
        nodes.Add(project.m_arrNodes.GetAt(i));
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
        lines.Add(project.m_arrLines.GetAt(i));

    if (const CChildProject* owner = project.GetOwnerWork()) {
        // Join nodes stand in for the sub-network's start and end.
        const CNode* start = owner->GetStartNode();
        const CNode* end = owner->GetEndNode();
        int removed = 0;
        // This project's nodes were appended last, so the search from the back meets them first
        // and stops once both are gone.
        for (INT_PTR i = nodes.GetSize() - 1; i >= 0 && removed < 2; --i) {
            if (nodes.GetAt(i) == start || nodes.GetAt(i) == end) {
                nodes.RemoveAt(i);
                ++removed;
            }
        }
    }

    for (INT_PTR w = 0; w < project.m_arrWorkOrder.GetSize(); ++w) {
        CChildProject* child = ExpandedChild(project.m_arrWorkOrder.GetAt(w));
        if (child == nullptr)
            continue;
        // A child without a valid arrow has no place to be joined in, so its network is left out
        // of the display.
        if (child->m_nLineIndex < 0 || child->m_nLineIndex >= project.m_arrLines.GetSize())
            continue;
        CLine* subLine = project.m_arrLines.GetAt(child->m_nLineIndex);
        CNode* subStart = child->GetStartNode();
        CNode* subEnd = child->GetEndNode();
        // An end without a node counts as done; otherwise the search below would run through the
        // whole list for it.
        bool fromDone = subLine->GetFromNode() == nullptr;
        bool toDone = subLine->GetToNode() == nullptr;
        // The search starts at the front, not at this project's own nodes: the arrow of a child
        // that begins or ends its project hangs on a join node placed for an enclosing project,
        // earlier in the list.
        for (INT_PTR i = 0; i < nodes.GetSize() && !(fromDone && toDone); ++i) {
            CNode* node = nodes.GetAt(i);
            if (!fromDone && node == subLine->GetFromNode()) {
                JoinStart(nodes, i, subLine, subStart, joinNodes);
                fromDone = true;
            } else if (!toDone && node == subLine->GetToNode()) {
                JoinEnd(nodes, i, subLine, subEnd, joinNodes);
                toDone = true;
            }
        }
        RemoveLine(lines, subLine);
        // Must come after the joins above, since a nested child at the edge of this sub-network
        // looks for the join nodes just made.
        CollectDisplayNetwork(*child->GetSubProject(), nodes, lines, joinNodes);
    }
}

// An expanded sub-project is replaced by its works at its own position and is not listed itself.
// The order A, S, B with S expanded to x, y gives A, x, y, B; with S collapsed it stays A, S, B.
void CollectFlatWorks(const CBaseProject& project, CWorkPtrArray& works)
{
    for (INT_PTR i = 0; i < project.m_arrWorkOrder.GetSize(); ++i) {
        CWork* work = project.m_arrWorkOrder.GetAt(i);
        if (CChildProject* child = ExpandedChild(work))
            CollectFlatWorks(*child->GetSubProject(), works);
        else
            works.Add(work);
    }
}

// Moves the project and its expanded sub-projects by nDelta rows. Y is worked out afresh from the
// new row: row 3 moved by 2 at height 40 gives row 5 and Y 200.
void ShiftRows(CBaseProject& root, int nDelta, int nRowHeight)
{
    std::vector<CBaseProject*> stack{&root};
    while (!stack.empty()) {
        CBaseProject& project = *stack.back();
        stack.pop_back();
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            CLine* line = project.m_arrLines.GetAt(i);
            line->m_nRow += nDelta;
            // The product is formed in long long and then saturated, since int arithmetic could
            // overflow on large rows.
            line->m_nY = SaturatedInt(static_cast<long long>(line->m_nRow) * nRowHeight);
        }
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
            CNode* node = project.m_arrNodes.GetAt(i);
            node->m_nRow += nDelta;
            node->m_nY = SaturatedInt(static_cast<long long>(node->m_nRow) * nRowHeight);
        }
        // Pushed from last to first so that the stack yields the children in work order.
        for (INT_PTR i = project.m_arrWorkOrder.GetSize() - 1; i >= 0; --i) {
            if (CChildProject* child = ExpandedChild(project.m_arrWorkOrder.GetAt(i)))
                stack.push_back(child->GetSubProject());
        }
    }
}

// nHighest is the largest row number and nLowest the smallest, over this project's own lines and
// nodes only. Rows -1, 2 and 5 give 5 and 2; with no row at all the result is 0 and INT_MAX, so
// nLowest above nHighest means empty.
void GetRowRange(const CBaseProject& project, int& nHighest, int& nLowest)
{
    nHighest = 0;
    nLowest = INT_MAX;
    auto take = [&](int row) {
        // Vertical arrows stand on no row (-1).
        if (row < 0)
            return;
        nHighest = std::max(nHighest, row);
        nLowest = std::min(nLowest, row);
    };
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
        take(project.m_arrLines.GetAt(i)->m_nRow);
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
        take(project.m_arrNodes.GetAt(i)->m_nRow);
}

} // namespace ProjectTree

void CVelkoryject::RebuildDisplayNetwork()
{
    TraceProjectStep("RebuildDisplayNetwork");
    // Has to run while the old join nodes still exist: lines hold plain pointers to them, and
    // DeleteAll below destroys them.
    ResetJoinEnds();
    m_arrDisplayNodes.RemoveAll();
    m_arrDisplayLines.RemoveAll();
    m_arrJoinNodes.DeleteAll();
    // Cleared with the lists, as either could point to a join node that has just been deleted.
    m_pFirstNode = nullptr;
    m_pLastNode = nullptr;
    ProjectTree::CollectDisplayNetwork(*this, m_arrDisplayNodes, m_arrDisplayLines, m_arrJoinNodes);
}

// Derives the node's time, level, critical mark and row from the lines around it, so the works'
// times and the lines' rows must be up to date before the call.
void CVelkoryject::ComputeJoinNodeTime(CJoinNode* pNode)
{
    if (pNode == nullptr)
        return;
    pNode->m_bCritical = 0;
    bool anyOut = false;
    COleDateTime earliestStart;
    int lowestStartLevel = 0;
    for (INT_PTR i = 0; i < pNode->GetOutLineCount(); ++i) {
        const CWorkLine* line = AsWorkLine(pNode->m_arrOutLines.GetAt(i));
        // The work is looked up in the line's own project, because a join node gathers lines of
        // several projects and a code is resolved within one of them.
        const CWork* work = line != nullptr && line->m_pProject != nullptr ? line->m_pProject->FindWork(line->m_strWorkCode)
                                                                           : nullptr;
        if (work == nullptr)
            continue;
        // The first work found is taken unconditionally, so the initial values never take part in
        // the minimum.
        if (!anyOut || work->m_time.m_dtEarlyStart < earliestStart)
            earliestStart = work->m_time.m_dtEarlyStart;
        if (!anyOut || work->m_time.m_nStartLevel < lowestStartLevel)
            lowestStartLevel = work->m_time.m_nStartLevel;
        if (work->m_nCritical != 0)
            pNode->m_bCritical = 1;
        anyOut = true;
    }
    bool anyIn = false;
    // The earliest date COleDateTime can hold, so any real finish replaces it.
    COleDateTime latestFinish(100, 1, 1, 0, 0, 0);
    int highestEndLevel = 0;
    for (INT_PTR i = 0; i < pNode->GetInLineCount(); ++i) {
        const CWorkLine* line = AsWorkLine(pNode->m_arrInLines.GetAt(i));
        const CWork* work = line != nullptr && line->m_pProject != nullptr ? line->m_pProject->FindWork(line->m_strWorkCode)
                                                                           : nullptr;
        if (work == nullptr)
            continue;
        if (latestFinish < work->m_time.m_dtEarlyFinish)
            latestFinish = work->m_time.m_dtEarlyFinish;
        highestEndLevel = std::max(highestEndLevel, work->m_time.m_nEndLevel);
        if (work->m_nCritical != 0)
            pNode->m_bCritical = 1;
        anyIn = true;
    }
    // The event is the earliest start, unless an incoming work finishes later. Starts on day 5 and
    // 8 with a finish on day 6 give day 6; with a finish on day 4 it stays day 5. The level is
    // decided separately by the same rule.
    if (anyOut) {
        pNode->m_dtEvent = earliestStart;
        pNode->m_nLevel = lowestStartLevel;
        if (anyIn && earliestStart < latestFinish)
            pNode->m_dtEvent = latestFinish;
        if (anyIn && highestEndLevel > lowestStartLevel)
            pNode->m_nLevel = highestEndLevel;
    } else {
        pNode->m_dtEvent = latestFinish;
        pNode->m_nLevel = highestEndLevel;
    }

    // The row is chosen from all lines, not only work arrows. Without incoming lines the first
    // outgoing one decides, and a node with no lines keeps its row.
    const int inCount = pNode->GetInLineCount();
    const int outCount = pNode->GetOutLineCount();
    bool singleLine = false;
    int row = pNode->m_nRow;
    if (inCount == 0) {
        if (outCount > 0)
            row = pNode->m_arrOutLines.GetAt(0)->m_nRow;
    } else {
        // A row that enters and leaves the node is preferred, so the arrow runs straight through.
        // Incoming rows 2 and 4 with outgoing rows 4 and 6 give 4.
        bool shared = false;
        for (int i = 0; i < inCount && !shared; ++i) {
            const int inRow = pNode->m_arrInLines.GetAt(i)->m_nRow;
            for (int k = 0; k < outCount && !shared; ++k) {
                if (pNode->m_arrOutLines.GetAt(k)->m_nRow == inRow) {
                    row = inRow;
                    shared = true;
                }
            }
        }
        // With no shared row, a lone incoming line decides, then a lone outgoing one, then the
        // first incoming. Incoming rows 2 and 4 with one outgoing row 7 give 7.
        if (!shared) {
            if (inCount == 1) {
                row = pNode->m_arrInLines.GetAt(0)->m_nRow;
                singleLine = true;
            } else if (outCount == 1) {
                row = pNode->m_arrOutLines.GetAt(0)->m_nRow;
                singleLine = true;
            } else {
                row = pNode->m_arrInLines.GetAt(0)->m_nRow;
            }
        }
    }
    pNode->m_nRow = row;
    pNode->m_nY = SaturatedInt(static_cast<long long>(row) * m_planSetting.m_arrowSetting.GetLayerSpacing());
    // Only a node placed on the row of its lone line keeps its stagger slot and ordinal; in every
    // other case they are reset.
    if (!singleLine) {
        pNode->m_nStaggerSlot = -1;
        pNode->m_nOrdinal = 0;
    }
}
