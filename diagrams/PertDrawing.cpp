// Painting the precedence diagram: the row-annotation bands, then the links
// and over them the boxes, each only where the clip box needs it.

#include <memory>

#include "diagrams/PertView.h"
#include "engine/SaturatedInt.h"
#include "model/ActiveBox.h"
#include "model/VelkoryProject.h"
#include "platform/ui/MainFrameServices.h"
#include "viewkit/OffscreenDC.h"

namespace {

// Shared by all precedence views, since it stands at file level. While it is true, ItemsIn skips
// the cell indexes and DrawNetwork paints every link and box.
bool s_bPaintEverything = false;

// The items of an index that meet the rectangle, or all of them.
void ItemsIn(const CDiagramCellIndex& index, std::size_t nCount, const CRect& rect, std::vector<int>& out)
{
    out.clear();
    // An index whose item count differs from the list does not describe that list, so its answers
    // are not used and all positions go out in ascending order. Painting too much costs time;
    // trusting a stale index could leave boxes out or yield positions past the end.
    if (s_bPaintEverything || index.GetItemCount() != nCount) {
        for (std::size_t i = 0; i < nCount; ++i)
            out.push_back(static_cast<int>(i));
        return;
    }
    index.Query(rect, out);
}

} // namespace

void CPertView::SetPaintEverything(bool bAll) { s_bPaintEverything = bAll; }

void CPertView::OnDraw(CDC* pDC)
{
    IMainFrameServices* services = GetMainFrameServices();
    if (services == nullptr || m_pProject == nullptr)
        return;
    // Printing draws straight onto the given context with no scroll offset. The screen path goes
    // through an offscreen context and subtracts m_ptOrigin.
    if (pDC->IsPrinting()) {
        DrawRowAnnotations(pDC, 0, 0);
        DrawNetwork(pDC, 0, 0);
        services->SetNoContextMenu(TRUE);
        return;
    }
    COffscreenDC dc(pDC);
    DrawRowAnnotations(&dc, m_ptOrigin.x, m_ptOrigin.y);
    DrawNetwork(&dc, m_ptOrigin.x, m_ptOrigin.y);
    services->SetNoContextMenu(FALSE);
}

void CPertView::DrawOverview(CDC* pDC)
{
    if (m_pProject == nullptr)
        return;
    DrawRowAnnotations(pDC, 0, 0);
    DrawNetwork(pDC, 0, 0);
}

// The clip box in drawing coordinates, as the two cell indexes need it. With sx = 300, a clip from
// 0 to 800 becomes 300 to 1100; drawing later subtracts the same sx and sy.
CRect CPertView::DrawingClip(CDC* pDC, int sx, int sy) const
{
    CRect clip;
    pDC->GetClipBox(&clip);
    clip.OffsetRect(sx, sy);
    return clip;
}

void CPertView::DrawRowAnnotations(CDC* pDC, int sx, int sy)
{
    const CRowFlagSetting& setting = m_pProject->m_planSetting.m_rowFlagSetting;
    if (m_pProject->m_pFirstNode == nullptr || m_pProject->m_pLastNode == nullptr ||
        m_pProject->m_mapWorks.GetCount() == 0 || !setting.IsShown())
        return;
    CRect clip;
    pDC->GetClipBox(&clip);
    const int frameHeight = setting.GetFrameHeight();
    const int gap = m_grid.nRowGap;
    // The band is centred in the row gap: with a gap of 40 and a frame height of 20 it runs from
    // 10 to 30, less the vertical scroll. It spans the whole clip width, so horizontal scrolling
    // does not move it.
    CRect band(clip.left, (gap - frameHeight) / 2 - sy, clip.right, frameHeight / 2 + gap / 2 - sy);
    UINT align = DT_RIGHT;
    if (setting.GetAlignment() == 1)
        align = DT_LEFT;
    else if (setting.GetAlignment() == 0)
        align = DT_CENTER;
    const CRowFlagShowArray& items = setting.GetColumns();
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const CRowFlagShow* item = items.GetAt(i);
        // A null item takes no rows: the next band stands where this one would have.
        if (item == nullptr)
            continue;
        // Only the painting is skipped outside the clip. The step below must still run, because
        // each band's place is the sum of the row counts before it.
        if (band.bottom >= clip.top && band.top <= clip.bottom) {
            pDC->FillSolidRect(&band, setting.GetFillColor());
            CFont font;
            font.CreateFontIndirect(item->GetLogFont());
            CFont* oldFont = pDC->SelectObject(&font);
            const COLORREF oldColour = pDC->SetTextColor(item->GetTextColor());
            pDC->SetBkMode(TRANSPARENT);
            CRect text = band;
            text.DeflateRect(2, 2);
            pDC->DrawText(item->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | align);
            pDC->SetTextColor(oldColour);
            pDC->SetBkMode(OPAQUE);
            // The old font goes back before the local one is destroyed at the end of this block; a
            // font must not be deleted while it is selected.
            pDC->SelectObject(oldFont);
        }
        // An item covering 3 rows at a pitch of 100 moves the band 300 down. The product is taken
        // in 64 bits, so a huge row count cannot overflow it.
        const long long next = static_cast<long long>(item->GetRowCount()) * m_grid.RowPitch();
        band.top = SaturatedInt(band.top + next);
        band.bottom = SaturatedInt(band.bottom + next);
    }
}

void CPertView::DrawNetwork(CDC* pDC, int sx, int sy)
{
    // This call owns the template and lends it to DrawBox, which gives it one work after another.
    const std::unique_ptr<CActiveBox> box = TakeTemplate();
    if (box == nullptr)
        return;
    // A template changed without an update (the settings dialog edits it in
    // place) places the boxes anew.
    const CPertGrid grid = GridOf(box.get());
    if (grid.cx != m_grid.cx || grid.cy != m_grid.cy || grid.nColumnGap != m_grid.nColumnGap ||
        grid.nRowGap != m_grid.nRowGap || LinkStyle() != m_nStyle)
        BuildLayout();
    const CRect clip = DrawingClip(pDC, sx, sy);
    std::vector<int> items;
    ItemsIn(m_linkCells, m_links.size(), clip, items);
    for (int i : items) {
        // A copy is shifted, so the stored route stays in drawing coordinates for the next paint.
        CLinkRoute route = m_links[static_cast<std::size_t>(i)].route;
        route.Offset(-sx, -sy);
        route.Draw(pDC, m_links[static_cast<std::size_t>(i)].colour, m_links[static_cast<std::size_t>(i)].width);
    }
    ItemsIn(m_boxCells, m_boxes.size(), clip, items);
    for (int i : items)
        DrawBox(pDC, *box, m_boxes[static_cast<std::size_t>(i)], sx, sy);
}

void CPertView::DrawBox(CDC* pDC, CActiveBox& box, const DrawnBox& item, int sx, int sy)
{
    CPoint centre = item.centre;
    centre.Offset(-sx, -sy);
    const CRect outline = m_grid.Box(centre);
    CBrush brush(box.GetFillColor());
    CPen pen(PS_SOLID, item.width, item.colour);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // One template object serves all boxes, so origin and work must be set before each Draw;
    // otherwise it would repeat the previous box.
    box.SetOrigin(outline.left, outline.top);
    box.SetWork(item.work);
    const CRect leftTab = m_grid.LeftTab(centre);
    const CRect rightTab = m_grid.RightTab(centre);
    pDC->Rectangle(&leftTab);
    box.Draw(pDC, item.colour, item.width);
    pDC->Rectangle(&rightTab);
    pDC->SetBkMode(oldMode);
    // Pen and brush are deselected before their destructors run at the end of the method.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}
