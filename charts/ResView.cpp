/*
 * Draws a fixed text at a fixed point and needs no document or project.
 */
#include "charts/ResView.h"

#include "platform/ui/DeviceContext.h"

IMPLEMENT_DYNCREATE(CResView, CNetPlanView)

CResView::CResView() = default;
CResView::~CResView() = default;

void CResView::OnDraw(CDC* pDC)
{
    if (pDC != nullptr)
        pDC->TextOut(20, 20, "资源图表");
}
