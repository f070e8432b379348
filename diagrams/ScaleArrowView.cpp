/*
 * Lays out a network plan as arrows on a time scale and gathers what painting and hit testing
 * need. An update takes the settings, walks works, lines and nodes in UpdateDrawingData, sizes the
 * scroll bars from the result, then sorts the front line candidates and builds the cell indexes.
 * The order matters: TakeProjectSettings binds the arrays and radii the walk reads, and
 * TakeFrontLineCandidates and BuildIndexes use up what the walk left behind. While m_bUpdating is
 * set, calendar walks and the answers about dummy arrows are kept and reused; outside an update
 * they are worked out afresh.
 */
#include "diagrams/LineKinds.h"
#include "engine/Prefetch.h"
#include "diagrams/ScaleArrowView.h"

#include <algorithm>
#include <memory>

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
    ON_MESSAGE(WM_DIAGRAM_SCROLLTO, OnScrollToPoint)
END_MESSAGE_MAP()

using LineKinds::AsRelationLine;
using LineKinds::IsLive;
using LineKinds::IsWorkLine;
using LineKinds::SameDate;

namespace {

// A box no query meets.
constexpr CRect kNoBox(0, 0, -1, -1);

} // namespace

CPoint CScaleArrowView::CGeometry::NodeCentre(const CNode& node) const { return CPoint(node.m_nX, node.m_nY); }

CScaleArrowView::CScaleArrowView() { m_hitState.Reset(); }

// The candidates point into the project's lines, which the view does not
// own. The navigation bar goes with the diagram; the next diagram view
// shows it again.
CScaleArrowView::~CScaleArrowView()
{
    // The services pointer can be null, and then there is no bar to hide.
    if (IMainFrameServices* frame = GetMainFrameServices())
        frame->ShowNavigator(FALSE);
    m_arrFrontLineCandidates.RemoveAll();
}

// OnInitialUpdate and OnUpdate return early on FALSE, because ShowTotalDuration and the navigator
// call use the services pointer without testing it again.
BOOL CScaleArrowView::HasMainWindow() const { return GetMainFrameServices() != nullptr; }

// Needs a bound project. The line and node arrays are not copied: m_pLines and m_pNodes point at
// the project's own display arrays, so later changes to their contents show through.
void CScaleArrowView::TakeProjectSettings()
{
    const CArrowSetting& setting = m_pProject->m_planSetting.m_arrowSetting;
    m_nRadiusX = setting.GetNodeRadiusX();
    m_nRadiusY = setting.GetNodeRadiusY();
    m_lfNumber = setting.GetNumberFont();
    m_nLayerSpacing = setting.GetLayerSpacing();
    m_pLines = &m_pProject->m_arrDisplayLines;
    m_pNodes = &m_pProject->m_arrDisplayNodes;
    // Reduced to 0 or 1 and handed on both to DateToX and to GetScaleSize, so that positions and
    // the total width count the stagger extensions alike.
    m_bStagger = setting.GetStaggerNodes() != 0 ? 1 : 0;
    // The geometry keeps its own copy of the radii. Left behind, it would compute arrow points for
    // another node size than the node boxes use.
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
    // Dropped without asking for a drag, unlike in OnUpdate, since m_bDragActive is itself cleared
    // further down.
    m_hitState.Reset();
    TakeProjectSettings();
    m_pProject->PickRowAt(-1, FALSE);
    // Has to come before UpdateDrawingData, which reads the positions of nodes and lines. The
    // pointers taken above stay good, as they point at the arrays and not at their elements.
    m_pProject->RelayoutDiagrams();
    m_ptOrigin = CPoint(0, 0);
    m_bDragActive = FALSE;
    m_sizeDrawing = UpdateDrawingData();
    m_sizeUpdated = m_sizeDrawing;
    UpdateScrollBars(m_sizeDrawing);
    ShowTotalDuration();
    TakeFrontLineCandidates();
    BuildIndexes();
    Invalidate();
}

void CScaleArrowView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Reached from the base's OnInitialUpdate, before this view has taken any settings. Only the
    // base's part runs here; OnInitialUpdate does the rest afterwards.
    if (m_bInitialising) {
        CNetPlanView::OnUpdate(pSender, lHint, pHint);
        return;
    }
    if (!HasMainWindow() || m_pProject == nullptr)
        return;
    // The hit records and the hit state may name works and arrows the
    // change removed; the next pointer move finds them again.
    m_arrHitRecords.DeleteAll();
    // A drag in progress keeps its hit state, so an update in the middle of it does not end it.
    if (!m_bDragActive)
        m_hitState.Reset();
    TakeProjectSettings();
    const CSize size = UpdateDrawingData();
    m_sizeUpdated = size;
    UpdateScrollBars(size);
    ShowTotalDuration();
    CNetPlanView::OnUpdate(pSender, lHint, pHint);
    GetMainFrameServices()->InvalidateNavigator();
    // Must follow UpdateDrawingData, which found the candidates, and precede BuildIndexes, whose
    // front line is read from the sorted list.
    TakeFrontLineCandidates();
    BuildIndexes();
}

// Every work is laid out on every update. The relayout moves nodes through
// the stagger extensions without changing any work's dates, which the
// works' needs-layout flags would not show, so pieces kept from an earlier
// update could stand beside their nodes. One walk over the lines and one
// over the nodes gather everything else the paints need as well.
CSize CScaleArrowView::UpdateDrawingData()
{
    // Calendars may have changed since the last update, so no kept walk may survive into this one.
    // m_pLastWalk can still point at a walk made between updates and has to be cleared along with
    // them.
    m_walks.clear();
    m_pLastWalk = nullptr;
    m_bUpdating = TRUE;
    m_candidatesFound.clear();
    for (auto& table : m_lineWorks)
        table.second.clear();

    // Each label length starts at -1 and is raised to the longest text met. A slot that stays at
    // -1 had no text to measure, while an empty text gives 0.
    const CTextShowArray& labels = m_pProject->m_planSetting.m_arrowSetting.m_labels;
    for (int& n : m_labelBytes)
        n = -1;
    for (int& n : m_relationLabelBytes)
        n = -1;
    // Which slots need measuring is settled once instead of for each line. Slots past the end of
    // the label array count as unused, and a dummy's lag is measured only for slots that show the
    // duration.
    bool workSlot[CArrowLabelPainter::kSlots];
    bool lagSlot[CArrowLabelPainter::kSlots];
    for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
        const CTextShow* label = s < labels.GetSize() ? labels.GetAt(s) : nullptr;
        workSlot[s] = label != nullptr && label->GetField() != CArrowLabelPainter::kNoField;
        lagSlot[s] = label != nullptr && label->GetField() == CArrowLabelPainter::kDurationField;
    }
    // Beyond its four points an arrow reaches by its head (six pen widths
    // back, 3/2 aside), the pen's own width and the bridges of its legs
    // around nodes.
    const CPlanSetting& setting = m_pProject->m_planSetting;
    // The leading 1 keeps the width positive even if all the settings are zero.
    const int widest = std::max({1, setting.GetCriticalWorkWidth(), setting.GetNormalWorkWidth(),
                                 setting.GetAuxWorkWidth(), setting.GetFloatWidth()});
    // With radii of 10 and 8 and a widest pen of 2 the margin is 10 + 8 + 16 = 34. The cap of 1000
    // on the pen keeps an extreme setting from blowing up every box.
    const int margin = std::max(m_nRadiusX, m_nRadiusY) + 8 + 8 * std::min(widest, 1000);

    // Every work of the tree names its own arrow by its line index, which
    // finds the works of the arrows without looking codes up.
    // The walks ask for the memory of the objects a few steps ahead.
    const CWorkPtrArray& flat = m_pProject->m_arrFlatWorks;
    // This walk has to finish before the one over the lines: IsFrontLineCandidate asks for the
    // works of neighbouring arrows, which the second walk may not have reached yet.
    for (INT_PTR i = 0; i < flat.GetSize(); ++i) {
        if (i + 2 * Prefetch::kAhead < flat.GetSize())
            Prefetch::Read(&flat.GetAt(i + 2 * Prefetch::kAhead)->m_nLineIndex);
        if (i + Prefetch::kAhead < flat.GetSize()) {
            const CWork* ahead = flat.GetAt(i + Prefetch::kAhead);
            const CBaseProject* aheadOwner = ahead != nullptr ? ahead->GetOwnerProject() : nullptr;
            const int aheadIndex = ahead != nullptr ? ahead->GetLineIndex() : -1;
            if (aheadOwner != nullptr && aheadIndex >= 0 && aheadIndex < aheadOwner->m_arrLines.GetSize())
                Prefetch::Read(aheadOwner->m_arrLines.GetAt(aheadIndex));
        }
        CWork* work = flat.GetAt(i);
        const CBaseProject* owner = work != nullptr ? work->GetOwnerProject() : nullptr;
        const int index = work != nullptr ? work->GetLineIndex() : -1;
        // A work without an owner or with an index outside the owner's lines is passed over; its
        // arrow is looked up by code later.
        if (owner == nullptr || index < 0 || index >= owner->m_arrLines.GetSize())
            continue;
        const CLine* arrow = owner->m_arrLines.GetAt(index);
        // The index alone is not proof. The arrow must be a work arrow, hold that same position as
        // its id, belong to the same project and carry the work's code; otherwise UpdatedWorkOf
        // falls back to the code.
        if (arrow != nullptr && IsWorkLine(arrow) && arrow->m_nId == index && arrow->m_pProject == owner &&
            static_cast<const CWorkLine*>(arrow)->m_strWorkCode == work->m_strCode)
            NoteLineWork(arrow, work);
    }

    // Both values go to SizeFor at the end: whether there is anything live to draw, and the
    // largest y met.
    bool anything = false;
    LONG lowest = 0;
    m_crossings.Begin(m_nRadiusX, m_nRadiusY, static_cast<std::size_t>(m_pNodes->GetSize()));
    const std::size_t lineCount = static_cast<std::size_t>(m_pLines->GetSize());
    // Dead lines get a blank cache and an empty box too, so that one index serves the line, its
    // cache and its box.
    m_lineCaches.assign(lineCount, LineCache());
    m_lineBoxes.assign(lineCount, kNoBox);
    for (std::size_t i = 0; i < lineCount; ++i) {
        PrefetchLinesAhead(i, lineCount);
        CLine* line = m_pLines->GetAt(static_cast<INT_PTR>(i));
        if (!IsLive(line))
            continue;
        anything = true;
        // A line without a row has y = -1 and cannot lower the result, which starts at 0.
        lowest = std::max<LONG>(lowest, line->m_nY);
        LineCache& cache = m_lineCaches[i];
        cache.line = line;
        if (IsWorkLine(line)) {
            // A work that had to be found by code is noted here, so LayoutWorks and the checks on
            // neighbouring arrows get it from the table.
            CWork* work = UpdatedWorkOf(line);
            NoteLineWork(line, work);
            if (work != nullptr) {
                // The work's first extra record holds its pieces, together with the type and
                // critical state they were laid out for. The flag is cleared only once the pieces
                // are fresh.
                CWorkExtraList& record = work->m_extra[0];
                LayoutWorks(static_cast<CWorkLine*>(line), &record);
                record.m_bNeedsLayout = 0;
                record.m_nType = work->m_nType;
                record.m_nCritical = work->m_nCritical;
                cache.work = work;
                // Kept so that GetProgressXAt can answer without walking the calendar again.
                cache.progressX = ComputeProgressX(*work);
                if (IsFrontLineCandidate(line, work))
                    m_candidatesFound.push_back(static_cast<CWorkLine*>(line));
                for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
                    if (!workSlot[s])
                        continue;
                    const CTextShow* label = labels.GetAt(s);
                    const int n = m_pProject->GetWorkFieldText(work, label->GetField(), label->GetFormat()).GetLength();
                    m_labelBytes[s] = std::max(m_labelBytes[s], n);
                }
            }
        } else if (const CRelatLine* dummy = AsRelationLine(line)) {
            const COleDateTimeSpan& lag = dummy->m_spanLag;
            // A zero lag is not measured. Others count in whole days, so a lag of 36 hours is
            // measured as "1", one character.
            if (lag != COleDateTimeSpan(0.0)) {
                CString text;
                text.Format("%ld", lag.GetDays());
                for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
                    if (lagSlot[s])
                        m_relationLabelBytes[s] = std::max(m_relationLabelBytes[s], text.GetLength());
                }
            }
        }
        // The offsets are zero to match the node boxes, which are built from bare node centres. A
        // line without points keeps its empty box and takes no part in the crossings.
        CArrowPoints plain;
        if (!m_geometry.GetWorkLinePoints(*line, plain, 0, 0))
            continue;
        // Work arrows and dummies alike are entered under their line index, with the row and the x
        // of both bends.
        m_crossings.AddLine(static_cast<int>(i), line->m_nY, plain.fromBend.x, plain.toBend.x);
        CRect box = LineBox(line, plain);
        box.InflateRect(margin, margin);
        m_lineBoxes[i] = box;
    }

    // Indexed like the node array. Deleted and null nodes keep the empty box, so no query finds
    // them.
    m_nodeBoxes.assign(static_cast<std::size_t>(m_pNodes->GetSize()), kNoBox);
    for (INT_PTR i = 0; i < m_pNodes->GetSize(); ++i) {
        if (i + Prefetch::kAhead < m_pNodes->GetSize())
            Prefetch::Read(&m_pNodes->GetAt(i + Prefetch::kAhead)->m_bDeleted);
        const CNode* node = m_pNodes->GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        anything = true;
        lowest = std::max<LONG>(lowest, node->m_nY);
        const CPoint centre = m_geometry.NodeCentre(*node);
        m_crossings.AddNode(static_cast<int>(i), centre);
        // The box reaches one unit beyond the radii: a node at (100, 50) with both radii 10 gets
        // (89, 39, 111, 61).
        m_nodeBoxes[static_cast<std::size_t>(i)] =
            CRect(centre.x - m_nRadiusX - 1, centre.y - m_nRadiusY - 1, centre.x + m_nRadiusX + 1, centre.y + m_nRadiusY + 1);
    }
    // Closes what Begin opened, and so comes only after the last line and the last node have been
    // added.
    m_crossings.Finish();
    m_bUpdating = FALSE;
    // The kept walks hold for one update only, and the pointer into them must not outlive them.
    m_walks.clear();
    m_pLastWalk = nullptr;
    return SizeFor(anything, lowest);
}

// Each step of the walk over the lines reads a line, its nodes, the arrows
// arriving at its from node, its work and the work's pieces, each found
// through the one before. The memory of each is asked for in stages: the
// line far ahead, its nodes and work nearer, the lists they hold nearer
// still, the objects in those lists last, each stage reading only what an
// earlier one brought in.
void CScaleArrowView::PrefetchLinesAhead(std::size_t nIndex, std::size_t nCount) const
{
    // With kAhead at 8, say, the stages would lie 16, 8, 4 and 2 lines ahead, so each line passes
    // through all four before the walk reaches it.
    constexpr std::size_t kLine = 2 * Prefetch::kAhead;
    constexpr std::size_t kObjects = Prefetch::kAhead;
    constexpr std::size_t kLists = Prefetch::kAhead / 2;
    constexpr std::size_t kItems = Prefetch::kAhead / 4;
    auto lineAt = [this](std::size_t i) { return static_cast<const CLine*>(m_pLines->GetData()[i]); };
    if (nIndex + kLine < nCount)
        Prefetch::Read(lineAt(nIndex + kLine));
    if (nIndex + kObjects < nCount) {
        if (const CLine* ahead = lineAt(nIndex + kObjects)) {
            const CNode* from = ahead->GetFromNode();
            const CNode* to = ahead->GetToNode();
            Prefetch::Read(from);
            Prefetch::Read(to);
            if (to != nullptr)
                Prefetch::Read(&to->m_dtEvent);
            // Only the table is asked. A look-up by code would cost more than the prefetch saves,
            // so an arrow not yet in the table simply goes without.
            if (const CWork* work = TableWorkOf(ahead)) {
                Prefetch::Read(&work->m_extra[0].m_arrSegments);
                Prefetch::Read(&work->m_time);
            }
        }
    }
    if (nIndex + kLists < nCount) {
        if (const CLine* ahead = lineAt(nIndex + kLists)) {
            if (const CNode* from = ahead->GetFromNode())
                Prefetch::Read(from->m_arrInLines.GetData());
            if (const CWork* work = TableWorkOf(ahead))
                Prefetch::Read(work->m_extra[0].m_arrSegments.GetData());
        }
    }
    if (nIndex + kItems < nCount) {
        if (const CLine* ahead = lineAt(nIndex + kItems)) {
            if (const CNode* from = ahead->GetFromNode()) {
                const CLinePtrArray& in = from->m_arrInLines;
                // The limits of two arrows here and three pieces below only bound the cost; a
                // prefetch that is left out changes no result.
                for (INT_PTR k = 0; k < in.GetSize() && k < 2; ++k)
                    Prefetch::Read(in.GetData()[k]);
            }
            if (const CWork* work = TableWorkOf(ahead)) {
                const CBarSegmentArray& pieces = work->m_extra[0].m_arrSegments;
                for (INT_PTR k = 0; k < pieces.GetSize() && k < 3; ++k)
                    Prefetch::Read(pieces.GetData()[k]);
            }
        }
    }
}

void CScaleArrowView::UpdateScrollBars(const CSize& size)
{
    CRect client;
    GetClientRect(&client);
    // A bar counts as present if it is a control of its own or part of the window style. A missing
    // bar is left alone, and its remembered maximum stays as it was.
    const bool horizontal = GetScrollBarCtrl(SB_HORZ) != nullptr || (GetStyle() & WS_HSCROLL) != 0;
    const bool vertical = GetScrollBarCtrl(SB_VERT) != nullptr || (GetStyle() & WS_VSCROLL) != 0;
    if (horizontal) {
        // SIF_POS is left out, so the bar keeps its position as far as the new range allows. For a
        // drawing 3000 wide in a window of 800, the last position the bar can reach is 3000 - 800
        // + 1 = 2201.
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

// Time unit 1 gives days and 0 gives hours. Any other unit gives an empty text, on which
// ShowTotalDuration leaves the status pane unchanged.
CString CScaleArrowView::TotalDurationText(const COleDateTimeSpan& duration, int nTimeUnit)
{
    CString text;
    if (nTimeUnit == 1) {
        // The cast cuts off part days, so 10.9 days show as 10; a negative duration shows as 0.
        const long long days = static_cast<long long>(duration.GetTotalDays());
        text.Format("总工期:%d天", static_cast<int>(std::max(0LL, days)));
    } else if (nTimeUnit == 0) {
        // The small addend makes up for rounding in the product: without it, 7.9999999 hours would
        // be cut to 7 instead of shown as 8.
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

// The line must be a work arrow, since the cast is not checked. A line that names its own project
// is looked up there, other lines in the view's project; callers have to expect null.
CWork* CScaleArrowView::WorkOf(const CLine* pLine) const
{
    const CBaseProject* project = pLine->m_pProject != nullptr ? pLine->m_pProject : m_pProject;
    return project->FindWork(static_cast<const CWorkLine*>(pLine)->m_strWorkCode);
}

// Cuts one work arrow into float, working, rest and interruption pieces. Floats come first, and
// the rest between two runs is added after the later run, so the pieces are not in order from left
// to right.
void CScaleArrowView::LayoutWorks(CWorkLine* pLine, CWorkExtraList* pRecord)
{
    // The record's pieces are written over in place: the same pieces as
    // deleting and making them anew, without the allocations.
    CBarSegmentArray& pieces = pRecord->m_arrSegments;
    // Counts the pieces written this time. Until Trim runs, the array may hold older pieces beyond
    // this count.
    INT_PTR made = 0;
    auto add = [&](int kind, int x1, int x2) {
        if (made < pieces.GetSize())
            *pieces.GetAt(made) = CBarSegment(x1, x2, kind, 0);
        else
            pieces.Add(new CBarSegment(x1, x2, kind, 0));
        ++made;
    };
    // The destructor cuts off leftover pieces on every way out. On the early return below made is
    // still 0, so the record ends up empty rather than with outdated pieces.
    struct Trim {
        CBarSegmentArray& pieces;
        const INT_PTR& made;
        ~Trim()
        {
            while (pieces.GetSize() > made)
                pieces.DeleteAt(pieces.GetSize() - 1);
        }
    } trim{pieces, made};
    const CCalendar* scale = m_pProject->GetTimeScale();
    const CNode* from = pLine->GetFromNode();
    const CNode* to = pLine->GetToNode();
    CWork* work = UpdatedWorkOf(pLine);
    if (scale == nullptr || from == nullptr || to == nullptr || work == nullptr)
        return;
    const BOOL extend = m_bStagger;
    auto X = [&](const COleDateTime& date) { return scale->DateToX(date, extend, FALSE); };

    const COleDateTime& start = pLine->m_dtEarlyStart;
    const COleDateTime& finish = pLine->m_dtEarlyFinish;
    // If the node's event is on the same date, its own x is used, because staggering can place a
    // node away from the date's x and the piece would then miss it.
    const int xs = SameDate(from->m_dtEvent, start) ? from->m_nX : X(start);
    const int xe = SameDate(to->m_dtEvent, finish) ? to->m_nX : X(finish);
    // The gap between node and work is float: with the from node at x = 100 and the start at 140,
    // a float piece runs from 100 to 140.
    if (from->m_nX < xs)
        add(CBarSegment::kindFloat, from->m_nX, xs);
    if (xe < to->m_nX)
        add(CBarSegment::kindFloat, xe, to->m_nX);

    if (!m_pProject->m_planSetting.m_arrowSetting.GetShowRestDays()) {
        add(CBarSegment::kindWorking, X(start), SameDate(finish, to->m_dtEvent) ? to->m_nX : X(finish));
    } else {
        // A work has one early period, from its early start to its early
        // finish (CWork::GetEarlyPeriod), so no interruption lies between
        // periods.
        const COleDateTime& periodStart = work->m_time.m_dtEarlyStart;
        const COleDateTime& periodEnd = work->m_time.m_dtEarlyFinish;
        // start is the date held by the line, periodStart the one held by the work. A later work
        // date leaves a gap, which becomes an interruption.
        if (periodStart > start)
            add(CBarSegment::kindInterruption, xs, X(periodStart));
        // A member buffer reused from work to work; it is emptied at the end of this branch so the
        // next work starts clean.
        CTimePeriodArray& runs = m_runs;
        WalkOf(*work).GetWorkingPeriods(periodStart, periodEnd, runs, m_pProject->GetTimeUnit() == 0);
        for (INT_PTR j = 0; j < runs.GetSize(); ++j) {
            const CTimePeriod* r = runs.GetAt(j);
            // The period begins in non-working time, so rest fills the stretch up to the first
            // run.
            if (j == 0 && periodStart < r->m_dtStart)
                add(CBarSegment::kindRest, xs, X(r->m_dtStart));
            const bool lastRun = j == runs.GetSize() - 1;
            // Only the last run may end at the to node's own x, and only if it ends on the node's
            // date; inner runs keep to the scale.
            add(CBarSegment::kindWorking, X(r->m_dtStart),
                lastRun && SameDate(r->m_dtEnd, to->m_dtEvent) ? to->m_nX : X(r->m_dtEnd));
            if (j > 0)
                add(CBarSegment::kindRest, X(runs.GetAt(j - 1)->m_dtEnd), X(r->m_dtStart));
        }
        // The counterpart at the end: non-working time between the last run and the end of the
        // period is rest too.
        if (runs.GetSize() > 0 && runs.GetAt(runs.GetSize() - 1)->m_dtEnd < periodEnd)
            add(CBarSegment::kindRest, X(runs.GetAt(runs.GetSize() - 1)->m_dtEnd), X(periodEnd));
        runs.DeleteAll();
    }

    const long long percent = work->m_time.GetPercentComplete();
    // The percentage is applied to each working piece by itself: from 100 to 200 at 25 percent
    // gives 125. The product is taken in long long so that wide pieces do not overflow. The loop
    // stops at made, as older pieces may follow.
    for (INT_PTR i = 0; i < made; ++i) {
        CBarSegment* piece = pieces.GetAt(i);
        if (piece->m_nKind == CBarSegment::kindWorking)
            piece->m_nProgressX = static_cast<int>(piece->m_nXFrom +
                                                   (static_cast<long long>(piece->m_nXTo) - piece->m_nXFrom) * percent / 100);
    }
}

// Finds the candidates by a walk of its own, for use apart from an update. The list holds the same
// lines, in the same order, as an update leaves.
void CScaleArrowView::CollectFrontLineCandidates()
{
    m_arrFrontLineCandidates.RemoveAll();
    if (m_pLines == nullptr)
        return;
    for (INT_PTR i = 0; i < m_pLines->GetSize(); ++i) {
        if (i + Prefetch::kAhead < m_pLines->GetSize()) {
            const CLine* ahead = m_pLines->GetAt(i + Prefetch::kAhead);
            if (ahead != nullptr)
                Prefetch::Read(ahead->GetFromNode());
        }
        CLine* line = m_pLines->GetAt(i);
        if (IsLive(line) && IsWorkLine(line) && IsFrontLineCandidate(line, UpdatedWorkOf(line)))
            m_arrFrontLineCandidates.Add(static_cast<CWorkLine*>(line));
    }
    if (m_arrFrontLineCandidates.GetSize() > 0)
        SortFrontLineCandidates();
}

// The candidates the update's walk over the lines found, in line order:
// what CollectFrontLineCandidates finds, without a second walk.
void CScaleArrowView::TakeFrontLineCandidates()
{
    // The found list is used up here. A second call without an UpdateDrawingData in between would
    // leave no candidates.
    m_arrFrontLineCandidates.RemoveAll();
    for (CWorkLine* line : m_candidatesFound)
        m_arrFrontLineCandidates.Add(line);
    m_candidatesFound.clear();
    if (m_arrFrontLineCandidates.GetSize() > 0)
        SortFrontLineCandidates();
}

// A work arrow is a candidate when nothing before it holds it back and its work is either
// unfinished or finished with no follower under way. Auxiliary works never qualify. A neighbour
// whose work cannot be found does not count against it.
bool CScaleArrowView::IsFrontLineCandidate(const CLine* pLine, const CWork* pWork) const
{
    if (pWork == nullptr || pWork->m_nType == CWork::typeAuxiliary)
        return false;
    auto findIn = [this](const CLine* line, const CString& code) -> CWork* {
        const CBaseProject* project = line->m_pProject != nullptr ? line->m_pProject : m_pProject;
        return project->FindWork(code);
    };
    if (const CNode* from = pLine->GetFromNode()) {
        // The arriving work arrows first: they need no look-up by code, and
        // one unfinished work settles it.
        for (INT_PTR k = 0; k < from->m_arrInLines.GetSize(); ++k) {
            const CLine* in = from->m_arrInLines.GetAt(k);
            if (IsLive(in) && IsWorkLine(in)) {
                const CWork* before = UpdatedWorkOf(in);
                if (before != nullptr && !before->m_time.m_bFinished)
                    return false;
            }
        }
        for (INT_PTR k = 0; k < from->m_arrInLines.GetSize(); ++k) {
            const CLine* in = from->m_arrInLines.GetAt(k);
            const CRelatLine* dummy = IsLive(in) ? AsRelationLine(in) : nullptr;
            if (dummy != nullptr && !DummyLetsThrough(dummy))
                return false;
        }
    }
    // An unfinished work that its predecessors let through is at the front at once; the followers
    // matter only for finished works.
    if (!pWork->m_time.m_bFinished)
        return true;
    const CNode* to = pLine->GetToNode();
    for (INT_PTR k = 0; to != nullptr && k < to->m_arrOutLines.GetSize(); ++k) {
        const CLine* out = to->m_arrOutLines.GetAt(k);
        if (!IsLive(out))
            continue;
        if (IsWorkLine(out)) {
            const CWork* after = UpdatedWorkOf(out);
            if (after != nullptr && after->m_time.m_bStarted)
                return false;
            continue;
        }
        const CRelatLine* dummy = AsRelationLine(out);
        if (dummy == nullptr)
            continue;
        // A dummy can stand for several relations, and one is enough to rule the arrow out: a
        // started successor for finish-to-start, a finished one for finish-to-finish. Other
        // relation types have no say here.
        for (INT_PTR r = 0; r < dummy->m_arrRecords.GetSize(); ++r) {
            const CWork* after = findIn(dummy, dummy->m_arrRecords.GetAt(r)->m_strSuccessorCode);
            if (after == nullptr)
                continue;
            if ((dummy->m_nType == relationFS && after->m_time.m_bStarted) ||
                (dummy->m_nType == relationFF && after->m_time.m_bFinished))
                return false;
        }
    }
    return true;
}

// Whether the predecessors of a dummy arrow have got as far as the works
// leaving its to node wait for: started and past the lag for a
// start-to-start dummy, finished for a finish-to-start one. Each dummy
// arrives at one node, whose leaving arrows all ask; an update answers once.
bool CScaleArrowView::DummyLetsThrough(const CRelatLine* pDummy) const
{
    // The stored answer is used only during an update, as works can change in between. A negative
    // letsThrough means not yet answered, and the line is compared because the slot may belong to
    // another arrow.
    LineWork* entry = m_bUpdating ? TableEntry(pDummy) : nullptr;
    if (entry != nullptr && entry->line == pDummy && entry->letsThrough >= 0)
        return entry->letsThrough != 0;
    bool through = true;
    const CBaseProject* project = pDummy->m_pProject != nullptr ? pDummy->m_pProject : m_pProject;
    // Stops at the first predecessor that holds the dummy back. Predecessors that cannot be found
    // are passed over, so a dummy with none at all lets through.
    for (INT_PTR r = 0; through && r < pDummy->m_arrRecords.GetSize(); ++r) {
        const CWork* before = project->FindWork(pDummy->m_arrRecords.GetAt(r)->m_strPredecessorCode);
        if (before == nullptr)
            continue;
        if (pDummy->m_nType == relationSS) {
            // With 10 days planned and 6 remaining, 4 are done: a lag of 4 lets through, a lag of
            // 5 does not.
            const COleDateTimeSpan done = before->m_time.m_spanPlanDuration - before->m_time.m_spanRemaining;
            through = before->m_time.m_bStarted && !(done < pDummy->m_spanLag);
        } else if (pDummy->m_nType == relationFS) {
            through = before->m_time.m_bFinished;
        }
    }
    // The slot is shared with the work table. A dummy has no work, so null is stored there beside
    // the answer.
    if (entry != nullptr)
        *entry = {pDummy, nullptr, static_cast<signed char>(through ? 1 : 0)};
    return through;
}

// Orders the candidates by y, smallest first, which is the order in which BuildFrontLine lists its
// points. Exchanging can reverse equal rows: y values 30a, 30b, 10 become 10, 30b, 30a. A stable
// sort would order such ties differently.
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

// Measures by the same rules as UpdateDrawingData, but reads the project's arrays directly, so it
// works before any settings are taken and without a project.
CSize CScaleArrowView::GetDrawingSize()
{
    bool anything = false;
    LONG lowest = 0;
    if (m_pProject != nullptr) {
        for (INT_PTR i = 0; i < m_pProject->m_arrDisplayLines.GetSize(); ++i) {
            const CLine* line = m_pProject->m_arrDisplayLines.GetAt(i);
            if (IsLive(line)) {
                lowest = std::max<LONG>(lowest, line->m_nY);
                anything = true;
            }
        }
        for (INT_PTR i = 0; i < m_pProject->m_arrDisplayNodes.GetSize(); ++i) {
            const CNode* node = m_pProject->m_arrDisplayNodes.GetAt(i);
            if (node != nullptr && !node->m_bDeleted) {
                lowest = std::max<LONG>(lowest, node->m_nY);
                anything = true;
            }
        }
    }
    return SizeFor(anything, lowest);
}

// Width comes from the time scale and height from the lowest row, and each falls back to the
// window by itself. A single row at y = 0 on a scale 3000 wide gives 3000 by the window's height.
CSize CScaleArrowView::SizeFor(bool bAnything, LONG nLowest)
{
    CSize size(0, nLowest);
    // Even an empty project's scale is as wide as its lead-in; with
    // nothing on it the drawing is the window.
    const CCalendar* scale = m_pProject != nullptr ? m_pProject->GetTimeScale() : nullptr;
    if (bAnything && scale != nullptr)
        size.cx = scale->GetScaleSize(m_bStagger).cx;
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

// Outside an update each call discards the walks made before, so the reference returned must be
// used before the next call.
const CWorkingTimeWalk& CScaleArrowView::WalkOf(const CWork& work) const
{
    const CBaseProject* owner = work.GetOwnerProject() != nullptr ? work.GetOwnerProject() : m_pProject;
    // Works mostly share their calendar: the last one asked for answers
    // without a look-up by code.
    if (m_bUpdating && m_pLastWalk != nullptr && owner == m_pLastWalkOwner && work.m_strCalendarCode == m_strLastWalkCode)
        return *m_pLastWalk;
    // The shortcut above compares the owner as well as the code, because two projects may use one
    // code for different calendars.
    const CWorkingTimeWalk& walk = FindWalk(*owner, work.m_strCalendarCode);
    m_pLastWalkOwner = owner;
    m_strLastWalkCode = work.m_strCalendarCode;
    m_pLastWalk = &walk;
    return walk;
}

const CWorkingTimeWalk& CScaleArrowView::FindWalk(const CBaseProject& owner, const CString& strCode) const
{
    // A code that names no calendar falls back to calendar "1", then to
    // plain calendar time, as the scheduling passes read it.
    const CCalendarData& calendar = owner.ResolveCalendar(strCode);
    // Outside an update a calendar may have changed since the walk was made.
    if (!m_bUpdating)
        m_walks.clear();
    // The walks are matched by the calendar's address, so different codes that resolve to one
    // calendar share a walk.
    for (const auto& walk : m_walks) {
        if (walk.first == &calendar)
            return *walk.second;
    }
    // Each walk is allocated on its own. Growing the vector moves only the pointers, so
    // m_pLastWalk and references handed out earlier in the update stay good.
    m_walks.emplace_back(&calendar, std::make_unique<CWorkingTimeWalk>(calendar));
    return *m_walks.back().second;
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
    // A work arrow with a row of its own is drawn through the same points the update uses for its
    // box.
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

// Gives the x up to which the work is done, or -1 without a time scale. The time done is the
// planned duration less the remaining one, added to the early start through the work's calendar.
int CScaleArrowView::ComputeProgressX(const CWork& work) const
{
    const CCalendar* scale = m_pProject->GetTimeScale();
    if (scale == nullptr)
        return -1;
    const COleDateTimeSpan done = work.m_time.m_spanPlanDuration - work.m_time.m_spanRemaining;
    const COleDateTime& start = work.m_time.m_dtEarlyStart;
    // A valid span of zero stays at the start itself and needs no calendar walk.
    const bool nothing = done.m_span == 0.0 && done.m_status == COleDateTimeSpan::valid;
    return scale->DateToX(nothing ? start : WalkOf(work).AddWorkingTime(start, done), m_bStagger, FALSE);
}

int CScaleArrowView::GetProgressX(const CWork& work) const { return ComputeProgressX(work); }

// The cached x counts only if the slot still names this very line and work. With an index out of
// range, such as -1, or a slot that has moved on, the value is computed anew.
int CScaleArrowView::GetProgressXAt(INT_PTR nIndex, const CLine* pLine, const CWork* pWork) const
{
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_lineCaches.size()) {
        const LineCache& cache = m_lineCaches[static_cast<std::size_t>(nIndex)];
        if (cache.line == pLine && cache.work == pWork)
            return cache.progressX;
    }
    return ComputeProgressX(*pWork);
}

// Both nodes must exist, as they are read without a test; the caller makes sure by calling only
// for lines that yielded plain points.
CRect CScaleArrowView::LineBox(const CLine* pLine, const CArrowPoints& plain) const
{
    // A work arrow is drawn through its plain points unless it runs between
    // nodes of one x or has no row; a dummy through points of its own.
    CArrowPoints p = plain;
    const bool work = IsWorkLine(pLine);
    if (!work || pLine->m_nY == -1 || pLine->GetFromNode()->m_nX == pLine->GetToNode()->m_nX) {
        // The cast only fits the parameter type; the function reads the line and does not change
        // it.
        const BOOL found = work ? GetDrawnWorkArrowPoints(const_cast<CLine*>(pLine), p, 0, 0)
                                : m_geometry.GetRelationLinePoints(*pLine, p, 0, 0);
        if (!found)
            p = plain;
    }
    // The smallest box around the four points: (10, 50), (10, 20), (90, 20) and (90, 50) give (10,
    // 20, 90, 50). The caller adds the margin for pen and head.
    CRect box(p.from, p.from);
    for (const CPoint& q : {p.fromBend, p.toBend, p.to}) {
        box.left = std::min(box.left, q.x);
        box.top = std::min(box.top, q.y);
        box.right = std::max(box.right, q.x);
        box.bottom = std::max(box.bottom, q.y);
    }
    return box;
}

// Moves the boxes into the indexes, so each call needs an UpdateDrawingData before it. Clearing
// afterwards brings the moved-from vectors back to a known empty state.
void CScaleArrowView::BuildIndexes()
{
    m_nodeCells.Build(std::move(m_nodeBoxes));
    m_lineCells.Build(std::move(m_lineBoxes));
    m_nodeBoxes.clear();
    m_lineBoxes.clear();
    m_bFrontLineBuilt = FALSE;
    m_frontLine.clear();
    // The front line is worked out now only if the settings show it; otherwise m_bFrontLineBuilt
    // stays FALSE to say that the empty list is not a result.
    if (m_pProject->m_planSetting.m_arrowSetting.m_bFrontLine)
        BuildFrontLine();
}

// Keeps those candidates whose work FindFrontLineWorks also names, and makes one point for each
// from its progress x and its row. The candidates must already be sorted, since the points follow
// their order.
void CScaleArrowView::BuildFrontLine()
{
    m_frontLine.clear();
    m_bFrontLineBuilt = TRUE;
    CWorkPtrArray works;
    FindFrontLineWorks(works);
    std::vector<const CWork*> atFront;
    atFront.reserve(static_cast<std::size_t>(works.GetSize()));
    for (INT_PTR i = 0; i < works.GetSize(); ++i)
        atFront.push_back(works.GetAt(i));
    works.RemoveAll();
    // Sorting by address serves only the binary search below and has no bearing on the order of
    // the points.
    std::sort(atFront.begin(), atFront.end());
    for (INT_PTR i = 0; i < m_arrFrontLineCandidates.GetSize(); ++i) {
        CWorkLine* line = m_arrFrontLineCandidates.GetAt(i);
        const CWork* work = WorkOf(line);
        if (work == nullptr || !std::binary_search(atFront.begin(), atFront.end(), work))
            continue;
        m_frontLine.push_back(CPoint(ComputeProgressX(*work), line->m_nY));
    }
}

// There is one table for each project, made on first use, with a slot for each line. The pointer
// returned is good only until that table grows.
CScaleArrowView::LineWork* CScaleArrowView::TableEntry(const CLine* pLine) const
{
    const CBaseProject* project = pLine->m_pProject != nullptr ? pLine->m_pProject : m_pProject;
    // Ids are positions in the project's lines; an arrow with any other id
    // is looked up by code each time.
    if (pLine->m_nId < 0 || pLine->m_nId >= project->m_arrLines.GetSize())
        return nullptr;
    auto table = std::find_if(m_lineWorks.begin(), m_lineWorks.end(),
                              [project](const auto& t) { return t.first == project; });
    if (table == m_lineWorks.end()) {
        m_lineWorks.emplace_back(project, std::vector<LineWork>());
        table = m_lineWorks.end() - 1;
    }
    std::vector<LineWork>& entries = table->second;
    // Lines may have been added since the table was made. Growing keeps the entries already noted
    // and adds blank ones.
    if (entries.size() < static_cast<std::size_t>(project->m_arrLines.GetSize()))
        entries.resize(static_cast<std::size_t>(project->m_arrLines.GetSize()));
    return &entries[static_cast<std::size_t>(pLine->m_nId)];
}

void CScaleArrowView::NoteLineWork(const CLine* pLine, CWork* pWork)
{
    if (LineWork* entry = TableEntry(pLine))
        *entry = {pLine, pWork};
}

// Only reads and never makes or grows a table, which lets the prefetch use it freely. Null means
// that no work is noted for this arrow, not that it has none.
CWork* CScaleArrowView::TableWorkOf(const CLine* pLine) const
{
    const CBaseProject* project = pLine->m_pProject != nullptr ? pLine->m_pProject : m_pProject;
    for (const auto& table : m_lineWorks) {
        if (table.first != project)
            continue;
        if (pLine->m_nId >= 0 && static_cast<std::size_t>(pLine->m_nId) < table.second.size()) {
            const LineWork& entry = table.second[static_cast<std::size_t>(pLine->m_nId)];
            // The id gives only the position; a blank slot or one noted for another arrow must not
            // answer for this one.
            if (entry.line == pLine)
                return entry.work;
        }
        break;
    }
    return nullptr;
}

// Falls back to the code whenever the table has no work, also for an arrow noted with null. The
// line must be a work arrow, as WorkOf requires.
CWork* CScaleArrowView::UpdatedWorkOf(const CLine* pLine) const
{
    CWork* work = TableWorkOf(pLine);
    return work != nullptr ? work : WorkOf(pLine);
}
