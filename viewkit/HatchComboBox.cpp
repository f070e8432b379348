/*
 * Keeps a vector of hatched quadrangles in step with a list of blank combo box items, so that an
 * item's index finds the shape to paint for it. Create and SubclassDlgItem attach the window first
 * and then call FillSamples, which needs a live window because it empties and refills the list.
 * Painting goes from DrawItem through GetSample to DrawSampleItem, and OnDestroy drops the shapes.
 */
#include "viewkit/HatchComboBox.h"

#include "model/Quadrangle.h"
#include "viewkit/SampleItemDrawing.h"
#include "viewkit/ShapeDrawing.h"

IMPLEMENT_DYNAMIC(CHatchComboBox, CComboBox)

namespace {
constexpr COLORREF kSampleColour = 0x0000FA;
constexpr int kItemHeight = 20;
constexpr int kItemWidth = 900;
} // namespace

CHatchComboBox::CHatchComboBox()
{
    RegisterShapeDrawing();
}

CHatchComboBox::~CHatchComboBox() = default;

BOOL CHatchComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CComboBox::Create(dwStyle | CBS_OWNERDRAWFIXED, rect, pParentWnd, nID))
        return FALSE;
    FillSamples();
    return TRUE;
}

BOOL CHatchComboBox::SubclassDlgItem(UINT nID, CDialog* pParent)
{
    if (pParent == nullptr || !pParent->SubclassDlgItem(nID, this))
        return FALSE;
    FillSamples();
    return TRUE;
}

void CHatchComboBox::FillSamples()
{
    ResetContent();
    DeleteSamples();
    for (int style = 0; style < kHatchCount; ++style) {
        auto sample = std::make_unique<CQuadrangle>(10, 2, style);
        sample->SetSize(4, 4);
        sample->SetColour(kSampleColour);
        m_samples.push_back(std::move(sample));
        // The text stays empty because the item is painted; one item per sample keeps item n
        // paired with m_samples[n].
        AddString("");
    }
}

void CHatchComboBox::DeleteSamples()
{
    m_samples.clear();
}

int CHatchComboBox::GetSelectedHatch() const
{
    const int nSel = GetCurSel();
    // Item 0 gives 1 and item 5 gives 6, so take 1 off before passing the result to GetSample.
    return nSel == CB_ERR ? 0 : nSel + 1;
}

const CQuadrangle* CHatchComboBox::GetSample(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_samples.size()))
        return nullptr;
    return m_samples[static_cast<std::size_t>(nIndex)].get();
}

void CHatchComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    SetItemHeight(-1, kItemHeight);
    lpMeasureItemStruct->itemHeight = kItemHeight;
    lpMeasureItemStruct->itemWidth = kItemWidth;
}

void CHatchComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nItem = lpDrawItemStruct ? static_cast<int>(lpDrawItemStruct->itemID) : -1;
    DrawSampleItem(lpDrawItemStruct, const_cast<CQuadrangle*>(GetSample(nItem)));
}

void CHatchComboBox::OnDestroy()
{
    DeleteSamples();
    CComboBox::OnDestroy();
}
