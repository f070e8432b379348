// The flow dialogs (parameters 290, durations 294) and the flow sequence
// the views run through them.

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/FlowDurationDlg.h"
#include "dialogs/FlowLayoutPictures.h"
#include "dialogs/FlowParamDlg.h"
#include "dialogs/RelationSequences.h"
#include "platform/ui/ResourceImages.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

using dialogtest::Project;
using dialogtest::Text;

constexpr int IDC_SECTIONS = 1368;
constexpr int IDC_LAYERS = 1369;
constexpr int IDC_UNDULATION = 1366;
constexpr int IDC_GRID = 1378;
constexpr int IDC_DURATION = 1381;
constexpr int IDC_CONFIRM = 1387;

TEST(FlowParamDlg, OpensOnOneSectionOneLayerDownwardsWithNumberedNames)
{
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        EXPECT_EQ(Text(d, IDC_SECTIONS), CString("1"));
        EXPECT_EQ(Text(d, IDC_LAYERS), CString("1"));
        EXPECT_EQ(Text(d, IDC_UNDULATION), CString("0"));
        EXPECT_EQ(d.IsDlgButtonChecked(1373), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(1374), 1u) << "向下";
        EXPECT_EQ(d.IsDlgButtonChecked(1375), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(1376), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(1377), 1u) << "工作名自动带层段号";
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(1375))->GetBitmapId(), IDB_FLOW_BY_SECTION);
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(1376))->GetBitmapId(), IDB_FLOW_BY_PROCESS);
        d.PressEscape();
    });
    CFlowParamDlg dialog;
    EXPECT_EQ(dialog.m_nDirection, -1);
    EXPECT_EQ(dialog.m_nLayout, -1);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The two layout pictures are drawn by the program.
    EXPECT_EQ(AfxImageSize(ImageKind::Bitmap, IDB_FLOW_BY_SECTION), CSize(64, 40));
    EXPECT_TRUE(AfxHasImage(ImageKind::Bitmap, IDB_FLOW_BY_PROCESS));
}

TEST(FlowParamDlg, UndulationMayNotExceedTheLayers)
{
    ScriptedMessageBox box;
    bool stayed = false;
    CScriptedDialogRunner runner;
    runner.Then([&](CDialog& d) {
        d.TypeInto(IDC_SECTIONS, "3");
        d.TypeInto(IDC_LAYERS, "2");
        d.TypeInto(IDC_UNDULATION, "3");
        d.ClickButton(IDOK);
        stayed = !d.IsEnding();
        d.TypeInto(IDC_UNDULATION, "2");
        d.ClickButton(1373);
        d.ClickButton(1376);
        d.ClickButton(1377);
        d.ClickButton(IDOK);
    });
    CFlowParamDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(box.GetTexts(), std::vector<CString>{"起伏不能大于层数！"});
    EXPECT_EQ(dialog.m_nSections, 3);
    EXPECT_EQ(dialog.m_nLayers, 2);
    EXPECT_EQ(dialog.m_nUndulation, 2);
    EXPECT_EQ(dialog.m_nDirection, 0);
    EXPECT_EQ(dialog.m_nLayout, 1);
    EXPECT_EQ(dialog.m_bNumberedNames, 0);
}

// A (4 units) then B (6 units), a chain of two processes.
struct Chain : Project {
    explicit Chain(int nTimeUnit = 1) : Project(nTimeUnit)
    {
        builder.Add("A", 4);
        builder.Add("B", 6, {{"A"}});
        works.Add(&W("A"));
        works.Add(&W("B"));
    }
    CWorkPtrArray works;
};

CFlexGrid& GridOf(CDialog& d) { return *static_cast<CFlexGrid*>(d.GetDlgItem(IDC_GRID)); }

TEST(FlowDurationDlg, ShowsSectionsByProcessesWithThePlannedDurations)
{
    Chain plan;
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        CFlexGrid& grid = GridOf(d);
        ASSERT_EQ(grid.GetRows(), 4);
        ASSERT_EQ(grid.GetCols(), 3);
        EXPECT_EQ(grid.GetTextMatrix(0, 0), CString("段数\\过程"));
        EXPECT_EQ(grid.GetTextMatrix(0, 1), CString("工作A"));
        EXPECT_EQ(grid.GetTextMatrix(0, 2), CString("工作B"));
        EXPECT_EQ(grid.GetTextMatrix(1, 0), CString("第1段"));
        EXPECT_EQ(grid.GetTextMatrix(3, 0), CString("第3段"));
        EXPECT_EQ(grid.GetTextMatrix(2, 1), CString("       4"));
        EXPECT_EQ(grid.GetTextMatrix(3, 2), CString("       6"));
        EXPECT_EQ(grid.GetRow(), 1);
        EXPECT_EQ(grid.GetCol(), 1);
        EXPECT_EQ(grid.GetCellBackColor(), 0x800000u);
        EXPECT_EQ(Text(d, IDC_DURATION), CString("4"));
        d.PressEscape();
    });
    CFlowDurationDlg dialog(&plan.project, plan.works, 3);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "Esc on the grid cancels";
}

TEST(FlowDurationDlg, ConfirmingAsksFirstAndGivesOneWordPerCellSectionBySection)
{
    ScriptedMessageBox box;
    box.Answer(IDNO);
    box.Answer(IDYES);
    Chain plan;
    bool stayedOnNo = false;
    CScriptedDialogRunner runner;
    runner.Then([&](CDialog& d) {
        CFlexGrid& grid = GridOf(d);
        // Esc in the edit puts the cell back and gives the grid the focus.
        d.TypeInto(IDC_DURATION, "99");
        d.PressEscape();
        EXPECT_FALSE(d.IsEnding());
        EXPECT_EQ(Text(d, IDC_DURATION), CString("4"));
        EXPECT_EQ(CWnd::GetFocus(), &grid);
        // A cell edited: the edit commits when it loses the focus.
        grid.ClickCell(2, 2);
        EXPECT_EQ(Text(d, IDC_DURATION), CString("6"));
        d.TypeInto(IDC_DURATION, "8");
        grid.SetFocus();
        EXPECT_EQ(grid.GetTextMatrix(2, 2), CString("8"));
        // Enter in the edit commits and stays.
        grid.ClickCell(3, 1);
        d.TypeInto(IDC_DURATION, "5");
        d.PressEnter();
        EXPECT_FALSE(d.IsEnding());
        EXPECT_EQ(grid.GetTextMatrix(3, 1), CString("5"));
        d.ClickButton(IDC_CONFIRM);
        stayedOnNo = !d.IsEnding();
        d.ClickButton(IDC_CONFIRM);
    });
    CFlowDurationDlg dialog(&plan.project, plan.works, 3);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayedOnNo);
    EXPECT_EQ(box.GetTexts(), (std::vector<CString>{"确认流水时长设置完成吗？", "确认流水时长设置完成吗？"}));
    std::vector<WORD> words;
    for (INT_PTR i = 0; i < dialog.m_arrDurations.GetSize(); ++i)
        words.push_back(dialog.m_arrDurations[i]);
    EXPECT_EQ(words, (std::vector<WORD>{4, 6, 4, 8, 5, 6}));
}

TEST(FlowDurationDlg, EveryCellMustBeAWholeNumberThatFitsSixteenBits)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"65535", true}, {"1", true}, {"65536", false}, {"0", false}, {"70000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedMessageBox box;
        box.Answer(IDYES);
        Chain plan;
        long row = -1, col = -1;
        CScriptedDialogRunner runner;
        runner.Then([&](CDialog& d) {
            CFlexGrid& grid = GridOf(d);
            grid.ClickCell(2, 2);
            d.TypeInto(IDC_DURATION, c.typed);
            grid.ClickCell(1, 1);
            d.ClickButton(IDC_CONFIRM);
            row = grid.GetRow();
            col = grid.GetCol();
            if (!d.IsEnding())
                d.ClickButton(1384);
        });
        CFlowDurationDlg dialog(&plan.project, plan.works, 2);
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_arrDurations[3], static_cast<WORD>(std::atoi(c.typed)));
            continue;
        }
        EXPECT_EQ(box.GetTexts(), std::vector<CString>{"请输入一个介于 1 和 65535 之间的整数。"});
        EXPECT_EQ(row, 2);
        EXPECT_EQ(col, 2) << "the refused cell is selected";
    }
}

TEST(FlowSequence, OneSectionOfOneLayerCreatesNothingAndTwoSectionsCreateTheSegments)
{
    {
        Chain plan;
        const std::vector<BYTE> before = plan.Bytes();
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) { d.ClickButton(IDOK); });
        EXPECT_FALSE(CreateFlowWorkByDialog(nullptr, plan.project, plan.works));
        EXPECT_EQ(runner.GetShown(), std::vector<UINT>{290});
        EXPECT_EQ(plan.Bytes(), before);
    }
    {
        ScriptedMessageBox box;
        box.Answer(IDYES);
        Chain plan;
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) {
            d.TypeInto(IDC_SECTIONS, "2");
            d.ClickButton(IDOK);
        });
        runner.Then([](CDialog& d) {
            CFlexGrid& grid = GridOf(d);
            grid.ClickCell(2, 1);
            d.TypeInto(IDC_DURATION, "3");
            grid.ClickCell(2, 2);
            d.TypeInto(IDC_DURATION, "9");
            grid.SetFocus();
            d.ClickButton(IDC_CONFIRM);
        });
        EXPECT_TRUE(CreateFlowWorkByDialog(nullptr, plan.project, plan.works));
        EXPECT_EQ(runner.GetShown(), (std::vector<UINT>{290, 294}));
        EXPECT_EQ(plan.project.m_mapWorks.GetCount(), 4);
        // The second section's works take the durations entered for it.
        std::vector<double> durations;
        POSITION pos = plan.project.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            plan.project.m_mapWorks.GetNextAssoc(pos, code, work);
            durations.push_back(work->m_time.m_spanPlanDuration.GetTotalDays());
        }
        std::sort(durations.begin(), durations.end());
        EXPECT_EQ(durations, (std::vector<double>{3, 4, 6, 9}));
    }
}

TEST(FlowSequence, ASelectionThatIsNoChainIsRefused)
{
    ScriptedMessageBox box;
    Project plan;
    plan.builder.Add("A", 4);
    plan.builder.Add("B", 6);
    CWorkPtrArray works;
    works.Add(&plan.W("A"));
    works.Add(&plan.W("B"));
    CScriptedDialogRunner runner;
    EXPECT_FALSE(CreateFlowWorkByDialog(nullptr, plan.project, works));
    EXPECT_TRUE(runner.GetShown().empty());
    EXPECT_EQ(box.GetTexts(), std::vector<CString>{"对不起，该选择不能做为流水基段！"});
}

} // namespace
