#pragma once
// The works a band drag on the bar chart selects: those on work rows whose
// bar (from early start to early finish, 4 pixels above and below its
// centre line, without the end zones' margins) shares some area with the
// band. Group, sub-project and summary rows are never selected.

#include "model/BaseProject.h"
#include "platform/core/Geometry.h"

class CCalendar;
class CGantRowLayouter;
class CGantViewDoc;

// The band in client pixels, normalised; origin is the scroll origin.
// Works come in display order; each walked work row's bar centre is
// recorded in its work.
void SelectWorksInBand(const CGantViewDoc& doc, const CGantRowLayouter& layouter, const CCalendar& scale,
                       CPoint origin, const RECT& band, CWorkPtrArray& works);
