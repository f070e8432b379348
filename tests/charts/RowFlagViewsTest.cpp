// The row-annotation panes: the bands of the annotation table and its
// scrolling, the header cell and the labour caption on screen and in print,
// and the placeholder resource view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/ResView.h"
#include "model/Calendar.h"
#include "model/GantViewDoc.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordingDC.h"
#include "tests/charts/SidePaneFixture.h"
#include "tests/support/gui/PixelProbe.h"

namespace {

using charttest::Day;

// Injected text metrics: 6 pixels a one-byte and 12 a two-byte character,
// lines of 14 pixels.
constexpr int kLine = 14;

// The path of every band stroked and filled, as (top, bottom).
std::vector<std::pair<int, int>> Bands(const CRecordingDC& dc)
{
    std::vector<std::pair<int, int>> bands;
    const std::vector<std::string>& calls = dc.GetCalls();
    for (size_t i = 0; i + 3 < calls.size(); ++i) {
        if (calls[i] != "BeginPath()")
            continue;
        int left = 0, top = 0, right = 0, bottom = 0;
        std::sscanf(calls[i + 1].c_str(), "MoveTo(%d,%d)", &left, &top);
        std::sscanf(calls[i + 3].c_str(), "LineTo(%d,%d)", &right, &bottom);
        bands.emplace_back(top, bottom);
    }
    return bands;
}

std::vector<std::string> Texts(const CRecordingDC& dc)
{
    std::vector<std::string> texts;
    for (const std::string& call : dc.FindCalls("DrawText("))
        if (call.find(",33808)") == std::string::npos) // not the measuring call
            texts.push_back(call);
    return texts;
}

std::string Gbk(const char* text)
{
    return text;
}

class RowFlagViewsTest : public ::testing::Test, public charttest::SidePaneFixture {
protected:
    // Works on the rows of four parallel chains, so that the diagram is
    // more than one row deep.
    RowFlagViewsTest()
    {
        NewProject(Day(2024, 1, 1));
        Add("1", 5);
        Add("2", 5, {{"1"}});
        Add("3", 3);
        Add("4", 2);
    }

    static CRecordingDC& Metrics(CRecordingDC& dc)
    {
        dc.SetTextMetricsForTest(6, 12, kLine, 11);
        return dc;
    }
};

TEST_F(RowFlagViewsTest, BandsFollowTheLayerSpacingAndStopPastTheDrawing)
{
    struct Case {
        const char* name;
        std::vector<int> rows;   // row count of each column
        int scrollLines;         // line steps of 30 pixels scrolled down first
        CRect clip;              // of the context; empty: the whole surface
        std::vector<std::pair<int, int>> bands;
    };
    // L = 50, H = 16: every band ends 17 pixels below a multiple of 50.
    const Case cases[] = {
        {"one column of one row", {1}, 0, CRect(), {{0, 67}}},
        {"a second column of two rows", {1, 2}, 0, CRect(), {{0, 67}, {67, 167}}},
        {"scrolled by a line", {1, 2}, 1, CRect(), {{-30, 37}, {37, 137}}},
        // 250 > the drawing's height of 150: the fourth column is not shown.
        {"stops after the band that reaches past the drawing", {1, 1, 3, 1}, 0, CRect(),
         {{0, 67}, {67, 117}, {117, 267}}},
        // The first band reaches past the drawing but is not drawn, so the
        // test waits for the next band that is.
        {"the test follows only drawn bands", {4, 1, 1}, 0, CRect(0, 220, 100, 400), {{217, 267}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditRowFlags([](CRowFlagSetting& setting) { setting.GetColumns().DeleteAll(); });
        for (int rows : c.rows)
            AddRowFlagColumn("分部", rows);
        ShowPanes();
        ASSERT_EQ(table->GetDrawingSize().cy, 150);
        for (int i = 0; i < c.scrollLines; ++i)
            table->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_LINEDOWN, 0));
        CRecordingDC dc;
        if (!c.clip.IsRectEmpty())
            dc.IntersectClipRect(&c.clip);
        table->DrawBands(&Metrics(dc));
        EXPECT_EQ(Bands(dc), c.bands);
        host.DestroyWindow();
    }
}

TEST_F(RowFlagViewsTest, ACaptionIsCentredInItsBand)
{
    AddRowFlagColumn("基础", 1);
    EditRowFlags([](CRowFlagSetting& setting) { setting.SetAlignment(2); });
    ShowPanes();
    CRecordingDC dc;
    table->DrawBands(&Metrics(dc));
    // Measured in (4, 2, 95, 65): one line 2..16, so 24 pixels down from
    // the band inset by 6 and 4; right aligned, word-wrapped.
    EXPECT_EQ(Texts(dc), std::vector<std::string>{"DrawText(\"" + Gbk("基础") + "\",(6,28,93,87)," +
                                                  std::to_string(DT_RIGHT | DT_WORDBREAK) + ")"});
    // The right border runs over the whole clip box, shorter on a printer.
    EXPECT_EQ(dc.FindCalls("LineTo(99,")[0], "LineTo(99,4000)");
    CRecordingDC printer;
    printer.SetPrinter(96, 96, 1000, 1000);
    table->OnDraw(&Metrics(printer));
    EXPECT_EQ(printer.FindCalls("LineTo(99,")[0], "LineTo(99,997)");
    EXPECT_EQ(Bands(printer), (std::vector<std::pair<int, int>>{{0, 67}}));
}

TEST_F(RowFlagViewsTest, AHiddenSettingOrAnEmptyProjectLeavesTheTableBlank)
{
    AddRowFlagColumn("基础", 1);
    EditRowFlags([](CRowFlagSetting& setting) { setting.SetShown(FALSE); });
    ShowPanes();
    CRecordingDC hidden;
    hidden.SetPrinter(96, 96, 1000, 1000);
    table->OnDraw(&hidden);
    EXPECT_TRUE(hidden.GetCalls().empty());

    charttest::SidePaneFixture empty;
    empty.NewProject(Day(2024, 1, 1));
    empty.AddRowFlagColumn("基础", 1);
    empty.ShowPanes();
    CRecordingDC blank;
    blank.SetPrinter(96, 96, 1000, 1000);
    empty.table->OnDraw(&blank);
    empty.caption->OnDraw(&blank);
    EXPECT_TRUE(blank.GetCalls().empty());
    // The header cell is drawn whatever the project holds.
    empty.head->OnDraw(&blank);
    EXPECT_EQ(Texts(blank).size(), 1u);
}

TEST_F(RowFlagViewsTest, TheTableScrollsByItsStepsAndOnlyWhenTheThumbIsReleased)
{
    AddRowFlagColumn("基础", 1);
    ShowPanes();
    CRect client;
    table->GetClientRect(&client);
    ASSERT_GT(client.Height(), 70);
    const struct {
        const char* name;
        UINT code;
        int pos;
        int expected;
    } cases[] = {
        {"line up", SB_LINEUP, 0, 0},         {"line down", SB_LINEDOWN, 0, 60},
        {"page up", SB_PAGEUP, 0, 0},         {"page down", SB_PAGEDOWN, 0, 150},
        {"thumb tracking", SB_THUMBTRACK, 55, 30}, {"thumb released", SB_THUMBPOSITION, 55, 55},
        {"top", SB_TOP, 0, 0},                {"bottom", SB_BOTTOM, 0, 150},
        {"end of scroll", SB_ENDSCROLL, 0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_TOP, 0));
        table->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_LINEDOWN, 0));
        ASSERT_EQ(table->GetVScrollPos(), 30);
        table->SendMessage(WM_VSCROLL, MakeScrollWParam(c.code, c.pos));
        EXPECT_EQ(table->GetVScrollPos(), c.expected);
        EXPECT_EQ(table->GetScrollOrigin().y, c.expected);
    }
}

// Scrolling moves what is shown and paints only the strip uncovered: the
// pane then shows what a whole paint shows.
TEST_F(RowFlagViewsTest, AScrolledTableShowsWhatAWholePaintShows)
{
    AddRowFlagColumn("基础", 1);
    AddRowFlagColumn("主体结构", 1);
    AddRowFlagColumn("装饰", 2);
    ShowPanes();
    auto picture = [this] {
        CBitmap bitmap;
        EXPECT_TRUE(GrabWindow(table, bitmap));
        return PixelProbe(bitmap).Snapshot();
    };
    table->Invalidate();
    table->UpdateWindow();
    for (UINT code : {SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP, SB_PAGEDOWN, SB_TOP}) {
        SCOPED_TRACE(code);
        table->SendMessage(WM_VSCROLL, MakeScrollWParam(code, 0));
        table->UpdateWindow();
        const std::vector<COLORREF> scrolled = picture();
        table->Invalidate();
        table->UpdateWindow();
        EXPECT_TRUE(scrolled == picture());
    }
}

TEST_F(RowFlagViewsTest, TheHeaderCellIsRaisedOnScreenAndOutlinedInPrint)
{
    ShowPanes();
    const CSize size = head->GetDrawingSize();
    ASSERT_EQ(size.cy, Project().GetTimeScale()->GetScaleSize(TRUE).cy);

    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
    CBitmap* old = screen.SelectObject(&bitmap);
    head->DrawForScreen(&screen);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(screen.GetPixel(size.cx / 2, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(screen.GetPixel(size.cx / 2, size.cy - 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(screen.GetPixel(size.cx - 2, size.cy / 2), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(screen.GetPixel(size.cx - 3, size.cy / 2), GetSysColor(COLOR_BTNSHADOW));
    // The narrowed cell leaves its left edge to the outer one.
    EXPECT_EQ(screen.GetPixel(1, size.cy / 2), face);
    int ink = 0;
    for (int x = 3; x < size.cx - 3; ++x)
        for (int y = 3; y < size.cy - 3; ++y)
            ink += screen.GetPixel(x, y) != face;
    EXPECT_GT(ink, 20) << "the text";
    screen.SelectObject(old);

    CRecordingDC printer;
    printer.SetPrinter(96, 96, 1000, 1000);
    head->OnDraw(&Metrics(printer));
    const std::string rect = "(0,0," + std::to_string(size.cx) + "," + std::to_string(size.cy) + ")";
    EXPECT_EQ(printer.FindCalls("FillRect("), std::vector<std::string>{"FillRect(" + rect + ",Brush(solid,RGB(255,255,255)))"});
    EXPECT_EQ(printer.FindCalls("Rectangle("), std::vector<std::string>{"Rectangle" + rect});
    // Inset 4, 4, 2, 2; one line in 4..38 centred 10 pixels lower.
    const int shift = (4 + size.cy - 2) / 2 - (4 + 4 + kLine) / 2;
    EXPECT_EQ(Texts(printer),
              std::vector<std::string>{"DrawText(\"" + Gbk("分部分项") + "\",(4," + std::to_string(4 + shift) + "," +
                                       std::to_string(size.cx - 2) + "," + std::to_string(size.cy - 2 + shift) + ")," +
                                       std::to_string(DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS) + ")"});
}

TEST_F(RowFlagViewsTest, TheLabourCaptionPrintsOnlyWithItsFramesSwitch)
{
    ShowPanes();
    const int headWidth = caption->GetDrawingSize().cx;
    const CGantViewDoc& state = Project().GetGantViewDoc();
    int tableWidth = state.GetIndentWidth();
    for (int i = 0; i < state.GetTableSetting().GetColumnCount(); ++i)
        tableWidth += state.GetTableSetting().GetColumnWidth(i);
    struct Case {
        const char* name;
        BYTE inGantFrame;
        BOOL gantSwitch;
        BOOL scaleArrowSwitch;
        int left;  // of the caption's box, before the inset
        int right;
    };
    const Case cases[] = {
        {"bar chart, its switch on", 1, TRUE, FALSE, 0, tableWidth},
        {"bar chart, its switch off", 1, FALSE, TRUE, 0, 0},
        {"time-scaled, its switch on", 0, FALSE, TRUE, 20, headWidth + 20},
        {"time-scaled, its switch off", 0, TRUE, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caption->SetInGantFrame(c.inGantFrame);
        Project().m_gantPrintSetting.m_bPrintLabour = c.gantSwitch;
        Project().m_scaleArrowPrintSetting.m_bPrintLabour = c.scaleArrowSwitch;
        CRecordingDC printer;
        printer.SetPrinter(96, 96, 1000, 1000);
        printer.IntersectClipRect(0, 0, 800, 100);
        caption->DrawForPrint(&Metrics(printer));
        const std::vector<std::string> texts = Texts(printer);
        if (c.right == 0) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        // The title's 7 characters on one line at most 12 x 7 wide.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(",(" + std::to_string(c.left + 2) + ","), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("," + std::to_string(c.right - 2) + ","), std::string::npos) << texts[0];
        EXPECT_EQ(printer.FindCalls("LineTo(").size(), c.inGantFrame ? 0u : 1u);
    }
}

TEST(ResView, WritesItsNameAtTwentyTwenty)
{
    CResView view;
    view.m_bAutoDelete = FALSE;
    CRecordingDC dc;
    view.OnDraw(&dc);
    EXPECT_EQ(dc.FindCalls("TextOut("), std::vector<std::string>{"TextOut(20,20,\"" + Gbk("资源图表") + "\")"});
}

} // namespace
