/*
 * Runs the bar chart's view: it binds to the project of its own document, derives the drawing from
 * it and scrolls the result. An update binds first, then sets the scroll ranges, then lays out the
 * bars, from which the links and the front line follow; the later steps read what the earlier ones
 * stored. Scrolling turns a code into a clamped position, takes a running drag figure off the
 * screen, moves the pixels and invalidates the strip laid bare. The scroll positions, the origin
 * and the drag points must move together, or figures and content drift apart.
 */
#include "charts/GantView.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "charts/BarClass.h"
#include "charts/BarSegments.h"
#include "charts/FrontLine.h"
#include "charts/GantLinks.h"
#include "charts/GantRowLayout.h"
#include "charts/GantRowScroll.h"
#include "charts/GantRowWalk.h"
#include "charts/TotalDurationText.h"
#include "model/Calendar.h"
#include "model/GantSeting.h"
#include "model/GantViewDoc.h"
#include "model/NetPlanDoc.h"
#include "model/SuperNode.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/SplitterWnd.h"
#include "platform/ui/WinApp.h"
#include "viewkit/ShapeDrawing.h"

IMPLEMENT_DYNCREATE(CGantView, CNetPlanView)

BEGIN_MESSAGE_MAP(CGantView, CNetPlanView)
    ON_MESSAGE(WM_GANT_SCROLLTOROW, OnScrollToRow)
END_MESSAGE_MAP()

namespace {

// The shared horizontal bar's page; the chart's own steps are the base
// view's line and page steps.
constexpr int kHorzBarPage = 30;
// A work the chart scrolls to starts this far right of the pane's edge.
constexpr int kScrollToRowMargin = 50;
// The height of the edge marks of an edit drag.
constexpr int kEdgeMarkHeight = 8;

// While the program starts or shuts down there is no main window, and the
// views stay as they are. The main frame's services stand for it where a
// test hosts the view without a program around it.
bool HasMainWindow()
{
    return AfxGetMainWnd() != nullptr || GetMainFrameServices() != nullptr;
}

int ClampPosition(long long wanted, int nMax)
{
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are crossed.
    return static_cast<int>(std::clamp<long long>(wanted, 0, std::max(0, nMax)));
}

} // namespace

CGantView::CGantView()
{
    // The end markers are drawn through the view kit's shape drawing.
    RegisterShapeDrawing();
}
CGantView::~CGantView() = default;

BOOL CGantView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // The tip is owned by the view's window, so the window comes first; a
    // view that could not be made is gone already.
    if (!CNetPlanView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    m_tip.Create(this);
    return TRUE;
}

// A view whose document is missing or of another class reports view mode, in which the drag
// shifting below does nothing.
int CGantView::GetEditMode() const
{
    const auto* doc = dynamic_cast<const CNetPlanDoc*>(GetDocument());
    return doc != nullptr ? doc->GetEditMode() : CNetPlanDoc::modeView;
}

// The guard for LayOutBarRows, BuildLinks and BuildFrontLine, which dereference the project, chart
// document, settings and time scale. LayOutBarRows does not check for itself, so its callers must
// ask here first.
bool CGantView::HasWorks() const
{
    return m_pProject != nullptr && m_pGantDoc != nullptr && m_pGantSetting != nullptr &&
           m_pProject->GetTimeScale() != nullptr && m_pProject->m_arrFlatWorks.GetSize() != 0;
}

void CGantView::RebindProject()
{
    // The view's own document, not the active one: with two documents open
    // the active one may be another, and edits would reach the wrong project.
    if (auto* doc = dynamic_cast<CNetPlanDoc*>(GetDocument()))
        m_pProject = &doc->GetProject();
}

void CGantView::Bind()
{
    // The project is bound first: a document that loaded a file holds a new
    // project, and the chart's state must come from that one.
    RebindProject();
    // These pointers all derive from m_pProject and must be renewed together with it; one kept
    // from an earlier project would mix the state of two.
    m_pGantDoc = m_pProject != nullptr ? &m_pProject->GetGantViewDoc() : nullptr;
    m_pPlanSetting = m_pProject != nullptr ? &m_pProject->m_planSetting : nullptr;
    m_pSetting = m_pPlanSetting;
    m_pGantSetting = m_pPlanSetting != nullptr ? &m_pPlanSetting->m_gantSetting : nullptr;
}

// A missing scale or chart document counts as 0 in its direction, so an unbound view has an empty
// scroll range.
CSize CGantView::GetDrawingSize()
{
    const CCalendar* scale = m_pProject != nullptr ? m_pProject->GetTimeScale() : nullptr;
    const int cx = scale != nullptr ? scale->GetScaleSize(FALSE).cx : 0;
    const int cy = m_pGantDoc != nullptr ? GetGantRowsHeight(*m_pGantDoc) : 0;
    return CSize(cx, cy);
}

void CGantView::UpdateScrollRanges()
{
    m_sizeDrawing = GetDrawingSize();
    // OnHScroll and OnVScroll clamp against these copies, so they must be refreshed whenever the
    // scale or the row heights change.
    m_nHScrollMax = m_sizeDrawing.cx;
    m_nVScrollMax = m_sizeDrawing.cy;

    SCROLLINFO horz{};
    horz.cbSize = sizeof(horz);
    // SIF_POS is left out, so the thumb is not given a new position here.
    horz.fMask = SIF_RANGE | SIF_PAGE;
    horz.nMax = m_sizeDrawing.cx;
    horz.nPage = kHorzBarPage;
    SetScrollInfo(SB_HORZ, &horz, TRUE);

    CRect client;
    GetClientRect(&client);
    SCROLLINFO vert{};
    vert.cbSize = sizeof(vert);
    vert.fMask = SIF_RANGE | SIF_PAGE;
    vert.nMax = m_sizeDrawing.cy;
    // The page is unsigned; a negative height would turn into a huge one.
    vert.nPage = static_cast<UINT>(std::max(0, client.Height()));
    SetScrollInfo(SB_VERT, &vert, TRUE);
}

// A null node is laid out as a row of height 0, which without label text puts the bar right at
// yTop.
void CGantView::GetRowLayout(const CSuperNode* pNode, int yTop, int (&heights)[kLabelSlotCount], int& top,
                             int& middle, int& bottom, int& barY) const
{
    // Before the first update the chart has no settings: no labels.
    static const CGantSeting kNoLabels;
    const CGantRowLayouter layouter(m_pGantSetting != nullptr ? *m_pGantSetting : kNoLabels);
    const CGantRowLayout layout = layouter.Layout(yTop, pNode != nullptr ? pNode->GetRowHeight() : 0);
    std::copy(std::begin(layout.heights), std::end(layout.heights), std::begin(heights));
    top = layout.nTop;
    middle = layout.nMiddle;
    bottom = layout.nBottom;
    barY = layout.nBarY;
}

void CGantView::BuildBarSegments(CWork* pWork, CWorkExtraList& record) const
{
    // Returning here leaves the record's segments as they were.
    if (pWork == nullptr || m_pProject == nullptr || m_pProject->GetTimeScale() == nullptr || m_pGantSetting == nullptr)
        return;
    ::BuildBarSegments(*pWork, record, *m_pProject->GetTimeScale(), m_pGantSetting->m_bRestDays, m_pProject);
}

// Brings the bar records up to date in a single walk and refills the list of shown works in
// display order. With bAll the segments of all bar rows are rebuilt; otherwise just those whose
// record asks for it, unless the project's refresh flag asks for all. Call it only when HasWorks()
// holds, and before BuildLinks.
void CGantView::LayOutBarRows(bool bAll)
{
    const CGantRowLayouter layouter(*m_pGantSetting);
    const bool bProjectAsks = m_pProject->m_bGantRefresh != 0;
    m_shownWorks.Clear(static_cast<size_t>(m_pGantDoc->GetRowCount()));
    m_rowTops.Rebuild(*m_pGantDoc);
    WalkGantRows(*m_pGantDoc, [&](int, const CSuperNode& row, int yTop, int nHeight) {
        if (!IsBarRow(row))
            return;
        CWork* work = row.GetWork();
        CWorkExtraList& record = work->m_extra[1];
        // Set even when the segments are kept, because a changed height further up moves this bar
        // without touching its dates.
        record.m_nBarY = layouter.GetBarY(yTop, nHeight);
        if (bAll || bProjectAsks || record.m_bNeedsLayout)
            BuildBarSegments(work, record);
        // A full pass leaves the request standing, so the next partial pass still rebuilds this
        // record and clears it then.
        if (!bAll)
            record.m_bNeedsLayout = 0;
        record.m_nType = GetBarClass(*work, m_pProject);
        record.m_nCritical = work->m_nCritical;
        m_shownWorks.Add(work);
    });
}

// Reads m_shownWorks, so LayOutBarRows must have run for the current rows. A caller that fills
// m_links must rebuild m_linkBoxes afterwards, as both update paths do.
void CGantView::BuildLinks(CGantLinkRecArray& links) const
{
    if (!HasWorks()) {
        links.DeleteAll();
        return;
    }
    BuildGantLinks(*m_pGantDoc, CGantRowLayouter(*m_pGantSetting), *m_pProject->GetTimeScale(), m_shownWorks, links);
}

// Goes from the points of the rows to their index and then to the line chosen through the front
// works. Without works all three results are emptied together, so that none refers to works that
// are gone.
void CGantView::BuildFrontLine()
{
    if (!HasWorks()) {
        m_frontPoints.DeleteAll();
        m_frontPointIndex.Clear();
        m_frontLine.clear();
        return;
    }
    BuildFrontPoints(*m_pGantDoc, CGantRowLayouter(*m_pGantSetting), *m_pProject->GetTimeScale(), m_pProject,
                     m_frontPoints);
    m_frontPointIndex.Rebuild(m_frontPoints);
    CWorkPtrArray front;
    CollectFrontWorks(front);
    m_frontLine = SelectFrontLine(m_frontPoints, front);
}

// Draws the path stored by the last BuildFrontLine; the colour and width are read from the
// settings at each call, so changing them needs no rebuild.
void CGantView::DrawFrontLine(CDC* pDC, int nScrollX, int nScrollY) const
{
    if (m_pPlanSetting == nullptr)
        return;
    DrawFrontLinePath(pDC, m_frontLine, nScrollX, nScrollY, m_pPlanSetting->GetFrontLineColor(),
                      m_pPlanSetting->GetFrontLineWidth());
}

void CGantView::CollectStartWorks(CWorkPtrArray& works) const
{
    if (m_pProject != nullptr)
        ::CollectStartWorks(*m_pProject, works);
}

void CGantView::CollectFrontWorks(CWorkPtrArray& works) const
{
    // Emptied before the project is tested, so a caller without a project gets an empty list and
    // not its old entries.
    works.RemoveAll();
    if (m_pProject != nullptr)
        ::CollectFrontWorks(*m_pProject, works);
}

void CGantView::SetTotalDurationText()
{
    IMainFrameServices* frame = GetMainFrameServices();
    if (frame == nullptr || m_pProject == nullptr)
        return;
    CString text;
    // When the duration cannot be formatted the pane is not written and keeps its text.
    if (FormatTotalDuration(m_pProject->m_planInfo.GetDuration(), m_pProject->GetTimeUnit(), text))
        frame->SetPaneText(5, text);
}

void CGantView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (!HasMainWindow())
        return;
    // Binding comes first because the scroll ranges are measured on the bound project's scale and
    // rows.
    Bind();
    UpdateScrollRanges();
    if (HasWorks()) {
        // The order matters: the links need the shown works from the layout, and the link boxes
        // need the finished links.
        LayOutBarRows(true);
        BuildLinks(m_links);
        m_linkBoxes.Rebuild(m_links);
        BuildFrontLine();
        SetTotalDurationText();
    } else {
        // Nothing drawn may outlive the works it was made from.
        m_shownWorks.Clear();
        m_rowTops.Clear();
        m_links.DeleteAll();
        m_linkBoxes.Clear();
        m_frontPoints.DeleteAll();
        m_frontPointIndex.Clear();
        m_frontLine.clear();
    }
    // Also without works: the bars of the works just deleted must go.
    CView::OnUpdate(pSender, lHint, pHint);
}

void CGantView::OnInitialUpdate()
{
    if (!HasMainWindow())
        return;
    // A drag or hit from before refers to content that may be gone, so both are dropped before the
    // base class runs.
    m_hit = CGantHitInfo();
    m_bDragging = FALSE;
    CNetPlanView::OnInitialUpdate();
    Bind();
    // The origin and both scroll positions return to 0 together; the scroll code later changes
    // them by equal amounts.
    m_ptOrigin = CPoint(0, 0);
    m_nVScrollPos = 0;
    m_nHScrollPos = 0;
    UpdateScrollRanges();
    if (!HasWorks())
        return;
    LayOutBarRows(false);
    // Cleared only after the layout, which reads this flag to decide whether all segments must be
    // rebuilt.
    m_pProject->m_bGantRefresh = FALSE;
    BuildLinks(m_links);
    m_linkBoxes.Rebuild(m_links);
    SetTotalDurationText();
}

int CGantView::GetFirstVisibleRow() const
{
    return m_pGantDoc != nullptr ? GetFirstVisibleGantRow(*m_pGantDoc, m_nVScrollPos) : 0;
}

void CGantView::DrawXorLine(int x1, int y1, int x2, int y2)
{ XorDottedLine(x1, y1, x2, y2); }

// Outlines the rectangle with an XOR pen: drawing it a second time with the same corners restores
// the pixels, which is how the drag code erases it.
void CGantView::DrawXorRect(int x1, int y1, int x2, int y2)
{
    CDC* dc = GetDC();
    if (dc == nullptr)
        return;
    CPen pen(PS_DOT, 1, RGB(255, 255, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    const int oldRop = dc->SetROP2(R2_XORPEN);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y1);
    dc->LineTo(x2, y2);
    dc->LineTo(x1, y2);
    dc->LineTo(x1, y1);
    dc->SetROP2(oldRop);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    // The pen must be out of the device context before its destructor deletes it at the end of the
    // method.
    dc->SelectObject(oldPen);
    ReleaseDC(dc);
}

// Draws two horizontal lines from the drag's origin to the last x and a vertical one closing them
// there. From (100, 50) to x = 140 with offset -8, the lines lie at y 50 and 42 and the closing
// one at x 140. The same call again erases the marks.
void CGantView::DrawXorEdgeMarks(CPoint last, int nOffset)
{
    const CPoint& o = m_ptDragOrigin;
    DrawXorLine(o.x, o.y, last.x, o.y);
    DrawXorLine(o.x, o.y + nOffset, last.x, o.y + nOffset);
    DrawXorLine(last.x, o.y, last.x, o.y + nOffset);
}

// Must run before the window's pixels move, while the figure still lies where it was drawn. The
// origin then follows the content: scrolling by 20 takes it from y 100 to 80.
void CGantView::ShiftDragForVScroll(int nChange)
{
    if (!m_bDragging)
        return;
    const int mode = GetEditMode();
    if (mode == CNetPlanDoc::modeAdd)
        DrawXorLine(m_ptDragOrigin.x, m_ptDragOrigin.y, m_ptDragLast.x, m_ptDragLast.y);
    else if (mode == CNetPlanDoc::modeDelete || mode == CNetPlanDoc::modeFlow)
        DrawXorRect(m_ptDragOrigin.x, m_ptDragOrigin.y, m_ptDragLast.x, m_ptDragLast.y);
    else
        return;
    m_ptDragOrigin.y -= nChange;
    // The figure is off the screen now, so the last point collapses onto the origin; keeping the
    // old one would make the next erase draw a stray figure.
    m_ptDragLast = m_ptDragOrigin;
}

// The sideways counterpart of ShiftDragForVScroll, with one more case: in edit mode the cursor's
// clip rectangle and the hit bar must follow the content as well.
void CGantView::ShiftDragForHScroll(int nChange)
{
    if (!m_bDragging)
        return;
    const int mode = GetEditMode();
    if (mode == CNetPlanDoc::modeAdd) {
        DrawXorLine(m_ptDragOrigin.x, m_ptDragOrigin.y, m_ptDragLast.x, m_ptDragLast.y);
    } else if (mode == CNetPlanDoc::modeDelete || mode == CNetPlanDoc::modeFlow) {
        DrawXorRect(m_ptDragOrigin.x, m_ptDragOrigin.y, m_ptDragLast.x, m_ptDragLast.y);
    } else if (mode == CNetPlanDoc::modeEdit) {
        // Frees the cursor first, so that kinds of hit that set no new clip below are not held by
        // the old one.
        ClipCursor(nullptr);
        CRect client;
        GetClientRect(&client);
        CRect clip = client;
        // From here clip is in screen coordinates, as ClipCursor wants, while client stays in
        // client coordinates for the PtInRect tests.
        ClientToScreen(&clip);
        const CRect& bar = m_hit.rcBar;
        // The cursor may not pass the edge the drag must stay on; that edge
        // moves with the content.
        if (m_hit.nKind == BAR_START_EDGE) {
            DrawXorEdgeMarks(m_ptDragLast, -kEdgeMarkHeight);
            CPoint corner(bar.right, bar.bottom);
            if (client.PtInRect(corner)) {
                ClientToScreen(&corner);
                // rcBar still holds the place before the scroll, so the change is taken off here:
                // a corner at screen x 600 with a scroll of 40 limits the cursor at 560. If the
                // corner lies outside the pane, the whole client area remains the limit.
                clip.right = corner.x - nChange;
            }
            ClipCursor(&clip);
        } else if (m_hit.nKind == BAR_FINISH_EDGE) {
            DrawXorEdgeMarks(m_ptDragLast, kEdgeMarkHeight);
            CPoint corner(bar.left, bar.top);
            if (client.PtInRect(corner)) {
                ClientToScreen(&corner);
                clip.left = corner.x - nChange;
            }
            ClipCursor(&clip);
        } else if (m_hit.nKind == BAR_FRONT_POINT) {
            // The progress marks go too, or the scroll would carry them off
            // as a stray figure; the cursor stays free.
            DrawXorEdgeMarks(m_ptDragLast, kEdgeMarkHeight);
        }
        ::OffsetRect(&m_hit.rcBar, -nChange, 0);
    } else {
        // In other modes no figure was erased, so the drag points must stay untouched too.
        return;
    }
    m_ptDragOrigin.x -= nChange;
    m_ptDragLast = m_ptDragOrigin;
}

void CGantView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CRect client;
    GetClientRect(&client);
    long long wanted = m_nVScrollPos;
    if (m_pGantDoc != nullptr)
        wanted += GetGantRowScrollChange(*m_pGantDoc, nSBCode, static_cast<int>(nPos), m_nVScrollPos, m_nVScrollMax,
                                         client.Height());
    const int newPos = ClampPosition(wanted, m_nVScrollMax);
    // Taken after clamping, so it is the distance really moved; at the end of the range it is 0
    // and nothing is redrawn.
    const int change = newPos - m_nVScrollPos;
    if (change != 0) {
        // The XOR figure has to go before ScrollWindow copies the pixels, or its image would
        // travel along and could not be erased.
        ShiftDragForVScroll(change);
        m_nVScrollPos = newPos;
        SetScrollPos(SB_VERT, newPos, TRUE);
        // What is on the screen must be up to date before it is moved.
        UpdateWindow();
        // Moved only after UpdateWindow, so the pending paint still ran with the old origin.
        m_ptOrigin.y += change;
        // While the move is shorter than the pane, part of the picture can be reused. In a pane
        // 400 high, a change of 60 shifts it up by 60 and leaves 340 to 400 to paint; a change of
        // -60 leaves 0 to 61. A longer move leaves nothing to keep.
        if (std::abs(change) < client.Height()) {
            ScrollWindow(0, -change);
            CRect strip = client;
            if (change > 0)
                strip.top = client.bottom - change;
            else
                strip.bottom = client.top - change + 1;
            InvalidateRect(&strip, FALSE);
        } else {
            Invalidate(TRUE);
        }
    }
    CNetPlanView::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CGantView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Held in 64 bits so that adding a step near the int limits cannot wrap before the clamp.
    long long wanted = m_nHScrollPos;
    switch (nSBCode) {
    case SB_LINELEFT:
        wanted -= m_nHLineStep;
        break;
    case SB_LINERIGHT:
        wanted += m_nHLineStep;
        break;
    case SB_PAGELEFT:
        wanted -= m_nHPageStep;
        break;
    case SB_PAGERIGHT:
        wanted += m_nHPageStep;
        break;
    case SB_THUMBPOSITION:
        // The cast back to int restores the sign of a position sent as unsigned: OnScrollToRow may
        // ask for -20, which the clamp then turns into 0.
        wanted = static_cast<int>(nPos);
        break;
    case SB_LEFT:
        wanted = 0;
        break;
    case SB_RIGHT:
        wanted = m_nHScrollMax;
        break;
    default:
        break;
    }
    const int newPos = ClampPosition(wanted, m_nHScrollMax);
    const int change = newPos - m_nHScrollPos;
    if (change != 0) {
        // Same order as in OnVScroll: erase the drag figure, paint what is pending, then move the
        // origin and the pixels.
        ShiftDragForHScroll(change);
        m_nHScrollPos = newPos;
        SetScrollPos(SB_HORZ, newPos, TRUE);
        UpdateWindow();
        m_ptOrigin.x += change;
        CRect client;
        GetClientRect(&client);
        if (std::abs(change) < client.Width()) {
            ScrollWindow(-change, 0);
            CRect strip = client;
            if (change > 0)
                strip.left = client.right - change;
            else
                strip.right = client.left - change;
            InvalidateRect(&strip, FALSE);
        } else {
            Invalidate(TRUE);
        }
        // The calendar views are told only when the chart really moved, after its new position is
        // stored.
        if (auto* doc = dynamic_cast<CNetPlanDoc*>(GetDocument()))
            doc->UpdateCalendarViews(nullptr);
    }
    CNetPlanView::OnHScroll(nSBCode, nPos, pScrollBar);
}

// lParam is a display row index. The range is checked before it is narrowed to int, so a large
// value cannot wrap onto a valid row. Rows that are not work rows, sub-project rows included, are
// ignored.
LRESULT CGantView::OnScrollToRow(WPARAM, LPARAM lParam)
{
    if (m_pGantDoc == nullptr || m_pProject == nullptr || m_pProject->GetTimeScale() == nullptr || lParam < 0 ||
        lParam > INT_MAX)
        return 0;
    const CSuperNode* row = m_pGantDoc->GetRow(static_cast<int>(lParam));
    if (row == nullptr || row->GetKind() != CSuperNode::kindWork || row->GetWork() == nullptr)
        return 0;
    const long long x =
        static_cast<long long>(m_pProject->GetTimeScale()->DateToX(row->GetWork()->m_time.m_dtEarlyStart, FALSE)) -
        kScrollToRowMargin;
    // Only the lower end needs a limit, as subtracting the margin from an int cannot exceed the
    // largest one. A work starting at x 30 gives -20.
    const int pos = static_cast<int>(std::max<long long>(x, INT_MIN));
    // Through the splitter, so that every pane of the column scrolls with
    // the chart; the chart takes a position left of 0 as 0.
    CSplitterWnd* splitter = AfxGetParentSplitter(this);
    CScrollBar* bar = GetScrollBarCtrl(SB_HORZ);
    // Without a splitter or a shared bar the chart sends itself the same scroll code, so both ways
    // end in a thumb position.
    if (splitter != nullptr && bar != nullptr)
        splitter->OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(pos), bar);
    else
        SendMessage(WM_HSCROLL, MakeScrollWParam(SB_THUMBPOSITION, pos), 0);
    return 0;
}
