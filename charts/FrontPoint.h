#pragma once
// One point of the bar chart's progress front line: where the work's bar
// has got to, in drawing pixels.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"

class CWork;

class CFrontPoint : public CObject {
public:
    CFrontPoint() = default;
    CFrontPoint(int nX, int nY, CWork* pW) : x(nX), y(nY), pWork(pW) {}

    int x = 0;
    int y = 0;
    CWork* pWork = nullptr;   // not owned
};

using CFrontPointArray = COwnedArray<CFrontPoint>;
