// Display numbers of the nodes: earlier event first; at one time a node
// before the nodes it has a line to, then the upper one first.
//
// The order is that of an exchange sort, whose result depends on the input
// order wherever the comparison has ties or contradicts itself. Where event
// times differ they alone decide a comparison. The faster path works out
// from the times alone which passes meet the nodes of each time, and where;
// the nodes of one time keep an order of their own that those passes change
// in only two ways (see SortByTimeGroups). The result is the same, node for
// node.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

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

// The order one time's nodes keep among themselves while the sort runs,
// and the places they hold in the list. Pair x is the pair of the x-th and
// the next member; it is "in order" when the next member is placed after
// the x-th.
class GroupOrder {
public:
    GroupOrder(const std::vector<NodeKey>& keys, const std::vector<int>& targets) : m_keys(keys), m_targets(targets) {}

    // The group's nodes in list order; each stands at its own place.
    void Reset(const std::uint32_t* members, size_t count)
    {
        m_members.assign(members, members + count);
        m_places.assign(members, members + count);
        m_inOrder.assign(count, 0);
        m_begin = 0;
        MarkPairs(0, count);
    }

    // A pass carried the group's first member from the front, where the
    // pass began, to the place just left of the members that stand right of
    // place q, comparing it on the way with those members from the right.
    void CarryFirst(std::uint32_t q)
    {
        const size_t r = Before(m_begin + 1, q);
        const std::uint32_t hand = m_members[m_begin];
        for (size_t x = m_begin; x + 1 < r; ++x) {
            m_members[x] = m_members[x + 1];
            m_places[x] = m_places[x + 1];
            m_inOrder[x] = m_inOrder[x + 1];
        }
        m_members[r - 1] = hand;
        m_places[r - 1] = q;
        Pass(r - 1);
    }

    // A pass picked up the group's last member, and carried it to the place
    // just left of the members that stand right of place q.
    void CarryLast(std::uint32_t q)
    {
        const size_t last = m_members.size() - 1;
        const size_t r = Before(m_begin, q);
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
        Pass(r);
    }

    // The group's first member is placed for good.
    std::uint32_t TakeFirst() { return m_members[m_begin++]; }

private:
    // The first member at or after from whose place is right of q.
    size_t Before(size_t from, std::uint32_t q) const
    {
        const size_t end = m_members.size();
        // The places rise: in a short group, counting those not right of q
        // costs less than the mispredicted steps of a binary search.
        if (end - from <= 32) {
            size_t count = 0;
            for (size_t x = from; x < end; ++x)
                count += m_places[x] <= q ? 1 : 0;
            return from + count;
        }
        const auto first = m_places.begin() + static_cast<std::ptrdiff_t>(from);
        return static_cast<size_t>(std::upper_bound(first, m_places.end(), q) - m_places.begin());
    }

    // One pass of the exchange sort from member r to the group's end: the
    // member at r is compared with every later one from the right and
    // exchanged whenever it must come after it.
    void Pass(size_t r)
    {
        std::uint32_t hand = m_members[r];
        for (size_t x = m_members.size(); x-- > r + 1;) {
            if (PlacedAfter(m_keys[hand], m_keys[m_members[x]], m_targets))
                std::swap(hand, m_members[x]);
        }
        m_members[r] = hand;
        MarkPairs(r > m_begin ? r - 1 : m_begin, m_members.size());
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
    size_t m_begin = 0;
};

// A set of list positions that only grows, walked upward over the positions
// it lacks and downward over those it holds. A summary bit per word tells
// which words are not full and which are not empty, so both walks skip
// whole stretches.
class PositionSet {
public:
    explicit PositionSet(size_t size)
        : m_words((size + 63) / 64, 0), m_notFull((m_words.size() + 63) / 64, 0), m_notEmpty(m_notFull.size(), 0)
    {
        for (size_t w = 0; w < m_words.size(); ++w)
            m_notFull[w / 64] |= Bit(w);
    }

    void Add(size_t position)
    {
        const size_t w = position / 64;
        m_words[w] |= Bit(position);
        m_notEmpty[w / 64] |= Bit(w);
        if (m_words[w] == ~std::uint64_t{0})
            m_notFull[w / 64] &= ~Bit(w);
    }

    // Every position below end that the set lacks, rising.
    template <class Visit>
    void ForEachMissingBelow(size_t end, Visit&& visit) const
    {
        const size_t words = (end + 63) / 64;
        for (size_t s = 0; s * 64 < words; ++s) {
            for (std::uint64_t summary = m_notFull[s]; summary != 0; summary &= summary - 1) {
                const size_t w = s * 64 + static_cast<size_t>(std::countr_zero(summary));
                if (w >= words)
                    return;
                std::uint64_t missing = ~m_words[w];
                if ((w + 1) * 64 > end)
                    missing &= Bit(end) - 1;
                for (; missing != 0; missing &= missing - 1)
                    visit(w * 64 + static_cast<size_t>(std::countr_zero(missing)));
            }
        }
    }

    // Every position at or after begin that the set holds, falling.
    template <class Visit>
    void ForEachFromTop(size_t begin, Visit&& visit) const
    {
        const size_t lowest = begin / 64;
        for (size_t s = m_notEmpty.size(); s-- > lowest / 64;) {
            for (std::uint64_t summary = m_notEmpty[s]; summary != 0;) {
                const size_t top = 63 - static_cast<size_t>(std::countl_zero(summary));
                summary &= ~(std::uint64_t{1} << top);
                const size_t w = s * 64 + top;
                if (w < lowest)
                    return;
                std::uint64_t held = m_words[w];
                if (w == lowest)
                    held &= ~(Bit(begin) - 1);
                for (; held != 0;) {
                    const size_t bit = 63 - static_cast<size_t>(std::countl_zero(held));
                    held &= ~(std::uint64_t{1} << bit);
                    visit(w * 64 + bit);
                }
            }
        }
    }

private:
    static std::uint64_t Bit(size_t k) { return std::uint64_t{1} << (k % 64); }

    std::vector<std::uint64_t> m_words;
    std::vector<std::uint64_t> m_notFull;  // by word: some position missing
    std::vector<std::uint64_t> m_notEmpty; // by word: some position held
};

// Whether the comparison puts the nodes of one time in the order of their
// rows: no two on one row, and every line between two of them runs
// downward. Then it is a strict total order on them, and any sort gives
// what the exchange sort gives. Leaves the members sorted by row.
bool SortsByRow(std::uint32_t* members, size_t count, const std::vector<NodeKey>& keys,
                const std::vector<int>& targets, std::vector<std::pair<int, int>>& byId)
{
    // Most times hold a handful of nodes: they are sorted and searched in
    // place.
    constexpr size_t kFew = 16;
    const auto upper = [&keys](std::uint32_t a, std::uint32_t b) { return keys[a].y < keys[b].y; };
    if (count <= kFew) {
        for (size_t x = 1; x < count; ++x) {
            const std::uint32_t moving = members[x];
            size_t z = x;
            for (; z > 0 && upper(moving, members[z - 1]); --z)
                members[z] = members[z - 1];
            members[z] = moving;
        }
    } else {
        std::sort(members, members + count, upper);
    }
    for (size_t x = 1; x < count; ++x) {
        if (keys[members[x - 1]].y == keys[members[x]].y)
            return false;
    }
    // With the rows distinct, a line from a to a node b of the group that
    // does not run downward is one that compares against the rows. Ids may
    // repeat across embedded networks: every member with the id counts. The
    // member itself, on its own row, compares with no one.
    if (count <= kFew) {
        for (size_t x = 0; x < count; ++x) {
            const NodeKey& from = keys[members[x]];
            for (size_t k = from.firstTarget; k < from.firstTarget + from.targetCount; ++k) {
                for (size_t z = 0; z < x; ++z) {
                    if (keys[members[z]].id == targets[k])
                        return false;
                }
            }
        }
        return true;
    }
    byId.clear();
    for (size_t x = 0; x < count; ++x)
        byId.emplace_back(keys[members[x]].id, keys[members[x]].y);
    std::sort(byId.begin(), byId.end());
    for (size_t x = 0; x < count; ++x) {
        const NodeKey& from = keys[members[x]];
        for (size_t k = from.firstTarget; k < from.firstTarget + from.targetCount; ++k) {
            auto at = std::lower_bound(byId.begin(), byId.end(), std::make_pair(targets[k], std::numeric_limits<int>::min()));
            for (; at != byId.end() && at->first == targets[k]; ++at) {
                if (at->second < from.y)
                    return false;
            }
        }
    }
    return true;
}

// Whether the comparison is a strict total order on the nodes of one time
// even though lines overrule rows: for every two nodes exactly one comes
// after the other, and the "first" relation has no cycle, which for such a
// relation means no two nodes come first before equally many others. Then
// the exchange sort leaves them in that order. Leaves the members in it.
bool SortsByLinesAndRows(std::uint32_t* members, size_t count, const std::vector<NodeKey>& keys,
                         const std::vector<int>& targets, std::vector<std::uint32_t>& firstOf,
                         std::vector<std::uint32_t>& placed)
{
    firstOf.assign(count, 0);
    for (size_t a = 0; a < count; ++a) {
        for (size_t b = a + 1; b < count; ++b) {
            const bool aAfter = PlacedAfter(keys[members[a]], keys[members[b]], targets);
            const bool bAfter = PlacedAfter(keys[members[b]], keys[members[a]], targets);
            if (aAfter == bAfter)
                return false;
            ++firstOf[aAfter ? b : a];
        }
    }
    // The member first before every other one goes first, and so on: the
    // counts must be count-1, count-2, ..., 0 in some order.
    constexpr std::uint32_t kFree = std::numeric_limits<std::uint32_t>::max();
    placed.assign(count, kFree);
    for (size_t x = 0; x < count; ++x) {
        std::uint32_t& slot = placed[count - 1 - firstOf[x]];
        if (slot != kFree)
            return false;
        slot = members[x];
    }
    std::copy(placed.begin(), placed.end(), members);
    return true;
}

// The largest time whose nodes are compared pair by pair to find out
// whether they are strictly ordered; larger ones that rows do not order
// are followed through the sort.
constexpr size_t kPairwiseLimit = 64;

// Whether the nodes of one time come out of the exchange sort in an order
// of their own, whatever the passes; if so, leaves them in it.
struct StrictOrderScratch {
    std::vector<std::pair<int, int>> byId;
    std::vector<std::uint32_t> firstOf;
    std::vector<std::uint32_t> placed;
};

bool SortsStrictly(std::uint32_t* members, size_t count, const std::vector<NodeKey>& keys,
                   const std::vector<int>& targets, StrictOrderScratch& scratch)
{
    if (SortsByRow(members, count, keys, targets, scratch.byId))
        return true;
    return count <= kPairwiseLimit &&
           SortsByLinesAndRows(members, count, keys, targets, scratch.firstOf, scratch.placed);
}

// The positions of the list sorted by day, the positions of one day rising:
// a stable radix sort over the bits of the day numbers, in an order that
// compares as the numbers do. Digits that every day shares are skipped, so
// whole days cost few passes.
std::vector<std::uint32_t> PositionsByDay(const std::vector<double>& days, std::vector<std::uint64_t>& sortedKeys)
{
    constexpr unsigned kDigitBits = 11;
    constexpr unsigned kDigits = (64 + kDigitBits - 1) / kDigitBits;
    constexpr size_t kBuckets = size_t{1} << kDigitBits;
    const size_t n = days.size();
    std::vector<std::uint64_t> keys(n);
    for (size_t k = 0; k < n; ++k) {
        // -0 and 0 are one day.
        const double day = days[k] == 0.0 ? 0.0 : days[k];
        std::uint64_t bits;
        std::memcpy(&bits, &day, sizeof bits);
        keys[k] = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
    }
    std::vector<std::uint32_t> counts(kDigits * kBuckets, 0);
    for (size_t k = 0; k < n; ++k) {
        for (unsigned d = 0; d < kDigits; ++d)
            ++counts[d * kBuckets + ((keys[k] >> (d * kDigitBits)) & (kBuckets - 1))];
    }
    std::vector<std::uint32_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = static_cast<std::uint32_t>(k);
    std::vector<std::uint32_t> next(n);
    std::vector<std::uint64_t> nextKeys(n);
    for (unsigned d = 0; d < kDigits; ++d) {
        std::uint32_t* count = counts.data() + d * kBuckets;
        const unsigned shift = d * kDigitBits;
        if (n == 0 || count[(keys[0] >> shift) & (kBuckets - 1)] == n)
            continue;
        std::uint32_t sum = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            const std::uint32_t here = count[b];
            count[b] = sum;
            sum += here;
        }
        for (size_t k = 0; k < n; ++k) {
            const std::uint32_t at = count[(keys[k] >> shift) & (kBuckets - 1)]++;
            next[at] = order[k];
            nextKeys[at] = keys[k];
        }
        order.swap(next);
        keys.swap(nextKeys);
    }
    sortedKeys.swap(keys);
    return order;
}

// The exchange sort's result without carrying out its exchanges one by one.
// Day numbers that are not finite compare neither way, so such nodes are
// left to the literal sort.
//
// Where event times differ they alone decide, and the times are a strict
// order: the times the positions hold evolve as in an exchange sort of the
// times alone. Its pass at position i holds a time in hand and walks from
// the back, exchanging it for any earlier time it meets. For a time T, let
// S be the positions holding a time before T: the pass at i changes S only
// when i is not in S and S holds a position right of i, and then moves S's
// rightmost position to i. So S evolves on its own, and in closed form: the
// k-th position below |S| that S lacks at the start receives, at its pass,
// S's k-th position from the right. The same holds for the positions
// holding T or earlier, and T's own positions are the difference.
//
// A pass meets the nodes of T in one of two ways: it begins with a node of
// T, which is then the first of T's nodes, or it picks up the last of T's
// nodes while holding a later time. Either way the node is compared, from
// the right, with the nodes of T right of q, the rightmost position with an
// earlier time (the pass's own when there is none), exactly as a pass over
// T's nodes alone would compare it, and lands at q. The pass that ends with
// T in hand places T's first node for good. Where the comparison is a
// strict total order on a time's nodes (by row, or by lines and rows),
// every such pass leaves the least of them first, so they simply come out
// in that order; only the others are followed through their meetings,
// which the two sets above give.
bool SortByTimeGroups(std::vector<CNode*>& nodes)
{
    const size_t n = nodes.size();
    std::vector<double> days(n);
    for (size_t k = 0; k < n; ++k) {
        if (k + kAhead < n && nodes[k + kAhead] != nullptr)
            Prefetch::Read(&nodes[k + kAhead]->m_dtEvent);
        days[k] = LinearDay(nodes[k]->m_dtEvent.m_dt);
        if (!std::isfinite(days[k]))
            return false;
    }

    // The groups of equal times, earliest first, each laid out where it
    // ends up in the list with its positions rising; each position's group.
    std::vector<std::uint64_t> sortedKeys;
    const std::vector<std::uint32_t> members = PositionsByDay(days, sortedKeys);
    std::vector<std::uint32_t> groupAt(n);
    // Where each group's places in the sorted list begin; the next one's
    // beginning is where it ends.
    std::vector<std::uint32_t> groupBegin;
    groupBegin.reserve(n + 1);
    for (size_t x = 0; x < n; ++x) {
        if (x == 0 || sortedKeys[x] != sortedKeys[x - 1])
            groupBegin.push_back(static_cast<std::uint32_t>(x));
        groupAt[members[x]] = static_cast<std::uint32_t>(groupBegin.size() - 1);
    }
    const size_t groupCount = groupBegin.size();
    groupBegin.push_back(static_cast<std::uint32_t>(n));

    // Only nodes that share their time with others are ever compared.
    std::vector<std::uint32_t> shared;
    for (size_t k = 0; k < n; ++k) {
        const std::uint32_t g = groupAt[k];
        if (groupBegin[g + 1] - groupBegin[g] > 1)
            shared.push_back(static_cast<std::uint32_t>(k));
    }
    std::vector<NodeKey> keys(n);
    // Their out-lines, then the nodes those go to, then those nodes' ids,
    // each read in a walk of its own that asks for memory ahead.
    std::vector<const CLine*> outLines;
    for (size_t x = 0; x < shared.size(); ++x) {
        if (x + 2 * kAhead < shared.size())
            Prefetch::Read(&nodes[shared[x + 2 * kAhead]]->m_arrOutLines);
        if (x + kAhead < shared.size())
            Prefetch::Read(static_cast<const CObArray&>(nodes[shared[x + kAhead]]->m_arrOutLines).GetData());
        const CNode* node = nodes[shared[x]];
        keys[shared[x]] = NodeKey{node->m_nId, node->m_nY, outLines.size(), 0};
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
    for (size_t x = 0; x < shared.size(); ++x) {
        NodeKey& key = keys[shared[x]];
        const size_t first = targets.size();
        // Until here firstTarget is the node's first place in outLines.
        for (const size_t end = x + 1 < shared.size() ? keys[shared[x + 1]].firstTarget : outLines.size(); line < end;
             ++line) {
            if (line + kAhead < ends.size() && ends[line + kAhead] != nullptr)
                Prefetch::Read(&ends[line + kAhead]->m_nId);
            if (ends[line] != nullptr)
                targets.push_back(ends[line]->m_nId);
        }
        key.firstTarget = first;
        key.targetCount = targets.size() - first;
    }

    std::vector<std::uint32_t> order(members);
    std::vector<char> followed(groupCount, 0);
    bool anyFollowed = false;
    StrictOrderScratch scratch;
    for (size_t g = 0; g < groupCount; ++g) {
        if (groupBegin[g + 1] - groupBegin[g] > 1 &&
            !SortsStrictly(order.data() + groupBegin[g], groupBegin[g + 1] - groupBegin[g], keys, targets, scratch)) {
            followed[g] = 1;
            anyFollowed = true;
        }
    }

    if (anyFollowed) {
        PositionSet earlier(n); // the positions holding an earlier group at the start
        GroupOrder one(keys, targets);
        std::vector<std::uint32_t> lacking;   // positions below the group's first place without an earlier group
        std::vector<std::uint32_t> fromRight; // positions from that place on with an earlier group, falling
        std::vector<std::uint32_t> fromRightOrSame;
        for (size_t g = 0; g < groupCount; ++g) {
            const std::uint32_t begin = groupBegin[g];
            const std::uint32_t end = groupBegin[g + 1];
            if (followed[g]) {
                lacking.clear();
                fromRight.clear();
                fromRightOrSame.clear();
                earlier.ForEachMissingBelow(begin, [&](size_t p) { lacking.push_back(static_cast<std::uint32_t>(p)); });
                earlier.ForEachFromTop(begin, [&](size_t p) { fromRight.push_back(static_cast<std::uint32_t>(p)); });
                // The positions from the group's last place on that hold the
                // group or an earlier one, falling.
                {
                    size_t a = 0;
                    size_t b = end;
                    while (a < fromRight.size() || b > begin) {
                        const bool takeOwn = b > begin && members[b - 1] >= end &&
                                             (a == fromRight.size() || members[b - 1] > fromRight[a]);
                        if (takeOwn) {
                            fromRightOrSame.push_back(members[--b]);
                        } else if (a < fromRight.size() && fromRight[a] >= end) {
                            fromRightOrSame.push_back(fromRight[a++]);
                        } else {
                            break;
                        }
                    }
                }
                one.Reset(members.data() + begin, end - begin);
                size_t later = 0; // passes so far that began on a later group
                for (size_t k = 0; k < lacking.size(); ++k) {
                    const std::uint32_t i = lacking[k];
                    if (groupAt[i] == g) {
                        one.CarryFirst(fromRight[k]);
                    } else {
                        // The pass picks up one of the group's nodes only when
                        // the rightmost node of this time or earlier is one.
                        if (fromRightOrSame[later] != fromRight[k])
                            one.CarryLast(fromRight[k]);
                        ++later;
                    }
                }
                for (std::uint32_t i = begin; i < end; ++i) {
                    if (groupAt[i] <= g)
                        one.CarryFirst(i);
                    else
                        one.CarryLast(i);
                    order[i] = one.TakeFirst();
                }
            }
            for (std::uint32_t x = begin; x < end; ++x)
                earlier.Add(members[x]);
        }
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
