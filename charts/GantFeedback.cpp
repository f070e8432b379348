// What the bar chart shows as the pointer moves: its position, date and
// work in the status bar, and while a drag runs the rubber line, band or
// edge marks in XOR, the live figures of the tip and scrolling at the
// view's edges. Nothing here changes the project.


#include "charts/GantDragTip.h"
#include "charts/GantStatusText.h"
#include "charts/GantView.h"
#include "model/Calendar.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"

namespace {

// The edge marks of an edit drag stand this far above (start) or below
// (finish, progress) the line along the bar.
constexpr int kEdgeMarkHeight = 8;

} // namespace

void CGantView::ShowPointerStatus(CPoint point, const COleDateTime& date)
{
    IMainFrameServices* frame = GetMainFrameServices();
    if (frame == nullptr)
        return;
    const int nUnit = m_pProject->GetTimeUnit();
    CString text;
    const CPoint drawing = ToDrawing(point);
    if (FormatGantPointerText(drawing.x, drawing.y, date, nUnit, text))
        frame->SetPaneText(0, text);

    const bool bOnBar = m_hit.nKind != BAR_LINK && m_hit.nKind != BAR_NOTHING;
    CString panes[4];
    const int nPanes = FormatGantWorkPanes(bOnBar ? m_hit.pWork : nullptr, nUnit, panes) ? 4 : 1;
    for (int i = 0; i < nPanes; ++i)
        frame->SetPaneText(i + 1, panes[i]);
}

void CGantView::AutoScroll(CPoint point, bool bVertical)
{
    CRect client;
    GetClientRect(&client);
    if (point.x > client.right - 2)
        ScrollThroughSplitter(SB_HORZ, SB_LINERIGHT);
    else if (point.x < client.left + 1)
        ScrollThroughSplitter(SB_HORZ, SB_LINELEFT);
    if (!bVertical)
        return;
    if (point.y > client.bottom - 2)
        ScrollThroughSplitter(SB_VERT, SB_LINEDOWN);
    else if (point.y < client.top + 1)
        ScrollThroughSplitter(SB_VERT, SB_LINEUP);
}

void CGantView::MoveDragFeedback(CPoint point, const COleDateTime& date)
{
    const CPoint origin = m_ptDragOrigin;
    const CPoint last = m_ptDragLast;
    switch (GetEditMode()) {
    case CNetPlanDoc::modeAdd:
        // The cursor shows whether the link could end here.
        HitTest(point.x, point.y);
        if (m_hit.nLinkFromEnd != BAR_START_EDGE && m_hit.nLinkFromEnd != BAR_FINISH_EDGE)
            return;
        DrawXorLine(origin.x, origin.y, last.x, last.y);
        DrawXorLine(origin.x, origin.y, point.x, point.y);
        m_ptDragLast = point;
        AutoScroll(point, true);
        return;
    case CNetPlanDoc::modeEdit: {
        const int nKind = m_hit.nKind;
        if (nKind != BAR_START_EDGE && nKind != BAR_FINISH_EDGE && nKind != BAR_FRONT_POINT)
            return;
        const int nOffset = nKind == BAR_START_EDGE ? -kEdgeMarkHeight : kEdgeMarkHeight;
        DrawXorEdgeMarks(last, nOffset);
        DrawXorEdgeMarks(point, nOffset);
        m_ptDragLast = point;
        AutoScroll(point, false);
        CGantDragTip tip;
        if (m_hit.pWork != nullptr &&
            MakeGantDragTip(*m_hit.pWork, nKind, date, false, m_pProject->GetTimeUnit(), tip)) {
            m_tip.SetTexts(tip.texts[0], tip.texts[1], tip.texts[2], tip.texts[3], tip.texts[4], tip.texts[5]);
            m_tip.Invalidate(TRUE);
        }
        return;
    }
    case CNetPlanDoc::modeDelete:
    case CNetPlanDoc::modeFlow:
        DrawXorRect(origin.x, origin.y, last.x, last.y);
        DrawXorRect(origin.x, origin.y, point.x, point.y);
        m_ptDragLast = point;
        AutoScroll(point, true);
        return;
    default:
        return;
    }
}

void CGantView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pProject != nullptr && m_pProject->GetTimeScale() != nullptr) {
        // The date is taken before any scrolling this move brings.
        const COleDateTime date = DateAtClientX(point.x);
        ShowPointerStatus(point, date);
        // Only the left button alone drags; with Shift, Ctrl or another
        // button held the figures stay where they are.
        if (nFlags == MK_LBUTTON && m_bDragging && HasWorks())
            MoveDragFeedback(point, date);
    }
    CNetPlanView::OnMouseMove(nFlags, point);
}
