#pragma once
// The end-point marker picker of the bar-chart settings dialog: the twelve
// end-point markers in a grid of four columns (start, end, milestone and
// mark markers) and three rows (early, late and actual dates), numbered
// column by column (cell = column x 3 + row). A click on a marker frames
// its cell in blue and sets the dialog's marker combo box and colour
// button to that marker.

#include "platform/core/Geometry.h"
#include "platform/core/ObArray.h"
#include "platform/core/TypedPtrArray.h"
#include "platform/ui/Wnd.h"

class CShape;

class CEndPointBoxWnd : public CWnd {
    DECLARE_DYNAMIC(CEndPointBoxWnd)
public:
    static constexpr int kCellCount = 12;
    static constexpr int kRows = 3;
    // The dialog's controls the picker drives.
    static constexpr int kMarkerComboId = 1206;
    static constexpr int kColourButtonId = 1018;
    static constexpr COLORREF kFrameColour = 0xFFFFFF;
    static constexpr COLORREF kSelectedFrameColour = 0xFF0000;

    using CShapeList = CTypedPtrArray<CObArray, CShape*>;

    CEndPointBoxWnd();

    // A child window of the class "EndPointBoxWnd".
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The markers to show, one per cell in cell order (not owned; the
    // dialog's bar-chart settings keep them). Cells beyond the list show
    // nothing and take no clicks.
    void SetShapes(CShapeList* pShapes) { m_pShapes = pShapes; }
    CShapeList* GetShapes() const { return m_pShapes; }

    CPoint GetCellPoint(int nCell) const;
    // The cell's frame, which also takes its clicks.
    CRect GetCellRect(int nCell) const;
    COLORREF GetCellColour(int nCell) const;
    // The cell framed in blue, -1 when none is.
    int GetSelectedCell() const;
    // The cell whose frame holds the point, -1 when none does.
    int HitTest(CPoint point) const;

    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    // The markers the cells show: at most one per cell.
    int GetShownCount() const;
    CShape* GetCellShape(int nCell) const;

    COLORREF m_cellColours[kCellCount];
    CPoint m_cellPoints[kCellCount];
    CRect m_cellRects[kCellCount];
    CShapeList* m_pShapes = nullptr;
};
