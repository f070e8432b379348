#pragma once
// The state of one ordering walk over a project's works: the chain of works
// whose predecessors are being placed (the path), and which works are
// already in the work order. Both are looked up by hash, so the walk stays
// linear in the number of works and relations.

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CWork;

class CWorkOrderPath {
public:
    bool IsEmpty() const { return m_path.empty(); }
    int GetSize() const { return static_cast<int>(m_path.size()); }
    CWork* GetAt(int nIndex) const { return m_path[static_cast<std::size_t>(nIndex)]; }

    // Position of the work on the path, -1 when it is not on it.
    int Find(const CWork* pWork) const
    {
        const auto it = m_position.find(pWork);
        return it == m_position.end() ? -1 : it->second;
    }
    void Push(CWork* pWork)
    {
        m_position.emplace(pWork, GetSize());
        m_path.push_back(pWork);
    }
    void PopBack()
    {
        m_position.erase(m_path.back());
        m_path.pop_back();
    }

    bool IsOrdered(const CWork* pWork) const { return m_ordered.count(pWork) != 0; }
    void MarkOrdered(const CWork* pWork) { m_ordered.insert(pWork); }

private:
    std::vector<CWork*> m_path;
    std::unordered_map<const CWork*, int> m_position;
    std::unordered_set<const CWork*> m_ordered;
};
