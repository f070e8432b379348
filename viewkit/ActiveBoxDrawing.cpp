/*
 * Paints one node box of the precedence diagram: a framed, filled cell with its text for each
 * record, then the progress marks of the bound work. DrawActiveBox selects the brush, font, text
 * colour and background mode once, and DrawDataCell relies on them, adding only its own pen.
 * Registration hands DrawActiveBox to the model class as its draw function, so it has to come
 * before boxes are painted through the model.
 */
#include "viewkit/ActiveBoxDrawing.h"

#include "model/ActiveBox.h"
#include "model/BaseProject.h"
#include "model/VelkoryProject.h"
#include "model/DataCell.h"
#include "model/Work.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

namespace {

// Dates written "%Y-%m-%d" (and "%Y-%m-%d-%H" in hour projects) lose the
// century so they fit the cell.
bool IsDateField(int nField)
{
    switch (nField) {
    case 5:
    case 6:
    case 8:
    case 9:
    case 13:
    case 14:
    case 15:
    case 16:
    case 18:
        return true;
    default:
        return false;
    }
}

// A cell with this field number gets its frame and fill but no text.
constexpr int kNoTextField = 39;

UINT AlignmentFlags(int nAlign)
{
    switch (nAlign) {
    case 0:
        return DT_CENTER;
    case 2:
        return DT_RIGHT;
    // Left is also the fallback for a value other than 0 and 2.
    default:
        return DT_LEFT;
    }
}

} // namespace

void RegisterActiveBoxDrawing()
{
    CActiveBox::SetDrawFunction(&DrawActiveBox);
}

void DrawDataCell(const CDataCell& cell, CDC* pDC, const CBaseProject* pProject, const CWork* pWork, int xOrigin,
                  int yOrigin, COLORREF crBorder, int nBorderWidth)
{
    if (pDC == nullptr)
        return;
    CRect rect = cell.GetRect();
    rect.OffsetRect(xOrigin, yOrigin);

    CPen pen(PS_SOLID, nBorderWidth, crBorder);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Rectangle(&rect);
    // A GDI pen must be deselected before it is deleted, and DrawActiveBox later draws its marks
    // with the caller's pen restored here.
    pDC->SelectObject(pOldPen);
    pen.DeleteObject();

    const int nField = cell.GetField();
    if (nField == kNoTextField || pProject == nullptr)
        return;
    CString text;
    if (pWork != nullptr) {
        text = pProject->GetWorkFieldText(pWork, nField, cell.GetFieldIndex());
        // 2024-03-15 becomes 24-03-15; a text of two bytes or fewer becomes empty, so nothing is
        // drawn for it.
        if (IsDateField(nField))
            text = text.GetLength() > 2 ? text.Mid(2) : CString();
    } else {
        // Captions keep their full text: cutting two bytes would take the
        // first Chinese character of a caption.
        text = pProject->GetFieldName(nField, cell.GetFieldIndex());
    }
    if (text.IsEmpty())
        return;
    rect.DeflateRect(1, 1);
    pDC->DrawText(text, &rect, AlignmentFlags(cell.GetAlign()) | DT_TOP | DT_WORDBREAK);
}

void DrawActiveBox(const CActiveBox& box, CDC* pDC, COLORREF crBorder, int nBorderWidth)
{
    const CDataCellArray& cells = box.GetCells();
    if (pDC == nullptr || cells.GetSize() == 0)
        return;

    CBrush brush(box.GetFillColor());
    CFont font;
    font.CreateFontIndirect(box.GetLogFont());
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CFont* pOldFont = pDC->SelectObject(&font);
    // Transparent, so that the text does not paint background blocks over the cell's fill.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOldText = pDC->SetTextColor(box.GetTextColor());

    const CPoint origin = box.GetOrigin();
    const CBaseProject* pProject = box.GetProject();
    const CWork* pWork = box.GetWork();
    for (INT_PTR i = 0; i < cells.GetSize(); ++i)
        DrawDataCell(*cells.GetAt(i), pDC, pProject, pWork, origin.x, origin.y, crBorder, nBorderWidth);

    if (pWork != nullptr) {
        CRect outline = box.GetOutline();
        outline.OffsetRect(origin.x, origin.y);
        const CTimeInfo& time = pWork->m_time;
        const COleDateTimeSpan none;
        // A default span is valid and zero, so the cross needs a remaining duration that is both.
        if (time.m_spanRemaining.GetStatus() == none.GetStatus() && time.m_spanRemaining.m_span == none.m_span) {
            pDC->MoveTo(outline.left, outline.top);
            pDC->LineTo(outline.right, outline.bottom);
            pDC->MoveTo(outline.left, outline.bottom);
            pDC->LineTo(outline.right, outline.top);
        }
        // Tested independently of the cross. With 5 days planned, 3 remaining gives this diagonal
        // alone, and 0 remaining draws it again over the cross; 0 planned and 0 remaining leaves
        // just the cross.
        if (time.m_spanRemaining.m_span < time.m_spanPlanDuration.m_span) {
            pDC->MoveTo(outline.left, outline.top);
            pDC->LineTo(outline.right, outline.bottom);
        }
    }

    pDC->SetTextColor(crOldText);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
    pDC->SelectObject(pOldBrush);
    font.DeleteObject();
    brush.DeleteObject();
}
