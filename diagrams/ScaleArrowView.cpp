#include "diagrams/ScaleArrowView.h"

#include <algorithm>

#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/RelatLine.h"
#include "model/TimePeriod.h"
#include "model/Work.h"
#include "model/WorkExtraList.h"
#include "model/WorkLine.h"
#include "platform/ui/MainFrameServices.h"

IMPLEMENT_DYNCREATE(CScaleArrowView, CNetPlanView)

BEGIN_MESSAGE_MAP(CScaleArrowView, CNetPlanView)
END_MESSAGE_MAP()

namespace {

bool IsWorkLine(const CLine* line) { return line->IsKindOf(RUNTIME_CLASS(CWorkLine)); }

bool IsLive(const CLine* line) { return line != nullptr && !line->m_bDeleted; }

// A box no query meets.
constexpr CRect kNoBox(0, 0, -1, -1);

} // namespace

CPoint CScaleArrowView::CGeometry::NodeCentre(const CNode& node) const { return CPoint(node.m_nX, node.m_nY); }

CScaleArrowView::CScaleArrowView() { m_hitState.Reset(); }

// The candidates point into the project's lines, which the view does not own.
CScaleArrowView::~CScaleArrowView() { m_arrFrontLineCandidates.RemoveAll(); }

BOOL CScaleArrowView::HasMainWindow() const { return GetMainFrameServices() != nullptr; }

void CScaleArrowView::TakeProjectSettings()
{
    const CArrowSetting& setting = m_pProject->m_planSetting.m_arrowSetting;
    m_nRadiusX = setting.GetNodeRadiusX();
    m_nRadiusY = setting.GetNodeRadiusY();
    m_lfNumber = setting.GetNumberFont();
    m_nLayerSpacing = setting.GetLayerSpacing();
    m_pLines = &m_pProject->m_arrDisplayLines;
    m_pNodes = &m_pProject->m_arrDisplayNodes;
    m_bStagger = setting.GetStaggerNodes() != 0 ? 1 : 0;
    m_geometry.m_nRadiusX = m_nRadiusX;
    m_geometry.m_nRadiusY = m_nRadiusY;
}

void CScaleArrowView::OnInitialUpdate()
{
    // The base binds the project and runs a first ordinary update; the
    // steps below do everything that update would, after the relayout.
    m_bInitialising = TRUE;
    CNetPlanView::OnInitialUpdate();
    m_bInitialising = FALSE;
    if (!HasMainWindow() || m_pProject == nullptr)
        return;
    m_hitState.Reset();
    TakeProjectSettings();
    m_pProject->PickRowAt(-1, FALSE);
    m_pProject->RelayoutDiagrams();
    m_ptOrigin = CPoint(0, 0);
    m_bDragActive = FALSE;
    m_sizeDrawing = GetDrawingSize();
    UpdateScrollBars(m_sizeDrawing);
    LayoutAllWorks();
    ShowTotalDuration();
    CollectFrontLineCandidates();
    BuildPaintCaches();
    Invalidate();
}

void CScaleArrowView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (m_bInitialising) {
        CNetPlanView::OnUpdate(pSender, lHint, pHint);
        return;
    }
    if (!HasMainWindow() || m_pProject == nullptr)
        return;
    TakeProjectSettings();
    LayoutAllWorks();
    UpdateScrollBars(GetDrawingSize());
    ShowTotalDuration();
    CNetPlanView::OnUpdate(pSender, lHint, pHint);
    GetMainFrameServices()->InvalidateNavigator();
    CollectFrontLineCandidates();
    BuildPaintCaches();
}

// Every work is laid out on every update. The relayout moves nodes through
// the stagger extensions without changing any work's dates, which the
// works' needs-layout flags would not show, so pieces kept from an earlier
// update could stand beside their nodes.
void CScaleArrowView::LayoutAllWorks()
{
    for (INT_PTR i = 0; i < m_pLines->GetSize(); ++i) {
        CLine* line = m_pLines->GetAt(i);
        if (!IsLive(line) || !IsWorkLine(line))
            continue;
        CWork* work = WorkOf(line);
        if (work == nullptr)
            continue;
        CWorkExtraList& record = work->m_extra[0];
        LayoutWorks(static_cast<CWorkLine*>(line), &record);
        record.m_bNeedsLayout = 0;
        record.m_nType = work->m_nType;
        record.m_nCritical = work->m_nCritical;
    }
}

void CScaleArrowView::UpdateScrollBars(const CSize& size)
{
    CRect client;
    GetClientRect(&client);
    const bool horizontal = GetScrollBarCtrl(SB_HORZ) != nullptr || (GetStyle() & WS_HSCROLL) != 0;
    const bool vertical = GetScrollBarCtrl(SB_VERT) != nullptr || (GetStyle() & WS_VSCROLL) != 0;
    if (horizontal) {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, size.cx, static_cast<UINT>(client.Width()), 0, 0};
        SetScrollInfo(SB_HORZ, &si);
        m_nHScrollMax = size.cx;
    }
    if (vertical) {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, size.cy, static_cast<UINT>(client.Height()), 0, 0};
        SetScrollInfo(SB_VERT, &si);
        m_nVScrollMax = size.cy;
    }
}

CString CScaleArrowView::TotalDurationText(const COleDateTimeSpan& duration, int nTimeUnit)
{
    CString text;
    if (nTimeUnit == 1) {
        const long long days = static_cast<long long>(duration.GetTotalDays());
        text.Format("总工期:%d天", static_cast<int>(std::max(0LL, days)));
    } else if (nTimeUnit == 0) {
        const long long hours = static_cast<long long>(duration.GetTotalDays() * 24.0 + 5.787037037037037e-6);
        text.Format("总工期:%d小时", static_cast<int>(std::max(0LL, hours)));
    }
    return text;
}

void CScaleArrowView::ShowTotalDuration()
{
    const CString text = TotalDurationText(m_pProject->m_planInfo.GetDuration(), m_pProject->GetTimeUnit());
    if (!text.IsEmpty())
        GetMainFrameServices()->SetPaneText(5, text);
}

CWork* CScaleArrowView::WorkOf(const CLine* pLine) const
{
    const CBaseProject* project = pLine->m_pProject != nullptr ? pLine->m_pProject : m_pProject;
    return project->FindWork(static_cast<const CWorkLine*>(pLine)->m_strWorkCode);
}

void CScaleArrowView::LayoutWorks(CWorkLine* pLine, CWorkExtraList* pRecord)
{
    CBarSegmentArray& pieces = pRecord->m_arrSegments;
    pieces.DeleteAll();
    const CCalendar* scale = m_pProject->GetTimeScale();
    const CNode* from = pLine->GetFromNode();
    const CNode* to = pLine->GetToNode();
    CWork* work = WorkOf(pLine);
    if (scale == nullptr || from == nullptr || to == nullptr || work == nullptr)
        return;
    const BOOL extend = m_bStagger;
    auto X = [&](const COleDateTime& date) { return scale->DateToX(date, extend, FALSE); };
    auto add = [&](int kind, int x1, int x2) { pieces.Add(new CBarSegment(x1, x2, kind, 0)); };

    const COleDateTime& start = pLine->m_dtEarlyStart;
    const COleDateTime& finish = pLine->m_dtEarlyFinish;
    const int xs = from->m_dtEvent == start ? from->m_nX : X(start);
    const int xe = to->m_dtEvent == finish ? to->m_nX : X(finish);
    if (from->m_nX < xs)
        add(CBarSegment::kindFloat, from->m_nX, xs);
    if (xe < to->m_nX)
        add(CBarSegment::kindFloat, xe, to->m_nX);

    CTimePeriodArray periods;
    work->GetEarlyPeriod(periods);
    const CBaseProject* owner = work->GetOwnerProject() != nullptr ? work->GetOwnerProject() : m_pProject;
    // A code that names no calendar falls back to calendar "1", then to
    // plain calendar time, as the scheduling passes read it.
    const CCalendarData& calendar = owner->ResolveCalendar(work->GetCalendarCode());

    if (!m_pProject->m_planSetting.m_arrowSetting.GetShowRestDays()) {
        add(CBarSegment::kindWorking, X(start), finish == to->m_dtEvent ? to->m_nX : X(finish));
    } else {
        const BOOL byHours = m_pProject->GetTimeUnit() == 0;
        CTimePeriodArray runs;
        for (INT_PTR i = 0; i < periods.GetSize(); ++i) {
            const CTimePeriod* p = periods.GetAt(i);
            if (i == 0 && p->m_dtStart > start)
                add(CBarSegment::kindInterruption, xs, X(p->m_dtStart));
            calendar.GetWorkingPeriods(p->m_dtStart, p->m_dtEnd, runs, byHours);
            const bool lastPeriod = i == periods.GetSize() - 1;
            for (INT_PTR j = 0; j < runs.GetSize(); ++j) {
                const CTimePeriod* r = runs.GetAt(j);
                if (j == 0 && p->m_dtStart < r->m_dtStart)
                    add(CBarSegment::kindRest, xs, X(r->m_dtStart));
                const bool lastRun = lastPeriod && j == runs.GetSize() - 1;
                add(CBarSegment::kindWorking, X(r->m_dtStart),
                    lastRun && r->m_dtEnd == to->m_dtEvent ? to->m_nX : X(r->m_dtEnd));
                if (j > 0)
                    add(CBarSegment::kindRest, X(runs.GetAt(j - 1)->m_dtEnd), X(r->m_dtStart));
            }
            if (runs.GetSize() > 0 && runs.GetAt(runs.GetSize() - 1)->m_dtEnd < p->m_dtEnd)
                add(CBarSegment::kindRest, X(runs.GetAt(runs.GetSize() - 1)->m_dtEnd), X(p->m_dtEnd));
            if (i > 0)
                add(CBarSegment::kindInterruption, X(periods.GetAt(i - 1)->m_dtEnd), X(p->m_dtStart));
        }
    }

    const long long percent = work->m_time.GetPercentComplete();
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        CBarSegment* piece = pieces.GetAt(i);
        if (piece->m_nKind == CBarSegment::kindWorking)
            piece->m_nProgressX = static_cast<int>(piece->m_nXFrom +
                                                   (static_cast<long long>(piece->m_nXTo) - piece->m_nXFrom) * percent / 100);
    }
}

void CScaleArrowView::CollectFrontLineCandidates()
{
    m_arrFrontLineCandidates.RemoveAll();
    if (m_pLines == nullptr)
        return;
    auto findIn = [this](const CLine* line, const CString& code) -> CWork* {
        const CBaseProject* project = line->m_pProject != nullptr ? line->m_pProject : m_pProject;
        return project->FindWork(code);
    };
    for (INT_PTR i = 0; i < m_pLines->GetSize(); ++i) {
        CLine* line = m_pLines->GetAt(i);
        if (!IsLive(line) || !IsWorkLine(line))
            continue;
        const CWork* work = WorkOf(line);
        if (work == nullptr || work->m_nType == CWork::typeAuxiliary)
            continue;
        bool eligible = true;
        if (const CNode* from = line->GetFromNode()) {
            for (INT_PTR k = 0; eligible && k < from->m_arrInLines.GetSize(); ++k) {
                const CLine* in = from->m_arrInLines.GetAt(k);
                if (!IsLive(in))
                    continue;
                if (IsWorkLine(in)) {
                    const CWork* before = WorkOf(in);
                    if (before != nullptr && !before->m_time.m_bFinished)
                        eligible = false;
                    continue;
                }
                if (!in->IsKindOf(RUNTIME_CLASS(CRelatLine)))
                    continue;
                const auto* dummy = static_cast<const CRelatLine*>(in);
                for (INT_PTR r = 0; eligible && r < dummy->m_arrRecords.GetSize(); ++r) {
                    const CWork* before = findIn(dummy, dummy->m_arrRecords.GetAt(r)->m_strPredecessorCode);
                    if (before == nullptr)
                        continue;
                    if (dummy->m_nType == relationSS) {
                        const COleDateTimeSpan done = before->m_time.m_spanPlanDuration - before->m_time.m_spanRemaining;
                        if (!before->m_time.m_bStarted || done < dummy->m_spanLag)
                            eligible = false;
                    } else if (dummy->m_nType == relationFS && !before->m_time.m_bFinished) {
                        eligible = false;
                    }
                }
            }
        }
        if (eligible && work->m_time.m_bFinished) {
            if (const CNode* to = line->GetToNode()) {
                for (INT_PTR k = 0; eligible && k < to->m_arrOutLines.GetSize(); ++k) {
                    const CLine* out = to->m_arrOutLines.GetAt(k);
                    if (!IsLive(out))
                        continue;
                    if (IsWorkLine(out)) {
                        const CWork* after = WorkOf(out);
                        if (after != nullptr && after->m_time.m_bStarted)
                            eligible = false;
                        continue;
                    }
                    if (!out->IsKindOf(RUNTIME_CLASS(CRelatLine)))
                        continue;
                    const auto* dummy = static_cast<const CRelatLine*>(out);
                    for (INT_PTR r = 0; eligible && r < dummy->m_arrRecords.GetSize(); ++r) {
                        const CWork* after = findIn(dummy, dummy->m_arrRecords.GetAt(r)->m_strSuccessorCode);
                        if (after == nullptr)
                            continue;
                        if ((dummy->m_nType == relationFS && after->m_time.m_bStarted) ||
                            (dummy->m_nType == relationFF && after->m_time.m_bFinished))
                            eligible = false;
                    }
                }
            }
        }
        if (eligible)
            m_arrFrontLineCandidates.Add(static_cast<CWorkLine*>(line));
    }
    if (m_arrFrontLineCandidates.GetSize() > 0)
        SortFrontLineCandidates();
}

void CScaleArrowView::SortFrontLineCandidates()
{
    const INT_PTR n = m_arrFrontLineCandidates.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
        for (INT_PTR j = i + 1; j < n; ++j) {
            if (m_arrFrontLineCandidates.GetAt(j)->m_nY < m_arrFrontLineCandidates.GetAt(i)->m_nY) {
                CWorkLine* t = m_arrFrontLineCandidates.GetAt(i);
                m_arrFrontLineCandidates.SetAt(i, m_arrFrontLineCandidates.GetAt(j));
                m_arrFrontLineCandidates.SetAt(j, t);
            }
        }
    }
}

CSize CScaleArrowView::GetDrawingSize()
{
    CSize size(0, 0);
    if (m_pProject != nullptr) {
        bool anything = false;
        for (INT_PTR i = 0; i < m_pProject->m_arrDisplayLines.GetSize(); ++i) {
            const CLine* line = m_pProject->m_arrDisplayLines.GetAt(i);
            if (IsLive(line)) {
                size.cy = std::max<LONG>(size.cy, line->m_nY);
                anything = true;
            }
        }
        for (INT_PTR i = 0; i < m_pProject->m_arrDisplayNodes.GetSize(); ++i) {
            const CNode* node = m_pProject->m_arrDisplayNodes.GetAt(i);
            if (node != nullptr && !node->m_bDeleted) {
                size.cy = std::max<LONG>(size.cy, node->m_nY);
                anything = true;
            }
        }
        // Even an empty project's scale is as wide as its lead-in; with
        // nothing on it the drawing is the window.
        const CCalendar* scale = m_pProject->GetTimeScale();
        if (anything && scale != nullptr)
            size.cx = scale->GetScaleSize(m_bStagger).cx;
    }
    if (size.cx < 1 || size.cy < 1) {
        CRect client;
        GetClientRect(&client);
        if (size.cx < 1)
            size.cx = client.Width();
        if (size.cy < 1)
            size.cy = client.Height();
    }
    return size;
}

void CScaleArrowView::GetWorkLinePoints(CLine* pLine, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend,
                                        int sx, int sy) const
{
    m_geometry.GetWorkLinePoints(*pLine, from, to, fromBend, toBend, sx, sy);
}

void CScaleArrowView::GetRelationLinePoints(CLine* pLine, CPoint& from, CPoint& to, CPoint& fromBend,
                                            CPoint& toBend, int sx, int sy) const
{
    m_geometry.GetRelationLinePoints(*pLine, from, to, fromBend, toBend, sx, sy);
}

BOOL CScaleArrowView::GetDrawnWorkArrowPoints(CLine* pLine, CArrowPoints& points, int sx, int sy) const
{
    const CNode* from = pLine->GetFromNode();
    const CNode* to = pLine->GetToNode();
    if (from == nullptr || to == nullptr)
        return FALSE;
    // Between nodes of one x the legs and the row would run back on
    // themselves (a work of no duration between nodes of one date).
    if (m_geometry.NodeCentre(*from).x == m_geometry.NodeCentre(*to).x)
        return m_geometry.GetRelationLinePoints(*pLine, points, sx, sy);
    if (pLine->m_nY != -1)
        return m_geometry.GetWorkLinePoints(*pLine, points, sx, sy);
    // Legs up to y = -1 would cross the whole diagram: the arrow keeps to
    // its from node's row instead.
    CWorkLine onRow;
    onRow.m_pFromNode = pLine->m_pFromNode;
    onRow.m_pToNode = pLine->m_pToNode;
    onRow.m_pFromJoinNode = pLine->m_pFromJoinNode;
    onRow.m_pToJoinNode = pLine->m_pToJoinNode;
    onRow.m_nY = from->m_nY;
    return m_geometry.GetWorkLinePoints(onRow, points, sx, sy);
}

int CScaleArrowView::ComputeProgressX(const CWork& work) const
{
    const CCalendar* scale = m_pProject->GetTimeScale();
    if (scale == nullptr)
        return -1;
    const CBaseProject* owner = work.GetOwnerProject() != nullptr ? work.GetOwnerProject() : m_pProject;
    const COleDateTimeSpan done = work.m_time.m_spanPlanDuration - work.m_time.m_spanRemaining;
    const COleDateTime point = owner->ResolveCalendar(work.GetCalendarCode()).AddWorkingTime(work.m_time.m_dtEarlyStart, done);
    return scale->DateToX(point, m_bStagger, FALSE);
}

int CScaleArrowView::GetProgressX(CWorkLine* pLine, CWork* pWork) const
{
    return GetProgressXAt(-1, pLine, pWork);
}

int CScaleArrowView::GetProgressXAt(INT_PTR nIndex, const CLine* pLine, const CWork* pWork) const
{
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_lineCaches.size()) {
        const LineCache& cache = m_lineCaches[static_cast<std::size_t>(nIndex)];
        if (cache.line == pLine && cache.work == pWork)
            return cache.progressX;
    }
    for (std::size_t i = 0; i < m_lineCaches.size(); ++i) {
        if (m_lineCaches[i].line == pLine && m_lineCaches[i].work == pWork)
            return m_lineCaches[i].progressX;
    }
    return ComputeProgressX(*pWork);
}

CRect CScaleArrowView::LineBox(const CLine* pLine) const
{
    CArrowPoints p;
    const BOOL found = IsWorkLine(pLine) ? GetDrawnWorkArrowPoints(const_cast<CLine*>(pLine), p, 0, 0)
                                         : m_geometry.GetRelationLinePoints(*pLine, p, 0, 0);
    if (!found)
        return kNoBox;
    CRect box(p.from, p.from);
    for (const CPoint& q : {p.fromBend, p.toBend, p.to}) {
        box.left = std::min(box.left, q.x);
        box.top = std::min(box.top, q.y);
        box.right = std::max(box.right, q.x);
        box.bottom = std::max(box.bottom, q.y);
    }
    return box;
}

void CScaleArrowView::BuildPaintCaches()
{
    const CPlanSetting& setting = m_pProject->m_planSetting;
    const CTextShowArray& labels = setting.m_arrowSetting.m_labels;
    m_crossings.Build(m_geometry, *m_pNodes, *m_pLines);

    std::vector<CRect> nodeBoxes(static_cast<std::size_t>(m_pNodes->GetSize()), kNoBox);
    for (INT_PTR i = 0; i < m_pNodes->GetSize(); ++i) {
        const CNode* node = m_pNodes->GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        CRect box = m_geometry.NodeRect(*node, 0, 0);
        box.InflateRect(1, 1);
        nodeBoxes[static_cast<std::size_t>(i)] = box;
    }
    m_nodeCells.Build(nodeBoxes);

    // Beyond its four points an arrow reaches by its head (six pen widths
    // back, 3/2 aside), the pen's own width and the bridges of its legs
    // around nodes.
    const int widest = std::max({1, setting.GetCriticalWorkWidth(), setting.GetNormalWorkWidth(),
                                 setting.GetAuxWorkWidth(), setting.GetFloatWidth()});
    const int margin = std::max(m_nRadiusX, m_nRadiusY) + 8 + 8 * std::min(widest, 1000);

    for (int& n : m_labelBytes)
        n = -1;
    for (int& n : m_relationLabelBytes)
        n = -1;
    bool workSlot[CArrowLabelPainter::kSlots];
    bool lagSlot[CArrowLabelPainter::kSlots];
    for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
        const CTextShow* label = s < labels.GetSize() ? labels.GetAt(s) : nullptr;
        workSlot[s] = label != nullptr && label->GetField() != CArrowLabelPainter::kNoField;
        lagSlot[s] = label != nullptr && label->GetField() == CArrowLabelPainter::kDurationField;
    }

    const std::size_t lineCount = static_cast<std::size_t>(m_pLines->GetSize());
    m_lineCaches.assign(lineCount, LineCache());
    std::vector<CRect> lineBoxes(lineCount, kNoBox);
    for (std::size_t i = 0; i < lineCount; ++i) {
        const CLine* line = m_pLines->GetAt(static_cast<INT_PTR>(i));
        if (!IsLive(line))
            continue;
        CRect box = LineBox(line);
        if (box.right >= box.left)
            box.InflateRect(margin, margin);
        lineBoxes[i] = box;
        LineCache& cache = m_lineCaches[i];
        cache.line = line;
        if (IsWorkLine(line)) {
            const CWork* work = WorkOf(line);
            if (work == nullptr)
                continue;
            cache.work = work;
            cache.progressX = ComputeProgressX(*work);
            for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
                if (!workSlot[s])
                    continue;
                const CTextShow* label = labels.GetAt(s);
                const int n = m_pProject->GetWorkFieldText(work, label->GetField(), label->GetFormat()).GetLength();
                m_labelBytes[s] = std::max(m_labelBytes[s], n);
            }
        } else if (line->IsKindOf(RUNTIME_CLASS(CRelatLine))) {
            const COleDateTimeSpan& lag = static_cast<const CRelatLine*>(line)->m_spanLag;
            if (lag == COleDateTimeSpan(0.0))
                continue;
            CString text;
            text.Format("%ld", lag.GetDays());
            for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
                if (lagSlot[s])
                    m_relationLabelBytes[s] = std::max(m_relationLabelBytes[s], text.GetLength());
            }
        }
    }
    m_lineCells.Build(lineBoxes);

    m_frontLine.clear();
    CWorkPtrArray works;
    FindFrontLineWorks(works);
    std::vector<const CWork*> atFront;
    atFront.reserve(static_cast<std::size_t>(works.GetSize()));
    for (INT_PTR i = 0; i < works.GetSize(); ++i)
        atFront.push_back(works.GetAt(i));
    std::sort(atFront.begin(), atFront.end());
    for (INT_PTR i = 0; i < m_arrFrontLineCandidates.GetSize(); ++i) {
        CWorkLine* line = m_arrFrontLineCandidates.GetAt(i);
        CWork* work = WorkOf(line);
        if (work == nullptr || !std::binary_search(atFront.begin(), atFront.end(), work))
            continue;
        m_frontLine.push_back(CPoint(ComputeProgressX(*work), line->m_nY));
    }
    works.RemoveAll();

    m_sizeUpdated = GetDrawingSize();
}
