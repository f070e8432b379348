// Nodes of one event time set side by side, short arrows widened, and every
// display node's x on the time scale.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "model/Calendar.h"
#include "model/VelkoryProject.h"

namespace {

// Day number on a straight axis, as dates compare: before 1899-12-30 the
// stored fraction counts forward within a day counted backward.
double LinearDay(double dt)
{
    if (dt >= 0.0)
        return dt;
    const double whole = std::ceil(dt);
    return whole + (whole - dt);
}

// Event times group by exact equality of value and status; a date that is
// not a number equals nothing, not even itself.
struct DateKey {
    unsigned long long bits;
    int status;
    bool operator==(const DateKey& other) const { return bits == other.bits && status == other.status; }
};

struct DateKeyHash {
    size_t operator()(const DateKey& key) const { return std::hash<unsigned long long>()(key.bits) ^ key.status; }
};

bool KeyOf(const COleDateTime& date, DateKey& key)
{
    double value = LinearDay(date.m_dt);
    if (std::isnan(value))
        return false;
    if (value == 0.0)
        value = 0.0; // -0 equals +0
    std::memcpy(&key.bits, &value, sizeof value);
    key.status = static_cast<int>(date.GetStatus());
    return true;
}

bool SameTime(const COleDateTime& a, const COleDateTime& b)
{
    return a == b;
}

bool HasLineTo(const CNode* from, const CNode* to)
{
    for (INT_PTR i = 0; i < from->GetOutLineCount(); ++i) {
        if (from->m_arrOutLines.GetAt(i)->GetToNode() == to)
            return true;
    }
    return false;
}

// A node comes before the nodes it has a line to: each position takes the
// first later node with a line to the node there, until none is left. Without
// a cycle a position takes at most size - 1 swaps; on a cycle of zero-length
// arrows the position is left after that many.
void OrderByLinesPlainly(std::vector<CNode*>& linked)
{
    const size_t n = linked.size();
    for (size_t p = 0; p < n; ++p) {
        size_t swaps = 0;
        bool restart = true;
        while (restart && swaps + 1 < n) {
            restart = false;
            for (size_t q = p + 1; q < n; ++q) {
                if (HasLineTo(linked[q], linked[p])) {
                    std::swap(linked[p], linked[q]);
                    ++swaps;
                    restart = true;
                    break;
                }
            }
        }
    }
}

// The same swaps, found from each node's list of group members with a line
// to it instead of by testing every later node: large groups at one time
// would otherwise cost a cube of their size.
void OrderByLines(std::vector<CNode*>& linked)
{
    const size_t n = linked.size();
    std::vector<std::pair<const CNode*, size_t>> localOf(n);
    for (size_t k = 0; k < n; ++k)
        localOf[k] = {linked[k], k};
    std::sort(localOf.begin(), localOf.end());
    for (size_t k = 1; k < n; ++k) {
        if (localOf[k].first == localOf[k - 1].first) {
            OrderByLinesPlainly(linked); // a node listed twice
            return;
        }
    }
    std::vector<std::vector<size_t>> leadersOf(n);
    for (size_t k = 0; k < n; ++k) {
        const CNode* from = linked[k];
        for (INT_PTR i = 0; i < from->GetOutLineCount(); ++i) {
            const CNode* to = from->m_arrOutLines.GetAt(i)->GetToNode();
            auto found = std::lower_bound(localOf.begin(), localOf.end(), std::make_pair(to, size_t{0}));
            if (found != localOf.end() && found->first == to)
                leadersOf[found->second].push_back(k);
        }
    }
    std::vector<CNode*> nodes(linked);
    std::vector<size_t> at(n);
    std::vector<size_t> place(n);
    for (size_t k = 0; k < n; ++k)
        at[k] = place[k] = k;
    for (size_t p = 0; p < n; ++p) {
        for (size_t swaps = 0; swaps + 1 < n; ++swaps) {
            size_t q = n;
            for (size_t leader : leadersOf[at[p]]) {
                if (place[leader] > p && place[leader] < q)
                    q = place[leader];
            }
            if (q == n)
                break;
            std::swap(at[p], at[q]);
            place[at[p]] = p;
            place[at[q]] = q;
        }
    }
    for (size_t k = 0; k < n; ++k)
        linked[k] = nodes[at[k]];
}

struct Shortfall {
    CLine* line;
    int width;
};

struct LineGroup {
    COleDateTime date;
    std::vector<Shortfall> records;
};

void SortByShortfall(std::vector<Shortfall>& records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const Shortfall& a, const Shortfall& b) { return a.width > b.width; });
}

} // namespace

void CVelkoryject::StaggerNodesByDate()
{
    if (m_pTimeScale == nullptr)
        return;
    // Nodes grouped by event time through one sorted table instead of a
    // hash map and a list per time: most times hold a single node, and
    // those never take part. Groups keep the order of their first node in
    // the display list, members their display order.
    struct Entry {
        DateKey key;
        size_t index;
    };
    const INT_PTR count = m_arrDisplayNodes.GetSize();
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (INT_PTR i = 0; i < count; ++i) {
        DateKey key;
        if (KeyOf(m_arrDisplayNodes.GetAt(i)->m_dtEvent, key)) // an undated node stands alone
            entries.push_back(Entry{key, static_cast<size_t>(i)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.key.bits != b.key.bits)
            return a.key.bits < b.key.bits;
        if (a.key.status != b.key.status)
            return a.key.status < b.key.status;
        return a.index < b.index;
    });
    struct Run {
        size_t begin;
        size_t end;
    };
    std::vector<Run> runs;
    for (size_t begin = 0; begin < entries.size();) {
        size_t end = begin + 1;
        while (end < entries.size() && entries[end].key == entries[begin].key)
            ++end;
        if (end - begin > 1)
            runs.push_back(Run{begin, end});
        begin = end;
    }
    std::sort(runs.begin(), runs.end(),
              [&](const Run& a, const Run& b) { return entries[a.begin].index < entries[b.begin].index; });

    std::vector<std::vector<CNode*>> staggered;
    std::vector<CNode*> members;
    std::vector<const CNode*> sortedMembers;
    for (size_t r = 0; r < runs.size(); ++r) {
        members.clear();
        for (size_t e = runs[r].begin; e < runs[r].end; ++e)
            members.push_back(m_arrDisplayNodes.GetAt(static_cast<INT_PTR>(entries[e].index)));
        sortedMembers.assign(members.begin(), members.end());
        std::sort(sortedMembers.begin(), sortedMembers.end());
        auto inGroup = [&](const CNode* node) {
            return std::binary_search(sortedMembers.begin(), sortedMembers.end(), node);
        };
        std::vector<CNode*> linked;
        for (CNode* node : members) {
            bool joined = false;
            for (INT_PTR k = 0; k < node->GetInLineCount() && !joined; ++k)
                joined = inGroup(node->m_arrInLines.GetAt(k)->GetFromNode());
            for (INT_PTR k = 0; k < node->GetOutLineCount() && !joined; ++k)
                joined = inGroup(node->m_arrOutLines.GetAt(k)->GetToNode());
            if (joined)
                linked.push_back(node);
        }
        if (linked.size() < 2)
            continue;
        OrderByLines(linked);
        staggered.push_back(std::move(linked));
    }

    m_pTimeScale->ClearExtendsA();
    const int width = 4 * m_planSetting.m_arrowSetting.GetNodeRadiusX();
    for (auto group = staggered.rbegin(); group != staggered.rend(); ++group) {
        for (size_t k = 1; k < group->size(); ++k) {
            CNode* node = (*group)[k];
            node->m_nStaggerSlot = m_pTimeScale->AddExtend(node->m_dtEvent, width);
        }
    }
}

void CVelkoryject::StaggerLinesByDate()
{
    if (m_pTimeScale == nullptr)
        return;
    m_pTimeScale->ClearExtendsB();
    PositionNodesOnTimeScale();
    const int minLength = 2 * m_planSetting.m_arrowSetting.GetNodeRadiusX() + 20;

    std::vector<LineGroup> groups;
    std::unordered_map<DateKey, size_t, DateKeyHash> groupOf;
    for (INT_PTR i = 0; i < m_arrDisplayLines.GetSize(); ++i) {
        CLine* line = m_arrDisplayLines.GetAt(i);
        const CNode* from = line->GetFromNode();
        const CNode* to = line->GetToNode();
        if (from == nullptr || to == nullptr || SameTime(from->m_dtEvent, to->m_dtEvent))
            continue;
        if (to->m_nX < from->m_nX || to->m_nX - from->m_nX >= minLength)
            continue;
        DateKey key;
        if (!KeyOf(from->m_dtEvent, key))
            continue;
        auto found = groupOf.emplace(key, groups.size());
        if (found.second)
            groups.push_back(LineGroup{from->m_dtEvent, {}});
        groups[found.first->second].records.push_back(Shortfall{line, from->m_nX - to->m_nX + minLength});
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const LineGroup& a, const LineGroup& b) { return a.date < b.date; });
    for (LineGroup& group : groups)
        SortByShortfall(group.records);

    const BOOL bStagger = m_planSetting.m_arrowSetting.GetStaggerNodes();
    auto positionOf = [&](const CNode* node) {
        int x = m_pTimeScale->DateToX(node->m_dtEvent, bStagger);
        if (bStagger && node->m_nStaggerSlot >= 0)
            x += m_pTimeScale->GetExtendOffset(node->m_dtEvent, node->m_nStaggerSlot);
        return x;
    };
    for (size_t g = groups.size(); g-- > 0;) {
        LineGroup& group = groups[g];
        if (!group.records.empty())
            m_pTimeScale->SetMaxExtend(group.date, group.records.front().width);
        if (g == 0)
            break;
        LineGroup& before = groups[g - 1];
        std::vector<Shortfall> kept;
        for (Shortfall& record : before.records) {
            CNode* from = record.line->GetFromNode();
            CNode* to = record.line->GetToNode();
            from->m_nX = positionOf(from);
            to->m_nX = positionOf(to);
            record.width = from->m_nX - to->m_nX + minLength;
            if (record.width >= 1)
                kept.push_back(record);
        }
        before.records = std::move(kept);
        SortByShortfall(before.records);
    }
}

void CVelkoryject::PositionNodesOnTimeScale()
{
    if (m_pTimeScale == nullptr)
        return;
    const BOOL bStagger = m_planSetting.m_arrowSetting.GetStaggerNodes();
    for (INT_PTR i = 0; i < m_arrDisplayNodes.GetSize(); ++i) {
        CNode* node = m_arrDisplayNodes.GetAt(i);
        node->m_nX = m_pTimeScale->DateToX(node->m_dtEvent, bStagger);
        if (bStagger && node->m_nStaggerSlot >= 0)
            node->m_nX += m_pTimeScale->GetExtendOffset(node->m_dtEvent, node->m_nStaggerSlot);
    }
}
