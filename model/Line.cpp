/*
 * Copies, stores and ranks the arrows of the network. A record names its nodes by id only, and
 * loading leaves the node pointers alone, so they must be linked before the end getters or Compare
 * give a useful answer. Compare looks at the plain to node and ignores join nodes.
 */
#include "model/Line.h"

#include "model/JoinNode.h"
#include "model/Node.h"
#include "model/RecordVersion.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"
#include "platform/core/Archive.h"

IMPLEMENT_DYNAMIC(CLine, CObject)

namespace {

// The topmost, then leftmost, position among the placed nodes that the
// node's out-lines lead to.
bool PlacedSuccessorPosition(const CNode* node, int& y, int& x)
{
    bool found = false;
    for (INT_PTR i = 0; i < node->m_arrOutLines.GetSize(); ++i) {
        const CNode* next = node->m_arrOutLines.GetAt(i)->m_pToNode;
        if (next == nullptr || !next->m_bPlaced)
            continue;
        // Smaller y wins and x only breaks a tie: successors at (y 40, x 10), (y 20, x 90) and (y
        // 20, x 50) give y 20, x 50. Without a placed successor y and x stay untouched.
        if (!found || next->m_nY < y || (next->m_nY == y && next->m_nX < x)) {
            y = next->m_nY;
            x = next->m_nX;
            found = true;
        }
    }
    return found;
}

} // namespace

// The kind is set here because the assignment leaves it out. The pointers start null from their
// member defaults, so a copy is linked to no node or project.
CLine::CLine(const CLine& other) : CObject(), m_kind(other.m_kind)
{
    *this = other;
}

CLine& CLine::operator=(const CLine& other)
{
    if (this == &other)
        return *this;
    m_nVersion = other.m_nVersion;
    m_nRow = other.m_nRow;
    m_bDeleted = other.m_bDeleted;
    m_nY = other.m_nY;
    m_bPlaced = other.m_bPlaced;
    m_nId = other.m_nId;
    m_nFromId = other.m_nFromId;
    m_nToId = other.m_nToId;
    m_nSpare = other.m_nSpare;
    return *this;
}

void CLine::Serialize(CArchive& ar)
{
    SerializeLinePart(ar);
}

void CLine::SerializeLinePart(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Checked before the first write, so a refused id leaves no partial record. 65535 is
        // refused too, since it would read back as unset.
        if (m_nId > MAX_FILE_ID || m_nId < NO_ID)
            AfxThrowArchiveException(CArchiveException::badIndex);
        // Node ids take 32 bits, so their -1 survives the round trip without a marker, unlike the
        // line's own 16-bit id.
        ar << DWORD(1) << DWORD(m_bPlaced) << WORD(m_nId == NO_ID ? 0xFFFF : m_nId) << DWORD(m_nToId)
           << DWORD(m_nFromId) << DWORD(m_nSpare) << DWORD(m_nY) << DWORD(m_nRow);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    DWORD placed = 0, toId = 0, fromId = 0, spare = 0, y = 0, row = 0;
    WORD id = 0;
    ar >> placed >> id >> toId >> fromId >> spare >> y >> row;
    m_bPlaced = static_cast<int>(placed);
    m_nId = id == 0xFFFF ? NO_ID : id;
    m_nToId = static_cast<int>(toId);
    m_nFromId = static_cast<int>(fromId);
    m_nSpare = static_cast<int>(spare);
    m_nY = static_cast<int>(y);
    m_nRow = static_cast<int>(row);
}

CNode* CLine::GetFromNode() const
{
    return m_pFromJoinNode != nullptr ? m_pFromJoinNode : m_pFromNode;
}

CNode* CLine::GetToNode() const
{
    return m_pToJoinNode != nullptr ? m_pToJoinNode : m_pToNode;
}

int CLine::Compare(const CLine& other) const
{
    // A placed line goes before an unplaced one; two placed lines count as equal.
    if (m_bPlaced || other.m_bPlaced) {
        if (m_bPlaced && other.m_bPlaced)
            return 0;
        return m_bPlaced ? 1 : 2;
    }

    const bool thisWork = IsWorkArrow();
    const bool otherWork = other.IsWorkArrow();
    if (thisWork != otherWork)
        return thisWork ? 1 : 2;
    if (thisWork) {
        // The casts rely on the kind: both lines are work arrows here.
        const bool thisCritical = static_cast<const CWorkLine*>(this)->m_bCritical != 0;
        const bool otherCritical = static_cast<const CWorkLine&>(other).m_bCritical != 0;
        if (thisCritical != otherCritical)
            return thisCritical ? 1 : 2;
    }

    const CNode* a = m_pToNode;
    const CNode* b = other.m_pToNode;
    if (a == b)
        return 0;
    if (a == nullptr || b == nullptr)
        return a != nullptr ? 1 : 2;
    // With both nodes placed, x decides before y: a at x 30, y 0 against b at x 10, y 50 returns
    // 2.
    if (a->m_bPlaced || b->m_bPlaced) {
        if (a->m_bPlaced != b->m_bPlaced)
            return a->m_bPlaced ? 1 : 2;
        if (a->m_nX != b->m_nX)
            return a->m_nX < b->m_nX ? 1 : 2;
        if (a->m_nY != b->m_nY)
            return a->m_nY < b->m_nY ? 1 : 2;
        return 0;
    }

    // Neither node is placed: the busier one goes first, by out-lines, then in-lines.
    if (a->GetOutLineCount() != b->GetOutLineCount())
        return a->GetOutLineCount() > b->GetOutLineCount() ? 1 : 2;
    if (a->GetInLineCount() != b->GetInLineCount())
        return a->GetInLineCount() > b->GetInLineCount() ? 1 : 2;

    // Look ahead: the to node whose placed successors stand higher (then
    // further left) goes first; one with placed successors before one without.
    int ay = 0, ax = 0, by = 0, bx = 0;
    const bool aAhead = PlacedSuccessorPosition(a, ay, ax);
    const bool bAhead = PlacedSuccessorPosition(b, by, bx);
    if (aAhead != bAhead)
        return aAhead ? 1 : 2;
    if (aAhead) {
        if (ay != by)
            return ay < by ? 1 : 2;
        if (ax != bx)
            return ax < bx ? 1 : 2;
    }
    if (a->m_nX != b->m_nX)
        return a->m_nX < b->m_nX ? 1 : 2;
    return 0;
}
