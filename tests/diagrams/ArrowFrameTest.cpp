// The logic arrow frame: fitting the sheet to pages across by the logic
// line length, the page grid it leaves, the whole picture with its legend,
// a printed page's strip and the page setup's dialog.

#include <algorithm>
#include <string>
#include <vector>

#include "diagrams/ArrowFrame.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/WinApp.h"
#include "tests/diagrams/ArrowViewFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "viewkit/ArrowPageSetupDlgArgs.h"

namespace arrowviewtest {
namespace {

// Opens a CArrowFrame inside a real main window on the fixture's document. The application object
// is a member, so it exists before OpenFrame sets its m_pMainWnd and is still there when the
// destructor body closes the window.
class ArrowFrameTest : public ArrowViewFixture {
protected:
    ~ArrowFrameTest() override
    {
        // The arrow frame is a child of the main window and goes down with it, so it is not
        // destroyed separately.
        if (main != nullptr && main->m_hWnd)
            main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }

    // Returns null when a window cannot be created or no view appears, so tests assert on the
    // result before using arrow or view. The order counts: the main window has to exist as the
    // parent, and Create builds the view named in the context, which GetArrowView can then find.
    CArrowFrame* OpenFrame()
    {
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 900}))
            return nullptr;
        app.m_pMainWnd = main;
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        context.m_pNewViewClass = RUNTIME_CLASS(CArrowView);
        arrow = new CArrowFrame;
        if (!arrow->Create(nullptr, "arrow", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CFrameWnd::rectDefault, main,
                           &context)) {
            arrow = nullptr;
            return nullptr;
        }
        main->MDIActivate(arrow);
        arrow->InitialUpdateFrame(&doc, TRUE);
        view = arrow->GetArrowView();
        return view != nullptr ? arrow : nullptr;
    }
    CArrowPrintSetting& Setting() { return Project().m_arrowPrintSetting; }
    // A chain of works: its nodes stand at levels 0 to n.
    void BuildChain(int n)
    {
        EditingBuilder::Bulk bulk(Project());
        builder.Add("c0", 2);
        // Work i names work i - 1 as its predecessor, so n works form one path through n + 1
        // nodes.
        for (int i = 1; i < n; ++i)
            builder.Add("c" + std::to_string(i), 2, {{"c" + std::to_string(i - 1)}});
    }

    CWinApp app{"Velkory"};
    CMDIFrameWnd* main = nullptr;
    CArrowFrame* arrow = nullptr;
};

TEST_F(ArrowFrameTest, FittingChangesTheLineLengthForGood)
{
    BuildChain(49); // levels 0 to 49
    ASSERT_NE(OpenFrame(), nullptr);
    Arrows().SetLogicLineLength(50);
    doc.UpdateAllViews(nullptr);
    // Fifty levels of 50 pixels each.
    ASSERT_EQ(view->GetDrawingSize().cx, 2500);
    arrow->BeginPrintMode();
    arrow->m_rectMarginLP = CRect(0, 0, 992, 700);
    // With no border on each page the full margin width of 992 is the page width, and three pages
    // hold 3 * 992 = 2976, which is 476 more than the drawing.
    Setting().m_bBorderEveryPage = FALSE;
    int columns = 0;
    arrow->CountPageColumns(&columns);
    ASSERT_EQ(arrow->m_nPageWidth, 992);
    // 476 free: one longer at a time while 30 or more are free (59: 26
    // free), then while more than 20 are: 60, 24 past the target.
    arrow->FitToPages(3);
    EXPECT_EQ(Arrows().GetLogicLineLength(), 60);
    EXPECT_EQ(view->GetDrawingSize().cx, 3000);
    EXPECT_EQ(view->GetScrollLimit(SB_HORZ), 3000) << "the view follows the new width";
    arrow->CountPageColumns(&columns);
    // At 3000 the drawing is 24 wider than three pages, so counting again gives a fourth column
    // although three were asked for.
    EXPECT_EQ(columns, 4);
    arrow->EndPrintMode();
    EXPECT_EQ(Arrows().GetLogicLineLength(), 60);

    // Fifty columns on pages 992 or 987 wide.
    struct Case {
        const char* name;
        int start;
        int pageWidth;
        int pages;
        int length;
    };
    // The totals are 50 * length against pages * width. From 61 the drawing is 3050 against 2976;
    // 60 is still 24 too wide, and 59 leaves 26 free. On one page even 20 gives 1000 against 992,
    // but the length goes no lower. With pages of 987 the target is 2961, and the step from 59 to
    // 60 ends 39 past it.
    const std::vector<Case> cases = {
        {"25 free: nothing changes", 59, 992, 3, 59},
        {"too wide: shorter until 11 or more are free", 61, 992, 3, 59},
        {"far too wide: down to the least length", 100, 992, 1, 20},
        {"11 free: still one step longer, past the target", 59, 987, 3, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrows().SetLogicLineLength(c.start);
        // The page width is set directly, so margins and printer play no part in these cases.
        arrow->m_nPageWidth = c.pageWidth;
        arrow->FitToPages(c.pages);
        EXPECT_EQ(Arrows().GetLogicLineLength(), c.length);
        EXPECT_EQ(view->GetDrawingSize().cx, 50 * c.length);
    }
}

TEST_F(ArrowFrameTest, ThePictureHoldsTheDiagramTitleAndAFourRowLegend)
{
    BuildChain(12);
    ASSERT_NE(OpenFrame(), nullptr);
    const int b = Project().m_planSetting.GetFrameWidth();
    const int s = Arrows().GetLayerSpacing();
    CRect client;
    view->GetClientRect(&client);
    struct Case {
        const char* name;
        const char* title;
        int length;
    };
    // Thirteen levels at 100 make 1300, more than the 1000 wide main window, so the drawing
    // decides the width. At 20 they make 260 and the client width takes over.
    for (const Case& c : {Case{"titled, wider than the window", "办公楼网络图", 100}, Case{"untitled, narrow", "", 20}}) {
        SCOPED_TRACE(c.name);
        Setting().m_title.m_strTitle = c.title;
        Arrows().SetLogicLineLength(c.length);
        doc.UpdateAllViews(nullptr);
        const CSize d = view->GetDrawingSize();
        // A font height may be negative, hence the absolute value. An empty title takes no room at
        // all, not even the 10 of spacing.
        const int titleHeight = *c.title ? std::abs(Setting().m_title.m_lfTitle.lfHeight) + 10 : 0;
        EXPECT_EQ(arrow->GetPictureSize(), CSize(std::max<int>(d.cx + 50 + 2 * b, client.Width()),
                                                 std::max<int>(d.cy + titleHeight + 80 + s, client.Height())));
    }
    // The loop leaves its last case in force, so this picture is the untitled one at line length
    // 20.
    CRecordingDC dc;
    dc.SetTextMetricsForTest(6, 12, 12, 10);
    arrow->DrawPicture(&dc);
    const std::vector<std::string> texts = dc.FindCalls("DrawText(");
    const auto shows = [&](const char* text) {
        // The quotes belong to the search text, so a legend row counts when it is drawn as a whole
        // string and not as part of a longer one.
        const std::string quoted = "\"" + Text(CString(text)) + "\"";
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& call) { return call.find(quoted) != std::string::npos; });
    };
    for (const char* row : {"关键工作", "一般工作", "辅助工作", "关系线"})
        EXPECT_TRUE(shows(row)) << row;
    EXPECT_FALSE(shows("自由时差"));
}

TEST_F(ArrowFrameTest, APrintedPageShowsItsStripAndTheLastRowEndsWithALine)
{
    BuildChain(30);
    for (int i = 0; i < 14; ++i)
        builder.Add("l" + std::to_string(i), 2);
    ASSERT_NE(OpenFrame(), nullptr);
    FakePrinterSetup setup;
    setup.dpiX = setup.dpiY = 600;
    setup.paperWidth = 4000;
    setup.paperHeight = 4000;
    setup.offsetX = setup.offsetY = 60;
    CFakePrinter printer(setup);
    CDC printerDC;
    printerDC.Attach(printer.CreatePrinterDC());
    CPrintInfo info;
    int columns = 0;
    int rows = 0;
    Setting().m_nFitPagesWide = 0;
    arrow->OnBeginPrinting(&printerDC, &info, &columns, &rows);
    ASSERT_GT(columns, 1);
    ASSERT_GT(rows, 1);
    EXPECT_EQ(info.GetMaxPage(), static_cast<UINT>(rows * columns));
    const std::vector<CScaleArrowPageRec>& pages = arrow->GetPages();
    // The first strip ends half a layer spacing past a whole number of layers, so the break falls
    // between two rows and not on one.
    EXPECT_EQ(pages[0].nStripHeight % Arrows().GetLayerSpacing(), Arrows().GetLayerSpacing() / 2);
    struct Case {
        const char* name;
        int row;
        int column;
    };
    for (const Case& c : {Case{"first page", 0, 0}, Case{"second column", 0, 1}, Case{"last row", rows - 1, 1}}) {
        SCOPED_TRACE(c.name);
        CRecordingDC page;
        page.SetPrinter(600, 600, 4000, 4000);
        // Pages count from 1, across a row before going down: with 3 columns, row 1 and column 1
        // give page 5.
        info.m_nCurPage = static_cast<UINT>(c.row * columns + c.column + 1);
        info.m_rectDraw = CRect(0, 0, 640, 640);
        arrow->OnPrint(&page, &info);
        const std::vector<std::string> calls = page.GetCalls();
        // The strips can differ in height, so the start of a row is the sum of the strips above it
        // and not a multiple of one height.
        int above = 0;
        for (int r = 0; r < c.row; ++r)
            above += pages[static_cast<size_t>(r)].nStripHeight;
        const CScaleArrowPageRec& strip = pages[static_cast<size_t>(c.row)];
        const std::string origin = "SetWindowOrg(" + std::to_string(c.column * arrow->m_nPageWidth) + "," +
                                   std::to_string(above - strip.nTopOffset) + ")";
        EXPECT_NE(std::find(calls.begin(), calls.end(), origin), calls.end()) << origin;
        const int bottom = strip.nTopOffset + strip.nStripHeight + 1;
        const auto line = std::find(calls.begin(), calls.end(), "SelectObject(Pen(0,1,RGB(0,0,0)))");
        // The closing line is known by a black pen followed directly by a MoveTo at the strip's
        // lower edge. The bound on line + 2 keeps the look at the next call inside the list.
        const bool ruled = line != calls.end() && line + 2 < calls.end() &&
                           (line + 1)->rfind("MoveTo(", 0) == 0 &&
                           (line + 1)->find("," + std::to_string(bottom) + ")") != std::string::npos;
        // Pages of earlier rows have no closing line, because the drawing goes on below them.
        EXPECT_EQ(ruled, c.row == rows - 1);
    }
}

TEST_F(ArrowFrameTest, PageSetupRunsItsDialogOnThePrintSettings)
{
    BuildChain(2);
    ASSERT_NE(OpenFrame(), nullptr);
    ScriptedDialogs dialogs;
    CArrowPrintSetting* handed = nullptr;
    // The cast holds because this handler is registered for the arrow page setup dialog alone. It
    // keeps the pointer it was given, so the test can tell the project's own setting from a copy,
    // and it cancels so that nothing is changed.
    dialogs.On(IDD_ARROW_PAGE_SETUP, [&](CDialogArgs& args) -> INT_PTR {
        handed = static_cast<CArrowPageSetupDlgArgs&>(args).m_pSetting;
        return IDCANCEL;
    });
    arrow->PageSetup();
    EXPECT_EQ(dialogs.CountRuns(IDD_ARROW_PAGE_SETUP), 1);
    EXPECT_EQ(handed, &Setting());
}

} // namespace
} // namespace arrowviewtest
