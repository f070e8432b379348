#include "model/JoinNode.h"

#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CJoinNode, CNode, VERSIONABLE_SCHEMA | 1)

namespace {

bool ContainsLineId(const CLinePtrArray& lines, int nId)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (lines.GetAt(i)->m_nId == nId)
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
    if (!ContainsLineId(m_arrInLines, pLine->m_nId))
        m_arrInLines.Add(pLine);
    return TRUE;
}

BOOL CJoinNode::AddOutLine(CLine* pLine)
{
    pLine->m_pFromJoinNode = this;
    if (!ContainsLineId(m_arrOutLines, pLine->m_nId))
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
