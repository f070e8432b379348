// The bar-chart frame on paper: the page grid of a pagination, fitting the
// time scale to pages across, print mode, the drawing of pages on a printer
// and the whole sheet as one picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "charts/GantView.h"
#include "charts/LabourResView.h"
#include "charts/TableHeadView.h"
#include "charts/WorkTableView.h"
#include "model/Calendar.h"
#include "model/GantPrintSetting.h"
#include "model/GantViewDoc.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/RecordingDC.h"
#include "tests/charts/GantFrameFixture.h"
#include "tests/diagrams/GoldenImage.h"
#include "tests/ui/Canvas.h"
#include "viewkit/CalandarView.h"
#include "viewkit/GantPageSetupDlgArgs.h"

namespace {

using charttest::Day;
using charttest::Text;

class GantFramePrintTest : public charttest::GantFrameFixture, public ::testing::Test {
protected:
    GantFramePrintTest()
    {
        frame.m_bLabourHidden = TRUE;
        NewProject(Day(2024, 1, 1));
    }

    void AddWorks(int n, double days)
    {
        for (int i = 1; i <= n; ++i)
            Add(std::to_string(i), days, i > 1 ? std::vector<EditingBuilder::Link>{{"1"}}
                                               : std::vector<EditingBuilder::Link>{});
    }
    CGantPrintSetting& Setting() { return Project().m_gantPrintSetting; }
    CCalendar& Scale() { return *Project().GetTimeScale(); }
    int ScaleWidth() { return Scale().GetScaleSize(FALSE).cx; }
    int RowsHeight()
    {
        int height = 0;
        for (int i = 0; i < Project().GetGantViewDoc().GetRowCount(); ++i)
            height += Project().GetGantViewDoc().GetRowHeight(i);
        return height;
    }

    // Paginates for a printer of 96 dots per inch (a drawing pixel a printer
    // pixel) with paper of this size, printable to its edges, and margins
    // of 0 unless the settings were given others.
    void BeginPrinting(int width, int height, bool noMargins = true)
    {
        if (noMargins)
            Setting().m_nLeftMargin = Setting().m_nTopMargin = Setting().m_nRightMargin =
                Setting().m_nBottomMargin = 0;
        FakePrinterSetup setup;
        setup.dpiX = setup.dpiY = 96;
        setup.paperWidth = width;
        setup.paperHeight = height;
        setup.offsetX = setup.offsetY = 0;
        printer = std::make_unique<CFakePrinter>(setup);
        printerDC.Attach(printer->CreatePrinterDC());
        gant->OnBeginPrinting(&printerDC, &info, &columns, &rows);
    }
    // Prints every page of the grid on the printer.
    void PrintAll()
    {
        printerDC.StartDoc("sheet");
        for (UINT page = 1; page <= static_cast<UINT>(rows * columns); ++page) {
            printerDC.StartPage();
            PreparePage(printerDC, page);
            gant->OnPrint(&printerDC, &info);
            printerDC.EndPage();
        }
        printerDC.EndDoc();
    }
    void PreparePage(CDC& dc, UINT page)
    {
        info.m_nCurPage = page;
        gant->OnPrepareDC(&dc, &info);
        info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
    }

    std::unique_ptr<CFakePrinter> printer;
    CDC printerDC;
    CPrintInfo info;
    int columns = 0;
    int rows = 0;
};

TEST_F(GantFramePrintTest, APrintedLabourCurveAddsRowsOfRowZeroToTheLastPageRow)
{
    AddWorks(30, 20);
    const struct {
        const char* name;
        BOOL hidden;
        BOOL printed;
        bool extra;
    } cases[] = {
        {"labour row shown and printed", FALSE, TRUE, true},
        {"labour row shown, switch off", FALSE, FALSE, false},
        {"labour row hidden, switch on", TRUE, TRUE, false},
    };
    for (const auto& c : cases) {
        frame.m_bLabourHidden = c.hidden;
        ASSERT_NE(OpenFrame(), nullptr) << c.name;
        Setting().m_bPrintLabour = c.printed;
        // Rows of 16: the labour band of lh takes ceil(lh / 16) more rows.
        ASSERT_EQ(Project().GetGantViewDoc().GetRowHeight(0), 16);
        const int lh = c.hidden ? 0 : gant->GetLabourPane()->GetDrawingSize().cy;
        BeginPrinting(2000, 400);
        int placed = 0;
        for (const CGantPageRec& page : gant->GetPages())
            placed += page.nRowsHeight;
        EXPECT_EQ(placed, RowsHeight() + (c.extra ? (lh + 15) / 16 * 16 : 0)) << c.name << ", lh " << lh;
        EXPECT_GT(rows, 1) << c.name;
        main->DestroyWindow();
        main = nullptr;
    }
}

TEST_F(GantFramePrintTest, AGridOfTooManyPagesIsCutToTwoHundredAndTheScaleFittedToIt)
{
    AddWorks(61, 400);
    ASSERT_NE(OpenFrame(), nullptr);
    Setting().m_nFitPagesWide = 0;
    Project().m_planSetting.SetFrameWidth(2);
    const int w = 2;
    const int tw = gant->GetTablePane()->GetDrawingSize().cx;
    // Pages a 25th of the sheet wide; 4 rows of 16 on the first page, 7 on
    // the next ones and 2 above the title block: 61 rows make 10 page rows.
    const int body = (tw + ScaleWidth()) * 2 / 49;
    const int unit = Scale().GetUnitWidth() * 100 + Scale().GetUnit();
    BeginPrinting(body + 2 * w, 200);
    ASSERT_EQ(rows, 10);
    EXPECT_EQ(columns, 20);
    EXPECT_EQ(info.GetMaxPage(), 200u);
    EXPECT_NE(Scale().GetUnitWidth() * 100 + Scale().GetUnit(), unit) << "the scale was zoomed";
    // The scale leaves at least 20 of the room on 20 pages free, and is the
    // widest the zoom steps give that does.
    const int room = gant->m_nPageWidth * 20 - tw;
    EXPECT_GE(room - ScaleWidth(), 20);
    ASSERT_TRUE(Scale().Zoom(Scale().GetUnitWidth() + 1));
    EXPECT_LT(room - ScaleWidth(), 20);
}

// When the rows and the labour curve fill the first page but not above
// the last page's title block, the title block takes a page row of its own
// and the labour band stays under the rows it closes.
TEST_F(GantFramePrintTest, TheLabourBandStandsOnThePageRowThatHoldsItsRows)
{
    frame.m_bLabourHidden = FALSE;
    AddWorks(30, 20);
    ASSERT_NE(OpenFrame(), nullptr);
    Setting().m_bPrintLabour = TRUE;
    Project().m_planSetting.SetFrameWidth(2);
    const COLORREF axis = RGB(0, 200, 200);
    Project().m_planSetting.m_labourCurveSetting.m_crAxis = axis;
    const int lh = gant->GetLabourPane()->GetDrawingSize().cy;
    const int total = RowsHeight() + (lh + 15) / 16 * 16;
    // First page body: margins less outline, title and both head rows.
    BeginPrinting(1200, total + 4 + 40 + 84);
    ASSERT_EQ(rows, 2);
    EXPECT_EQ(gant->GetPages()[0].nRowsHeight, total);
    EXPECT_EQ(gant->GetPages()[1].nRowsHeight, 0);
    PrintAll();
    for (int page = 0; page < rows * columns; ++page) {
        int seen = 0;
        for (int y = 0; y < total + 128; ++y)
            for (int x = 0; x < 1200; ++x)
                seen += printer->GetPagePixel(page, x, y) == axis;
        EXPECT_EQ(seen > 0, page / columns == 0) << "page " << page + 1;
    }
}

// The cut to 200 / page rows would leave no column once the page rows alone
// pass 200: the sheet is then fitted to one page across with all its rows.
TEST_F(GantFramePrintTest, PageRowsBeyondTheCapFitTheSheetToOnePageAcross)
{
    AddWorks(201, 60);
    ASSERT_NE(OpenFrame(), nullptr);
    Setting().m_nFitPagesWide = 0;
    Setting().m_bPrintTable = FALSE;
    // Pages too low for any row: each row takes a page row of its own.
    BeginPrinting(300, 60);
    EXPECT_EQ(rows, 202) << "201 rows and the title block's page";
    EXPECT_EQ(columns, 1);
    EXPECT_LE(ScaleWidth(), gant->m_nPageWidth - 20);
    int placed = 0;
    for (const CGantPageRec& page : gant->GetPages())
        placed += page.nRowsHeight;
    EXPECT_EQ(placed, RowsHeight());
}

TEST_F(GantFramePrintTest, FittingLeavesTheScaleWhenTheTableFillsThePagesOrNoWorkExists)
{
    const struct {
        const char* name;
        int works;
        int paperWidth;
        int fit;
    } cases[] = {
        {"table wider than the one page to fit", 3, 300, 1},
        {"project without works", 0, 300, 2},
    };
    for (const auto& c : cases) {
        NewProject(Day(2024, 1, 1));
        AddWorks(c.works, 40);
        ASSERT_NE(OpenFrame(), nullptr) << c.name;
        Setting().m_nFitPagesWide = c.fit;
        const int unit = Scale().GetUnitWidth() * 100 + Scale().GetUnit();
        BeginPrinting(c.paperWidth, 600);
        EXPECT_EQ(Scale().GetUnitWidth() * 100 + Scale().GetUnit(), unit) << c.name;
        const int tw = gant->GetTablePane()->GetDrawingSize().cx;
        const int cw = gant->GetChartPane()->GetDrawingSize().cx;
        EXPECT_EQ(columns, (tw + cw + gant->m_nPageWidth - 1) / gant->m_nPageWidth) << c.name;
        main->DestroyWindow();
        main = nullptr;
    }
}

TEST_F(GantFramePrintTest, EndingPrintModePutsBackUnitWidthAndLeadInAndDropsThePages)
{
    AddWorks(5, 40);
    ASSERT_NE(OpenFrame(), nullptr);
    for (int savedWidth : {CCalendar::GetDefaultUnitWidth(Scale().GetUnit()), 30}) {
        Scale().Zoom(savedWidth);
        Scale().UpdateLeadIn();
        const int unit = Scale().GetUnit();
        const int width = Scale().GetUnitWidth();
        const double leadIn = Scale().GetLeadIn().GetTotalDays();

        gant->BeginPrintMode();
        Setting().m_nFitPagesWide = 1;
        Setting().m_bPrintTable = FALSE;
        BeginPrinting(300, 600);
        ASSERT_NE(Scale().GetUnitWidth() * 100 + Scale().GetUnit(), width * 100 + unit) << "fitting changed nothing";
        ASSERT_FALSE(gant->GetPages().empty());
        gant->EndPrintMode();

        EXPECT_EQ(Scale().GetUnit(), unit) << "saved width " << savedWidth;
        EXPECT_EQ(Scale().GetUnitWidth(), width) << "saved width " << savedWidth;
        EXPECT_DOUBLE_EQ(Scale().GetLeadIn().GetTotalDays(), leadIn) << "saved width " << savedWidth;
        EXPECT_EQ(gant->GetChartPane()->GetDrawingSize().cx, ScaleWidth()) << "the chart took the scale back";
        EXPECT_TRUE(gant->GetPages().empty());
    }
}

TEST_F(GantFramePrintTest, PageSetupHandsTheDialogItsSettingsAndMarksTheDocumentOnOk)
{
    frame.m_bLabourHidden = FALSE;
    ASSERT_NE(OpenFrame(), nullptr);
    gant->m_nPageRows = 7;
    for (INT_PTR answer : {IDCANCEL, IDOK}) {
        doc.SetModifiedFlag(FALSE);
        int asked = 0;
        ScriptedDialogs dialogs;
        dialogs.On(IDD_GANT_PAGE_SETUP, [&](CDialogArgs& args) -> INT_PTR {
            auto& setup = static_cast<CGantPageSetupDlgArgs&>(args);
            ++asked;
            EXPECT_EQ(setup.m_pSetting, &Project().m_gantPrintSetting);
            EXPECT_EQ(setup.m_nPageRows, 7);
            EXPECT_FALSE(setup.m_bLabourRowHidden);
            return answer;
        });
        gant->PageSetup();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(doc.IsModified(), answer == IDOK) << "answer " << answer;
    }
}

// Pages a third of the sheet wide and low enough for the 30 rows to take
// two page rows: a grid of 2 x 3 pages.
class GantSheetTest : public GantFramePrintTest {
protected:
    void OpenTwoByThree()
    {
        AddWorks(30, 20);
        ASSERT_NE(OpenFrame(), nullptr);
        Project().m_planSetting.SetFrameWidth(4);
        Project().m_planSetting.SetFrameColor(kFrame);
        Setting().m_nFitPagesWide = 0;
        Setting().m_title.m_strTitle = "工程";
        Setting().m_title.m_bPageNumbers = TRUE;
        const int sheet = gant->GetTablePane()->GetDrawingSize().cx + gant->GetChartPane()->GetDrawingSize().cx;
        BeginPrinting(sheet / 3 + 10 + 8, 500);
        ASSERT_EQ(rows, 2);
        ASSERT_EQ(columns, 3);
    }
    // The calls of one page drawn into a recording printer context.
    std::vector<std::string> PageCalls(UINT page, CPoint* pOrigin = nullptr)
    {
        CRecordingDC dc(2000, 2000);
        dc.SetPrinter(96, 96, printerDC.GetDeviceCaps(HORZRES), printerDC.GetDeviceCaps(VERTRES));
        PreparePage(dc, page);
        if (pOrigin != nullptr)
            *pOrigin = dc.GetWindowOrg();
        dc.ClearCalls();
        gant->OnPrint(&dc, &info);
        return dc.GetCalls();
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& prefix)
    {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& call) { return call.compare(0, prefix.size(), prefix) == 0; });
    }
    static std::string Gbk(const char* text) { return text; }

    static constexpr COLORREF kFrame = RGB(255, 0, 255);
};

TEST_F(GantSheetTest, PagesAreNumberedAlongAPageRowAndTheTitleIsSlicedOverTheColumns)
{
    OpenTwoByThree();
    const int bw = gant->m_nPageWidth;
    const std::vector<std::string> fourth = PageCalls(4);
    EXPECT_TRUE(Has(fourth, "DrawText(\"" + Gbk("第2-1页 共2×3页") + "\""));
    EXPECT_FALSE(Has(fourth, "DrawText(\"" + Gbk("工程") + "\"")) << "the title stands on the first page row only";
    for (UINT page = 1; page <= 3; ++page) {
        const int c = static_cast<int>(page) - 1;
        CString title;
        title.Format("DrawText(\"%s\",(%d,5,%d,40)", "工程", -bw * c, bw * 3 - bw * c);
        EXPECT_TRUE(Has(PageCalls(page), title.GetString())) << "page " << page;
    }
    // A page outside the grid draws nothing.
    EXPECT_TRUE(PageCalls(7).empty());
}

TEST_F(GantSheetTest, AnOutlineAroundTheSheetShowsOnEachPageOnlyTheEdgesItCarries)
{
    OpenTwoByThree();
    Setting().m_bBorderEveryPage = FALSE;
    // Margins of 5 millimetres, 19 pixels, on a paper as much larger.
    Setting().m_nLeftMargin = Setting().m_nTopMargin = Setting().m_nRightMargin = Setting().m_nBottomMargin = 5;
    BeginPrinting(printerDC.GetDeviceCaps(HORZRES) + 38, 500 + 38, false);
    ASSERT_EQ(rows * columns, 6);
    PrintAll();
    const CRect m = gant->m_rectMargin;
    // A pixel of the frame's colour just inside each edge of the margins,
    // away from the corners.
    auto edges = [&](int page) {
        std::string seen;
        const int midX = (m.left + m.right) / 2, midY = (m.top + m.bottom) / 2;
        if (printer->GetPagePixel(page, midX, m.top) == kFrame)
            seen += "top ";
        if (printer->GetPagePixel(page, midX, m.bottom - 1) == kFrame)
            seen += "bottom ";
        if (printer->GetPagePixel(page, m.left, midY) == kFrame)
            seen += "left ";
        if (printer->GetPagePixel(page, m.right - 1, midY) == kFrame)
            seen += "right ";
        return seen;
    };
    const char* expected[6] = {"top left ", "top ", "top right ", "bottom left ", "bottom ", "bottom right "};
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(edges(page), expected[page]) << "page " << page + 1;
}

// Heads and rows begin right of the outline (at x w of the margins), so the
// table's left rule at the sheet's x 0 prints whole instead of lying under
// the outline, with the outline on every page or around the sheet only.
TEST_F(GantSheetTest, TheTableBeginsRightOfTheOutline)
{
    OpenTwoByThree();
    Setting().m_nLeftMargin = Setting().m_nTopMargin = Setting().m_nRightMargin = Setting().m_nBottomMargin = 5;
    for (BOOL every : {TRUE, FALSE}) {
        Setting().m_bBorderEveryPage = every;
        BeginPrinting(printerDC.GetDeviceCaps(HORZRES) + 38, 500 + 38, false);
        PrintAll();
        const CRect m = gant->m_rectMargin;
        const CGantPageRec& page = gant->GetPages()[0];
        const int head = m.top + page.nTopOffset - 20;
        const int body = m.top + page.nTopOffset + 8;
        for (int y : {head, body}) {
            EXPECT_EQ(printer->GetPagePixel(0, m.left + 1, y), kFrame) << "every page " << every << ", y " << y;
            EXPECT_EQ(printer->GetPagePixel(0, m.left + 3, y), RGB(255, 255, 255)) << "every page " << every;
            EXPECT_EQ(printer->GetPagePixel(0, m.left + 4, y), RGB(0, 0, 0)) << "every page " << every << ", y " << y;
        }
    }
}

// One page 800 wide with the outline around the sheet only and no margins:
// the title block spans the page from x 0.
TEST_F(GantSheetTest, TheTitleBlockOfAPageHoldsKeyDatesLegendAndProjectParties)
{
    AddWorks(3, 20);
    ASSERT_NE(OpenFrame(), nullptr);
    Setting().m_bPrintTable = FALSE;
    Setting().m_bBorderEveryPage = FALSE;
    Setting().m_title.m_nBriefPlace = 1;
    const int H = 600;
    BeginPrinting(800, H);
    ASSERT_EQ(rows * columns, 1);
    const int y0 = H - 80;
    const struct {
        const char* name;
        int timeUnit;
        double days;
        int calendarDates;
        std::vector<std::string> shown, absent;
    } cases[] = {
        {"day project of 30.5 days", 1, 30.5, 1, {"30", "天", "开始", "2024-01-01"}, {"小时"}},
        {"hour project of 2.5 days", 0, 2.5, 1, {"60", "小时"}, {"天"}},
        {"calendar dates off", 1, 30.5, 0, {"开始", "结束"}, {"2024-01-01"}},
    };
    for (const auto& c : cases) {
        Project().m_planInfo.m_nTimeUnit = c.timeUnit;
        Project().m_planInfo.m_dtPlanEnd = Project().m_planInfo.m_dtPlanStart + COleDateTimeSpan(c.days);
        Scale().m_bCalendarDates = c.calendarDates;
        const std::vector<std::string> calls = PageCalls(1);
        for (const std::string& text : c.shown)
            EXPECT_TRUE(Has(calls, "DrawText(\"" + text)) << c.name << ": " << text;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(Has(calls, "DrawText(\"" + text)) << c.name << ": " << text;
        // Column rules at x1..x4 over the block's 80 pixels.
        for (int x : {150, 300, 450, 516}) {
            CString rule;
            rule.Format("MoveTo(%d,%d)", x, H);
            EXPECT_TRUE(Has(calls, rule.GetString())) << c.name << ": rule at " << x;
        }
        // Legend samples from x2 - 60 to x2 - 10: bars 6 high on the first
        // three lines, the float line on the fourth.
        for (const char* sample : {"MoveTo(240,%d)", "LineTo(290,%d)"}) {
            CString bar, floatLine;
            bar.Format(sample, y0 + 8 - 3);
            floatLine.Format(sample, y0 + 48 + 8);
            EXPECT_TRUE(Has(calls, bar.GetString())) << c.name << ": " << bar.GetString();
            EXPECT_TRUE(Has(calls, floatLine.GetString())) << c.name << ": " << floatLine.GetString();
        }
        for (const char* caption : {"关键工作", "一般工作", "辅助工作", "总时差", "项目名称", "设计单位"})
            EXPECT_TRUE(Has(calls, "DrawText(\"" + Gbk(caption))) << c.name << ": " << caption;
    }
}

// With the labour row hidden the bottom ruler is the pane that moved up to
// row 2; it prints under the rows of the last page row only when the
// position asks for it.
TEST_F(GantSheetTest, TheBottomRulerPrintsFromRowTwoWhileTheLabourRowIsHidden)
{
    OpenTwoByThree();
    ASSERT_TRUE(gant->IsLabourHidden());
    EXPECT_EQ(gant->GetBottomRuler(), Pane(2, 1));
    EXPECT_EQ(gant->GetBottomRuler()->IsTopRuler(), 0);
    Setting().m_bScaleEveryPage = FALSE;
    Setting().m_title.m_nBriefPlace = 3;
    Setting().m_title.m_bPageNumbers = FALSE;
    for (int position : {2, 0}) {
        Setting().m_nScalePosition = position;
        BeginPrinting(printerDC.GetDeviceCaps(HORZRES), 500);
        const CGantPageRec& last = gant->GetPages().back();
        const int top = last.nTopOffset + last.rcBody.Height();
        // A pane or ruler placed at y of the page moves the window origin up
        // by y: the bottom head and ruler right under the body.
        CPoint org;
        const std::vector<std::string> calls = PageCalls(static_cast<UINT>(rows * columns), &org);
        CString placed;
        placed.Format("SetWindowOrg(%d,%d)", org.x - (gant->m_nTableWidth + 4 - 2 * gant->m_nPageWidth),
                      org.y - top);
        EXPECT_EQ(Has(calls, placed.GetString()), position == 2) << "position " << position;
    }
}

// Page 1 of a two-page sheet against its golden picture: title, heads and
// rulers, the rows of table and chart, the title block with its legend and
// the page number. tests/charts/golden/regenerate.sh writes it anew.
TEST_F(GantSheetTest, TheFirstPrintedPageMatchesItsGoldenPicture)
{
    AddWorks(24, 6);
    ASSERT_NE(OpenFrame(), nullptr);
    Setting().m_title.m_strTitle = "办公楼工程";
    Setting().m_title.m_nBriefPlace = 2;
    Setting().m_title.m_bPageNumbers = TRUE;
    Setting().m_nFitPagesWide = 0;
    // Margins of 18, 15, 15 and 15 millimetres.
    BeginPrinting(1000, 560, false);
    ASSERT_EQ(rows, 2);
    ASSERT_EQ(columns, 1);
    PrintAll();
    ASSERT_EQ(printer->GetPageCount(), 2);
    golden::ExpectPageMatches(*printer, 0, "gant-frame-first-page", "tests/charts/golden");
}

class GantPictureTest : public GantSheetTest {
protected:
    void Open(BOOL labourHidden = TRUE)
    {
        frame.m_bLabourHidden = labourHidden;
        AddWorks(30, 20);
        ASSERT_NE(OpenFrame(), nullptr);
        Project().m_planSetting.SetFrameWidth(3);
        Project().m_planSetting.SetFrameColor(kFrame);
        Setting().m_title.m_strTitle = "工程";
        Setting().m_title.m_lfTitle.lfHeight = -30;
    }
    // The picture drawn as the export draws it: on a white bitmap 10 larger
    // each way.
    std::unique_ptr<Canvas> Draw()
    {
        const CSize size = gant->GetPictureSize();
        auto canvas = std::make_unique<Canvas>(size.cx + 10, size.cy + 10);
        gant->DrawPicture(&canvas->dc);
        return canvas;
    }
    int Ink(const Canvas& canvas, int l, int t, int r, int b) { return canvas.CountNot(RGB(255, 255, 255), l, t, r, b); }
};

TEST_F(GantPictureTest, TheSizeIsTheSheetsWithTitleLabourAndRoomForHeadsAndTitleBlock)
{
    const struct {
        const char* name;
        BOOL labourHidden;
        const char* title;
        BOOL printLabour;
        int titleHeight;
        bool labour;
    } cases[] = {
        {"title, labour hidden", TRUE, "工程", TRUE, 40, false},
        {"empty title", TRUE, "", FALSE, 0, false},
        {"labour shown and printed", FALSE, "工程", TRUE, 40, true},
        {"labour shown, switch off", FALSE, "工程", FALSE, 40, false},
    };
    for (const auto& c : cases) {
        NewProject(Day(2024, 1, 1));
        Open(c.labourHidden);
        Setting().m_title.m_strTitle = c.title;
        Setting().m_bPrintLabour = c.printLabour;
        const int tw = gant->GetTablePane()->GetDrawingSize().cx;
        const CSize chart = gant->GetChartPane()->GetDrawingSize();
        const int lh = c.labour ? gant->GetLabourPane()->GetDrawingSize().cy : 0;
        CRect client;
        gant->GetChartPane()->GetClientRect(&client);
        const CSize size = gant->GetPictureSize();
        EXPECT_EQ(size.cx, std::max(tw + 50 + chart.cx, client.Width())) << c.name;
        EXPECT_EQ(size.cy, std::max(chart.cy + c.titleHeight + lh + 100 + 2 * 42, client.Height())) << c.name;
        EXPECT_EQ(gant->m_nTableWidth, tw) << c.name;
        main->DestroyWindow();
        main = nullptr;
    }
}

TEST_F(GantPictureTest, AChartSmallerThanItsPaneTakesThePanesSize)
{
    AddWorks(2, 3);
    ASSERT_NE(OpenFrame(), nullptr);
    CRect client;
    gant->GetChartPane()->GetClientRect(&client);
    const CSize chart = gant->GetChartPane()->GetDrawingSize();
    ASSERT_LT(chart.cy + 40 + 100 + 84, client.Height());
    EXPECT_EQ(gant->GetPictureSize().cy, client.Height());
}

TEST_F(GantPictureTest, TheFrameTitleTableAndChartShowWhateverThePrintSwitchesSay)
{
    Open();
    Setting().m_bBorderEveryPage = FALSE;
    Setting().m_bPrintTable = FALSE;
    Setting().m_bPrintChart = FALSE;
    const std::unique_ptr<Canvas> picture = Draw();
    const int w = 3;
    const int tw = gant->GetTablePane()->GetDrawingSize().cx;
    const int bottom = picture->height - 5 - w;
    // The frame on the white bitmap, the 5 pixels around it white.
    EXPECT_EQ(picture->At(5, picture->height / 2), kFrame);
    EXPECT_EQ(picture->At(picture->width / 2, 5), kFrame);
    EXPECT_EQ(Ink(*picture, 0, 0, picture->width, 4), 0);
    // The title over the middle of the picture, the table and the bars
    // below the head row.
    const int body = 5 + w + 40 + 42;
    EXPECT_GT(Ink(*picture, picture->width / 2 - 40, 5 + w, picture->width / 2 + 40, 5 + w + 40), 0);
    EXPECT_GT(Ink(*picture, 5 + w, body, 5 + w + tw, body + 200), 0) << "the table";
    EXPECT_GT(Ink(*picture, 5 + w + tw + 1, body, picture->width - 10, body + 200), 0) << "the chart";
    // Without the chart switch no ruler right of the table in either head
    // row.
    EXPECT_EQ(Ink(*picture, 5 + w + tw + 1, 5 + w + 40, picture->width - 10, body - 1), 0) << "top ruler";
    EXPECT_EQ(Ink(*picture, 5 + w + tw + 1, bottom - 80 - 40, picture->width - 10, bottom - 80 - 2), 0)
        << "bottom ruler";

    Setting().m_bPrintChart = TRUE;
    const std::unique_ptr<Canvas> rulers = Draw();
    EXPECT_GT(Ink(*rulers, 5 + w + tw + 1, 5 + w + 40, rulers->width - 10, body - 1), 0) << "top ruler";
    EXPECT_GT(Ink(*rulers, 5 + w + tw + 1, bottom - 80 - 40, rulers->width - 10, bottom - 80 - 2), 0)
        << "bottom ruler";
}

TEST_F(GantPictureTest, WithoutATitleBlockItsRoomStaysEmpty)
{
    Open();
    const int w = 3;
    for (int place : {1, 3}) {
        Setting().m_title.m_nBriefPlace = place;
        const std::unique_ptr<Canvas> picture = Draw();
        const int bottom = picture->height - 5 - w;
        EXPECT_EQ(Ink(*picture, 5 + w, bottom - 80, picture->width - 5 - w, bottom) > 0, place == 1)
            << "place " << place;
    }
}

TEST_F(GantPictureTest, ThePictureShowsNoCurrentCellAndLeavesItCurrent)
{
    Open();
    CWorkTableView* table = gant->GetTablePane();
    const COLORREF cell = Project().GetGantViewDoc().GetTableSetting().m_crCurrentCell;
    const COLORREF row = Project().GetGantViewDoc().GetTableSetting().m_crCurrentRow;
    table->SetCurrentCell(2, 1);
    ASSERT_TRUE(Project().GetGantViewDoc().GetRow(2)->IsCurrent());
    const std::unique_ptr<Canvas> picture = Draw();
    const int tw = table->GetDrawingSize().cx;
    int marked = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < tw + 10; ++x)
            marked += picture->At(x, y) == cell || picture->At(x, y) == row;
    EXPECT_EQ(marked, 0);
    EXPECT_TRUE(Project().GetGantViewDoc().GetRow(2)->IsCurrent());
    EXPECT_EQ(Project().GetGantViewDoc().GetRow(2)->GetCurrentColumn(), 1);
}

// A page draws only the table rows that reach its band; what the band
// shows is what the whole table shows there (the middle band begins on the
// lower border of a row of 16).
TEST_F(GantPictureTest, TheTableDrawnForABandShowsWhatTheWholeTableShowsThere)
{
    Open();
    CWorkTableView* table = gant->GetTablePane();
    const CSize size = table->GetDrawingSize();
    Canvas whole(size.cx, size.cy + 20);
    table->DrawSheet(&whole.dc);
    for (const auto& [top, bottom] : {std::pair{0, 40}, std::pair{160, 180}, std::pair{size.cy - 10, size.cy + 20}}) {
        Canvas band(size.cx, size.cy + 20);
        band.dc.IntersectClipRect(0, top, size.cx, bottom);
        table->DrawSheet(&band.dc);
        int differing = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < size.cx; ++x)
                differing += band.At(x, y) != whole.At(x, y);
        EXPECT_EQ(differing, 0) << "band " << top << ".." << bottom;
        EXPECT_GT(band.CountNot(RGB(255, 255, 255), 0, top, size.cx, std::min(bottom, size.cy)), 0);
    }
}

} // namespace
