/*
 * Runs print jobs against a PDF device and a fake printer that keeps page images, and draws
 * through a preview context that scales printer units onto a screen surface. A job goes StartDoc,
 * StartPage, drawing, EndPage, EndDoc; PrintPages bundles that order for whole jobs, while other
 * tests make the calls themselves to name an output file, abort or step out of order. The preview
 * tests join two contexts, a printer's for the metrics and a screen's for the pixels. Results are
 * read back as files, page pixels and device capabilities.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PreviewDC.h"
#include "platform/ui/PrintDevice.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/WindowSurface.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Prints pages that each hold a filled box and a line of text, drawn in
// screen pixels through the printer mapping the diagram frames use.
void PrintPages(CDC& dc, const char* title, int pages)
{
    // A failed ASSERT leaves only this function, so the calling test goes on to its own checks.
    ASSERT_GT(dc.StartDoc(title), 0);
    for (int page = 0; page < pages; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        // Set on every page, so no page relies on a mapping kept from the one before.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(96, 96);
        // 96 logical units span one inch of the device whatever its resolution: at 600 dots per
        // inch the box edge at 60 lies at 60 * 600 / 96 = 375.
        dc.SetViewportExt(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
        CBrush black(kBlack);
        // The right edge is 60 on the first page and 70 on the second, so the pages can be told
        // apart by their ink.
        const RECT box{10, 10, 60 + page * 10, 40};
        dc.FillRect(&box, &black);
        dc.TextOut(10, 60, CString("时标网络图"));
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
}

// Returns what the command writes to standard output. The exit status is dropped and a pipe that
// cannot be opened gives an empty string, so a tool that fails to run shows up as text the caller
// does not find.
std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe))
        out += buf;
    pclose(pipe);
    return out;
}

// Runs a test in a fresh folder, so that files printed "in the current
// folder" land there.
class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_old = std::filesystem::current_path();
        // The process id and the test name keep runs that go on at the same time out of each
        // other's folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("velkory_ui_print_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override
    {
        // The process must leave the folder before it is removed, or later tests would start in a
        // working directory that no longer exists.
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_old;
    std::filesystem::path m_dir;
};

using PdfPrinting = InTempFolder;

TEST_F(PdfPrinting, TwoPageJobWritesATwoPagePdfNamedAfterTheDocument)
{
    CDC dc;
    dc.Attach(CreatePdfPrintDevice()->CreatePrinterDC());
    EXPECT_TRUE(dc.IsPrinting());
    PrintPages(dc, "plan", 2);
    ASSERT_TRUE(std::filesystem::exists(m_dir / "plan.pdf"));
    const std::string info = RunCommand("pdfinfo '" + (m_dir / "plan.pdf").string() + "'");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Skips the six characters of "Pages:"; stoi passes over the blanks that follow and stops
    // after the digits.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2) << info;
    EXPECT_NE(info.find("A4"), std::string::npos) << info;
}

TEST_F(PdfPrinting, PrintToFileWritesTheChosenPathAndAbortLeavesNoFile)
{
    CDC dc;
    dc.Attach(CreatePdfPrintDevice()->CreatePrinterDC());
    const std::string target = (m_dir / "chosen.pdf").string();
    // The third field is the output path and takes precedence over the document name, which is why
    // no plan.pdf may appear below. It points into target, so that string must live until the job
    // has started.
    DOCINFO info{sizeof(DOCINFO), "plan", target.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "plan.pdf"));

    CDC aborted;
    aborted.Attach(CreatePdfPrintDevice()->CreatePrinterDC());
    ASSERT_GT(aborted.StartDoc("gone"), 0);
    ASSERT_GT(aborted.StartPage(), 0);
    // Called with the page still open, in place of EndPage and EndDoc.
    ASSERT_GT(aborted.AbortDoc(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "gone.pdf"));
}

TEST(FakePrinting, TwoPageJobGivesTwoPageImages)
{
    CFakePrinter printer;
    CDC dc;
    dc.Attach(printer.CreatePrinterDC());
    PrintPages(dc, "plan", 2);
    ASSERT_EQ(printer.GetPageCount(), 2);
    EXPECT_TRUE(printer.IsJobFinished());
    EXPECT_EQ(printer.GetJobTitle(), "plan");
    // The box of page 2 is 10 screen pixels wider: at 60 dots per inch,
    // 6.25 printer pixels.
    const int ink1 = printer.CountInkPixels(0), ink2 = printer.CountInkPixels(1);
    EXPECT_GT(ink1, 0);
    // Both pages carry the same text, so the additional ink comes from the wider box.
    EXPECT_GT(ink2, ink1);
    // Screen pixel (10, 10) lands on printer pixel (6, 6) (10 * 60 / 96).
    EXPECT_EQ(printer.GetPagePixel(0, 7, 7), kBlack);
    EXPECT_EQ(printer.GetPagePixel(0, 5, 5), kWhite);
}

TEST(FakePrinting, DrawingOutsideAPageIsDroppedAndAnAbortProcedureStopsTheJob)
{
    CFakePrinter printer;
    CDC dc;
    dc.Attach(printer.CreatePrinterDC());
    EXPECT_EQ(dc.StartPage(), SP_ERROR) << "no page before the document starts";
    ASSERT_GT(dc.StartDoc("job"), 0);
    dc.FillSolidRect(0, 0, 50, 50, kBlack); // between pages: nowhere to go
    ASSERT_GT(dc.StartPage(), 0);
    // The fill made before the page opened is lost, not saved up for the next page.
    EXPECT_EQ(printer.CountInkPixels(0), 0);
    // Static because a lambda passed as a plain function pointer cannot capture. The reset below
    // matters when the test is repeated within one process.
    static int calls = 0;
    calls = 0;
    // The first call raises calls to 1, and 1 < 1 is false, so the procedure refuses at once and
    // EndPage reports the abort.
    dc.SetAbortProc([](HDC, int) -> BOOL { return ++calls < 1; });
    EXPECT_EQ(dc.EndPage(), SP_APPABORT);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(printer.WasAborted());
    EXPECT_FALSE(printer.IsJobFinished());
}

TEST(PrintDevices, DeviceCapsDescribeResolutionPaperAndPrintableArea)
{
    FakePrinterSetup setup;
    // Every pair of horizontal and vertical values differs, so a mix-up of the axes fails a case.
    setup.dpiX = 150;
    setup.dpiY = 100;
    setup.paperWidth = 1240;
    setup.paperHeight = 1170;
    setup.offsetX = 30;
    setup.offsetY = 20;
    CFakePrinter fake(setup);
    CDC fakeDc;
    fakeDc.Attach(fake.CreatePrinterDC());
    CDC pdfDc;
    pdfDc.Attach(CreatePdfPrintDevice()->CreatePrinterDC());

    struct Case {
        const char* name;
        CDC* dc;
        int index;
        int expected;
    };
    // The printable area is the paper less the offset on both sides: 1240 - 2 * 30 = 1180 and 1170
    // - 2 * 20 = 1130. The PDF sizes come from points, 72 to the inch: 595 * 600 / 72 = 4958.3
    // gives 4958, and 842 * 600 / 72 = 7016.7 gives 7017.
    const Case cases[] = {
        {"fake LOGPIXELSX", &fakeDc, LOGPIXELSX, 150},
        {"fake LOGPIXELSY", &fakeDc, LOGPIXELSY, 100},
        {"fake HORZRES", &fakeDc, HORZRES, 1180},
        {"fake VERTRES", &fakeDc, VERTRES, 1130},
        {"fake PHYSICALWIDTH", &fakeDc, PHYSICALWIDTH, 1240},
        {"fake PHYSICALHEIGHT", &fakeDc, PHYSICALHEIGHT, 1170},
        {"fake PHYSICALOFFSETX", &fakeDc, PHYSICALOFFSETX, 30},
        {"fake PHYSICALOFFSETY", &fakeDc, PHYSICALOFFSETY, 20},
        {"fake TECHNOLOGY", &fakeDc, TECHNOLOGY, DT_RASPRINTER},
        {"pdf LOGPIXELSX", &pdfDc, LOGPIXELSX, 600},
        // A4 is 595 x 842 points in the PDF.
        {"pdf HORZRES (A4 at 600)", &pdfDc, HORZRES, 4958},
        {"pdf VERTRES (A4 at 600)", &pdfDc, VERTRES, 7017},
        {"pdf PHYSICALOFFSETX", &pdfDc, PHYSICALOFFSETX, 0},
        {"pdf HORZSIZE in mm", &pdfDc, HORZSIZE, 210},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.dc->GetDeviceCaps(k.index), k.expected) << k.name;
}

TEST(PrintDevices, TheDefaultPrinterCanBeReplacedByAFake)
{
    auto fake = std::make_shared<CFakePrinter>();
    SetDefaultPrintDevice(fake);
    EXPECT_EQ(GetDefaultPrintDevice(), fake);
    // The default is shared by the whole process, so null both tests the fallback and keeps the
    // fake from reaching later tests.
    SetDefaultPrintDevice(nullptr);
    ASSERT_NE(GetDefaultPrintDevice(), nullptr) << "there is always a default printer";
    EXPECT_NE(GetDefaultPrintDevice(), fake);
}

TEST(PrintInfo, StartsWithAWholeRangeThatContinues)
{
    CPrintInfo info;
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(info.GetMaxPage(), 0xFFFFu);
    EXPECT_TRUE(info.m_bContinuePrinting);
    EXPECT_FALSE(info.m_bPreview);
    EXPECT_EQ(info.m_nCurPage, 1u);
    EXPECT_EQ(info.m_nNumPreviewPages, 1u);
}

TEST(PreviewContext, DrawsPrinterUnitsScaledOntoTheScreenAndAnswersPrinterMetrics)
{
    FakePrinterSetup setup;
    setup.dpiX = setup.dpiY = 600;
    setup.paperWidth = 1200;
    setup.paperHeight = 1200;
    // Without offsets the printable area equals the paper, so the page is exactly 1200 by 1200
    // printer pixels.
    setup.offsetX = setup.offsetY = 0;
    CFakePrinter printer(setup);
    CDC printerDc;
    printerDc.Attach(printer.CreatePrinterDC());

    CWindowSurface screen(200, 200);
    CDC screenDc;
    screenDc.Attach(screen.CreatePaintDC(nullptr));

    CPreviewDC preview;
    preview.SetAttribDC(printerDc.m_hDC);
    preview.SetOutputDC(screenDc.m_hDC);
    preview.SetScaleRatio(1, 10);           // 600 printer pixels are 60 screen pixels
    preview.SetTopLeftOffset(CSize(20, 30)); // where the page cell starts
    // Comes after the attribute context, scale and offset are set, because the page's place on the
    // screen follows from all three.
    preview.ClipToPage();
    EXPECT_TRUE(preview.IsPrinting());
    EXPECT_EQ(preview.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(preview.GetDeviceCaps(HORZRES), 1200);

    // The frame's mapping: screen pixels to printer pixels.
    preview.SetMapMode(MM_ANISOTROPIC);
    preview.SetWindowExt(96, 96);
    preview.SetViewportExt(600, 600);
    // Logical 96 = printer 600 = screen 60, moved by the offset.
    preview.FillSolidRect(0, 0, 96, 96, kBlack);
    EXPECT_EQ(screen.GetPixel(20, 30), kBlack);
    // The right and bottom edges are left out: 60 pixels from 20 end at 79, and 60 from 30 end at
    // 89.
    EXPECT_EQ(screen.GetPixel(79, 89), kBlack);
    EXPECT_EQ(screen.GetPixel(80, 90), kWhite);
    EXPECT_EQ(screen.GetPixel(19, 29), kWhite);

    // Nothing lands outside the page (1200 printer pixels = 120 screen pixels).
    preview.FillSolidRect(0, 0, 1000, 1000, kBlack);
    // 1000 logical units would be 625 screen pixels, so only the page clip stops the fill, at 20 +
    // 120 - 1 = 139 and 30 + 120 - 1 = 149.
    EXPECT_EQ(screen.GetPixel(139, 149), kBlack);
    EXPECT_EQ(screen.GetPixel(140, 150), kWhite);

    RECT box;
    preview.GetClipBox(&box);
    // 1200 printer pixels go back through the mapping as 1200 * 96 / 600 = 192.
    EXPECT_EQ(CRect(box), CRect(0, 0, 192, 192)) << "the page in logical units";

    POINT p{600, 600};
    // Converts the point in place, scale first and then offset: 600 / 10 + 20 = 80 and 600 / 10 +
    // 30 = 90.
    preview.PrinterDPtoScreenDP(&p);
    EXPECT_EQ(p.x, 80);
    EXPECT_EQ(p.y, 90);
}

TEST(PreviewContext, TextSizeIsMeasuredAtThePrinterAndDrawnScaled)
{
    FakePrinterSetup setup;
    setup.dpiX = setup.dpiY = 600;
    CFakePrinter printer(setup);
    CDC printerDc;
    printerDc.Attach(printer.CreatePrinterDC());
    CWindowSurface screen(300, 100);
    CDC screenDc;
    screenDc.Attach(screen.CreateClientDC());
    CPreviewDC preview;
    preview.SetAttribDC(printerDc.m_hDC);
    preview.SetOutputDC(screenDc.m_hDC);
    preview.SetScaleRatio(1, 5);
    // The preview cell is laid out from the printer's paper and offset.
    EXPECT_EQ(preview.GetDeviceCaps(PHYSICALWIDTH), setup.paperWidth);
    EXPECT_EQ(preview.GetDeviceCaps(PHYSICALOFFSETX), setup.offsetX);
    preview.SetMapMode(MM_ANISOTROPIC);
    preview.SetWindowExt(96, 96);
    preview.SetViewportExt(600, 600);
    CFont font;
    // The size is in tenths of a point: 120 is 12 points, or 12 * 96 / 72 = 16 logical pixels, so
    // five full-width characters measure about 80.
    font.CreatePointFont(120, "宋体", &preview);
    preview.SelectObject(&font);
    const CSize extent = preview.GetTextExtent(CString("时标网络图"));
    EXPECT_NEAR(extent.cx, 80, 3); // 16 logical pixels a character, as on the screen
    preview.TextOut(0, 0, CString("时标网络图"));
    // The font is declared after the preview and so destroyed before it; it must be out of the
    // context by then.
    preview.SelectStockObject(SYSTEM_FONT);
    // On the screen: 80 logical = 500 printer = 100 screen pixels.
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            ink += screen.GetPixel(x, y) != kWhite;
    EXPECT_GT(ink, 100);
    // Each character takes about 20 screen pixels, so columns 85 to 99 lie within the fifth. Ink
    // there shows the text was not drawn too narrow.
    int inkOfLastCharacter = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 85; x < 100; ++x)
            inkOfLastCharacter += screen.GetPixel(x, y) != kWhite;
    EXPECT_GT(inkOfLastCharacter, 0);
    // A column past the expected end at 100 must stay blank, or the text was drawn wider than it
    // was measured.
    for (int y = 0; y < 100; ++y)
        EXPECT_EQ(screen.GetPixel(110, y), kWhite) << y;
}

} // namespace
