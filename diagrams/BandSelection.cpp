/*
 * Turns a rubber band into a list of works, testing arrows for deletion and nodes for flow work.
 * Positions come from the caller's callbacks and must share the band's coordinates. The delete
 * selection only fills the caller's array, while the flow selection gathers arrows, checks that
 * they share one project and opens the dialog itself.
 */
#include "diagrams/BandSelection.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "diagrams/ArrowGeometry.h"
#include "diagrams/LineKinds.h"
#include "dialogs/RelationSequences.h"
#include "model/JoinNode.h"
#include "model/VelkoryProject.h"
#include "platform/core/MessageBox.h"

using LineKinds::IsLive;
using LineKinds::IsWorkLine;

void WorksInDeleteBand(const CVelkoryject& project, const CRect& band,
                       const std::function<BOOL(CLine*, CArrowPoints&)>& arrowPoints, CWorkPtrArray& works)
{
    const CWorkPtrArray& flat = project.m_arrFlatWorks;
    for (INT_PTR i = 0; i < flat.GetSize(); ++i) {
        CWork* work = flat.GetAt(i);
        const CBaseProject* owner = work != nullptr ? work->GetOwnerProject() : nullptr;
        const int index = work != nullptr ? work->GetLineIndex() : -1;
        // The line index is checked against the owner's list, since a work may have no arrow
        // there.
        if (owner == nullptr || index < 0 || index >= owner->m_arrLines.GetSize())
            continue;
        CLine* line = owner->m_arrLines.GetAt(index);
        CArrowPoints p;
        // arrowPoints fills p, so it has to stay last in the condition, ahead of any use of p.
        if (!IsLive(line) || !IsWorkLine(line) || !arrowPoints(line, p))
            continue;
        // The bends may come in either x order. The 4 pixels give the row a height, as an empty
        // rectangle intersects nothing: row 100 becomes 96 to 104.
        const CRect part(std::min(p.fromBend.x, p.toBend.x), p.fromBend.y - 4, std::max(p.fromBend.x, p.toBend.x),
                         p.fromBend.y + 4);
        CRect common;
        if (common.IntersectRect(&part, &band))
            works.Add(work);
    }
}

void CreateFlowWorkFromBand(CWnd* pParent, CVelkoryject& project, const CRect& band,
                            const std::function<CPoint(const CNode&)>& centreOf, BOOL bSkipJoinNodes)
{
    std::vector<CLine*> arrows;
    std::unordered_set<const CLine*> seen;
    const CNodePtrArray& nodes = project.m_arrDisplayNodes;
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CNode* node = nodes.GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        if (bSkipJoinNodes && node->IsKindOf(RUNTIME_CLASS(CJoinNode)))
            continue;
        if (!band.PtInRect(centreOf(*node)))
            continue;
        for (const CLinePtrArray* lines : {&node->m_arrInLines, &node->m_arrOutLines}) {
            for (INT_PTR k = 0; k < lines->GetSize(); ++k) {
                CLine* line = lines->GetAt(k);
                // An arrow between two nodes in the band turns up twice, leaving one and entering
                // the other; insert lets it through once.
                if (IsLive(line) && IsWorkLine(line) && seen.insert(line).second)
                    arrows.push_back(line);
            }
        }
    }
    if (arrows.size() < 2)
        return;
    CBaseProject* owner = arrows.front()->m_pProject != nullptr ? arrows.front()->m_pProject : &project;
    for (const CLine* line : arrows) {
        if ((line->m_pProject != nullptr ? line->m_pProject : &project) != owner) {
            AfxMessageBox("对不起，不属于同一个工程的工作不能成为流水基段！", MB_OK);
            return;
        }
    }
    // Walking the owner's work order, not the arrows found, puts the works in that order. Arrows
    // without a listed work drop out, hence the second count below.
    CWorkPtrArray works;
    for (INT_PTR i = 0; i < owner->m_arrWorkOrder.GetSize(); ++i) {
        CWork* work = owner->m_arrWorkOrder.GetAt(i);
        const int index = work->GetLineIndex();
        if (index >= 0 && index < owner->m_arrLines.GetSize() && seen.count(owner->m_arrLines.GetAt(index)) != 0)
            works.Add(work);
    }
    if (works.GetSize() > 1)
        CreateFlowWorkByDialog(pParent, *owner, works);
}
