#pragma once
// The temporary network that a local regeneration builds for the works
// around changed relations: one node pair per work and one dummy per
// relation, merged down by the reduction rules before the survivors are
// installed in the project. It is held as plain indices rather than as
// CNode and CLine objects, since in a dense plan it can span the whole
// network on every edit.
//
// It behaves exactly as the same network made of CNode and CLine objects
// would under CBaseProject::ReduceDummies: a node's id is its position,
// a line's id is its position, lines are attached and detached with the
// node operations' rules (an attach sets the line's end and appends it
// unless it is there already; a detach searches from the back and clears
// the line's end), and every line list keeps the order those operations
// give it. Only how the reduction finds its work differs: it keeps each
// list's sort state and a hash of its contents, so a node looks at the later
// nodes that may match it instead of every later node.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/CodeTable.h"
#include "engine/NodeBitSet.h"
#include "engine/SortedNodes.h"
#include "model/BaseProject.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"

class LocalNetwork {
public:
    // A relation one dummy stands for, as the codes of its two works (the
    // texts of the works and relations the network was built from).
    struct Record {
        const CString* predecessor;
        const CString* successor;
        int next = -1; // the next record of the same dummy; -1 after the last
    };

    struct Line {
        int from = -1; // node, or -1 when the line was detached there
        int to = -1;
        bool work = false;
        bool deleted = false;
        int type = 0;          // a work arrow counts as FS
        COleDateTimeSpan lag;  // a work arrow counts as a zero lag
        const CString* code = nullptr; // a work arrow's work code
        // A dummy's records, in order: the first and the last of a chain
        // through Record::next (-1 when it has none). Moving the records of
        // one dummy to another links the chains without copying them.
        int firstRecord = -1;
        int lastRecord = -1;
        // The node whose list holds the line; -1 when none does.
        int inList = -1;
        int outList = -1;
    };

    struct Node {
        std::vector<int> in;
        std::vector<int> out;
        // The work arrows among them: the reduction asks of every node on
        // every pass whether a list holds dummies alone, and the lines lie
        // apart from their nodes.
        int inWorks = 0;
        int outWorks = 0;
        bool deleted = false;
        bool mergeable = true;
    };

    // The network of the two lists, as the regeneration builds it (finish
    // side works first, each list in order; then the dummies of the finish
    // side works' FS and FF successors and of the start side works' SF and
    // SS successors).
    LocalNetwork(const CWorkPtrArray& finishSide, const CWorkPtrArray& startSide);
    ~LocalNetwork();
    LocalNetwork(const LocalNetwork&) = delete;
    LocalNetwork& operator=(const LocalNetwork&) = delete;

    // The reduction rules, pass after pass until one changes nothing.
    void Reduce();

    const std::vector<Node>& Nodes() const { return m_nodes; }
    const std::vector<Line>& Lines() const { return m_lines; }
    const Record& RecordAt(int index) const { return m_records[static_cast<size_t>(index)]; }

    // The position in the finish side (start side) list of the first work
    // with the code of the work arrow; -1 when that list has no such work.
    // Work arrows are the network's first lines, one per listed work in the
    // order the lists give them, and the works' codes stay put while the
    // network lives.
    int FirstListed(int arrow, bool startList) const;

private:
    enum Side { inSide = 0, outSide = 1 };

    // The node operations.
    void AddIn(int node, int line);
    void AddOut(int node, int line);
    void RemoveIn(int node, int line);
    void RemoveOut(int node, int line);
    void ClearList(int node, Side side);
    void MoveRecords(int from, int to);
    void Delete(int node);

    std::vector<int>& List(int node, Side side);
    int KeyOf(int line, Side side) const;
    bool SameLine(int a, int b, Side side) const;
    int& WorksIn(int node, Side side);
    bool AllRelations(int node, Side side) const;
    bool AllWorks(int node, Side side) const;
    int FindZeroLagDummy(int node, int to) const;

    // Rules 3 and 4, and rule 5.
    bool FoldTwins(int node, Side side);
    bool FoldSuccessorStart(int node);

    // What is known of each node's lists: sorted by the key of that side,
    // and the hash of their contents; a node whose list may be unsorted, or
    // whose hash is stale, is listed as unsettled.
    // The settled nodes of each hash, ascending: one flat table from hashes
    // to buckets (a node-based map made and freed a node of its own besides
    // the bucket for nearly every node of every network). The buckets are
    // not kept for the next network: which hash a bucket serves differs from
    // network to network, so kept buckets would each keep the largest room
    // any network gave them.
    class HashBuckets {
    public:
        HashBuckets();
        ~HashBuckets();
        HashBuckets(const HashBuckets&) = delete;
        HashBuckets& operator=(const HashBuckets&) = delete;

        void Reset(std::size_t count);
        // The number of the hash's bucket; -1 when no node ever had that
        // hash. A bucket keeps its number while the table lives.
        int Find(std::uint64_t hash) const;
        // The number of the hash's bucket, made empty when new.
        int Get(std::uint64_t hash);
        SortedNodes& Bucket(int bucket) { return m_buckets[static_cast<std::size_t>(bucket)]; }
        const SortedNodes& Bucket(int bucket) const { return m_buckets[static_cast<std::size_t>(bucket)]; }

    private:
        struct Slot {
            std::uint64_t hash = 0;
            int bucket = -1; // -1: an empty slot
        };
        std::size_t Locate(std::uint64_t hash) const;
        void Grow();

        std::vector<Slot> m_slots;
        std::vector<SortedNodes> m_buckets; // the first m_used are in use
        std::size_t m_used = 0;

        // The buckets of the thread's previous networks, with their room.
        static thread_local std::vector<std::vector<SortedNodes>> t_spareBuckets;
    };

    struct SideState {
        std::vector<std::uint64_t> hash;
        // By settled node: the bucket of its hash, so that a node's own
        // bucket is found without a probe of the table, whose slots lie far
        // apart on a large network.
        std::vector<int> bucket;
        std::vector<char> settled;
        NodeBitSet unsettled;
        HashBuckets byHash; // settled nodes, ascending
    };
    void Unsettle(int node, Side side);
    void UnsettleEndsOf(int line);
    void Settle(int node, Side side);
    std::uint64_t HashOf(int node, Side side) const;
    // The first node after `after` that the fold into the node may take:
    // unsettled, or settled with the hash of the node's list.
    int NextCandidate(int node, int after, Side side) const;

    // The nodes a network leaves behind for the next one on its thread.
    static thread_local std::vector<Node> t_spareNodes;

    std::vector<Node> m_nodes;
    std::vector<Line> m_lines;
    std::vector<Record> m_records;
    SideState m_state[2];

    // The works of the two lists by code: the position of the first work of
    // each code in the list.
    int m_finishCount = 0;
    CodeTable m_listed[2];
    // By work arrow: the position of the first work with its code in the
    // arrow's own list.
    std::vector<int> m_firstSame;
};
