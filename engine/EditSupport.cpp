#include "engine/EditSupport.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/AffectedWorkCollection.h"
#include "engine/NetworkSupport.h"
#include "engine/Prefetch.h"
#include "engine/RelationSearch.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "platform/core/DocumentEvents.h"

namespace RelationSearch {

namespace {

// The works a search has entered. Open addressing over one flat table: a
// search may enter every work of the project, and a node-based set would
// allocate once per work.
class EnteredWorks {
public:
    EnteredWorks() : m_slots(64, nullptr) {}

    // TRUE when the work was not entered before.
    bool Insert(const CWork* work)
    {
        if (2 * (m_count + 1) > m_slots.size())
            Grow();
        if (!Place(m_slots, work))
            return false;
        ++m_count;
        return true;
    }

private:
    static bool Place(std::vector<const CWork*>& slots, const CWork* work)
    {
        const size_t mask = slots.size() - 1;
        size_t i = Hash(work) & mask;
        while (slots[i] != nullptr) {
            if (slots[i] == work)
                return false;
            i = (i + 1) & mask;
        }
        slots[i] = work;
        return true;
    }

    static size_t Hash(const CWork* work)
    {
        auto value = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(work));
        value ^= value >> 29;
        value *= 0xbf58476d1ce4e5b9ULL;
        return static_cast<size_t>(value ^ (value >> 32));
    }

    void Grow()
    {
        std::vector<const CWork*> slots(m_slots.size() * 2, nullptr);
        for (const CWork* work : m_slots) {
            if (work != nullptr)
                Place(slots, work);
        }
        m_slots.swap(slots);
    }

    std::vector<const CWork*> m_slots;
    size_t m_count = 0;
};

} // namespace

std::vector<bool> ReachesCodes(const CWork* pFrom, const std::vector<CString>& codes, long* pVisits)
{
    std::vector<bool> found(codes.size(), false);
    if (pFrom == nullptr || codes.empty())
        return found;
    size_t missing = codes.size();
    std::vector<const CWork*> stack{pFrom};
    EnteredWorks entered;
    entered.Insert(pFrom);
    long visits = 0;
    while (!stack.empty() && missing > 0) {
        const CWork* work = stack.back();
        stack.pop_back();
        ++visits;
        const CPosRelatArray& successors = work->m_arrSuccessors;
        const INT_PTR count = successors.GetSize();
        // The relations lie apart on the heap: their loads overlap.
        for (INT_PTR i = 0; i < count; ++i)
            Prefetch::Read(successors.GetAt(i));
        for (INT_PTR i = 0; i < count && missing > 0; ++i) {
            const CPosRelat* relation = successors.GetAt(i);
            for (size_t c = 0; c < codes.size(); ++c) {
                if (!found[c] && relation->m_strWorkCode == codes[c]) {
                    found[c] = true;
                    --missing;
                }
            }
            // A relation naming a code is followed too: what lies behind it
            // may be named by another code. (For the code itself the answer
            // is already given.)
            if (relation->m_pWork != nullptr && entered.Insert(relation->m_pWork)) {
                // Its relation list is read when the work is taken up.
                Prefetch::Read(&relation->m_pWork->m_arrSuccessors);
                stack.push_back(relation->m_pWork);
            }
        }
    }
    if (pVisits != nullptr)
        *pVisits += visits;
    return found;
}

bool ReachesCode(const CWork* pFrom, const CString& strCode, long* pVisits)
{
    return ReachesCodes(pFrom, {strCode}, pVisits).front();
}

} // namespace RelationSearch

namespace EditSupport {

namespace {

const CLine* ArrowOf(const CBaseProject& project, const CWork* pWork)
{
    if (pWork == nullptr || pWork->m_nLineIndex < 0 || pWork->m_nLineIndex >= project.m_arrLines.GetSize())
        return nullptr;
    const CLine* line = project.m_arrLines.GetAt(pWork->m_nLineIndex);
    return line != nullptr && line->IsWorkArrow() ? line : nullptr;
}

} // namespace

CNode* StartNodeOf(const CBaseProject& project, const CWork* pWork)
{
    const CLine* arrow = ArrowOf(project, pWork);
    return arrow != nullptr ? arrow->m_pFromNode : nullptr;
}

CNode* EndNodeOf(const CBaseProject& project, const CWork* pWork)
{
    const CLine* arrow = ArrowOf(project, pWork);
    return arrow != nullptr ? arrow->m_pToNode : nullptr;
}

CNode* PredecessorNodeOf(const CBaseProject& project, const CWork* pPredecessor, int nType)
{
    return nType == relationFS || nType == relationFF ? EndNodeOf(project, pPredecessor)
                                                      : StartNodeOf(project, pPredecessor);
}

CNode* SuccessorNodeOf(const CBaseProject& project, const CWork* pSuccessor, int nType)
{
    return nType == relationFS || nType == relationSS ? StartNodeOf(project, pSuccessor)
                                                      : EndNodeOf(project, pSuccessor);
}

void CollectRelation(AffectedWorkCollection& collection, const CBaseProject& project, const CWork* pPredecessor,
                     const CWork* pSuccessor, int nType)
{
    CNode* predecessorNode = PredecessorNodeOf(project, pPredecessor, nType);
    CNode* successorNode = SuccessorNodeOf(project, pSuccessor, nType);
    if (predecessorNode == nullptr && successorNode == nullptr)
        return;
    collection.Collect(successorNode, predecessorNode);
}

void RebuildCollected(CBaseProject& project, CWorkPtrArray& finishSide, CWorkPtrArray& startSide)
{
    if (finishSide.GetSize() == 0 && startSide.GetSize() == 0)
        return;
    project.RegenerateNetwork(finishSide, startSide);
    project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
    if (IsSubNetwork(project))
        project.MergeStartEndNodes();
}

namespace {

bool CountsForSegments(const CLine* line)
{
    return NetworkSupport::Counts(line) && line->m_pFromNode != nullptr && line->m_pToNode != nullptr;
}

bool MeetsSegment(const CLine& line, int left, int right)
{
    const int a = std::min(line.m_pFromNode->m_nX, line.m_pToNode->m_nX);
    const int b = std::max(line.m_pFromNode->m_nX, line.m_pToNode->m_nX);
    return std::max(a, left) < std::min(b, right);
}

// Storage an index leaves for the next one on the thread. An index is taken
// for every entered work, and the system hands back lists of that size
// page by page, each page faulted in again on its first write.
template <class T, int Kind>
std::vector<T>& Spare()
{
    static thread_local std::vector<T> spare;
    return spare;
}

template <class T>
void Leave(std::vector<T>& own, std::vector<T>& spare)
{
    if (own.capacity() > spare.capacity()) {
        own.clear();
        spare.swap(own);
    }
}

} // namespace

SegmentIndex::SegmentIndex(const CBaseProject& project) : m_project(project)
{
    m_lines.swap(Spare<Entry, 0>());
    m_lines.clear();
    m_ordered.swap(Spare<Entry, 1>());
    m_starts.swap(Spare<size_t, 0>());
    m_starts.clear();
    m_next.swap(Spare<size_t, 1>());
}

SegmentIndex::~SegmentIndex()
{
    Leave(m_lines, Spare<Entry, 0>());
    Leave(m_ordered, Spare<Entry, 1>());
    Leave(m_starts, Spare<size_t, 0>());
    Leave(m_next, Spare<size_t, 1>());
}

bool SegmentIndex::Occupied(int x1, int x2, int y)
{
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    if (left == right)
        return false;
    if (!m_built)
        Build();
    size_t first = 0;
    size_t last = 0;
    if (!m_starts.empty()) {
        const long long offset = static_cast<long long>(y) - m_lowest;
        if (offset >= 0 && offset % m_step == 0 && offset / m_step + 1 < static_cast<long long>(m_starts.size())) {
            const auto k = static_cast<size_t>(offset / m_step);
            first = m_starts[k];
            last = m_starts[k + 1];
        }
    } else {
        const auto row = std::equal_range(m_lines.begin(), m_lines.end(), Entry{y, nullptr},
                                          [](const Entry& a, const Entry& b) { return a.y < b.y; });
        first = static_cast<size_t>(row.first - m_lines.begin());
        last = static_cast<size_t>(row.second - m_lines.begin());
    }
    for (size_t i = first; i < last; ++i) {
        if (MeetsSegment(*m_lines[i].line, left, right))
            return true;
    }
    const auto added = m_added.find(y);
    if (added != m_added.end()) {
        for (const CLine* line : added->second) {
            if (MeetsSegment(*line, left, right))
                return true;
        }
    }
    return false;
}

// The dummies placed one after another keep their y until the next row
// insertion, which forgets them all: they are listed by the y they had.
void SegmentIndex::Add(const CLine* pLine)
{
    if (m_built && CountsForSegments(pLine))
        m_added[pLine->m_nY].push_back(pLine);
}

void SegmentIndex::Forget()
{
    m_built = false;
    m_lines.clear();
    m_starts.clear();
    m_added.clear();
}

void SegmentIndex::Build()
{
    m_built = true;
    NetworkSupport::ForEachShownProject(m_project, [&](const CBaseProject& project) {
        m_lines.reserve(m_lines.size() + static_cast<size_t>(project.m_arrLines.GetSize()));
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            const CLine* line = project.m_arrLines.GetAt(i);
            if (CountsForSegments(line))
                m_lines.push_back({line->m_nY, line});
        }
    });
    if (m_lines.empty())
        return;
    // The arrows are put in order by counting them per y, and each y finds
    // its arrows directly. Widely spread y values (a damaged file) are
    // sorted instead.
    int lowest = m_lines.front().y;
    int highest = lowest;
    for (const Entry& entry : m_lines) {
        lowest = std::min(lowest, entry.y);
        highest = std::max(highest, entry.y);
    }
    // Arrows stand on rows, so their y values are steps of one row height
    // apart: counted per step. The index is taken for every entered work:
    // an arrow on a step already found needs no greatest common divisor.
    long long step = 0;
    for (const Entry& entry : m_lines) {
        const long long offset = static_cast<long long>(entry.y) - lowest;
        if (step == 0 || offset % step != 0)
            step = std::gcd(step, offset);
    }
    if (step == 0)
        step = 1;
    const long long span = (static_cast<long long>(highest) - lowest) / step + 1;
    if (span > 8 * static_cast<long long>(m_lines.size()) + 4096) {
        std::sort(m_lines.begin(), m_lines.end(), [](const Entry& a, const Entry& b) { return a.y < b.y; });
        return;
    }
    m_lowest = lowest;
    m_step = step;
    auto slot = [&](int y) { return static_cast<size_t>((static_cast<long long>(y) - lowest) / step); };
    m_starts.assign(static_cast<size_t>(span) + 1, 0);
    for (const Entry& entry : m_lines)
        ++m_starts[slot(entry.y) + 1];
    for (size_t i = 1; i < m_starts.size(); ++i)
        m_starts[i] += m_starts[i - 1];
    m_next.assign(m_starts.begin(), m_starts.end() - 1);
    m_ordered.resize(m_lines.size());
    for (const Entry& entry : m_lines)
        m_ordered[m_next[slot(entry.y)]++] = entry;
    m_lines.swap(m_ordered);
}

bool IsSubNetwork(const CBaseProject& project)
{
    return !project.IsKindOf(RUNTIME_CLASS(CVelkoryject));
}

CVelkoryject* RootOf(const CBaseProject& project)
{
    return NetworkSupport::RootOf(project);
}

void FinishEdit(CBaseProject& project, bool bSetModified)
{
    if (CVelkoryject* root = RootOf(project)) {
        root->CalculateSchedule();
        root->Recalculate(TRUE);
    }
    IDocumentEvents* document = project.GetDocument();
    if (document == nullptr) {
        if (CVelkoryject* root = RootOf(project))
            document = root->GetDocument();
    }
    if (document == nullptr)
        return;
    if (bSetModified)
        document->SetModifiedFlag(TRUE);
    document->UpdateAllViews(nullptr);
}

} // namespace EditSupport
