// Topological ordering of a project's works with loop detection.
//
// The walk is a depth-first search over the predecessor relations. It is run
// with an explicit stack instead of recursion, so a long chain of works
// cannot exhaust the call stack, and it visits exactly what the recursive
// walk would: the works map's order, and inside it each work's predecessors
// in their array order. The order decides the generated network, so it must
// not change.

#include "engine/WorkOrder.h"
#include "engine/WorkPrefetch.h"

#include <vector>

#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/PreRelat.h"
#include "model/Work.h"

namespace {

// The works the walk starts from next: first their class and predecessor
// list header, then the list, then the relations, each once the line it
// needs has arrived.
void PrefetchAhead(const std::vector<CWork*>& works, std::size_t i)
{
    constexpr std::size_t kAhead = 12;
    if (i + kAhead < works.size()) {
        const CWork* pWork = works[i + kAhead];
        WorkPrefetch::Line(pWork);
        WorkPrefetch::Line(&pWork->m_arrPredecessors);
    }
    if (i + kAhead * 2 / 3 < works.size()) {
        const CPreRelatArray& predecessors = works[i + kAhead * 2 / 3]->m_arrPredecessors;
        if (predecessors.GetSize() != 0)
            WorkPrefetch::Line(predecessors.GetData());
    }
    if (i + kAhead / 3 < works.size()) {
        const CPreRelatArray& predecessors = works[i + kAhead / 3]->m_arrPredecessors;
        const CObject* const* data = predecessors.GetData();
        for (INT_PTR r = 0; r < predecessors.GetSize(); ++r)
            WorkPrefetch::Line(data[r]);
    }
}

} // namespace

void CWorkOrderPath::PreparePredecessors(CWork* pWork)
{
    const CPreRelatArray& predecessors = pWork->m_arrPredecessors;
    const std::size_t first = m_prepared.size();
    for (INT_PTR r = 0; r < predecessors.GetSize(); ++r) {
        const CPreRelat* pRelation = predecessors.GetAt(r);
        // A relation whose code names no work has nothing to follow.
        if (pRelation != nullptr && pRelation->m_pWork != nullptr)
            m_prepared.push_back(pRelation->m_pWork);
    }
    Slot& slot = SlotFor(pWork);
    slot.nFirst = static_cast<int>(first);
    slot.nCount = static_cast<int>(m_prepared.size() - first);
}

CWorkOrderPath::Frame CWorkOrderPath::FrameFor(CWork* pWork) const
{
    const Slot* slot = FindSlot(pWork);
    if (slot != nullptr && slot->nFirst >= 0)
        return {pWork, slot->nFirst, slot->nCount, 0};
    return {pWork, -1, pWork->m_arrPredecessors.GetSize(), 0};
}

BOOL CBaseProject::BuildWorkOrder()
{
    m_arrWorkOrder.RemoveAll();
    CWorkOrderPath path(static_cast<std::size_t>(m_mapWorks.GetCount()));
    // The map's order first, so that the sweeps can ask for the works a few
    // places ahead: they lie scattered on the heap.
    std::vector<CWork*> works;
    works.reserve(static_cast<std::size_t>(m_mapWorks.GetCount()));
    POSITION pos = m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString strCode;
        CWork* pWork = nullptr;
        m_mapWorks.GetNextAssoc(pos, strCode, pWork);
        if (pWork != nullptr)
            works.push_back(pWork);
    }
    const std::size_t count = works.size();
    for (std::size_t i = 0; i < count; ++i) {
        PrefetchAhead(works, i);
        path.PreparePredecessors(works[i]);
    }

    int nLoopPosition = -1;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + WorkPrefetch::kAhead < count)
            WorkPrefetch::Line(works[i + WorkPrefetch::kAhead]);
        CWork* pWork = works[i];
        OrderWorkDepthFirst(pWork, path, nLoopPosition);
        if (pWork->IsKindOf(RUNTIME_CLASS(CChildProject)))
            static_cast<CChildProject*>(pWork)->GetSubProject()->BuildWorkOrder();
        // A loop that closed on the first work of the path lets the walk go
        // on with the other works; one that closed further down stops it.
        if (nLoopPosition > 0)
            break;
    }
    // Works of a loop stay on the path.
    return path.IsEmpty() ? TRUE : FALSE;
}

void CBaseProject::OrderWorkDepthFirst(CWork* pWork, CWorkOrderPath& path, int& nLoopPosition)
{
    const int state = path.StateOf(pWork);
    nLoopPosition = state >= 0 ? state : -1;
    if (state != CWorkOrderPath::kUnseen)
        return;

    std::vector<CWorkOrderPath::Frame>& frames = path.Frames();
    const std::size_t base = frames.size();
    path.Push(pWork);
    frames.push_back(path.FrameFor(pWork));
    while (frames.size() > base) {
        CWorkOrderPath::Frame& top = frames.back();
        CWork* pDeeper = nullptr;
        while (pDeeper == nullptr && top.nNext < top.nCount) {
            CWork* pPredecessor = nullptr;
            if (top.nFirst >= 0) {
                pPredecessor = path.PreparedAt(top.nFirst + top.nNext++);
            } else {
                const CPreRelat* pRelation = top.pWork->m_arrPredecessors.GetAt(top.nNext++);
                // A relation whose code names no work has nothing to follow.
                pPredecessor = pRelation != nullptr ? pRelation->m_pWork : nullptr;
                if (pPredecessor == nullptr)
                    continue;
            }
            const int predecessorState = path.StateOf(pPredecessor);
            if (predecessorState == CWorkOrderPath::kOrdered)
                continue;
            if (predecessorState >= 0) {
                nLoopPosition = predecessorState;
                // The works of the loop stay on the path; the frames go.
                frames.resize(base);
                return;
            }
            pDeeper = pPredecessor;
        }
        if (pDeeper != nullptr) {
            path.Push(pDeeper);
            frames.push_back(path.FrameFor(pDeeper));
            continue;
        }
        m_arrWorkOrder.Add(top.pWork);
        path.MarkOrdered(top.pWork);
        path.PopBack();
        frames.pop_back();
    }
}
