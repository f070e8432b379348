#pragma once
// The owner-drawn combo box of the six fill patterns (hatch styles 0-5 in
// the window system's order): each item shows a hatched 80 x 16 sample.

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"

class CQuadrangle;

class CHatchComboBox : public CComboBox {
    DECLARE_DYNAMIC(CHatchComboBox)
public:
    static constexpr int kHatchCount = 6;

    CHatchComboBox();
    ~CHatchComboBox() override;

    // Owner-drawn whatever the style says; filled with the samples.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over the dialog's combo box of that id and fills it with the
    // samples (the box's old items go).
    BOOL SubclassDlgItem(UINT nID, CDialog* pParent);

    // The selected hatch style + 1 (1 to 6); 0 when nothing is selected.
    int GetSelectedHatch() const;
    // The sample of an item (null outside the list).
    const CQuadrangle* GetSample(int nIndex) const;

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnDestroy() override;

private:
    void FillSamples();
    void DeleteSamples();

    std::vector<std::unique_ptr<CQuadrangle>> m_samples;
};
