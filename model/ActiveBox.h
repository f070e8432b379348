#pragma once
// A node-box template of the precedence diagram: a rectangle divided into
// cells, each showing one field of the bound work. The main project owns the
// templates; views draw a copy with one work bound at a time. The drawing
// comes from the view layer through SetDrawFunction.

#include "model/DataCell.h"
#include "platform/core/Geometry.h"
#include "platform/core/LogFont.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "model/OwnedArray.h"
#include "platform/core/WinTypes.h"

class CDC;
class CVelkoryject;
class CWork;

using CDataCellArray = COwnedArray<CDataCell>;

class CActiveBox : public CObject
{
    DECLARE_SERIAL(CActiveBox)
public:
    CActiveBox();
    CActiveBox(int left, int top, int right, int bottom);
    CActiveBox(const CActiveBox& other);
    // Deep copy: the target's cells are replaced by copies of the source's.
    CActiveBox& operator=(const CActiveBox& other);
    void Serialize(CArchive& ar) override;

    // Appends a cell made from that rectangle (relative to the origin).
    CDataCell* AddCell(int left, int top, int right, int bottom);

    void SetProject(CVelkoryject* pProject) { m_pProject = pProject; }
    CVelkoryject* GetProject() const { return m_pProject; }
    void SetWork(CWork* pWork) { m_pWork = pWork; }
    CWork* GetWork() const { return m_pWork; }
    CString GetName() const { return m_strName; }
    void SetName(const CString& str) { m_strName = str; }
    COLORREF GetTextColor() const { return m_crText; }
    void SetTextColor(COLORREF cr) { m_crText = cr; }
    COLORREF GetFillColor() const { return m_crFill; }
    void SetFillColor(COLORREF cr) { m_crFill = cr; }
    // The font edited in place.
    LOGFONT* GetLogFont() { return &m_lf; }
    const LOGFONT* GetLogFont() const { return &m_lf; }
    CSize GetSize() const { return CSize(m_size.cx, m_size.cy); }
    void SetSize(int cx, int cy)
    {
        m_size.cx = cx;
        m_size.cy = cy;
    }
    CPoint GetOrigin() const { return CPoint(m_ptOrigin.x, m_ptOrigin.y); }
    void SetOrigin(int x, int y)
    {
        m_ptOrigin.x = x;
        m_ptOrigin.y = y;
    }
    CRect GetOutline() const { return CRect(m_rcOutline.left, m_rcOutline.top, m_rcOutline.right, m_rcOutline.bottom); }
    const CDataCellArray& GetCells() const { return m_cells; }
    CDataCellArray& GetCells() { return m_cells; }

    // Draws the box at its origin for the bound work.
    void Draw(CDC* pDC, COLORREF crBorder, int nBorderWidth) const;
    using DrawFunction = void (*)(const CActiveBox& box, CDC* pDC, COLORREF crBorder, int nBorderWidth);
    static void SetDrawFunction(DrawFunction pfn);

private:
    DWORD m_nVersion;
    CVelkoryject* m_pProject;   // not stored
    CDataCellArray m_cells;
    CString m_strName;
    COLORREF m_crText;
    CWork* m_pWork;             // not stored
    COLORREF m_crFill;
    SIZE m_size;
    POINT m_ptOrigin;
    RECT m_rcOutline;
    LOGFONT m_lf;
};

using CBoxTemplateArray = COwnedArray<CActiveBox>;
