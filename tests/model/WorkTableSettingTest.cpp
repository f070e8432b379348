/*
 * Checks the columns of a work table: their defaults, adding, moving, removing, width limits and
 * storage. The columns sit in one array while a separate display order lists their indices, so a
 * column can be reached by shown position or by stored index. The tests on removing, moving,
 * storing and loading start from columns shown as C, A, B, where the two numberings differ and a
 * mix-up of them fails. The storage tests turn the setting into bytes and read it back, one of
 * them after altering bytes in between.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/Column.h"
#include "model/WorkTableSetting.h"
#include "platform/core/SystemMetrics.h"
#include "tests/model/RecordBytes.h"

namespace {

// Copies the order into a vector so that whole orders can be compared and printed by one
// assertion. Each entry is the stored index of the column shown at that position.
std::vector<int> DisplayOrder(const CWorkTableSetting& s)
{
    std::vector<int> order;
    for (INT_PTR i = 0; i < s.GetDisplayOrder().GetSize(); ++i)
        order.push_back(s.GetDisplayOrder().GetAt(i));
    return order;
}

// GetColumn takes a shown position here, not a stored index, so the captions come out as a user
// reads them from left to right.
std::vector<CString> CaptionsInDisplayOrder(const CWorkTableSetting& s)
{
    std::vector<CString> captions;
    for (int i = 0; i < s.GetColumnCount(); ++i)
        captions.push_back(s.GetColumn(i)->GetCaption());
    return captions;
}

// Three columns "A", "B", "C" added so that the display order is 2, 0, 1.
void AddThreeColumnsShownAs201(CWorkTableSetting& s)
{
    // AddColumn takes the shown position, while the new column gets the next stored index: the
    // order grows from 0 to 0, 1, and then C, index 2, goes in front to give 2, 0, 1.
    s.AddColumn(0)->SetCaption("A");
    s.AddColumn(1)->SetCaption("B");
    s.AddColumn(0)->SetCaption("C");
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(DisplayOrder(s), (std::vector<int>{2, 0, 1}));
}

TEST(WorkTableSettingTest, DefaultColumnsAndFixedWidth)
{
    CWorkTableSetting s;
    s.SetDefaultColumns();
    EXPECT_EQ(CaptionsInDisplayOrder(s),
              (std::vector<CString>{"代码", "名称", "计划时长", "最早开始", "最早结束"}));
    EXPECT_EQ(s.GetColumn(2)->GetField(), 11);
    EXPECT_EQ(s.GetColumn(2)->GetSubIndex(), -1);
    EXPECT_EQ(s.GetColumnAlignment(0), 1);
    EXPECT_EQ(s.GetColumnAlignment(4), 2);
    EXPECT_EQ(s.GetFixedWidth(), 40);
    s.m_nLockedColumns = 2;
    // Locked columns count from the left: 40 for the first and 150 for the second. The 40 expected
    // before this shows that one column is locked by default.
    EXPECT_EQ(s.GetFixedWidth(), 190);
    s.m_nLockedColumns = 0;
    EXPECT_EQ(s.GetFixedWidth(), 0);
    // A locked count beyond the columns covers them all.
    s.m_nLockedColumns = 1000000000;
    EXPECT_EQ(s.GetFixedWidth(), 40 + 150 + 30 + 80 + 80);
    // Five columns occupy positions 0 to 4, so 5 and -1 are outside: the column is null and the
    // width is 0.
    EXPECT_EQ(s.GetColumn(5), nullptr);
    EXPECT_EQ(s.GetColumn(-1), nullptr);
    EXPECT_EQ(s.GetColumnWidth(5), 0);
}

TEST(WorkTableSettingTest, SystemColoursComeFromTheFrozenTable)
{
    CWorkTableSetting s;
    // The expected values are asked from GetSysColor instead of being written as numbers, so the
    // test follows the table if its colours change.
    EXPECT_EQ(s.m_crHeaderBack, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(s.m_crHeaderText, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(s.m_crDataText, GetSysColor(COLOR_WINDOWTEXT));
}

TEST(WorkTableSettingTest, RemovingAColumnRenumbersTheDisplayOrder)
{
    CWorkTableSetting s;
    AddThreeColumnsShownAs201(s);
    s.RemoveColumn(1);   // 1-based: the column of index 2, "C"
    EXPECT_EQ(DisplayOrder(s), (std::vector<int>{0, 1}));
    EXPECT_EQ(CaptionsInDisplayOrder(s), (std::vector<CString>{"A", "B"}));
    // Two columns remain, so the valid numbers are 1 and 2; both 0 and 3 must leave the setting
    // untouched.
    s.RemoveColumn(0);
    s.RemoveColumn(3);
    EXPECT_EQ(s.GetColumnCount(), 2);
}

TEST(WorkTableSettingTest, MovingAColumn)
{
    // Both positions are 0-based shown positions, unlike RemoveColumn's argument. The target
    // applies after the column is taken out: moving C from 0 to 2 leaves A, B and puts C behind
    // them.
    struct Case {
        const char* name;
        int from, to;
        std::vector<CString> captions;
    };
    const Case cases[] = {
        {"first past the end goes last", 0, 9, {"A", "B", "C"}},
        {"first to last", 0, 2, {"A", "B", "C"}},
        {"last to first", 2, 0, {"B", "C", "A"}},
        {"same place", 1, 1, {"C", "A", "B"}},
        {"from outside", 5, 0, {"C", "A", "B"}},
    };
    for (const Case& c : cases) {
        CWorkTableSetting s;
        AddThreeColumnsShownAs201(s);
        s.MoveColumn(c.from, c.to);
        EXPECT_EQ(CaptionsInDisplayOrder(s), c.captions) << c.name;
        EXPECT_EQ(s.GetColumnCount(), 3) << c.name;
    }
}

TEST(WorkTableSettingTest, ColumnWidthAndAlignmentTexts)
{
    CColumn column;
    // Widths below 10 are raised to 10, while 11 is kept as given.
    column.SetWidth(5);
    EXPECT_EQ(column.GetWidth(), 10);
    column.SetWidth(11);
    EXPECT_EQ(column.GetWidth(), 11);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CColumn::TextToAlignment(CColumn::AlignmentToText(i)), i);
    EXPECT_EQ(CColumn::AlignmentToText(1), CString("左对齐"));
    EXPECT_TRUE(CColumn::AlignmentToText(3).IsEmpty());
    EXPECT_TRUE(CColumn::AlignmentToText(-1).IsEmpty());
}

TEST(WorkTableSettingTest, RoundTripKeepsColumnsOrderAndReservedWords)
{
    CWorkTableSetting s;
    AddThreeColumnsShownAs201(s);
    // Shown position 0 is column C, stored last, so these changes also prove that the right column
    // gets its values back.
    s.GetColumn(0)->SetWidth(77);
    s.GetColumn(0)->SetField(26);
    s.GetColumn(0)->SetSubIndex(1);
    s.m_nReservedSize = 123;
    s.m_nReservedFlag = 0;
    s.m_crReserved = 0x010203;
    s.m_nRowHeight = 20;
    s.m_nHeaderAlignment = 2;
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(s);

    CWorkTableSetting loaded;
    // The returned count must equal the full size, which shows that loading consumes the record to
    // its last byte.
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    // Storing again catches stored fields that have no check of their own below, such as the row
    // height and the column's field number.
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
    EXPECT_EQ(CaptionsInDisplayOrder(loaded), (std::vector<CString>{"C", "A", "B"}));
    EXPECT_EQ(loaded.GetColumn(0)->GetWidth(), 77);
    EXPECT_EQ(loaded.GetColumn(0)->GetSubIndex(), 1);
    EXPECT_EQ(loaded.m_nReservedSize, 123);
    EXPECT_EQ(loaded.m_crReserved, 0x010203u);
    EXPECT_EQ(loaded.m_nHeaderAlignment, 2);
}

// Values read from a file go through the same rules as edits: a width below
// 10 becomes 10, and a display order that names missing or repeated columns
// still shows every column once.
TEST(WorkTableSettingTest, LoadedWidthsAndDisplayOrderAreMadeUsable)
{
    CWorkTableSetting s;
    AddThreeColumnsShownAs201(s);
    std::vector<BYTE> bytes = recordbytes::StoreRecord(s);
    // Offset 176, where the display order begins. The assertions on known bytes here and at the
    // width stop the test if the layout shifts, before it alters the wrong bytes.
    const std::size_t nOrder = 4 + 4 + 60 + 4 + 60 + 4 + 40;
    ASSERT_EQ(bytes[nOrder], 3);   // u16 count, then u16 entries
    bytes[nOrder + 2] = 1;         // order 1, 1, 9: index 1 twice, 9 names nothing
    bytes[nOrder + 4] = 1;
    bytes[nOrder + 6] = 9;
    // Column count, the 13-byte class tag, then the first column: version,
    // field, alignment, sub-index, caption "A", width.
    const std::size_t nFirstWidth = nOrder + 8 + 2 + 13 + 4 + 4 + 4 + 4 + 2;
    ASSERT_EQ(bytes[nFirstWidth], 100);
    bytes[nFirstWidth] = 3;

    CWorkTableSetting loaded;
    recordbytes::LoadRecord(bytes, loaded);
    // The first 1 is kept, the repeated 1 and the 9 are dropped, then the columns not yet named, 0
    // and 2, follow in index order.
    EXPECT_EQ(DisplayOrder(loaded), (std::vector<int>{1, 0, 2}));
    // Read by stored index, because the altered width belongs to column 0, which is now shown
    // second.
    EXPECT_EQ(loaded.GetColumns().GetAt(0)->GetWidth(), 10);
}

} // namespace
