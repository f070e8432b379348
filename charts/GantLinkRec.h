#pragma once
// One relation link of the bar chart: from the predecessor's bar to the
// successor's, in drawing pixels.

#include "model/OwnedArray.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

class CPosRelat;
class CWork;

class CGantLinkRec : public CObject {
public:
    CGantLinkRec() = default;
    CGantLinkRec(CPoint from, CPoint to, int type, CWork* pPred, CPosRelat* pRel)
        : ptFrom(from), ptTo(to), nType(type), pPredWork(pPred), pRelation(pRel)
    {
    }

    CPoint ptFrom;   // on the predecessor's bar
    CPoint ptTo;     // on the successor's bar
    int nType = 0;   // relation type 0 FS, 1 FF, 2 SF, 3 SS
    CWork* pPredWork = nullptr;
    CPosRelat* pRelation = nullptr;   // the predecessor's record of the relation; not owned
};

using CGantLinkRecArray = COwnedArray<CGantLinkRec>;
