#pragma once
// The owner-drawn combo box of the seven marker shapes; an item's index is
// the shape's picker code (GetShapeCode): 0 circle, 1 diamond, 2 and 3 the
// pentagon pointing down and up, 4 and 5 the triangle pointing up and down,
// 6 the flag. Samples are four times the size of a stored marker.

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"

class CShape;

class CMarkerComboBox : public CComboBox {
    DECLARE_DYNAMIC(CMarkerComboBox)
public:
    static constexpr int kShapeCount = 7;

    CMarkerComboBox();
    ~CMarkerComboBox() override;

    // Owner-drawn whatever the style says; filled with the samples.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over the dialog's combo box of that id and fills it with the
    // samples (the box's old items go).
    BOOL SubclassDlgItem(UINT nID, CDialog* pParent);

    // The sample of the selected item, null when nothing is selected. The
    // box owns it: callers copy it into a shape of their own.
    CShape* GetSelectedShape() const;
    // The sample of an item (null outside the list).
    CShape* GetSample(int nIndex) const;

    // The item of a shape's kind, -1 for a shape no item shows.
    static int GetShapeCode(const CShape* pShape);

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnDestroy() override;

private:
    void FillSamples();
    void DeleteSamples();

    std::vector<std::unique_ptr<CShape>> m_samples;
};
