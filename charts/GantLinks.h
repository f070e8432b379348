#pragma once
// The relation links of the bar chart. A link leaves the predecessor's bar
// at its finish (FS, FF) or start (SF, SS) and reaches the successor's bar
// at its start (FS, SS) or finish (FF, SF), each at its bar's centre line.
// Only relations between works shown on bar rows get a link; a relation
// that names no work is skipped.

class CCalendar;
class CGantRowLayouter;
class CGantViewDoc;
class CShownWorks;

#include "charts/GantLinkRec.h"

// Replaces the links. Every shown work's bar centre must be recorded in
// its bar record first (the successor end reads it).
void BuildGantLinks(const CGantViewDoc& doc, const CGantRowLayouter& layouter, const CCalendar& scale,
                    const CShownWorks& shown, CGantLinkRecArray& links);
