// Display numbers of the nodes: earlier event first; at one time a node
// before the nodes it has a line to, then the upper one first.
//
// The order is that of an exchange sort, whose result depends on the input
// order wherever the comparison has ties or contradicts itself. Where event
// times differ they alone decide a comparison. The faster path follows the
// times through the sort with an index over blocks of times, and keeps the
// nodes of each time in an order of their own that the passes change in
// only two ways (see SortByTimeGroups); the result is the same, node for
// node.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/NodeNumbering.h"
#include "engine/Prefetch.h"
#include "model/VelkoryProject.h"

namespace {

constexpr size_t kAhead = Prefetch::kAhead;

// Day number on a straight axis, as dates compare: before 1899-12-30 the
// stored fraction counts forward within a day counted backward.
double LinearDay(double dt)
{
    if (dt >= 0.0)
        return dt;
    const double whole = std::ceil(dt);
    return whole + (whole - dt);
}

// Event times are compared from a table of day numbers: the comparison asks
// a node only where the times do not decide, so the result is the same.
void ExchangeSort(std::vector<CNode*>& nodes, size_t first, size_t last)
{
    std::vector<double> days(last - first);
    for (size_t k = first; k < last; ++k)
        days[k - first] = LinearDay(nodes[k]->m_dtEvent.m_dt);
    for (size_t i = first; i < last; ++i) {
        for (size_t j = last; j-- > i + 1;) {
            const double di = days[i - first];
            const double dj = days[j - first];
            bool after;
            if (di < dj)
                after = false;
            else if (dj < di)
                after = true;
            else
                after = nodes[i]->Compare(*nodes[j]) == 2;
            if (after) {
                std::swap(nodes[i], nodes[j]);
                std::swap(days[i - first], days[j - first]);
            }
        }
    }
}

// The time group of every position, with the least group of each run of
// sixteen positions, of each run of sixteen of those, and so on up to one:
// the walks of the sort ask for the last position before a bound whose
// group is earlier than the one in hand, and raise the group of the
// position they found. A question compares whole runs of sixteen at a time,
// without a branch per entry, and climbs as few levels as the distance to
// the answer asks for.
class GroupIndex {
public:
    static constexpr size_t kFan = 16;
    static constexpr std::uint32_t kNone = std::numeric_limits<std::int32_t>::max();

    explicit GroupIndex(const std::vector<std::uint32_t>& groups)
    {
        std::vector<std::uint32_t> level = groups;
        for (;;) {
            level.resize(std::max(kFan, (level.size() + kFan - 1) / kFan * kFan), kNone);
            const size_t parents = level.size() / kFan;
            std::vector<std::uint32_t> above(parents);
            for (size_t k = 0; k < parents; ++k)
                above[k] = Least(level.data() + k * kFan);
            m_levels.push_back(std::move(level));
            if (parents == 1)
                break;
            level = std::move(above);
        }
    }

    std::uint32_t At(size_t position) const { return m_levels[0][position]; }

    // The group at the position rises. A run's least group can change only
    // when the old group was that least one.
    void Raise(size_t position, std::uint32_t group)
    {
        const std::uint32_t old = m_levels[0][position];
        m_levels[0][position] = group;
        size_t k = position;
        for (size_t level = 0; level + 1 < m_levels.size(); ++level) {
            const size_t parent = k / kFan;
            std::uint32_t& least = m_levels[level + 1][parent];
            if (old > least)
                return;
            const std::uint32_t now = Least(m_levels[level].data() + parent * kFan);
            if (now == least)
                return;
            least = now;
            k = parent;
        }
    }

    // The last position below end, at or after begin, whose group is
    // earlier than group; end when there is none. Positions before begin
    // may hold groups that are out of date: the last position of an earlier
    // group overall answers only when it is not before begin, and nothing
    // left of it can answer either.
    size_t LastBefore(size_t begin, size_t end, std::uint32_t group) const
    {
        if (begin >= end)
            return end;
        size_t bound = end; // entries of the level below it are asked
        size_t span = 1;    // positions per entry of the level
        for (size_t level = 0; level < m_levels.size(); ++level) {
            const size_t run = (bound - 1) / kFan;
            const unsigned mask = EarlierIn(m_levels[level].data() + run * kFan, group) &
                                  ((bound - run * kFan == kFan) ? 0xFFFFu : ((1u << (bound - run * kFan)) - 1u));
            if (mask != 0) {
                size_t k = run * kFan + static_cast<size_t>(std::bit_width(mask) - 1);
                // Down to the last position of an earlier group within it.
                for (size_t below = level; below-- > 0;) {
                    const unsigned inner = EarlierIn(m_levels[below].data() + k * kFan, group);
                    k = k * kFan + static_cast<size_t>(std::bit_width(inner) - 1);
                }
                return k >= begin ? k : end;
            }
            span *= kFan;
            if (run == 0 || run * span <= begin)
                return end;
            bound = run;
        }
        return end;
    }

private:
    static std::uint32_t Least(const std::uint32_t* run)
    {
        std::uint32_t least = run[0];
        for (size_t k = 1; k < kFan; ++k)
            least = std::min(least, run[k]);
        return least;
    }

    // Bit k set when entry k of the run holds an earlier group. Groups and
    // the filler stay below 2^31, so a signed comparison orders them too.
    static unsigned EarlierIn(const std::uint32_t* run, std::uint32_t group)
    {
#if defined(__SSE2__)
        const __m128i bound = _mm_set1_epi32(static_cast<int>(group));
        unsigned mask = 0;
        for (size_t k = 0; k < kFan; k += 4) {
            const __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + k));
            const __m128i earlier = _mm_cmplt_epi32(entries, bound);
            mask |= static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(earlier))) << k;
        }
        return mask;
#else
        unsigned mask = 0;
        for (size_t k = 0; k < kFan; ++k)
            mask |= static_cast<unsigned>(run[k] < group) << k;
        return mask;
#endif
    }

    std::vector<std::vector<std::uint32_t>> m_levels;
};

// What the comparison reads of a node at one event time, kept together so
// that the many comparisons do not chase the nodes and their line lists.
struct NodeKey {
    int id;
    int y;
    size_t firstTarget; // in the table of ids the node's lines go to
    size_t targetCount;
};

bool LinksTo(const NodeKey& from, int id, const std::vector<int>& targets)
{
    for (size_t k = from.firstTarget; k < from.firstTarget + from.targetCount; ++k) {
        if (targets[k] == id)
            return true;
    }
    return false;
}

// CNode::Compare(a, b) == 2 for two nodes of the same event time.
bool PlacedAfter(const NodeKey& a, const NodeKey& b, const std::vector<int>& targets)
{
    if (LinksTo(a, b.id, targets))
        return false;
    return LinksTo(b, a.id, targets) || a.y > b.y;
}

// The nodes of one event time, in the order they stand in the list, and
// the places they hold. Pair x is the pair of the x-th and the next member;
// it is "in order" when the next member is placed after the x-th.
struct TimeGroup {
    size_t begin; // first member not yet placed for good
    size_t end;
};

class GroupOrders {
public:
    GroupOrders(const std::vector<NodeKey>& keys, const std::vector<int>& targets) : m_keys(keys), m_targets(targets) {}

    // Takes the members and places of every group, grouped and each group
    // in list order.
    void Reset(std::vector<std::uint32_t> members, std::vector<std::uint32_t> places, std::vector<TimeGroup> groups)
    {
        m_members = std::move(members);
        m_places = std::move(places);
        m_groups = std::move(groups);
        m_inOrder.assign(m_members.size(), 0);
        for (const TimeGroup& group : m_groups)
            MarkPairs(group.begin, group.end);
    }

    // A pass carried the group's first member from the front, where the
    // pass began, to the place just left of the members that stand right of
    // place q, comparing it on the way with those members from the right.
    void CarryFirst(size_t g, std::uint32_t q)
    {
        TimeGroup& group = m_groups[g];
        const size_t r = Before(group, group.begin + 1, q);
        const std::uint32_t hand = m_members[group.begin];
        for (size_t x = group.begin; x + 1 < r; ++x) {
            m_members[x] = m_members[x + 1];
            m_places[x] = m_places[x + 1];
            m_inOrder[x] = m_inOrder[x + 1];
        }
        m_members[r - 1] = hand;
        m_places[r - 1] = q;
        Pass(group, r - 1);
    }

    // A pass picked up the group's last member, and carried it to the place
    // just left of the members that stand right of place q.
    void CarryLast(size_t g, std::uint32_t q)
    {
        TimeGroup& group = m_groups[g];
        const size_t last = group.end - 1;
        const size_t r = Before(group, group.begin, q);
        for (size_t x = last; x > r; --x)
            m_places[x] = m_places[x - 1];
        m_places[r] = q;
        // Members whose every pair is in order come out of the pass as they
        // went in: each one exchanged with its right neighbour in turn.
        bool inOrder = true;
        for (size_t x = r; x < last && inOrder; ++x)
            inOrder = m_inOrder[x] != 0;
        if (inOrder)
            return;
        const std::uint32_t hand = m_members[last];
        for (size_t x = last; x > r; --x)
            m_members[x] = m_members[x - 1];
        m_members[r] = hand;
        Pass(group, r);
    }

    // The group's first member is placed for good.
    std::uint32_t TakeFirst(size_t g)
    {
        TimeGroup& group = m_groups[g];
        return m_members[group.begin++];
    }

private:
    // The first member at or after from whose place is right of q.
    size_t Before(const TimeGroup& group, size_t from, std::uint32_t q) const
    {
        // The places rise: in a short group, counting those not right of q
        // costs less than the mispredicted steps of a binary search.
        if (group.end - from <= 32) {
            size_t count = 0;
            for (size_t x = from; x < group.end; ++x)
                count += m_places[x] <= q ? 1 : 0;
            return from + count;
        }
        const auto first = m_places.begin() + static_cast<std::ptrdiff_t>(from);
        const auto last = m_places.begin() + static_cast<std::ptrdiff_t>(group.end);
        return static_cast<size_t>(std::upper_bound(first, last, q) - m_places.begin());
    }

    // One pass of the exchange sort from member r to the group's end: the
    // member at r is compared with every later one from the right and
    // exchanged whenever it must come after it.
    void Pass(const TimeGroup& group, size_t r)
    {
        std::uint32_t hand = m_members[r];
        for (size_t x = group.end; x-- > r + 1;) {
            if (PlacedAfter(m_keys[hand], m_keys[m_members[x]], m_targets))
                std::swap(hand, m_members[x]);
        }
        m_members[r] = hand;
        MarkPairs(r > group.begin ? r - 1 : group.begin, group.end);
    }

    // Marks which of the pairs from..to-2 are in order.
    void MarkPairs(size_t from, size_t to)
    {
        for (size_t x = from; x + 1 < to; ++x)
            m_inOrder[x] = PlacedAfter(m_keys[m_members[x + 1]], m_keys[m_members[x]], m_targets) ? 1 : 0;
    }

    const std::vector<NodeKey>& m_keys;
    const std::vector<int>& m_targets;
    std::vector<std::uint32_t> m_members;
    std::vector<std::uint32_t> m_places;
    std::vector<char> m_inOrder;
    std::vector<TimeGroup> m_groups;
};

// The exchange sort's result without carrying out its exchanges one by one.
// Day numbers that are not finite compare neither way, so such nodes are
// left to the literal sort.
//
// A pass holds one node in hand and walks from the back to its position,
// exchanging the node in hand for any it meets that must come before it: a
// node of an earlier time, or one of the same time that the comparison puts
// first. The times in hand only fall, and exchanges at one time leave every
// position's time as it was, so the times the positions hold evolve as in
// a sort of the times alone. That sort is carried out on the times.
//
// What a pass does to the nodes of one time T depends only on where T
// meets it: let q be the rightmost position right of the pass's own with a
// time before T (the pass's own when there is none). Either the pass began
// with a node of T, which is then the first of T's nodes, or it picked up the
// last of T's nodes while holding a later time (every node of T right of q
// is picked up or compared before anything earlier than T is met). Either way
// that node is compared, from the right, with the nodes of T right of q,
// exactly as a pass over T's nodes alone would compare it, and the node in
// hand when T is left lands at q. So each time keeps its nodes in an order
// of their own, which the passes change by these two moves and nothing
// else; the pass that ends with T in hand places T's first node for good.
bool SortByTimeGroups(std::vector<CNode*>& nodes)
{
    const size_t n = nodes.size();
    std::vector<double> days(n);
    std::vector<NodeKey> keys(n);
    // The nodes' out-lines, then the nodes they go to, then those nodes'
    // ids, each read in a walk of its own that asks for memory ahead.
    std::vector<const CLine*> outLines;
    for (size_t k = 0; k < n; ++k) {
        if (k + 2 * kAhead < n && nodes[k + 2 * kAhead] != nullptr)
            Prefetch::Read(&nodes[k + 2 * kAhead]->m_arrOutLines);
        if (k + kAhead < n && nodes[k + kAhead] != nullptr) {
            Prefetch::Read(&nodes[k + kAhead]->m_dtEvent);
            Prefetch::Read(static_cast<const CObArray&>(nodes[k + kAhead]->m_arrOutLines).GetData());
        }
        const CNode* node = nodes[k];
        days[k] = LinearDay(node->m_dtEvent.m_dt);
        if (!std::isfinite(days[k]))
            return false;
        keys[k] = NodeKey{node->m_nId, node->m_nY, outLines.size(), 0};
        for (INT_PTR i = 0; i < node->m_arrOutLines.GetSize(); ++i)
            outLines.push_back(node->m_arrOutLines.GetAt(i));
    }
    std::vector<const CNode*> ends(outLines.size());
    for (size_t k = 0; k < outLines.size(); ++k) {
        if (k + kAhead < outLines.size() && outLines[k + kAhead] != nullptr)
            Prefetch::Read(&outLines[k + kAhead]->m_pToNode);
        ends[k] = outLines[k]->GetToNode();
    }
    std::vector<int> targets;
    targets.reserve(ends.size());
    size_t line = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t first = targets.size();
        // Until here firstTarget is the node's first place in outLines.
        for (const size_t end = k + 1 < n ? keys[k + 1].firstTarget : outLines.size(); line < end; ++line) {
            if (line + kAhead < ends.size() && ends[line + kAhead] != nullptr)
                Prefetch::Read(&ends[line + kAhead]->m_nId);
            if (ends[line] != nullptr)
                targets.push_back(ends[line]->m_nId);
        }
        keys[k].firstTarget = first;
        keys[k].targetCount = targets.size() - first;
    }

    // The groups of equal times, earliest first; each position's group.
    std::vector<double> times(days);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    std::vector<std::uint32_t> groupAt(n);
    std::vector<TimeGroup> groups(times.size(), TimeGroup{0, 0});
    for (size_t k = 0; k < n; ++k) {
        groupAt[k] = static_cast<std::uint32_t>(std::lower_bound(times.begin(), times.end(), days[k]) - times.begin());
        ++groups[groupAt[k]].end;
    }
    size_t offset = 0;
    for (TimeGroup& group : groups) {
        const size_t size = group.end;
        group.begin = offset;
        group.end = offset;
        offset += size;
    }
    std::vector<std::uint32_t> members(n);
    std::vector<std::uint32_t> places(n);
    for (size_t k = 0; k < n; ++k) {
        TimeGroup& group = groups[groupAt[k]];
        members[group.end] = static_cast<std::uint32_t>(k);
        places[group.end] = static_cast<std::uint32_t>(k);
        ++group.end;
    }
    GroupOrders orders(keys, targets);
    orders.Reset(std::move(members), std::move(places), std::move(groups));

    struct Meeting {
        std::uint32_t group;
        std::uint32_t q;
    };
    std::vector<Meeting> meetings;
    std::vector<std::uint32_t> order(n);
    GroupIndex index(groupAt);
    for (size_t i = 0; i < n; ++i) {
        // The times alone: the time in hand is exchanged for the rightmost
        // earlier one, again and again towards position i.
        meetings.clear();
        std::uint32_t hand = index.At(i);
        size_t end = n;
        while (hand > 0) {
            const size_t j = index.LastBefore(i + 1, end, hand);
            if (j == end)
                break;
            meetings.push_back({hand, static_cast<std::uint32_t>(j)});
            const std::uint32_t earlier = index.At(j);
            index.Raise(j, hand);
            hand = earlier;
            end = j;
        }
        // Position i is never asked about again (every later walk starts
        // after it), so the index need not hear of its group.
        meetings.push_back({hand, static_cast<std::uint32_t>(i)});
        for (size_t m = 0; m < meetings.size(); ++m) {
            if (m == 0)
                orders.CarryFirst(meetings[m].group, meetings[m].q);
            else
                orders.CarryLast(meetings[m].group, meetings[m].q);
        }
        order[i] = orders.TakeFirst(hand);
    }
    std::vector<CNode*> sorted(n);
    for (size_t k = 0; k < n; ++k)
        sorted[k] = nodes[order[k]];
    nodes.swap(sorted);
    return true;
}

} // namespace

namespace NodeNumbering {

void SortLiteral(std::vector<CNode*>& nodes)
{
    ExchangeSort(nodes, 0, nodes.size());
}

void Sort(std::vector<CNode*>& nodes)
{
    if (!SortByTimeGroups(nodes))
        SortLiteral(nodes);
}

} // namespace NodeNumbering

void CVelkoryject::NumberNodes()
{
    const INT_PTR count = m_arrDisplayNodes.GetSize();
    if (count < 2) {
        m_pFirstNode = nullptr;
        m_pLastNode = nullptr;
        return;
    }
    std::vector<CNode*> order(static_cast<size_t>(count));
    for (INT_PTR i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = m_arrDisplayNodes.GetAt(i);
    NodeNumbering::Sort(order);
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size())
            Prefetch::Write(&order[i + kAhead]->m_nOrdinal);
        order[i]->m_nOrdinal = static_cast<int>(i);
    }
    m_pFirstNode = order.front();
    m_pLastNode = order.back();
}
