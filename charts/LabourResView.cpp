/*
 * Draws a step curve of labour over the project's time scale, with an amount axis, a title and a
 * line at the last node, and lets the user drag out a date range. Refresh binds the project, sizes
 * the drawing and computes the curve; OnDraw computes it again when a stamp of its inputs has
 * changed, then passes through DrawLabour to the scale and the curve. A drag runs from press
 * through moves to release, where its dates go to the project. Its points are client pixels and
 * m_ptOrigin turns them into drawing pixels, so a scroll must shift both together.
 */
#include "charts/LabourResView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "charts/LabourCurveOutline.h"
#include "charts/LabourScale.h"
#include "engine/Prefetch.h"
#include "model/Calendar.h"
#include "model/LabourCurveSetting.h"
#include "model/NetPlanDoc.h"
#include "model/Node.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/SplitterWnd.h"
#include "platform/ui/WinApp.h"
#include "viewkit/OffscreenDC.h"

IMPLEMENT_DYNCREATE(CLabourResView, CNetPlanView)

namespace {

// The page of the shared bar.
constexpr int kBarPage = 30;
// Room above the scale's top and below the pane's top for the arrowhead.
constexpr int kScaleHeadroom = 25;
// Ticks and their labels need a pane taller than this.
constexpr int kLeastTickBottom = 40;
constexpr int kArrowheadLength = 12;
constexpr int kArrowheadHalfWidth = 3;
// The tip stands this far above the pointer.
constexpr int kTipRise = 45;
// Corners this far outside the clip box are still drawn, for the pen's width.
constexpr int kCornerMargin = 2;
// A hatch pattern repeats every 8 pixels.
constexpr int kHatchSize = 8;
// Half a second in days, so that whole hours are counted whole.
constexpr double kHalfSecond = 5.787037e-6;

constexpr COLORREF kEndLineColour = RGB(255, 0, 0);
// Drawn with XOR: over white this leaves RGB(0, 0, 255), so the rectangle shows blue there.
constexpr COLORREF kTrackColour = RGB(255, 255, 0);

// While the program starts or shuts down there is no main window, and the
// pane stays as it is. The main frame's services stand for it where a test
// hosts the pane without a program around it.
bool HasMainWindow()
{
    return AfxGetMainWnd() != nullptr || GetMainFrameServices() != nullptr;
}

int WholeHours(const COleDateTimeSpan& span)
{
    // Truncation alone would turn 7 hours held as 6.9999999 into 6; the small addition lifts the
    // product past 7 first.
    return static_cast<int>(std::trunc(span.GetTotalDays() * 24 + kHalfSecond));
}

const char* DateFormat(int nTimeUnit)
{
    return nTimeUnit == 0 ? "%Y-%m-%d-%H" : "%Y-%m-%d";
}

// Shifted copies of the stamp join each step, so the order of the values counts as well as the
// values. The unsigned sums wrap by definition.
std::uint64_t Mix(std::uint64_t stamp, std::uint64_t value)
{
    // One step of a multiplicative hash a word at a time.
    stamp ^= value + 0x9E3779B97F4A7C15ull + (stamp << 6) + (stamp >> 2);
    return stamp;
}

// The bit pattern rather than a rounded number, so that a date moved by the smallest amount still
// changes the stamp.
std::uint64_t Bits(double value)
{
    std::uint64_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

} // namespace

CLabourResView::CLabourResView() = default;
CLabourResView::~CLabourResView() = default;

BOOL CLabourResView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                            CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // Set before the window exists, so that messages sent during its creation find them. Whatever
    // they held earlier is overwritten: a frame that wants other values must set them after
    // Create.
    m_bOwnCaption = 1;
    m_bInGantFrame = 0;
    // The tip belongs to the pane's window, so the window comes first; a
    // pane that could not be made is gone already.
    if (!CNetPlanView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    m_tip.Create(this);
    return TRUE;
}

// Both pointers lead into the document's own project and are null without a CNetPlanDoc. Refresh
// and the mouse handlers bind again before they use them.
void CLabourResView::BindProject()
{
    auto* doc = dynamic_cast<CNetPlanDoc*>(GetDocument());
    m_pProject = doc != nullptr ? &doc->GetProject() : nullptr;
    m_pSetting = m_pProject != nullptr ? &m_pProject->m_planSetting : nullptr;
}

// The condition for NodeX, DrawLabour and DragDates, which use the end nodes and the time scale
// without testing them. The project is tested first because the other tests read through it.
bool CLabourResView::HasNetwork() const
{
    return m_pProject != nullptr && m_pProject->m_pFirstNode != nullptr && m_pProject->m_pLastNode != nullptr &&
           m_pProject->m_arrFlatWorks.GetSize() != 0 && m_pProject->GetTimeScale() != nullptr;
}

const CLabourCurveSetting* CLabourResView::GetLabourSetting() const
{
    return m_pProject != nullptr ? &m_pProject->m_planSetting.m_labourCurveSetting : nullptr;
}

const CLabourResLineArray* CLabourResView::GetShownList() const
{
    if (m_pProject == nullptr)
        return nullptr;
    // Mode 0 shows the ranges, and it is also the one mode in which CanDragRange lets a new range
    // be dragged.
    return GetLabourSetting()->m_nDrawMode == 0 ? &m_pProject->m_arrLabourRanges : &m_pProject->m_arrLabourCurve;
}

bool CLabourResView::CanDragRange() const
{
    if (!HasNetwork() || GetLabourSetting()->m_nDrawMode != 0)
        return false;
    const auto* doc = dynamic_cast<const CNetPlanDoc*>(GetDocument());
    const int mode = doc != nullptr ? doc->GetEditMode() : CNetPlanDoc::modeView;
    // Relies on the order of the document's mode values: a mode numbered above modeFlow rules out
    // dragging.
    return mode >= 0 && mode <= CNetPlanDoc::modeFlow;
}

int CLabourResView::NodeX(const CNode* pNode) const
{
    // Nodes stand where the arrow diagram placed them, with extension widths
    // when it staggers; a pane without them places the date itself.
    const BOOL stagger = m_pProject->m_planSetting.m_arrowSetting.GetStaggerNodes() != 0;
    // The stored x fits when this pane and the arrow diagram agree on extension widths. They
    // differ in the bar-chart frame with staggering on: the pane then has m_bUseExtends 0, and the
    // node's date is placed without extensions.
    if ((m_bUseExtends != 0) == (stagger != FALSE))
        return pNode->m_nX;
    return m_pProject->GetTimeScale()->DateToX(pNode->m_dtEvent, m_bUseExtends);
}

// Runs at every screen or print draw, so it costs one pass over the works and no more. An input
// that ComputeLabourCurve newly comes to read must be mixed in here too, or a change to it would
// leave the old curve standing until the next update.
std::uint64_t CLabourResView::CurveSourceStamp() const
{
    // What the computation reads: the scale's placing of dates, and every
    // work's early dates and labour in flat order.
    std::uint64_t stamp = 0xCBF29CE484222325ull;
    const CCalendar* scale = m_pProject->GetTimeScale();
    if (scale != nullptr) {
        stamp = Mix(stamp, static_cast<std::uint64_t>(scale->GetUnit()));
        stamp = Mix(stamp, static_cast<std::uint64_t>(scale->GetUnitWidth()));
        // The date at x 0 stands for the scale's start, so a shifted scale changes the stamp even
        // when unit and width stay the same.
        stamp = Mix(stamp, Bits(scale->XToDate(0, FALSE).m_dt));
    }
    const CWorkPtrArray& works = m_pProject->m_arrFlatWorks;
    stamp = Mix(stamp, static_cast<std::uint64_t>(works.GetSize()));
    const INT_PTR count = works.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        // The bound keeps the look-ahead inside the array; the last kAhead works are read without
        // a prefetch of their own.
        const CWork* ahead = i + Prefetch::kAhead < count ? works.GetAt(i + Prefetch::kAhead) : nullptr;
        if (ahead != nullptr) {
            Prefetch::Read(&ahead->m_time.m_dtEarlyStart);
            Prefetch::Read(&ahead->m_time.m_dtEarlyFinish);
            Prefetch::Read(&ahead->m_nLabour);
        }
        const CWork* work = works.GetAt(i);
        // The address goes in before the null test, so a replaced work and an empty slot both
        // leave their mark.
        stamp = Mix(stamp, reinterpret_cast<std::uintptr_t>(work));
        if (work == nullptr)
            continue;
        stamp = Mix(stamp, Bits(work->m_time.m_dtEarlyStart.m_dt));
        stamp = Mix(stamp, Bits(work->m_time.m_dtEarlyFinish.m_dt));
        stamp = Mix(stamp, static_cast<std::uint64_t>(static_cast<std::int64_t>(work->GetLabour())));
    }
    return stamp;
}

void CLabourResView::ComputeCurve()
{
    m_pProject->ComputeLabourCurve();
    // Taken after the computation, so that anything the computation itself changes in these inputs
    // is already covered and does not set off another one at the next paint. Needs a bound
    // project.
    m_nCurveStamp = CurveSourceStamp();
    m_bCurveComputed = true;
    ++m_nCurveComputations;
}

// The height is the pane's own, so the drawing always fits it vertically; the width is 0 without a
// time scale.
CSize CLabourResView::GetDrawingSize()
{
    CRect client;
    GetClientRect(&client);
    const CCalendar* scale = m_pProject != nullptr ? m_pProject->GetTimeScale() : nullptr;
    return CSize(scale != nullptr ? scale->GetScaleSize(m_bUseExtends).cx : 0, client.Height());
}

// The steps depend on each other: the project decides m_bUseExtends, and that decides the width of
// the scale and with it the scroll range. Without a project the former sizes and curve state stay.
void CLabourResView::Refresh()
{
    BindProject();
    if (m_pProject == nullptr)
        return;
    // Inside the bar-chart frame extension widths are never used; elsewhere the pane follows the
    // staggering of the arrow diagram.
    m_bUseExtends = m_bInGantFrame ? 0 : (m_pProject->m_planSetting.m_arrowSetting.GetStaggerNodes() != 0 ? 1 : 0);
    m_sizeDrawing = GetDrawingSize();
    m_nHScrollMax = m_sizeDrawing.cx;
    if (CScrollBar* bar = GetScrollBarCtrl(SB_HORZ)) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = m_sizeDrawing.cx;
        info.nPage = kBarPage;
        bar->SetScrollInfo(&info, TRUE);
    }
    ComputeCurve();
}

void CLabourResView::OnInitialUpdate()
{
    CNetPlanView::OnInitialUpdate();
    m_bTracking = FALSE;
    Refresh();
}

void CLabourResView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // The hint is not looked at. CView's handler comes after the refresh and invalidates the
    // window, so the next paint shows the new curve.
    Refresh();
    CView::OnUpdate(pSender, lHint, pHint);
}

void CLabourResView::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || !HasMainWindow() || m_pProject == nullptr)
        return;
    m_pCurve = &m_pProject->m_arrLabourCurve;
    m_pRanges = &m_pProject->m_arrLabourRanges;
    m_pWorks = &m_pProject->m_arrFlatWorks;
    // Catches works or a scale changed since the last update, without computing the curve for
    // every strip a scroll uncovers.
    if (!m_bCurveComputed || CurveSourceStamp() != m_nCurveStamp)
        ComputeCurve();
    // Passed on at every draw, so the first screen paint after printing switches it back.
    if (IMainFrameServices* frame = GetMainFrameServices())
        frame->SetNoContextMenu(pDC->IsPrinting());
    // A printer gets the drawing straight from the origin (0, 0); the screen goes through a buffer
    // and is shifted by the scroll position.
    if (pDC->IsPrinting()) {
        DrawLabour(pDC, 0, 0);
    } else {
        COffscreenDC dc(pDC);
        DrawLabour(&dc, m_ptOrigin.x, m_ptOrigin.y);
    }
}

void CLabourResView::DrawLabour(CDC* pDC, int nOriginX, int nOriginY)
{
    if (!HasNetwork())
        return;
    const CLabourCurveSetting& setting = *GetLabourSetting();
    // On the screen the whole client area counts and not the clip box: the scale's height follows
    // from it, and a narrow strip painted alone must match the rest of the pane.
    CRect area;
    if (pDC->IsPrinting())
        pDC->GetClipBox(&area);
    else
        GetClientRect(&area);
    const int axisX = NodeX(m_pProject->m_pFirstNode) - nOriginX;
    const int endX = NodeX(m_pProject->m_pLastNode) - nOriginX;

    CPen axisPen(PS_SOLID, 1, setting.m_crAxis);
    CPen* oldPen = pDC->SelectObject(&axisPen);
    pDC->MoveTo(axisX, area.top);
    pDC->LineTo(axisX, area.bottom);
    CPen endPen(PS_SOLID, 1, kEndLineColour);
    pDC->SelectObject(&endPen);
    pDC->MoveTo(endX, area.top);
    pDC->LineTo(endX, area.bottom);
    // The context gets its own pen back because the pens made here are destroyed at the end of the
    // function, and a GDI object should not be selected when it is deleted.
    pDC->SelectObject(oldPen);

    DrawCurve(pDC, nOriginX, nOriginY, axisX, area.top, area.bottom);

    // The arrowhead comes after the curve so that the filled area cannot cover it. With the axis
    // at 100 and the top at 0 its corners are (100, 0), (97, 12) and (103, 12).
    CPen headPen(PS_SOLID, 1, setting.m_crAxis);
    CBrush headBrush(setting.m_crAxis);
    oldPen = pDC->SelectObject(&headPen);
    CBrush* oldBrush = pDC->SelectObject(&headBrush);
    pDC->BeginPath();
    pDC->MoveTo(axisX, area.top);
    pDC->LineTo(axisX - kArrowheadHalfWidth, area.top + kArrowheadLength);
    pDC->LineTo(axisX + kArrowheadHalfWidth, area.top + kArrowheadLength);
    pDC->LineTo(axisX, area.top);
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// Gives 0 for a missing or empty list and for one without positive amounts; DrawCurve then stops
// after the scale.
int CLabourResView::GetMaxAmount() const
{
    int most = 0;
    if (const CLabourResLineArray* list = GetShownList()) {
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
            if (const CLabourResLine* record = list->GetAt(i))
                most = std::max(most, record->m_nAmount);
    }
    return most;
}

// The screen and the printer follow different rules: on paper the print settings of the frame in
// question decide, and the title appears when the table or row flag there is off.
BOOL CLabourResView::IsTitleShown(CDC* pDC) const
{
    if (!pDC->IsPrinting())
        return m_bOwnCaption && !m_bInGantFrame;
    if (m_bInGantFrame)
        return !m_pProject->m_gantPrintSetting.m_bPrintTable;
    return m_bOwnCaption || !m_pProject->m_scaleArrowPrintSetting.m_bPrintRowFlag;
}

void CLabourResView::DrawTitle(CDC* pDC, const CRect& area, int nOriginX, int nOriginY)
{
    const CLabourCurveSetting& setting = *GetLabourSetting();
    // A column as narrow as one character, so that the characters stand one
    // under the other.
    CRect column = area;
    // Character heights in a LOGFONT are negative, so a height of -16 gives a right edge of 24.
    // After the shift by 7 a column that began at 0 spans 7 to 31.
    column.right = 8 - setting.m_lfTitle.lfHeight;
    column.OffsetRect(7, 0);
    // The title moves with the scroll origin, since ScrollWindow also moves its pixels already on
    // the screen.
    if (!pDC->IsPrinting())
        column.OffsetRect(-nOriginX, -nOriginY);
    CRect text = column;
    text.DeflateRect(1, 1);
    CRect measured = column;
    pDC->DrawText(setting.m_strTitle, &measured, DT_CALCRECT | DT_WORDBREAK | DT_END_ELLIPSIS);
    text.DeflateRect(1, 1);
    // Centres the text by half the room left over: a column 300 high and a text 100 high move it
    // down by 100.
    text.OffsetRect(0, (column.Height() - measured.Height()) / 2);
    pDC->DrawText(setting.m_strTitle, &text, DT_WORDBREAK | DT_CENTER);
}

// Draws the unit, the title and the ticks, and returns the point on the axis where the largest
// amount stands. DrawCurve builds the outline from that y, which keeps curve and ticks on one
// scale. The y stays 0 when the scale's top is 0.
CPoint CLabourResView::DrawScale(CDC* pDC, int nAxisX, int nTop, int nBottom, int nMaxAmount)
{
    CPoint most(nAxisX, 0);
    const CLabourCurveSetting& setting = *GetLabourSetting();
    CFont font;
    font.CreateFontIndirect(&setting.m_lfTitle);
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColour = pDC->SetTextColor(setting.m_crTitle);

    // The unit ends 5 pixels left of the axis.
    const CString unit = "人";
    // This rectangle is for measuring; the unit is then placed by its measured width so that its
    // right edge is fixed.
    CRect label(nAxisX - 5, nTop, nAxisX + 5, nTop);
    pDC->DrawText(unit, &label, DT_CALCRECT | DT_WORDBREAK);
    const int labelWidth = label.Width();
    const int labelHeight = label.Height();
    label = CRect(nAxisX - 5 - labelWidth, nTop + 5, nAxisX - 5, nTop + 5 + labelHeight);
    pDC->DrawText(unit, &label, DT_WORDBREAK);

    if (IsTitleShown(pDC)) {
        CRect area;
        if (pDC->IsPrinting())
            pDC->GetClipBox(&area);
        else
            GetClientRect(&area);
        DrawTitle(pDC, area, m_ptOrigin.x, m_ptOrigin.y);
    }

    const int height = nBottom - nTop - kScaleHeadroom;
    const int scaleTop = GetLabourScaleTop(nMaxAmount);
    // Whole division: a scale top below kLabourTickCount gives a step of 0, and the ticks are then
    // drawn without numbers.
    const int step = scaleTop / kLabourTickCount;
    // With a pane from 0 to 225 the height is 200; an amount of 30 under a scale top of 40 would
    // stand at 225 - 150 = 75. The product is formed in 64 bits so that a large amount cannot
    // overflow it.
    if (scaleTop > 0)
        most.y = nBottom - static_cast<int>(static_cast<double>(static_cast<long long>(height) * nMaxAmount) / scaleTop);

    if (nBottom > kLeastTickBottom) {
        CPen pen(PS_SOLID, 1, setting.m_crAxis);
        CPen* oldPen = pDC->SelectObject(&pen);
        for (int k = 1; k <= kLabourTickCount; ++k) {
            // The last tick lies at nBottom - height, which is kScaleHeadroom below the pane's top
            // and leaves the arrowhead free.
            const int y = nBottom - static_cast<int>(k * height / static_cast<double>(kLabourTickCount));
            pDC->MoveTo(nAxisX, y);
            pDC->LineTo(nAxisX - 4, y);
            const int value = step * k;
            if (value == 0)
                continue;
            CString number;
            number.Format("%d", value);
            CRect box(nAxisX - 5, y, nAxisX, y);
            pDC->DrawText(number, &box, DT_CALCRECT | DT_WORDBREAK);
            const int width = box.Width();
            // The number ends 5 pixels left of the axis and starts 5 above its tick. The measured
            // height is still read from the old box, as the new one is complete before it is
            // assigned.
            box = CRect(nAxisX - 5 - width, y - 5, nAxisX - 5, y - 5 + box.Height());
            pDC->DrawText(number, &box, DT_WORDBREAK);
        }
        pDC->SelectObject(oldPen);
    }
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(oldFont);
    return most;
}

void CLabourResView::DrawCurve(CDC* pDC, int nOriginX, int nOriginY, int nAxisX, int nTop, int nBottom)
{
    const int most = GetMaxAmount();
    // The scale is drawn before the test for an empty list, so a project without labour still
    // shows its axis marks and title.
    const CPoint top = DrawScale(pDC, nAxisX, nTop, nBottom, most);
    const CLabourResLineArray* list = GetShownList();
    if (list == nullptr || list->GetSize() == 0 || most == 0)
        return;
    const CLabourCurveSetting& setting = *GetLabourSetting();
    CLabourCurveFrame frame;
    frame.pScale = m_pProject->GetTimeScale();
    frame.bUseExtends = m_bUseExtends;
    frame.nOriginX = nOriginX;
    frame.nAxisX = nAxisX;
    frame.nBottom = nBottom;
    frame.nTopY = top.y;
    frame.nMaxAmount = most;
    std::vector<CPoint> outline = BuildLabourCurveOutline(*list, frame);
    CRect clip;
    pDC->GetClipBox(&clip);
    // Leaves GDI fewer edges to stroke when a narrow strip is painted from a long curve.
    DropHiddenCorners(outline, clip.left - kCornerMargin, clip.right + kCornerMargin);

    // The hatch is tried when filling is on; if it is off or the brush cannot be made, the area is
    // painted white rather than left open.
    CBrush fill;
    if (!setting.m_bFill || !fill.CreateHatchBrush(setting.m_nFillPattern, setting.m_crFill))
        fill.CreateStockObject(WHITE_BRUSH);
    CPen pen(PS_SOLID, 1, setting.m_crCurve);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&fill);
    // The hatch is laid from the drawing's origin, so that it moves with
    // the curve when the pane scrolls and a strip painted later fits it.
    CPoint anchor(-nOriginX, -nOriginY);
    pDC->LPtoDP(&anchor);
    // The remainder of a negative number is negative in C++, hence the second step: an anchor of
    // -13 gives -5, then 3, which lies in the range 0 to 7.
    const CPoint oldAnchor =
        pDC->SetBrushOrg(((anchor.x % kHatchSize) + kHatchSize) % kHatchSize,
                         ((anchor.y % kHatchSize) + kHatchSize) % kHatchSize);
    pDC->BeginPath();
    // The outline has corners here: the list is not empty, the largest amount is above 0,
    // HasNetwork vouched for the scale, and DropHiddenCorners keeps the first and last corner.
    pDC->MoveTo(outline.front());
    for (size_t i = 1; i < outline.size(); ++i)
        pDC->LineTo(outline[i]);
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    pDC->SetBrushOrg(oldAnchor);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// Takes client pixels and draws straight on the window with XOR, so a second call with the same
// corners removes the rectangle. Each caller must therefore erase with the corners last drawn.
void CLabourResView::DrawTrackRect(int x1, int y1, int x2, int y2)
{
    CDC* dc = GetDC();
    if (dc == nullptr)
        return;
    CPen pen(PS_DOT, 1, kTrackColour);
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_XORPEN);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y1);
    dc->LineTo(x2, y2);
    dc->LineTo(x1, y2);
    dc->LineTo(x1, y1);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
    ReleaseDC(dc);
}

// Gives the dates under the press and the pointer in ascending order, whichever way the drag went;
// the same x gives the same date twice. Needs a project with a time scale.
void CLabourResView::DragDates(int x, COleDateTime& start, COleDateTime& end) const
{
    const CCalendar* scale = m_pProject->GetTimeScale();
    const long long pressX = static_cast<long long>(m_ptPress.x) + m_ptOrigin.x;
    const long long pointerX = static_cast<long long>(x) + m_ptOrigin.x;
    // The sums are made in 64 bits and brought back into the range of int before the cast.
    const COleDateTime a = scale->XToDate(static_cast<int>(std::clamp<long long>(pressX, INT_MIN, INT_MAX)), m_bUseExtends);
    const COleDateTime b =
        scale->XToDate(static_cast<int>(std::clamp<long long>(pointerX, INT_MIN, INT_MAX)), m_bUseExtends);
    if (pointerX < pressX) {
        start = b;
        end = a;
    } else if (pointerX > pressX) {
        start = a;
        end = b;
    } else {
        start = end = a;
    }
}

// Shows drawing pixels: a pointer at 120 with the origin at 300 reads 420. With a time unit other
// than 0 or 1 the pane keeps its former text.
void CLabourResView::ShowStatus(CPoint point)
{
    IMainFrameServices* frame = GetMainFrameServices();
    const CCalendar* scale = m_pProject->GetTimeScale();
    if (frame == nullptr || scale == nullptr)
        return;
    const int x = point.x + m_ptOrigin.x;
    const int y = point.y + m_ptOrigin.y;
    const COleDateTime date = scale->XToDate(x, m_bUseExtends);
    CString text;
    text.Format("位置X:%d,Y:%d", x, y);
    const int unit = m_pProject->GetTimeUnit();
    if (unit == 1) {
        text += date.Format(" 时间:%Y-%m-%d");
    } else if (unit == 0) {
        text += date.Format(" 时间:%Y-%m-%d");
        text += date.Format("-%H");
    } else {
        return;
    }
    frame->SetPaneText(0, text);
}

// DragDates reads the time scale, so callers test HasNetwork first. Unit 0 gives the duration in
// whole hours, other units in whole days.
void CLabourResView::ShowDragTip(CPoint point)
{
    COleDateTime start;
    COleDateTime end;
    DragDates(point.x, start, end);
    const COleDateTimeSpan span = m_pProject->CountWorkingTime("1", start, end);
    if (span.GetDays() == 0)
        end = start;
    const int unit = m_pProject->GetTimeUnit();
    CString duration;
    if (unit == 0)
        duration.Format("%d小时", WholeHours(span));
    else
        duration.Format("%d天", static_cast<int>(span.GetDays()));
    m_tip.SetTexts("开始时间", "结束时间", "计划时间", start.Format(DateFormat(unit)), end.Format(DateFormat(unit)),
                   duration);
    m_tip.Show(CPoint(point.x, point.y - kTipRise));
    m_tip.Invalidate();
}

// Scrolls one line per mouse move while the pointer is at the edge: in a pane 400 wide, from x 399
// on the right and up to x 1 on the left.
void CLabourResView::AutoScroll(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    UINT code = 0;
    if (point.x > client.right - 2)
        code = SB_LINERIGHT;
    else if (point.x < client.left + 2)
        code = SB_LINELEFT;
    else
        return;
    CSplitterWnd* splitter = AfxGetParentSplitter(this);
    CScrollBar* bar = GetScrollBarCtrl(SB_HORZ);
    // Through the splitter the panes that share the bar move together; a pane without one sends
    // the scroll to itself.
    if (splitter != nullptr && bar != nullptr)
        splitter->OnHScroll(code, static_cast<UINT>(bar->GetScrollPos()), bar);
    else
        SendMessage(WM_HSCROLL, MakeScrollWParam(code, 0), 0);
}

void CLabourResView::OnMouseMove(UINT nFlags, CPoint point)
{
    BindProject();
    if (m_pProject == nullptr) {
        CNetPlanView::OnMouseMove(nFlags, point);
        return;
    }
    ShowStatus(point);
    // The flags are compared exactly, so the rectangle stands still while Shift, Ctrl or another
    // button is held as well.
    if (nFlags == MK_LBUTTON && m_bTracking && HasNetwork()) {
        DrawTrackRect(m_ptPress.x, m_ptPress.y, m_ptCurrent.x, m_ptCurrent.y);
        DrawTrackRect(m_ptPress.x, m_ptPress.y, point.x, point.y);
        ShowDragTip(point);
        // Must be stored before the scroll: OnHScroll erases the rectangle at m_ptCurrent, which
        // has to be the one now on the screen.
        m_ptCurrent = point;
        AutoScroll(point);
    }
    CNetPlanView::OnMouseMove(nFlags, point);
}

void CLabourResView::OnLButtonDown(UINT nFlags, CPoint point)
{
    BindProject();
    if (CanDragRange()) {
        m_bTracking = TRUE;
        m_ptPress = point;
        // With both corners equal, the first erase in OnMouseMove is a rectangle of no size and
        // draws nothing.
        m_ptCurrent = point;
        CRect clip;
        GetClientRect(&clip);
        // ClipCursor takes screen coordinates. The cursor can then reach the edge strips of
        // AutoScroll but not leave the pane, and the capture brings the release here.
        ClientToScreen(&clip);
        ClipCursor(&clip);
        SetCapture();
    }
    CNetPlanView::OnLButtonDown(nFlags, point);
}

void CLabourResView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        CNetPlanView::OnLButtonUp(nFlags, point);
        return;
    }
    // Mouse and cursor are given back before anything else, whatever becomes of the range. The
    // rectangle is erased at its last drawn corner, not at the point of release.
    ReleaseCapture();
    ClipCursor(nullptr);
    DrawTrackRect(m_ptPress.x, m_ptPress.y, m_ptCurrent.x, m_ptCurrent.y);
    m_bTracking = FALSE;
    m_tip.Hide();
    BindProject();
    if (HasNetwork()) {
        COleDateTime start;
        COleDateTime end;
        DragDates(point.x, start, end);
        // Counted from the dates as dragged, before they are limited to the network; further down
        // it decides whether a range is entered.
        COleDateTimeSpan span = m_pProject->CountWorkingTime("1", start, end);
        const COleDateTime first = m_pProject->m_pFirstNode->m_dtEvent;
        const COleDateTime last = m_pProject->m_pLastNode->m_dtEvent;
        // Limits the range to the time between the first and last node. With nodes on days 10 and
        // 40, a drag from 35 to 50 becomes 35 to 40, while one from 5 to 8 lies wholly outside and
        // has its span set to 0.
        if (start < first)
            start = first;
        if (end > last)
            end = last;
        if (end < first)
            span = COleDateTimeSpan(0.0);
        if (start > last)
            span = COleDateTimeSpan(0.0);
        // The first range starts at the plan's start, wherever the drag began.
        if (m_pProject->m_arrLabourRanges.GetSize() == 0)
            start = m_pProject->m_planInfo.GetPlanStart();
        // The shortest range is a whole day when the unit is 1 and a whole hour otherwise, so a
        // mere click enters nothing.
        const bool positive = m_pProject->GetTimeUnit() == 1 ? span.GetDays() >= 1 : WholeHours(span) >= 1;
        if (positive)
            m_pProject->EnterLabourRange(start, end, 0);
    }
    // Done even when no range was entered, and after EnterLabourRange so that the views see the
    // new one.
    if (auto* doc = dynamic_cast<CNetPlanDoc*>(GetDocument()))
        doc->RefreshTimeScaleViews(nullptr);
    CNetPlanView::OnLButtonUp(nFlags, point);
}

// Works out the wanted move, limits it to the scroll range, and moves the pixels, the origin and a
// running drag by what is left. At position 95 of 100 a line step of 10 moves by 5.
void CLabourResView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    long long change = 0;
    switch (nSBCode) {
    case SB_LINELEFT:
        change = -m_nHLineStep;
        break;
    case SB_LINERIGHT:
        change = m_nHLineStep;
        break;
    case SB_PAGELEFT:
        change = -m_nHPageStep;
        break;
    case SB_PAGERIGHT:
        change = m_nHPageStep;
        break;
    case SB_THUMBPOSITION:
        change = static_cast<long long>(static_cast<int>(nPos)) - m_nHScrollPos;
        break;
    case SB_LEFT:
        change = -static_cast<long long>(m_nHScrollPos);
        break;
    case SB_RIGHT:
        change = static_cast<long long>(m_nHScrollMax) - m_nHScrollPos;
        break;
    default:
        // Thumb tracking and the end of a scroll: no move.
        break;
    }
    // The upper bound is kept at 0 or more because std::clamp requires it not to lie below the
    // lower one.
    const int newPos = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(m_nHScrollPos) + change, 0, std::max(0, m_nHScrollMax)));
    const int delta = newPos - m_nHScrollPos;
    if (delta != 0) {
        // The rectangle is erased before the pixels move. The press point shifts against the
        // origin, so its date stays: 100 + 0 becomes 90 + 10 after a move of 10. The next mouse
        // move draws the rectangle afresh.
        if (m_bTracking) {
            DrawTrackRect(m_ptPress.x, m_ptPress.y, m_ptCurrent.x, m_ptCurrent.y);
            m_ptPress.x -= delta;
            m_ptCurrent = m_ptPress;
        }
        m_nHScrollPos = newPos;
        SetScrollPos(SB_HORZ, newPos, TRUE);
        // What is shown must be on the screen before it is moved.
        UpdateWindow();
        // Changed after UpdateWindow, so that the pending paint still used the old origin and its
        // pixels are moved along with the rest.
        m_ptOrigin.x += delta;
        CRect client;
        GetClientRect(&client);
        // After a move of a full width or more nothing shown can be reused.
        if (std::abs(static_cast<long long>(delta)) >= client.Width()) {
            Invalidate(TRUE);
        } else {
            ScrollWindow(-delta, 0);
            // The strip uncovered by the move: in a pane 400 wide a move of 30 repaints 370 to
            // 400, a move of -30 repaints 0 to 30.
            CRect strip = client;
            if (delta > 0)
                strip.left = client.right - delta;
            else
                strip.right = client.left - delta;
            InvalidateRect(&strip, FALSE);
        }
    }
    CNetPlanView::OnHScroll(nSBCode, nPos, pScrollBar);
}
