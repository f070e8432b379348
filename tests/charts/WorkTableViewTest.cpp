// The work table in its frame's splitter: the current cell and what it
// tells the project and the chart, the keys, the row-height and row-move
// drags with the auto-scroll timer, double clicks by edit mode, and what a
// paint puts on the screen and on a printer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Calendar.h"
#include "model/ChildProject.h"
#include "model/NetPlanDoc.h"
#include "model/WorkDialogArgs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordingDC.h"
#include "tests/charts/WorkTablePanes.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/gui/PixelProbe.h"

namespace {

using charttest::TableFixture;
using charttest::Text;

class WorkTableViewTest : public ::testing::Test, public TableFixture {
protected:
    CTableCell Current() const { return table->GetCurrentCell(); }
    int ChartX(int nRow)
    {
        return Project().GetTimeScale()->DateToX(State().GetRow(nRow)->GetWork()->m_time.m_dtEarlyStart, FALSE);
    }
    int ClientHeight() const
    {
        CRect client;
        table->GetClientRect(&client);
        return client.Height();
    }
    // A left click at a client point of the table.
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
};

// A press in the scrolled part makes its cell current: a work row selects
// its work and scrolls the chart 50 pixels left of the work's start.
TEST_F(WorkTableViewTest, TheCurrentCellSelectsItsWorkAndScrollsTheChart)
{
    ShowTable();
    Click(100, 24);
    EXPECT_EQ(Current(), (CTableCell{1, 1}));
    EXPECT_EQ(Project().m_pCurrentWork, Work("2"));
    EXPECT_TRUE(State().GetRow(1)->IsCurrent());
    EXPECT_EQ(State().GetRow(1)->GetCurrentColumn(), 1);
    EXPECT_EQ(view->GetHScrollPos(), ChartX(1) - 50);

    // The fixed part never moves the current cell.
    Click(20, 40);
    EXPECT_EQ(Current(), (CTableCell{1, 1}));

    Click(230, 40);
    EXPECT_EQ(Current(), (CTableCell{2, 3}));
    EXPECT_FALSE(State().GetRow(1)->IsCurrent()) << "the old row loses its mark";
    EXPECT_EQ(Project().m_pCurrentWork, Work("3"));
    EXPECT_EQ(view->GetHScrollPos(), ChartX(2) - 50);
}

// A change of the current cell paints the two rows concerned and nothing
// else.
class PaintRecordingTable : public CWorkTableView {
    DECLARE_DYNCREATE(PaintRecordingTable)
public:
    void OnDraw(CDC* pDC) override
    {
        CRect clip;
        pDC->GetClipBox(&clip);
        painted.push_back(clip);
        CWorkTableView::OnDraw(pDC);
    }
    std::vector<CRect> painted;
};
IMPLEMENT_DYNCREATE(PaintRecordingTable, CWorkTableView)

TEST_F(WorkTableViewTest, MovingTheCurrentCellRepaintsOnlyTheTwoRows)
{
    tableClass = RUNTIME_CLASS(PaintRecordingTable);
    ShowTable();
    auto* recording = static_cast<PaintRecordingTable*>(table);
    table->UpdateWindow();
    table->SetCurrentCell(0, 1);
    recording->painted.clear();

    table->SetCurrentCell(2, 2);
    ASSERT_EQ(recording->painted.size(), 2u);
    EXPECT_EQ(recording->painted[0].top, 1);
    EXPECT_EQ(recording->painted[0].bottom, 17);
    EXPECT_EQ(recording->painted[1].top, 33);
    EXPECT_EQ(recording->painted[1].bottom, 49);
}

TEST_F(WorkTableViewTest, KeysMoveTheCurrentCellAndScrollItIntoView)
{
    for (int i = 4; i <= 30; ++i)
        Add(std::to_string(i), 5);
    ShowTable();
    Click(100, 8);
    ASSERT_EQ(Current(), (CTableCell{0, 1}));

    struct Step {
        UINT key;
        bool shift;
        bool ctrl;
        CTableCell expected;
    };
    const std::vector<Step> steps = {
        {VK_TAB, false, false, {0, 2}}, {VK_TAB, true, false, {0, 1}}, {VK_LEFT, false, false, {0, 1}},
        {VK_UP, false, false, {0, 1}},  {VK_DOWN, false, false, {1, 1}}, {VK_END, false, false, {1, 4}},
        {VK_HOME, false, false, {1, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key);
        Key(s.key, s.shift, s.ctrl);
        EXPECT_EQ(Current(), s.expected);
    }

    // Down from the last whole row: one line step uncovers the cut row, one
    // more goes in the key's direction, for the chart as well.
    const int whole = (ClientHeight() - 1) / 16;
    table->SetCurrentCell(whole - 1, 1);
    ASSERT_EQ(table->GetVScrollPos(), 0);
    Key(VK_DOWN);
    EXPECT_EQ(Current(), (CTableCell{whole, 1}));
    EXPECT_EQ(table->GetVScrollPos(), 32);
    EXPECT_EQ(view->GetVScrollPos(), 32);

    Key(VK_END, false, true);
    EXPECT_EQ(Current(), (CTableCell{29, 4}));
    EXPECT_TRUE(table->GetGeometry().IsCellVisible(29, 4));
    Key(VK_HOME, false, true);
    EXPECT_EQ(Current(), (CTableCell{0, 1}));
    EXPECT_EQ(table->GetVScrollPos(), 0);
    EXPECT_EQ(table->GetHScrollPos(), 0);

    // A page down moves the current row by the rows the page scrolled.
    Key(VK_NEXT);
    const int first = table->GetGeometry().GetFirstVisibleRow();
    EXPECT_GT(first, 0);
    EXPECT_EQ(Current(), (CTableCell{first, 1}));
    Key(VK_PRIOR);
    EXPECT_EQ(Current(), (CTableCell{0, 1}));
}

TEST_F(WorkTableViewTest, RowHeightsAreDraggedAtTheLowerBorderInTheFixedPart)
{
    ShowTable();
    doc.SetModifiedFlag(FALSE);
    const int barBefore = Work("3")->m_extra[1].m_nBarY;
    MoveTo(10, 31);
    EXPECT_EQ(AfxCursorId(GetCursor()), IDC_SIZENS);
    Press(10, 31);
    EXPECT_EQ(table->GetDragState(), CWorkTableView::dragRowHeight);
    EXPECT_EQ(table->GetTimerId(), CWorkTableView::kAutoScrollTimer);
    Release(10, 41);
    EXPECT_EQ(State().GetRow(1)->GetBaseRowHeight(), 26);
    EXPECT_EQ(table->GetDragState(), CWorkTableView::dragNone);
    EXPECT_EQ(table->GetTimerId(), 0u);
    EXPECT_EQ(Work("3")->m_extra[1].m_nBarY, barBefore + 10) << "the chart is updated";
    EXPECT_EQ(table->GetDrawingSize().cy, 16 + 26 + 16);
    EXPECT_FALSE(doc.IsModified());

    // Row 2 now covers 43..58; twenty pixels up leaves the smallest height.
    Press(10, 57);
    Release(10, 37);
    EXPECT_EQ(State().GetRow(2)->GetBaseRowHeight(), 4);

    // Row 0 is neither resized nor moved.
    for (int y : {15, 8}) {
        SCOPED_TRACE(y);
        MoveTo(10, y);
        Press(10, y);
        EXPECT_EQ(table->GetDragState(), CWorkTableView::dragNone);
        Release(10, y + 20);
        EXPECT_EQ(State().GetRow(0)->GetBaseRowHeight(), 16);
        EXPECT_EQ(Codes(), "1 2 3");
    }
}

TEST_F(WorkTableViewTest, RowsMoveBeforeAnotherWorkOfTheSameProject)
{
    ASSERT_TRUE(EmbedSubProject("2"));
    ShowTable();
    // The sub-project's row takes the place of the work it replaced at the
    // end of the rows.
    ASSERT_EQ(Codes(), "1 3 2 a b");
    ASSERT_EQ(Kinds(), "WWPWW");
    struct Case {
        const char* name;
        int from;
        int onto;
        const char* codes;
    };
    // Rows lie from y 1 in steps of 16; a row's move area is its middle.
    const std::vector<Case> cases = {
        {"onto itself", 1, 1, "1 3 2 a b"},
        {"a main work onto a sub-project's work", 1, 3, "1 3 2 a b"},
        {"a sub-project's work onto a main work", 4, 1, "1 3 2 a b"},
        {"within the sub-project", 4, 3, "1 3 2 b a"},
        {"the sub-project row before a main work", 2, 1, "1 2 b a 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(10, 1 + 16 * c.from + 8);
        Press(10, 1 + 16 * c.from + 8);
        EXPECT_EQ(table->GetDragState(), CWorkTableView::dragRowMove);
        EXPECT_EQ(AfxCursorId(GetCursor()), CWorkTableView::kMoveCursor);
        Release(10, 1 + 16 * c.onto + 8);
        EXPECT_EQ(Codes(), c.codes);
    }
}

TEST_F(WorkTableViewTest, GroupAndSummaryRowsTakeNoRowAndSelectNoWork)
{
    AddInPart("4", "基础工程");
    AddInPart("5", "砖石工程");
    GroupByPart(CSuperNode::summaryBottom);
    ShowTable();
    // The first three works have no value and form a group of their own.
    const std::string kinds = Kinds();
    ASSERT_EQ(kinds.substr(0, 1), "G");
    const int summary = static_cast<int>(kinds.find('S'));
    ASSERT_GT(summary, 0);

    // A work row dropped on a group or summary row stays where it is.
    const std::string before = Codes();
    for (int onto : {0, summary}) {
        SCOPED_TRACE(onto);
        Press(10, 1 + 16 * 1 + 8);
        Release(10, 1 + 16 * onto + 8);
        EXPECT_EQ(Codes(), before);
    }

    // A group or summary row becomes current without touching the project
    // or the chart.
    Project().m_pCurrentWork = nullptr;
    for (int row : {0, summary}) {
        SCOPED_TRACE(row);
        Click(100, 1 + 16 * row + 8);
        EXPECT_EQ(Current(), (CTableCell{row, 1}));
        EXPECT_EQ(Project().m_pCurrentWork, nullptr);
        EXPECT_EQ(view->GetHScrollPos(), 0);
    }
}

TEST_F(WorkTableViewTest, AutoScrollingWhileARowIsMovedPastTheBottom)
{
    for (int i = 4; i <= 30; ++i)
        Add(std::to_string(i), 5);
    ShowTable();
    // The test gives the timer's beats itself.
    table->SetAutoScrollPeriod(60000);
    const int height = ClientHeight();
    Press(10, 40);
    ASSERT_EQ(table->GetDragState(), CWorkTableView::dragRowMove);
    MoveTo(100, height + 20);
    table->SendMessage(WM_TIMER, CWorkTableView::kAutoScrollTimer);
    const int bottomRow = table->GetGeometry().HitTest(100, height, FALSE).nRow;
    EXPECT_EQ(Current(), (CTableCell{bottomRow, 1})) << "the cell at the bottom becomes current";
    table->SendMessage(WM_TIMER, CWorkTableView::kAutoScrollTimer);
    EXPECT_GT(table->GetVScrollPos(), 0) << "the key went down past the client area";
    EXPECT_EQ(view->GetVScrollPos(), table->GetVScrollPos());
    EXPECT_GT(Current().nRow, bottomRow);

    // Other states do nothing on the timer.
    Release(10, 40);
    const int pos = table->GetVScrollPos();
    const CTableCell current = Current();
    table->SendMessage(WM_TIMER, CWorkTableView::kAutoScrollTimer);
    EXPECT_EQ(table->GetVScrollPos(), pos);
    EXPECT_EQ(Current(), current);
}

TEST_F(WorkTableViewTest, DoubleClicksOpenGroupsAndSubProjectsAndEditByMode)
{
    ASSERT_TRUE(EmbedSubProject("2"));
    AddInPart("4", "基础工程");
    GroupByPart(CSuperNode::summaryBottom);
    ShowTable();
    // A collapsed group shows its summary row right below it; expanded, the
    // summary follows its rows.
    const std::string expanded = Kinds();
    DoubleClick(100, 8);
    EXPECT_FALSE(State().GetRow(0)->IsExpanded());
    EXPECT_EQ(Kinds().substr(0, 2), "GS");
    DoubleClick(100, 8);
    EXPECT_EQ(Kinds(), expanded);

    // The sub-project row opens and closes the sub-network too.
    const int sub = static_cast<int>(expanded.find('P'));
    ASSERT_GT(sub, 0);
    auto* child = static_cast<CChildProject*>(Work("2"));
    ASSERT_TRUE(child->IsExpanded());
    DoubleClick(100, 1 + 16 * sub + 8);
    EXPECT_FALSE(child->IsExpanded());
    EXPECT_FALSE(State().GetRow(sub)->IsExpanded());
    DoubleClick(100, 1 + 16 * sub + 8);
    EXPECT_TRUE(child->IsExpanded());

    // Mode 1 adds a work from an empty place.
    const int works = static_cast<int>(Project().m_mapWorks.GetCount());
    doc.SetEditMode(CNetPlanDoc::modeAdd);
    {
        ScriptedDialogs dialogs;
        int asked = 0;
        dialogs.On(IDD_WORK_INFO, [&](CDialogArgs&) -> INT_PTR {
            ++asked;
            return IDCANCEL;
        });
        DoubleClick(100, ClientHeight() - 5);
        EXPECT_EQ(asked, 1);
    }

    // Mode 5 asks, and only Yes deletes.
    doc.SetEditMode(CNetPlanDoc::modeDelete);
    const int row1 = State().GetRoot().FindRow(State().GetRoot().FindWorkRow(Work("1")));
    ASSERT_GE(row1, 0);
    {
        ScriptedMessageBox box;
        box.Answer(IDNO);
        DoubleClick(100, 1 + 16 * row1 + 8);
        ASSERT_EQ(box.GetShown().size(), 1u);
        EXPECT_EQ(Text(box.GetShown()[0].text), "删除的工作不能再恢复！！\n您确定要删除这一工作吗？");
        EXPECT_EQ(box.GetShown()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_NE(Work("1"), nullptr);
        EXPECT_EQ(Project().m_pCurrentWork, Work("1")) << "the press selected it";
        box.Answer(IDYES);
        DoubleClick(100, 1 + 16 * row1 + 8);
        EXPECT_EQ(Work("1"), nullptr);
        EXPECT_EQ(Project().m_pCurrentWork, nullptr) << "the deleted work is no longer selected";
    }
    EXPECT_EQ(static_cast<int>(Project().m_mapWorks.GetCount()), works - 1);
}

// Pixels of a screen paint: the current row and cell in their colours,
// never the frozen cells; the indentation band in the group's colour.
TEST_F(WorkTableViewTest, AScreenPaintShowsTheCurrentCellAndTheIndentationBands)
{
    AddInPart("4", "基础工程");
    GroupByPart(CSuperNode::summaryNone);
    ShowTable();
    const CWorkTableSetting& setting = State().GetTableSetting();
    ASSERT_EQ(State().GetIndentWidth(), 4);
    // Rows: group "", works 1 2 3, group 基础工程, work 4.
    ASSERT_EQ(Kinds(), "GWWWGW");
    Click(100, 1 + 16 * 2 + 8);
    CBitmap bitmap;
    table->Invalidate();
    table->UpdateWindow();
    ASSERT_TRUE(GrabWindow(table, bitmap));
    const PixelProbe pixels(bitmap);
    const int y = 1 + 16 * 2 + 2;
    EXPECT_EQ(pixels.At(6, y), setting.m_crCellBack) << "frozen cell";
    EXPECT_EQ(pixels.At(46, y), setting.m_crCurrentCell);
    EXPECT_EQ(pixels.At(196, y), setting.m_crCurrentRow);
    EXPECT_EQ(pixels.At(46, y + 16), setting.m_crCellBack) << "another row";
    EXPECT_EQ(pixels.At(1, y), State().GetRow(0)->GetColour()) << "the band of the work's group";
    EXPECT_EQ(pixels.At(1, 1 + 16 * 5 + 2), State().GetRow(4)->GetColour());
    EXPECT_EQ(pixels.At(10, 2), State().GetRow(0)->GetColour()) << "the group row's merged cell";
    EXPECT_EQ(pixels.At(43, y), RGB(0, 0, 0)) << "the frozen column's right border";
}

// With no frozen column the fixed part is the indentation alone and the
// first scrolled cell gets the left border line.
TEST_F(WorkTableViewTest, WithoutFrozenColumnsTheFirstScrolledCellHasTheLeftBorder)
{
    EditTable([](CWorkTableSetting& s) { s.m_nLockedColumns = 0; });
    ShowTable();
    EXPECT_EQ(State().GetFixedWidth(), 0);
    table->Invalidate();
    table->UpdateWindow();
    CBitmap bitmap;
    ASSERT_TRUE(GrabWindow(table, bitmap));
    EXPECT_EQ(PixelProbe(bitmap).At(0, 8), RGB(0, 0, 0));
    EXPECT_EQ(PixelProbe(bitmap).At(39, 8), RGB(0, 0, 0));
    EXPECT_NE(PixelProbe(bitmap).At(1, 8), RGB(0, 0, 0));
}

// "序号" numbers the work rows within their group; a summary row shows its
// summary work's field there instead. A printer gets every row and every
// scrolled column, without the current colours.
TEST_F(WorkTableViewTest, APrinterPaintDrawsEveryRowAndColumnWithNumbersByGroup)
{
    AddInPart("4", "基础工程");
    AddInPart("5", "基础工程");
    EditTable([](CWorkTableSetting& s) { s.GetColumn(0)->SetCaption("序号"); });
    GroupByPart(CSuperNode::summaryTop);
    ShowTable();
    Click(100, 1 + 16 * 2 + 8);
    // Scrolled away: the printer still starts at row 0 and the first column.
    table->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_LINEDOWN, 0));
    table->SendMessage(WM_HSCROLL, MakeScrollWParam(SB_LINERIGHT, 0));

    CRecordingDC printer;
    printer.SetPrinter(600, 600, 5000, 7000);
    printer.SetTextMetricsForTest(6, 12, 12, 10);
    table->OnDraw(&printer);
    std::vector<std::string> texts = printer.FindCalls("DrawText(");
    auto drawn = [&](const std::string& text) {
        for (const std::string& call : texts)
            if (call.find("\"" + text + "\"") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(drawn("W1")) << "row 0's work";
    EXPECT_TRUE(drawn(Text(Project().GetWorkFieldText(Work("5"), 5, -1)))) << "the last column";
    // Rows: group "", its summary, works 1 2 3, group 基础工程, its summary,
    // works 4 5: the numbers restart in each group.
    ASSERT_EQ(Kinds(), "GSWWWGSWW");
    int ones = 0;
    int threes = 0;
    for (const std::string& call : texts) {
        ones += call.find("\"1\"") != std::string::npos;
        threes += call.find("\"3\"") != std::string::npos;
    }
    // Each text is measured, then drawn.
    EXPECT_EQ(ones, 2 * 2);
    EXPECT_EQ(threes, 2 * 1);
    const std::string summaryText = Text(Project().GetWorkFieldText(State().GetRow(1)->GetWork(), 0, -1));
    EXPECT_TRUE(drawn(summaryText));
    EXPECT_TRUE(drawn("-" + Text(State().GetRow(5)->GetCaption()))) << "an expanded group";
    State().GetRow(5)->SetExpanded(FALSE);
    printer.ClearCalls();
    table->OnDraw(&printer);
    texts = printer.FindCalls("DrawText(");
    EXPECT_TRUE(drawn("+" + Text(State().GetRow(5)->GetCaption()))) << "a collapsed group";
    const CWorkTableSetting& setting = State().GetTableSetting();
    for (COLORREF colour : {setting.m_crCurrentCell, setting.m_crCurrentRow}) {
        const std::string rgb = "RGB(" + std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) +
                                "," + std::to_string(GetBValue(colour)) + ")";
        for (const std::string& call : printer.FindCalls("FillSolidRect("))
            EXPECT_EQ(call.find(rgb), std::string::npos) << call;
    }
}

// A row whose work is missing (a file may name a work code that the project
// does not have) shows empty cells and can be neither edited, deleted nor
// moved, nor does it select anything.
TEST_F(WorkTableViewTest, ARowWithoutAWorkShowsEmptyCellsAndStaysPut)
{
    State().GetRoot().AddNode(nullptr, nullptr);
    ShowTable();
    ASSERT_EQ(Kinds(), "WWWW");
    ASSERT_EQ(State().GetRow(3)->GetWork(), nullptr);
    const int y = 1 + 16 * 3 + 8;

    CRecordingDC printer;
    printer.SetPrinter(600, 600, 5000, 7000);
    printer.SetTextMetricsForTest(6, 12, 12, 10);
    table->OnDraw(&printer);
    EXPECT_EQ(printer.FindCalls("DrawText(").size(), 2u * 3 * 5) << "each text of the three works measured and drawn";

    Click(100, y);
    EXPECT_EQ(Current(), (CTableCell{3, 1}));
    EXPECT_EQ(Project().m_pCurrentWork, nullptr);
    EXPECT_EQ(view->GetHScrollPos(), 0);

    Press(10, y);
    EXPECT_EQ(table->GetDragState(), CWorkTableView::dragNone);
    Release(10, 1 + 16 * 1 + 8);
    EXPECT_EQ(Codes(), "1 2 3 -");

    ScriptedDialogs dialogs;
    int edits = 0;
    dialogs.On(IDD_WORK_INFO, [&](CDialogArgs&) -> INT_PTR {
        ++edits;
        return IDCANCEL;
    });
    ScriptedMessageBox box;
    for (int mode : {CNetPlanDoc::modeEdit, CNetPlanDoc::modeDelete}) {
        doc.SetEditMode(mode);
        DoubleClick(100, y);
    }
    EXPECT_EQ(edits, 0);
    EXPECT_TRUE(box.GetShown().empty());
    EXPECT_EQ(Kinds(), "WWWW");
}

} // namespace
