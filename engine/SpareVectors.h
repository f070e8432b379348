#pragma once
// Vectors whose room is handed from one user to the next on the same
// thread. A dense network is regenerated for every entered work, and each
// regeneration made its tables afresh: tables of that size come from the
// system page by page, are faulted in on their first write and handed back
// when freed, and every such request first merges the small blocks the
// previous regeneration freed. A vector taken here keeps the room the last
// one gave back; it is empty when taken.
//
// Only vectors up to a bounded room are kept, and only a few per element
// type, so that one very large edit does not hold its memory for the rest
// of the program.

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class SpareVectors {
public:
    static std::vector<T> Take()
    {
        std::vector<std::vector<T>>& pool = Pool();
        if (pool.empty())
            return {};
        std::vector<T> taken = std::move(pool.back());
        pool.pop_back();
        return taken;
    }

    static void Give(std::vector<T>& used)
    {
        std::vector<std::vector<T>>& pool = Pool();
        if (used.capacity() == 0 || used.capacity() * sizeof(T) > kKeptBytes || pool.size() >= kKeptVectors)
            return;
        used.clear();
        pool.push_back(std::move(used));
        used = std::vector<T>();
    }

private:
    static constexpr std::size_t kKeptBytes = std::size_t(4) << 20;
    static constexpr std::size_t kKeptVectors = 6;

    static std::vector<std::vector<T>>& Pool()
    {
        static thread_local std::vector<std::vector<T>> pool;
        return pool;
    }
};

// A vector that takes its room from the spares of its element type and
// gives it back when it goes.
template <class T>
class SpareVector {
public:
    SpareVector() : m_items(SpareVectors<T>::Take()) {}
    ~SpareVector() { SpareVectors<T>::Give(m_items); }
    SpareVector(const SpareVector&) = delete;
    SpareVector& operator=(const SpareVector&) = delete;

    std::vector<T>& operator*() { return m_items; }
    const std::vector<T>& operator*() const { return m_items; }
    std::vector<T>* operator->() { return &m_items; }
    const std::vector<T>* operator->() const { return &m_items; }

private:
    std::vector<T> m_items;
};
