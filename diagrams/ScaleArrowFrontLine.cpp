// Which works the progress front line of the time-scaled diagram passes
// through: walking forward from the works that start the network, a work
// not yet started is at the front when everything it waits for has
// happened, a work in progress always is, and a finished work is when
// nothing after it has moved on.

#include <unordered_set>
#include <vector>

#include "diagrams/LineKinds.h"
#include "diagrams/ScaleArrowView.h"
#include "model/RelatLine.h"
#include "model/Work.h"
#include "model/WorkLine.h"

using LineKinds::IsLive;
using LineKinds::IsWorkLine;

namespace {

COleDateTimeSpan DoneOf(const CWork& work) { return work.m_time.m_spanPlanDuration - work.m_time.m_spanRemaining; }

// The work's own arrow, when its line index names one that stands for it.
CWorkLine* ArrowOf(const CWork& work)
{
    const CBaseProject* project = work.GetOwnerProject();
    const int index = work.GetLineIndex();
    if (project == nullptr || index < 0 || index >= project->m_arrLines.GetSize())
        return nullptr;
    CLine* line = project->m_arrLines.GetAt(index);
    if (line == nullptr || !IsWorkLine(line))
        return nullptr;
    auto* arrow = static_cast<CWorkLine*>(line);
    return arrow->m_strWorkCode == work.m_strCode ? arrow : nullptr;
}

CWork* FindIn(const CLine* line, const CString& code)
{
    return line->m_pProject != nullptr ? line->m_pProject->FindWork(code) : nullptr;
}

CWork* WorkOfArrow(const CLine* line)
{
    return FindIn(line, static_cast<const CWorkLine*>(line)->m_strWorkCode);
}

const CRelatLine* AsDummy(const CLine* line)
{
    return LineKinds::AsRelationLine(line);
}

// Works in the order they first join; each joins once.
class WorkSet {
public:
    void Add(CWork* work)
    {
        if (work != nullptr && m_seen.insert(work).second)
            m_order.push_back(work);
    }
    const std::vector<CWork*>& Order() const { return m_order; }
    bool Empty() const { return m_order.empty(); }

private:
    std::unordered_set<CWork*> m_seen;
    std::vector<CWork*> m_order;
};

// Everything arriving at the node has happened that a work leaving it
// waits for.
bool ArrivalsSatisfied(const CNode& node)
{
    for (INT_PTR k = 0; k < node.m_arrInLines.GetSize(); ++k) {
        const CLine* in = node.m_arrInLines.GetAt(k);
        if (!IsLive(in))
            continue;
        if (IsWorkLine(in)) {
            const CWork* before = WorkOfArrow(in);
            if (before != nullptr && !before->m_time.m_bFinished)
                return false;
            continue;
        }
        const CRelatLine* dummy = AsDummy(in);
        if (dummy == nullptr || (dummy->m_nType != relationSS && dummy->m_nType != relationFS))
            continue;
        for (INT_PTR r = 0; r < dummy->m_arrRecords.GetSize(); ++r) {
            const CWork* before = FindIn(dummy, dummy->m_arrRecords.GetAt(r)->m_strPredecessorCode);
            if (before == nullptr)
                continue;
            if (dummy->m_nType == relationSS) {
                if (!before->m_time.m_bStarted || DoneOf(*before) < dummy->m_spanLag)
                    return false;
            } else if (!before->m_time.m_bFinished) {
                return false;
            }
        }
    }
    return true;
}

// The successors carried by the node's leaving dummies that pass the test.
template <class Test>
void AddDummySuccessors(const CNode& node, WorkSet& set, Test&& test)
{
    for (INT_PTR k = 0; k < node.m_arrOutLines.GetSize(); ++k) {
        const CLine* out = node.m_arrOutLines.GetAt(k);
        if (!IsLive(out))
            continue;
        const CRelatLine* dummy = AsDummy(out);
        if (dummy == nullptr || !test(*dummy))
            continue;
        for (INT_PTR r = 0; r < dummy->m_arrRecords.GetSize(); ++r)
            set.Add(FindIn(dummy, dummy->m_arrRecords.GetAt(r)->m_strSuccessorCode));
    }
}

bool HasLeavingArrows(const CNode& node)
{
    for (INT_PTR k = 0; k < node.m_arrOutLines.GetSize(); ++k) {
        if (IsLive(node.m_arrOutLines.GetAt(k)))
            return true;
    }
    return false;
}

// Whether anything after the node has moved on.
bool SuccessorProgressed(const CNode& node)
{
    for (INT_PTR k = 0; k < node.m_arrOutLines.GetSize(); ++k) {
        const CLine* out = node.m_arrOutLines.GetAt(k);
        if (!IsLive(out))
            continue;
        if (IsWorkLine(out)) {
            const CWork* after = WorkOfArrow(out);
            if (after != nullptr && after->m_time.m_bStarted)
                return true;
            continue;
        }
        const CRelatLine* dummy = AsDummy(out);
        if (dummy == nullptr)
            continue;
        for (INT_PTR r = 0; r < dummy->m_arrRecords.GetSize(); ++r) {
            const CWork* after = FindIn(dummy, dummy->m_arrRecords.GetAt(r)->m_strSuccessorCode);
            if (after == nullptr)
                continue;
            if (((dummy->m_nType == relationFS || dummy->m_nType == relationSS) && after->m_time.m_bStarted) ||
                (dummy->m_nType == relationFF && after->m_time.m_bFinished))
                return true;
        }
    }
    return false;
}

} // namespace

void CScaleArrowView::CollectStartWorks(CWorkPtrArray& works)
{
    works.RemoveAll();
    if (m_pLines == nullptr)
        return;
    WorkSet set;
    for (INT_PTR i = 0; i < m_pLines->GetSize(); ++i) {
        const CLine* line = m_pLines->GetAt(i);
        if (!IsLive(line) || !IsWorkLine(line))
            continue;
        const CNode* from = line->GetFromNode();
        bool arrivals = false;
        for (INT_PTR k = 0; from != nullptr && !arrivals && k < from->m_arrInLines.GetSize(); ++k)
            arrivals = IsLive(from->m_arrInLines.GetAt(k));
        if (from != nullptr && !arrivals)
            set.Add(WorkOf(line));
    }
    for (CWork* work : set.Order())
        works.Add(work);
}

void CScaleArrowView::FindFrontLineWorks(CWorkPtrArray& works)
{
    works.RemoveAll();
    WorkSet out;
    // A work is looked at once however many ways lead to it; what it adds
    // depends on the work alone, so the result is the same and a damaged
    // network with a loop cannot keep the walk going.
    std::unordered_set<CWork*> visited;
    CWorkPtrArray starts;
    CollectStartWorks(starts);
    std::vector<CWork*> current;
    for (INT_PTR i = 0; i < starts.GetSize(); ++i) {
        if (visited.insert(starts.GetAt(i)).second)
            current.push_back(starts.GetAt(i));
    }
    while (!current.empty()) {
        WorkSet next;
        for (CWork* work : current) {
            const CWorkLine* arrow = ArrowOf(*work);
            const CNode* from = arrow != nullptr ? arrow->GetFromNode() : nullptr;
            const CNode* to = arrow != nullptr ? arrow->GetToNode() : nullptr;
            if (from == nullptr || to == nullptr)
                continue;
            const CTimeInfo& time = work->m_time;
            const COleDateTimeSpan done = DoneOf(*work);
            auto startToStartWithin = [&](const CRelatLine& d) { return d.m_nType == relationSS && d.m_spanLag <= done; };
            auto startToStart = [](const CRelatLine& d) { return d.m_nType == relationSS; };
            if (!time.m_bStarted) {
                if (ArrivalsSatisfied(*from))
                    out.Add(work);
            } else if (!time.m_bFinished) {
                out.Add(work);
                AddDummySuccessors(*to, next, [](const CRelatLine& d) { return d.m_nType != relationFS; });
                AddDummySuccessors(*from, next, startToStartWithin);
            } else if (!HasLeavingArrows(*to)) {
                out.Add(work);
            } else if (SuccessorProgressed(*to)) {
                for (INT_PTR k = 0; k < to->m_arrOutLines.GetSize(); ++k) {
                    const CLine* leaving = to->m_arrOutLines.GetAt(k);
                    if (IsLive(leaving) && IsWorkLine(leaving))
                        next.Add(WorkOfArrow(leaving));
                }
                AddDummySuccessors(*from, next, startToStart);
            } else {
                out.Add(work);
                AddDummySuccessors(*from, next, startToStart);
            }
        }
        current.clear();
        for (CWork* work : next.Order()) {
            if (visited.insert(work).second)
                current.push_back(work);
        }
    }
    for (CWork* work : out.Order())
        works.Add(work);
}
