// What the time-scaled diagram shows as the pointer moves: its position,
// date and the work under it in the status bar, and while a gesture runs
// the figures drawn in XOR, the tip's live figures and scrolling at the
// view's edges. Nothing here changes the project.

#include <algorithm>
#include <climits>

#include "diagrams/ScaleArrowView.h"
#include "dialogs/SpanInUnit.h"
#include "model/Calendar.h"
#include "model/NetPlanDoc.h"
#include "model/Work.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/Messages.h"

namespace {

// The tip of an add drag stands this far above the cursor.
constexpr int kAddTipRise = 45;
// Within this many pixels of an edge a drag scrolls the view.
constexpr int kAutoScrollMargin = 2;

// A time unit of 1 means days; any other value is handled as hours by the helpers below.
bool IsDayUnit(const CBaseProject& project) { return project.GetTimeUnit() == 1; }

COleDateTimeSpan OneUnit(const CBaseProject& project)
{
    return IsDayUnit(project) ? COleDateTimeSpan(1.0) : COleDateTimeSpan(0, 1, 0, 0);
}

CString TipDate(const COleDateTime& date, const CBaseProject& project)
{
    return date.Format(IsDayUnit(project) ? "%Y-%m-%d" : "%Y-%m-%d-%H");
}

// "%d天" or "%d小时", after the prefix.
CString UnitSpan(const COleDateTimeSpan& span, const CBaseProject& project, const char* pszPrefix = "")
{
    CString text;
    text.Format(IsDayUnit(project) ? "%s%d天" : "%s%d小时", pszPrefix, SpanToUnits(span, project.GetTimeUnit()));
    return text;
}

// Works in whole units: 8 planned and 3 remaining give 100 - 300 / 8 = 63, as the integer division
// cuts 37.5 to 37. Zero planned units are handled apart to avoid dividing by zero.
CString Percent(const COleDateTimeSpan& planned, const COleDateTimeSpan& remaining, const CBaseProject& project)
{
    const long long p = SpanToUnits(planned, project.GetTimeUnit());
    const long long r = SpanToUnits(remaining, project.GetTimeUnit());
    // Nothing planned: done when nothing remains.
    const long long percent = p == 0 ? (r == 0 ? 100 : 0) : 100 - r * 100 / p;
    CString text;
    text.Format("%d%%", static_cast<int>(percent));
    return text;
}

} // namespace

// Drawing the same XOR figure a second time restores the pixels beneath it. The gesture code
// relies on this and erases a figure by repeating its old coordinates.
void CScaleArrowView::XorLine(int x1, int y1, int x2, int y2)
{ XorDottedLine(x1, y1, x2, y2); }

void CScaleArrowView::XorRect(int l, int t, int r, int b) { XorOutline(l, t, r, b, PS_DOT, RGB(255, 255, 0)); }

void CScaleArrowView::XorNode(int x, int y) { XorDottedEllipse(x, y, m_nRadiusX, m_nRadiusY); }

// Adds the scroll origin to get a diagram x. The project and its time scale must exist;
// OnMouseMove checks both before it starts any feedback.
COleDateTime CScaleArrowView::DateAtClientX(int x) const
{
    return m_pProject->GetTimeScale()->XToDate(x + m_ptOrigin.x, m_bStagger);
}

int CScaleArrowView::RowAtClientY(int y) const
{
    // The row whose line lies nearest: rows stand one layer spacing apart
    // from row 1 at one spacing down.
    const long long spacing = std::max(1, m_nLayerSpacing);
    const long long rest = static_cast<long long>(y) + m_ptOrigin.y - spacing;
    // Anything up to half a spacing below the first row line, or above it, belongs to row 1. With
    // a spacing of 60 and no scrolling that is y up to 90.
    if (2 * rest <= spacing)
        return 1;
    // Rounds up, so a point halfway between two lines goes to the upper row. With a spacing of 60,
    // y 150 gives 1 + (180 - 60 + 119) / 120 = 2, and y 151 gives 1 + 241 / 120 = 3. The
    // arithmetic is in long long and the result is capped at INT_MAX.
    return static_cast<int>(std::min<long long>(1 + (2 * rest - spacing + 2 * spacing - 1) / (2 * spacing), INT_MAX));
}

void CScaleArrowView::ShowPointerStatus(CPoint point)
{
    IMainFrameServices* frame = GetMainFrameServices();
    if (frame == nullptr || m_pProject == nullptr || m_pProject->GetTimeScale() == nullptr)
        return;
    CString text;
    text.Format("位置X:%d,Y:%d", point.x + m_ptOrigin.x, point.y + m_ptOrigin.y);
    text += " 时间:" + TipDate(DateAtClientX(point.x), *m_pProject);
    frame->SetPaneText(0, text);

    // Reads the stored hit state and makes no hit test of its own. With kinds 6, 7 and kNothing
    // the stored work is ignored.
    const int kind = m_hitState.m_nKind;
    const CWork* work = kind != 6 && kind != 7 && kind != CHitState::kNothing ? m_hitState.m_pWork : nullptr;
    CString panes[4];
    if (work != nullptr) {
        panes[0] = "[" + work->m_strCode + "]" + work->m_info.m_strName;
        panes[1] = UnitSpan(work->m_time.m_spanPlanDuration, *m_pProject, "持续时间:");
        panes[2] = UnitSpan(work->m_time.m_spanTotalFloat, *m_pProject, "总时差:");
        panes[3] = UnitSpan(work->m_time.m_spanFreeFloat, *m_pProject, "自由时差:");
    }
    // Written even without a work, so that the empty texts clear the figures of the last one. Pane
    // 0 holds the position, hence the shift by one.
    for (int i = 0; i < 4; ++i)
        frame->SetPaneText(i + 1, panes[i]);
}

void CScaleArrowView::ShowAddTip(CPoint point)
{
    const bool fromNode = m_hitState.m_nKindAtPress == 6 && m_hitState.m_pPressNode != nullptr;
    // The node's m_nX is a diagram coordinate and goes to the time scale as it is, while the
    // band's edge is a client coordinate and needs the scroll origin added.
    const COleDateTime a = fromNode ? m_pProject->GetTimeScale()->XToDate(m_hitState.m_pPressNode->m_nX, m_bStagger)
                                    : DateAtClientX(m_rectRubberBand.left);
    const COleDateTime b = DateAtClientX(point.x);
    // The drag may run to the left, so the two dates are put in order first.
    const COleDateTime start = std::min(a, b);
    const COleDateTime finish = std::max(a, b);
    const COleDateTimeSpan span = m_pProject->CountWorkingTime("1", start, finish);
    // A node's date counts as the end of the unit before the new work. Dragging from a node at day
    // 4 to day 9 shows 5 to 9, while a drag from elsewhere over the same days shows 4 to 8.
    const COleDateTime shownStart = fromNode ? start + OneUnit(*m_pProject) : start;
    COleDateTime shownFinish = fromNode ? finish : finish - OneUnit(*m_pProject);
    if (span.GetTotalDays() < 1.0)
        shownFinish = shownStart;
    m_toolTip.SetTexts("开始时间", "结束时间", "计划时间", TipDate(shownStart, *m_pProject),
                       TipDate(shownFinish, *m_pProject), UnitSpan(span, *m_pProject));
    m_toolTip.Show(CPoint(point.x, point.y - kAddTipRise));
    m_toolTip.Invalidate(TRUE);
}

void CScaleArrowView::ShowEditTipAtPress(CPoint point)
{
    const CWork* work = m_hitState.m_pWork;
    if (work == nullptr)
        return;
    const CTimeInfo& time = work->m_time;
    if (m_hitState.m_nKind == 2) {
        m_toolTip.SetTexts("计划时间 ", "剩余时间 ", "完成率", UnitSpan(time.m_spanPlanDuration, *m_pProject),
                           UnitSpan(time.m_spanRemaining, *m_pProject),
                           Percent(time.m_spanPlanDuration, time.m_spanRemaining, *m_pProject));
    } else {
        // Both ends start with the date under the pointer; UpdateEditTip then replaces the start
        // for kind 0 or the finish for kind 1 as the drag goes on.
        const CString date = TipDate(DateAtClientX(point.x), *m_pProject);
        m_toolTip.SetTexts("开始时间", "结束时间", "计划时间", date, date,
                           UnitSpan(time.m_spanPlanDuration, *m_pProject));
    }
    // The tip's width is needed to centre it: a tip 120 wide is placed 60 left of the pointer.
    CRect tip;
    m_toolTip.GetWindowRect(&tip);
    m_toolTip.Show(CPoint(point.x - tip.Width() / 2, point.y - 40));
}

// Reads back the six texts, replaces those that follow the pointer and sets them all again, so
// ShowEditTipAtPress must have filled the tip first.
void CScaleArrowView::UpdateEditTip(CPoint point)
{
    const CWork* work = m_hitState.m_pWork;
    const CBaseProject* owner = work != nullptr ? work->GetOwnerProject() : nullptr;
    if (owner == nullptr)
        return;
    const CTimeInfo& time = work->m_time;
    const COleDateTime date = DateAtClientX(point.x);
    // Counted in the work's own calendar by the project that owns it. One unit is added so that
    // the day or hour under the pointer is included.
    const COleDateTimeSpan done =
        owner->CountWorkingTime(work->GetCalendarCode(), time.m_dtEarlyStart, date + OneUnit(*m_pProject));
    CString texts[6];
    for (int i = 0; i < 6; ++i)
        texts[i] = m_toolTip.GetText(i);
    switch (m_hitState.m_nKind) {
    case 0:
        texts[3] = TipDate(date, *m_pProject);
        break;
    case 1:
        texts[4] = TipDate(date, *m_pProject);
        texts[5] = UnitSpan(done, *m_pProject);
        break;
    // With 10 days planned and the pointer on the fourth working day, 6 days remain and the rate
    // is 100 - 600 / 10 = 40%.
    case 2: {
        // The first cell keeps the planned time its caption names.
        const COleDateTimeSpan remaining = time.m_spanPlanDuration - done;
        texts[4] = UnitSpan(remaining, *m_pProject);
        texts[5] = Percent(time.m_spanPlanDuration, remaining, *m_pProject);
        break;
    }
    default:
        return;
    }
    m_toolTip.SetTexts(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
    m_toolTip.Invalidate(TRUE);
}

void CScaleArrowView::AutoScroll(CPoint point, int nMode)
{
    CRect client;
    GetClientRect(&client);
    // Changing a work's ends scrolls sideways only and adjusting scrolls up and down only,
    // matching the direction their figures can move in; the other gestures scroll both ways.
    const bool sideways = nMode == CNetPlanDoc::modeAdd || nMode == CNetPlanDoc::modeEdit ||
                          nMode == CNetPlanDoc::modeDelete || nMode == CNetPlanDoc::modeFlow;
    const bool upDown = nMode == CNetPlanDoc::modeAdd || nMode == CNetPlanDoc::modeAdjust ||
                        nMode == CNetPlanDoc::modeDelete || nMode == CNetPlanDoc::modeFlow;
    if (sideways) {
        // In a client area 800 wide, x below 2 scrolls left and x from 798 on scrolls right, by
        // one line per call.
        if (point.x < client.left + kAutoScrollMargin)
            ScrollThroughSplitter(SB_HORZ, SB_LINELEFT, m_nHScrollPos);
        else if (point.x >= client.right - kAutoScrollMargin)
            ScrollThroughSplitter(SB_HORZ, SB_LINERIGHT, m_nHScrollPos);
    }
    if (upDown) {
        if (point.y < client.top + kAutoScrollMargin)
            ScrollThroughSplitter(SB_VERT, SB_LINEUP, m_nVScrollPos);
        else if (point.y >= client.bottom - kAutoScrollMargin)
            ScrollThroughSplitter(SB_VERT, SB_LINEDOWN, m_nVScrollPos);
    }
}

// Each gesture erases its figure at the old position and draws it at the new one. The band's right
// and bottom keep the last pointer position for the next erase, so they may change only after the
// XOR calls.
void CScaleArrowView::MoveFeedback(CPoint point)
{
    const int mode = GetEditMode();
    CRect& band = m_rectRubberBand;
    switch (mode) {
    case CNetPlanDoc::modeAdd: {
        // The cursor shows what the release would meet; the view's state
        // keeps the press.
        CHitState scratch;
        scratch.Reset();
        HitTest(point.x, point.y, scratch);
        const int pressKind = m_hitState.m_nKindAtPress;
        // A drag begun on one of these kinds shows a line and no tip; any other start shows a
        // rectangle with the dates of the work to be added.
        if (pressKind == 3 || pressKind == 4 || pressKind == 5) {
            XorLine(band.left, band.top, band.right, band.bottom);
            XorLine(band.left, band.top, point.x, point.y);
        } else {
            XorRect(band.left, band.top, band.right, band.bottom);
            XorRect(band.left, band.top, point.x, point.y);
            ShowAddTip(point);
        }
        break;
    }
    case CNetPlanDoc::modeEdit:
        XorRect(m_rectMoved.left, m_rectMoved.top, m_rectMoved.right, m_rectMoved.bottom);
        if (m_hitState.m_nKind == 0)
            m_rectMoved.left = point.x;
        else
            m_rectMoved.right = point.x;
        XorRect(m_rectMoved.left, m_rectMoved.top, m_rectMoved.right, m_rectMoved.bottom);
        UpdateEditTip(point);
        break;
    case CNetPlanDoc::modeAdjust: {
        CPoint& anchor = m_hitState.m_ptAnchor;
        const CRect& r = m_hitState.m_rectFeedback;
        const bool node = m_hitState.m_nKind == 6;
        // On the first move nothing has been drawn yet, and an erasing XOR would leave a figure
        // behind at the starting place.
        if (m_bFeedbackDrawn) {
            if (node)
                XorNode(anchor.x, anchor.y);
            else
                XorRect(anchor.x + r.left, anchor.y + r.top, anchor.x + r.right, anchor.y + r.bottom);
        }
        // Only y follows the pointer, so the figure keeps its x and with it its place in time. The
        // feedback rectangle is relative to the anchor and moves along.
        anchor.y = point.y;
        if (node)
            XorNode(anchor.x, anchor.y);
        else
            XorRect(anchor.x + r.left, anchor.y + r.top, anchor.x + r.right, anchor.y + r.bottom);
        m_bFeedbackDrawn = TRUE;
        break;
    }
    case CNetPlanDoc::modeDelete:
    case CNetPlanDoc::modeFlow:
        XorRect(band.left, band.top, band.right, band.bottom);
        XorRect(band.left, band.top, point.x, point.y);
        break;
    default:
        return;
    }
    band.right = point.x;
    band.bottom = point.y;
    // Comes last, when the new figure is drawn and its end point stored.
    AutoScroll(point, mode);
}

void CScaleArrowView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pProject != nullptr && m_pProject->GetTimeScale() != nullptr) {
        ShowPointerStatus(point);
        // A gesture needs both the left button held and m_bDragActive; the status bar is updated
        // on moves without them too.
        if ((nFlags & MK_LBUTTON) != 0 && m_bDragActive)
            MoveFeedback(point);
    }
    CNetPlanView::OnMouseMove(nFlags, point);
}
