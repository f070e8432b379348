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
// the x-th. Before the group's own places are reached, a pass's effect on
// the group is given by its rank alone: how many of the group's members
// stand left of the place it carries a member to.
class GroupOrder {
public:
    GroupOrder(const std::vector<NodeKey>& keys, const std::vector<int>& targets) : m_keys(keys), m_targets(targets) {}

    // The group's nodes in list order.
    void Reset(const std::uint32_t* members, size_t count)
    {
        m_nodes.assign(members, members + count);
        m_members.resize(count);
        for (size_t x = 0; x < count; ++x)
            m_members[x] = static_cast<std::uint32_t>(x);
        m_inOrder.assign(count, 0);
        m_begin = 0;
        TabulateComparisons();
        MarkPairs(0, count);
    }

    // The places the members hold, rising.
    void SetPlaces(const std::vector<std::uint32_t>& places) { m_places = places; }

    // A pass carried the group's first member from the front, where the
    // pass began, to the place just left of the members that stand right of
    // place q, comparing it on the way with those members from the right.
    void CarryFirst(std::uint32_t q)
    {
        const size_t r = Before(m_begin + 1, q);
        for (size_t x = m_begin; x + 1 < r; ++x)
            m_places[x] = m_places[x + 1];
        m_places[r - 1] = q;
        CarryFirstTo(r);
    }

    // The same, with r the index of the first member that stays right of
    // where the first one lands.
    void CarryFirstTo(size_t r)
    {
        const std::uint32_t hand = m_members[m_begin];
        for (size_t x = m_begin; x + 1 < r; ++x) {
            m_members[x] = m_members[x + 1];
            m_inOrder[x] = m_inOrder[x + 1];
        }
        m_members[r - 1] = hand;
        Pass(r - 1);
    }

    // A pass picked up the group's last member, and carried it to the place
    // just left of the members that stand right of place q.
    void CarryLast(std::uint32_t q)
    {
        const size_t r = Before(m_begin, q);
        for (size_t x = m_members.size() - 1; x > r; --x)
            m_places[x] = m_places[x - 1];
        m_places[r] = q;
        CarryLastTo(r);
    }

    // The same, with r the index of the first member right of where the
    // last one lands.
    void CarryLastTo(size_t r)
    {
        const size_t last = m_members.size() - 1;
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

    // CarryLastTo(r) as many times as given. The members from r on are all
    // such a pass reads or changes, so they come back to an earlier order
    // after a while and from then on go round the same orders: once a
    // repeat shows (the cycle search that doubles its stretch), only the
    // remainder of whole rounds is carried out.
    void CarryLastRepeatedly(size_t r, size_t times)
    {
        const auto tail = m_members.begin() + static_cast<std::ptrdiff_t>(r);
        size_t stretch = 1;
        size_t sinceSaved = 0;
        m_saved.assign(tail, m_members.end());
        for (size_t done = 0; done < times;) {
            if (sinceSaved == stretch) {
                m_saved.assign(tail, m_members.end());
                stretch *= 2;
                sinceSaved = 0;
            }
            CarryLastTo(r);
            ++done;
            ++sinceSaved;
            if (std::equal(m_saved.begin(), m_saved.end(), tail)) {
                for (size_t rest = (times - done) % sinceSaved; rest > 0; --rest)
                    CarryLastTo(r);
                return;
            }
        }
    }

    // The group's first member is placed for good.
    std::uint32_t TakeFirst() { return m_nodes[m_members[m_begin++]]; }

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
            if (After(hand, m_members[x]))
                std::swap(hand, m_members[x]);
        }
        m_members[r] = hand;
        MarkPairs(r > m_begin ? r - 1 : m_begin, m_members.size());
    }

    // Marks which of the pairs from..to-2 are in order.
    void MarkPairs(size_t from, size_t to)
    {
        for (size_t x = from; x + 1 < to; ++x)
            m_inOrder[x] = After(m_members[x + 1], m_members[x]) ? 1 : 0;
    }

    // Whether member a is placed after member b (numbered as they come in
    // Reset).
    bool After(std::uint32_t a, std::uint32_t b) const
    {
        if (!m_after.empty())
            return ((m_after[a] >> b) & 1) != 0;
        return PlacedAfter(m_keys[m_nodes[a]], m_keys[m_nodes[b]], m_targets);
    }

    // A group of up to 64 nodes, compared again and again as passes meet
    // it, has every comparison worked out once, as a row of bits per
    // member: the members it has a line to, those with a line to it, and
    // those on a higher row.
    void TabulateComparisons()
    {
        const size_t count = m_nodes.size();
        m_after.clear();
        if (count > 64)
            return;
        m_linksTo.assign(count, 0);
        m_linkedFrom.assign(count, 0);
        for (size_t a = 0; a < count; ++a) {
            const NodeKey& from = m_keys[m_nodes[a]];
            for (size_t k = from.firstTarget; k < from.firstTarget + from.targetCount; ++k) {
                for (size_t b = 0; b < count; ++b) {
                    if (m_keys[m_nodes[b]].id == m_targets[k]) {
                        m_linksTo[a] |= std::uint64_t{1} << b;
                        m_linkedFrom[b] |= std::uint64_t{1} << a;
                    }
                }
            }
        }
        m_after.resize(count);
        for (size_t a = 0; a < count; ++a) {
            const int y = m_keys[m_nodes[a]].y;
            std::uint64_t higher = 0;
            for (size_t b = 0; b < count; ++b)
                higher |= static_cast<std::uint64_t>(y > m_keys[m_nodes[b]].y) << b;
            m_after[a] = ~m_linksTo[a] & (m_linkedFrom[a] | higher);
        }
    }

    const std::vector<NodeKey>& m_keys;
    const std::vector<int>& m_targets;
    std::vector<std::uint32_t> m_nodes;   // the group's nodes as Reset got them
    std::vector<std::uint32_t> m_members; // their order, by their numbers in m_nodes
    std::vector<std::uint64_t> m_linksTo;
    std::vector<std::uint64_t> m_linkedFrom;
    std::vector<std::uint64_t> m_after; // by member, the members it is placed after
    std::vector<std::uint32_t> m_places;
    std::vector<char> m_inOrder;
    std::vector<std::uint32_t> m_saved;
    size_t m_begin = 0;
};

// A set of list positions that only grows, counting the positions it holds
// below any position (a tree of counts over its words), and walking upward
// over those it holds.
class PositionSet {
public:
    explicit PositionSet(size_t size) : m_words((size + 63) / 64, 0), m_counts(m_words.size() + 1, 0) {}

    void Add(size_t position)
    {
        const size_t w = position / 64;
        m_words[w] |= std::uint64_t{1} << (position % 64);
        for (size_t t = w + 1; t < m_counts.size(); t += t & (~t + 1))
            ++m_counts[t];
    }

    // How many positions below the given one the set holds.
    size_t CountBelow(size_t position) const
    {
        const size_t w = position / 64;
        size_t count = 0;
        for (size_t t = w; t > 0; t -= t & (~t + 1))
            count += m_counts[t];
        if (w < m_words.size())
            count += static_cast<size_t>(std::popcount(m_words[w] & ((std::uint64_t{1} << (position % 64)) - 1)));
        return count;
    }

    // Positions at or after begin that the set holds, rising, while visit
    // asks for more.
    template <class Visit>
    void ForEachFrom(size_t begin, Visit&& visit) const
    {
        for (size_t w = begin / 64; w < m_words.size(); ++w) {
            std::uint64_t held = m_words[w];
            if (w == begin / 64)
                held &= ~((std::uint64_t{1} << (begin % 64)) - 1);
            for (; held != 0; held &= held - 1) {
                if (!visit(w * 64 + static_cast<size_t>(std::countr_zero(held))))
                    return;
            }
        }
    }

private:
    std::vector<std::uint64_t> m_words;
    std::vector<std::uint32_t> m_counts; // a Fenwick tree over the words' counts
};

// The passes that begin below a group's first place, in the order they run.
// Let S be the positions holding an earlier time: the k-th such pass is the
// k-th position below the group's first place that S lacks at the start,
// and it ends by bringing S's k-th position from the right, q, to its own.
// The pass begins with one of the group's nodes when the group held that
// position at the start: the group's first member is carried to q. Else it
// picks up the group's last member once the rightmost position that holds
// this time or an earlier one holds the group, which, as passes go on, stays
// so from the first such pass on or from a pass of the first kind on.
// Where it carries the member to, among the others, depends only on how
// many of them stand left of q; with q falling from pass to pass, that
// count changes only where q passes one of the group's positions at the
// start. So the passes fall into a few stretches of identical ones, each
// found by counting positions in S instead of walking them.
class GroupPasses {
public:
    // own: the group's positions at the start, rising; begin and end: the
    // places it ends up in.
    void FollowBelow(const std::uint32_t* own, size_t begin, size_t end, const PositionSet& earlier, GroupOrder& one)
    {
        const size_t count = end - begin;
        // S holds exactly begin positions; passes beginning below begin that
        // bring one of them down: as many as S holds from begin on.
        const size_t passCount = begin - earlier.CountBelow(begin);
        const size_t below = static_cast<size_t>(std::lower_bound(own, own + count, begin) - own);
        // The passes that begin on the group's own nodes, and those from
        // which on q is left of one of the group's positions.
        m_firstPasses.clear();
        for (size_t x = 0; x < below; ++x)
            m_firstPasses.push_back(own[x] - earlier.CountBelow(own[x]));
        m_crossings.clear();
        for (size_t x = below; x < count; ++x)
            m_crossings.push_back(begin - earlier.CountBelow(own[x]));
        std::reverse(m_crossings.begin(), m_crossings.end());
        // The pass whose rightmost position with this time or earlier is
        // the group's rightmost node at the start, counted among the passes
        // that do not begin on the group.
        const size_t firstPickUp = own[count - 1] >= end ? begin - earlier.CountBelow(own[count - 1]) : passCount;

        m_bounds.assign({0, passCount, std::min(firstPickUp, passCount)});
        m_bounds.insert(m_bounds.end(), m_firstPasses.begin(), m_firstPasses.end());
        m_bounds.insert(m_bounds.end(), m_crossings.begin(), m_crossings.end());
        std::sort(m_bounds.begin(), m_bounds.end());
        m_bounds.erase(std::unique(m_bounds.begin(), m_bounds.end()), m_bounds.end());

        size_t carriedFirst = 0;
        size_t crossed = 0;
        for (size_t b = 0; b + 1 < m_bounds.size(); ++b) {
            size_t k = m_bounds[b];
            const size_t stop = m_bounds[b + 1];
            while (crossed < m_crossings.size() && m_crossings[crossed] <= k)
                ++crossed;
            // Members left of q: the group's positions below begin not yet
            // carried off, and those from begin on that q has not passed.
            const size_t left = below - carriedFirst + (m_crossings.size() - crossed);
            if (carriedFirst < below && m_firstPasses[carriedFirst] == k) {
                one.CarryFirstTo(left);
                ++carriedFirst;
                ++k;
            }
            // Until a pass of the first kind, the passes that do not begin
            // on the group are counted by k itself.
            const bool picksUp = carriedFirst > 0 || k >= firstPickUp;
            if (stop > k && picksUp)
                one.CarryLastRepeatedly(below - carriedFirst + (m_crossings.size() - crossed), stop - k);
        }
    }

private:
    std::vector<size_t> m_firstPasses;
    std::vector<size_t> m_crossings;
    std::vector<size_t> m_bounds;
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
// which the two sets above give: the passes that begin before the time's
// first place in stretches of identical ones (GroupPasses), the passes
// over its own places one by one.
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
        GroupPasses passes;
        std::vector<std::uint32_t> places;
        for (size_t g = 0; g < groupCount; ++g) {
            const std::uint32_t begin = groupBegin[g];
            const std::uint32_t end = groupBegin[g + 1];
            if (followed[g]) {
                one.Reset(members.data() + begin, end - begin);
                passes.FollowBelow(members.data() + begin, begin, end, earlier, one);
                // After the passes below the group's first place the earlier
                // groups hold exactly the places below it, and the group the
                // lowest places that this time or an earlier one held from
                // there on at the start.
                places.clear();
                const std::uint32_t* own = members.data() + begin;
                const size_t count = end - begin;
                size_t x = static_cast<size_t>(std::lower_bound(own, own + count, begin) - own);
                earlier.ForEachFrom(begin, [&](size_t p) {
                    for (; x < count && own[x] < p && places.size() < count; ++x)
                        places.push_back(own[x]);
                    if (places.size() < count)
                        places.push_back(static_cast<std::uint32_t>(p));
                    return places.size() < count;
                });
                for (; x < count && places.size() < count; ++x)
                    places.push_back(own[x]);
                one.SetPlaces(places);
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
