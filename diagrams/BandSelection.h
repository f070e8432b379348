#pragma once
// What a rubber band drawn over an arrow diagram selects: in delete mode
// the works whose arrows' horizontal parts it touches, in flow mode the
// works of the arrows at the nodes it holds. The arrow diagrams place their
// nodes and arrows differently and hand in their own geometry.

#include <functional>

#include "model/BaseProject.h"
#include "platform/core/Geometry.h"

class CArrowGeometry;
class CBaseProject;
class CNode;
class CVelkoryject;
class CWnd;
class CLine;
struct CArrowPoints;

// The works of the main project's flat list whose arrow's horizontal part,
// 4 pixels either side of its row, meets the band (client coordinates). An
// arrow's points come from arrowPoints, which answers FALSE for an arrow it
// cannot place.
void WorksInDeleteBand(const CVelkoryject& project, const CRect& band,
                       const std::function<BOOL(CLine*, CArrowPoints&)>& arrowPoints, CWorkPtrArray& works);

// Flow work from the band: the work arrows arriving at or leaving every
// display node whose centre (client coordinates, from centreOf) lies in the
// band, join nodes left out when bSkipJoinNodes is set. Fewer than two do
// nothing; arrows of two projects are refused with "对不起，不属于同一个
// 工程的工作不能成为流水基段！"; otherwise their works, in their project's
// work order, go to the flow dialogs.
void CreateFlowWorkFromBand(CWnd* pParent, CVelkoryject& project, const CRect& band,
                            const std::function<CPoint(const CNode&)>& centreOf, BOOL bSkipJoinNodes);
