// Nodes of one event time set side by side, short arrows widened, and every
// display node's x on the time scale.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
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
    std::vector<std::vector<CNode*>> groups;
    std::unordered_map<DateKey, size_t, DateKeyHash> groupOf;
    for (INT_PTR i = 0; i < m_arrDisplayNodes.GetSize(); ++i) {
        CNode* node = m_arrDisplayNodes.GetAt(i);
        DateKey key;
        if (!KeyOf(node->m_dtEvent, key)) {
            groups.push_back({node});
            continue;
        }
        auto found = groupOf.emplace(key, groups.size());
        if (found.second)
            groups.emplace_back();
        groups[found.first->second].push_back(node);
    }

    std::vector<std::vector<CNode*>> staggered;
    for (std::vector<CNode*>& group : groups) {
        if (group.size() < 2)
            continue;
        const std::unordered_set<const CNode*> members(group.begin(), group.end());
        std::vector<CNode*> linked;
        for (CNode* node : group) {
            bool joined = false;
            for (INT_PTR k = 0; k < node->GetInLineCount() && !joined; ++k)
                joined = members.count(node->m_arrInLines.GetAt(k)->GetFromNode()) != 0;
            for (INT_PTR k = 0; k < node->GetOutLineCount() && !joined; ++k)
                joined = members.count(node->m_arrOutLines.GetAt(k)->GetToNode()) != 0;
            if (joined)
                linked.push_back(node);
        }
        if (linked.size() < 2)
            continue;
        // A node comes before the nodes it has a line to. Without a cycle a
        // position takes at most size - 1 swaps; on a cycle of zero-length
        // arrows the position is left after that many.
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
