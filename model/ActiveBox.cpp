/*
 * Keeps a box's look, its cells and the bound work, and passes drawing to one function shared by
 * every box. Copies get cells of their own but point at the same work and project. A record is a
 * version number, then the box's fields in a fixed order, then the cells.
 */
#include "model/ActiveBox.h"

#include "model/RecordIo.h"

IMPLEMENT_SERIAL(CActiveBox, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

CActiveBox::DrawFunction g_pfnDraw = nullptr;

LOGFONT DefaultBoxFont()
{
    LOGFONT lf = RecordIo::MakeFont(-12, "Arial", ANSI_CHARSET);
    lf.lfWeight = FW_NORMAL;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    return lf;
}

} // namespace

CActiveBox::CActiveBox() : CActiveBox(0, 0, 0, 0) {}

CActiveBox::CActiveBox(int left, int top, int right, int bottom)
    : m_nVersion(1),
      m_pProject(nullptr),
      m_crText(0),
      m_pWork(nullptr),
      m_crFill(RGB(255, 255, 255)),
      m_size{0, 0},
      m_ptOrigin{0, 0},
      m_rcOutline{left, top, right, bottom},
      m_lf(DefaultBoxFont())
{
}

CActiveBox::CActiveBox(const CActiveBox& other) : CActiveBox()
{
    *this = other;
}

// Without the self-check, DeleteAll would destroy the source's cells before they could be copied.
CActiveBox& CActiveBox::operator=(const CActiveBox& other)
{
    if (this == &other)
        return *this;
    m_crText = other.m_crText;
    m_crFill = other.m_crFill;
    m_lf = other.m_lf;
    m_ptOrigin = other.m_ptOrigin;
    m_size = other.m_size;
    m_rcOutline = other.m_rcOutline;
    m_strName = other.m_strName;
    m_pWork = other.m_pWork;
    m_pProject = other.m_pProject;
    m_cells.DeleteAll();
    for (INT_PTR i = 0; i < other.m_cells.GetSize(); ++i)
        m_cells.Add(new CDataCell(*other.m_cells.GetAt(i)));
    return *this;
}

// The box keeps ownership: the returned pointer is dead once the cells are deleted, as assignment
// does.
CDataCell* CActiveBox::AddCell(int left, int top, int right, int bottom)
{
    auto* pCell = new CDataCell(left, top, right, bottom);
    m_cells.Add(pCell);
    return pCell;
}

void CActiveBox::Draw(CDC* pDC, COLORREF crBorder, int nBorderWidth) const
{
    // Until a function has been set, drawing does nothing.
    if (g_pfnDraw != nullptr)
        g_pfnDraw(*this, pDC, crBorder, nBorderWidth);
}

void CActiveBox::SetDrawFunction(DrawFunction pfn)
{
    g_pfnDraw = pfn;
}

void CActiveBox::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        ar << static_cast<DWORD>(m_crText);
        ar << static_cast<DWORD>(m_crFill);
        RecordIo::WriteRaw(ar, m_lf);
        RecordIo::WriteRaw(ar, m_ptOrigin);
        RecordIo::WriteRaw(ar, m_rcOutline);
        ar << m_strName;
        RecordIo::WriteRaw(ar, m_size);
    } else {
        if (RecordIo::ReadVersion(ar) != 1)
            RecordIo::ThrowUnknownVersion();
        ar >> m_crText;
        ar >> m_crFill;
        RecordIo::ReadRaw(ar, m_lf);
        RecordIo::ReadRaw(ar, m_ptOrigin);
        RecordIo::ReadRaw(ar, m_rcOutline);
        ar >> m_strName;
        RecordIo::ReadRaw(ar, m_size);
        // The record holds no work, so loading drops an earlier binding; the project pointer is
        // left as it was.
        m_pWork = nullptr;
    }
    m_cells.Serialize(ar);
}
