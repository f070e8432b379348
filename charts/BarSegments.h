#pragma once
// The pieces of a work's bar on the bar chart, in drawing x of the time
// scale without extension widths: first the total float beside the bar
// (left of it when the late start lies before the early start, right of it
// when the early finish lies before the late finish), then the bar itself
// from left to right. With rest days shown the bar is cut into the runs of
// working time of the work's calendar, each non-working gap following the
// run that closes it; otherwise it is one working piece from the early
// start to the early finish.

#include "platform/core/WinTypes.h"

class CBaseProject;
class CCalendar;
class CWork;
class CWorkExtraList;

// Replaces the pieces in the record. The working time comes from the
// calendar the work's owner project (else pFallbackOwner) resolves for the
// work's calendar code; it is counted in hours when the scale is in hours.
void BuildBarSegments(const CWork& work, CWorkExtraList& record, const CCalendar& scale, BOOL bRestDays,
                      const CBaseProject* pFallbackOwner);
