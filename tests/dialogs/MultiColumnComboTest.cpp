// The multi-column combo box: columns that stay with their item in a sorted
// box, the edit part that shows the edit column and gives back the value
// column, the selected texts, the dropped width and the drawing of an item.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialogs/MultiColumnCombo.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/Dialog.h"

namespace {

// Creates CMultiColumnCombo boxes in a plain host dialog and checks them from outside, through
// list texts, edit text, widths and pixels. The fixture makes the host first, and Make then builds
// a box on it with its style, its columns and their widths, in that order. Listing puts the list's
// own text beside the stored column texts, so a row that lost its item shows up as a mismatch. The
// drawing test calls DrawItem directly on a bitmap instead of waiting for a paint.
constexpr int kCombo = 1172;

class MultiColumnComboTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no box is created on a
    // missing host.
    void SetUp() override { ASSERT_TRUE(host.CreateDialogWindow()); }

    // A two-column box (code, description), the code its value, the
    // description shown in its edit part.
    std::unique_ptr<CMultiColumnCombo> Make(DWORD dwSort = CBS_SORT, int nWidth = 120)
    {
        auto combo = std::make_unique<CMultiColumnCombo>();
        // An owner-drawn box keeps its item texts only with CBS_HASSTRINGS, and Listing reads them
        // through GetLBText. EXPECT is used because ASSERT cannot return from a function that has
        // a result.
        EXPECT_TRUE(combo->Create(CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS | dwSort | WS_VISIBLE,
                                  CRect(0, 0, nWidth, 24), &host, kCombo));
        combo->Init(2, 0, 1);
        combo->SetColumnWidths({50, 150});
        return combo;
    }

    // Item i as "value|code column|description column".
    static std::vector<CString> Listing(const CMultiColumnCombo& combo)
    {
        std::vector<CString> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString value;
            combo.GetLBText(i, value);
            // The value comes from the list and the two columns from the box's row data, so a
            // sorted insert that shifted just one of them would give something like "FF|FS|FS关系".
            out.push_back(value + "|" + combo.GetColumnText(i, 0) + "|" + combo.GetColumnText(i, 1));
        }
        return out;
    }

    CDialog host;
};

TEST_F(MultiColumnComboTest, RowsAddedOutOfOrderStayAlignedInEveryColumn)
{
    auto combo = Make();
    // Every insert but the second lands before or between existing items: FS, SS, then FF goes to
    // the front and SF into the middle. Columns kept by order of arrival would no longer fit.
    for (const char* code : {"FS", "SS", "FF", "SF"})
        combo->AddRow({code, CString(code) + "关系"});
    EXPECT_EQ(Listing(*combo), (std::vector<CString>{"FF|FF|FF关系", "FS|FS|FS关系", "SF|SF|SF关系", "SS|SS|SS关系"}));

    auto unsorted = Make(0);
    for (const char* code : {"FS", "SS", "FF"})
        unsorted->AddRow({code, CString(code) + "关系"});
    EXPECT_EQ(Listing(*unsorted), (std::vector<CString>{"FS|FS|FS关系", "SS|SS|SS关系", "FF|FF|FF关系"}));
}

TEST_F(MultiColumnComboTest, ManyRowsAtOnceGiveTheOrderAndColumnsOfOneRowAtATime)
{
    // Equal texts in another case keep the order they came in.
    const std::vector<std::vector<CString>> rows = {
        {"b2", "second b"}, {"A1", "first a"}, {"b10", "tenth b"}, {"a1", "other a"}, {"工作", "two-byte"},
        {"B2", "upper b"},  {"", "empty"},     {"c", "c"},         {"A1", "third a"},
    };
    // The box held one item before: the rows go after its equals too.
    auto many = Make();
    many->AddRow({"a1", "already there"});
    auto both = Make();
    both->AddRow({"a1", "already there"});
    // Adding row by row supplies the expected order, so the test need not spell out how empty or
    // two-byte texts sort. The descriptions differ, which makes a swap among the equal codes "a1"
    // and "A1" visible.
    for (const std::vector<CString>& row : rows)
        both->AddRow(row);
    many->AddRows(rows);
    EXPECT_EQ(Listing(*many), Listing(*both));
    // The same comparison starting from an empty box, where no earlier item takes part in the
    // merge.
    auto fresh = Make();
    fresh->AddRows(rows);
    auto reference = Make();
    for (const std::vector<CString>& row : rows)
        reference->AddRow(row);
    EXPECT_EQ(Listing(*fresh), Listing(*reference));
}

TEST_F(MultiColumnComboTest, TheEditPartShowsTheEditColumnAndGivesBackTheValueColumn)
{
    auto combo = Make();
    combo->AddRow({"FS", "Finish-Start"});
    combo->AddRow({"SS", "Start-Start"});
    CWnd* edit = combo->GetEditPart();
    ASSERT_NE(edit, nullptr);
    char shown[64] = {};
    const auto Shown = [&] {
        // The qualified call goes straight to the edit control's default handling, which yields
        // the text on screen. GetWindowText on the combo gives the value instead, so the two can
        // be told apart.
        static_cast<CEdit*>(edit)->CEdit::DefWindowProc(WM_GETTEXT, sizeof(shown), reinterpret_cast<LPARAM>(shown));
        return CString(shown);
    };
    CString read;

    // Index 1 is SS because the box sorts by code, FS before SS.
    combo->SetCurSel(1);
    EXPECT_EQ(Shown(), CString("Start-Start"));
    combo->GetWindowText(read);
    EXPECT_EQ(read, CString("SS"));

    combo->SetWindowText("FS");
    EXPECT_EQ(Shown(), CString("Finish-Start"));
    combo->SetWindowText("XX");
    EXPECT_EQ(Shown(), CString("")) << "a value no item has shows nothing";

    struct Case {
        const char* typed;
        const char* read;
    };
    // A typed description is matched whole and without regard to case. "Start" is just the
    // beginning of one, so it comes back as typed.
    const Case cases[] = {{"start-start", "SS"}, {"FINISH-START", "FS"}, {"Start", "Start"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        combo->TypeText(c.typed);
        combo->GetWindowText(read);
        EXPECT_EQ(read, CString(c.read));
        // The length leaves room for the longer of the typed text and the value, plus one:
        // "start-start" with "SS" gives 11 + 1 = 12, and an empty text gives 1.
        EXPECT_EQ(combo->GetWindowTextLength(), std::max<int>(CString(c.typed).GetLength(), CString(c.read).GetLength()) + 1);
    }
}

TEST_F(MultiColumnComboTest, SelectedTextsAndTheDroppedWidth)
{
    auto combo = Make();
    combo->AddRow({"FS", "Finish-Start"});
    EXPECT_EQ(combo->GetSelectedText(0), nullptr);
    combo->SetCurSel(0);
    EXPECT_STREQ(combo->GetSelectedText(0), "FS");
    EXPECT_STREQ(combo->GetSelectedText(1), "Finish-Start");
    // With two columns, index 2 lies past the end and gives null, as does a box without a
    // selection.
    EXPECT_EQ(combo->GetSelectedText(2), nullptr);
    // The columns need more than the 120 of the box itself, so their width decides; below, the
    // box's width does.
    EXPECT_EQ(combo->GetDroppedWidth(), 208);
    combo->SetColumnWidths({50, 0});
    EXPECT_EQ(combo->GetDroppedWidth(), 120) << "57 is narrower than the box";
    combo->ResetContent();
    EXPECT_EQ(combo->GetCount(), 0);
    EXPECT_EQ(combo->GetColumnText(0, 0), nullptr);
}

TEST_F(MultiColumnComboTest, AnItemIsDrawnInColumnsWithGridLinesUnlessSelected)
{
    auto combo = Make();
    combo->AddRow({"F", "x"});
    const int height = combo->GetListItemHeight();
    // The pixels are sampled at half the height and on the last line, which must be different
    // lines.
    ASSERT_GT(height, 4);
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, 220, height);
        CBitmap* old = dc.SelectObject(&bitmap);
        // Filled by hand as the system would for item 0, so the drawing needs no visible list. The
        // rectangle covers the whole bitmap.
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, kCombo, 0, ODA_DRAWENTIRE, selected ? ODS_SELECTED : 0u,
                           combo->m_hWnd, dc.m_hDC, RECT{0, 0, 220, height}, 0};
        combo->DrawItem(&dis);
        const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        // A selected item has no grid lines, so the separator's pixel is expected in the highlight
        // colour.
        const COLORREF line = selected ? back : GetSysColor(COLOR_3DLIGHT);
        // Column 0 from x 2 to 52, the separator at 53, column 1 after it.
        EXPECT_EQ(dc.GetPixel(53, height / 2), line);
        if (!selected) {
            EXPECT_EQ(dc.GetPixel(120, height - 1), line) << "the line along the bottom";
        }
        // The one-letter texts leave x 40 and x 200 free, so these pixels show plain background in
        // both columns.
        EXPECT_EQ(dc.GetPixel(40, height / 2), back);
        EXPECT_EQ(dc.GetPixel(200, height / 2), back);
        // The bitmap is destroyed before the DC, being declared after it, and must not still be
        // selected then.
        dc.SelectObject(old);
    }
}

} // namespace
