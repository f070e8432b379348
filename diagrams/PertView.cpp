/*
 * Lays out a project's works as boxes and their relations as routed links, and keeps the result in
 * drawing coordinates, where scrolling does not alter it. OnInitialUpdate and OnUpdate both run
 * BuildLayout, then size the scroll range from GetDrawingSize. BuildLayout fixes the grid and link
 * style first, gathers sorted box centres next, and only then places links, boxes and hit items,
 * because routing reads all of the earlier results. Placed items hold plain CWork pointers, so a
 * layout is good only until the project's works change.
 */
#include "diagrams/PertView.h"

#include <algorithm>

#include "diagrams/LineKinds.h"
#include "diagrams/PertLinkRouting.h"
#include "diagrams/ScaleArrowView.h"
#include "engine/SaturatedInt.h"
#include "model/ActiveBox.h"
#include "model/ChildProject.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/ui/MainFrameServices.h"

IMPLEMENT_DYNCREATE(CPertView, CDiagramScrollView)

BEGIN_MESSAGE_MAP(CPertView, CDiagramScrollView)
END_MESSAGE_MAP()

using LineKinds::IsLive;
using LineKinds::IsWorkLine;

namespace {

// Returns the work as a sub-project only while it is expanded. Null, an ordinary work and a
// collapsed sub-project all give null, so callers treat a collapsed one as a single box.
CChildProject* ExpandedChild(CWork* pWork)
{
    if (pWork == nullptr || !pWork->IsKindOf(RUNTIME_CLASS(CChildProject)))
        return nullptr;
    auto* child = static_cast<CChildProject*>(pWork);
    return child->IsExpanded() ? child : nullptr;
}

bool IsChildProject(const CWork* pWork)
{
    return pWork != nullptr && pWork->IsKindOf(RUNTIME_CLASS(CChildProject)) != FALSE;
}

} // namespace

CPertView::CPertView() { ResetHitState(); }

// Both kinds are written explicitly after Reset because kind 0 is a real hit here, hitLeftThird.
// "Nothing" is 6, for the current hit and for the one stored at the press.
void CPertView::ResetHitState()
{
    m_hitState.Reset();
    m_hitState.m_nKind = hitNothing;
    m_hitState.m_nKindAtPress = hitNothing;
}

// The navigation bar goes with the diagram; the next diagram view shows it
// again.
CPertView::~CPertView()
{
    if (IMainFrameServices* frame = GetMainFrameServices())
        frame->ShowNavigator(FALSE);
}

BOOL CPertView::DestroyWindow()
{
    m_arrHitRecords.DeleteAll();
    return CDiagramScrollView::DestroyWindow();
}

BOOL CPertView::HasMainWindow() const { return GetMainFrameServices() != nullptr; }

// Without a document, or with one of another class, the cast gives null and the view falls back to
// view mode.
int CPertView::GetEditMode() const
{
    const auto* doc = dynamic_cast<const CNetPlanDoc*>(GetDocument());
    return doc != nullptr ? doc->GetEditMode() : CNetPlanDoc::modeView;
}

// The caller owns the copy, and a new one is made on each successful call, so changes to it never
// reach the project's template list. A missing project, an index outside the list and an empty
// slot all give null.
std::unique_ptr<CActiveBox> CPertView::TakeTemplate() const
{
    if (m_pProject == nullptr)
        return nullptr;
    const int index = m_pProject->m_planSetting.m_pertSetting.m_nTemplateIndex;
    if (index < 0 || index >= m_pProject->m_arrBoxTemplates.GetSize())
        return nullptr;
    const CActiveBox* chosen = m_pProject->m_arrBoxTemplates.GetAt(index);
    if (chosen == nullptr)
        return nullptr;
    // An object of the template's own class, assigned from it.
    std::unique_ptr<CActiveBox> copy(static_cast<CActiveBox*>(chosen->GetRuntimeClass()->CreateObject()));
    // CreateObject returns null for a class without dynamic creation; a plain CActiveBox then
    // takes the template's place.
    if (copy == nullptr)
        copy = std::make_unique<CActiveBox>();
    *copy = *chosen;
    // Binding comes after the assignment, so the copy ends up with this view's project whatever
    // the template carried.
    copy->SetProject(m_pProject);
    return copy;
}

// Without a project the grid keeps its defaults. With a project but no template, the box size
// stays at its default while the two gaps still follow the settings.
CPertGrid CPertView::GridOf(const CActiveBox* pTemplate) const
{
    CPertGrid grid;
    if (m_pProject == nullptr)
        return grid;
    const CPertSeting& setting = m_pProject->m_planSetting.m_pertSetting;
    if (pTemplate != nullptr) {
        grid.cx = pTemplate->GetSize().cx;
        grid.cy = pTemplate->GetSize().cy;
    }
    grid.nColumnGap = setting.GetColumnSpacing();
    grid.nRowGap = setting.m_nRowSpacing;
    return grid;
}

int CPertView::LinkStyle() const
{
    return m_pProject != nullptr ? m_pProject->m_planSetting.m_pertSetting.m_nLinkStyle : 0;
}

// The line index counts within the project that owns the work, so a work inside a sub-project is
// looked up in that sub-project's lines; a work without an owner uses the view's project. On
// failure nRow is left untouched.
BOOL CPertView::RowOf(const CWork* pWork, int& nRow) const
{
    if (pWork == nullptr)
        return FALSE;
    const CBaseProject* owner = pWork->GetOwnerProject() != nullptr ? pWork->GetOwnerProject() : m_pProject;
    const int index = pWork->GetLineIndex();
    if (owner == nullptr || index < 0 || index >= owner->m_arrLines.GetSize())
        return FALSE;
    const CLine* line = owner->m_arrLines.GetAt(index);
    if (!IsLive(line))
        return FALSE;
    nRow = line->m_nRow;
    return TRUE;
}

// A work with start level 2 and end level 5 has its start box in column 2 and its end box in
// column 4. The work must not be null; GetBoxCentre makes sure of that by calling RowOf first.
int CPertView::ColumnOf(const CWork* pWork, BOOL bEndBox) const
{
    return bEndBox ? pWork->m_time.m_nEndLevel - 1 : pWork->m_time.m_nStartLevel;
}

// The scroll offset is subtracted last: a centre at (500, 300) in the drawing, scrolled by (200,
// 100), becomes (300, 200). Layout code passes 0, 0 to stay in drawing coordinates. BuildLayout
// must have set m_grid beforehand.
BOOL CPertView::GetBoxCentre(const CWork* pWork, BOOL bEndBox, int sx, int sy, CPoint& centre) const
{
    int row = 0;
    if (!RowOf(pWork, row))
        return FALSE;
    centre = m_grid.Centre(ColumnOf(pWork, bEndBox), row);
    centre.Offset(-sx, -sy);
    return TRUE;
}

// Tells whether a straight link would run over a box centre. The map and the sorted x lists narrow
// the candidates by binary search, and the route's own HitTest decides. For a link at y 100 from x
// 50 to 200, centres with y 97 to 103 and x 47 to 203 are tested.
bool CPertView::BoxOnLink(const CLinkRoute& straight, BOOL bEndPlacement) const
{
    const CentreRows& rows = bEndPlacement ? m_endCentres : m_startCentres;
    // A centre within 3 pixels of the level segment, or of its start.
    const int y = straight.p0.y;
    const int x0 = std::min(straight.p0.x, straight.p3.x) - 3;
    const int x1 = std::max(straight.p0.x, straight.p3.x) + 3;
    for (auto row = rows.lower_bound(y - 3); row != rows.end() && row->first <= y + 3; ++row) {
        const std::vector<int>& xs = row->second;
        for (auto x = std::lower_bound(xs.begin(), xs.end(), x0); x != xs.end() && *x <= x1; ++x) {
            if (straight.HitTest(*x, row->first))
                return true;
        }
    }
    return false;
}

// Routing works entirely in drawing coordinates and shifts the finished route by the scroll
// position, because the centres BoxOnLink compares against are unscrolled. The side the link
// leaves from also chooses which set of centres, start or end, is searched for obstacles.
BOOL CPertView::RouteLink(const CWork* pFrom, BOOL bFromEndBox, const CWork* pTo, BOOL bToEndBox, int nType, int sx,
                          int sy, CLinkRoute& route) const
{
    CPoint from;
    CPoint to;
    if (!GetBoxCentre(pFrom, bFromEndBox, 0, 0, from) || !GetBoxCentre(pTo, bToEndBox, 0, 0, to))
        return FALSE;
    // The outer edge of the successor's left tab.
    const int toLeft = to.x - m_grid.cx / 2 - 10;
    route = RoutePertLink(m_grid, m_nStyle, nType, from, toLeft, to.y,
                          [this, bFromEndBox](const CLinkRoute& straight) { return BoxOnLink(straight, bFromEndBox); });
    route.Offset(-sx, -sy);
    return TRUE;
}

// The type is tested before criticality, so a work that is not ordinary keeps the auxiliary colour
// and width 1 even when it is critical. Needs a project.
void CPertView::LinkColour(const CWork* pWork, COLORREF& cr, int& nWidth) const
{
    const CPlanSetting& setting = m_pProject->m_planSetting;
    nWidth = 1;
    if (pWork->m_nType != CWork::typeOrdinary) {
        cr = setting.GetAuxWorkColor();
    } else if (pWork->m_nCritical != 0) {
        cr = setting.GetCriticalWorkColor();
        nWidth = 2;
    } else {
        cr = setting.GetNormalWorkColor();
    }
}

// Starts from the link's colour and width, then lets later tests override the colour: a work owned
// by another project gets the sub-project work colour, and a sub-project gets its own colour even
// when nested. The width is never changed, so a critical work keeps its width of 2.
void CPertView::BoxColour(const CWork* pWork, COLORREF& cr, int& nWidth) const
{
    LinkColour(pWork, cr, nWidth);
    const CPlanSetting& setting = m_pProject->m_planSetting;
    if (pWork->GetOwnerProject() != nullptr && pWork->GetOwnerProject() != m_pProject)
        cr = setting.GetSubProjectWorkColor();
    if (IsChildProject(pWork))
        cr = setting.GetSubProjectColor();
}

// Recurses into expanded sub-projects, adding their inner boxes before the start and end boxes
// around them. Colours come from the view's project at every depth. A work without a row is left
// out.
void CPertView::PlaceBoxes(CBaseProject& project)
{
    for (INT_PTR i = 0; i < project.m_arrWorkOrder.GetSize(); ++i) {
        CWork* work = project.m_arrWorkOrder.GetAt(i);
        if (work == nullptr)
            continue;
        DrawnBox box;
        box.work = work;
        if (CChildProject* child = ExpandedChild(work)) {
            PlaceBoxes(*child->GetSubProject());
            box.colour = m_pProject->m_planSetting.GetSubProjectColor();
            for (BOOL end : {FALSE, TRUE}) {
                if (GetBoxCentre(work, end, 0, 0, box.centre))
                    m_boxes.push_back(box);
            }
            continue;
        }
        BoxColour(work, box.colour, box.width);
        if (GetBoxCentre(work, FALSE, 0, 0, box.centre))
            m_boxes.push_back(box);
    }
}

// A link whose ends do not both have a box is dropped silently, so callers need not check for rows
// first.
void CPertView::AddLink(const CWork* pFrom, BOOL bFromEnd, const CWork* pTo, BOOL bToEnd, int nType, COLORREF cr,
                        int nWidth)
{
    DrawnLink link;
    if (!RouteLink(pFrom, bFromEnd, pTo, bToEnd, nType, 0, 0, link.route))
        return;
    link.colour = cr;
    link.width = nWidth;
    m_links.push_back(link);
}

// An expanded sub-project is tied to its contents by finish-to-start links: from its start box to
// the inner start works, and from the inner end works to its end box. These take the sub-project's
// own colour and width, while links among the inner works are coloured by the recursive call.
void CPertView::PlaceLinks(CBaseProject& project)
{
    for (INT_PTR i = 0; i < project.m_arrWorkOrder.GetSize(); ++i) {
        CWork* work = project.m_arrWorkOrder.GetAt(i);
        if (work == nullptr)
            continue;
        COLORREF cr = 0;
        int width = 1;
        LinkColour(work, cr, width);
        BOOL fromEnd = FALSE;
        if (CChildProject* child = ExpandedChild(work)) {
            CBaseProject& inner = *child->GetSubProject();
            PlaceLinks(inner);
            CWorkPtrArray starts;
            CWorkPtrArray ends;
            inner.GetStartAndEndWorks(starts, ends);
            for (INT_PTR k = 0; k < starts.GetSize(); ++k)
                AddLink(work, FALSE, starts.GetAt(k), FALSE, relationFS, cr, width);
            for (INT_PTR k = 0; k < ends.GetSize(); ++k)
                AddLink(ends.GetAt(k), FALSE, work, TRUE, relationFS, cr, width);
            // Successor links of an expanded sub-project leave from its end box, after the inner
            // works; any other work has just its start box to leave from.
            fromEnd = TRUE;
        }
        for (INT_PTR k = 0; k < work->m_arrSuccessors.GetSize(); ++k) {
            const CPosRelat* relation = work->m_arrSuccessors.GetAt(k);
            if (relation != nullptr && relation->m_pWork != nullptr)
                AddLink(work, fromEnd, relation->m_pWork, FALSE, relation->m_nType, cr, width);
        }
    }
}

// Works without a box are skipped, so a position in m_hitBoxes can differ from the work's place in
// the flat list. The stored index keeps that place: if flat work 0 has no row, the first hit box
// carries index 1.
void CPertView::PlaceHitItems()
{
    const CWorkPtrArray& flat = m_pProject->m_arrFlatWorks;
    for (INT_PTR i = 0; i < flat.GetSize(); ++i) {
        CWork* work = flat.GetAt(i);
        HitBox box;
        box.work = work;
        box.index = static_cast<int>(i);
        if (work == nullptr || !GetBoxCentre(work, FALSE, 0, 0, box.centre))
            continue;
        m_hitBoxes.push_back(box);
        for (INT_PTR k = 0; k < work->m_arrSuccessors.GetSize(); ++k) {
            const CPosRelat* relation = work->m_arrSuccessors.GetAt(k);
            HitLink link;
            if (relation == nullptr || relation->m_pWork == nullptr ||
                !RouteLink(work, FALSE, relation->m_pWork, FALSE, relation->m_nType, 0, 0, link.route))
                continue;
            link.box = box.index;
            link.predecessor = work;
            link.successor = relation->m_pWork;
            link.lag = relation->m_spanLag;
            link.type = relation->m_nType;
            m_hitLinks.push_back(link);
        }
    }
}

// Replaces the whole layout. The old items go before the early return, so no pointers from an
// earlier layout survive when there is no project or template.
void CPertView::BuildLayout()
{
    m_boxes.clear();
    m_links.clear();
    m_hitBoxes.clear();
    m_hitLinks.clear();
    m_startCentres.clear();
    m_endCentres.clear();
    const std::unique_ptr<CActiveBox> box = TakeTemplate();
    // Grid and style must be set before any centre or route is computed, since GetBoxCentre and
    // RouteLink read them from the members.
    m_grid = GridOf(box.get());
    m_nStyle = LinkStyle();
    if (m_pProject == nullptr || box == nullptr) {
        m_boxCells.Clear();
        m_linkCells.Clear();
        m_hitBoxCells.Clear();
        m_hitLinkCells.Clear();
        return;
    }
    // The boxes a straight link may pass over, in both placements.
    const CWorkPtrArray& flat = m_pProject->m_arrFlatWorks;
    for (INT_PTR i = 0; i < flat.GetSize(); ++i) {
        CPoint centre;
        if (GetBoxCentre(flat.GetAt(i), FALSE, 0, 0, centre))
            m_startCentres[centre.y].push_back(centre.x);
        if (GetBoxCentre(flat.GetAt(i), TRUE, 0, 0, centre))
            m_endCentres[centre.y].push_back(centre.x);
    }
    // BoxOnLink searches these lists with lower_bound, which needs ascending x, so sorting has to
    // finish before PlaceLinks routes the first link.
    for (CentreRows* rows : {&m_startCentres, &m_endCentres}) {
        for (auto& row : *rows)
            std::sort(row.second.begin(), row.second.end());
    }

    PlaceLinks(*m_pProject);
    PlaceBoxes(*m_pProject);
    PlaceHitItems();

    // Bounds are pushed in the order of the items they describe, so entry n of an index belongs to
    // item n of its vector. Reordering or filtering one without the other would break that match.
    std::vector<CRect> bounds;
    bounds.reserve(std::max(m_links.size(), m_boxes.size()));
    // Links: the arrowhead and the widest pen stay within 7 pixels.
    for (const DrawnLink& link : m_links) {
        CRect r = link.route.Bounds();
        // A critical link of width 2 gets a margin of 9 pixels on each side.
        r.InflateRect(7 + link.width, 7 + link.width);
        bounds.push_back(r);
    }
    m_linkCells.Build(std::move(bounds));
    // The vector was handed over with std::move, so its contents are unspecified until it is
    // cleared for the next index.
    bounds.clear();
    for (const DrawnBox& item : m_boxes) {
        CRect r = m_grid.Outline(item.centre);
        r.InflateRect(item.width + 1, item.width + 1);
        bounds.push_back(r);
    }
    m_boxCells.Build(std::move(bounds));
    bounds.clear();
    // Every zone of a box lies between 11 pixels left and right of it.
    for (const HitBox& item : m_hitBoxes) {
        CRect r = m_grid.Box(item.centre);
        r.InflateRect(12, 0);
        bounds.push_back(r);
    }
    m_hitBoxCells.Build(std::move(bounds));
    bounds.clear();
    for (const HitLink& link : m_hitLinks) {
        CRect r = link.route.Bounds();
        r.InflateRect(4, 4);
        bounds.push_back(r);
    }
    m_hitLinkCells.Build(std::move(bounds));
}

// Takes the grid from the current settings instead of m_grid, so the result does not depend on an
// earlier BuildLayout. Products are formed in 64 bits and clamped to int at the end. With a column
// gap of 40, a column pitch of 120 and a highest end level of 5, the width is 40 + 600 = 640.
CSize CPertView::GetDrawingSize()
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    if (m_pProject == nullptr)
        return CSize(client.Width(), client.Height());
    const std::unique_ptr<CActiveBox> box = TakeTemplate();
    const CPertGrid grid = GridOf(box.get());
    long long widest = 0;
    for (INT_PTR i = 0; i < m_pProject->m_arrWorkOrder.GetSize(); ++i) {
        const CWork* work = m_pProject->m_arrWorkOrder.GetAt(i);
        if (work != nullptr)
            widest = std::max(widest, static_cast<long long>(work->m_time.m_nEndLevel) * grid.ColumnPitch());
    }
    long long lowest = 0;
    for (INT_PTR i = 0; i < m_pProject->m_arrDisplayNodes.GetSize(); ++i) {
        const CNode* node = m_pProject->m_arrDisplayNodes.GetAt(i);
        if (node != nullptr)
            lowest = std::max(lowest, static_cast<long long>(node->m_nRow) * grid.RowPitch());
    }
    for (INT_PTR i = 0; i < m_pProject->m_arrDisplayLines.GetSize(); ++i) {
        const CLine* line = m_pProject->m_arrDisplayLines.GetAt(i);
        if (line != nullptr && IsWorkLine(line))
            lowest = std::max(lowest, static_cast<long long>(line->m_nRow) * grid.RowPitch());
    }
    int cx = SaturatedInt(grid.nColumnGap + widest);
    int cy = SaturatedInt(grid.nRowGap + lowest);
    if (cx <= 0)
        cx = client.Width();
    if (cy <= 0)
        cy = client.Height();
    return CSize(cx, cy);
}

// Callers must have checked both the main window and the project, as neither is tested here. An
// empty text leaves the pane as it was.
void CPertView::ShowTotalDuration()
{
    const CString text =
        CScaleArrowView::TotalDurationText(m_pProject->m_planInfo.GetDuration(), m_pProject->GetTimeUnit());
    if (!text.IsEmpty())
        GetMainFrameServices()->SetPaneText(5, text);
}

void CPertView::OnInitialUpdate()
{
    // The base class's initial update calls OnUpdate. The flag makes that nested call go straight
    // to the base class, so the layout is not built twice.
    m_bInitialising = TRUE;
    CDiagramScrollView::OnInitialUpdate();
    m_bInitialising = FALSE;
    if (!HasMainWindow() || m_pProject == nullptr)
        return;
    ResetHitState();
    m_bDragActive = FALSE;
    BuildLayout();
    m_sizeDrawing = GetDrawingSize();
    SetScrollRanges(m_sizeDrawing, TRUE);
    ShowTotalDuration();
    Invalidate();
    UpdateWindow();
}

void CPertView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (m_bInitialising) {
        CDiagramScrollView::OnUpdate(pSender, lHint, pHint);
        return;
    }
    if (!HasMainWindow() || m_pProject == nullptr)
        return;
    // The records and the state may name works the change removed; the
    // next pointer move finds them again.
    m_arrHitRecords.DeleteAll();
    if (!m_bDragActive) {
        ResetHitState();
    }
    // The layout is rebuilt before the base class's OnUpdate and the navigator are told to
    // refresh, so a repaint they cause finds the new boxes and links.
    BuildLayout();
    m_sizeDrawing = GetDrawingSize();
    SetScrollRanges(m_sizeDrawing, FALSE);
    CDiagramScrollView::OnUpdate(pSender, lHint, pHint);
    ShowTotalDuration();
    GetMainFrameServices()->InvalidateNavigator();
    m_pProject->PickRowAt(-1, FALSE);
}
