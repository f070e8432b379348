#pragma once
// The progress front line of the bar chart. A work's point sits at its
// early start moved on by the working time already done. A work gets one
// when what enters its start node in the arrow network has happened (the
// works before it finished, its start-to-start predecessors started and
// their lags done, its finish-to-start predecessors finished) and, once it
// is finished itself, nothing after it has moved on yet. The line itself
// runs through the points of the works on the front, found by a walk from
// the start works of the network, wave by wave, that passes finished works
// whose successors have moved on.

#include <vector>

#include "charts/FrontPoint.h"
#include "model/BaseProject.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CCalendar;
class CDC;
class CGantRowLayouter;
class CGantViewDoc;
class CVelkoryject;

// Replaces the points: one for each bar row, in display order, whose work
// qualifies and is not an auxiliary work. Each work's calendar is the one
// its owner project (else pFallbackOwner) resolves for its code.
void BuildFrontPoints(const CGantViewDoc& doc, const CGantRowLayouter& layouter, const CCalendar& scale,
                      const CBaseProject* pFallbackOwner, CFrontPointArray& points);

// Appends the works of the live work arrows of the project's display
// network, in the network's order, that have no predecessor at all.
void CollectStartWorks(const CVelkoryject& project, CWorkPtrArray& works);

// Empties the list and fills it with the works on the front. Every work is
// judged once, however many paths lead to it, so a network with a loop
// ends the walk and no work is listed twice.
void CollectFrontWorks(const CVelkoryject& project, CWorkPtrArray& works);

// The line's corners: the points whose work is on the front, in the
// points' order.
std::vector<CPoint> SelectFrontLine(const CFrontPointArray& points, const CWorkPtrArray& front);

// From the top of the drawing area down through every corner and on to the
// bottom of the context's clip box, the corners moved by minus the scroll
// position; nothing without corners.
void DrawFrontLinePath(CDC* pDC, const std::vector<CPoint>& corners, int nScrollX, int nScrollY, COLORREF cr,
                       int nWidth);
