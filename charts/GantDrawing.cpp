// Painting the bar chart: the time grid, the red plan start and finish
// lines, the relation links, the rows (bars with their pieces, progress,
// float lines, markers, flags and labels; summary bars), the progress front
// line and the line under the last row.

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "charts/BarClass.h"
#include "charts/GantMarkers.h"
#include "charts/GantRowLayout.h"
#include "charts/GantRowWalk.h"
#include "charts/GantView.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/GantSeting.h"
#include "model/GantViewDoc.h"
#include "model/PlanSetting.h"
#include "model/SuperNode.h"
#include "model/TextShow.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "model/WorkExtraList.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/WinApp.h"
#include "viewkit/OffscreenDC.h"
#include "viewkit/ShapeDrawing.h"

namespace {

bool g_bPaintEveryRow = false;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kSummaryColour = RGB(128, 128, 0);

// The end markers the chart draws: at the early start, the early finish
// and the late date.
constexpr int kStartMarker = 0;
constexpr int kFinishMarker = 3;
constexpr int kLateMarker = 4;

// Half the height of a working piece, of a rest piece and of the progress
// stripe; the flags rise this far above the bar's centre.
constexpr int kBarHalf = 3;
constexpr int kThinHalf = 1;
constexpr int kFlagHeight = 12;

// A printed plan line stops this far above the bottom of the page's area.
constexpr int kPrintedPlanLineGap = 3;

// Slot 6 ends this far left of the bar's start, slot 7 begins this far
// right of the late date (before the labels' own 5 pixels).
constexpr int kLeftLabelGap = 10;
constexpr int kRightLabelGap = 12;
constexpr int kLabelShift = 5;

// A link's stub leaves the predecessor this far towards the successor's
// row; the arrowhead's tip stays clear of the bar by kArrowGap and is
// kArrowLength long and twice kArrowHalfWidth wide.
constexpr int kLinkStub = 10;
constexpr int kArrowGap = 4;
constexpr int kArrowLength = 4;
constexpr int kArrowHalfWidth = 2;

bool HasMainWindow()
{
    return AfxGetMainWnd() != nullptr || GetMainFrameServices() != nullptr;
}

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Drawing x of a date less the scroll origin.
int ClientX(const CCalendar& scale, const COleDateTime& date, int x0)
{
    return ClampToInt(static_cast<long long>(scale.DateToX(date, FALSE)) - x0);
}

// A closed path through the points, filled and outlined.
void DrawFigure(CDC* pDC, const CPoint* pPoints, int nCount, COLORREF crFill, COLORREF crOutline)
{
    CPen pen(PS_SOLID, 1, crOutline);
    CBrush brush(crFill);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->BeginPath();
    pDC->MoveTo(pPoints[0]);
    for (int i = 1; i < nCount; ++i)
        pDC->LineTo(pPoints[i]);
    pDC->CloseFigure();
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// The box from (a, y - half) to (b, y + half), drawn from (a, y) up, across,
// down and back.
void DrawBox(CDC* pDC, int a, int b, int y, int half, COLORREF crFill, COLORREF crOutline)
{
    const CPoint points[] = {{a, y}, {a, y - half}, {b, y - half}, {b, y + half}, {a, y + half}, {a, y}};
    DrawFigure(pDC, points, 6, crFill, crOutline);
}

int TruncatedSum(int base, double offset)
{
    return ClampToInt(static_cast<long long>(static_cast<double>(base) + offset));
}

// The late date a work's late marker stands at: its late finish, or its
// late start when that lies before its early start.
const COleDateTime& LateDate(const CWork& work)
{
    const CTimeInfo& t = work.m_time;
    return t.m_dtLateStart < t.m_dtEarlyStart ? t.m_dtLateStart : t.m_dtLateFinish;
}

// Where the label right of the bar begins: the late date while late dates
// are shown (the late marker or the float line), else the early finish, or
// the early start when the late start lies before it.
const COleDateTime& RightLabelDate(const CWork& work, const CGantSeting& setting)
{
    if (setting.m_bFloatLine || setting.m_bFinalPoint)
        return LateDate(work);
    const CTimeInfo& t = work.m_time;
    return t.m_dtLateStart < t.m_dtEarlyStart ? t.m_dtEarlyStart : t.m_dtEarlyFinish;
}

// How far the markers reach above and below the bar's centre line.
int MarkerReach(const CGantSeting& setting)
{
    long long reach = 0;
    for (int n : {kStartMarker, kFinishMarker, kLateMarker}) {
        const std::unique_ptr<CShape> copy = CopyGantMarker(setting, n);
        if (copy == nullptr)
            continue;
        copy->SetPosition(0, 0);
        const CRect box = GetShapeBounds(*copy);
        reach = std::max({reach, -static_cast<long long>(box.top), static_cast<long long>(box.bottom)});
    }
    return ClampToInt(reach);
}

} // namespace

void CGantView::SetPaintEveryRow(bool bAll)
{
    g_bPaintEveryRow = bAll;
}

void CGantView::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || !HasMainWindow())
        return;
    IMainFrameServices* frame = GetMainFrameServices();
    const CCalendar* scale = m_pProject != nullptr ? m_pProject->GetTimeScale() : nullptr;
    // The size the last update took: measuring it walks every row.
    const CSize size = m_sizeDrawing;
    if (pDC->IsPrinting()) {
        if (frame != nullptr)
            frame->SetNoContextMenu(TRUE);
        if (scale != nullptr)
            scale->DrawGridLines(FALSE, pDC, 0, 0, size.cy, size.cx, TRUE);
        if (HasWorks())
            DrawChart(pDC, 0, 0);
        return;
    }
    if (frame != nullptr)
        frame->SetNoContextMenu(FALSE);
    COffscreenDC dc(pDC);
    if (scale != nullptr) {
        CRect client;
        GetClientRect(&client);
        CRect clip;
        dc.GetClipBox(&clip);
        // The grid's dashes run down from y 0 whatever is shown, so ending
        // them just below the clip box changes nothing drawn; a chart of
        // many rows would otherwise pay for its whole height on every paint.
        const int height = std::min(std::max(client.Height(), size.cy), std::max(0, clip.bottom) + 8);
        scale->DrawGridLines(FALSE, &dc, -m_ptOrigin.x, -m_ptOrigin.y, height, std::max(client.Width(), size.cx),
                             FALSE);
    }
    if (HasWorks())
        DrawChart(&dc, m_ptOrigin.x, m_ptOrigin.y);
}

void CGantView::DrawChart(CDC* pDC, int x0, int y0)
{
    const CCalendar& scale = *m_pProject->GetTimeScale();
    CRect clip;
    pDC->GetClipBox(&clip);
    {
        CPen red(PS_SOLID, 1, kRed);
        CPen* old = pDC->SelectObject(&red);
        const int bottom = pDC->IsPrinting() ? clip.bottom - kPrintedPlanLineGap : clip.bottom;
        for (const COleDateTime& date : {m_pProject->m_planInfo.GetPlanStart(), m_pProject->m_planInfo.GetPlanEnd()}) {
            const int x = ClientX(scale, date, x0);
            pDC->MoveTo(x, clip.top);
            pDC->LineTo(x, bottom);
        }
        pDC->SelectObject(old);
    }
    if (m_pGantSetting->m_bRelationLines)
        DrawLinks(pDC, x0, y0);
    DrawRows(pDC, x0, y0);
    if (m_pGantSetting->m_bFrontLine)
        DrawFrontLine(pDC, x0, y0);
}

void CGantView::DrawRows(CDC* pDC, int x0, int y0)
{
    if (!HasWorks())
        return;
    if (m_rowTops.GetRowCount() != m_pGantDoc->GetRowCount())
        m_rowTops.Rebuild(*m_pGantDoc);
    const CGantSeting& setting = *m_pGantSetting;
    const CCalendar& scale = *m_pProject->GetTimeScale();
    const CGantRowLayouter layouter(setting);
    CRect clip;
    pDC->GetClipBox(&clip);

    // What a row draws may reach beyond the row: its label bands and its
    // bar, flags and markers around the bar's centre, wherever the row's
    // height puts them.
    const CGantRowLayout bands = layouter.Layout(0, 0);
    const long long reach = std::max({kFlagHeight, kBarHalf, bands.nMiddle, MarkerReach(setting)}) + 1;
    const long long bandsBottom = static_cast<long long>(bands.nTop) + bands.nMiddle + bands.nBottom;
    const long long yFrom = static_cast<long long>(clip.top) + y0;
    const long long yTo = static_cast<long long>(clip.bottom) + y0;
    int first = 0;
    int last = m_rowTops.GetRowCount();
    if (!g_bPaintEveryRow) {
        const long long below = std::max(bandsBottom, bands.nTop + bands.nMiddle / 2 + reach);
        m_rowTops.FindRows(ClampToInt(yFrom), ClampToInt(yTo), ClampToInt(reach), ClampToInt(below), first, last);
    }

    for (int i = first; i < last; ++i) {
        const CSuperNode* row = m_pGantDoc->GetRow(i);
        if (row == nullptr)
            continue;
        const int yTop = m_rowTops.GetTop(i);
        const int yBar = layouter.GetBarY(yTop, row->GetRowHeight());
        if (!g_bPaintEveryRow) {
            const long long top = std::min<long long>(yTop, yBar - reach);
            const long long bottom = std::max<long long>(yTop + bandsBottom, yBar + reach);
            if (bottom <= yFrom || top >= yTo)
                continue;
        }
        if (row->GetKind() == CSuperNode::kindSummary) {
            const CSuperNode* group = row->GetParent();
            if (group != nullptr && group->HasChildren() && row->GetWork() != nullptr)
                DrawSummaryBar(pDC, row->GetWork(), yBar, x0, y0);
            continue;
        }
        if (!IsBarRow(*row))
            continue;
        CWork* work = row->GetWork();
        work->m_extra[1].m_nBarY = yBar;
        DrawBar(pDC, work, work->m_extra[1], yBar, x0, y0);
        DrawEndShapes(pDC, work, yBar, x0, y0);

        const CGantRowLayout layout = layouter.Layout(yTop, 0);
        const int xS = ClientX(scale, work->m_time.m_dtEarlyStart, x0);
        const int xF = ClientX(scale, work->m_time.m_dtEarlyFinish, x0);
        const int xL = ClientX(scale, RightLabelDate(*work, setting), x0);
        const int rowTop = ClampToInt(static_cast<long long>(yTop) - y0);
        const int bottomTop = ClampToInt(static_cast<long long>(rowTop) + layout.nTop + layout.nMiddle);
        const int sideTop = ClampToInt(static_cast<long long>(yBar) - layout.nMiddle / 2 - y0);
        struct Place {
            int x, y, height, right;
        };
        const Place places[kLabelSlotCount] = {
            {xS, rowTop, layout.nTop, xF},
            {xS, rowTop, layout.nTop, 0},
            {xF, rowTop, layout.nTop, 0},
            {xS, bottomTop, layout.nBottom, xF},
            {xS, bottomTop, layout.nBottom, 0},
            {xF, bottomTop, layout.nBottom, 0},
            {xS - kLeftLabelGap, sideTop, layout.nMiddle, 0},
            {xL + kRightLabelGap, sideTop, layout.nMiddle, 0},
        };
        for (int slot = 0; slot < kLabelSlotCount; ++slot) {
            if (layout.heights[slot] != 0)
                DrawLabels(pDC, work, places[slot].x, places[slot].y, slot, places[slot].height, places[slot].right);
        }
    }

    CPen pen(PS_SOLID, 2, kBlack);
    CPen* old = pDC->SelectObject(&pen);
    const int y = ClampToInt(static_cast<long long>(m_rowTops.GetTotalHeight()) - y0);
    pDC->MoveTo(clip.left, y);
    pDC->LineTo(clip.right, y);
    pDC->SelectObject(old);
}

void CGantView::DrawBar(CDC* pDC, const CWork* pWork, const CWorkExtraList& record, int yBar, int x0, int y0) const
{
    if (pWork == nullptr || m_pProject == nullptr || m_pProject->GetTimeScale() == nullptr ||
        m_pGantSetting == nullptr || m_pPlanSetting == nullptr)
        return;
    const CGantSeting& setting = *m_pGantSetting;
    if (!setting.m_bWorkLine)
        return;
    const CPlanSetting& colours = *m_pPlanSetting;
    const int yb = ClampToInt(static_cast<long long>(yBar) - y0);

    // A work without a calendar of its own walks the project's first, or
    // plain time.
    const CBaseProject* owner = pWork->GetOwnerProject() != nullptr ? pWork->GetOwnerProject() : m_pProject;
    const CTimeInfo& t = pWork->m_time;
    const COleDateTime reached =
        owner->ResolveCalendar(pWork->GetCalendarCode()).AddWorkingTime(t.m_dtEarlyStart,
                                                                        t.m_spanPlanDuration - t.m_spanRemaining);
    const int p = ClientX(*m_pProject->GetTimeScale(), reached, x0);

    COLORREF crClass = colours.GetNormalWorkColor();
    switch (record.m_nType) {
    case BAR_CLASS_AUXILIARY:
        crClass = colours.GetAuxWorkColor();
        break;
    case BAR_CLASS_CHILD_PROJECT:
        crClass = colours.GetSubProjectColor();
        break;
    case BAR_CLASS_CHILD_WORK:
        crClass = colours.GetSubProjectWorkColor();
        break;
    default:
        if (record.m_nCritical != 0)
            crClass = colours.GetCriticalWorkColor();
        break;
    }
    const COLORREF crDone = colours.GetCompletedWorkColor();

    for (INT_PTR i = 0; i < record.m_arrSegments.GetSize(); ++i) {
        const CBarSegment* piece = record.m_arrSegments.GetAt(i);
        if (piece == nullptr)
            continue;
        const int a = ClampToInt(static_cast<long long>(piece->m_nXFrom) - x0);
        const int b = ClampToInt(static_cast<long long>(piece->m_nXTo) - x0);
        const CRect line(a, yb - kThinHalf, b, yb + kThinHalf);
        if (!pDC->RectVisible(&line))
            continue;
        switch (piece->m_nKind) {
        case CBarSegment::kindWorking:
        case CBarSegment::kindRest:
            DrawBox(pDC, a, b, yb, piece->m_nKind == CBarSegment::kindWorking ? kBarHalf : kThinHalf, crClass,
                    kBlack);
            if (p >= b)
                DrawBox(pDC, a, b, yb, kThinHalf, crDone, crDone);
            else if (a < p)
                DrawBox(pDC, a, p, yb, kThinHalf, crDone, crDone);
            break;
        case CBarSegment::kindFloat:
            if (setting.m_bFloatLine) {
                CPen pen(PS_SOLID, 1, colours.GetFloatColor());
                CPen* old = pDC->SelectObject(&pen);
                pDC->BeginPath();
                pDC->MoveTo(a, yb);
                pDC->LineTo(b, yb);
                pDC->EndPath();
                pDC->StrokePath();
                pDC->SelectObject(old);
            }
            break;
        default:
            break;
        }
    }
}

void CGantView::DrawEndShapes(CDC* pDC, const CWork* pWork, int yBar, int x0, int y0) const
{
    if (pWork == nullptr || m_pProject == nullptr || m_pProject->GetTimeScale() == nullptr ||
        m_pGantSetting == nullptr)
        return;
    const CGantSeting& setting = *m_pGantSetting;
    const CCalendar& scale = *m_pProject->GetTimeScale();
    const int yb = ClampToInt(static_cast<long long>(yBar) - y0);
    const int xS = ClientX(scale, pWork->m_time.m_dtEarlyStart, x0);
    const int xF = ClientX(scale, pWork->m_time.m_dtEarlyFinish, x0);
    const int xP = ClientX(scale, m_pProject->m_planInfo.GetPlanEnd(), x0);

    if (setting.m_bStartPoint)
        DrawGantMarkerAt(pDC, CopyGantMarker(setting, kStartMarker).get(), xS, yb);
    if (setting.m_bEndPoint)
        DrawGantMarkerAt(pDC, CopyGantMarker(setting, kFinishMarker).get(), xF, yb);

    if (pWork->m_nType == CWork::typeMilestone && xF != xP) {
        const int yMid = TruncatedSum(yb, -7.8);
        const int yTop = yb - kFlagHeight;
        const int xFly = TruncatedSum(xF, 7.2);
        const CPoint flag[] = {{xF, yb}, {xF, yMid}, {xF, yTop}, {xFly, yTop}, {xFly, yMid}, {xF, yMid}};
        DrawFigure(pDC, flag, 6, kRed, kBlack);
    }
    if (setting.m_bEndMark && xF == xP) {
        // A pennant leaning 30 degrees to the right.
        const double t = std::tan(M_PI / 6);
        const int yMid = yb - kFlagHeight / 2;
        const int yTop = yb - kFlagHeight;
        const CPoint flag[] = {{xF, yb},
                               {TruncatedSum(xF, 6 * t), yMid},
                               {TruncatedSum(xF, 12 * t), yTop},
                               {TruncatedSum(xF, 12 * t + 9.6), yTop},
                               {TruncatedSum(xF, 6 * t + 9.6), yMid},
                               {TruncatedSum(xF, 6 * t), yMid}};
        DrawFigure(pDC, flag, 6, kRed, kBlack);
    }
    if (setting.m_bFinalPoint)
        DrawGantMarkerAt(pDC, CopyGantMarker(setting, kLateMarker).get(), ClientX(scale, LateDate(*pWork), x0), yb);
}

void CGantView::DrawSummaryBar(CDC* pDC, const CWork* pSummary, int yBar, int x0, int y0) const
{
    if (pSummary == nullptr || m_pProject == nullptr || m_pProject->GetTimeScale() == nullptr ||
        m_pGantSetting == nullptr)
        return;
    const CGantSeting& setting = *m_pGantSetting;
    const CCalendar& scale = *m_pProject->GetTimeScale();
    const int yb = ClampToInt(static_cast<long long>(yBar) - y0);
    const int xS = ClientX(scale, pSummary->m_time.m_dtEarlyStart, x0);
    const int xF = ClientX(scale, pSummary->m_time.m_dtEarlyFinish, x0);
    DrawBox(pDC, xS, xF, yb, kBarHalf, kSummaryColour, kBlack);
    if (setting.m_bStartPoint)
        DrawGantMarkerAt(pDC, CopyGantMarker(setting, kStartMarker).get(), xS, yb);
    if (setting.m_bEndPoint)
        DrawGantMarkerAt(pDC, CopyGantMarker(setting, kFinishMarker).get(), xF, yb);
}

void CGantView::DrawLabels(CDC* pDC, const CWork* pWork, int x, int yTop, int nSlot, int nBandHeight,
                           int xRight) const
{
    if (pWork == nullptr || m_pProject == nullptr || m_pGantSetting == nullptr || nSlot < 0 ||
        nSlot >= kLabelSlotCount || nSlot >= m_pGantSetting->m_labels.GetSize())
        return;
    const CTextShow* label = m_pGantSetting->m_labels.GetAt(nSlot);
    if (label == nullptr)
        return;
    const CString text = m_pProject->GetWorkFieldText(pWork, label->GetField(), label->GetFormat());
    CFont font;
    font.CreateFontIndirect(label->GetLogFont());
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColour = pDC->SetTextColor(label->GetTextColour());
    const int width = pDC->GetTextExtent(text).cx;

    CRect rect(x, yTop, ClampToInt(static_cast<long long>(x) + width),
               ClampToInt(static_cast<long long>(yTop) + nBandHeight));
    if (nSlot == 0 || nSlot == 3)
        rect.right = std::max(rect.right, xRight);
    const bool bLeftOfX = nSlot == 1 || nSlot == 4 || nSlot == 6;
    rect.OffsetRect(bLeftOfX ? -(width + kLabelShift) : kLabelShift, 0);

    static const UINT kFormats[kLabelSlotCount] = {
        DT_SINGLELINE | DT_BOTTOM | DT_CENTER, DT_SINGLELINE | DT_BOTTOM, DT_SINGLELINE | DT_BOTTOM,
        DT_SINGLELINE | DT_CENTER,             DT_SINGLELINE,             DT_SINGLELINE,
        DT_SINGLELINE | DT_VCENTER,            DT_SINGLELINE | DT_VCENTER,
    };
    pDC->DrawText(text, &rect, kFormats[nSlot]);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(oldFont);
}

void CGantView::DrawLinks(CDC* pDC, int x0, int y0) const
{
    if (m_pPlanSetting == nullptr)
        return;
    const COLORREF cr = m_pPlanSetting->GetRelationLineColor();
    CRect clip;
    pDC->GetClipBox(&clip);
    auto draw = [&](int i) {
        const CGantLinkRec* link = m_links.GetAt(i);
        if (link == nullptr)
            return;
        const int x1 = ClampToInt(static_cast<long long>(link->ptFrom.x) - x0);
        const int y1 = ClampToInt(static_cast<long long>(link->ptFrom.y) - y0);
        const int x2 = ClampToInt(static_cast<long long>(link->ptTo.x) - x0);
        const int y2 = ClampToInt(static_cast<long long>(link->ptTo.y) - y0);
        const CRect box(std::min(x1, x2) - 1, std::min(y1, y2) - 1, std::max(x1, x2) + 1, std::max(y1, y2) + 1);
        if (!pDC->RectVisible(&box))
            return;
        CPen pen(PS_SOLID, 1, cr);
        CPen* old = pDC->SelectObject(&pen);
        const int ys = y1 < y2 ? y1 + kLinkStub : (y1 > y2 ? y1 - kLinkStub : y1);
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x1, ys);
        if (x1 != x2)
            pDC->LineTo(x2, ys);
        pDC->LineTo(x2, y2);
        pDC->SelectObject(old);

        const int dir = link->ptFrom.y < link->ptTo.y ? -1 : 1;
        const int yTip = y2 + dir * kArrowGap;
        const int yBase = y2 + dir * (kArrowGap + kArrowLength);
        const CPoint head[] = {{x2, yTip}, {x2 + kArrowHalfWidth, yBase}, {x2 - kArrowHalfWidth, yBase}};
        DrawFigure(pDC, head, 3, cr, cr);
    };
    if (g_bPaintEveryRow || m_linkBoxes.GetCount() != m_links.GetSize()) {
        for (INT_PTR i = 0; i < m_links.GetSize(); ++i)
            draw(static_cast<int>(i));
        return;
    }
    // The boxes settle most links without the records or the context.
    const CRect area(ClampToInt(static_cast<long long>(clip.left) + x0), ClampToInt(static_cast<long long>(clip.top) + y0),
                     ClampToInt(static_cast<long long>(clip.right) + x0),
                     ClampToInt(static_cast<long long>(clip.bottom) + y0));
    m_linkBoxes.ForEachMeeting(area, draw);
}
