#pragma once
// Scoped changes of a device context that frames make while they place
// their panes on a page or a picture: the window origin moved for one pane,
// and a clip narrowed for one step. Both are undone when they go out of
// scope, so each step starts from what the one before it found.

#include "platform/ui/DeviceContext.h"

// Moves the drawing's origin to (x, y) of the page for one pane.
class COriginShift {
public:
    COriginShift(CDC* pDC, int x, int y) : m_pDC(pDC), m_old(pDC->GetWindowOrg())
    {
        pDC->SetWindowOrg(m_old.x - x, m_old.y - y);
    }
    ~COriginShift() { m_pDC->SetWindowOrg(m_old.x, m_old.y); }
    COriginShift(const COriginShift&) = delete;
    COriginShift& operator=(const COriginShift&) = delete;

private:
    CDC* m_pDC;
    CPoint m_old;
};

// Clips to a rectangle until it goes out of scope.
class CClipTo {
public:
    CClipTo(CDC* pDC, const CRect& rc) : m_pDC(pDC), m_nSaved(pDC->SaveDC()) { pDC->IntersectClipRect(&rc); }
    ~CClipTo() { m_pDC->RestoreDC(m_nSaved); }
    CClipTo(const CClipTo&) = delete;
    CClipTo& operator=(const CClipTo&) = delete;

private:
    CDC* m_pDC;
    int m_nSaved;
};
