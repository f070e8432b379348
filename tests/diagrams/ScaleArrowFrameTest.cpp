// The time-scaled arrow frame: its panes wherever the main frame's hidden
// column and row leave them, fitting the time scale to pages across, and
// print mode putting the scale back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "charts/SidePaneClasses.h"
#include "diagrams/ScaleArrowFrame.h"
#include "diagrams/ScaleArrowView.h"
#include "imaging/RasterImage.h"
#include "model/Calendar.h"
#include "platform/core/MulDiv.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/WinApp.h"
#include "tests/diagrams/GoldenImage.h"
#include "tests/diagrams/ScaleArrowFrameFixture.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSaveDialog.h"
#include "tests/support/TempDir.h"
#include "viewkit/CalandarView.h"
#include "viewkit/ScaleArrowPageSetupDlgArgs.h"

namespace {

using charttest::Day;

using ScaleArrowFrameTest = scalearrowframe::ScaleArrowFrameFixture;

TEST_F(ScaleArrowFrameTest, PanesStandWhereTheHiddenColumnAndRowLeaveThem)
{
    const struct {
        const char* name;
        BOOL hidden;
        CPoint diagram, topRuler, bottomRuler;
    } cases[] = {
        {"both optional panes hidden", TRUE, CPoint(0, 1), CPoint(0, 0), CPoint(0, 2)},
        {"both optional panes shown", FALSE, CPoint(1, 1), CPoint(1, 0), CPoint(1, 3)},
    };
    for (const auto& c : cases) {
        frame.m_bLabourHidden = c.hidden;
        frame.m_bRowFlagHidden = c.hidden;
        ASSERT_NE(OpenFrame(), nullptr) << c.name;
        CPlanSplitterWnd& splitter = arrows->GetSplitter();
        // Points are (column, row).
        EXPECT_EQ(ClassAt(c.diagram.y, c.diagram.x), "CScaleArrowView") << c.name;
        EXPECT_EQ(ClassAt(c.topRuler.y, c.topRuler.x), "CCalandarView") << c.name;
        EXPECT_EQ(ClassAt(c.bottomRuler.y, c.bottomRuler.x), "CCalandarView") << c.name;
        EXPECT_EQ(arrows->GetDiagramPane(), splitter.GetPane(c.diagram.y, c.diagram.x)) << c.name;
        EXPECT_EQ(arrows->GetTopRuler(), splitter.GetPane(c.topRuler.y, c.topRuler.x)) << c.name;
        EXPECT_EQ(arrows->GetBottomRuler(), splitter.GetPane(c.bottomRuler.y, c.bottomRuler.x)) << c.name;
        EXPECT_TRUE(splitter.OwnsHorzScrollBar(c.diagram.y, c.diagram.x)) << c.name;
        EXPECT_TRUE(splitter.OwnsVertScrollBar(c.diagram.y, c.diagram.x)) << c.name;
        EXPECT_EQ(arrows->GetTopRuler()->IsTopRuler(), 1) << c.name;
        EXPECT_EQ(arrows->GetBottomRuler()->IsTopRuler(), 0) << c.name;
        if (c.hidden) {
            EXPECT_EQ(arrows->GetTablePane(), nullptr) << c.name;
            EXPECT_EQ(arrows->GetLabourPane(), nullptr) << c.name;
        } else {
            EXPECT_EQ(ClassAt(1, 0), "CRowFlagTableView") << c.name;
            EXPECT_EQ(ClassAt(2, 1), "CLabourResView") << c.name;
            EXPECT_EQ(arrows->GetLabourPane(), splitter.GetPane(2, 1)) << c.name;
        }
        main->DestroyWindow();
        main = nullptr;
    }
}

TEST_F(ScaleArrowFrameTest, TheDiagramRowFollowsTheScreenHeight)
{
    frame.m_bLabourHidden = FALSE;
    for (const auto& [screen, row] : {std::pair{768, 400}, std::pair{961, 700}}) {
        CScreenSizeScope size(1024, screen);
        ASSERT_NE(OpenFrame(), nullptr);
        EXPECT_EQ(RowHeight(1), row) << "screen " << screen;
        main->DestroyWindow();
        main = nullptr;
    }
}

TEST_F(ScaleArrowFrameTest, FittingLeavesAScaleWithinTheSlackAndShrinksOneTooWide)
{
    frame.m_bRowFlagHidden = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    arrows->m_rectMarginLP = CRect(0, 0, 4000, 3000);

    // 25 pixels to spare: the scale stays.
    const int width = Scale().GetUnitWidth();
    arrows->m_nPageWidth = ScaleWidth() + 25;
    arrows->FitToPages(1);
    EXPECT_EQ(Scale().GetUnitWidth(), width);

    // 19 to spare is too tight: the scale ends at least 20 narrower.
    arrows->m_nPageWidth = ScaleWidth() + 19;
    arrows->FitToPages(1);
    EXPECT_GE(arrows->m_nPageWidth - ScaleWidth(), 20);

    // A quarter too wide: it shrinks until it fits. (The relayout after the
    // zoom may widen the extensions of staggered nodes again a little.)
    arrows->m_nPageWidth = ScaleWidth() * 3 / 4;
    arrows->FitToPages(1);
    EXPECT_GT(arrows->m_nPageWidth - ScaleWidth(), 0);
}

TEST_F(ScaleArrowFrameTest, EndingPrintModePutsBackUnitWidthAndLeadIn)
{
    frame.m_bRowFlagHidden = TRUE;
    frame.m_bNavigatorVisible = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    arrows->m_rectMarginLP = CRect(0, 0, 4000, 3000);
    for (int savedWidth : {CCalendar::GetDefaultUnitWidth(Scale().GetUnit()), 30}) {
        Scale().Zoom(savedWidth);
        Scale().UpdateLeadIn();
        const int unit = Scale().GetUnit();
        const int width = Scale().GetUnitWidth();
        const double leadIn = Scale().GetLeadIn().GetTotalDays();

        arrows->BeginPrintMode();
        EXPECT_FALSE(frame.IsNavigatorVisible());
        arrows->m_nPageWidth = ScaleWidth() / 4;
        arrows->FitToPages(1);
        ASSERT_NE(Scale().GetUnitWidth() * 100 + Scale().GetUnit(), width * 100 + unit) << "fitting changed nothing";
        arrows->EndPrintMode();

        EXPECT_EQ(Scale().GetUnit(), unit) << "saved width " << savedWidth;
        EXPECT_EQ(Scale().GetUnitWidth(), width) << "saved width " << savedWidth;
        EXPECT_DOUBLE_EQ(Scale().GetLeadIn().GetTotalDays(), leadIn) << "saved width " << savedWidth;
        EXPECT_TRUE(frame.IsNavigatorVisible());
        EXPECT_TRUE(arrows->GetPages().empty());
    }
}

} // namespace

namespace {

class ScaleArrowPrintTest : public ScaleArrowFrameTest {
protected:
    // Paginates for a 600 dpi printer whose paper is small enough for the
    // diagram to run over several page rows.
    void BeginPrinting(int paperHeight = 2600, int paperWidth = 4000)
    {
        printableHeight = paperHeight - 120;
        printer = std::make_unique<CFakePrinter>(SheetPrinter(paperHeight, paperWidth));
        printerDC.Attach(printer->CreatePrinterDC());
        arrows->OnBeginPrinting(&printerDC, &info, &columns, &rows);
    }
    // Every page of the grid, row by row, on the printer of BeginPrinting.
    void PrintEveryPage()
    {
        printerDC.StartDoc("sheet");
        for (UINT page = 1; page <= static_cast<UINT>(rows * columns); ++page) {
            printerDC.StartPage();
            info.m_nCurPage = page;
            arrows->OnPrepareDC(&printerDC, &info);
            info.m_rectDraw = CRect(0, 0, 3880, printableHeight);
            printerDC.DPtoLP(&info.m_rectDraw);
            arrows->OnPrint(&printerDC, &info);
            printerDC.EndPage();
        }
        printerDC.EndDoc();
    }
    // Whether some printer pixel of the drawing pixel (x, y) of the page's
    // margin area has the colour.
    bool Shows(int page, int x, int y, COLORREF colour) const
    {
        const CRect& inset = arrows->m_rectInset;
        for (int py = MulDiv(y + inset.top, 600, 96); py < MulDiv(y + 1 + inset.top, 600, 96); ++py)
            for (int px = MulDiv(x + inset.left, 600, 96); px < MulDiv(x + 1 + inset.left, 600, 96); ++px)
                if (printer->GetPagePixel(page, px, py) == colour)
                    return true;
        return false;
    }

    // The image the export command writes, read back; null when it wrote
    // none or said something.
    std::unique_ptr<CRasterImage> ExportedImage()
    {
        TempDir dir;
        ScriptedSaveDialog dialog;
        ScriptedMessageBox box;
        dialog.answer = dir.Gbk("sheet.png");
        arrows->OnFileExportImage();
        auto image = std::make_unique<CRasterImage>((dir.Path() / "sheet.png").string().c_str(), RASTER_PNG);
        if (!box.GetTexts().empty() || !image->IsValid())
            return nullptr;
        return image;
    }
    CSize ExportedImageSize()
    {
        const std::unique_ptr<CRasterImage> image = ExportedImage();
        return image != nullptr ? CSize(image->GetWidth(), image->GetHeight()) : CSize(0, 0);
    }

    std::unique_ptr<CFakePrinter> printer;
    int printableHeight = 0;
    CDC printerDC;
    CPrintInfo info;
    int columns = 0;
    int rows = 0;
};

TEST_F(ScaleArrowPrintTest, PaginationReportsItsGridAndEveryStripStartsBelowTheLastOne)
{
    for (int i = 4; i < 40; ++i)
        Add(std::to_string(i), 3, {{"1"}});
    frame.m_bRowFlagHidden = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    BeginPrinting();
    EXPECT_EQ(rows, arrows->m_nPageRows);
    EXPECT_EQ(columns, arrows->m_nPageColumns);
    EXPECT_GT(rows, 1);
    EXPECT_EQ(info.GetMinPage(), 0u);
    EXPECT_EQ(info.GetMaxPage(), static_cast<UINT>(rows * columns));
    ASSERT_EQ(arrows->GetPages().size(), static_cast<size_t>(rows));
    int covered = 0;
    for (const CScaleArrowPageRec& page : arrows->GetPages()) {
        EXPECT_GT(page.nStripHeight, 0);
        EXPECT_EQ(page.nTopOffset, page.rcPage.top - arrows->m_rectMarginLP.top);
        covered += page.nStripHeight;
    }
    EXPECT_GE(covered, arrows->GetDiagramPane()->GetDrawingSize().cy);
}

// With the rulers only where the sheet begins and ends, the top ruler is
// printed on the first page row and the bottom ruler on the last one.
TEST_F(ScaleArrowPrintTest, WithoutRulersOnEveryPageOnlyTheSheetsEndsPrintThem)
{
    for (int i = 4; i < 40; ++i)
        Add(std::to_string(i), 3, {{"1"}});
    frame.m_bRowFlagHidden = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    Setting().m_bScaleEveryPage = FALSE;
    Setting().m_nScalePosition = 2;
    Setting().m_bPrintRowFlag = FALSE;
    BeginPrinting();
    ASSERT_GT(rows, 2);
    const int S = arrows->GetTopRuler()->GetDrawingSize().cy;
    ASSERT_GT(S, 0);

    for (int row = 0; row < rows; ++row) {
        const CScaleArrowPageRec& page = arrows->GetPages()[static_cast<size_t>(row)];
        CRecordingDC dc(4000, 2600);
        dc.SetPrinter(600, 600, 3880, 2480);
        info.m_nCurPage = static_cast<UINT>(row * columns + 1);
        arrows->OnPrepareDC(&dc, &info);
        info.m_rectDraw = CRect(0, 0, 3880, 2480);
        dc.DPtoLP(&info.m_rectDraw);
        const CPoint org = dc.GetWindowOrg();
        dc.ClearCalls();
        arrows->OnPrint(&dc, &info);
        // A pane or ruler placed at y of the page moves the window origin
        // up by y.
        auto placedAt = [&](int y) {
            CString call;
            call.Format("SetWindowOrg(%d,%d)", org.x, org.y - y);
            for (const std::string& c : dc.FindCalls("SetWindowOrg("))
                if (c == call.GetString())
                    return true;
            return false;
        };
        EXPECT_EQ(placedAt(page.nTopOffset - S), row == 0) << "top ruler, page row " << row;
        EXPECT_EQ(placedAt(page.rcPage.Height() + page.nTopOffset), row == rows - 1)
            << "bottom ruler, page row " << row;
    }
}

TEST_F(ScaleArrowPrintTest, EveryPageOfTheGridPrintsAndTheHiddenTableNeverDoes)
{
    ASSERT_NE(OpenEveryPieceSheet(), nullptr);
    BeginPrinting();
    EXPECT_EQ(arrows->m_nTableWidth, 0) << "the column is hidden";
    PrintEveryPage();
    ASSERT_EQ(printer->GetPageCount(), rows * columns);
    for (int page = 0; page < rows * columns; ++page)
        EXPECT_GT(printer->CountInkPixels(page), 1000) << "page " << page + 1;
    // The outline of the first page runs along its margin: 18 mm from the
    // paper's left edge, 15 mm from its top, less the printable offset.
    EXPECT_NE(printer->GetPagePixel(0, 425 - 60 + 3, 1000), RGB(255, 255, 255));
    golden::ExpectPageMatches(*printer, 0, "scale-arrow-frame-first-page");
}

TEST_F(ScaleArrowPrintTest, ThePictureHoldsDiagramRulersTitleBlockAndARowOfSpace)
{
    frame.m_bRowFlagHidden = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    Setting().m_bPrintRowFlag = FALSE;
    Setting().m_bPrintLabour = FALSE;
    Setting().m_title.m_strTitle.Empty();
    Project().m_planSetting.SetFrameWidth(1);
    const CSize drawing = arrows->GetDiagramPane()->GetDrawingSize();
    const int S = arrows->GetTopRuler()->GetDrawingSize().cy;
    const int s = Project().m_planSetting.m_arrowSetting.GetLayerSpacing();
    const CSize size = arrows->GetPictureSize();
    EXPECT_GE(size.cx, drawing.cx + 52);
    EXPECT_GE(size.cy, drawing.cy + s + 80 + 2 * S);

    CRecordingDC dc(size.cx + 10, size.cy + 10);
    arrows->DrawPicture(&dc);
    // The white ground covers the picture and its 5-pixel border.
    const std::vector<std::string> ground = dc.FindCalls("Rectangle(");
    ASSERT_FALSE(ground.empty());
    CString expected;
    expected.Format("Rectangle(0,0,%d,%d)", size.cx + 10, size.cy + 10);
    EXPECT_EQ(ground.front(), expected.GetString());

    // The exported image adds its own 5 pixels of paper on every side.
    EXPECT_EQ(ExportedImageSize(), size + CSize(10, 10));
}

TEST_F(ScaleArrowPrintTest, AThousandByFourHundredDiagramMakesAPictureOf1052By614)
{
    // Nine rows of works 50 pixels apart (the lowest at y 400) over 37 days
    // on a 25-pixel day scale with its 3-day lead-in: 1000 x 400.
    for (int i = 4; i < 10; ++i)
        Add(std::to_string(i), 3);
    Add("long", 37);
    Project().m_planSetting.m_arrowSetting.SetLayerSpacing(50);
    Project().m_planSetting.m_arrowSetting.SetStaggerNodes(FALSE);
    Project().m_planSetting.SetFrameWidth(1);
    Setting().m_bPrintRowFlag = FALSE;
    Setting().m_bPrintLabour = FALSE;
    Setting().m_title.m_strTitle.Empty();
    frame.m_bRowFlagHidden = TRUE;
    frame.m_bLabourHidden = TRUE;
    ASSERT_NE(OpenFrame(CSize(800, 600)), nullptr);
    Scale().RestoreScale(CCalendar::unitDay, 25);
    Project().RelayoutDiagrams();
    doc.UpdateAllViews(nullptr);
    ASSERT_EQ(arrows->GetDiagramPane()->GetDrawingSize(), CSize(1000, 400));
    ASSERT_EQ(arrows->GetTopRuler()->GetDrawingSize().cy, 42);
    CRect client;
    arrows->GetDiagramPane()->GetClientRect(&client);
    ASSERT_LT(client.Width(), 1052);
    ASSERT_LT(client.Height(), 614);

    // 1000 + 50 + 2 x 1 across; 400 + a row of 50, the title block's 80
    // and two rulers of 42 down.
    EXPECT_EQ(arrows->GetPictureSize(), CSize(1052, 614));

    EXPECT_EQ(ExportedImageSize(), CSize(1062, 624));
}

TEST_F(ScaleArrowPrintTest, ThePicturesTableDrawsInItsColumnAndLeavesTheFurnitureStanding)
{
    Setting().m_bPrintRowFlag = TRUE;
    Setting().m_bPrintLabour = FALSE;
    Setting().m_title.m_strTitle = "标题";
    Setting().m_title.m_nBriefPlace = 1;
    const int b = Project().m_planSetting.GetFrameWidth();
    const COLORREF outline = Project().m_planSetting.GetFrameColor();
    for (const BOOL hidden : {TRUE, FALSE}) {
        SCOPED_TRACE(hidden ? "the table's column hidden" : "the table printed");
        frame.m_bRowFlagHidden = hidden;
        ASSERT_NE(OpenFrame(), nullptr);
        const std::unique_ptr<CRasterImage> image = ExportedImage();
        ASSERT_NE(image, nullptr);
        const int width = image->GetWidth();
        const int height = image->GetHeight();
        auto at = [&](int x, int y) {
            const RGBQUAD c = image->GetColourAt(x, height - 1 - y); // rows bottom first
            return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
        };
        // The outline 5 pixels in, on every side.
        EXPECT_EQ(at(5, height / 2), outline);
        EXPECT_EQ(at(width - 6, height / 2), outline);
        EXPECT_EQ(at(width / 2, 5), outline);
        EXPECT_EQ(at(width / 2, height - 6), outline);
        // The title block at the foot of the sheet: its top edge runs
        // across 80 pixels above the outline's inner edge.
        const int blockTop = height - 5 - b - 80;
        bool edge = false;
        for (int y = blockTop - 2; y <= blockTop + 2 && !edge; ++y)
            edge = at(width / 2, y) == outline && at(width / 4, y) == outline;
        EXPECT_TRUE(edge);
        main->DestroyWindow();
        main = nullptr;
    }
}

TEST_F(ScaleArrowPrintTest, TheLastPageRowPrintsTheLabourBandUnderTheDiagram)
{
    // Enough rows for two page rows, and a work long enough for two page
    // columns; the labour entered for the first two months.
    for (int i = 4; i < 40; ++i)
        Add(std::to_string(i), 3, {{"1"}});
    Add("long", 60);
    constexpr COLORREF kAxis = RGB(255, 0, 0);
    constexpr COLORREF kCurve = RGB(0, 0, 255);
    EditLabourCurve([&](CLabourCurveSetting& setting) {
        setting.m_crAxis = kAxis;
        setting.m_crCurve = kCurve;
        setting.m_bFill = FALSE;
        setting.m_nDrawMode = 0;
    });
    EnterRange(Day(2024, 1, 1), Day(2024, 3, 1), 10);
    frame.m_bRowFlagHidden = TRUE;
    frame.m_bLabourHidden = FALSE;
    ASSERT_NE(OpenFrame(CSize(1000, 700)), nullptr);
    Setting().m_bPrintLabour = TRUE;
    Setting().m_bPrintRowFlag = FALSE;
    Setting().m_bBorderEveryPage = TRUE;
    Setting().m_nFitPagesWide = 0;
    BeginPrinting(4200);
    ASSERT_GT(rows, 1);
    ASSERT_GT(columns, 1);
    PrintEveryPage();

    const int b = Project().m_planSetting.GetFrameWidth();
    const int L = arrows->GetLabourPane()->GetDrawingSize().cy;
    const int left = b;
    const int right = arrows->m_rectMarginLP.Width() - b;
    const CScaleArrowPageRec& last = arrows->GetPages().back();
    // The strip ends at y; the axis runs 3 pixels above it, the labour
    // chart fills the band above the axis, a black line closes the
    // diagram above the band.
    const int y = last.nTopOffset + last.nStripHeight + 1;
    EXPECT_GE(y - L, last.nTopOffset) << "the band stays under the furniture above the strip";
    EXPECT_LE(y, last.nTopOffset + last.rcPage.Height() + 1) << "the band stays on the page";
    for (int column = 0; column < columns; ++column) {
        SCOPED_TRACE(testing::Message() << "page column " << column);
        const int page = (rows - 1) * columns + column;
        for (int x : {left + 20, (left + right) / 2, right - 20})
            EXPECT_TRUE(Shows(page, x, y - 3, kAxis)) << "axis at x " << x;
        EXPECT_EQ(Shows(page, right - 10, y - 2, kAxis), column == columns - 1) << "the arrowhead";
        const int mid = (left + right) / 2;
        EXPECT_TRUE(Shows(page, mid, y - L - 1, RGB(0, 0, 0)) || Shows(page, mid, y - L, RGB(0, 0, 0)))
            << "the line above the band";
    }
    // The first page column holds the start of the curve, inside the band.
    bool curve = false;
    for (int by = y - L; by < y - 3 && !curve; ++by)
        for (int x = left; x < right && !curve; ++x)
            curve = Shows((rows - 1) * columns, x, by, kCurve);
    EXPECT_TRUE(curve);
    // A page row above the last prints no band.
    const CScaleArrowPageRec& first = arrows->GetPages().front();
    EXPECT_FALSE(Shows(0, (left + right) / 2, first.nTopOffset + first.nStripHeight - 2, kAxis));
}

} // namespace

namespace {

TEST_F(ScaleArrowFrameTest, PageSetupHandsTheDialogThePrintSettingsRowsAndPaneFlags)
{
    frame.m_bRowFlagHidden = TRUE;
    frame.m_bLabourHidden = FALSE;
    ASSERT_NE(OpenFrame(), nullptr);
    arrows->m_nPageRows = 7;
    int asked = 0;
    ScriptedDialogs dialogs;
    dialogs.On(IDD_SCALE_ARROW_PAGE_SETUP, [&](CDialogArgs& args) -> INT_PTR {
        auto& setup = static_cast<CScaleArrowPageSetupDlgArgs&>(args);
        ++asked;
        EXPECT_EQ(setup.m_pSetting, &Project().m_scaleArrowPrintSetting);
        EXPECT_EQ(setup.m_nPageRows, 7);
        EXPECT_TRUE(setup.m_bTableColumnHidden);
        EXPECT_FALSE(setup.m_bLabourRowHidden);
        return IDCANCEL;
    });
    arrows->PageSetup();
    EXPECT_EQ(asked, 1);
}

} // namespace

namespace {

TEST_F(ScaleArrowPrintTest, AGridOfMoreThanTwoHundredPagesNarrowsTheScale)
{
    for (int i = 4; i < 40; ++i)
        Add(std::to_string(i), 3, {{"1"}});
    Add("long", 400, {{"1"}});
    frame.m_bRowFlagHidden = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    Setting().m_nFitPagesWide = 0;
    const int width = Scale().GetUnitWidth() * 100 + Scale().GetUnit();
    // A paper of about 17 x 6 centimetres: one diagram row or so a page.
    BeginPrinting(1400);
    const int unfitted = CountColumnsFor(ScaleWidth(), arrows->m_nPageWidth);
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, 200);
    EXPECT_NE(Scale().GetUnitWidth() * 100 + Scale().GetUnit(), width) << "the scale was fitted";
    EXPECT_LE(columns, 200 / rows + 1);
    EXPECT_EQ(columns, unfitted);
}

TEST_F(ScaleArrowPrintTest, WithoutAFitValueThirtyColumnsByTenRowsBecomeTwenty)
{
    // Thirty-five works under one of 60 days on a 20-pixel day scale,
    // printed on paper 1120 x 2800 printer pixels: ten page rows of pages
    // 47 pixels wide, thirty of them across the scale.
    Add("long", 60, {{"1"}});
    for (int i = 4; i < 36; ++i)
        Add(std::to_string(i), 3, {{"1"}});
    Project().m_planSetting.m_arrowSetting.SetStaggerNodes(FALSE);
    frame.m_bRowFlagHidden = TRUE;
    ASSERT_NE(OpenFrame(), nullptr);
    Scale().RestoreScale(CCalendar::unitDay, 20);
    Project().RelayoutDiagrams();
    doc.UpdateAllViews(nullptr);
    Setting().m_nFitPagesWide = 0;
    const int b = Project().m_planSetting.GetFrameWidth();
    const int sheet = ScaleWidth() + 2 * b;
    arrows->BeginPrintMode();
    BeginPrinting(2800, 1120);
    ASSERT_EQ(rows, 10);
    ASSERT_EQ(CountColumnsFor(sheet, arrows->m_nPageWidth), 30);
    // 200 pages over ten page rows: the scale is fitted to twenty across.
    EXPECT_EQ(columns, 20);
    EXPECT_EQ(CountColumnsFor(ScaleWidth() + 2 * b, arrows->m_nPageWidth), 20);
    EXPECT_EQ(info.GetMaxPage(), 200u);
    arrows->EndPrintMode();
    EXPECT_EQ(Scale().GetUnitWidth(), 20);
}

} // namespace

