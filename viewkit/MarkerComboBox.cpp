/*
 * Shows marker shapes as painted combo box items, where an item's position both identifies the
 * shape and indexes m_samples. FillSamples runs once the window is attached and rebuilds list and
 * vector together; GetSelectedShape and DrawItem then go through GetSample, whose bounds check
 * covers an index without an item. The vector owns the shapes, so pointers handed out go stale at
 * OnDestroy or the next fill.
 */
#include "viewkit/MarkerComboBox.h"

#include "model/Flag.h"
#include "model/Pentagon.h"
#include "model/Quadrangle.h"
#include "model/Round.h"
#include "model/Rriangle.h"
#include "viewkit/SampleItemDrawing.h"
#include "viewkit/ShapeDrawing.h"

IMPLEMENT_DYNAMIC(CMarkerComboBox, CComboBox)

namespace {
constexpr int kSelectionFieldHeight = 35;
constexpr int kItemHeight = 300;
constexpr int kItemWidth = 900;
} // namespace

CMarkerComboBox::CMarkerComboBox()
{
    RegisterShapeDrawing();
}

CMarkerComboBox::~CMarkerComboBox() = default;

BOOL CMarkerComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CComboBox::Create(dwStyle | CBS_OWNERDRAWFIXED, rect, pParentWnd, nID))
        return FALSE;
    FillSamples();
    return TRUE;
}

BOOL CMarkerComboBox::SubclassDlgItem(UINT nID, CDialog* pParent)
{
    if (pParent == nullptr || !pParent->SubclassDlgItem(nID, this))
        return FALSE;
    FillSamples();
    return TRUE;
}

void CMarkerComboBox::FillSamples()
{
    ResetContent();
    DeleteSamples();
    // The order of these calls is the item order and has to agree with the codes GetShapeCode
    // returns, so a shape cannot be moved or inserted here alone.
    m_samples.push_back(std::make_unique<CRound>());
    m_samples.push_back(std::make_unique<CQuadrangle>());
    m_samples.push_back(std::make_unique<CPentagon>());
    m_samples.push_back(std::make_unique<CPentagon>());
    m_samples.push_back(std::make_unique<CRriangle>());
    m_samples.push_back(std::make_unique<CRriangle>());
    m_samples.push_back(std::make_unique<CFlag>());
    // Has to run before the two negative sizes below, or it would overwrite them and undo the
    // turning.
    for (auto& sample : m_samples)
        sample->SetSize(4, 4);
    // The second pentagon and triangle are turned over.
    m_samples[3]->SetSize(-4, -4);
    m_samples[5]->SetSize(-4, -4);
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        AddString("");
}

void CMarkerComboBox::DeleteSamples()
{
    m_samples.clear();
}

CShape* CMarkerComboBox::GetSample(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_samples.size()))
        return nullptr;
    return m_samples[static_cast<std::size_t>(nIndex)].get();
}

CShape* CMarkerComboBox::GetSelectedShape() const
{
    const int nSel = GetCurSel();
    return nSel == CB_ERR ? nullptr : GetSample(nSel);
}

int CMarkerComboBox::GetShapeCode(const CShape* pShape)
{
    return CShape::GetShapeCode(pShape);
}

void CMarkerComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Index -1 means the selection field, which gets a height of 35 while the list items are 300
    // high.
    SetItemHeight(-1, kSelectionFieldHeight);
    lpMeasureItemStruct->itemHeight = kItemHeight;
    lpMeasureItemStruct->itemWidth = kItemWidth;
}

void CMarkerComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nItem = lpDrawItemStruct ? static_cast<int>(lpDrawItemStruct->itemID) : -1;
    DrawSampleItem(lpDrawItemStruct, GetSample(nItem));
}

void CMarkerComboBox::OnDestroy()
{
    DeleteSamples();
    CComboBox::OnDestroy();
}
