/*
 * Keeps a node's line lists and the end fields inside those lines in step, and offers the tests,
 * sorts and comparisons that work on them. Attaching writes this node into the line as well as the
 * line into the list; detaching undoes both. Serialize and the assignment handle scalar fields
 * only, so the lists have to be filled through AddInLine and AddOutLine. HasSameLines pairs lines
 * by position, so its answer depends on both nodes having been sorted the same way, for example
 * with SortLinesByEndId.
 */
#include "model/Node.h"

#include <utility>

#include "model/RecordVersion.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CNode, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Matches by id, not by pointer: another line object with the same id counts as present.
bool ContainsLineId(const CLinePtrArray& lines, int nId)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (lines.GetAt(i)->m_nId == nId)
            return true;
    }
    return false;
}

bool AllOfKind(const CLinePtrArray& lines, CLine::Kind kind)
{
    // Without this test a node with no lines would fall through the loop and count as all of one
    // kind.
    if (lines.GetSize() == 0)
        return false;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (lines.GetAt(i)->GetKind() != kind)
            return false;
    }
    return true;
}

// Type and lag of a dummy arrow; a work arrow has neither (FS, zero).
void RelationOf(const CLine* pLine, int& type, COleDateTimeSpan& lag)
{
    // The cast below is valid only for dummy arrows, so the kind is asked first.
    if (pLine->IsDummy()) {
        const auto* relat = static_cast<const CRelatLine*>(pLine);
        type = relat->m_nType;
        lag = relat->m_spanLag;
    } else {
        type = 0;
        lag = COleDateTimeSpan();
    }
}

} // namespace

CNode::CNode(const CNode& other) : CObject()
{
    *this = other;
}

// The project pointer and both line lists stay as they were in the target. A copy-constructed node
// therefore has the same id as its source but no project and no lines, and the lines still point
// to the source.
CNode& CNode::operator=(const CNode& other)
{
    if (this == &other)
        return *this;
    m_nVersion = other.m_nVersion;
    m_bCritical = other.m_bCritical;
    m_bPlaced = other.m_bPlaced;
    m_bDeleted = other.m_bDeleted;
    m_nOrdinal = other.m_nOrdinal;
    m_nId = other.m_nId;
    m_dtEvent = other.m_dtEvent;
    m_dtSecond = other.m_dtSecond;
    m_nX = other.m_nX;
    m_nLevel = other.m_nLevel;
    m_nRow = other.m_nRow;
    m_nY = other.m_nY;
    m_nStaggerSlot = other.m_nStaggerSlot;
    m_nSpare = other.m_nSpare;
    m_bMergeable = other.m_bMergeable;
    return *this;
}

void CNode::Serialize(CArchive& ar)
{
    SerializeNodePart(ar);
}

void CNode::SerializeNodePart(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The id is written as a 16-bit word, so the range is checked before any field goes out; a
        // larger id would otherwise lose its high bits.
        if (m_nId > MAX_FILE_ID || m_nId < NO_ID)
            AfxThrowArchiveException(CArchiveException::badIndex);
        // The order and widths here must match the reading chain below, since the archive carries
        // no field names. A row of -1 goes out as 0xFFFFFFFF and comes back as -1.
        ar << DWORD(1) << DWORD(m_nOrdinal) << m_dtEvent << DWORD(m_nStaggerSlot) << m_dtSecond << DWORD(m_nLevel)
           << DWORD(m_nRow) << WORD(m_nId == NO_ID ? 0xFFFF : m_nId) << DWORD(m_bMergeable) << DWORD(m_nX)
           << DWORD(m_nY) << DWORD(m_bPlaced) << DWORD(m_nSpare) << DWORD(m_bCritical);
        return;
    }
    DWORD version = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nVersion = version;
    int ordinal = 0, slot = 0, level = 0, row = 0, mergeable = 0, x = 0, y = 0, placed = 0, spare = 0, critical = 0;
    WORD id = 0;
    ar >> ordinal >> m_dtEvent >> slot >> m_dtSecond >> level >> row >> id >> mergeable >> x >> y >> placed >>
        spare >> critical;
    m_nOrdinal = ordinal;
    m_nStaggerSlot = slot;
    m_nLevel = level;
    m_nRow = row;
    // A WORD widens to a positive int, so without this mapping a node without an id would load as
    // 65535.
    m_nId = id == 0xFFFF ? NO_ID : id;
    m_bMergeable = mergeable;
    m_nX = x;
    m_nY = y;
    m_bPlaced = placed;
    m_nSpare = spare;
    m_bCritical = critical;
}

void CNode::SetRow(int nRow, int nLayerSpacing)
{
    // With a spacing of 40, row 3 gives y 120; a second call with row 3 and spacing 50 still
    // leaves 120, so a new spacing alone moves nothing.
    if (nRow == m_nRow)
        return;
    m_nRow = nRow;
    m_nY = nRow * nLayerSpacing;
}

BOOL CNode::AddInLine(CLine* pLine)
{
    // The end is written before the duplicate test, so attaching a listed line again refreshes the
    // node id it holds without adding a second entry.
    pLine->m_pToNode = this;
    pLine->m_nToId = m_nId;
    if (!ContainsLineId(m_arrInLines, pLine->m_nId))
        m_arrInLines.Add(pLine);
    return TRUE;
}

BOOL CNode::AddOutLine(CLine* pLine)
{
    pLine->m_pFromNode = this;
    pLine->m_nFromId = m_nId;
    if (!ContainsLineId(m_arrOutLines, pLine->m_nId))
        m_arrOutLines.Add(pLine);
    return TRUE;
}

void CNode::RemoveOutLine(int nLineId)
{
    // At most one entry goes per call, and an unknown id changes nothing. The line object itself
    // is not deleted.
    for (INT_PTR i = m_arrOutLines.GetSize() - 1; i >= 0; --i) {
        CLine* line = m_arrOutLines.GetAt(i);
        if (line->m_nId == nLineId) {
            line->m_pFromNode = nullptr;
            line->m_nFromId = -1;
            m_arrOutLines.RemoveAt(i);
            return;
        }
    }
}

void CNode::RemoveInLine(int nLineId)
{
    for (INT_PTR i = m_arrInLines.GetSize() - 1; i >= 0; --i) {
        CLine* line = m_arrInLines.GetAt(i);
        if (line->m_nId == nLineId) {
            line->m_pToNode = nullptr;
            line->m_nToId = -1;
            m_arrInLines.RemoveAt(i);
            return;
        }
    }
}

BOOL CNode::AllInLinesAreRelations() const
{
    return AllOfKind(m_arrInLines, CLine::Kind::Dummy) ? TRUE : FALSE;
}

BOOL CNode::AllOutLinesAreRelations() const
{
    return AllOfKind(m_arrOutLines, CLine::Kind::Dummy) ? TRUE : FALSE;
}

BOOL CNode::AllOutLinesAreWorks() const
{
    return AllOfKind(m_arrOutLines, CLine::Kind::WorkArrow) ? TRUE : FALSE;
}

void CNode::SortLinesByEndId(BOOL bInSide)
{
    CLinePtrArray& lines = bInSide ? m_arrInLines : m_arrOutLines;
    // The near end is this node for each attached line, so the far end is the one that tells them
    // apart.
    auto key = [bInSide](const CLine* line) { return bInSide ? line->m_nFromId : line->m_nToId; };
    // Exchange of neighbours only, so lines with equal ids keep their order.
    const INT_PTR n = lines.GetSize();
    // Each pass carries the largest remaining key to the end, so the next one stops a place
    // earlier. Far ids 5, 3, 3 become 3, 5, 3 and then 3, 3, 5 in the first pass; the second swaps
    // nothing and ends the loop.
    for (INT_PTR pass = 0; pass + 1 < n; ++pass) {
        bool swapped = false;
        for (INT_PTR i = 0; i + 1 < n - pass; ++i) {
            if (key(lines.GetAt(i + 1)) < key(lines.GetAt(i))) {
                CLine* tmp = lines.GetAt(i);
                lines.SetAt(i, lines.GetAt(i + 1));
                lines.SetAt(i + 1, tmp);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

BOOL CNode::HasSameLines(const CNode& other, BOOL bInSide) const
{
    const CLinePtrArray& mine = bInSide ? m_arrInLines : m_arrOutLines;
    const CLinePtrArray& theirs = bInSide ? other.m_arrInLines : other.m_arrOutLines;
    if (mine.GetSize() != theirs.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < mine.GetSize(); ++i) {
        const CLine* a = mine.GetAt(i);
        const CLine* b = theirs.GetAt(i);
        if ((bInSide ? a->m_nFromId != b->m_nFromId : a->m_nToId != b->m_nToId))
            return FALSE;
        int typeA = 0, typeB = 0;
        COleDateTimeSpan lagA, lagB;
        RelationOf(a, typeA, lagA);
        RelationOf(b, typeB, lagB);
        // Status and span are both compared, the span exactly and without rounding. A work arrow
        // takes part as type 0 with a default lag.
        if (typeA != typeB || lagA.m_status != lagB.m_status || lagA.m_span != lagB.m_span)
            return FALSE;
    }
    return TRUE;
}

CLine* CNode::FindZeroLagDummyTo(const CNode* pNode) const
{
    for (INT_PTR i = 0; i < m_arrOutLines.GetSize(); ++i) {
        CLine* line = m_arrOutLines.GetAt(i);
        // The far end is compared as a pointer, so a line is found only once AddInLine has set its
        // end at the target node.
        if (!line->IsDummy() || line->m_pToNode != pNode)
            continue;
        const auto* relat = static_cast<const CRelatLine*>(line);
        // The status counts too: a span that is not valid is no zero lag, even if its number is 0.
        if (relat->m_nType == 0 && relat->m_spanLag.m_status == COleDateTimeSpan::valid &&
            relat->m_spanLag.m_span == 0.0)
            return line;
    }
    return nullptr;
}

// Swaps whenever a later line's Compare returns 1, which puts that line first; 0 and 2 leave the
// pair alone. The swaps reach across other lines, so equal lines may change their order, unlike in
// SortLinesByEndId.
void CNode::SortOutLines()
{
    const INT_PTR n = m_arrOutLines.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        for (INT_PTR j = i + 1; j < n; ++j) {
            if (m_arrOutLines.GetAt(j)->Compare(*m_arrOutLines.GetAt(i)) == 1) {
                CLine* tmp = m_arrOutLines.GetAt(i);
                m_arrOutLines.SetAt(i, m_arrOutLines.GetAt(j));
                m_arrOutLines.SetAt(j, tmp);
            }
        }
    }
}

// Event time decides first, then a direct arrow between the two nodes, then y. With equal times, a
// node whose out-line ends at the other comes first even if it lies lower; a path through a third
// node does not count.
int CNode::Compare(const CNode& other) const
{
    if (m_dtEvent < other.m_dtEvent)
        return 1;
    if (other.m_dtEvent < m_dtEvent)
        return 2;
    for (INT_PTR i = 0; i < m_arrOutLines.GetSize(); ++i) {
        const CNode* to = m_arrOutLines.GetAt(i)->GetToNode();
        if (to != nullptr && to->m_nId == other.m_nId)
            return 1;
    }
    for (INT_PTR i = 0; i < other.m_arrOutLines.GetSize(); ++i) {
        const CNode* to = other.m_arrOutLines.GetAt(i)->GetToNode();
        if (to != nullptr && to->m_nId == m_nId)
            return 2;
    }
    if (m_nY != other.m_nY)
        return m_nY < other.m_nY ? 1 : 2;
    return 0;
}
