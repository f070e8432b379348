#pragma once
// Small filled marker shapes drawn at a point: the bar chart's end-point
// markers and the samples of the marker pickers. The records live here; the
// drawing comes from the view layer through SetDrawFunction.

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class CDC;

class CShape : public CObject
{
    DECLARE_SERIAL(CShape)
public:
    CShape();
    void Serialize(CArchive& ar) override;

    CPoint GetPosition() const { return CPoint(m_ptPosition.x, m_ptPosition.y); }
    void SetPosition(int x, int y)
    {
        m_ptPosition.x = x;
        m_ptPosition.y = y;
    }
    COLORREF GetColour() const { return m_crColour; }
    void SetColour(COLORREF cr) { m_crColour = cr; }
    CSize GetSize() const { return CSize(m_size.cx, m_size.cy); }
    void SetSize(int cx, int cy)
    {
        m_size.cx = cx;
        m_size.cy = cy;
    }
    BOOL HasOutline() const { return m_bOutline; }
    // Only the low byte of the value counts.
    void SetOutline(int nValue) { m_bOutline = static_cast<BYTE>(nValue); }

    // Colour, position, size and outline flag of a shape of any class; the
    // outline points stay this shape's own.
    void CopyFrom(const CShape& other);

    // The marker picker's code: 0 round, 1 quadrangle, 2/3 pentagon and 4/5
    // triangle pointing one way or the other (by the sign of the horizontal
    // factor), 6 flag, -1 anything else. The marker combo box answers its
    // GetShapeCode with this.
    static int GetShapeCode(const CShape* pShape);

    // Draws the shape at its position.
    void Draw(CDC* pDC) const;
    using DrawFunction = void (*)(const CShape& shape, CDC* pDC);
    // Registered by the view layer, which knows how to paint on a device.
    static void SetDrawFunction(DrawFunction pfn);

protected:
    void SerializeShapePart(CArchive& ar);
    // Each point as two i32 (x, y).
    static void SerializePoints(CArchive& ar, POINT* pPoints, int nCount);

private:
    DWORD m_nVersion;
    COLORREF m_crColour;
    POINT m_ptPosition;
    SIZE m_size;
    BOOL m_bOutline;
};
