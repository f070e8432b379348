#include "engine/DummyAttachment.h"

#include <algorithm>
#include <climits>

#include "model/BaseProject.h"
#include "model/Line.h"
#include "model/Node.h"

namespace {

// Marks a slot not yet filled; no line id is this low.
constexpr int kUnknown = INT_MIN;
// The highest id of an empty side: every id is above it.
constexpr int kNone = INT_MIN + 1;

} // namespace

DummyAttachment::DummyAttachment(const CBaseProject& project)
    : m_project(project), m_highest(2 * static_cast<std::size_t>(project.m_arrNodes.GetSize()), kUnknown)
{
}

int* DummyAttachment::Highest(CNode* node, bool inSide)
{
    const int id = node->m_nId;
    if (id < 0 || static_cast<std::size_t>(id) * 2 >= m_highest.size() || m_project.m_arrNodes.GetAt(id) != node ||
        node->GetRuntimeClass() != RUNTIME_CLASS(CNode))
        return nullptr;
    int& slot = m_highest[2 * static_cast<std::size_t>(id) + (inSide ? 1 : 0)];
    if (slot == kUnknown) {
        const CLinePtrArray& lines = inSide ? node->m_arrInLines : node->m_arrOutLines;
        slot = kNone;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            slot = std::max(slot, lines.GetAt(i)->m_nId);
    }
    return &slot;
}

void DummyAttachment::Attach(CNode* from, CNode* to, CLine* dummy)
{
    const int id = dummy->m_nId;
    if (int* highest = Highest(from, false); highest != nullptr && id > *highest) {
        dummy->m_pFromNode = from;
        dummy->m_nFromId = from->m_nId;
        from->m_arrOutLines.Add(dummy);
        *highest = id;
    } else {
        from->AddOutLine(dummy); // not above the highest: it stays the highest
    }
    if (int* highest = Highest(to, true); highest != nullptr && id > *highest) {
        dummy->m_pToNode = to;
        dummy->m_nToId = to->m_nId;
        to->m_arrInLines.Add(dummy);
        *highest = id;
    } else {
        to->AddInLine(dummy); // not above the highest: it stays the highest
    }
}
