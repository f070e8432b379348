// The end-point marker picker: cells, clicks that pick a marker for the
// dialog's marker list and colour button, and what it paints.

#include <gtest/gtest.h>

#include "model/OwnedArray.h"
#include "model/Pentagon.h"
#include "model/Quadrangle.h"
#include "model/Round.h"
#include "model/Rriangle.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/SyntheticInput.h"
#include "viewkit/ColourPicker.h"
#include "viewkit/EndPointBoxWnd.h"
#include "viewkit/MarkerComboBox.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = 0xFF0000;

class EndPointBoxWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        ASSERT_TRUE(dialog.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_VISIBLE, RECT{100, 100, 600, 400}, nullptr, 0));
        ASSERT_TRUE(box.Create(WS_VISIBLE, RECT{0, 0, 250, 130}, &dialog, 1210));
        // The marker list and the colour button start disabled, so a test can see whether a click
        // enabled them. They carry the ids that the box declares for them, and are children of the
        // same dialog.
        ASSERT_TRUE(markers.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT{260, 0, 400, 200},
                                   &dialog, CEndPointBoxWnd::kMarkerComboId));
        ASSERT_TRUE(colour.Create("", WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT{260, 220, 320, 240}, &dialog,
                                  CEndPointBoxWnd::kColourButtonId));
    }
    void TearDown() override { dialog.DestroyWindow(); }

    // Markers as the bar-chart settings keep them, one per cell.
    void Fill(int count)
    {
        // The kinds repeat every three cells: cell 4 holds a CRriangle, cells 8 and 11 a
        // CPentagon. The red part grows by 10 per cell, so each marker has a colour of its own and
        // a mix-up of cells shows.
        for (int i = 0; i < count; ++i) {
            CShape* shape;
            switch (i % 3) {
            case 0: shape = new CRound; break;
            case 1: shape = new CRriangle; break;
            default: shape = new CPentagon; break;
            }
            shape->SetColour(RGB(10 * i, 100, 200));
            shapes.Add(shape);
        }
        // The box gets the address of the list, so later changes to a shape are seen without
        // another call.
        box.SetShapes(&shapes);
    }
    void ClickAt(int x, int y)
    {
        CPoint pt(x, y);
        box.ClientToScreen(&pt);
        SynthClick(MouseButton::Left, pt);
    }
    COLORREF PixelAt(int x, int y)
    {
        CBitmap shot;
        // A colour uses the low 24 bits, so this value equals none of the expected colours and a
        // failed grab fails the comparison.
        if (!GrabWindow(&box, shot))
            return 0xFFFFFFFF;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&shot);
        const COLORREF c = dc.GetPixel(x, y);
        // The bitmap must be out of the context before either of them is destroyed.
        dc.SelectObject(old);
        return c;
    }

    CWnd dialog;
    CEndPointBoxWnd box;
    CMarkerComboBox markers;
    CColourPicker colour;
    COwnedArray<CShape> shapes;
};

TEST_F(EndPointBoxWndTest, CellsRunColumnByColumn)
{
    struct Case {
        int cell;
        CPoint point;
    };
    // Three cells to a column, columns 60 pixels apart and rows 40. Cell 4 is column 1, row 1: (25
    // + 60, 15 + 40) = (85,55). Cell 11 is column 3, row 2: (205,95).
    for (const Case& c : {Case{0, {25, 15}}, Case{1, {25, 55}}, Case{3, {85, 15}}, Case{4, {85, 55}},
                          Case{11, {205, 95}}}) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(box.GetCellPoint(c.cell), c.point);
        EXPECT_EQ(box.GetCellRect(c.cell), CRect(c.point.x - 25, c.point.y - 10, c.point.x + 25, c.point.y + 10));
        EXPECT_EQ(box.HitTest(c.point), c.cell);
        EXPECT_EQ(box.GetCellColour(c.cell), kWhite);
    }
    // Hit tests alone select nothing; -1 stands for no selection.
    EXPECT_EQ(box.GetSelectedCell(), -1);
}

TEST_F(EndPointBoxWndTest, ClickOnAMarkerPicksItForTheDialog)
{
    Fill(12);
    shapes[4]->SetSize(-1, -1); // the late end marker: a triangle pointing down
    ClickAt(85, 55);
    EXPECT_EQ(box.GetSelectedCell(), 4);
    for (int cell = 0; cell < CEndPointBoxWnd::kCellCount; ++cell)
        EXPECT_EQ(box.GetCellColour(cell), cell == 4 ? kBlue : kWhite) << cell;
    EXPECT_TRUE(markers.IsWindowEnabled());
    EXPECT_EQ(markers.GetCurSel(), 5);
    EXPECT_TRUE(colour.IsWindowEnabled());
    EXPECT_EQ(colour.GetColour(), shapes[4]->GetColour());

    // A pentagon of size (4,4) shows item 2; the old cell loses its frame.
    shapes[8]->SetSize(4, 4);
    // Cell 8 is column 2, row 2: (25 + 120, 15 + 80).
    ClickAt(145, 95);
    EXPECT_EQ(box.GetSelectedCell(), 8);
    EXPECT_EQ(box.GetCellColour(4), kWhite);
    EXPECT_EQ(markers.GetCurSel(), 2);
}

TEST_F(EndPointBoxWndTest, ClicksOffTheMarkersChangeNothing)
{
    struct Case {
        const char* name;
        int shapeCount;
        CPoint point;
    };
    // Cells reach 25 pixels sideways and 10 up and down from their point. So x 55 falls between
    // cell 0, which ends at 50, and cell 3, which starts at 60; y 125 is below the last row, which
    // ends at 105. The point (145,55) is cell 7, but five markers fill only cells 0 to 4.
    const Case cases[] = {
        {"between two cells", 12, {55, 35}},
        {"below the grid", 12, {85, 125}},
        {"a cell beyond a short list", 5, {145, 55}},
        {"any cell without a list", 0, {25, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fill appends, so without emptying the list the third case would hold 29 markers and its
        // click would hit one.
        shapes.DeleteAll();
        box.SetShapes(nullptr);
        Fill(c.shapeCount);
        // Fill(0) leaves the box with an empty list; this case wants no list at all.
        if (c.shapeCount == 0)
            box.SetShapes(nullptr);
        ClickAt(c.point.x, c.point.y);
        EXPECT_EQ(box.GetSelectedCell(), -1);
        EXPECT_FALSE(markers.IsWindowEnabled());
        EXPECT_FALSE(colour.IsWindowEnabled());
    }
}

TEST_F(EndPointBoxWndTest, PaintsOnlyTheListsMarkersTwiceTheirSize)
{
    Fill(5);
    // One colour for all five, so a pixel test does not depend on which marker it falls on.
    for (int i = 0; i < 5; ++i)
        shapes[i]->SetColour(0x0000C0);
    ClickAt(25, 55); // cell 1
    box.UpdateWindow();
    // A default circle drawn at twice its size: radius 8 around the point.
    EXPECT_EQ(PixelAt(25, 15), 0x0000C0u);
    // Six pixels out is inside the doubled radius of 8, but would be outside the plain radius of
    // 4; ten pixels out is beyond both.
    EXPECT_EQ(PixelAt(25 + 6, 15), 0x0000C0u);
    EXPECT_EQ(PixelAt(25 + 10, 15), kWhite);
    // The selected cell's frame is blue, the others are white on white.
    EXPECT_EQ(PixelAt(25, 45), kBlue);
    EXPECT_EQ(PixelAt(25, 5), kWhite);
    // Cells 5 and beyond stay empty.
    for (int cell = 5; cell < CEndPointBoxWnd::kCellCount; ++cell) {
        const CPoint pt = box.GetCellPoint(cell);
        EXPECT_EQ(PixelAt(pt.x, pt.y), kWhite) << cell;
        // Ten pixels above the point is the cell's top edge, where a selected cell would show its
        // blue frame.
        EXPECT_EQ(PixelAt(pt.x, pt.y - 10), kWhite) << cell;
    }
}

TEST_F(EndPointBoxWndTest, LongerListShowsAndTakesOnlyTwelveCells)
{
    // Two markers more than there are cells; the box must neither draw them nor let them disturb
    // the last cell.
    Fill(14);
    box.UpdateWindow();
    ClickAt(205, 95); // cell 11, the last
    EXPECT_EQ(box.GetSelectedCell(), 11);
    // The top edge of cell 11: 95 - 10.
    EXPECT_EQ(PixelAt(205, 85), kBlue);
    EXPECT_EQ(colour.GetColour(), shapes[11]->GetColour());
}

} // namespace
