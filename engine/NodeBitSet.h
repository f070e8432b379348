#pragma once
// A set of node numbers from 0 up to a count fixed when it is filled, held
// as bits with one bit more per word of them that says whether the word
// holds any, so that the next member after a node is found by skipping empty
// stretches 4 096 nodes at a time.

#include <cstdint>
#include <vector>

class NodeBitSet {
public:
    // Every node below the count, and only those, become members.
    void Fill(int count);
    void Insert(int node);
    void Erase(int node);
    // The least member greater than `after` (which may be -1); -1 when
    // there is none.
    int FirstAfter(int after) const;

private:
    std::vector<std::uint64_t> m_words;
    std::vector<std::uint64_t> m_summary;
};
