/*
 * Keeps the set in two levels of bits, where a summary bit is set exactly while its 64-bit word
 * holds a member. Insert and Erase update both levels together, since FirstAfter trusts the
 * summary to skip words. Fill sizes both levels, so it must run before nodes below its count are
 * inserted or erased.
 */
#include "engine/NodeBitSet.h"

#include <bit>
#include <cstddef>

void NodeBitSet::Fill(int count)
{
    const auto n = static_cast<std::size_t>(count);
    m_words.assign((n + 63) / 64, ~std::uint64_t{0});
    // Clears the bits past the count: 70 nodes take two words, the last keeping its low 6 bits for
    // nodes 64 to 69.
    if (n % 64 != 0)
        m_words.back() = (std::uint64_t{1} << (n % 64)) - 1;
    m_summary.assign((m_words.size() + 63) / 64, ~std::uint64_t{0});
    if (m_words.size() % 64 != 0)
        m_summary.back() = (std::uint64_t{1} << (m_words.size() % 64)) - 1;
}

void NodeBitSet::Insert(int node)
{
    const auto n = static_cast<std::size_t>(node);
    m_words[n / 64] |= std::uint64_t{1} << (n % 64);
    m_summary[n / 4096] |= std::uint64_t{1} << (n / 64 % 64);
}

void NodeBitSet::Erase(int node)
{
    const auto n = static_cast<std::size_t>(node);
    std::uint64_t& word = m_words[n / 64];
    word &= ~(std::uint64_t{1} << (n % 64));
    // Other members of the word still need the summary bit, so it goes only with the last one.
    if (word == 0)
        m_summary[n / 4096] &= ~(std::uint64_t{1} << (n / 64 % 64));
}

int NodeBitSet::FirstAfter(int after) const
{
    const std::size_t first = static_cast<std::size_t>(after + 1);
    std::size_t word = first / 64;
    if (word >= m_words.size())
        return -1;
    // The rest of the word that holds the first candidate.
    const std::uint64_t rest = first % 64 == 0 ? m_words[word] : m_words[word] & (~std::uint64_t{0} << (first % 64));
    if (rest != 0)
        return static_cast<int>(word * 64 + static_cast<std::size_t>(std::countr_zero(rest)));
    // Then the next word that holds any.
    ++word;
    for (std::size_t group = word / 64; group < m_summary.size(); ++group) {
        std::uint64_t words = m_summary[group];
        // Only the starting group is masked, dropping words already passed.
        if (group == word / 64)
            words = word % 64 == 0 ? words : words & (~std::uint64_t{0} << (word % 64));
        if (words != 0) {
            const std::size_t found = group * 64 + static_cast<std::size_t>(std::countr_zero(words));
            return static_cast<int>(found * 64 + static_cast<std::size_t>(std::countr_zero(m_words[found])));
        }
    }
    return -1;
}
