// The fill-pattern combo box: its six hatched samples, the selected
// pattern, its item sizes and drawing.

#include <gtest/gtest.h>

#include "model/Quadrangle.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "tests/ui/Canvas.h"
#include "viewkit/HatchComboBox.h"

namespace {

// Drives the fill-pattern combo box through a real window, from a fresh parent and box for each
// fixture test. The tests follow one item index through the box: it picks a sample quadrangle
// whose hatch style equals the index, while the selected hatch is reported as the index plus one,
// leaving 0 for no selection. Painting is checked in two ways, by calling DrawItem on a canvas and
// by grabbing the live window and counting pixels of the sample colour. The last test attaches the
// class to a combo box that a dialog has already created, then destroys it and draws once more.
class HatchComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300}, nullptr, 0));
        ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, RECT{10, 10, 150, 200}, &parent, 31));
    }
    // Destroying the parent also destroys its child windows, so the combo box needs no call of its
    // own.
    void TearDown() override { parent.DestroyWindow(); }

    CWnd parent;
    CHatchComboBox combo;
};

TEST_F(HatchComboBoxTest, SelectedHatchIsTheItemPlusOneAndZeroWithoutSelection)
{
    struct Case {
        const char* name;
        int selection;
        int hatch;
    };
    // Selecting -1 clears the selection, and the result 0 then stands for no hatch. Item 3 gives 3
    // + 1 = 4.
    const Case cases[] = {
        {"nothing selected", -1, 0},
        {"first item", 0, 1},
        {"fourth item", 3, 4},
        {"last item", 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        combo.SetCurSel(c.selection);
        EXPECT_EQ(combo.GetSelectedHatch(), c.hatch);
    }
}

TEST_F(HatchComboBoxTest, OneEmptyItemPerHatchStyleInOrder)
{
    // The loop below indexes items up to kHatchCount, so a wrong count has to stop the test here.
    ASSERT_EQ(combo.GetCount(), CHatchComboBox::kHatchCount);
    for (int i = 0; i < CHatchComboBox::kHatchCount; ++i) {
        SCOPED_TRACE(i);
        CString text;
        combo.GetLBText(i, text);
        EXPECT_TRUE(text.IsEmpty());
        const CQuadrangle* sample = combo.GetSample(i);
        ASSERT_NE(sample, nullptr);
        // The sample's style counts from zero, unlike GetSelectedHatch: item 3 holds style 3 but
        // is reported as 4.
        EXPECT_EQ(sample->GetHatchStyle(), i);
        EXPECT_EQ(sample->GetSize(), CSize(4, 4));
        // A COLORREF keeps red in its low byte, so this is a red of 250 with no green or blue.
        EXPECT_EQ(sample->GetColour(), 0x0000FAu);
    }
    // One past the last index must answer null rather than read beyond the samples.
    EXPECT_EQ(combo.GetSample(CHatchComboBox::kHatchCount), nullptr);
}

TEST_F(HatchComboBoxTest, ItemsAreTwentyHighAndNineHundredWide)
{
    // Both size fields start at 0, so the values checked below can come only from MeasureItem.
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX, 31, 0, 0, 0, 0};
    combo.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 20u);
    EXPECT_EQ(mis.itemWidth, 900u);
}

TEST_F(HatchComboBoxTest, ItemShowsItsHatchedSampleOnTheSelectionColour)
{
    struct Case {
        const char* name;
        UINT state;
        COLORREF background;
    };
    const Case cases[] = {
        {"selected", ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHT)},
        {"not selected", 0, GetSysColor(COLOR_WINDOW)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(120, 20, RGB(1, 2, 3));
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, 31, 4, ODA_DRAWENTIRE, c.state, combo.m_hWnd, canvas.dc.m_hDC,
                           RECT{0, 0, 120, 20}, 0};
        combo.DrawItem(&dis);
        // The sample covers x from 20 to 100 and y from 2 to 18, so (2,1) lies outside it and
        // shows the item's background.
        EXPECT_EQ(canvas.At(2, 1), c.background);
        // The 80 x 16 sample sits at the centre (60,10) with a black outline.
        EXPECT_EQ(canvas.At(20, 10), RGB(0, 0, 0));
        // Two pixels left of the outline the background must be back, which pins the sample's left
        // edge.
        EXPECT_EQ(canvas.At(18, 10), c.background);
        // Inside the outline lie 78 x 14 = 1092 pixels, the area from (21,3) to (99,17). Taking
        // away those that differ from the sample colour leaves the pixels the hatch lines cover.
        const int hatchPixels = (80 - 2) * (16 - 2) - canvas.CountNot(0x0000FA, 21, 3, 99, 17);
        EXPECT_GT(hatchPixels, 0);
        EXPECT_LT(hatchPixels, (80 - 2) * (16 - 2)); // cross-hatched, not solid
    }
}

TEST_F(HatchComboBoxTest, SelectionFieldShowsTheChosenPattern)
{
    // Counts the window's pixels in the sample colour. A failed grab gives -1, which fails both
    // the check for 0 and the check for more than 0.
    const auto patternPixels = [this]() {
        CBitmap shot;
        if (!GrabWindow(&combo, shot))
            return -1;
        BITMAP info{};
        shot.GetBitmap(&info);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&shot);
        int n = 0;
        for (int y = 0; y < info.bmHeight; ++y)
            for (int x = 0; x < info.bmWidth; ++x)
                n += dc.GetPixel(x, y) == 0x0000FA;
        // A bitmap must not be deleted while a device context holds it, so the old one goes back
        // before both objects leave scope.
        dc.SelectObject(old);
        return n;
    };
    EXPECT_EQ(patternPixels(), 0);
    combo.SetCurSel(2);
    EXPECT_GT(patternPixels(), 0);
}

// The initialiser runs during static initialisation, ahead of the tests, so template 9318 is there
// when the dialog asks for it. The variable exists just to trigger that call.
[[maybe_unused]] const bool kCurveRegistered = AfxRegisterDialogTemplate(
    9318, dlg::Dialog("curve", {dlg::Combo(1301, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED).At(0, 0)}));

TEST_F(HatchComboBoxTest, DialogsComboBecomesThePatternList)
{
    CDialog dialog(9318);
    ASSERT_TRUE(dialog.CreateDialogWindow());
    // This item is in the list before the class takes over. The count checked after subclassing
    // proves that it was replaced, not kept in front of the patterns.
    static_cast<CComboBox*>(dialog.GetDlgItem(1301))->AddString("old");
    CHatchComboBox patterns;
    ASSERT_TRUE(patterns.SubclassDlgItem(1301, &dialog));
    EXPECT_EQ(dialog.GetDlgItem(1301), &patterns);
    EXPECT_EQ(patterns.GetCount(), CHatchComboBox::kHatchCount);
    EXPECT_TRUE(dialog.ChooseItem(1301, 3));
    EXPECT_EQ(patterns.GetSelectedHatch(), 4);

    // Destroying the box lets its samples go; drawing then shows only the
    // background.
    dialog.DestroyWindow();
    EXPECT_EQ(patterns.GetSample(0), nullptr);
    Canvas canvas(120, 20, RGB(1, 2, 3));
    // The item window handle is null because the box is already destroyed, so drawing has to
    // manage with the context and rectangle alone.
    DRAWITEMSTRUCT dis{ODT_COMBOBOX, 1301, 0, ODA_DRAWENTIRE, 0, nullptr, canvas.dc.m_hDC, RECT{0, 0, 120, 20}, 0};
    patterns.DrawItem(&dis);
    EXPECT_EQ(canvas.CountNot(GetSysColor(COLOR_WINDOW)), 0);
}

} // namespace
