// Node times from the works of the arrows at each node: the earliest start
// of the leaving works, unless an arriving work finishes later.

#include "engine/NodeTimes.h"

#include <vector>

#include "engine/Prefetch.h"
#include "engine/SplitWalk.h"
#include "model/BaseProject.h"
#include "model/WorkLine.h"

namespace {

// What a node's time reads of the work behind one arrow.
struct ArrowWork {
    bool found = false; // a work arrow whose work the project knows
    bool critical = false;
    int startLevel = 0;
    int endLevel = 0;
    COleDateTime earlyStart;
    COleDateTime earlyFinish;
};

constexpr INT_PTR kAhead = Prefetch::kAhead;

const CWorkLine* AsArrow(const CLine* line)
{
    return line != nullptr && line->IsWorkArrow() ? static_cast<const CWorkLine*>(line) : nullptr;
}

// The work behind a work arrow, by code; null for any other line.
const CWork* WorkOf(const CBaseProject& project, const CLine* line)
{
    const CWorkLine* arrow = AsArrow(line);
    return arrow != nullptr ? project.FindWork(arrow->m_strWorkCode) : nullptr;
}

ArrowWork ReadWork(const CWork* work)
{
    ArrowWork result;
    if (work == nullptr)
        return result;
    result.found = true;
    result.critical = work->m_nCritical != 0;
    result.startLevel = work->m_time.m_nStartLevel;
    result.endLevel = work->m_time.m_nEndLevel;
    result.earlyStart = work->m_time.m_dtEarlyStart;
    result.earlyFinish = work->m_time.m_dtEarlyFinish;
    return result;
}

ArrowWork ReadArrowWork(const CBaseProject& project, const CLine* line)
{
    return ReadWork(WorkOf(project, line));
}

// readWork(leaving, k) gives the ArrowWork of the node's k-th leaving (or
// arriving) line.
template <class ReadWork>
void ComputeFrom(CNode* pNode, ReadWork&& readWork)
{
    bool critical = false;
    bool anyOut = false;
    COleDateTime earliestStart;
    int lowestStartLevel = 0;
    for (INT_PTR i = 0; i < pNode->GetOutLineCount(); ++i) {
        const ArrowWork& work = readWork(true, i);
        if (!work.found)
            continue;
        critical = critical || work.critical;
        if (!anyOut || work.earlyStart < earliestStart)
            earliestStart = work.earlyStart;
        if (!anyOut || work.startLevel < lowestStartLevel)
            lowestStartLevel = work.startLevel;
        anyOut = true;
    }
    bool anyIn = false;
    COleDateTime latestFinish(100, 1, 1, 0, 0, 0);
    int highestEndLevel = 0;
    for (INT_PTR i = 0; i < pNode->GetInLineCount(); ++i) {
        const ArrowWork& work = readWork(false, i);
        if (!work.found)
            continue;
        critical = critical || work.critical;
        if (!anyIn || latestFinish < work.earlyFinish)
            latestFinish = work.earlyFinish;
        if (!anyIn || work.endLevel > highestEndLevel)
            highestEndLevel = work.endLevel;
        anyIn = true;
    }
    // Recomputed, not only raised: a node whose works are no longer
    // critical after a change of the schedule is not drawn critical.
    pNode->m_bCritical = critical ? 1 : 0;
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
    pNode->m_nStaggerSlot = -1;
    pNode->m_nOrdinal = 0;
}

} // namespace

namespace NodeTimes {

void PrefetchTimes(const CWork* work)
{
    if (work == nullptr)
        return;
    Prefetch::Read(&work->m_nCritical);
    Prefetch::Read(&work->m_time.m_dtEarlyStart);
    Prefetch::Read(&work->m_time.m_nEndLevel);
}

void ComputeNodeTime(const CBaseProject& project, CNode* pNode)
{
    if (pNode == nullptr)
        return;
    ArrowWork scratch;
    ComputeFrom(pNode, [&](bool leaving, INT_PTR k) -> const ArrowWork& {
        scratch = ReadArrowWork(project, (leaving ? pNode->m_arrOutLines : pNode->m_arrInLines).GetAt(k));
        return scratch;
    });
}

void ComputeNodeTime(const CBaseProject& project, CNode* pNode, const KnownWorks& leaving,
                     const KnownWorks& arriving)
{
    if (pNode == nullptr)
        return;
    ArrowWork scratch;
    ComputeFrom(pNode, [&](bool out, INT_PTR k) -> const ArrowWork& {
        const CLine* line = (out ? pNode->m_arrOutLines : pNode->m_arrInLines).GetAt(k);
        const KnownWorks& known = out ? leaving : arriving;
        const auto at = static_cast<size_t>(k);
        if (AsArrow(line) != nullptr && at < known.lines.size() && known.lines[at] == line)
            scratch = ReadWork(known.works[at]);
        else
            scratch = ReadArrowWork(project, line);
        return scratch;
    });
}

void ComputeAllNodeTimes(CBaseProject& project)
{
    // The nodes, lines and works lie scattered over the heap. Each walk
    // below asks for the memory it needs a few objects ahead, in stages, so
    // that the loads overlap instead of waiting in turn; on a large project
    // each walk also runs in ranges side by side. A line's entry is written
    // by its own step only, and so is a node.
    const INT_PTR lineCount = project.m_arrLines.GetSize();
    const CObject* const* lines = static_cast<const CObArray&>(project.m_arrLines).GetData();
    const INT_PTR nodeCount = project.m_arrNodes.GetSize();
    const long records = static_cast<long>(lineCount + nodeCount + project.m_mapWorks.GetCount());
    std::vector<ArrowWork> entries(static_cast<size_t>(lineCount));
    // Each line's entry in stages: the line, then its code, then the work
    // the code names, then the work's times. What each stage found waits in
    // a small ring for the next.
    SplitWalk::Run(static_cast<long>(lineCount), records, [&](INT_PTR begin, INT_PTR end, int) {
        constexpr INT_PTR kRing = 4 * kAhead;
        const CWorkLine* arrowAt[kRing] = {};
        const CWork* workAt[kRing] = {};
        auto slot = [](INT_PTR i) { return static_cast<size_t>(i % kRing); };
        auto lineStage = [&](INT_PTR i) {
            if (i < end)
                Prefetch::Read(lines[i]);
        };
        auto codeStage = [&](INT_PTR i) {
            if (i >= end)
                return;
            const CWorkLine* arrow = AsArrow(static_cast<const CLine*>(lines[i]));
            if (arrow != nullptr)
                Prefetch::Read(&arrow->m_strWorkCode);
            arrowAt[slot(i)] = arrow;
        };
        auto workStage = [&](INT_PTR i) {
            if (i >= end)
                return;
            const CWorkLine* arrow = arrowAt[slot(i)];
            const CWork* work = arrow != nullptr ? project.FindWork(arrow->m_strWorkCode) : nullptr;
            if (work != nullptr)
                PrefetchTimes(work);
            workAt[slot(i)] = work;
        };
        for (INT_PTR i = begin; i < begin + 3 * kAhead; ++i)
            lineStage(i);
        for (INT_PTR i = begin; i < begin + 2 * kAhead; ++i)
            codeStage(i);
        for (INT_PTR i = begin; i < begin + kAhead; ++i)
            workStage(i);
        for (INT_PTR i = begin; i < end; ++i) {
            lineStage(i + 3 * kAhead);
            codeStage(i + 2 * kAhead);
            workStage(i + kAhead);
            entries[static_cast<size_t>(i)] = ReadWork(workAt[slot(i)]);
        }
    });

    // Each node from the entries of its lines. A line's id is its place in
    // the project's lines; a line attached from elsewhere, or whose id is
    // stale, is read on its own. The walk asks for memory in stages, each a
    // few nodes before it is read: a node, its line lists, its lines, and
    // their entries.
    CObject* const* nodes = static_cast<CObArray&>(project.m_arrNodes).GetData();
    auto entryIndex = [&](const CLine* line) -> INT_PTR {
        const INT_PTR id = line != nullptr ? line->m_nId : -1;
        return id >= 0 && id < lineCount && lines[id] == line ? id : -1;
    };
    auto forEachLine = [](const CNode* node, auto&& visit) {
        const CObArray& out = node->m_arrOutLines;
        for (INT_PTR k = 0; k < out.GetSize(); ++k)
            visit(static_cast<const CLine*>(out.GetAt(k)));
        const CObArray& in = node->m_arrInLines;
        for (INT_PTR k = 0; k < in.GetSize(); ++k)
            visit(static_cast<const CLine*>(in.GetAt(k)));
    };
    // A node is computed from its lines' entries alone, never from what it
    // held before: a node that a damaged list holds twice is written the
    // same values by both of its steps.
    SplitWalk::Run(static_cast<long>(nodeCount), records, [&](INT_PTR begin, INT_PTR end, int) {
        constexpr INT_PTR kNear = kAhead / 2;
        ArrowWork scratch;
        for (INT_PTR i = begin; i < end; ++i) {
            if (i + 3 * kAhead < end && nodes[i + 3 * kAhead] != nullptr)
                Prefetch::Read(&static_cast<const CNode*>(nodes[i + 3 * kAhead])->m_arrOutLines);
            if (i + 2 * kAhead < end && nodes[i + 2 * kAhead] != nullptr) {
                const CNode* ahead = static_cast<const CNode*>(nodes[i + 2 * kAhead]);
                Prefetch::Read(static_cast<const CObArray&>(ahead->m_arrOutLines).GetData());
                Prefetch::Read(static_cast<const CObArray&>(ahead->m_arrInLines).GetData());
                Prefetch::Write(&ahead->m_dtEvent);
            }
            if (i + kAhead < end && nodes[i + kAhead] != nullptr) {
                forEachLine(static_cast<const CNode*>(nodes[i + kAhead]), [](const CLine* line) {
                    if (line != nullptr)
                        Prefetch::Read(&line->m_nId);
                });
            }
            if (i + kNear < end && nodes[i + kNear] != nullptr) {
                forEachLine(static_cast<const CNode*>(nodes[i + kNear]), [&](const CLine* line) {
                    const INT_PTR id = entryIndex(line);
                    if (id >= 0)
                        Prefetch::Read(&entries[static_cast<size_t>(id)]);
                });
            }
            CNode* node = static_cast<CNode*>(nodes[i]);
            if (node == nullptr)
                continue;
            ComputeFrom(node, [&](bool leaving, INT_PTR k) -> const ArrowWork& {
                const CLine* line = (leaving ? node->m_arrOutLines : node->m_arrInLines).GetAt(k);
                const INT_PTR id = entryIndex(line);
                if (id >= 0)
                    return entries[static_cast<size_t>(id)];
                scratch = ReadArrowWork(project, line);
                return scratch;
            });
        }
    });
}

void PrefetchWorkOrder(const CBaseProject& project, long i)
{
    const INT_PTR count = project.m_arrWorkOrder.GetSize();
    const CObject* const* works = static_cast<const CObArray&>(project.m_arrWorkOrder).GetData();
    if (i + 2 * kAhead < count && works[i + 2 * kAhead] != nullptr) {
        const CWork* work = static_cast<const CWork*>(works[i + 2 * kAhead]);
        Prefetch::Read(work);
        Prefetch::Read(&work->m_nLineIndex);
        Prefetch::Read(&work->m_time.m_dtEarlyStart);
    }
    if (i + kAhead < count && works[i + kAhead] != nullptr) {
        const int index = static_cast<const CWork*>(works[i + kAhead])->m_nLineIndex;
        if (index >= 0 && index < project.m_arrLines.GetSize()) {
            const CLine* line = project.m_arrLines.GetAt(index);
            Prefetch::Write(line);
            Prefetch::Write(&line->m_nSpare);
        }
    }
}

} // namespace NodeTimes
