// The cursor table of the bar chart and the view's cursor handling.

#include "charts/GantCursor.h"

#include "charts/GantView.h"
#include "model/GantSeting.h"
#include "model/NetPlanDoc.h"
#include "platform/ui/Messages.h"

namespace {

// The program's own cursors.
constexpr UINT kStartEdgeCursor = 240;
constexpr UINT kFinishEdgeCursor = 241;
constexpr UINT kBesideCursor = 242;
constexpr UINT kBeforeCursor = 243;
constexpr UINT kAfterCursor = 244;
constexpr UINT kLinkCursor = 246;
constexpr UINT kPencilCursor = 250;
constexpr UINT kDeleteCursor = 255;
constexpr UINT kHandCursor = 314;
// Zero means no cursor is to be set. SetHitCursor tests for it before loading anything.
constexpr UINT kUnchanged = 0;

} // namespace

// In add mode anything without an entry of its own gets the arrow, while in edit and delete mode
// it leaves the cursor alone.
UINT GetGantHitCursorId(int nEditMode, int nHitKind, BOOL bRelationLines)
{
    switch (nEditMode) {
    case CNetPlanDoc::modeView:
        return IDC_ARROW;
    case CNetPlanDoc::modeAdd:
        switch (nHitKind) {
        case BAR_START_EDGE:
        case BAR_FINISH_EDGE:
            // Bar ends offer a connector only while relation lines are shown; otherwise the
            // previous cursor stays.
            return bRelationLines ? kLinkCursor : kUnchanged;
        case BAR_FIRST_SIXTH:
            return kBeforeCursor;
        case BAR_LAST_SIXTH:
            return kAfterCursor;
        case BAR_MIDDLE:
            return kBesideCursor;
        default:
            return IDC_ARROW;
        }
    case CNetPlanDoc::modeEdit:
        switch (nHitKind) {
        case BAR_START_EDGE:
            return kStartEdgeCursor;
        case BAR_FINISH_EDGE:
            return kFinishEdgeCursor;
        case BAR_FIRST_SIXTH:
        case BAR_LAST_SIXTH:
        case BAR_MIDDLE:
        case BAR_LINK:
            return kPencilCursor;
        case BAR_FRONT_POINT:
            return kHandCursor;
        default:
            return kUnchanged;
        }
    case CNetPlanDoc::modeDelete:
        return nHitKind == BAR_NOTHING ? kUnchanged : kDeleteCursor;
    default:
        return kUnchanged;
    }
}

void CGantView::SetHitCursor(const CGantHitInfo& hit)
{
    // Without settings the relation lines count as hidden, so add mode shows no connector.
    const BOOL bRelationLines = m_pGantSetting != nullptr && m_pGantSetting->m_bRelationLines;
    const UINT id = GetGantHitCursorId(GetEditMode(), hit.nKind, bRelationLines);
    if (id != kUnchanged)
        ::SetCursor(AfxLoadCursor(id));
}

BOOL CGantView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Only the client area is hit-tested; borders and scroll bars go straight to the base class.
    if (nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        // GetCursorPos reports screen coordinates, while HitTest is given client ones.
        ScreenToClient(&point);
        // Over anything the hit test names, the cursor is the one it set, or
        // stays as it was where the table leaves it.
        if (HitTest(point.x, point.y).nKind != BAR_NOTHING)
            return TRUE;
    }
    return CNetPlanView::OnSetCursor(pWnd, nHitTest, message);
}
