// Nodes of one event time set side by side, short arrows widened, and every
// display node's x on the time scale.

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Prefetch.h"
#include "engine/SaturatedInt.h"
#include "model/Calendar.h"
#include "model/TimeExtend.h"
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

// Working storage of OrderByLines, kept from one group to the next.
struct OrderScratch {
    std::vector<std::pair<const CNode*, size_t>> localOf;
    std::vector<size_t> firstLeader; // leaders of k: leaders[firstLeader[k]] up to firstLeader[k + 1]
    std::vector<size_t> leaders;
    std::vector<CNode*> nodes;
    std::vector<size_t> at;
    std::vector<size_t> place;
};

// The same swaps, found from each node's list of group members with a line
// to it instead of by testing every later node: large groups at one time
// would otherwise cost a cube of their size. The nodes that linked[k]'s
// out-lines go to are ends[firstEnd[k]] up to ends[firstEnd[k + 1]].
void OrderByLines(std::vector<CNode*>& linked, const std::vector<const CNode*>& ends,
                  const std::vector<size_t>& firstEnd, OrderScratch& scratch)
{
    const size_t n = linked.size();
    auto& localOf = scratch.localOf;
    localOf.resize(n);
    for (size_t k = 0; k < n; ++k)
        localOf[k] = {linked[k], k};
    std::sort(localOf.begin(), localOf.end());
    for (size_t k = 1; k < n; ++k) {
        if (localOf[k].first == localOf[k - 1].first) {
            OrderByLinesPlainly(linked); // a node listed twice
            return;
        }
    }
    // Who leads to whom, counted first and then filled in, in one table.
    auto localIndex = [&](const CNode* to) {
        auto found = std::lower_bound(localOf.begin(), localOf.end(), std::make_pair(to, size_t{0}));
        return found != localOf.end() && found->first == to ? found->second : n;
    };
    auto& firstLeader = scratch.firstLeader;
    firstLeader.assign(n + 1, 0);
    for (size_t e = firstEnd[0]; e < firstEnd[n]; ++e) {
        const size_t led = localIndex(ends[e]);
        if (led < n)
            ++firstLeader[led + 1];
    }
    for (size_t k = 0; k < n; ++k)
        firstLeader[k + 1] += firstLeader[k];
    auto& leaders = scratch.leaders;
    leaders.resize(firstLeader[n]);
    auto& place = scratch.place;
    place.assign(firstLeader.begin(), firstLeader.end() - 1); // next free slot per node
    for (size_t k = 0; k < n; ++k) {
        for (size_t e = firstEnd[k]; e < firstEnd[k + 1]; ++e) {
            const size_t led = localIndex(ends[e]);
            if (led < n)
                leaders[place[led]++] = k;
        }
    }
    auto& nodes = scratch.nodes;
    nodes.assign(linked.begin(), linked.end());
    auto& at = scratch.at;
    at.resize(n);
    for (size_t k = 0; k < n; ++k)
        at[k] = place[k] = k;
    for (size_t p = 0; p < n; ++p) {
        for (size_t swaps = 0; swaps + 1 < n; ++swaps) {
            size_t q = n;
            for (size_t l = firstLeader[at[p]]; l < firstLeader[at[p] + 1]; ++l) {
                const size_t leader = leaders[l];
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

// CCalendar::GetExtendOffset over a copy of list A: the search reads one
// table of dates instead of an entry object per step, and each entry's
// widths are summed once instead of for every node at its date. Same search,
// so the same entry; valid while list A stays as it is.
class ListAOffsets {
public:
    static constexpr size_t kNoEntry = static_cast<size_t>(-1);

    // Unused, it reads nothing.
    ListAOffsets(const CCalendar& scale, BOOL bUsed)
    {
        if (!bUsed)
            return;
        const CTimeExtendArray& entries = scale.GetExtendsA();
        m_dates.reserve(static_cast<size_t>(entries.GetSize()));
        m_firstSum.reserve(static_cast<size_t>(entries.GetSize()) + 1);
        m_firstSum.push_back(0);
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
            if (i + Prefetch::kAhead < entries.GetSize()) {
                const CTimeExtend* ahead = entries.GetAt(i + Prefetch::kAhead);
                Prefetch::Read(&ahead->m_date);
                Prefetch::Read(static_cast<const CWordArray&>(ahead->m_widths).GetData());
            }
            const CTimeExtend* entry = entries.GetAt(i);
            m_dates.push_back(entry->m_date);
            long long sum = 0;
            for (INT_PTR k = 0; k < entry->m_widths.GetSize(); ++k) {
                sum += entry->m_widths.GetAt(k);
                m_sums.push_back(sum);
            }
            m_firstSum.push_back(m_sums.size());
        }
    }

    // The entry of exactly that date, or kNoEntry.
    size_t EntryOf(const COleDateTime& date) const
    {
        size_t lo = 0;
        size_t hi = m_dates.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (m_dates[mid] < date)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (size_t i = lo; i < m_dates.size() && !(date < m_dates[i]); ++i) {
            if (m_dates[i] == date)
                return i;
        }
        return kNoEntry;
    }

    // Widths 0 to nIndex of an entry, as CTimeExtend::GetOffset sums them.
    int OffsetAt(size_t entry, int nIndex) const
    {
        if (entry == kNoEntry || nIndex < 0)
            return 0;
        const size_t first = m_firstSum[entry];
        const size_t count = m_firstSum[entry + 1] - first;
        if (count == 0)
            return 0;
        return SaturatedInt(m_sums[first + std::min(count - 1, static_cast<size_t>(nIndex))]);
    }

    int Offset(const COleDateTime& date, int nIndex) const { return OffsetAt(EntryOf(date), nIndex); }

private:
    std::vector<COleDateTime> m_dates;
    std::vector<size_t> m_firstSum; // entry i's running sums: m_sums[m_firstSum[i]] up to m_firstSum[i + 1]
    std::vector<long long> m_sums;
};

// An open table from a time, told apart by its bits and status, to what one
// walk over the nodes keeps for it: most times are shared by several nodes.
// Sized once for every node of the walk.
template <class Value>
class TimeTable {
public:
    explicit TimeTable(size_t expected)
        : m_slots(std::bit_ceil(expected + expected / 2 + 16)),
          m_mask(m_slots.size() - 1),
          m_shift(64 - std::countr_zero(m_slots.size()))
    {
    }

    // Asks for the memory where the time is looked for first.
    void Prefetch(const DateKey& key) const { Prefetch::Read(&m_slots[HomeOf(key)]); }

    // The time's value; a new one, with isNew set, the first time.
    Value& Of(const DateKey& key, bool& isNew)
    {
        size_t slot = HomeOf(key);
        while (m_slots[slot].used && !(m_slots[slot].key == key))
            slot = (slot + 1) & m_mask;
        Slot& found = m_slots[slot];
        isNew = !found.used;
        if (isNew) {
            found.used = true;
            found.key = key;
        }
        return found.value;
    }

private:
    struct Slot {
        DateKey key{};
        bool used = false;
        Value value{};
    };

    size_t HomeOf(const DateKey& key) const
    {
        // The high bits of the product: those of a date's bits vary most.
        return static_cast<size_t>(((key.bits ^ static_cast<unsigned long long>(key.status)) * 0x9E3779B97F4A7C15ULL) >>
                                   m_shift);
    }

    std::vector<Slot> m_slots;
    size_t m_mask;
    int m_shift;
};

// A date exactly as stored: every bit of its value, and its status.
DateKey ExactKey(const COleDateTime& date)
{
    DateKey key;
    std::memcpy(&key.bits, &date.m_dt, sizeof key.bits);
    key.status = static_cast<int>(date.GetStatus());
    return key;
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
    // Nodes grouped by event time, each time numbered as it first comes in
    // display order: the groups then stand in the order of their first
    // node, and filled in display order they keep their members in it. Most
    // times hold a single node, and those never take part.
    constexpr size_t kAlone = static_cast<size_t>(-1);
    const INT_PTR count = m_arrDisplayNodes.GetSize();
    const CObject* const* nodes = static_cast<const CObArray&>(m_arrDisplayNodes).GetData();
    TimeTable<size_t> numbers(static_cast<size_t>(count));
    std::vector<size_t> numberOf(static_cast<size_t>(count), kAlone);
    std::vector<size_t> sizeOf; // nodes per time number
    DateKey aheadKey;
    for (INT_PTR i = 0; i < count; ++i) {
        if (i + 2 * Prefetch::kAhead < count && nodes[i + 2 * Prefetch::kAhead] != nullptr)
            Prefetch::Read(&static_cast<const CNode*>(nodes[i + 2 * Prefetch::kAhead])->m_dtEvent);
        if (i + Prefetch::kAhead < count && nodes[i + Prefetch::kAhead] != nullptr &&
            KeyOf(static_cast<const CNode*>(nodes[i + Prefetch::kAhead])->m_dtEvent, aheadKey))
            numbers.Prefetch(aheadKey);
        DateKey key;
        if (!KeyOf(m_arrDisplayNodes.GetAt(i)->m_dtEvent, key)) // an undated node stands alone
            continue;
        bool isNew = false;
        size_t& number = numbers.Of(key, isNew);
        if (isNew) {
            number = sizeOf.size();
            sizeOf.push_back(0);
        }
        ++sizeOf[number];
        numberOf[static_cast<size_t>(i)] = number;
    }
    // The members of every group in one list: group r is members[firstMember[r]]
    // up to members[firstMember[r + 1]].
    std::vector<size_t> groupOf(sizeOf.size(), kAlone);
    std::vector<size_t> firstMember{0};
    for (size_t number = 0; number < sizeOf.size(); ++number) {
        if (sizeOf[number] < 2)
            continue;
        groupOf[number] = firstMember.size() - 1;
        firstMember.push_back(firstMember.back() + sizeOf[number]);
    }
    const size_t groupCount = firstMember.size() - 1;
    std::vector<CNode*> members(firstMember.back());
    std::vector<size_t> nextPlace(firstMember.begin(), firstMember.end() - 1);
    for (INT_PTR i = 0; i < count; ++i) {
        const size_t number = numberOf[static_cast<size_t>(i)];
        if (number != kAlone && groupOf[number] != kAlone)
            members[nextPlace[groupOf[number]]++] = m_arrDisplayNodes.GetAt(i);
    }

    // Then the lines at each member, then the nodes at their other ends,
    // each walk asking for memory ahead: the members lie scattered over the
    // display list. In-lines then out-lines of each member; firstLine[m] is
    // where the member's lines start, inCount[m] how many arrive.
    std::vector<const CLine*> memberLines;
    std::vector<size_t> firstLine(members.size() + 1);
    std::vector<size_t> inCount(members.size());
    for (size_t m = 0; m < members.size(); ++m) {
        if (m + 2 * Prefetch::kAhead < members.size())
            Prefetch::Read(&members[m + 2 * Prefetch::kAhead]->m_arrInLines);
        if (m + Prefetch::kAhead < members.size()) {
            const CNode* ahead = members[m + Prefetch::kAhead];
            Prefetch::Read(static_cast<const CObArray&>(ahead->m_arrInLines).GetData());
            Prefetch::Read(static_cast<const CObArray&>(ahead->m_arrOutLines).GetData());
        }
        const CNode* node = members[m];
        firstLine[m] = memberLines.size();
        for (INT_PTR k = 0; k < node->GetInLineCount(); ++k)
            memberLines.push_back(node->m_arrInLines.GetAt(k));
        inCount[m] = memberLines.size() - firstLine[m];
        for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k)
            memberLines.push_back(node->m_arrOutLines.GetAt(k));
    }
    firstLine[members.size()] = memberLines.size();
    std::vector<const CNode*> otherEnds(memberLines.size());
    for (size_t m = 0; m < members.size(); ++m) {
        for (size_t k = firstLine[m]; k < firstLine[m + 1]; ++k) {
            if (k + Prefetch::kAhead < memberLines.size() && memberLines[k + Prefetch::kAhead] != nullptr)
                Prefetch::Read(&memberLines[k + Prefetch::kAhead]->m_pFromNode);
            const CLine* line = memberLines[k];
            if (line != nullptr)
                otherEnds[k] = k - firstLine[m] < inCount[m] ? line->GetFromNode() : line->GetToNode();
        }
    }

    // The ordered groups one after another: group g is staggered[firstStaggered[g]]
    // up to staggered[firstStaggered[g + 1]].
    std::vector<CNode*> staggered;
    std::vector<size_t> firstStaggered{0};
    std::vector<CNode*> linked;
    OrderScratch scratch;
    std::vector<const CNode*> sortedMembers;
    std::vector<const CNode*> linkedEnds;
    std::vector<size_t> firstLinkedEnd;
    for (size_t r = 0; r < groupCount; ++r) {
        sortedMembers.assign(members.begin() + static_cast<std::ptrdiff_t>(firstMember[r]),
                             members.begin() + static_cast<std::ptrdiff_t>(firstMember[r + 1]));
        std::sort(sortedMembers.begin(), sortedMembers.end());
        linked.clear();
        linkedEnds.clear();
        firstLinkedEnd.assign(1, 0);
        for (size_t m = firstMember[r]; m < firstMember[r + 1]; ++m) {
            bool joined = false;
            for (size_t k = firstLine[m]; k < firstLine[m + 1] && !joined; ++k)
                joined = std::binary_search(sortedMembers.begin(), sortedMembers.end(), otherEnds[k]);
            if (!joined)
                continue;
            linked.push_back(members[m]);
            linkedEnds.insert(linkedEnds.end(), otherEnds.begin() + static_cast<std::ptrdiff_t>(firstLine[m] + inCount[m]),
                              otherEnds.begin() + static_cast<std::ptrdiff_t>(firstLine[m + 1]));
            firstLinkedEnd.push_back(linkedEnds.size());
        }
        if (linked.size() < 2)
            continue;
        OrderByLines(linked, linkedEnds, firstLinkedEnd, scratch);
        staggered.insert(staggered.end(), linked.begin(), linked.end());
        firstStaggered.push_back(staggered.size());
    }

    // Every node of a group but the first widens its time by one width, the
    // last group first. The groups' times all differ, so each group's nodes
    // take the widths 0, 1, ... of their time, and the list is filled in one
    // step instead of a width at a time (each new time moving every later
    // entry of the list).
    m_pTimeScale->ClearExtendsA();
    const int width = SaturatedInt(4LL * m_planSetting.m_arrowSetting.GetNodeRadiusX());
    std::vector<std::pair<COleDateTime, int>> widened;
    widened.reserve(firstStaggered.size());
    for (size_t g = firstStaggered.size() - 1; g-- > 0;)
        widened.emplace_back(staggered[firstStaggered[g] + 1]->m_dtEvent,
                             static_cast<int>(firstStaggered[g + 1] - firstStaggered[g] - 1));
    const bool filled = m_pTimeScale->FillExtendsA(widened, width) != FALSE;
    for (size_t g = firstStaggered.size() - 1; g-- > 0;) {
        for (size_t k = firstStaggered[g] + 1; k < firstStaggered[g + 1]; ++k) {
            CNode* node = staggered[k];
            node->m_nStaggerSlot = filled ? static_cast<int>(k - firstStaggered[g] - 1)
                                          : m_pTimeScale->AddExtend(node->m_dtEvent, width);
        }
    }
}

void CVelkoryject::StaggerLinesByDate()
{
    if (m_pTimeScale == nullptr)
        return;
    m_pTimeScale->ClearExtendsB();
    PositionNodesOnTimeScale();
    const long long minLength = 2LL * m_planSetting.m_arrowSetting.GetNodeRadiusX() + 20;

    std::vector<LineGroup> groups;
    std::unordered_map<DateKey, size_t, DateKeyHash> groupOf;
    const INT_PTR lineCount = m_arrDisplayLines.GetSize();
    const CObject* const* lines = static_cast<const CObArray&>(m_arrDisplayLines).GetData();
    for (INT_PTR i = 0; i < lineCount; ++i) {
        if (i + 2 * Prefetch::kAhead < lineCount && lines[i + 2 * Prefetch::kAhead] != nullptr)
            Prefetch::Read(&static_cast<const CLine*>(lines[i + 2 * Prefetch::kAhead])->m_pFromNode);
        if (i + Prefetch::kAhead < lineCount && lines[i + Prefetch::kAhead] != nullptr) {
            const CLine* ahead = static_cast<const CLine*>(lines[i + Prefetch::kAhead]);
            for (const CNode* end : {ahead->GetFromNode(), ahead->GetToNode()}) {
                if (end != nullptr) {
                    Prefetch::Read(&end->m_dtEvent);
                    Prefetch::Read(&end->m_nX);
                }
            }
        }
        CLine* line = m_arrDisplayLines.GetAt(i);
        const CNode* from = line->GetFromNode();
        const CNode* to = line->GetToNode();
        if (from == nullptr || to == nullptr || SameTime(from->m_dtEvent, to->m_dtEvent))
            continue;
        const long long length = static_cast<long long>(to->m_nX) - from->m_nX;
        if (length < 0 || length >= minLength)
            continue;
        DateKey key;
        if (!KeyOf(from->m_dtEvent, key))
            continue;
        auto found = groupOf.emplace(key, groups.size());
        if (found.second)
            groups.push_back(LineGroup{from->m_dtEvent, {}});
        groups[found.first->second].records.push_back(Shortfall{line, SaturatedInt(minLength - length)});
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const LineGroup& a, const LineGroup& b) { return a.date < b.date; });
    for (LineGroup& group : groups)
        SortByShortfall(group.records);

    const BOOL bStagger = m_planSetting.m_arrowSetting.GetStaggerNodes();
    const ListAOffsets offsets(*m_pTimeScale, bStagger);
    auto positionOf = [&](const CNode* node) {
        long long x = m_pTimeScale->DateToX(node->m_dtEvent, bStagger);
        if (bStagger && node->m_nStaggerSlot >= 0)
            x += offsets.Offset(node->m_dtEvent, node->m_nStaggerSlot);
        return SaturatedInt(x);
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
            record.width = SaturatedInt(from->m_nX - static_cast<long long>(to->m_nX) + minLength);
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
    const ListAOffsets offsets(*m_pTimeScale, bStagger);
    const INT_PTR count = m_arrDisplayNodes.GetSize();
    // Each event time's x without a node's own offset and its entry in list
    // A, asked of the scale once: each answer takes a few searches.
    struct Place {
        int x = 0;
        size_t entry = ListAOffsets::kNoEntry;
    };
    TimeTable<Place> places(static_cast<size_t>(count));
    const CObject* const* nodes = static_cast<const CObArray&>(m_arrDisplayNodes).GetData();
    for (INT_PTR i = 0; i < count; ++i) {
        // The node first, then, once its time is near, that time's place.
        if (i + 2 * Prefetch::kAhead < count && nodes[i + 2 * Prefetch::kAhead] != nullptr) {
            const CNode* ahead = static_cast<const CNode*>(nodes[i + 2 * Prefetch::kAhead]);
            Prefetch::Write(&ahead->m_dtEvent);
            Prefetch::Write(&ahead->m_nStaggerSlot);
        }
        if (i + Prefetch::kAhead < count && nodes[i + Prefetch::kAhead] != nullptr)
            places.Prefetch(ExactKey(static_cast<const CNode*>(nodes[i + Prefetch::kAhead])->m_dtEvent));
        CNode* node = m_arrDisplayNodes.GetAt(i);
        bool isNew = false;
        Place& place = places.Of(ExactKey(node->m_dtEvent), isNew);
        if (isNew) {
            place.x = m_pTimeScale->DateToX(node->m_dtEvent, bStagger);
            if (bStagger)
                place.entry = offsets.EntryOf(node->m_dtEvent);
        }
        long long x = place.x;
        if (bStagger && node->m_nStaggerSlot >= 0)
            x += offsets.OffsetAt(place.entry, node->m_nStaggerSlot);
        node->m_nX = SaturatedInt(x);
    }
}
