// The precedence frame: its title block as tall as a node box needs, strips
// of whole box rows starting half a row gap down, fitting by the column
// spacing, the sample box of its legend and its printed pages.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "diagrams/ColumnSpacingFit.h"
#include "diagrams/PertFrame.h"
#include "model/ActiveBox.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/RecordingDC.h"
#include "platform/ui/WinApp.h"
#include "tests/diagrams/PertFixture.h"
#include "viewkit/PertPageSetupDlgArgs.h"

namespace perttest {
namespace {

class PertFrameTest : public PertFixture {
protected:
    ~PertFrameTest() override
    {
        if (main != nullptr && main->m_hWnd)
            main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }

    CPertFrame* OpenFrame()
    {
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 900}))
            return nullptr;
        app.m_pMainWnd = main;
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        context.m_pNewViewClass = RUNTIME_CLASS(CPertView);
        pert = new CPertFrame;
        if (!pert->Create(nullptr, "pert", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CFrameWnd::rectDefault, main,
                          &context)) {
            pert = nullptr;
            return nullptr;
        }
        main->MDIActivate(pert);
        pert->InitialUpdateFrame(&doc, TRUE);
        view = pert->GetPertView();
        return view != nullptr ? pert : nullptr;
    }
    CActiveBox& Template() { return *Project().m_arrBoxTemplates.GetAt(Settings().m_nTemplateIndex); }
    CPertPrintSetting& Setting() { return Project().m_pertPrintSetting; }

    // A chain of works on one row and loose works below it, so that the
    // sheet is wide and several rows high.
    void BuildSheet(int nChain, int nLoose)
    {
        builder.Add("c0", 2);
        for (int i = 1; i < nChain; ++i)
            builder.Add("c" + std::to_string(i), 2, {{"c" + std::to_string(i - 1)}});
        for (int i = 0; i < nLoose; ++i)
            builder.Add("l" + std::to_string(i), 2);
    }

    CWinApp app{"Velkory"};
    CMDIFrameWnd* main = nullptr;
    CPertFrame* pert = nullptr;
};

TEST_F(PertFrameTest, TheTitleBlockIsAtLeastAsTallAsANodeBoxNeeds)
{
    BuildSheet(3, 2);
    ASSERT_NE(OpenFrame(), nullptr);
    pert->m_rectMarginLP = CRect(0, 0, 1000, 700);
    Setting().m_title.m_nBriefPlace = 2;
    Setting().m_title.m_bPageNumbers = FALSE;
    Setting().m_title.m_bPrintTitle = FALSE;
    Setting().m_bBorderEveryPage = TRUE;
    const int b = Project().m_planSetting.GetFrameWidth();
    for (const auto& [height, block] : {std::pair{50, 80}, std::pair{90, 108}, std::pair{62, 80}, std::pair{63, 81}}) {
        Template().SetSize(101, height);
        EXPECT_EQ(pert->ComputeTitleBlockHeight(), block) << height;
        int rows = 0;
        pert->Paginate(&rows);
        EXPECT_EQ(pert->m_nTitleBlockHeight, block) << height;
        ASSERT_FALSE(pert->GetPages().empty());
        // Every page gives up the block at its bottom.
        EXPECT_EQ(pert->GetPages()[0].rcPage.bottom, 700 - b - block) << height;
    }
}

TEST_F(PertFrameTest, StripsStartHalfARowGapDownLessTwoAndTakeWholeRows)
{
    BuildSheet(2, 14);
    ASSERT_NE(OpenFrame(), nullptr);
    pert->m_rectMarginLP = CRect(0, 0, 1000, 700);
    Setting().m_title.m_nBriefPlace = 1;
    for (const auto& [gap, lead] : {std::pair{30, 13}, std::pair{3, -1}, std::pair{31, 13}}) {
        Settings().m_nRowSpacing = gap;
        doc.UpdateAllViews(nullptr, 0, nullptr);
        const int pitch = view->GetRowPitch();
        ASSERT_EQ(pitch, 76 + gap);
        int rows = 0;
        pert->Paginate(&rows);
        ASSERT_GT(rows, 1) << gap;
        const std::vector<CPertPageRec>& pages = pert->GetPages();
        const int firstRows = (pages[0].nStripHeight - lead) / pitch;
        EXPECT_GT(firstRows, 0) << gap;
        EXPECT_EQ(pages[0].nStripHeight, lead + firstRows * pitch) << gap;
        // Later strips take whole rows; a last page row that only carries
        // the sheet's end holds the lead alone.
        int covered = pages[0].nStripHeight;
        for (std::size_t i = 1; i < pages.size(); ++i) {
            const bool leadOnly = i + 1 == pages.size() && pages[i].nStripHeight == lead;
            EXPECT_TRUE(leadOnly || pages[i].nStripHeight % pitch == 0) << gap << " page row " << i;
            covered += pages[i].nStripHeight;
        }
        EXPECT_GE(covered, view->GetDrawingSize().cy) << gap;
    }
}

// The fitting as the steps describe it, one pixel of spacing at a time:
// the reference the arithmetic search must meet.
int FitByLoop(const CColumnSpacingFit& fit, int spacing)
{
    long long s = spacing;
    const auto set = [&](long long n) {
        s = n > 20 ? n : 20;
        return n > 20;
    };
    const auto free = [&] { return fit.nTarget - fit.WidthAt(s); };
    const long long d = free();
    if (d > 20 && d < 30)
        return spacing;
    if (d <= 0) {
        set(s - 1);
        while (free() <= 10 && set(s - 1)) {
        }
    } else {
        set(s + 1);
        while (free() >= 30 && set(s + 1)) {
        }
        while (free() > 20 && set(s + 1)) {
        }
    }
    return static_cast<int>(s);
}

TEST(ColumnSpacingFit, MeetsTheStepByStepFittingEverywhere)
{
    int checked = 0;
    for (long long levels : {0, 1, 2, 5, 13}) {
        for (int spacing : {20, 21, 30, 45, 200}) {
            for (long long target = 0; target < 4000; target += 7) {
                CColumnSpacingFit fit;
                fit.nTarget = target;
                fit.nLevels = levels;
                fit.nBoxWidth = 101;
                ASSERT_EQ(fit.Fit(spacing), FitByLoop(fit, spacing))
                    << "levels " << levels << " spacing " << spacing << " target " << target;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10000);
    // The named cases: 25 free leaves the spacing, 35 free widens until at
    // most 20 are free, too wide narrows until more than 10 are free.
    CColumnSpacingFit fit;
    fit.nLevels = 3;
    fit.nBoxWidth = 101;
    fit.nTarget = fit.WidthAt(30) + 25;
    EXPECT_EQ(fit.Fit(30), 30);
    fit.nTarget = fit.WidthAt(30) + 35;
    EXPECT_EQ(fit.Fit(30), 34); // 4 narrower a step: 31, 27, 23, then 19 free
    fit.nTarget = fit.WidthAt(30) - 1;
    EXPECT_EQ(fit.Fit(30), 27);
    // A huge page count finds its spacing at once.
    fit.nTarget = 4000000000000LL;
    EXPECT_EQ(fit.Fit(30), 2147483647);
}

TEST_F(PertFrameTest, FittingChangesTheColumnSpacingForGood)
{
    BuildSheet(8, 0);
    ASSERT_NE(OpenFrame(), nullptr);
    const int width = view->GetDrawingSize().cx;
    ASSERT_EQ(width, 30 + 8 * 151);
    pert->BeginPrintMode();
    pert->m_nPageWidth = 1000;
    pert->FitToPages(1);
    const int spacing = Settings().GetColumnSpacing();
    EXPECT_LT(spacing, 30);
    // The view follows, and the sheet now fits with more than 10 pixels
    // free, or the spacing is at its floor.
    EXPECT_EQ(view->GetDrawingSize().cx, spacing + 8 * (121 + spacing));
    EXPECT_TRUE(1000 - view->GetDrawingSize().cx > 10 || spacing == 20);
    pert->EndPrintMode();
    EXPECT_EQ(Settings().GetColumnSpacing(), spacing);
    // Four pages: wider.
    pert->FitToPages(4);
    EXPECT_GT(Settings().GetColumnSpacing(), 30);
    const int d = 4000 - view->GetDrawingSize().cx;
    EXPECT_GE(d, 20 - 8);
    EXPECT_LE(d, 20);
}

TEST_F(PertFrameTest, TheLegendShowsASampleOfTheTemplateWithFieldCaptions)
{
    BuildSheet(2, 1);
    ASSERT_NE(OpenFrame(), nullptr);
    CRecordingDC dc;
    dc.SetTextMetricsForTest(6, 12, 12, 10);
    pert->DrawPicture(&dc);
    const std::vector<std::string> texts = dc.FindCalls("DrawText(");
    const auto shows = [&](const std::string& text) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& call) { return call.find("\"" + text + "\"") != std::string::npos; });
    };
    EXPECT_TRUE(shows(Text(CString("图框示例"))));
    // Every cell's caption, and no work's text.
    const CDataCellArray& cells = Template().GetCells();
    ASSERT_GT(cells.GetSize(), 0);
    int captions = 0;
    for (INT_PTR i = 0; i < cells.GetSize(); ++i) {
        const CDataCell& cell = *cells.GetAt(i);
        if (cell.GetField() == 39)
            continue;
        EXPECT_TRUE(shows(Text(Project().GetFieldName(cell.GetField(), cell.GetFieldIndex())))) << i;
        ++captions;
    }
    EXPECT_GT(captions, 0);
}

TEST_F(PertFrameTest, APrintedPageShowsItsStripOfTheDiagram)
{
    BuildSheet(12, 10);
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
    pert->OnBeginPrinting(&printerDC, &info, &columns, &rows);
    EXPECT_GT(columns, 1);
    EXPECT_GT(rows, 1);
    EXPECT_EQ(info.GetMaxPage(), static_cast<UINT>(rows * columns));
    // Each page draws the view with its drawing's origin moved to the
    // strip's top, left by the page columns before it: page 1 shows c0's
    // box from (30, 30) of the drawing, page 2 the next page width.
    const int top = pert->GetPages()[0].nTopOffset;
    const CPoint c0 = Centre("c0");
    ASSERT_EQ(c0, CPoint(80, 68));
    for (UINT number : {1u, 2u}) {
        CRecordingDC page;
        page.SetPrinter(600, 600, 4000, 4000);
        info.m_nCurPage = number;
        info.m_rectDraw = CRect(0, 0, 640, 640);
        pert->OnPrint(&page, &info);
        const std::vector<std::string> calls = page.GetCalls();
        const std::string origin = "SetWindowOrg(" + std::to_string((number - 1) * pert->m_nPageWidth) + "," +
                                   std::to_string(-top) + ")";
        const auto shifted = std::find(calls.begin(), calls.end(), origin);
        ASSERT_NE(shifted, calls.end()) << origin;
        if (number == 1) {
            EXPECT_NE(std::find(shifted, calls.end(), "Rectangle(21,30,31,106)"), calls.end());
        }
    }
}

TEST_F(PertFrameTest, PageSetupRunsItsDialogOnThePrintSettings)
{
    BuildSheet(2, 0);
    ASSERT_NE(OpenFrame(), nullptr);
    ScriptedDialogs dialogs;
    CPertPrintSetting* handed = nullptr;
    dialogs.On(IDD_PERT_PAGE_SETUP, [&](CDialogArgs& args) -> INT_PTR {
        handed = static_cast<CPertPageSetupDlgArgs&>(args).m_pSetting;
        return IDCANCEL;
    });
    pert->PageSetup();
    EXPECT_EQ(dialogs.CountRuns(IDD_PERT_PAGE_SETUP), 1);
    EXPECT_EQ(handed, &Setting());
}

} // namespace
} // namespace perttest

namespace perttest {
namespace {

TEST_F(PertFrameTest, ThePictureHoldsTheDiagramTitleAndTitleBlock)
{
    BuildSheet(12, 8);
    ASSERT_NE(OpenFrame(), nullptr);
    const int b = Project().m_planSetting.GetFrameWidth();
    const int titleHeight = std::abs(Setting().m_title.m_lfTitle.lfHeight) + 10;
    struct Case {
        const char* name;
        const char* text;
        int templateHeight;
        int block;
        int titleHeight;
    };
    const std::vector<Case> cases = {
        {"a block of 80", "", 50, 80, 0},
        {"a block of 94", "", 76, 94, 0},
        {"a title", "单代号网络图", 76, 94, titleHeight},
    };
    for (const Case& c : cases) {
        Setting().m_title.m_strTitle = c.text;
        Template().SetSize(101, c.templateHeight);
        doc.UpdateAllViews(nullptr, 0, nullptr);
        const CSize drawing = view->GetDrawingSize();
        ASSERT_GT(drawing.cy, 900) << c.name;
        EXPECT_EQ(pert->GetPictureSize(), CSize(drawing.cx - 10 + 2 * b, drawing.cy + c.titleHeight + c.block)) << c.name;
    }
}

} // namespace
} // namespace perttest
