// The marker combo box: its seven samples in picker-code order, the
// selected sample, its item sizes and drawing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "model/Flag.h"
#include "model/Pentagon.h"
#include "model/Quadrangle.h"
#include "model/Round.h"
#include "model/Rriangle.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/GuiApplication.h"
#include "tests/ui/Canvas.h"
#include "viewkit/MarkerComboBox.h"

namespace {

// Checks the marker combo box as a two-way mapping between item indexes and sample shapes. An item
// index leads to a sample, and the static GetShapeCode leads from a shape back to the index, using
// its class and, for pentagons and triangles, the sign of its horizontal factor. The selection
// test relies on the same order, and the drawing test paints item 0, the circle, on a canvas. The
// fixture creates a new parent window and box for each test and destroys them through the parent.
class MarkerComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300}, nullptr, 0));
        ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, RECT{10, 10, 150, 200}, &parent, 1206));
    }
    void TearDown() override { parent.DestroyWindow(); }

    CWnd parent;
    CMarkerComboBox combo;
};

TEST_F(MarkerComboBoxTest, EveryItemsSampleHasThatItemsCode)
{
    ASSERT_EQ(combo.GetCount(), CMarkerComboBox::kShapeCount);
    for (int i = 0; i < CMarkerComboBox::kShapeCount; ++i) {
        SCOPED_TRACE(i);
        const CShape* sample = combo.GetSample(i);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(CMarkerComboBox::GetShapeCode(sample), i);
        // The sign of the factors carries the orientation, so some samples are (4,4) and others
        // (-4,-4). Only the magnitude is common to them all.
        EXPECT_EQ(std::abs(sample->GetSize().cx), 4);
        EXPECT_EQ(std::abs(sample->GetSize().cy), 4);
        EXPECT_EQ(sample->GetColour(), 0x00FF00u);
    }
}

TEST_F(MarkerComboBoxTest, ShapeCodeFollowsClassAndHorizontalFactor)
{
    struct Case {
        const char* name;
        // The owning pointer makes a case movable but not copyable, which is why the loop below
        // takes the cases by reference.
        std::unique_ptr<CShape> shape;
        int cx, cy;
        int code;
    };
    // For pentagons and triangles a positive cx gives the first of two codes and a negative cx the
    // second: 2 or 3, and 4 or 5. A cx of 0 matches neither and gives -1, even where cy is -4. The
    // circle, rectangle and flag have one code each.
    Case cases[] = {
        {"circle", std::make_unique<CRound>(), 1, 1, 0},
        {"rectangle", std::make_unique<CQuadrangle>(10, 2, 3), 4, 4, 1},
        {"pentagon (4,4)", std::make_unique<CPentagon>(), 4, 4, 2},
        {"pentagon (-4,-4)", std::make_unique<CPentagon>(), -4, -4, 3},
        {"pentagon with factor 0", std::make_unique<CPentagon>(), 0, 4, -1},
        {"triangle (4,4)", std::make_unique<CRriangle>(), 4, 4, 4},
        {"triangle (-4,-4)", std::make_unique<CRriangle>(), -4, -4, 5},
        {"triangle with factor 0", std::make_unique<CRriangle>(), 0, -4, -1},
        {"flag", std::make_unique<CFlag>(), 1, 1, 6},
        {"plain shape", std::make_unique<CShape>(), 1, 1, -1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is set after construction, so it replaces whatever factors the constructor
        // chose, such as those given to the rectangle.
        c.shape->SetSize(c.cx, c.cy);
        EXPECT_EQ(CMarkerComboBox::GetShapeCode(c.shape.get()), c.code);
    }
    // A null shape is a permitted argument and gets the same -1 as a shape that is not in the
    // list.
    EXPECT_EQ(CMarkerComboBox::GetShapeCode(nullptr), -1);
}

TEST_F(MarkerComboBoxTest, SelectedShapeIsTheSelectedItemsSample)
{
    EXPECT_EQ(combo.GetSelectedShape(), nullptr);
    // Item 5 is the triangle with negative factors, in line with code 5 in the table above.
    combo.SetCurSel(5);
    const CShape* shape = combo.GetSelectedShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->IsKindOf(RUNTIME_CLASS(CRriangle)));
    EXPECT_EQ(shape->GetSize(), CSize(-4, -4));
}

TEST_F(MarkerComboBoxTest, ItemsAreThreeHundredHighAndNineHundredWide)
{
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX, 1206, 0, 0, 0, 0};
    combo.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 300u);
    EXPECT_EQ(mis.itemWidth, 900u);
}

TEST_F(MarkerComboBoxTest, ItemShowsItsSampleOutlinedAtTheCentre)
{
    Canvas canvas(100, 40, RGB(1, 2, 3));
    // The rectangle is 100 x 40, although items are measured as 300 high. The sample's centre
    // therefore comes from the rectangle passed in, here (50,20).
    DRAWITEMSTRUCT dis{ODT_COMBOBOX, 1206, 0, ODA_DRAWENTIRE, 0, combo.m_hWnd, canvas.dc.m_hDC, RECT{0, 0, 100, 40}, 0};
    combo.DrawItem(&dis);
    // The circle of factor 4 has a radius of 16 around (50,20).
    EXPECT_EQ(canvas.At(50, 20), 0x00FF00u);
    // The top of the outline is at y = 20 - 16 = 4. Two pixels higher, at y = 2, the background
    // shows again.
    EXPECT_EQ(canvas.At(50, 4), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(50, 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(canvas.At(2, 2), GetSysColor(COLOR_WINDOW));
}

} // namespace
