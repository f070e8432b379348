// The column head of the work table: its height beside the time scale,
// width drags at a column's right border, moving scrolled columns by their
// titles, scrolling together with the table, and the borders of head and
// table meeting on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SettingsDialogs.h"
#include "model/Calendar.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "tests/charts/WorkTablePanes.h"
#include "tests/support/gui/PixelProbe.h"

namespace charttest {

// A head below the table that counts its updates.
class CountingHead : public CTableHeadView {
    // RUNTIME_CLASS(CountingHead) in the test fixture's constructor needs this declaration; the
    // fixture names the pane's class that way instead of constructing it directly.
    DECLARE_DYNCREATE(CountingHead)
public:
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        // The update is counted before the base class handles it, whatever its sender or hint.
        // Updates that arrive while the panes are being shown count too, so the tests compare
        // differences and not totals.
        ++updates;
        CTableHeadView::OnUpdate(pSender, lHint, pHint);
    }
    int updates = 0;
};
IMPLEMENT_DYNCREATE(CountingHead, CTableHeadView)

} // namespace charttest

namespace {

using charttest::CountingHead;
using charttest::TableFixture;
using charttest::Text;

class TableHeadViewTest : public ::testing::Test, public TableFixture {
protected:
    // The class has to be chosen before ShowTable is called, because Updates() casts bottomHead to
    // CountingHead without a check.
    TableHeadViewTest() { bottomHeadClass = RUNTIME_CLASS(CountingHead); }
    int Updates() const { return static_cast<CountingHead*>(bottomHead)->updates; }
    // Joins the captions with single spaces in the setting's column order, so that one string
    // comparison shows both which columns exist and where a move has put them.
    std::string Captions()
    {
        std::string captions;
        const CWorkTableSetting& setting = State().GetTableSetting();
        for (int i = 0; i < setting.GetColumnCount(); ++i)
            captions += (i > 0 ? " " : "") + Text(setting.GetColumn(i)->GetCaption());
        return captions;
    }
    // Drags along y 10 with no pointer move between press and release, so the outcome has to
    // follow from the release position. The move to x1 comes first, as it does under a user's
    // hand. x2 may lie left of the window, as in the drag to -11.
    void DragHead(int x1, int x2)
    {
        MoveTo(x1, 10, head);
        Press(x1, 10, head);
        Release(x2, 10, head);
    }
};

TEST_F(TableHeadViewTest, TheHeadIsAsTallAsTheTimeScaleHeader)
{
    ShowTable();
    EXPECT_EQ(head->GetDrawingSize().cy, 42);
    ScriptedDialogs dialogs;
    dialogs.On(IDD_TIME_SCALE_SET, [](CDialogArgs& args) -> INT_PTR {
        CCalendar& scale = *static_cast<CTimeScaleSetDlgArgs&>(args).m_pTimeScale;
        // A negative lfHeight asks for a character height, here 16 pixels, not a cell height. The
        // header height does not follow from the font by itself, so the handler also sets it
        // through HeaderHeightFor.
        scale.m_logFont.lfHeight = -16;
        scale.m_nHeaderHeight = CCalendar::HeaderHeightFor(scale.m_logFont.lfHeight);
        return IDOK;
    });
    ASSERT_TRUE(Project().EditTimeScaleSettings());
    // ShowTable is not called again: the head that is already open has to take the new height from
    // the edited time scale.
    EXPECT_EQ(head->GetDrawingSize().cy, 57);
}

// A column's last two pixels are its border, 188 and 189 here. The title starts four pixels in, at
// 44, and ends at 186, which leaves 187 as a gap. The frozen column has a border at 38 but no
// title to grab, so x 20 keeps the arrow.
TEST_F(TableHeadViewTest, CursorsOverBordersAndTitles)
{
    ShowTable();
    // "名称" runs 40..189 and ends at 190.
    struct Case {
        int x;
        UINT cursor;
        int state;
    };
    const std::vector<Case> cases = {
        {188, IDC_SIZEWE, CTableHeadView::hoverBorder},
        {189, IDC_SIZEWE, CTableHeadView::hoverBorder},
        {190, IDC_ARROW, CTableHeadView::dragNone},
        {193, IDC_ARROW, CTableHeadView::dragNone},
        {43, IDC_ARROW, CTableHeadView::dragNone},
        {44, CTableHeadView::kMoveCursor, CTableHeadView::hoverTitle},
        {186, CTableHeadView::kMoveCursor, CTableHeadView::hoverTitle},
        {187, IDC_ARROW, CTableHeadView::dragNone},
        {38, IDC_SIZEWE, CTableHeadView::hoverBorder},
        {20, IDC_ARROW, CTableHeadView::dragNone},
    };
    // The cases share one head, so their order matters: 190 comes straight after a border and 187
    // straight after a title, and both must clear the hover state left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        MoveTo(c.x, 10, head);
        EXPECT_EQ(head->GetDragState(), c.state);
        EXPECT_EQ(AfxCursorId(GetCursor()), c.cursor);
    }
}

TEST_F(TableHeadViewTest, WidthsAreDraggedToAtLeastTenPixels)
{
    ShowTable();
    const CWorkTableSetting& setting = State().GetTableSetting();
    // Taken after ShowTable, so that updates from building the panes are left out of the count.
    const int updates = Updates();
    DragHead(189, 139);
    // The release is 50 pixels left of the press, so the width goes from 150 to 100 and the whole
    // drawing from 380 to 330.
    EXPECT_EQ(setting.GetColumnWidth(1), 100);
    EXPECT_EQ(table->GetDrawingSize().cx, 330);
    EXPECT_EQ(Updates() - updates, 1) << "every view is updated";
    // The frozen column resizes too; fifty pixels left of a 40-pixel column
    // leave the smallest width.
    DragHead(39, -11);
    EXPECT_EQ(setting.GetColumnWidth(0), 10);
    // A press at the column's end starts nothing.
    DragHead(10 + 100, 60);
    // The columns now end at 10 and 110. The border of column 1 is therefore 108 and 109, and the
    // press at 110 already falls on the next column.
    EXPECT_EQ(setting.GetColumnWidth(1), 100);
}

TEST_F(TableHeadViewTest, ScrolledColumnsMoveAmongTheScrolledColumnsOnly)
{
    ShowTable(420, 800, 400);
    ASSERT_EQ(Captions(), "代码 名称 计划时长 最早开始 最早结束");
    struct Case {
        const char* name;
        int from;
        int to;
        const char* captions;
        int updates;
    };
    const std::vector<Case> cases = {
        {"onto the frozen column", 100, 20, "代码 名称 计划时长 最早开始 最早结束", 0},
        {"outside every column", 100, 400, "代码 名称 计划时长 最早开始 最早结束", 0},
        {"a frozen title does not move", 20, 250, "代码 名称 计划时长 最早开始 最早结束", 0},
        {"onto another scrolled column", 100, 250, "代码 计划时长 最早开始 名称 最早结束", 1},
    };
    // The refused moves come first, so they all start from the default order. In the last case
    // "名称", at index 1, is dropped on "最早开始" at index 3 and takes that index, while the two
    // columns it passes shift left. A refused drag must end in dragNone as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Updates();
        DragHead(c.from, c.to);
        EXPECT_EQ(Captions(), c.captions);
        EXPECT_EQ(Updates() - before, c.updates);
        EXPECT_EQ(head->GetDragState(), CTableHeadView::dragNone);
    }
}

TEST_F(TableHeadViewTest, HeadsAndTableScrollTogether)
{
    ShowTable(200);
    CScrollBar* bar = table->GetScrollBarCtrl(SB_HORZ);
    ASSERT_NE(bar, nullptr);
    struct Step {
        UINT code;
        UINT pos;
        int expected;
    };
    // The steps build on one another. Line steps add or take back the widths 150 and 30; the page
    // step from 150 adds 160, which is 200 less the frozen 40, and gives 310. The position matters
    // for the thumb step alone.
    const std::vector<Step> steps = {
        {SB_LINERIGHT, 0, 150}, {SB_LINERIGHT, 0, 180}, {SB_LINELEFT, 0, 150},
        {SB_PAGERIGHT, 0, 310}, {SB_THUMBPOSITION, 180, 180}, {SB_LEFT, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "code " << s.code);
        splitter.OnHScroll(s.code, s.pos, bar);
        EXPECT_EQ(table->GetHScrollPos(), s.expected);
        EXPECT_EQ(head->GetHScrollPos(), s.expected);
        EXPECT_EQ(bottomHead->GetHScrollPos(), s.expected);
        EXPECT_EQ(head->GetFirstScrolledColumn(), table->GetGeometry().GetFirstScrolledColumn());
    }
}

// Each column owns its right border, in the head as in the table: over five
// columns the border the user sees lies on the same x in both, and that is
// where a press starts a width drag.
TEST_F(TableHeadViewTest, BordersOfHeadAndTableMeetOverFiveColumns)
{
    ShowTable(420, 800, 400);
    // Invalidate only marks the window; UpdateWindow paints it at once, so the grabbed pictures
    // show finished drawing.
    head->Invalidate();
    head->UpdateWindow();
    table->Invalidate();
    table->UpdateWindow();
    CBitmap headImage;
    CBitmap tableImage;
    ASSERT_TRUE(GrabWindow(head, headImage));
    ASSERT_TRUE(GrabWindow(table, tableImage));
    const PixelProbe headPixels(headImage);
    const PixelProbe tablePixels(tableImage);
    const COLORREF face = State().GetTableSetting().m_crHeaderBack;
    const COLORREF black = RGB(0, 0, 0);
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        // The border is the last pixel inside the column: for column 1, 40 + 150 - 1 = 189.
        const int border = head->GetColumnLeft(column) + State().GetTableSetting().GetColumnWidth(column) - 1;
        EXPECT_EQ(border, table->GetGeometry().GetColumnLeft(column) +
                              State().GetTableSetting().GetColumnWidth(column) - 1);
        // y 8 lies in row 0, which covers 1 to 16. The pixel to the left must have the plain cell
        // colour, so the line is one pixel wide on that side.
        EXPECT_EQ(tablePixels.At(border, 8), black);
        EXPECT_EQ(tablePixels.At(border - 1, 8), State().GetTableSetting().m_crCellBack);
        EXPECT_NE(headPixels.At(border, 21), face) << "the head's dark edge";
        // Comparing with a pixel three to the right shows that the edge stands out from its
        // surroundings, and not merely that the head is painted in some colour other than the
        // face.
        EXPECT_NE(headPixels.At(border, 21), headPixels.At(border + 3, 21));
        EXPECT_TRUE(head->IsOnColumnBorder(CPoint(border, 10)));
        EXPECT_TRUE(head->IsOnColumnBorder(CPoint(border - 1, 10)));
        EXPECT_FALSE(head->IsOnColumnBorder(CPoint(border + 1, 10)));
    }
}

} // namespace
