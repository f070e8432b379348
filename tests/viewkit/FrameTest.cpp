/*
 * Tests CFrame through CSheetFrame: the mapping from drawing to printer pixels, the page margins,
 * the default export name and the export of the sheet to image files. The printing tests use
 * frames without a window on a fake printer's context. The export tests send the menu command to
 * the main frame, which passes it to the active sheet frame; a scripted save dialog supplies the
 * file name and a scripted message box catches complaints. The written files are then read back,
 * as raw header bytes and as pixels decoded by the netpbm command line tools, which must be
 * installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FileDialogs.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/WinApp.h"
#include "tests/support/CountingWaitCursor.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"
#include "tests/viewkit/SheetFrame.h"
#include "tests/support/ScriptedSaveDialog.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Three bytes per pixel, red first, top row first and no padding between rows. A width of 0 means
// that decoding failed.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    // Does no range check, so callers compare the size first. In an image 810 wide, (5,5) starts
    // at byte (5 * 810 + 5) * 3 = 12165.
    COLORREF At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

// Decodes a file through a netpbm converter into its pixels (top row first).
Image Decode(const std::string& tool, const std::filesystem::path& file)
{
    Image image;
    // The quotes keep a path with spaces in one piece. The tool's complaints are dropped; a
    // failure shows as missing output and so as an empty image.
    const std::string command = tool + " '" + file.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return image;
    std::string data;
    char buf[65536];
    std::size_t n;
    // A pipe hands over its data in pieces, so one read may bring just part of the image.
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        data.append(buf, n);
    pclose(pipe);
    // "P6" width height maxval, each followed by white space.
    std::size_t pos = 0;
    // Returns the next word of the header and leaves pos on the white space behind it; at the end
    // of the data it returns an empty string.
    auto token = [&]() {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos])))
            ++pos;
        const std::size_t start = pos;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos])))
            ++pos;
        return data.substr(start, pos - start);
    };
    if (token() != "P6")
        return image;
    // The two declarators are evaluated in order, so the width is read before the height.
    const int w = std::stoi(token()), h = std::stoi(token());
    token();
    // Exactly one white space byte separates maxval from the pixels. Skipping more would swallow
    // pixel bytes that happen to have a white space value.
    ++pos;
    // Cut-off output leaves the image empty, so it cannot be taken for a complete one.
    if (data.size() < pos + static_cast<std::size_t>(w) * h * 3)
        return image;
    image.width = w;
    image.height = h;
    image.rgb.assign(data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(pos) + w * h * 3);
    return image;
}

std::string Head(const std::filesystem::path& file, std::size_t count)
{
    std::ifstream in(file, std::ios::binary);
    std::string s(count, '\0');
    in.read(s.data(), static_cast<std::streamsize>(count));
    // A file shorter than count gives a shorter string, and one that cannot be opened gives an
    // empty string, so callers check the size before reading fields.
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s;
}

// Reads a little-endian number by starting at its highest byte: 2A 03 00 00 becomes 0x032A, which
// is 810. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended. The string
// must reach at least at + bytes.
unsigned Le(const std::string& s, std::size_t at, int bytes)
{
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // Frames follow the MFC habit of deleting themselves when their window is destroyed, so
        // neither this one nor the sheet frame is deleted in TearDown.
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 480}));
        app.m_pMainWnd = main;
        frame = new CSheetFrame;
        ASSERT_TRUE(frame->Create(nullptr, "sheet", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CFrameWnd::rectDefault, main));
        // The export command is sent to the main frame and finds the sheet through the active
        // child, so this must come before any export.
        main->MDIActivate(frame);
    }
    void TearDown() override
    {
        // SetUp may have stopped early, with no frame or with a frame that has no window.
        if (main && main->m_hWnd)
            main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }

    CWinApp app{"Velkory"};
    CMDIFrameWnd* main = nullptr;
    CSheetFrame* frame = nullptr;
};

} // namespace

TEST(FrameMapping, OneDrawingPixelCoversPrinterOverScreenPixelsPerInch)
{
    struct Case {
        const char* name;
        int screenPpi;
        int printerPpi;
        POINT drawing;
        POINT expected;
    };
    const Case cases[] = {
        {"600 on 600 is one to one", 600, 600, {123, 45}, {123, 45}},
        {"96 on 600 is 6.25 printer pixels", 96, 600, {16, 32}, {100, 200}},
        {"96 on 300 is 3.125", 96, 300, {32, 64}, {100, 200}},
    };
    for (const Case& c : cases) {
        FakePrinterSetup setup;
        // The context takes its resolution from this setup, so it has to agree with the printer
        // values given to the frame below.
        setup.dpiX = setup.dpiY = c.printerPpi;
        CFakePrinter printer(setup);
        CDC dc;
        dc.Attach(printer.CreatePrinterDC());
        CSheetFrame frame; // never created: the mapping needs no window
        // The frame is a local variable and must not delete itself.
        frame.m_bAutoDelete = FALSE;
        frame.m_nScreenPpiX = frame.m_nScreenPpiY = c.screenPpi;
        frame.m_nPrinterPpiX = frame.m_nPrinterPpiY = c.printerPpi;
        // The qualified name calls the base class version directly, whatever CSheetFrame may
        // override, so just the mapping is tested.
        frame.CFrame::OnPrepareDC(&dc, nullptr);
        EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC) << c.name;
        POINT p = c.drawing;
        dc.LPtoDP(&p);
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
    }
}

TEST(FramePageGeometry, MarginsInMillimetresBecomePrinterPixels)
{
    FakePrinterSetup setup;
    setup.dpiX = setup.dpiY = 600;
    setup.paperWidth = 4960; // A4
    setup.paperHeight = 7016;
    // The strip at the left and top that the printer cannot reach. The same widths are taken off
    // the right and bottom, which gives the printable area 4960 - 100 by 7016 - 120 expected
    // below.
    setup.offsetX = 100;
    setup.offsetY = 120;
    CFakePrinter printer(setup);
    CDC dc;
    dc.Attach(printer.CreatePrinterDC());
    CSheetFrame frame;
    frame.m_bAutoDelete = FALSE;
    // Set before printing begins, since the margins in drawing pixels are scaled by screen over
    // printer resolution.
    frame.m_nScreenPpiX = frame.m_nScreenPpiY = 96;
    int columns = 0, rows = 0;
    CPrintInfo info;
    frame.OnBeginPrinting(&dc, &info, &columns, &rows);

    EXPECT_EQ(frame.m_nPrinterPpiX, 600);
    // 18 / 25.4 * 600 = 425.2, and 15 / 25.4 * 600 = 354.3; the fractions are dropped.
    EXPECT_EQ(frame.m_rectMargin.left, 425) << "18 mm";
    EXPECT_EQ(frame.m_rectMargin.top, 354) << "15 mm";
    // Right and bottom are positions on the paper and not widths: the 354 pixels are counted back
    // from the far edge.
    EXPECT_EQ(frame.m_rectMargin.right, 4960 - 354);
    EXPECT_EQ(frame.m_rectMargin.bottom, 7016 - 354);
    EXPECT_EQ(frame.m_rectPaper, CRect(0, 0, 4960, 7016));
    EXPECT_EQ(frame.m_rectPrintable, CRect(100, 120, 4860, 6896));
    // In drawing pixels: 425 * 96 / 600 = 68, (425 - 100) * 96 / 600 = 52.
    EXPECT_EQ(frame.m_rectMarginLP.left, 68);
    EXPECT_EQ(frame.m_rectInset.left, 52);
    EXPECT_EQ(frame.m_rectInset.top, 37); // (354 - 120) * 96 / 600 = 37.44
}

TEST(FrameExportName, OnlyATrailingLowerCasePrjIsRemoved)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // The name must be longer than the four characters of the suffix, which is why .prj alone
    // stays whole, and the comparison heeds case.
    const Case cases[] = {
        {"/plans/A.prj", "/plans/A"},
        {"/plans/A.PRJ", "/plans/A.PRJ"},
        {".prj", ".prj"},        // 4 characters: kept
        {"a.prj", "a"},          // 5 characters
        {"/plans/A.prj.bak", "/plans/A.prj.bak"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CFrame::ExportDefaultName(c.path).GetString(), c.expected) << c.path;
}

TEST_F(FrameTest, ExportToBmpWritesTheSheetWithAWhiteMarginAsA24BitBitmap)
{
    TempDir dir;
    ScriptedSaveDialog dialog;
    ScriptedMessageBox box;
    dialog.answer = dir.Gbk("plan.bmp");
    // SendMessage returns when the command has been carried out, so the file can be examined
    // straight away.
    main->SendMessage(WM_COMMAND, ID_FILE_EXPORT_IMAGE, 0);

    EXPECT_EQ(dialog.asked, 1);
    EXPECT_STREQ(dialog.title.GetString(), "输出到文件");
    EXPECT_STREQ(dialog.filter.GetString(),
                 "bmp-Windows位图(*.bmp)|*.bmp|jpeg文件(*.jpg)|*.jpg|png-便携网络图像(*.png)|*.png|"
                 "mng文件(*.mng)|*.mng|tiff-标记图象格式(*.tif)|*.tif|");
    EXPECT_TRUE(box.GetTexts().empty());

    const auto file = dir.Path() / "plan.bmp";
    ASSERT_TRUE(std::filesystem::exists(file));
    // A row of 810 pixels takes 2430 bytes and is padded to 2432, a multiple of 4. 610 rows make
    // 1483520 bytes, and the two headers add 14 + 40.
    EXPECT_EQ(std::filesystem::file_size(file), 1483574u);
    const std::string head = Head(file, 54);
    ASSERT_EQ(head.size(), 54u);
    EXPECT_EQ(head.substr(0, 2), "BM");
    // The field at 10 tells where the pixels start; 54 is right behind the headers, leaving no
    // room for a colour table. Width is at 18, height at 22 and bits per pixel at 28.
    EXPECT_EQ(Le(head, 10, 4), 54u) << "no colour table";
    EXPECT_EQ(Le(head, 18, 4), 810u);
    EXPECT_EQ(Le(head, 22, 4), 610u);
    EXPECT_EQ(Le(head, 28, 2), 24u);

    const Image image = Decode("bmptopnm", file);
    ASSERT_EQ(image.width, 810);
    ASSERT_EQ(image.height, 610);
    // The sheet at the origin; the 10 pixels beyond it are white paper.
    EXPECT_EQ(image.At(5, 5), CSheetFrame::CellColour(0, 0));
    // Cells are 100 pixels square, so the sheet's last pixel lies in column 7, row 5, and
    // (250,150) below in column 2, row 1.
    EXPECT_EQ(image.At(799, 599), CSheetFrame::CellColour(7, 5));
    EXPECT_EQ(image.At(250, 150), CSheetFrame::CellColour(2, 1));
    for (int x : {800, 805, 809})
        EXPECT_EQ(image.At(x, 300), kWhite) << x;
    for (int y : {600, 609})
        EXPECT_EQ(image.At(400, y), kWhite) << y;
}

TEST_F(FrameTest, ExportConvertsByExtensionToThePixelsOfTheBitmap)
{
    TempDir dir;
    ScriptedSaveDialog dialog;
    ScriptedMessageBox box;
    dialog.answer = dir.Gbk("reference.bmp");
    main->SendMessage(WM_COMMAND, ID_FILE_EXPORT_IMAGE, 0);
    // The plain bitmap, checked by its own test above, is the measure for the other formats.
    const Image reference = Decode("bmptopnm", dir.Path() / "reference.bmp");
    ASSERT_EQ(reference.width, 810);

    struct Case {
        const char* name;
        const char* tool;
        const char* magic;
        int tolerance; // mean difference per channel allowed (lossy formats)
    };
    const Case cases[] = {
        {"sheet.png", "pngtopnm", "\x89PNG", 0},
        {"sheet.jpg", "jpegtopnm", "\xFF\xD8", 3},
        {"sheet.jpeg", "jpegtopnm", "\xFF\xD8", 3},
        {"sheet.tif", "tifftopnm", "MM", 0},
        {"sheet.TIFF", "tifftopnm", "MM", 0},
    };
    for (const Case& c : cases) {
        dialog.answer = dir.Gbk(c.name);
        // Counts from here, so the two waits belong to this export alone. Depth 0 afterwards means
        // that each wait was ended.
        CountingWaitCursor wait;
        main->SendMessage(WM_COMMAND, ID_FILE_EXPORT_IMAGE, 0);
        EXPECT_EQ(wait.GetBegins(), 2) << c.name << ": loading and saving wait";
        EXPECT_EQ(wait.GetDepth(), 0) << c.name;
        const auto file = dir.Path() / c.name;
        // The first bytes show that the content really changed format and not just the name.
        EXPECT_EQ(Head(file, std::strlen(c.magic)), c.magic) << c.name;
        const Image image = Decode(c.tool, file);
        // These have to stop the test, because the loop below uses the same index in both images.
        ASSERT_EQ(image.width, reference.width) << c.name;
        ASSERT_EQ(image.height, reference.height) << c.name;
        long long difference = 0;
        for (std::size_t i = 0; i < image.rgb.size(); ++i)
            difference += std::abs(static_cast<int>(image.rgb[i]) - static_cast<int>(reference.rgb[i]));
        // The average distance per colour byte. Lossless formats must match exactly; JPEG may be
        // off by 3 on average.
        const double mean = static_cast<double>(difference) / static_cast<double>(image.rgb.size());
        if (c.tolerance == 0)
            EXPECT_EQ(difference, 0) << c.name;
        else
            EXPECT_LE(mean, c.tolerance) << c.name;
    }
    EXPECT_TRUE(box.GetTexts().empty());
}

TEST_F(FrameTest, ExportEndsOfUnusualChoices)
{
    struct Case {
        const char* name;
        const char* message;   // null: none
        bool bmpDataLeft;      // the file holds the bitmap's data
    };
    // The bitmap is on disk under the chosen name in all of these cases. For .gif, .ico and an
    // empty extension the user is told of a failure, while .mng and .prn end without a word and
    // still hold bitmap data.
    const Case cases[] = {
        {"sheet.gif", "存储文件失败！", true},
        {"sheet.ico", "存储文件失败！", true},
        {"sheet.mng", nullptr, true},
        {"sheet.prn", nullptr, true},
        {"sheet.", "存储文件失败！", true},
        {"sheet.BMP", nullptr, true}, // converted and written again as a bitmap
    };
    TempDir dir;
    for (const Case& c : cases) {
        ScriptedSaveDialog dialog;
        ScriptedMessageBox box;
        dialog.answer = dir.Gbk(c.name);
        main->SendMessage(WM_COMMAND, ID_FILE_EXPORT_IMAGE, 0);
        const std::vector<CString> texts = box.GetTexts();
        if (c.message) {
            ASSERT_EQ(texts.size(), 1u) << c.name;
            EXPECT_STREQ(texts[0].GetString(), c.message) << c.name;
        } else {
            EXPECT_TRUE(texts.empty()) << c.name;
        }
        const auto file = dir.Path() / c.name;
        ASSERT_TRUE(std::filesystem::exists(file)) << c.name;
        EXPECT_EQ(Head(file, 2), "BM") << c.name;
        // Read as a bitmap whatever the extension says.
        const Image image = Decode("bmptopnm", file);
        EXPECT_EQ(image.width, 810) << c.name;
        // The check above does not stop the test, and At must not be called on an empty image.
        if (image.width == 810) {
            EXPECT_EQ(image.At(250, 150), CSheetFrame::CellColour(2, 1)) << c.name;
        }
    }
}

TEST_F(FrameTest, TheBitmapWriterFillsTheSizeOnlyWhenTheFileIsConverted)
{
    TempDir dir;
    ScriptedSaveDialog dialog;
    ScriptedMessageBox box;
    for (const char* name : {"plain.bmp", "upper.BMP"}) {
        dialog.answer = dir.Gbk(name);
        main->SendMessage(WM_COMMAND, ID_FILE_EXPORT_IMAGE, 0);
    }
    // Bytes 2 to 5 of a bitmap hold the file size. A lower-case .bmp goes out as first written,
    // with 0 there; .BMP does not match that name, so it passes through the conversion, which
    // fills the field in.
    EXPECT_EQ(Le(Head(dir.Path() / "plain.bmp", 6), 2, 4), 0u) << "written once, size field 0";
    EXPECT_EQ(Le(Head(dir.Path() / "upper.BMP", 6), 2, 4),
              static_cast<unsigned>(std::filesystem::file_size(dir.Path() / "upper.BMP")))
        << "saved again through the image class";
}

TEST_F(FrameTest, CancelledExportWritesNothingAndSaysNothing)
{
    TempDir dir;
    ScriptedSaveDialog dialog; // no answer: cancel
    ScriptedMessageBox box;
    main->SendMessage(WM_COMMAND, ID_FILE_EXPORT_IMAGE, 0);
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_TRUE(box.GetTexts().empty());
    // The whole folder is checked, so a stray temporary file in it would be noticed too.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(FrameTest, ASheetTooLargeForMemoryFailsWithAMessage)
{
    TempDir dir;
    ScriptedSaveDialog dialog;
    ScriptedMessageBox box;
    dialog.answer = dir.Gbk("huge.png");
    // At three bytes per pixel this would need about 12 terabytes, so the export has to fail; it
    // must say so once and leave no file under the chosen name.
    frame->sheet = CSize(2000000, 2000000);
    main->SendMessage(WM_COMMAND, ID_FILE_EXPORT_IMAGE, 0);
    ASSERT_EQ(box.GetTexts().size(), 1u);
    EXPECT_STREQ(box.GetTexts()[0].GetString(), "存储文件失败！");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "huge.png"));
}
