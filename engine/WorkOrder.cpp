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

#include <utility>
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

std::size_t Capacity(std::size_t nWorks)
{
    std::size_t capacity = 16;
    while (capacity < nWorks * 2)
        capacity *= 2;
    return capacity;
}

CWorkOrderPath::Store& ThreadStore()
{
    thread_local CWorkOrderPath::Store store;
    return store;
}

// One step of the walk from the work of that number: its predecessors
// depth first, then the work itself into the order.
void OrderFrom(int nStart, CWorkOrderPath& path, CWorkPtrArray& order, int& nLoopPosition)
{
    const int state = path.StateOf(nStart);
    nLoopPosition = state >= 0 ? state : -1;
    if (state != CWorkOrderPath::kUnseen)
        return;

    std::vector<CWorkOrderPath::Frame>& frames = path.Frames();
    const std::size_t base = frames.size();
    path.Push(nStart);
    frames.push_back(path.FrameFor(nStart));
    while (frames.size() > base) {
        CWorkOrderPath::Frame& top = frames.back();
        int nDeeper = -1;
        while (nDeeper < 0 && top.nNext < top.nCount) {
            int nPredecessor = -1;
            if (top.nFirst >= 0) {
                nPredecessor = path.PreparedAt(top.nFirst + top.nNext++);
            } else {
                const CPreRelat* pRelation = path.WorkAt(top.nWork)->m_arrPredecessors.GetAt(top.nNext++);
                // A relation whose code names no work has nothing to follow.
                if (pRelation == nullptr || pRelation->m_pWork == nullptr)
                    continue;
                nPredecessor = path.NumberOf(pRelation->m_pWork);
            }
            const int predecessorState = path.StateOf(nPredecessor);
            if (predecessorState == CWorkOrderPath::kOrdered)
                continue;
            if (predecessorState >= 0) {
                nLoopPosition = predecessorState;
                // The works of the loop stay on the path; the frames go.
                frames.resize(base);
                return;
            }
            nDeeper = nPredecessor;
        }
        if (nDeeper >= 0) {
            path.Push(nDeeper);
            frames.push_back(path.FrameFor(nDeeper));
            continue;
        }
        order.Add(path.WorkAt(top.nWork));
        path.PopOrdered();
        frames.pop_back();
    }
}

} // namespace

CWorkOrderPath::CWorkOrderPath(std::size_t nExpectedWorks) : m_store(std::move(ThreadStore()))
{
    m_store.slots.assign(Capacity(nExpectedWorks), Slot{nullptr, 0});
    for (auto* list : {&m_store.state, &m_store.first, &m_store.count}) {
        list->clear();
        list->reserve(nExpectedWorks);
    }
    m_store.works.clear();
    m_store.works.reserve(nExpectedWorks);
    m_store.prepared.clear();
    m_store.path.clear();
    m_store.path.reserve(64);
    m_store.frames.clear();
    m_store.frames.reserve(64);
}

CWorkOrderPath::~CWorkOrderPath()
{
    ThreadStore() = std::move(m_store);
}

int CWorkOrderPath::NumberOf(CWork* pWork)
{
    if ((m_store.works.size() + 1) * 2 > m_store.slots.size())
        Rehash(m_store.slots.size() * 2);
    const std::size_t mask = m_store.slots.size() - 1;
    std::size_t i = Home(pWork);
    while (m_store.slots[i].key != nullptr && m_store.slots[i].key != pWork)
        i = (i + 1) & mask;
    if (m_store.slots[i].key == pWork)
        return m_store.slots[i].number;
    const int nNumber = static_cast<int>(m_store.works.size());
    m_store.slots[i] = Slot{pWork, nNumber};
    m_store.works.push_back(pWork);
    m_store.state.push_back(kUnseen);
    m_store.first.push_back(-1);
    m_store.count.push_back(0);
    return nNumber;
}

void CWorkOrderPath::Rehash(std::size_t nCapacity)
{
    std::vector<Slot> slots(nCapacity, Slot{nullptr, 0});
    slots.swap(m_store.slots);
    const std::size_t mask = nCapacity - 1;
    for (const Slot& slot : slots) {
        if (slot.key == nullptr)
            continue;
        std::size_t i = Home(slot.key);
        while (m_store.slots[i].key != nullptr)
            i = (i + 1) & mask;
        m_store.slots[i] = slot;
    }
}

void CWorkOrderPath::PreparePredecessors(int nWork)
{
    const CPreRelatArray& predecessors = WorkAt(nWork)->m_arrPredecessors;
    const std::size_t first = m_store.prepared.size();
    for (INT_PTR r = 0; r < predecessors.GetSize(); ++r) {
        const CPreRelat* pRelation = predecessors.GetAt(r);
        // A relation whose code names no work has nothing to follow.
        if (pRelation != nullptr && pRelation->m_pWork != nullptr)
            m_store.prepared.push_back(NumberOf(pRelation->m_pWork));
    }
    m_store.first[static_cast<std::size_t>(nWork)] = static_cast<int>(first);
    m_store.count[static_cast<std::size_t>(nWork)] = static_cast<int>(m_store.prepared.size() - first);
}

CWorkOrderPath::Frame CWorkOrderPath::FrameFor(int nWork) const
{
    const auto n = static_cast<std::size_t>(nWork);
    if (m_store.first[n] >= 0)
        return {nWork, m_store.first[n], m_store.count[n], 0};
    return {nWork, -1, WorkAt(nWork)->m_arrPredecessors.GetSize(), 0};
}

BOOL CBaseProject::BuildWorkOrder()
{
    m_arrWorkOrder.RemoveAll();
    CWorkOrderPath path(static_cast<std::size_t>(m_mapWorks.GetCount()));
    // The map's order first, so that the sweeps can ask for the works a few
    // places ahead: they lie scattered on the heap.
    std::vector<CWork*> works;
    works.reserve(static_cast<std::size_t>(m_mapWorks.GetCount()));
    m_mapWorks.ForEachInOrder([&](const CString&, CObject* value) {
        if (value != nullptr)
            works.push_back(static_cast<CWork*>(value));
    });
    const std::size_t count = works.size();
    std::vector<int> numbers(count);
    for (std::size_t i = 0; i < count; ++i) {
        PrefetchAhead(works, i);
        numbers[i] = path.NumberOf(works[i]);
        path.PreparePredecessors(numbers[i]);
    }

    int nLoopPosition = -1;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + WorkPrefetch::kAhead < count)
            WorkPrefetch::Line(works[i + WorkPrefetch::kAhead]);
        CWork* pWork = works[i];
        OrderFrom(numbers[i], path, m_arrWorkOrder, nLoopPosition);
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
    OrderFrom(path.NumberOf(pWork), path, m_arrWorkOrder, nLoopPosition);
}
