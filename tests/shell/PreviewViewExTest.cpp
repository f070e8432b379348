/*
 * Drives the print preview of an MDI main frame through window messages and checks pages, calls,
 * pixels and status text. A fixture builds the main frame, a status bar, one active sheet frame
 * and a fake printer that serves as the default device. The first print command opens the preview
 * in place of the frame's client area, and a later one prints. The sheet frame logs its printing
 * callbacks, so the tests compare whole call sequences, while the fake printer and the window
 * surface supply the pixels. The last test builds its own windows and counts the pages of a real
 * PDF.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/MulDiv.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/PrintDevice.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowSurface.h"
#include "shell/PreviewViewEx.h"
#include "tests/shell/PreviewTestSupport.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/viewkit/SheetFrame.h"

namespace {

using Calls = std::vector<std::string>;

// A5, small enough for quick pages.
FakePrinterSetup A5At600()
{
    // At 600 dots per inch and a 96 dpi screen this paper is 397 x 561 pixels: 2480 * 96 / 600 =
    // 396.8 and 3508 * 96 / 600 = 561.3. The layout tests rely on those two sizes.
    FakePrinterSetup setup;
    setup.dpiX = setup.dpiY = 600;
    setup.paperWidth = 2480;
    setup.paperHeight = 3508;
    setup.offsetX = setup.offsetY = 0;
    return setup;
}

// Every test starts with the sheet frame active and no preview open. The frames come from new and
// are never deleted here; TearDown destroys the main window, while the application and the status
// bar are members that outlive that call.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        RegisterPreviewViewEx();
        printer = std::make_shared<CFakePrinter>(A5At600());
        // The printer becomes the default before any command runs, because the first print command
        // already paginates for it.
        SetDefaultPrintDevice(printer);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1100, 860}));
        app.m_pMainWnd = main;
        ASSERT_TRUE(status.Create(main));
        const UINT panes[] = {0};
        // One pane is enough: the preview writes its page text to pane 0, which PaintedStatus
        // reads back.
        status.SetIndicators(panes, 1);
        frame = new CSheetFrame;
        // 1000 x 1200 drawing pixels on pages of 272 x 448: 4 columns, 3 rows.
        frame->sheet = CSize(1000, 1200);
        ASSERT_TRUE(frame->Create(nullptr, "sheet", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CFrameWnd::rectDefault, main));
        main->MDIActivate(frame);
        main->RecalcLayout();
    }
    void TearDown() override
    {
        // A test may have destroyed the main window itself, so the handle is checked first.
        if (main->m_hWnd)
            main->DestroyWindow();
        app.m_pMainWnd = nullptr;
        // The default device is global and would otherwise carry this test's printer into the next
        // one.
        SetDefaultPrintDevice(nullptr);
    }

    CPreviewViewEx* Preview() const
    {
        // The preview and the normal client take turns under this one id. With the client there
        // the cast gives null, so null means that no preview is open. Look the view up again after
        // each command that may close it.
        return dynamic_cast<CPreviewViewEx*>(main->GetDlgItem(AFX_IDW_PANE_FIRST));
    }
    void Command(UINT id) { main->SendMessage(WM_COMMAND, id, 0); }
    // Paints the preview, which writes its page text to the status bar.
    CString PaintedStatus()
    {
        // The text is written while painting, so reading the pane without settling first would
        // return the text of the previous state.
        PaintSettled(Preview());
        return status.GetPaneText(0);
    }
    CCmdUIState State(UINT id)
    {
        CCmdUIState state;
        state.m_nID = id;
        // Asks the main frame's command routing for the state, the way a menu or tool bar does.
        // With TRUE, as in MFC, a command that nobody handles comes back disabled.
        state.DoUpdate(main, TRUE);
        return state;
    }
    void OpenPreview()
    {
        // This is the first print command for the frame, so it previews instead of printing. The
        // ASSERT below needs a function that returns void, so the view is fetched through
        // Preview() and not returned from here.
        Command(ID_FILE_PRINT);
        ASSERT_NE(Preview(), nullptr);
    }

    CWinApp app{"Velkory"};
    std::shared_ptr<CFakePrinter> printer;
    CMDIFrameWnd* main = nullptr;
    CStatusBar status;
    CSheetFrame* frame = nullptr;
};

} // namespace

TEST_F(PreviewTest, FirstPrintOpensThePreviewAndItsPrintButtonPrintsEveryPageInOrder)
{
    // The preview brings its own tool bar. The count taken here shows that one bar is added on
    // opening and taken away again on closing.
    const std::size_t barsBefore = main->GetControlBars().size();
    Command(ID_FILE_PRINT);
    ASSERT_NE(Preview(), nullptr);
    EXPECT_TRUE(main->IsInPreviewMode());
    EXPECT_TRUE(frame->IsPreviewShown());
    EXPECT_EQ(frame->calls, (Calls{"OnPreparePrinting", "BeginPrintMode", "OnBeginPrinting"}));
    EXPECT_EQ(printer->GetPageCount(), 0);
    EXPECT_EQ(frame->m_nScreenPpiX, 96);
    // Margins are kept in printer dots: 18 mm at 600 dots per inch are 18 * 600 / 25.4 = 425.
    EXPECT_EQ(frame->m_rectMargin.left, 425);
    EXPECT_EQ(frame->m_rectMargin.top, 354);
    ASSERT_NE(Preview()->GetToolBar(), nullptr);
    EXPECT_EQ(Preview()->GetToolBar()->GetCount(), 16);
    EXPECT_EQ(main->GetControlBars().size(), barsBefore + 1);

    // Installed only now, since opening the preview must not need an answer from the dialog. It
    // gives the earlier provider back when the test ends.
    AcceptingPrintDialog dialog;
    frame->calls.clear();
    Command(ID_PREVIEW_PRINT);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_FALSE(main->IsInPreviewMode());
    EXPECT_EQ(main->GetControlBars().size(), barsBefore);
    EXPECT_EQ(dialog.asked, 1);
    // The preview ends its job first; the print paginates inside the same
    // print mode bracket.
    EXPECT_EQ(frame->calls, (Calls{"OnEndPrinting", "EndPrintMode", "OnPreparePrinting", "BeginPrintMode",
                                   "OnBeginPrinting", "OnEndPrinting", "EndPrintMode"}));
    EXPECT_EQ(frame->printedPages, (std::vector<UINT>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ASSERT_EQ(printer->GetPageCount(), 12);
    EXPECT_TRUE(printer->IsJobFinished());
    EXPECT_EQ(printer->GetJobTitle(), "sheet");
    // The sheet frame notes for each of the 12 pages whether the main frame was enabled. It has to
    // be disabled throughout the job and enabled again afterwards.
    EXPECT_EQ(frame->mainEnabledWhilePrinting, std::vector<bool>(12, false));
    EXPECT_TRUE(main->IsWindowEnabled());

    // Page 2 is row 0, column 1: drawing point (60, 60) of the page is
    // (272 + 60, 60) of the sheet, cell 3 of the first row; the margin is
    // paper.
    const int x = MulDiv(60 + frame->m_rectInset.left, 600, 96);
    // Screen pixels become printer dots by 600 / 96, so 60 pixels are 375 dots. The inset is added
    // before scaling because the drawing starts inside the margin.
    const int y = MulDiv(60 + frame->m_rectInset.top, 600, 96);
    // The printer counts its pages from 0, so index 1 is page 2.
    EXPECT_EQ(printer->GetPagePixel(1, x, y), CSheetFrame::CellColour(3, 0));
    EXPECT_EQ(printer->GetPagePixel(0, x, y), CSheetFrame::CellColour(0, 0));
    // 200 dots lie within both the left margin of 425 and the top margin of 354.
    EXPECT_EQ(printer->GetPagePixel(1, 200, 200), RGB(255, 255, 255));
}

TEST_F(PreviewTest, TheToolBarShowsThePreviewCommandsAndItsCloseButtonEndsThePreview)
{
    OpenPreview();
    CToolBar* bar = Preview()->GetToolBar();
    // A 0 stands for a separator, which takes up an index like a button does. That is why the one
    // page button is item 7 and the close button item 15.
    const std::vector<UINT> expected = {32811, 32812, 0, 32813, 32814, 0, 32815, 32816,
                                        32817, 0, 32819, 32818, 0, 32820, 0, 32821};
    ASSERT_EQ(bar->GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < bar->GetCount(); ++i)
        EXPECT_EQ(bar->GetItemID(i), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_STREQ(bar->GetButtonText(0).GetString(), "左一页");
    EXPECT_STREQ(bar->GetButtonText(15).GetString(), "关闭");

    // Button states change only when the update handlers run, so they are run by hand before the
    // styles are read.
    main->UpdateCmdUI();
    EXPECT_NE(bar->GetButtonStyle(0) & TBBS_DISABLED, 0u) << "no page left of the first";
    EXPECT_EQ(bar->GetButtonStyle(1) & TBBS_DISABLED, 0u);
    EXPECT_NE(bar->GetButtonStyle(7) & TBBS_CHECKED, 0u) << "one page at a time";

    RECT r;
    bar->GetItemRect(15, &r);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The item rectangle is in the bar's client coordinates, but the synthetic click takes a
    // screen position.
    bar->ClientToScreen(&at);
    SynthClick(MouseButton::Left, at);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_FALSE(main->IsInPreviewMode());
    EXPECT_EQ(frame->calls.back(), "EndPrintMode");
}

TEST_F(PreviewTest, PrintingToAFileAsksForItsPath)
{
    // Answers the save question with a fixed path, or cancels.
    struct SaveAnswer : IFileDialogs {
        BOOL PromptForOpenFile(const CString&, const CString&, CString&) override { return FALSE; }
        BOOL PromptForSaveFile(const CString& title, const CString&, const CString&, CString& path) override
        {
            asked.push_back(title);
            // Until the test sets an answer, the question counts as cancelled.
            if (answer.IsEmpty())
                return FALSE;
            path = answer;
            return TRUE;
        }
        CString answer;
        std::vector<CString> asked;
    } save;
    // The handler is a local object, so the previous one must be put back before this test
    // returns.
    IFileDialogs* previous = SetFileDialogs(&save);
    OpenPreview();
    // Opening and closing the preview once uses up the first print command, so the ones below go
    // straight to printing.
    Command(ID_PREVIEW_CLOSE);
    AcceptingPrintDialog dialog;
    dialog.toFile = true;

    Command(ID_FILE_PRINT); // the path question is cancelled
    EXPECT_EQ(save.asked.size(), 1u);
    EXPECT_EQ(printer->GetPageCount(), 0);

    // The same command now gets a path, which must reach the printer unchanged along with all 12
    // pages.
    save.answer = "/tmp/plan.prn";
    Command(ID_FILE_PRINT);
    EXPECT_EQ(printer->GetPageCount(), 12);
    EXPECT_EQ(printer->GetOutputPath(), "/tmp/plan.prn");
    SetFileDialogs(previous);
}

TEST_F(PreviewTest, ACancelledPrintDialogPrintsNothing)
{
    OpenPreview();
    Command(ID_PREVIEW_CLOSE);
    frame->calls.clear();
    Command(ID_FILE_PRINT); // nobody answers the print dialog
    EXPECT_EQ(Preview(), nullptr) << "the second command prints";
    // The cancel stops the job during preparation. BeginPrintMode was not reached, so no closing
    // call may follow either.
    EXPECT_EQ(frame->calls, (Calls{"OnPreparePrinting"}));
    EXPECT_EQ(printer->GetPageCount(), 0);
}

TEST_F(PreviewTest, TheJobIsNamedAfterTheWindowCutTo31BytesOfWholeCharacters)
{
    // 30 ASCII bytes, then a two-byte character that would end at byte 32.
    frame->SetWindowText("123456789012345678901234567890时标网络图");
    OpenPreview();
    AcceptingPrintDialog dialog;
    Command(ID_PREVIEW_PRINT);
    // The character would fill bytes 31 and 32. Keeping byte 31 would leave half of it, so it is
    // dropped whole and 30 bytes remain.
    EXPECT_EQ(printer->GetJobTitle(), "123456789012345678901234567890");
}

TEST_F(PreviewTest, PagesBelowOneAreNeverPrinted)
{
    // Set before the preview opens, because the frame prepares its page range at that point.
    frame->prepareFromPageZero = TRUE;
    OpenPreview();
    AcceptingPrintDialog dialog;
    frame->printedPages.clear();
    Command(ID_PREVIEW_PRINT);
    EXPECT_EQ(frame->printedPages, (std::vector<UINT>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(printer->GetPageCount(), 12);
}

TEST_F(PreviewTest, APreviewCommandDuringThePreviewChangesNothing)
{
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    frame->calls.clear();
    Command(ID_FILE_PRINT_PREVIEW);
    // The very same view stays open, and the empty call list shows that nothing was prepared or
    // paginated a second time.
    EXPECT_EQ(Preview(), preview);
    EXPECT_TRUE(frame->calls.empty());
    Command(ID_PREVIEW_CLOSE);
    EXPECT_FALSE(main->IsInPreviewMode());
    EXPECT_NE(main->GetDlgItem(AFX_IDW_PANE_FIRST), nullptr);
}

TEST_F(PreviewTest, PrinterSetupPaginatesForTheChosenPrinter)
{
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    // Starts away from page 0 so that the return to the first page can be seen below.
    preview->SetCurrentPage(5, TRUE);
    FakePrinterSetup setup = A5At600();
    // Half the resolution and half the dots give the same paper: 1240 * 96 / 300 is again 397
    // pixels.
    setup.dpiX = setup.dpiY = 300;
    setup.paperWidth = 1240;
    setup.paperHeight = 1754;
    auto other = std::make_shared<CFakePrinter>(setup);
    SetDefaultPrintDevice(other);
    AcceptingPrintDialog dialog;
    frame->calls.clear();
    Command(ID_PREVIEW_PRINT_SETUP);
    EXPECT_EQ(dialog.asked, 1);
    // Only the pagination runs again. The print mode opened with the preview stays open, so it is
    // neither ended nor begun anew.
    EXPECT_EQ(frame->calls, (Calls{"OnBeginPrinting"}));
    EXPECT_EQ(frame->m_nPrinterPpiX, 300);
    EXPECT_EQ(frame->m_rectMargin.left, 213) << "18 mm at 300 dots per inch";
    EXPECT_EQ(preview->GetCurrentPage(), 0u);
    PaintSettled(preview);
    EXPECT_EQ(preview->GetPageInfo()[0].sizeUnscaled, CSize(397, 561)) << "the same paper";
}

TEST_F(PreviewTest, TheMagnifierShowsOverPagesThatAClickEnlarges)
{
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    PaintSettled(preview);
    // Moves the pointer to a client point, sends the message that makes the view choose a cursor,
    // and returns the id of the cursor now set.
    auto cursorAt = [&](CPoint client) {
        CPoint screen = client;
        preview->ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        preview->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(preview->m_hWnd), MAKELONG(HTCLIENT, WM_MOUSEMOVE));
        return AfxCursorId(GetCursor());
    };
    const CPoint onPage = preview->GetPageInfo()[0].rectScreen.CenterPoint();
    EXPECT_EQ(cursorAt(onPage), AFX_IDC_MAGNIFY);
    // The page starts 8 pixels in, so (2, 2) lies in the gap beside it.
    EXPECT_EQ(cursorAt(CPoint(2, 2)), IDC_ARROW);
    Command(ID_PREVIEW_ACTUAL_SIZE);
    PaintSettled(preview);
    EXPECT_EQ(cursorAt(CPoint(20, 20)), IDC_ARROW) << "nothing to enlarge at actual size";

    Command(ID_PREVIEW_ONE_PAGE);
    PaintSettled(preview);
    ASSERT_EQ(cursorAt(onPage), AFX_IDC_MAGNIFY);
    Command(ID_PREVIEW_CLOSE);
    EXPECT_EQ(AfxCursorId(GetCursor()), IDC_ARROW) << "the magnifier goes with the preview";
}

TEST_F(PreviewTest, StatusTextAndPagingFollowTheGrid)
{
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    EXPECT_EQ(preview->GetPageRows(), 3u);
    EXPECT_EQ(preview->GetPageCols(), 4u);
    EXPECT_EQ(preview->GetZoomState(), CPreviewViewEx::ZOOM_ONE_PAGE);
    // The text gives row and column from 1, then the grid as rows × columns.
    EXPECT_STREQ(PaintedStatus().GetString(), " 第1行 1列   总: 3 × 4 页");

    struct Move {
        UINT command;
        UINT expectedPage;
        const char* status;
    };
    // Each move starts from the page where the one before it ended. Pages count from 0 along the
    // rows, so page 9 is 2 * 4 + 1: third row, second column. The repeated moves at an edge must
    // leave page and text alone.
    const Move moves[] = {
        {ID_PREVIEW_DOWN, 4, " 第2行 1列   总: 3 × 4 页"},
        {ID_PREVIEW_RIGHT, 5, " 第2行 2列   总: 3 × 4 页"},
        {ID_PREVIEW_DOWN, 9, " 第3行 2列   总: 3 × 4 页"},
        {ID_PREVIEW_DOWN, 9, " 第3行 2列   总: 3 × 4 页"}, // last row
        {ID_PREVIEW_UP, 5, " 第2行 2列   总: 3 × 4 页"},
        {ID_PREVIEW_LEFT, 4, " 第2行 1列   总: 3 × 4 页"},
        {ID_PREVIEW_LEFT, 4, " 第2行 1列   总: 3 × 4 页"}, // first column
        {ID_PREVIEW_UP, 0, " 第1行 1列   总: 3 × 4 页"},
        {ID_PREVIEW_UP, 0, " 第1行 1列   总: 3 × 4 页"}, // first row
    };
    for (const Move& m : moves) {
        Command(m.command);
        EXPECT_EQ(preview->GetCurrentPage(), m.expectedPage) << m.command;
        EXPECT_STREQ(PaintedStatus().GetString(), m.status) << m.command;
    }

    // Which moves each page allows.
    for (UINT page = 0; page < 12; ++page) {
        preview->SetCurrentPage(page, TRUE);
        // With 4 columns, pages 0, 4 and 8 begin a row and 3, 7 and 11 end one. Moves never wrap
        // into the next row.
        EXPECT_EQ(State(ID_PREVIEW_LEFT).m_bEnabled, page != 0 && page != 4 && page != 8) << page;
        EXPECT_EQ(State(ID_PREVIEW_RIGHT).m_bEnabled, page != 3 && page != 7 && page != 11) << page;
        EXPECT_EQ(State(ID_PREVIEW_UP).m_bEnabled, page >= 4) << page;
        EXPECT_EQ(State(ID_PREVIEW_DOWN).m_bEnabled, page < 8) << page;
    }
}

TEST_F(PreviewTest, AllPagesShowTheGridAndAClickShowsOnePageAlone)
{
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    preview->SetCurrentPage(5, TRUE);
    Command(ID_PREVIEW_ALL_PAGES);
    EXPECT_EQ(preview->GetZoomState(), CPreviewViewEx::ZOOM_ALL_PAGES);
    // Showing the whole grid drops the chosen page 5 and starts from the first one.
    EXPECT_EQ(preview->GetCurrentPage(), 0u);
    EXPECT_EQ(State(ID_PREVIEW_ALL_PAGES).m_nCheck, 1);
    EXPECT_EQ(State(ID_PREVIEW_ONE_PAGE).m_nCheck, 0);
    for (UINT id : {ID_PREVIEW_LEFT, ID_PREVIEW_RIGHT, ID_PREVIEW_UP, ID_PREVIEW_DOWN})
        EXPECT_FALSE(State(id).m_bEnabled) << id;
    EXPECT_STREQ(PaintedStatus().GetString(), " 总: 3 × 4 页");
    ASSERT_EQ(preview->GetPageInfo().size(), 12u);

    // Row 2, column 3 is cell 6.
    const CRect cell = preview->GetPageInfo()[6].rectScreen;
    // The cell rectangles do not include scrolling, while a mouse message carries client
    // coordinates, so the scroll position is subtracted.
    const CPoint scroll = preview->GetScrollPosition();
    const CPoint at(cell.CenterPoint().x - scroll.x, cell.CenterPoint().y - scroll.y);
    preview->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    EXPECT_EQ(preview->GetZoomState(), CPreviewViewEx::ZOOM_ONE_PAGE);
    EXPECT_EQ(preview->GetCurrentPage(), 6u);
    EXPECT_STREQ(PaintedStatus().GetString(), " 第2行 3列   总: 3 × 4 页");

    // One page -> actual size -> one page.
    const CPoint centre = preview->GetPageInfo()[0].rectScreen.CenterPoint();
    preview->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(static_cast<WORD>(centre.x), static_cast<WORD>(centre.y)));
    EXPECT_EQ(preview->GetZoomState(), CPreviewViewEx::ZOOM_ACTUAL);
    preview->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5)); // page starts at 8
    EXPECT_EQ(preview->GetZoomState(), CPreviewViewEx::ZOOM_ACTUAL) << "outside every page";
}

TEST_F(PreviewTest, CellSizesLeaveRoomForTheScrollBarAndNeverFallBelow100)
{
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    preview->MoveWindow(0, 0, 1000, 700);
    PaintSettled(preview);
    CRect client;
    preview->GetClientRect(&client);
    // The sums below hold only for this client size, so the test stops if scroll bars have taken
    // part of it.
    ASSERT_EQ(client.Size(), CSize(1000, 700));
    EXPECT_EQ(preview->CalcPageDisplaySize(), CSize(1000 - 16 - 16, 700 - 16)) << "one page";
    Command(ID_PREVIEW_ALL_PAGES);
    // (1000 - 16 scroll bar - (8 * 4 + 8)) / 4 and (700 - (8 * 3 + 8)) / 3.
    EXPECT_EQ(preview->CalcPageDisplaySize(), CSize(236, 222));
    preview->MoveWindow(0, 0, 300, 200);
    // The same sums would give (300 - 16 - 40) / 4 = 61 and (200 - 32) / 3 = 56, so the lower
    // bound of 100 applies both ways.
    EXPECT_EQ(preview->CalcPageDisplaySize(), CSize(100, 100));
}

TEST_F(PreviewTest, AtActualSizeThePageScrollsByItsBarsAndTheWheel)
{
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    // Smaller than the 397 x 561 page in both directions, which is what brings up both bars.
    preview->MoveWindow(0, 0, 300, 250);
    Command(ID_PREVIEW_ACTUAL_SIZE);
    PaintSettled(preview);
    // An A5 page at screen size does not fit: both bars show.
    EXPECT_EQ(preview->GetStyle() & (WS_HSCROLL | WS_VSCROLL), static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL));
    CRect client;
    preview->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(300 - GetSystemMetrics(SM_CXVSCROLL), 250 - GetSystemMetrics(SM_CYHSCROLL)));
    EXPECT_GT(preview->GetTotalSize().cy, client.Height());

    int mode = 0;
    SIZE total{}, page{}, line{};
    preview->GetDeviceScrollSizes(mode, total, page, line);
    preview->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(preview->GetScrollPosition(), CPoint(0, page.cy));
    POINT over{100, 100};
    preview->ClientToScreen(&over);
    SynthWheel(over, -WHEEL_DELTA);
    // A wheel notch moves by the system's number of lines but by no more than a page, and the
    // position also stops at the scroll limit.
    const int notch = std::min<int>(GetWheelScrollLines() * line.cy, page.cy);
    EXPECT_EQ(preview->GetScrollPosition(), CPoint(0, std::min<int>(page.cy + notch, preview->GetScrollLimit(SB_VERT))));
    // What shows moves with the position: an edge of the drawing is found
    // at the top, then seen a line higher.
    preview->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_TOP, 0), 0);
    PaintSettled(preview);
    const CWindowSurface* surface = preview->GetSurface();
    // Starting a line further down keeps the edge inside the view, at row 30 or below, once the
    // page has moved up by one line.
    int edge = 30 + line.cy;
    while (edge < client.Height() && surface->GetPixel(150, edge) == surface->GetPixel(150, edge - 1))
        ++edge;
    ASSERT_LT(edge, client.Height()) << "the page shows an edge";
    const COLORREF below = surface->GetPixel(150, edge);
    const COLORREF above = surface->GetPixel(150, edge - 1);
    preview->SendMessage(WM_VSCROLL, MakeScrollWParam(SB_LINEDOWN, 0), 0);
    PaintSettled(preview);
    EXPECT_EQ(surface->GetPixel(150, edge - line.cy), below);
    EXPECT_EQ(surface->GetPixel(150, edge - 1 - line.cy), above);
}

TEST_F(PreviewTest, ThePageIsDrawnScaledIntoItsCell)
{
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    PaintSettled(preview);
    const auto& info = preview->GetPageInfo()[0];
    ASSERT_NE(info.sizeScaleRatio.cx, 0);
    // A5 in screen pixels.
    EXPECT_EQ(info.sizeUnscaled, CSize(397, 561));
    const CRect page = info.rectScreen;
    EXPECT_EQ(page.TopLeft(), CPoint(8, 8));
    // Maps a drawing coordinate to the screen: the inset is added, the sum scaled by the page's
    // ratio, and the result counted from one pixel inside the page's edge. With no inset and a
    // ratio of 1 / 2, drawing point 20 would land 11 pixels from the origin.
    auto screen = [&](int drawing, int inset, LONG origin) {
        return static_cast<int>(origin) + 1 + MulDiv(drawing + inset, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy);
    };
    const CWindowSurface* surface = preview->GetSurface();
    // Inside cell (0, 0) and cell (1, 1) of the sheet, and in the margin.
    EXPECT_EQ(surface->GetPixel(screen(20, frame->m_rectInset.left, page.left),
                                screen(20, frame->m_rectInset.top, page.top)),
              CSheetFrame::CellColour(0, 0));
    EXPECT_EQ(surface->GetPixel(screen(120, frame->m_rectInset.left, page.left),
                                screen(120, frame->m_rectInset.top, page.top)),
              CSheetFrame::CellColour(1, 1));
    EXPECT_EQ(surface->GetPixel(page.left + 4, page.top + 4), RGB(255, 255, 255));
    // Beside the page the workspace shows.
    EXPECT_EQ(surface->GetPixel(page.right + 20, page.top + 20), GetSysColor(COLOR_APPWORKSPACE));
}

TEST_F(PreviewTest, ClosingRestoresTheMainFrameAndEndsThePrintMode)
{
    OpenPreview();
    frame->calls.clear();
    Command(ID_PREVIEW_CLOSE);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_FALSE(main->IsInPreviewMode());
    EXPECT_EQ(main->MDIGetActive(), frame);
    // The calls close in the reverse order of their beginnings: the job first, then the print mode
    // around it.
    EXPECT_EQ(frame->calls, (Calls{"OnEndPrinting", "EndPrintMode"}));
    EXPECT_STREQ(status.GetPaneText(0).GetString(), "如需帮助，请按F1键");
    EXPECT_NE(main->GetDlgItem(AFX_IDW_PANE_FIRST), nullptr) << "the client is back";
}

TEST_F(PreviewTest, ClosingTheMainFrameDuringThePreviewClosesThePreviewOnly)
{
    OpenPreview();
    main->SendMessage(WM_CLOSE);
    // The close message is used up by the preview. The main window must survive it, as the checks
    // below still use it.
    ASSERT_NE(main->m_hWnd, nullptr);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_FALSE(main->IsInPreviewMode());
}

TEST_F(PreviewTest, AFrameThatRefusesToPrepareShowsNoPreviewAndEndsNothing)
{
    ScriptedMessageBox box;
    frame->refusePrinting = TRUE;
    Command(ID_FILE_PRINT);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_FALSE(main->IsInPreviewMode());
    EXPECT_TRUE(frame->IsPreviewShown());
    // Neither OnEndPrinting nor EndPrintMode without their beginnings.
    EXPECT_EQ(frame->calls, (Calls{"OnPreparePrinting"}));
    // A refusal is silent: the frame said no itself, so the user gets no message box.
    EXPECT_TRUE(box.GetTexts().empty());
}

TEST_F(PreviewTest, WithoutAPreviewViewThePreviewCommandFails)
{
    ScriptedMessageBox box;
    const FramePreviewFactory old = SetFramePreviewFactory({});
    Command(ID_FILE_PRINT_PREVIEW);
    // Restored right after the command, before an ASSERT can leave the test with the empty factory
    // still in place.
    SetFramePreviewFactory(old);
    ASSERT_EQ(box.GetTexts().size(), 1u);
    EXPECT_FALSE(main->IsInPreviewMode());
    EXPECT_TRUE(frame->IsPreviewShown()) << "counts as shown all the same";
    EXPECT_NE(main->GetDlgItem(AFX_IDW_PANE_FIRST), nullptr);
}

TEST_F(PreviewTest, PageSetupPaginatesAgainAndGoesToTheFirstPage)
{
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    preview->SetCurrentPage(6, TRUE);
    // On pages of 272 x 448, a width of 500 needs two columns and a height of 400 fits in one row.
    frame->sheetAfterPageSetup = CSize(500, 400); // 2 columns, 1 row
    frame->calls.clear();
    Command(ID_PREVIEW_PAGE_SETUP);
    EXPECT_EQ(frame->calls, (Calls{"PageSetup", "OnBeginPrinting"}));
    EXPECT_EQ(preview->GetCurrentPage(), 0u);
    EXPECT_STREQ(PaintedStatus().GetString(), " 第1行 1列   总: 1 × 2 页");
}

TEST_F(PreviewTest, GridsWithoutColumnsOrWithManyPagesStaySafe)
{
    frame->forcedColumns = 0;
    frame->forcedRows = 3;
    OpenPreview();
    CPreviewViewEx* preview = Preview();
    // The column count is raised to 1 so that row and column can still be worked out from a page
    // number. Three rows of no columns still make no pages, so moving down has nowhere to go.
    EXPECT_EQ(preview->GetPageCols(), 1u) << "no columns count as one";
    EXPECT_FALSE(State(ID_PREVIEW_RIGHT).m_bEnabled);
    Command(ID_PREVIEW_DOWN);
    EXPECT_EQ(preview->GetCurrentPage(), 0u) << "the frame reported no page at all";
    Command(ID_PREVIEW_CLOSE);

    frame->forcedColumns = 30;
    frame->forcedRows = 10;
    Command(ID_FILE_PRINT_PREVIEW);
    preview = Preview();
    ASSERT_NE(preview, nullptr);
    Command(ID_PREVIEW_ALL_PAGES);
    EXPECT_EQ(preview->GetPageInfo().size(), 300u) << "one layout record per page of the grid";
    EXPECT_STREQ(PaintedStatus().GetString(), " 总: 10 × 30 页");
    // The status check above has painted the view, and the ratio of record 299 is filled in only
    // when the last of the 300 cells is reached.
    EXPECT_NE(preview->GetPageInfo()[299].sizeScaleRatio.cx, 0) << "the last cell was laid out and drawn";
}

TEST(PreviewPdf, PrintingFromThePreviewToThePdfPrinterGivesOnePdfPagePerGridPage)
{
    EnsureGuiApplication();
    RegisterPreviewViewEx();
    const auto old = std::filesystem::current_path();
    // The process id in the name keeps test runs at the same time out of each other's files. The
    // PDF goes to the current directory under the window's title, so the test moves there before
    // printing.
    const auto dir = std::filesystem::temp_directory_path() / ("velkory_preview_pdf_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    SetDefaultPrintDevice(CreatePdfPrintDevice());
    {
        CWinApp app("Velkory");
        auto* main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 900, 700}));
        app.m_pMainWnd = main;
        auto* frame = new CSheetFrame;
        frame->sheet = CSize(2400, 1500); // 4 columns, 2 rows on A4 less the margins
        ASSERT_TRUE(frame->Create(nullptr, "plan", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CFrameWnd::rectDefault, main));
        main->MDIActivate(frame);
        // As in the fixture, the first command opens the preview, and only its own print button
        // starts the job.
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
        AcceptingPrintDialog dialog;
        main->SendMessage(WM_COMMAND, ID_PREVIEW_PRINT, 0);
        EXPECT_EQ(frame->m_nPageColumns * frame->m_nPageRows, 8);
        main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    SetDefaultPrintDevice(nullptr);
    std::ifstream in(dir / "plan.pdf", std::ios::binary);
    std::stringstream pdf;
    pdf << in.rdbuf();
    // The file has been read into memory, so the directory can go; the process leaves it first.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    // The match keeps iterators into the searched string, so the text needs a name that lives as
    // long as the match.
    const std::string text = pdf.str();
    std::smatch count;
    // Looks first for the page count inside the page tree entry. If the count stands before the
    // type there, the second pattern takes the first count found anywhere.
    ASSERT_TRUE(std::regex_search(text, count, std::regex("/Type\\s*/Pages[^>]*/Count\\s+(\\d+)")) ||
                std::regex_search(text, count, std::regex("/Count\\s+(\\d+)")))
        << "no page tree in " << text.size() << " bytes";
    EXPECT_EQ(std::stoi(count[1]), 8);
}
