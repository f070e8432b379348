// The row check of grid dialogs over a grid of the test's own: required
// columns all filled or all empty, optional ones only beside filled
// required ones, the first bad row reported with the table's prefix.

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/GridRowCheck.h"
#include "platform/ui/Dialog.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

// Runs CheckGridRows over a real three-column grid and CheckWholeNumber1To256 over single texts,
// while a ScriptedMessageBox records what they show. Each case fills the grid below its header
// row, then checks the returned number, the message and the focus together. Zero stands for no bad
// row and no message. Any other number is the grid row itself, which equals the data row counted
// from 1 because the header takes row 0.
struct Case {
    const char* name;
    std::vector<std::vector<const char*>> rows; // below the header
    const char* prefix;
    int bad;
};

TEST(GridRowCheck, FirstBadRowIsReportedWithItsTablesPrefix)
{
    // Columns 0 and 1 required, 2 optional.
    const Case cases[] = {
        {"all filled or all empty", {{"a", "b", ""}, {"", "", ""}, {"c", "d", "e"}}, "第", 0},
        {"a blank counts as empty", {{" ", "", ""}}, "第", 0},
        {"one required missing", {{"a", "b", ""}, {"c", "", ""}}, "第", 2},
        {"optional alone", {{"", "", "x"}}, "编码表第", 1},
        {"the first of two", {{"a", "", ""}, {"", "b", ""}}, "分组条件表第", 1},
    };
    CDialog host;
    ASSERT_TRUE(host.CreateDialogWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFlexGrid grid;
        ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 200, 100), &host, 1));
        grid.SetCols(3);
        grid.SetRows(static_cast<long>(c.rows.size()) + 1);
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (std::size_t k = 0; k < 3; ++k)
                grid.SetTextMatrix(static_cast<long>(r + 1), static_cast<long>(k), c.rows[r][k]);
        ScriptedMessageBox box;
        EXPECT_EQ(CheckGridRows(grid, {0, 1}, {2}, c.prefix), c.bad);
        if (c.bad == 0) {
            EXPECT_TRUE(box.GetShown().empty());
            continue;
        }
        // Fatal on purpose: the lines below index the first message, which must exist.
        ASSERT_EQ(box.GetShown().size(), 1u);
        CString expected;
        // Prefix and row number join without a space: "编码表第" and 1 give "编码表第1行数据有错,列数据不能为空。".
        expected.Format("%s%d行数据有错,列数据不能为空。", c.prefix, c.bad);
        EXPECT_EQ(box.GetShown()[0].text, expected);
        EXPECT_EQ(box.GetShown()[0].caption, CString("错误"));
        EXPECT_EQ(box.GetShown()[0].type & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(CWnd::GetFocus(), &grid);
    }
}

TEST(GridRowCheck, WholeNumbersFrom1To256)
{
    // The cases sit on both sides of each limit: 0 and 257 fail, 1 and 256 pass. Blanks around a
    // number are accepted, while trailing letters and an empty text are not.
    const struct {
        const char* text;
        BOOL ok;
    } cases[] = {{"1", TRUE}, {" 256 ", TRUE}, {"0", FALSE}, {"257", FALSE}, {"12a", FALSE}, {"", FALSE}, {"-3", FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedMessageBox box;
        EXPECT_EQ(CheckWholeNumber1To256(c.text), c.ok);
        EXPECT_EQ(box.GetTexts(), c.ok ? std::vector<CString>{}
                                       : std::vector<CString>{"数据输入错误？你必须输入1-256的整数！"});
    }
}

} // namespace
