#pragma once
// Node numbers in ascending order, for the nodes of one hash in a local
// network's reduction. Nearly every hash is one node's alone, and a list on
// the heap for each made every first settle of a node wait for a buffer of
// its own: the least node is kept in place, and only a second one goes to
// the heap.

#include <algorithm>
#include <cstddef>
#include <vector>

class SortedNodes {
public:
    std::size_t Size() const { return m_least < 0 ? 0 : 1 + m_more.size(); }

    // Forgets every node; the heap list keeps its room.
    void Clear()
    {
        m_least = -1;
        m_more.clear();
    }

    // Adds a node that is not there yet.
    void Insert(int node)
    {
        if (m_least < 0) {
            m_least = node;
        } else if (node < m_least) {
            m_more.insert(m_more.begin(), m_least);
            m_least = node;
        } else {
            m_more.insert(std::lower_bound(m_more.begin(), m_more.end(), node), node);
        }
    }

    // Takes the node out when it is there.
    void Erase(int node)
    {
        if (m_least < 0)
            return;
        if (node == m_least) {
            if (m_more.empty()) {
                m_least = -1;
            } else {
                m_least = m_more.front();
                m_more.erase(m_more.begin());
            }
            return;
        }
        const auto it = std::lower_bound(m_more.begin(), m_more.end(), node);
        if (it != m_more.end() && *it == node)
            m_more.erase(it);
    }

    bool Contains(int node) const
    {
        return m_least >= 0 && (node == m_least || std::binary_search(m_more.begin(), m_more.end(), node));
    }

    // The least node greater than `after`; -1 when there is none.
    int FirstAfter(int after) const
    {
        if (m_least > after)
            return m_least;
        if (m_least < 0)
            return -1;
        const auto it = std::upper_bound(m_more.begin(), m_more.end(), after);
        return it == m_more.end() ? -1 : *it;
    }

    // The room of the heap list.
    std::size_t Room() const { return m_more.capacity(); }
    void GiveBackRoom() { std::vector<int>().swap(m_more); }

private:
    int m_least = -1; // -1: no node
    std::vector<int> m_more; // the others, ascending
};
