// The grid editing strip and the row check on a small list dialog of the
// test's own: three columns (a name typed, a type chosen, a span in the
// project's unit), 增加 and 删除 with 确认 and 取消 standing in while the
// name is typed, and the row check before OK closes it.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "dialogs/GridEditStrip.h"
#include "dialogs/GridRowCheck.h"
#include "dialogs/SpanInUnit.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

constexpr UINT IDD_LIST = 2100;
constexpr int IDC_GRID = 2101;
constexpr int IDC_NAME = 2102;
constexpr int IDC_TYPE = 2103;
constexpr int IDC_SPAN = 2104;
constexpr int IDC_ADD = 2105;
constexpr int IDC_DELETE = 2106;
constexpr int IDC_CONFIRM = 2107;
constexpr int IDC_CANCEL_EDIT = 2108;

struct Element {
    CString name;
    CString type;
    COleDateTimeSpan span;
};

void RegisterListTemplate()
{
    using namespace dlg;
    AfxRegisterDialogTemplate(IDD_LIST, Dialog("列表", {
        Edit(IDC_NAME).At(0, 0),
        Combo(IDC_TYPE).Hidden().At(0, 1),
        Row({Edit(IDC_SPAN).Style(ES_NUMBER).Hidden(), Spin(2109).Hidden()}).At(0, 2),
        Button(IDC_ADD, "增加").At(0, 3),
        Button(IDC_DELETE, "删除").At(0, 4),
        Button(IDC_CONFIRM, "确认").Hidden().At(0, 5),
        Button(IDC_CANCEL_EDIT, "取消").Hidden().At(0, 6),
        Grid(IDC_GRID).At(1, 0).Span(1, 7),
        ButtonRow(),
    }));
}

// A list dialog composed of the kit's strip and row check.
class CListDlg : public CDialog {
public:
    CListDlg(std::vector<Element>& elements, int nTimeUnit)
        : CDialog(IDD_LIST), m_elements(elements), m_nTimeUnit(nTimeUnit)
    {
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
        type->AddString("FS");
        type->AddString("SS");
        m_grid = static_cast<CFlexGrid*>(GetDlgItem(IDC_GRID));
        m_grid->SetCols(3);
        m_strip.Attach(*this, *m_grid);
        m_strip.SetEditor(0, *GetDlgItem(IDC_NAME));
        m_strip.SetEditor(1, *type);
        m_strip.SetEditor(2, *GetDlgItem(IDC_SPAN));
        m_strip.SetListButtons(GetDlgItem(IDC_ADD), GetDlgItem(IDC_DELETE), "删除这一行吗？");
        m_strip.SetConfirmButtons(GetDlgItem(IDC_CONFIRM), GetDlgItem(IDC_CANCEL_EDIT));
        m_strip.Fill = [this] {
            m_grid->SetRows(static_cast<long>(m_elements.size()) + 1);
            m_grid->SetTextMatrix(0, 0, "名称");
            m_grid->SetTextMatrix(0, 1, "类型");
            m_grid->SetTextMatrix(0, 2, "时长");
            for (std::size_t i = 0; i < m_elements.size(); ++i) {
                const auto row = static_cast<long>(i + 1);
                m_grid->SetTextMatrix(row, 0, m_elements[i].name);
                m_grid->SetTextMatrix(row, 1, m_elements[i].type);
                CString span;
                span.Format("%d", SpanToUnits(m_elements[i].span, m_nTimeUnit));
                m_grid->SetTextMatrix(row, 2, span);
            }
            return static_cast<long>(m_elements.size());
        };
        m_strip.Commit = [this](long nRow, long nCol, const CString& text) {
            Element& e = m_elements[static_cast<std::size_t>(nRow - 1)];
            if (nCol == 0)
                e.name = text;
            else if (nCol == 1)
                e.type = text;
            else
                e.span = UnitsToSpan(std::atoi(text), m_nTimeUnit);
        };
        m_strip.Append = [this] { m_elements.push_back(Element{}); };
        m_strip.Remove = [this](long nRow) { m_elements.erase(m_elements.begin() + (nRow - 1)); };
        m_strip.Arrange();
        m_strip.Refill();
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        return m_strip.OnCommand(wParam, lParam) || CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override
    {
        if (m_strip.OnEnter() || CheckGridRows(*m_grid, {0, 1}) != 0)
            return;
        EndDialog(IDOK);
    }

    void OnCancel() override
    {
        if (!m_strip.OnEscape())
            EndDialog(IDCANCEL);
    }

    std::vector<Element>& m_elements;
    int m_nTimeUnit;
    CFlexGrid* m_grid = nullptr;
    CGridEditStrip m_strip;
};

class GridEditStripTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterListTemplate(); }

    // Runs the dialog on the elements with the script.
    INT_PTR Run(std::vector<Element>& elements, CScriptedDialogRunner::Script script, int nTimeUnit = 1)
    {
        CScriptedDialogRunner runner;
        runner.Then(std::move(script));
        CListDlg dialog(elements, nTimeUnit);
        return dialog.DoModal();
    }

    ScriptedMessageBox messages;
};

CFlexGrid& GridOf(CDialog& d) { return *static_cast<CFlexGrid*>(d.GetDlgItem(IDC_GRID)); }

bool Shown(CDialog& d, int nID) { return (d.GetDlgItem(nID)->GetStyle() & WS_VISIBLE) != 0; }

TEST_F(GridEditStripTest, RefillMarksTheLastRowAndShowsItsFirstEditor)
{
    std::vector<Element> elements{{"a", "FS", 1.0}, {"b", "SS", 2.0}};
    Run(elements, [](CDialog& d) {
        CFlexGrid& grid = GridOf(d);
        EXPECT_EQ(grid.GetRows(), 3);
        EXPECT_EQ(grid.GetRow(), 2);
        EXPECT_EQ(grid.GetCol(), 0);
        EXPECT_EQ(grid.GetCellBackColor(), CGridEditStrip::kMarkBack);
        EXPECT_EQ(grid.GetCellForeColor(), CGridEditStrip::kMarkFore);
        EXPECT_EQ(CWnd::GetFocus(), &grid);
        EXPECT_TRUE(Shown(d, IDC_NAME));
        EXPECT_FALSE(Shown(d, IDC_TYPE));
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), CString("b"));
        // The editors share one place.
        CRect name, type;
        d.GetDlgItem(IDC_NAME)->GetWindowRect(&name);
        d.GetDlgItem(IDC_TYPE)->GetWindowRect(&type);
        EXPECT_EQ(name.TopLeft(), type.TopLeft());

        // A new current cell: the old one white again, the new one marked,
        // its column's editor shown and loaded.
        grid.ClickCell(1, 1);
        EXPECT_EQ(grid.GetCellBackColor(), CGridEditStrip::kMarkBack);
        EXPECT_EQ(grid.GetCellDrawBackColor(2, 0), RGB(255, 255, 255));
        EXPECT_EQ(grid.GetCellDrawForeColor(2, 0), RGB(0, 0, 0));
        EXPECT_TRUE(Shown(d, IDC_TYPE));
        EXPECT_FALSE(Shown(d, IDC_NAME));
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_TYPE))->GetCurSel(), 0);
        // A right-button press puts the focus on the shown editor.
        grid.ClickCell(1, 1, 2);
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_TYPE));
        d.PressEscape();
        d.PressEscape();
    });
}

TEST_F(GridEditStripTest, EnterInAnEditorCommitsAndTheDialogStaysOpen)
{
    std::vector<Element> elements{{"a", "FS", 1.0}};
    bool stayed = false;
    const INT_PTR result = Run(elements, [&](CDialog& d) {
        d.GotoDlgCtrl(d.GetDlgItem(IDC_NAME));
        // While the name is typed, 确认 and 取消 stand in for 增加 and 删除.
        EXPECT_TRUE(Shown(d, IDC_CONFIRM));
        EXPECT_FALSE(Shown(d, IDC_ADD));
        static_cast<CEdit*>(d.GetDlgItem(IDC_NAME))->TypeText("基础");
        SynthKeyDown(VK_RETURN);
        SynthKeyUp(VK_RETURN);
        stayed = !d.IsEnding();
        EXPECT_EQ(GridOf(d).GetTextMatrix(1, 0), CString("基础"));
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_GRID));
        EXPECT_TRUE(Shown(d, IDC_ADD));
        EXPECT_FALSE(Shown(d, IDC_CONFIRM));
        // Enter with the focus elsewhere closes.
        SynthKeyDown(VK_RETURN);
        SynthKeyUp(VK_RETURN);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(elements[0].name, CString("基础"));
}

TEST_F(GridEditStripTest, ConfirmTrimsCancelPutsTheCellBackAndEscAbandons)
{
    std::vector<Element> elements{{"a", "FS", 1.0}};
    Run(elements, [](CDialog& d) {
        auto* name = static_cast<CEdit*>(d.GetDlgItem(IDC_NAME));
        d.GotoDlgCtrl(name);
        name->TypeText("  b  ");
        d.ClickButton(IDC_CONFIRM);
        EXPECT_EQ(GridOf(d).GetTextMatrix(1, 0), CString("b"));
        d.GotoDlgCtrl(name);
        name->TypeText("c");
        // Losing the focus to the strip's cancel button commits nothing.
        d.GotoDlgCtrl(d.GetDlgItem(IDC_CANCEL_EDIT));
        d.ClickButton(IDC_CANCEL_EDIT);
        EXPECT_EQ(GridOf(d).GetTextMatrix(1, 0), CString("b"));
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), CString("b"));
        d.GotoDlgCtrl(name);
        name->TypeText("d");
        SynthKeyDown(VK_ESCAPE);
        SynthKeyUp(VK_ESCAPE);
        EXPECT_FALSE(d.IsEnding());
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), CString("b"));
        d.PressEscape();
    });
    EXPECT_EQ(elements[0].name, CString("b"));
}

TEST_F(GridEditStripTest, AComboCommitsItsChoiceAndAnEditCommitsWhenItLosesTheFocus)
{
    std::vector<Element> elements{{"a", "FS", 1.0}};
    Run(elements, [](CDialog& d) {
        CFlexGrid& grid = GridOf(d);
        grid.ClickCell(1, 1);
        d.ChooseItem(IDC_TYPE, 1);
        EXPECT_EQ(grid.GetTextMatrix(1, 1), CString("SS"));
        EXPECT_EQ(CWnd::GetFocus(), &grid);
        grid.ClickCell(1, 2);
        d.TypeInto(IDC_SPAN, "3");
        grid.SetFocus();
        EXPECT_EQ(grid.GetTextMatrix(1, 2), CString("3"));
        d.PressEscape();
    });
    EXPECT_EQ(elements[0].type, CString("SS"));
    EXPECT_EQ(elements[0].span.GetTotalDays(), 3.0);
}

TEST_F(GridEditStripTest, DeletingTheLastElementDisablesDeleteAndTheEditorsAndAddEnablesThem)
{
    std::vector<Element> elements{{"a", "FS", 1.0}};
    messages.Answer(IDCANCEL);
    messages.Answer(IDOK);
    Run(elements, [](CDialog& d) {
        d.ClickButton(IDC_DELETE);
        EXPECT_EQ(GridOf(d).GetRows(), 2) << "Cancel keeps the row";
        d.ClickButton(IDC_DELETE);
        EXPECT_EQ(GridOf(d).GetRows(), 1);
        for (int id : {IDC_DELETE, IDC_NAME, IDC_TYPE, IDC_SPAN})
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
        EXPECT_TRUE(d.GetDlgItem(IDC_ADD)->IsWindowEnabled());
        d.ClickButton(IDC_ADD);
        EXPECT_EQ(GridOf(d).GetRows(), 2);
        EXPECT_EQ(GridOf(d).GetRow(), 1);
        for (int id : {IDC_DELETE, IDC_NAME, IDC_TYPE, IDC_SPAN})
            EXPECT_TRUE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
        d.PressEscape();
    });
    EXPECT_EQ(messages.GetTexts(), (std::vector<CString>{"删除这一行吗？", "删除这一行吗？"}));
    EXPECT_EQ(messages.GetShown()[0].type & MB_TYPEMASK, MB_OKCANCEL);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].name, CString(""));
}

TEST_F(GridEditStripTest, TheRowCheckStopsOkOnTheFirstHalfFilledRow)
{
    std::vector<Element> elements{{"a", "FS", 1.0}, {"", "", 0.0}, {"", "SS", 2.0}, {"d", "", 0.0}};
    bool stayed = false;
    const INT_PTR result = Run(elements, [&](CDialog& d) {
        d.ClickButton(IDOK);
        stayed = !d.IsEnding();
        d.PressEscape();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(messages.GetShown().size(), 1u);
    EXPECT_EQ(messages.GetShown()[0].text, CString("第3行数据有错,列数据不能为空。"));
    EXPECT_EQ(messages.GetShown()[0].caption, CString("错误"));
    EXPECT_EQ(messages.GetShown()[0].type & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(GridEditStripTest, SpansShowInTheProjectsUnit)
{
    const COleDateTime eight(2024, 3, 1, 8, 0, 0);
    const COleDateTime nine(2024, 3, 1, 9, 0, 0);
    std::vector<Element> elements{{"day", "FS", 1.0}, {"hour", "FS", nine - eight}};
    for (const auto& [unit, day, hour] : {std::tuple{0, "24", "1"}, std::tuple{1, "1", "0"}}) {
        SCOPED_TRACE(unit);
        Run(
            elements,
            [&, day = day, hour = hour](CDialog& d) {
                EXPECT_EQ(GridOf(d).GetTextMatrix(1, 2), CString(day));
                EXPECT_EQ(GridOf(d).GetTextMatrix(2, 2), CString(hour));
                d.PressEscape();
            },
            unit);
    }
}

} // namespace
