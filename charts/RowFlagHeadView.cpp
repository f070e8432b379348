/*
 * Draws one pane cell, either a header in the work table's style or the labour curve's title, with
 * separate paths for screen and printer. OnInitialUpdate binds the project pointers and then
 * measures the pane; drawing relies on both, since m_sizeDrawing sets the header cell and one edge
 * of the printed caption. OnDraw chooses by device, and the chosen path then chooses by
 * m_bHeaderMode. Later updates measure again but keep the pointers taken at the start.
 */
#include "charts/RowFlagHeadView.h"

#include <algorithm>

#include "charts/CentredText.h"
#include "model/Calendar.h"
#include "model/GantViewDoc.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"
#include "viewkit/OffscreenDC.h"

IMPLEMENT_DYNCREATE(CRowFlagHeadView, CNetPlanView)

namespace {

constexpr const char* kHeaderText = "分部分项";
constexpr UINT kCaptionFormat = DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS;

} // namespace

CRowFlagHeadView::CRowFlagHeadView() = default;
CRowFlagHeadView::~CRowFlagHeadView() = default;

void CRowFlagHeadView::Bind()
{
    // The cast gives null for a missing or foreign document, and each later pointer is null when
    // the project is, so drawing code can test m_pProject or m_pGantDoc alone.
    auto* doc = dynamic_cast<CNetPlanDoc*>(GetDocument());
    m_pProject = doc != nullptr ? &doc->GetProject() : nullptr;
    m_pSetting = m_pProject != nullptr ? &m_pProject->m_planSetting : nullptr;
    m_pGantDoc = m_pProject != nullptr ? &m_pProject->GetGantViewDoc() : nullptr;
}

bool CRowFlagHeadView::HasNetwork() const
{
    return m_pProject != nullptr && m_pProject->m_pFirstNode != nullptr && m_pProject->m_pLastNode != nullptr &&
           m_pProject->m_arrFlatWorks.GetSize() != 0;
}

CSize CRowFlagHeadView::GetDrawingSize()
{
    CRect window;
    GetWindowRect(&window);
    const CCalendar* scale = m_pProject != nullptr ? m_pProject->GetTimeScale() : nullptr;
    return CSize(window.Width(), scale != nullptr ? scale->GetScaleSize(TRUE).cy : 0);
}

void CRowFlagHeadView::UpdateSize()
{
    m_sizeDrawing = GetDrawingSize();
    // With no horizontal bar this block is skipped and m_nHScrollMax keeps its former value.
    if (CScrollBar* bar = GetScrollBarCtrl(SB_HORZ)) {
        CRect client;
        GetClientRect(&client);
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = m_sizeDrawing.cx;
        info.nPage = static_cast<UINT>(std::max(0, client.Width()));
        bar->SetScrollInfo(&info, TRUE);
        m_nHScrollMax = m_sizeDrawing.cx;
    }
}

void CRowFlagHeadView::OnInitialUpdate()
{
    // Binding comes first because the height is read from the project's time scale; without a
    // project it would come out as 0.
    Bind();
    m_nHScrollPos = 0;
    UpdateSize();
}

void CRowFlagHeadView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    UpdateSize();
    CView::OnUpdate(pSender, lHint, pHint);
}

void CRowFlagHeadView::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    if (pDC->IsPrinting())
        DrawForPrint(pDC);
    else
        DrawForScreen(pDC);
}

void CRowFlagHeadView::DrawHeaderCell(CDC* pDC, bool bPrint)
{
    if (m_pGantDoc == nullptr)
        return;
    const CWorkTableSetting& table = m_pGantDoc->GetTableSetting();
    CRect rc(0, 0, m_sizeDrawing.cx, m_sizeDrawing.cy);
    CBrush brush;
    if (bPrint)
        brush.CreateStockObject(WHITE_BRUSH);
    else
        brush.CreateSolidBrush(table.m_crHeaderBack);
    CFont font;
    font.CreateFontIndirect(&table.m_lfHeader);
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColour = pDC->SetTextColor(table.m_crHeaderText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT format = GetAlignmentFormat(table.m_nHeaderAlignment) | DT_WORDBREAK | DT_END_ELLIPSIS;

    pDC->FillRect(&rc, &brush);
    if (bPrint) {
        if (pDC->RectVisible(&rc)) {
            pDC->Rectangle(&rc);
            CRect text = rc;
            text.DeflateRect(4, 4, 2, 2);
            DrawTextCentredVertically(pDC, kHeaderText, text, text, format);
        }
    } else {
        // The full raised edge is drawn first; then the cell shrinks by one pixel on the left and
        // right, is filled again and gets an edge without its left side. A cell 100 wide is thus
        // refilled from 1 to 99, leaving the outermost columns of the first edge.
        pDC->DrawEdge(&rc, EDGE_RAISED, BF_RECT);
        rc.DeflateRect(1, 0);
        if (pDC->RectVisible(&rc)) {
            pDC->FillRect(&rc, &brush);
            pDC->DrawEdge(&rc, EDGE_RAISED, BF_TOP | BF_RIGHT | BF_BOTTOM);
            CRect text = rc;
            text.DeflateRect(2, 4, 2, 2);
            DrawTextCentredVertically(pDC, kHeaderText, text, text, format);
        }
    }
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    // The font must leave the device context before its destructor runs, as GDI does not delete a
    // selected object.
    pDC->SelectObject(oldFont);
}

void CRowFlagHeadView::DrawLabourTitle(CDC* pDC, const CRect& rc)
{
    const CLabourCurveSetting& labour = m_pProject->m_planSetting.m_labourCurveSetting;
    CFont font;
    font.CreateFontIndirect(&labour.m_lfTitle);
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColour = pDC->SetTextColor(labour.m_crTitle);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    if (pDC->RectVisible(&rc)) {
        CRect text = rc;
        text.DeflateRect(2, 4, 2, 2);
        DrawTextCentredVertically(pDC, labour.m_strTitle, text, text, kCaptionFormat);
    }
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(oldFont);
}

void CRowFlagHeadView::DrawForScreen(CDC* pDC)
{
    COffscreenDC dc(pDC);
    if (m_bHeaderMode) {
        DrawHeaderCell(&dc, false);
        return;
    }
    if (!HasNetwork())
        return;
    CRect client;
    GetClientRect(&client);
    DrawLabourTitle(&dc, client);
}

BOOL CRowFlagHeadView::IsLabourPrinted() const
{
    return m_bInGantFrame ? m_pProject->m_gantPrintSetting.m_bPrintLabour
                          : m_pProject->m_scaleArrowPrintSetting.m_bPrintLabour;
}

void CRowFlagHeadView::DrawForPrint(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    if (m_bHeaderMode) {
        DrawHeaderCell(pDC, true);
        return;
    }
    // HasNetwork must be asked first: it proves m_pProject non-null, and IsLabourPrinted reads
    // through that pointer without a check.
    if (!HasNetwork() || !IsLabourPrinted())
        return;
    CRect rc;
    pDC->GetClipBox(&rc);
    if (m_bInGantFrame) {
        // The caption spans the printed work table beside the curve.
        int width = m_pGantDoc != nullptr ? m_pGantDoc->GetIndentWidth() : 0;
        if (m_pGantDoc != nullptr) {
            const CWorkTableSetting& table = m_pGantDoc->GetTableSetting();
            for (int i = 0; i < table.GetColumnCount(); ++i)
                width += table.GetColumnWidth(i);
        }
        // The right edge is the indent plus the column widths, so an indent of 20 with columns of
        // 100 and 60 puts it at 180; the left edge stays that of the clip box.
        rc.right = width;
    } else {
        // A white line covers the pane's last column, and the caption then moves right by 20. With
        // a clip box starting at 0 and a drawing width of 100 it spans 20 to 120, so its width is
        // kept.
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(m_sizeDrawing.cx - 1, rc.top + 1);
        pDC->LineTo(m_sizeDrawing.cx - 1, rc.bottom);
        pDC->SelectObject(oldPen);
        rc.left += 20;
        rc.right = m_sizeDrawing.cx + 20;
    }
    DrawLabourTitle(pDC, rc);
}
