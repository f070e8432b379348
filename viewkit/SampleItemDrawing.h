#pragma once
// The item drawing the pattern and marker combo boxes share.

#include "platform/ui/Controls.h"

class CShape;

// Fills the item in the highlight colour when it is selected (else the
// window colour), draws the sample with an outline at the item's centre
// and, for the focused item, a focus rectangle around it. A null sample
// draws only the background.
void DrawSampleItem(LPDRAWITEMSTRUCT lpDrawItemStruct, CShape* pSample);
