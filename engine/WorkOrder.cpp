// Topological ordering of a project's works with loop detection.
//
// The walk is a depth-first search over the predecessor relations. It is run
// with an explicit stack instead of recursion, so a long chain of works
// cannot exhaust the call stack, and it visits exactly what the recursive
// walk would: the works map's order, and inside it each work's predecessors
// in their array order. The order decides the generated network, so it must
// not change.

#include "engine/WorkOrder.h"

#include <vector>

#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/PreRelat.h"
#include "model/Work.h"

BOOL CBaseProject::BuildWorkOrder()
{
    m_arrWorkOrder.RemoveAll();
    CWorkOrderPath path(static_cast<std::size_t>(m_mapWorks.GetCount()));
    int nLoopPosition = -1;
    POSITION pos = m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString strCode;
        CWork* pWork = nullptr;
        m_mapWorks.GetNextAssoc(pos, strCode, pWork);
        if (pWork == nullptr)
            continue;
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
    nLoopPosition = path.Find(pWork);
    if (nLoopPosition >= 0 || path.IsOrdered(pWork))
        return;

    // One frame per work on the path that this call put there: the work and
    // the next of its predecessor relations to look at.
    struct Frame {
        CWork* pWork;
        INT_PTR nNext;
    };
    std::vector<Frame> frames;
    path.Push(pWork);
    frames.push_back({pWork, 0});
    while (!frames.empty()) {
        Frame& top = frames.back();
        const CPreRelatArray& predecessors = top.pWork->m_arrPredecessors;
        CWork* pDeeper = nullptr;
        while (pDeeper == nullptr && top.nNext < predecessors.GetSize()) {
            const CPreRelat* pRelation = predecessors.GetAt(top.nNext++);
            // A relation whose code names no work has nothing to follow.
            CWork* pPredecessor = pRelation != nullptr ? pRelation->m_pWork : nullptr;
            if (pPredecessor == nullptr || path.IsOrdered(pPredecessor))
                continue;
            nLoopPosition = path.Find(pPredecessor);
            if (nLoopPosition >= 0)
                return; // the works of the loop stay on the path
            pDeeper = pPredecessor;
        }
        if (pDeeper != nullptr) {
            path.Push(pDeeper);
            frames.push_back({pDeeper, 0});
            continue;
        }
        m_arrWorkOrder.Add(top.pWork);
        path.MarkOrdered(top.pWork);
        path.PopBack();
        frames.pop_back();
    }
}
