/*
 * Keeps the colour, position, size factors and outline flag shared by the marker shapes, and
 * streams them for the derived classes. Painting is delegated to one function pointer common to
 * all shapes.
 */
#include "model/Shape.h"

#include "model/Flag.h"
#include "model/Pentagon.h"
#include "model/Quadrangle.h"
#include "model/RecordIo.h"
#include "model/Round.h"
#include "model/Rriangle.h"

IMPLEMENT_SERIAL(CShape, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// Until SetDrawFunction stores a function here, Draw does nothing.
CShape::DrawFunction g_pfnDraw = nullptr;
}

CShape::CShape() : m_nVersion(1), m_crColour(0x00FF00), m_ptPosition{0, 0}, m_size{1, 1}, m_bOutline(0) {}

void CShape::CopyFrom(const CShape& other)
{
    m_crColour = other.m_crColour;
    m_ptPosition = other.m_ptPosition;
    m_size = other.m_size;
    m_bOutline = other.m_bOutline;
}

// Pentagons and triangles share a class for both directions, so the sign picks the code: a
// triangle with cx 3 gives 4, with cx -3 gives 5. A zero factor has no direction and gives -1.
int CShape::GetShapeCode(const CShape* pShape)
{
    if (pShape == nullptr)
        return -1;
    if (pShape->IsKindOf(RUNTIME_CLASS(CRound)))
        return 0;
    if (pShape->IsKindOf(RUNTIME_CLASS(CQuadrangle)))
        return 1;
    if (pShape->IsKindOf(RUNTIME_CLASS(CPentagon))) {
        if (pShape->m_size.cx > 0)
            return 2;
        return pShape->m_size.cx < 0 ? 3 : -1;
    }
    if (pShape->IsKindOf(RUNTIME_CLASS(CRriangle))) {
        if (pShape->m_size.cx > 0)
            return 4;
        return pShape->m_size.cx < 0 ? 5 : -1;
    }
    if (pShape->IsKindOf(RUNTIME_CLASS(CFlag)))
        return 6;
    return -1;
}

void CShape::Draw(CDC* pDC) const
{
    if (g_pfnDraw != nullptr)
        g_pfnDraw(*this, pDC);
}

void CShape::SetDrawFunction(DrawFunction pfn)
{
    g_pfnDraw = pfn;
}

void CShape::Serialize(CArchive& ar)
{
    SerializeShapePart(ar);
}

// Derived classes call this first and then add their own version word, so their records carry two.
void CShape::SerializeShapePart(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        RecordIo::WriteRaw(ar, m_ptPosition);
        RecordIo::WriteRaw(ar, m_size);
        ar << static_cast<DWORD>(m_bOutline);
        RecordIo::WriteRaw(ar, m_crColour);
        return;
    }
    if (RecordIo::ReadVersion(ar) != 1)
        RecordIo::ThrowUnknownVersion();
    RecordIo::ReadRaw(ar, m_ptPosition);
    RecordIo::ReadRaw(ar, m_size);
    // Written as a DWORD and read as an i32; both take four bytes.
    m_bOutline = RecordIo::ReadI32(ar);
    RecordIo::ReadRaw(ar, m_crColour);
}

void CShape::SerializePoints(CArchive& ar, POINT* pPoints, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            RecordIo::WriteRaw(ar, pPoints[i]);
        else
            RecordIo::ReadRaw(ar, pPoints[i]);
    }
}
