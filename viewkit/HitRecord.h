#pragma once
// What lies under the cursor in a diagram view and the state of a mouse
// gesture. The three diagram views fill these with hit kinds of their own;
// the relation dialogs and the bar chart read them too.

#include "model/OwnedArray.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"

class CLine;
class CNode;
class CWork;

// One thing under the cursor, listed when several can be hit at once (the
// relations of dummy arrows lying over each other).
class CHitRecord : public CObject {
public:
    int m_nKind = 0;
    CPoint m_ptAnchor{0, 0};    // client coordinates
    CRect m_rectFeedback{0, 0, 0, 0}; // relative to the anchor
    COleDateTimeSpan m_spanLag{0.0};
    int m_nRelationType = 0; // 0 FS, 1 FF, 2 SF, 3 SS
    CLine* m_pLine = nullptr;
    CWork* m_pPredecessor = nullptr;
    CWork* m_pSuccessor = nullptr;
};

using CHitRecordArray = COwnedArray<CHitRecord>;

// The current hit and the state of a gesture, one per view.
class CHitState : public CObject {
public:
    // Kind 8 is "nothing" in every view.
    static constexpr int kNothing = 8;

    // The idle state: nothing hit, nothing pressed, no lag.
    void Reset()
    {
        m_nKind = kNothing;
        m_nKindAtPress = kNothing;
        m_rectFeedback = CRect(0, 0, 0, 0);
        m_ptAnchor = CPoint(0, 0);
        m_spanLag = COleDateTimeSpan(0.0);
        m_nRelationType = 0;
        m_pLine = nullptr;
        m_pWork = nullptr;
        m_pPressWork = nullptr;
        m_pNode = nullptr;
        m_pPressNode = nullptr;
    }

    int m_nKind = kNothing;
    int m_nKindAtPress = kNothing;
    CRect m_rectFeedback{0, 0, 0, 0}; // relative to the anchor
    CPoint m_ptAnchor{0, 0};          // client coordinates
    COleDateTimeSpan m_spanLag{0.0};  // of a relation being created
    int m_nRelationType = 0;
    CLine* m_pLine = nullptr;
    CWork* m_pWork = nullptr;
    CWork* m_pPressWork = nullptr;
    CNode* m_pNode = nullptr;
    CNode* m_pPressNode = nullptr;
};
