#pragma once
// A node of the display network that stands for the start or end node of an
// expanded sub-project. Attaching a line to it sets only the line's join end,
// so the line keeps its own nodes and ids.

#include "model/Node.h"
#include "platform/core/ObArray.h"

class CJoinNode : public CNode {
    DECLARE_SERIAL(CJoinNode)
public:
    CJoinNode() = default;

    void Serialize(CArchive& ar) override;

    void SetRow(int nRow, int nLayerSpacing) override;
    BOOL AddInLine(CLine* pLine) override;
    BOOL AddOutLine(CLine* pLine) override;
    void RemoveOutLine(int nLineId) override;
    void RemoveInLine(int nLineId) override;

    int m_nExtra = 1; // written before the node part, dropped when read
    CObArray m_arrJoined; // not stored, not owned
};
