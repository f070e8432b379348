#pragma once
// The state of one ordering walk over a project's works: the chain of works
// whose predecessors are being placed (the path), and which works are
// already in the work order.
//
// Every work the walk meets gets a dense number once, through one hash table
// keyed by the work; the walk itself then runs on those numbers in flat
// arrays (the state of each work, its predecessors' numbers), which stay in
// the cache where the scattered works and a table keyed by them would not.

#include <cstddef>
#include <cstdint>
#include <vector>

class CWork;

class CWorkOrderPath {
public:
    // Room for that many works before the tables have to grow.
    explicit CWorkOrderPath(std::size_t nExpectedWorks = 0);
    ~CWorkOrderPath();
    CWorkOrderPath(const CWorkOrderPath&) = delete;
    CWorkOrderPath& operator=(const CWorkOrderPath&) = delete;

    bool IsEmpty() const { return m_store.path.empty(); }

    // The work's number, given on first sight.
    int NumberOf(CWork* pWork);
    CWork* WorkAt(int nNumber) const { return m_store.works[static_cast<std::size_t>(nNumber)]; }

    // Both questions in one look-up: kOrdered, the position on the path, or
    // kUnseen.
    static constexpr int kOrdered = -2;
    static constexpr int kUnseen = -1;
    int StateOf(int nNumber) const { return m_store.state[static_cast<std::size_t>(nNumber)]; }
    void Push(int nNumber)
    {
        m_store.state[static_cast<std::size_t>(nNumber)] = static_cast<int>(m_store.path.size());
        m_store.path.push_back(nNumber);
    }
    // Removes the path's last work; a work leaves the path only once it is
    // ordered, so it is marked as such.
    void PopOrdered()
    {
        m_store.state[static_cast<std::size_t>(m_store.path.back())] = kOrdered;
        m_store.path.pop_back();
    }

    // The walk's own stack, one frame per work that a step put on the path:
    // the work's number, its predecessors (a prepared list from nFirst, or
    // with nFirst < 0 the work's own relations) and the next one to look at.
    // Kept here so that the steps of one walk share one allocation.
    struct Frame {
        int nWork;
        std::ptrdiff_t nFirst;
        std::ptrdiff_t nCount;
        std::ptrdiff_t nNext;
    };
    std::vector<Frame>& Frames() { return m_store.frames; }

    // Notes the numbers of the works the work's predecessor relations name,
    // in their order, leaving out relations that name none. Done for every
    // work of the map before the walk, in one sweep the cache can run ahead
    // of, so that the walk's depth-first jumps read this compact list instead
    // of relations scattered on the heap. The relations must not change until
    // the walk has finished.
    void PreparePredecessors(int nWork);
    // A frame for the work, on its prepared list when it has one.
    Frame FrameFor(int nWork) const;
    int PreparedAt(std::ptrdiff_t nIndex) const { return m_store.prepared[static_cast<std::size_t>(nIndex)]; }

    // The lists of one walk, handed on to the next walk on the thread so
    // that a recalculation does not fault in fresh pages for them every time.
    // A slot of the hash table: a work, or null, and beside it its number,
    // so that a look-up reads one cache line.
    struct Slot {
        const CWork* key;
        int number;
    };
    struct Store {
        std::vector<Slot> slots;        // the hash table
        std::vector<CWork*> works;      // by number
        std::vector<int> state;         // by number: a path position, kOrdered or kUnseen
        std::vector<int> first;         // by number: the prepared predecessors, when >= 0
        std::vector<int> count;
        std::vector<int> prepared;
        std::vector<int> path;
        std::vector<Frame> frames;
    };

private:
    std::size_t Home(const CWork* pWork) const
    {
        // Fibonacci hashing spreads the aligned pointer values.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pWork));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 20) & (m_store.slots.size() - 1);
    }
    void Rehash(std::size_t nCapacity);

    Store m_store;
};
