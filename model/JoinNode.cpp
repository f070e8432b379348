#include "model/JoinNode.h"

#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CJoinNode, CNode, VERSIONABLE_SCHEMA | 1)

namespace {

// A join node holds lines of the parent project and of an expanded
// sub-project, whose ids count in separate arrays and may be equal: a line
// is the same only when it is the same object.
bool ContainsLine(const CLinePtrArray& lines, const CLine* pLine)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (lines.GetAt(i) == pLine)
            return true;
    }
    return false;
}

} // namespace

void CJoinNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nExtra;
    } else {
        int dropped = 0;
        ar >> dropped;
    }
    SerializeNodePart(ar);
}

void CJoinNode::SetRow(int nRow, int nLayerSpacing)
{
    CNode::SetRow(nRow, nLayerSpacing);
}

BOOL CJoinNode::AddInLine(CLine* pLine)
{
    pLine->m_pToJoinNode = this;
    if (!ContainsLine(m_arrInLines, pLine))
        m_arrInLines.Add(pLine);
    return TRUE;
}

BOOL CJoinNode::AddOutLine(CLine* pLine)
{
    pLine->m_pFromJoinNode = this;
    if (!ContainsLine(m_arrOutLines, pLine))
        m_arrOutLines.Add(pLine);
    return TRUE;
}

void CJoinNode::RemoveOutLine(int nLineId)
{
    for (INT_PTR i = m_arrOutLines.GetSize() - 1; i >= 0; --i) {
        if (m_arrOutLines.GetAt(i)->m_nId == nLineId) {
            m_arrOutLines.GetAt(i)->m_pFromJoinNode = nullptr;
            m_arrOutLines.RemoveAt(i);
            return;
        }
    }
}

void CJoinNode::RemoveInLine(int nLineId)
{
    for (INT_PTR i = m_arrInLines.GetSize() - 1; i >= 0; --i) {
        if (m_arrInLines.GetAt(i)->m_nId == nLineId) {
            m_arrInLines.GetAt(i)->m_pToJoinNode = nullptr;
            m_arrInLines.RemoveAt(i);
            return;
        }
    }
}
