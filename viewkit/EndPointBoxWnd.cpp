/*
 * Shows a list of marker shapes as a grid of framed cells and lets the user pick one with the
 * mouse. Painting draws enlarged copies of the shapes and then the frames; a click marks the cell
 * and loads the shape's code and colour into the combo box and colour button of the same parent.
 * The frame colours themselves hold the selection, so there is no separate index to keep in step.
 */
#include "viewkit/EndPointBoxWnd.h"

#include <algorithm>

#include "model/Shape.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/Controls.h"
#include "viewkit/ColourPicker.h"
#include "viewkit/MarkerComboBox.h"
#include "viewkit/ShapeDrawing.h"

IMPLEMENT_DYNAMIC(CEndPointBoxWnd, CWnd)

CEndPointBoxWnd::CEndPointBoxWnd()
{
    RegisterShapeDrawing();
    for (int cell = 0; cell < kCellCount; ++cell) {
        // Cells run down each column before moving right. Cell 0 is centred at (25, 15) with the
        // frame (0, 5)-(50, 25); neighbours lie 60 to the right and 40 below, leaving gaps of 10
        // and 20 pixels.
        const int column = cell / kRows;
        const int row = cell % kRows;
        m_cellPoints[cell] = CPoint(25 + 60 * column, 15 + 40 * row);
        const CPoint& pt = m_cellPoints[cell];
        m_cellRects[cell] = CRect(pt.x - 25, pt.y - 10, pt.x + 25, pt.y + 10);
        m_cellColours[cell] = kFrameColour;
    }
}

BOOL CEndPointBoxWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EndPointBoxWnd", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

CPoint CEndPointBoxWnd::GetCellPoint(int nCell) const
{
    return nCell >= 0 && nCell < kCellCount ? m_cellPoints[nCell] : CPoint();
}

CRect CEndPointBoxWnd::GetCellRect(int nCell) const
{
    return nCell >= 0 && nCell < kCellCount ? m_cellRects[nCell] : CRect();
}

COLORREF CEndPointBoxWnd::GetCellColour(int nCell) const
{
    return nCell >= 0 && nCell < kCellCount ? m_cellColours[nCell] : kFrameColour;
}

int CEndPointBoxWnd::GetSelectedCell() const
{
    for (int cell = 0; cell < kCellCount; ++cell)
        if (m_cellColours[cell] == kSelectedFrameColour)
            return cell;
    return -1;
}

int CEndPointBoxWnd::HitTest(CPoint point) const
{
    // PtInRect leaves out the right and bottom edges, so cell 0 takes x 0-49 and y 5-24; a point
    // in a gap gives -1.
    for (int cell = 0; cell < kCellCount; ++cell)
        if (m_cellRects[cell].PtInRect(point))
            return cell;
    return -1;
}

int CEndPointBoxWnd::GetShownCount() const
{
    if (m_pShapes == nullptr)
        return 0;
    // Shapes beyond the last cell are neither drawn nor selectable.
    return static_cast<int>(std::min<INT_PTR>(m_pShapes->GetSize(), kCellCount));
}

CShape* CEndPointBoxWnd::GetCellShape(int nCell) const
{
    // Accepts any index, including the -1 of HitTest, and gives null for it; a list entry may be
    // null as well.
    return nCell >= 0 && nCell < GetShownCount() ? m_pShapes->GetAt(nCell) : nullptr;
}

BOOL CEndPointBoxWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, GetSysColor(COLOR_3DFACE));
    return TRUE;
}

void CEndPointBoxWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));

    const int nShown = GetShownCount();
    for (int cell = 0; cell < nShown; ++cell) {
        const CShape* pShape = GetCellShape(cell);
        if (pShape == nullptr)
            continue;
        // A copy of the marker's own class, drawn twice its size at the
        // cell, so the list's markers keep their places and sizes.
        CObject* pObject = pShape->GetRuntimeClass()->CreateObject();
        auto* pCopy = dynamic_cast<CShape*>(pObject);
        // An object that is not a shape is dropped here; its cell still gets a frame in the second
        // loop.
        if (pCopy == nullptr) {
            delete pObject;
            continue;
        }
        pCopy->CopyFrom(*pShape);
        pCopy->SetPosition(m_cellPoints[cell].x, m_cellPoints[cell].y);
        // The size is read from the copy, so CopyFrom has to come first; a marker of 6 by 6 is
        // drawn 12 by 12.
        const CSize size = pCopy->GetSize();
        pCopy->SetSize(size.cx * 2, size.cy * 2);
        pCopy->Draw(&dc);
        delete pCopy;
    }

    // Rectangle also fills with the current brush; the null brush keeps the frames from covering
    // the markers drawn before.
    CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
    for (int cell = 0; cell < nShown; ++cell) {
        if (GetCellShape(cell) == nullptr)
            continue;
        CPen pen(PS_SOLID, 1, m_cellColours[cell]);
        CPen* pOldPen = dc.SelectObject(&pen);
        dc.Rectangle(&m_cellRects[cell]);
        // The pen is deselected before it is destroyed at the end of the pass.
        dc.SelectObject(pOldPen);
    }
    dc.SelectObject(pOldBrush);
}

void CEndPointBoxWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int nCell = HitTest(point);
    CShape* pShape = GetCellShape(nCell);
    // A click in a gap or on a cell without a shape keeps the present selection.
    if (pShape != nullptr) {
        // Resetting every frame first keeps at most one cell selected, which GetSelectedCell
        // relies on.
        std::fill(std::begin(m_cellColours), std::end(m_cellColours), kFrameColour);
        m_cellColours[nCell] = kSelectedFrameColour;
        Invalidate();
        UpdateWindow();
        if (CWnd* pParent = GetParent()) {
            if (auto* pCombo = dynamic_cast<CComboBox*>(pParent->GetDlgItem(kMarkerComboId))) {
                pCombo->EnableWindow(TRUE);
                pCombo->SetCurSel(CMarkerComboBox::GetShapeCode(pShape));
            }
            if (auto* pPicker = dynamic_cast<CColourPicker*>(pParent->GetDlgItem(kColourButtonId))) {
                pPicker->EnableWindow(TRUE);
                // SetColour only stores and repaints, so loading the marker's colour sends the
                // parent no WM_COLOUR_ message.
                pPicker->SetColour(pShape->GetColour());
            }
        }
    }
    CWnd::OnLButtonDown(nFlags, point);
}
