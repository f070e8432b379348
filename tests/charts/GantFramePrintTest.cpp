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

} // namespace
