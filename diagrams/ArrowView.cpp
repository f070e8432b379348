// The logic arrow view's life with its project: the first and later
// updates, the drawing size, the total duration in the status bar, and the
// indexes every paint until the next update reads.

#include "diagrams/ArrowView.h"

#include <algorithm>

#include "diagrams/LineKinds.h"
#include "diagrams/ScaleArrowView.h"
#include "model/NetPlanDoc.h"
#include "model/RelatLine.h"
#include "model/TextShow.h"
#include "model/Work.h"
#include "model/WorkLine.h"
#include "platform/ui/MainFrameServices.h"

using LineKinds::AsRelationLine;
using LineKinds::IsLive;
using LineKinds::IsWorkLine;

// Keeps the view's copies of the project's settings, its drawing size and its paint indexes in
// step with the project. Both updates run the same chain: take the settings, lay the network out,
// measure the drawing, set the scroll ranges, build the indexes, show the duration. The order
// matters, since each step reads what the ones before it left in the view, the geometry or the
// project's lists. The line and node pointers refer to the project's own lists, and an index item
// is a position in them, so a changed list needs a new update. Painting and hit testing then work
// from these members.
IMPLEMENT_DYNCREATE(CArrowView, CDiagramScrollView)

namespace {

// Inverted box for a list entry that is deleted or has no points. The entry still takes its slot,
// so item numbers in a cell index stay equal to positions in the list.
constexpr CRect kNoBox(0, 0, -1, -1);

// Takes the points in any order, as an arrow may run left or up. A straight arrow gives a box of
// no width or height until the caller inflates it.
CRect BoxOf(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d)
{
    return CRect(std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::max({a.x, b.x, c.x, d.x}),
                 std::max({a.y, b.y, c.y, d.y}));
}

} // namespace

// With a column width of 100, level 0 is centred at 50 and level 2 at 3 x 100 - 50 = 250. The
// product is formed in 64 bits and clamped, so a huge level or width cannot wrap around.
CPoint CArrowView::CGeometry::NodeCentre(const CNode& node) const
{
    const long long w = m_nColumnWidth;
    const long long x = (static_cast<long long>(node.m_nLevel) + 1) * w - w / 2;
    return CPoint(static_cast<int>(std::clamp<long long>(x, INT_MIN, INT_MAX)), node.m_nY);
}

CArrowView::CArrowView() { m_hitState.Reset(); }

CArrowView::~CArrowView()
{
    if (IMainFrameServices* frame = GetMainFrameServices())
        frame->ShowNavigator(FALSE);
}

BOOL CArrowView::HasMainWindow() const { return GetMainFrameServices() != nullptr; }

// Falls back to view mode when there is no document or it is of another class.
int CArrowView::GetEditMode() const
{
    const auto* doc = dynamic_cast<const CNetPlanDoc*>(GetDocument());
    return doc != nullptr ? doc->GetEditMode() : CNetPlanDoc::modeView;
}

// TRUE tells Windows that the background is done, so nothing is filled ahead of the paint.
BOOL CArrowView::OnEraseBkgnd(CDC*) { return TRUE; }

// Needs a bound project. The radii and the column width are held twice, in the view and in its
// geometry, and must be set together, or boxes and drawn figures would disagree.
void CArrowView::TakeProjectSettings()
{
    const CArrowSetting& setting = m_pProject->m_planSetting.m_arrowSetting;
    m_nRadiusX = setting.GetNodeRadiusX();
    m_nRadiusY = setting.GetNodeRadiusY();
    m_lfNumber = setting.GetNumberFont();
    m_pLines = &m_pProject->m_arrDisplayLines;
    m_pNodes = &m_pProject->m_arrDisplayNodes;
    m_nColumnWidth = setting.GetLogicLineLength();
    m_geometry.m_nRadiusX = m_nRadiusX;
    m_geometry.m_nRadiusY = m_nRadiusY;
    m_geometry.m_nColumnWidth = m_nColumnWidth;
}

void CArrowView::OnInitialUpdate()
{
    // The base binds the project and asks for an ordinary update, which
    // must not run before the steps below.
    m_bInitialising = TRUE;
    CDiagramScrollView::OnInitialUpdate();
    m_bInitialising = FALSE;
    if (!HasMainWindow() || m_pProject == nullptr)
        return;
    m_hitState.Reset();
    m_arrHitRecords.DeleteAll();
    TakeProjectSettings();
    m_pProject->RelayoutDiagrams();
    m_bDragActive = FALSE;
    m_pProject->PickRowAt(-1, FALSE);
    m_sizeDrawing = GetDrawingSize();
    SetScrollRanges(m_sizeDrawing, TRUE);
    // UpdateWindow below paints at once, so the indexes must be ready before it.
    BuildIndexes();
    Invalidate();
    UpdateWindow();
    ShowTotalDuration();
}

void CArrowView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // The base's update still runs here, but nothing is laid out or indexed. Past this test the
    // main window and the project can be used without further checks.
    if (m_bInitialising || !HasMainWindow() || m_pProject == nullptr) {
        CDiagramScrollView::OnUpdate(pSender, lHint, pHint);
        return;
    }
    // The records and the state may name works and arrows the change
    // removed; the next pointer move finds them again. A gesture in
    // progress keeps its state.
    m_arrHitRecords.DeleteAll();
    if (!m_bDragActive)
        m_hitState.Reset();
    TakeProjectSettings();
    m_pProject->RelayoutDiagrams();
    m_sizeDrawing = GetDrawingSize();
    SetScrollRanges(m_sizeDrawing, FALSE);
    BuildIndexes();
    // Called after the rebuild, so that a repaint it asks for finds indexes that match the lists.
    CDiagramScrollView::OnUpdate(pSender, lHint, pHint);
    ShowTotalDuration();
    GetMainFrameServices()->InvalidateNavigator();
}

// Callers have checked the project and the main window. An empty text leaves the pane as it was.
void CArrowView::ShowTotalDuration()
{
    const CString text =
        CScaleArrowView::TotalDurationText(m_pProject->m_planInfo.GetDuration(), m_pProject->GetTimeUnit());
    if (!text.IsEmpty())
        GetMainFrameServices()->SetPaneText(5, text);
}

// Also refreshes the column width in the view and the geometry, so a call outside an update
// measures with the current setting. With a width of 100 and a highest level of 3 the drawing is
// 400 wide.
CSize CArrowView::GetDrawingSize()
{
    LONG width = 0;
    LONG height = 0;
    if (m_pProject != nullptr) {
        m_nColumnWidth = m_pProject->m_planSetting.m_arrowSetting.GetLogicLineLength();
        m_geometry.m_nColumnWidth = m_nColumnWidth;
        const CNodePtrArray& nodes = m_pProject->m_arrDisplayNodes;
        for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
            const CNode* node = nodes.GetAt(i);
            if (node == nullptr || node->m_bDeleted)
                continue;
            const long long right = (static_cast<long long>(node->m_nLevel) + 1) * m_nColumnWidth;
            width = std::max<LONG>(width, static_cast<LONG>(std::min<long long>(right, INT_MAX)));
            height = std::max<LONG>(height, node->m_nY);
        }
        const CLinePtrArray& lines = m_pProject->m_arrDisplayLines;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            const CLine* line = lines.GetAt(i);
            if (IsLive(line))
                height = std::max<LONG>(height, line->m_nY);
        }
    }
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    // Each side falls back on its own; without a window the fallback is 0.
    return CSize(width > 0 ? width : client.Width(), height > 0 ? height : client.Height());
}

BOOL CArrowView::GetWorkArrowPoints(CLine* pLine, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend, int sx,
                                    int sy) const
{
    return pLine != nullptr && m_geometry.GetWorkLinePoints(*pLine, from, to, fromBend, toBend, sx, sy);
}

BOOL CArrowView::GetRelationLinePoints(CLine* pLine, CPoint& from, CPoint& to, CPoint& fromBend, CPoint& toBend,
                                       int sx, int sy) const
{
    return pLine != nullptr && m_geometry.GetRelationLinePoints(*pLine, from, to, fromBend, toBend, sx, sy);
}

// The cast is unchecked, so callers must have tested for a work line first. The arrow's own
// project is searched before the view's, and the result can be null.
CWork* CArrowView::WorkOf(const CLine* pLine) const
{
    const CBaseProject* project = pLine->m_pProject != nullptr ? pLine->m_pProject : m_pProject;
    return project->FindWork(static_cast<const CWorkLine*>(pLine)->m_strWorkCode);
}

void CArrowView::BuildIndexes()
{
    const CTextShowArray& labels = m_pProject->m_planSetting.m_arrowSetting.m_labels;
    bool workSlot[CArrowLabelPainter::kSlots];
    bool lagSlot[CArrowLabelPainter::kSlots];
    for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
        // The settings may hold fewer labels than there are slots; the rest stay switched off,
        // with -1 as their longest text.
        const CTextShow* label = s < labels.GetSize() ? labels.GetAt(s) : nullptr;
        workSlot[s] = label != nullptr && label->GetField() != CArrowLabelPainter::kNoField;
        lagSlot[s] = label != nullptr && label->GetField() == CArrowLabelPainter::kDurationField;
        m_labelBytes[s] = -1;
        m_relationLabelBytes[s] = -1;
    }
    // Beyond its four points an arrow reaches by its head (six pen widths
    // back, 3/2 aside), its pen's width and the bridges of its legs around
    // nodes.
    const CPlanSetting& setting = m_pProject->m_planSetting;
    const int widest =
        std::max({1, setting.GetCriticalWorkWidth(), setting.GetNormalWorkWidth(), setting.GetAuxWorkWidth()});
    // With radii of 9 and a widest pen of 3 the margin is 9 + 8 + 24 = 41. The cap of 1000 keeps
    // an extreme pen width from overflowing the product.
    const int margin = std::max(m_nRadiusX, m_nRadiusY) + 8 + 8 * std::min(widest, 1000);

    m_crossings.Begin(m_nRadiusX, m_nRadiusY, static_cast<std::size_t>(m_pNodes->GetSize()));
    std::vector<CRect> lineBoxes(static_cast<std::size_t>(m_pLines->GetSize()), kNoBox);
    for (INT_PTR i = 0; i < m_pLines->GetSize(); ++i) {
        CLine* line = m_pLines->GetAt(i);
        if (!IsLive(line))
            continue;
        CArrowPoints plain;
        if (!m_geometry.GetWorkLinePoints(*line, plain, 0, 0))
            continue;
        // Live dummy arrows are entered too, with their work-arrow bends; only their box below
        // uses their own points.
        m_crossings.AddLine(static_cast<int>(i), line->m_nY, plain.fromBend.x, plain.toBend.x);
        CArrowPoints p = plain;
        if (IsWorkLine(line)) {
            if (const CWork* work = WorkOf(line)) {
                for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
                    if (!workSlot[s])
                        continue;
                    const CTextShow* label = labels.GetAt(s);
                    const int n = m_pProject->GetWorkFieldText(work, label->GetField(), label->GetFormat()).GetLength();
                    m_labelBytes[s] = std::max(m_labelBytes[s], n);
                }
            }
        } else if (const CRelatLine* dummy = AsRelationLine(line)) {
            m_geometry.GetRelationLinePoints(*line, p, 0, 0);
            // A zero lag adds no text. A lag of -12 days gives "-12", so its slots hold at least
            // 3.
            if (dummy->m_spanLag != COleDateTimeSpan(0.0)) {
                CString text;
                text.Format("%ld", dummy->m_spanLag.GetDays());
                for (int s = 0; s < CArrowLabelPainter::kSlots; ++s) {
                    if (lagSlot[s])
                        m_relationLabelBytes[s] = std::max(m_relationLabelBytes[s], text.GetLength());
                }
            }
        }
        CRect box = BoxOf(p.from, p.fromBend, p.toBend, p.to);
        box.InflateRect(margin, margin);
        lineBoxes[static_cast<std::size_t>(i)] = box;
    }

    std::vector<CRect> nodeBoxes(static_cast<std::size_t>(m_pNodes->GetSize()), kNoBox);
    for (INT_PTR i = 0; i < m_pNodes->GetSize(); ++i) {
        const CNode* node = m_pNodes->GetAt(i);
        if (node == nullptr || node->m_bDeleted)
            continue;
        const CPoint c = m_geometry.NodeCentre(*node);
        m_crossings.AddNode(static_cast<int>(i), c);
        nodeBoxes[static_cast<std::size_t>(i)] =
            CRect(c.x - m_nRadiusX - 1, c.y - m_nRadiusY - 1, c.x + m_nRadiusX + 1, c.y + m_nRadiusY + 1);
    }
    m_crossings.Finish();
    // Every list entry has a box here, real or not, so painting can compare the item count with
    // the list size to see whether the index still fits.
    m_nodeCells.Build(std::move(nodeBoxes));
    m_lineCells.Build(std::move(lineBoxes));
}
