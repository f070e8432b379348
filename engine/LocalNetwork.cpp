#include "engine/LocalNetwork.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

#include "engine/CodeTable.h"
#include "engine/SpareVectors.h"
#include "model/PosRelat.h"
#include "model/Work.h"

namespace {

bool IsZeroLag(const COleDateTimeSpan& lag)
{
    return lag.m_status == COleDateTimeSpan::valid && lag.m_span == 0.0;
}

std::string_view View(const CString& text)
{
    return std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 29);
}

} // namespace

thread_local std::vector<LocalNetwork::Node> LocalNetwork::t_spareNodes;
thread_local std::vector<std::vector<SortedNodes>> LocalNetwork::HashBuckets::t_spareBuckets;

LocalNetwork::HashBuckets::HashBuckets() : m_slots(SpareVectors<Slot>::Take())
{
    if (!t_spareBuckets.empty()) {
        m_buckets = std::move(t_spareBuckets.back());
        t_spareBuckets.pop_back();
    }
}

LocalNetwork::HashBuckets::~HashBuckets()
{
    SpareVectors<Slot>::Give(m_slots);
    // A bucket that once held many nodes gives its room back: which hash a
    // bucket serves differs from network to network, so kept buckets would
    // each keep the largest room any network gave them.
    constexpr std::size_t kKeptRoom = 16;
    if (m_buckets.size() > 4 * kKeptRoom * 1024 || t_spareBuckets.size() >= 2)
        return;
    for (SortedNodes& bucket : m_buckets) {
        if (bucket.Room() > kKeptRoom)
            bucket.GiveBackRoom();
    }
    t_spareBuckets.push_back(std::move(m_buckets));
}

void LocalNetwork::HashBuckets::Reset(std::size_t count)
{
    std::size_t capacity = 16;
    while (capacity < 2 * count)
        capacity *= 2;
    m_slots.assign(capacity, Slot{});
    // Buckets beyond the ones in use keep their room and are emptied when
    // they are taken.
    m_used = 0;
}

std::size_t LocalNetwork::HashBuckets::Locate(std::uint64_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(hash ^ (hash >> 32)) & mask;
    while (m_slots[i].bucket >= 0 && m_slots[i].hash != hash)
        i = (i + 1) & mask;
    return i;
}

int LocalNetwork::HashBuckets::Find(std::uint64_t hash) const
{
    return m_slots[Locate(hash)].bucket;
}

int LocalNetwork::HashBuckets::Get(std::uint64_t hash)
{
    std::size_t i = Locate(hash);
    if (m_slots[i].bucket < 0) {
        if (2 * (m_used + 1) > m_slots.size()) {
            Grow();
            i = Locate(hash);
        }
        if (m_used == m_buckets.size())
            m_buckets.emplace_back();
        m_buckets[m_used].Clear();
        m_slots[i] = Slot{hash, static_cast<int>(m_used++)};
    }
    return m_slots[i].bucket;
}

void LocalNetwork::HashBuckets::Grow()
{
    std::vector<Slot> old = SpareVectors<Slot>::Take();
    old.assign(2 * m_slots.size(), Slot{});
    old.swap(m_slots);
    for (const Slot& slot : old) {
        if (slot.bucket >= 0)
            m_slots[Locate(slot.hash)] = slot;
    }
    SpareVectors<Slot>::Give(old);
}

LocalNetwork::LocalNetwork(const CWorkPtrArray& finishSide, const CWorkPtrArray& startSide)
{
    const int f = static_cast<int>(finishSide.GetSize());
    const int s = static_cast<int>(startSide.GetSize());
    // The nodes of the thread's previous network, with their lists' room:
    // a dense plan rebuilds thousands of nodes for every entered work, and
    // their lists' allocations were a good part of it.
    m_nodes.swap(t_spareNodes);
    m_lines = SpareVectors<Line>::Take();
    m_records = SpareVectors<Record>::Take();
    m_nodes.resize(static_cast<size_t>(2 * (f + s)));
    for (Node& node : m_nodes) {
        node.in.clear();
        node.out.clear();
        node.inWorks = 0;
        node.outWorks = 0;
        node.deleted = false;
        node.mergeable = true;
    }
    m_lines.reserve(static_cast<size_t>(3 * (f + s)));
    for (Side side : {inSide, outSide}) {
        SideState& state = m_state[side];
        state.byHash.Reset(m_nodes.size());
        state.hash = SpareVectors<std::uint64_t>::Take();
        state.bucket = SpareVectors<int>::Take();
        state.settled = SpareVectors<char>::Take();
        state.hash.assign(m_nodes.size(), 0);
        state.bucket.resize(m_nodes.size());
        state.settled.assign(m_nodes.size(), 0);
        // Nothing is known of a list yet.
        state.unsettled.Fill(static_cast<int>(m_nodes.size()));
    }

    // A relation meets the last arrow of its successor's code, as a map from
    // code to arrow keeps it; the installation asks for the first work of
    // each code. By the arrow of the first work of a code: the last arrow
    // of that code.
    m_finishCount = f;
    m_listed[0].Reset(static_cast<size_t>(f));
    m_listed[1].Reset(static_cast<size_t>(s));
    m_firstSame = SpareVectors<int>::Take();
    m_firstSame.resize(static_cast<size_t>(f + s));
    SpareVector<int> lastOfCode;
    lastOfCode->resize(static_cast<size_t>(f + s));
    for (int i = 0; i < f + s; ++i) {
        const bool finish = i < f;
        const CWork* work = finish ? finishSide.GetAt(i) : startSide.GetAt(i - f);
        Line arrow;
        arrow.work = true;
        arrow.code = &work->m_strCode;
        m_lines.push_back(std::move(arrow));
        AddOut(2 * i, i);
        AddIn(2 * i + 1, i);
        // The node of the work's other end stands for a real node that stays.
        m_nodes[static_cast<size_t>(finish ? 2 * i : 2 * i + 1)].mergeable = false;
        const int base = finish ? 0 : f;
        const int first = m_listed[finish ? 0 : 1].Emplace(View(work->m_strCode), i - base);
        m_firstSame[static_cast<size_t>(i)] = first;
        (*lastOfCode)[static_cast<size_t>(base + first)] = i;
    }

    auto arrowIn = [&](bool startList, const CString& code) {
        const int first = m_listed[startList ? 1 : 0].Find(View(code));
        return first < 0 ? -1 : (*lastOfCode)[static_cast<size_t>((startList ? f : 0) + first)];
    };
    auto addDummy = [&](const CWork* work, const CPosRelat* relation, int from, int to) {
        Line dummy;
        dummy.type = relation->m_nType;
        dummy.lag = relation->m_spanLag;
        dummy.firstRecord = dummy.lastRecord = static_cast<int>(m_records.size());
        m_records.push_back(Record{&work->m_strCode, &relation->m_strWorkCode});
        const int id = static_cast<int>(m_lines.size());
        m_lines.push_back(std::move(dummy));
        AddOut(from, id);
        AddIn(to, id);
    };
    for (int i = 0; i < f; ++i) {
        const CWork* work = finishSide.GetAt(i);
        const int end = m_lines[static_cast<size_t>(i)].to;
        for (INT_PTR r = 0; r < work->m_arrSuccessors.GetSize(); ++r) {
            const CPosRelat* relation = work->m_arrSuccessors.GetAt(r);
            if (relation->m_nType == relationFS) {
                const int next = arrowIn(true, relation->m_strWorkCode);
                if (next >= 0)
                    addDummy(work, relation, end, m_lines[static_cast<size_t>(next)].from);
            } else if (relation->m_nType == relationFF) {
                const int next = arrowIn(false, relation->m_strWorkCode);
                if (next >= 0)
                    addDummy(work, relation, end, m_lines[static_cast<size_t>(next)].to);
            }
        }
    }
    for (int j = 0; j < s; ++j) {
        const CWork* work = startSide.GetAt(j);
        const int start = m_lines[static_cast<size_t>(f + j)].from;
        for (INT_PTR r = 0; r < work->m_arrSuccessors.GetSize(); ++r) {
            const CPosRelat* relation = work->m_arrSuccessors.GetAt(r);
            if (relation->m_nType == relationSF) {
                const int next = arrowIn(false, relation->m_strWorkCode);
                if (next >= 0)
                    addDummy(work, relation, start, m_lines[static_cast<size_t>(next)].to);
            } else if (relation->m_nType == relationSS) {
                const int next = arrowIn(true, relation->m_strWorkCode);
                if (next >= 0)
                    addDummy(work, relation, start, m_lines[static_cast<size_t>(next)].from);
            }
        }
    }
}

LocalNetwork::~LocalNetwork()
{
    t_spareNodes.swap(m_nodes);
    SpareVectors<Line>::Give(m_lines);
    SpareVectors<Record>::Give(m_records);
    SpareVectors<int>::Give(m_firstSame);
    for (SideState& state : m_state) {
        SpareVectors<std::uint64_t>::Give(state.hash);
        SpareVectors<int>::Give(state.bucket);
        SpareVectors<char>::Give(state.settled);
    }
}

int LocalNetwork::FirstListed(int arrow, bool startList) const
{
    if ((arrow >= m_finishCount) == startList)
        return m_firstSame[static_cast<size_t>(arrow)];
    return m_listed[startList ? 1 : 0].Find(View(*m_lines[static_cast<size_t>(arrow)].code));
}

std::vector<int>& LocalNetwork::List(int node, Side side)
{
    Node& n = m_nodes[static_cast<size_t>(node)];
    return side == inSide ? n.in : n.out;
}

// In-lists are ordered by their lines' from nodes, out-lists by their to
// nodes.
int LocalNetwork::KeyOf(int line, Side side) const
{
    const Line& l = m_lines[static_cast<size_t>(line)];
    return side == inSide ? l.from : l.to;
}

void LocalNetwork::Unsettle(int node, Side side)
{
    if (node < 0 || m_nodes[static_cast<size_t>(node)].deleted)
        return;
    SideState& state = m_state[side];
    const auto n = static_cast<size_t>(node);
    if (state.settled[n]) {
        // An emptied bucket stays for the next node of that hash.
        state.byHash.Bucket(state.bucket[n]).Erase(node);
        state.settled[n] = 0;
        state.unsettled.Insert(node);
    }
}

// A line's ends are the keys of the lists that hold it: a new from node
// reorders the in-list of its to node, and the other way round.
void LocalNetwork::UnsettleEndsOf(int line)
{
    const Line& l = m_lines[static_cast<size_t>(line)];
    Unsettle(l.inList, inSide);
    Unsettle(l.outList, outSide);
}

void LocalNetwork::Settle(int node, Side side)
{
    SideState& state = m_state[side];
    const auto n = static_cast<size_t>(node);
    if (state.settled[n])
        return;
    std::vector<int>& lines = List(node, side);
    // The exchange sort of neighbours that the node operation makes is a
    // stable sort. Most lists are short: they are sorted in place, without
    // the buffer a merge sort asks for.
    if (lines.size() <= 32) {
        for (size_t k = 1; k < lines.size(); ++k) {
            const int line = lines[k];
            const int key = KeyOf(line, side);
            size_t to = k;
            for (; to > 0 && key < KeyOf(lines[to - 1], side); --to)
                lines[to] = lines[to - 1];
            lines[to] = line;
        }
    } else {
        std::stable_sort(lines.begin(), lines.end(),
                         [&](int a, int b) { return KeyOf(a, side) < KeyOf(b, side); });
    }
    state.hash[n] = HashOf(node, side);
    state.settled[n] = 1;
    state.unsettled.Erase(node);
    state.bucket[n] = state.byHash.Get(state.hash[n]);
    state.byHash.Bucket(state.bucket[n]).Insert(node);
}

std::uint64_t LocalNetwork::HashOf(int node, Side side) const
{
    const Node& n = m_nodes[static_cast<size_t>(node)];
    const std::vector<int>& lines = side == inSide ? n.in : n.out;
    std::uint64_t hash = lines.size();
    for (int line : lines) {
        const Line& l = m_lines[static_cast<size_t>(line)];
        // Equal lags must hash alike: -0.0 equals 0.0.
        const double value = l.lag.m_span == 0.0 ? 0.0 : l.lag.m_span;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        hash = Mix(hash, static_cast<std::uint64_t>(static_cast<std::uint32_t>(KeyOf(line, side))));
        hash = Mix(hash, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(l.type)) << 8) |
                             static_cast<std::uint64_t>(static_cast<unsigned>(l.lag.m_status) & 0xFF));
        hash = Mix(hash, bits);
    }
    return hash;
}

int LocalNetwork::NextCandidate(int node, int after, Side side) const
{
    const SideState& state = m_state[side];
    const auto n = static_cast<size_t>(node);
    int next = state.unsettled.FirstAfter(after);
    const bool settled = state.settled[n] != 0;
    const int bucket = settled ? state.bucket[n] : state.byHash.Find(HashOf(node, side));
    if (bucket >= 0) {
        const SortedNodes& nodes = state.byHash.Bucket(bucket);
        assert(after >= node && (!settled || nodes.Contains(node)));
        const int same = nodes.FirstAfter(after);
        if (same >= 0 && (next < 0 || same < next))
            next = same;
    }
    return next;
}

void LocalNetwork::AddIn(int node, int line)
{
    Line& l = m_lines[static_cast<size_t>(line)];
    l.to = node;
    Unsettle(l.outList, outSide);
    if (l.inList == node)
        return;
    l.inList = node;
    m_nodes[static_cast<size_t>(node)].in.push_back(line);
    m_nodes[static_cast<size_t>(node)].inWorks += l.work ? 1 : 0;
    Unsettle(node, inSide);
}

void LocalNetwork::AddOut(int node, int line)
{
    Line& l = m_lines[static_cast<size_t>(line)];
    l.from = node;
    Unsettle(l.inList, inSide);
    if (l.outList == node)
        return;
    l.outList = node;
    m_nodes[static_cast<size_t>(node)].out.push_back(line);
    m_nodes[static_cast<size_t>(node)].outWorks += l.work ? 1 : 0;
    Unsettle(node, outSide);
}

void LocalNetwork::RemoveIn(int node, int line)
{
    Line& l = m_lines[static_cast<size_t>(line)];
    if (l.inList != node)
        return;
    std::vector<int>& lines = m_nodes[static_cast<size_t>(node)].in;
    const auto it = std::find(lines.rbegin(), lines.rend(), line);
    lines.erase(std::next(it).base());
    m_nodes[static_cast<size_t>(node)].inWorks -= l.work ? 1 : 0;
    l.inList = -1;
    l.to = -1;
    Unsettle(node, inSide);
    Unsettle(l.outList, outSide);
}

void LocalNetwork::RemoveOut(int node, int line)
{
    Line& l = m_lines[static_cast<size_t>(line)];
    if (l.outList != node)
        return;
    std::vector<int>& lines = m_nodes[static_cast<size_t>(node)].out;
    const auto it = std::find(lines.rbegin(), lines.rend(), line);
    lines.erase(std::next(it).base());
    m_nodes[static_cast<size_t>(node)].outWorks -= l.work ? 1 : 0;
    l.outList = -1;
    l.from = -1;
    Unsettle(node, outSide);
    Unsettle(l.inList, inSide);
}

// The lines keep their ends; they only leave the list.
void LocalNetwork::ClearList(int node, Side side)
{
    std::vector<int>& lines = List(node, side);
    for (int line : lines) {
        Line& l = m_lines[static_cast<size_t>(line)];
        int& list = side == inSide ? l.inList : l.outList;
        if (list == node)
            list = -1;
    }
    lines.clear();
    WorksIn(node, side) = 0;
    Unsettle(node, side);
}

void LocalNetwork::MoveRecords(int from, int to)
{
    if (from == to)
        return;
    Line& source = m_lines[static_cast<size_t>(from)];
    Line& target = m_lines[static_cast<size_t>(to)];
    if (source.work || target.work)
        return;
    if (source.firstRecord < 0)
        return;
    if (target.lastRecord >= 0)
        m_records[static_cast<size_t>(target.lastRecord)].next = source.firstRecord;
    else
        target.firstRecord = source.firstRecord;
    target.lastRecord = source.lastRecord;
    source.firstRecord = source.lastRecord = -1;
}

void LocalNetwork::Delete(int node)
{
    Node& n = m_nodes[static_cast<size_t>(node)];
    if (n.deleted)
        return;
    for (Side side : {inSide, outSide}) {
        Unsettle(node, side);
        m_state[side].unsettled.Erase(node);
    }
    n.deleted = true;
}

bool LocalNetwork::SameLine(int a, int b, Side side) const
{
    const Line& x = m_lines[static_cast<size_t>(a)];
    const Line& y = m_lines[static_cast<size_t>(b)];
    return KeyOf(a, side) == KeyOf(b, side) && x.type == y.type && x.lag.m_status == y.lag.m_status &&
           x.lag.m_span == y.lag.m_span;
}

int& LocalNetwork::WorksIn(int node, Side side)
{
    Node& n = m_nodes[static_cast<size_t>(node)];
    return side == inSide ? n.inWorks : n.outWorks;
}

bool LocalNetwork::AllRelations(int node, Side side) const
{
    const Node& n = m_nodes[static_cast<size_t>(node)];
    const std::vector<int>& lines = side == inSide ? n.in : n.out;
    const int works = side == inSide ? n.inWorks : n.outWorks;
    assert(works == std::count_if(lines.begin(), lines.end(),
                                  [&](int line) { return m_lines[static_cast<size_t>(line)].work; }));
    return !lines.empty() && works == 0;
}

bool LocalNetwork::AllWorks(int node, Side side) const
{
    const Node& n = m_nodes[static_cast<size_t>(node)];
    const std::vector<int>& lines = side == inSide ? n.in : n.out;
    const int works = side == inSide ? n.inWorks : n.outWorks;
    assert(works == std::count_if(lines.begin(), lines.end(),
                                  [&](int line) { return m_lines[static_cast<size_t>(line)].work; }));
    return !lines.empty() && static_cast<size_t>(works) == lines.size();
}

// The first out-line of the node that is a zero-lag FS dummy ending at `to`
// (-1 as `to` asks for one detached at its end); -1 when there is none.
int LocalNetwork::FindZeroLagDummy(int node, int to) const
{
    for (int line : m_nodes[static_cast<size_t>(node)].out) {
        const Line& l = m_lines[static_cast<size_t>(line)];
        if (!l.work && l.to == to && l.type == relationFS && IsZeroLag(l.lag))
            return line;
    }
    return -1;
}

void LocalNetwork::Reduce()
{
    bool changed = true;
    while (changed) {
        changed = false;
        for (int n = 0; n < static_cast<int>(m_nodes.size()); ++n) {
            Node& node = m_nodes[static_cast<size_t>(n)];
            if (node.deleted || !node.mergeable)
                continue;

            // Rule 1: the node's only way out is a zero-lag FS dummy; its
            // arriving arrows end at the dummy's target instead.
            // (A work arrow never qualifies, and the count tells without
            // reading the line.)
            if (node.out.size() == 1 && node.outWorks == 0) {
                const int only = node.out.front();
                const Line& l = m_lines[static_cast<size_t>(only)];
                if (!l.work && l.type == relationFS && IsZeroLag(l.lag) && l.to >= 0) {
                    const int target = l.to;
                    Delete(n);
                    m_lines[static_cast<size_t>(only)].deleted = true;
                    for (size_t i = 0; i < m_nodes[static_cast<size_t>(n)].in.size(); ++i)
                        AddIn(target, m_nodes[static_cast<size_t>(n)].in[i]);
                    ClearList(n, inSide);
                    ClearList(n, outSide);
                    RemoveIn(target, only);
                    changed = true;
                    continue;
                }
            }
            // Rule 2: the mirror on the only way in.
            if (node.in.size() == 1 && node.inWorks == 0) {
                const int only = node.in.front();
                const Line& l = m_lines[static_cast<size_t>(only)];
                if (!l.work && l.type == relationFS && IsZeroLag(l.lag) && l.from >= 0) {
                    const int source = l.from;
                    Delete(n);
                    m_lines[static_cast<size_t>(only)].deleted = true;
                    for (size_t i = 0; i < m_nodes[static_cast<size_t>(n)].out.size(); ++i)
                        AddOut(source, m_nodes[static_cast<size_t>(n)].out[i]);
                    ClearList(n, inSide);
                    ClearList(n, outSide);
                    RemoveOut(source, only);
                    changed = true;
                    continue;
                }
            }
            // Rule 3: twins with the same dummies coming in.
            if (AllRelations(n, inSide)) {
                changed = FoldTwins(n, inSide) || changed;
                continue;
            }
            // Rules 4 and 5: twins with the same dummies going out, then a
            // successor start folded into the node.
            if (AllRelations(n, outSide)) {
                changed = FoldTwins(n, outSide) || changed;
                changed = FoldSuccessorStart(n) || changed;
            }
        }
    }
}

// Every later node whose list of that side, once sorted, matches the node's
// position by position (end id, type and lag) is folded into the node. Each
// later node's list is sorted when the fold comes to it, as the exchange
// sort of every later node would leave it; a node whose list is sorted and
// hashes otherwise can neither change by the sort nor match.
bool LocalNetwork::FoldTwins(int node, Side side)
{
    Settle(node, side);
    bool changed = false;
    int after = node;
    for (;;) {
        const int twin = NextCandidate(node, after, side);
        if (twin < 0)
            break;
        after = twin;
        Settle(twin, side);
        const std::vector<int>& mine = List(node, side);
        const std::vector<int>& theirs = List(twin, side);
        bool same = mine.size() == theirs.size();
        for (size_t k = 0; same && k < mine.size(); ++k)
            same = SameLine(mine[k], theirs[k], side);
        if (!same)
            continue;

        changed = true;
        Delete(twin);
        const std::vector<int> twinLines = List(twin, side);
        for (size_t k = 0; k < twinLines.size(); ++k) {
            const int line = twinLines[k];
            Line& l = m_lines[static_cast<size_t>(line)];
            l.deleted = true;
            if (side == inSide && l.from >= 0)
                RemoveOut(l.from, line);
            else if (side == outSide && l.to >= 0)
                RemoveIn(l.to, line);
            MoveRecords(line, List(node, side)[k]);
        }
        const Side other = side == inSide ? outSide : inSide;
        const std::vector<int> moving = List(twin, other);
        for (int line : moving) {
            if (side == inSide)
                AddOut(node, line);
            else
                AddIn(node, line);
        }
        ClearList(twin, inSide);
        ClearList(twin, outSide);
    }
    return changed;
}

// Rule 5: a zero-lag FS dummy from N to a node T that only starts works is
// dropped and T folded into N, when every other way into T already reaches
// each of N's other successors through zero-lag FS dummies.
bool LocalNetwork::FoldSuccessorStart(int node)
{
    if (m_nodes[static_cast<size_t>(node)].out.size() < 2)
        return false;
    std::vector<int> collected;
    for (size_t i = 0; i < m_nodes[static_cast<size_t>(node)].out.size(); ++i) {
        const std::vector<int>& out = m_nodes[static_cast<size_t>(node)].out;
        const int line = out[i];
        const Line& l = m_lines[static_cast<size_t>(line)];
        if (l.work || l.type != relationFS || !IsZeroLag(l.lag))
            continue;
        const int target = l.to;
        if (target < 0 || !AllRelations(target, inSide) || !AllWorks(target, outSide))
            continue;
        collected.clear();
        bool qualifies = true;
        const std::vector<int>& targetIn = m_nodes[static_cast<size_t>(target)].in;
        for (size_t y = 0; y < targetIn.size() && qualifies; ++y) {
            const Line& in = m_lines[static_cast<size_t>(targetIn[y])];
            if (in.from == node) {
                // A second dummy from N into T would become a loop at N.
                qualifies = targetIn[y] == line;
                continue;
            }
            if (in.work || !IsZeroLag(in.lag) || in.from < 0) {
                qualifies = false;
                break;
            }
            const int source = in.from;
            for (int other : out) {
                const Line& o = m_lines[static_cast<size_t>(other)];
                if (o.to == target || o.work || !IsZeroLag(o.lag))
                    continue;
                const int shortcut = FindZeroLagDummy(source, o.to);
                if (shortcut < 0) {
                    qualifies = false;
                    break;
                }
                collected.push_back(shortcut);
            }
        }
        if (!qualifies)
            continue;

        Delete(target);
        m_lines[static_cast<size_t>(line)].deleted = true;
        RemoveOut(node, line);
        for (size_t y = 0; y < m_nodes[static_cast<size_t>(target)].in.size(); ++y) {
            const int in = m_nodes[static_cast<size_t>(target)].in[y];
            for (int shortcut : collected) {
                if (m_lines[static_cast<size_t>(shortcut)].from == m_lines[static_cast<size_t>(in)].from)
                    MoveRecords(shortcut, in);
            }
        }
        for (size_t y = 0; y < m_nodes[static_cast<size_t>(target)].in.size(); ++y) {
            const int in = m_nodes[static_cast<size_t>(target)].in[y];
            if (in == line) {
                m_lines[static_cast<size_t>(line)].to = node;
                Unsettle(m_lines[static_cast<size_t>(line)].outList, outSide);
            } else {
                AddIn(node, in);
            }
        }
        ClearList(target, inSide);
        for (size_t k = 0; k < m_nodes[static_cast<size_t>(target)].out.size(); ++k)
            AddOut(node, m_nodes[static_cast<size_t>(target)].out[k]);
        ClearList(target, outSide);
        for (int shortcut : collected)
            m_lines[static_cast<size_t>(shortcut)].deleted = true;
        return true;
    }
    return false;
}
