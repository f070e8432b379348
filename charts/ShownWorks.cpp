/*
 * Keeps a set of work pointers in an open-addressed table whose free slots are null, filled by
 * Collect from the diagram's bar rows. SlotOf finds either the pointer or the free slot where it
 * belongs, and Add, Grow and Contains all go through it.
 */
#include "charts/ShownWorks.h"

#include <cstdint>

#include "charts/GantRowWalk.h"

namespace {

size_t Hash(const CWork* pWork)
{
    // Objects are aligned, so the low bits say nothing; the multiplier
    // spreads the rest over the whole word.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pWork));
    return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 20);
}

} // namespace

void CShownWorks::Clear(size_t nExpected)
{
    // The size stays a power of two because SlotOf masks with the size minus one; 20 expected
    // works give 64 slots.
    size_t size = 16;
    while (size < nExpected * 2)
        size *= 2;
    m_slots.assign(size, nullptr);
    m_nCount = 0;
}

size_t CShownWorks::SlotOf(const CWork* pWork) const
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = Hash(pWork) & mask;
    while (m_slots[slot] != nullptr && m_slots[slot] != pWork)
        slot = (slot + 1) & mask;
    return slot;
}

void CShownWorks::Grow()
{
    std::vector<const CWork*> old;
    old.swap(m_slots);
    m_slots.assign(old.size() * 2, nullptr);
    for (const CWork* pWork : old) {
        // A slot depends on the table's size, so each pointer is placed anew.
        if (pWork != nullptr)
            m_slots[SlotOf(pWork)] = pWork;
    }
}

void CShownWorks::Add(const CWork* pWork)
{
    if (pWork == nullptr)
        return;
    if (m_slots.empty())
        Clear();
    // At most half full, so every search ends at a free slot soon.
    if ((m_nCount + 1) * 2 > m_slots.size())
        Grow();
    const size_t slot = SlotOf(pWork);
    if (m_slots[slot] == nullptr) {
        m_slots[slot] = pWork;
        ++m_nCount;
    }
}

BOOL CShownWorks::Contains(const CWork* pWork) const
{
    return pWork != nullptr && !m_slots.empty() && m_slots[SlotOf(pWork)] == pWork;
}

void CShownWorks::Collect(const CGantViewDoc& doc)
{
    // Clearing first drops the works of an earlier walk.
    Clear(static_cast<size_t>(doc.GetRowCount()));
    WalkGantRows(doc, [this](int, const CSuperNode& row, int, int) {
        if (IsBarRow(row))
            Add(row.GetWork());
    });
}
