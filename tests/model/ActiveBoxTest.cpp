/*
 * Checks the defaults of a box and its cells, their stored record and their assignment. A helper
 * fills a box with nine cells, and the tests turn boxes into bytes and compare those, which covers
 * all stored fields at once. Getters then confirm single values.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/ActiveBox.h"
#include "model/DataCell.h"
#include "tests/model/RecordBytes.h"

namespace {

// "模板6" as the main project makes it for a new project.
void FillTemplate6(CActiveBox& box)
{
    box.SetName("模板6");
    box.SetSize(101, 76);
    box.SetOrigin(10, 10);
    struct Cell {
        int l, t, r, b, field, align;
    };
    // Neighbouring cells overlap by one unit so that they share a border: the first ends at 61 and
    // the next starts at 60. The largest right and bottom values, 101 and 76, match the box size.
    const Cell cells[] = {
        {0, 0, 61, 16, 0, 1},   {60, 0, 101, 16, 11, 0}, {0, 15, 101, 31, 1, 1},
        {0, 30, 51, 46, 10, 0}, {50, 30, 101, 46, 7, 0}, {0, 45, 51, 61, 6, 0},
        {50, 45, 101, 61, 5, 0}, {0, 60, 51, 76, 8, 0},  {50, 60, 101, 76, 9, 0},
    };
    for (const Cell& c : cells) {
        CDataCell* pCell = box.AddCell(c.l, c.t, c.r, c.b);
        pCell->SetField(c.field);
        pCell->SetAlign(c.align);
        pCell->SetFieldIndex(-1);
    }
}

TEST(ActiveBoxTest, DefaultsOfANewBox)
{
    const CActiveBox box(0, 0, 101, 16);
    EXPECT_EQ(box.GetOutline(), CRect(0, 0, 101, 16));
    EXPECT_EQ(box.GetFillColor(), 0xFFFFFFu);
    EXPECT_EQ(box.GetTextColor(), 0u);
    EXPECT_STREQ(box.GetLogFont()->lfFaceName, "Arial");
    EXPECT_EQ(box.GetLogFont()->lfHeight, -12);
    EXPECT_EQ(box.GetLogFont()->lfWeight, 400);
    EXPECT_EQ(box.GetLogFont()->lfQuality, 2);
    EXPECT_EQ(box.GetLogFont()->lfPitchAndFamily, 0x12);
    EXPECT_EQ(box.GetLogFont()->lfCharSet, 0);
    EXPECT_EQ(box.GetCells().GetSize(), 0);
    const CDataCell cell(1, 2, 3, 4);
    EXPECT_EQ(cell.GetAlign(), 1);
    EXPECT_EQ(cell.GetField(), 0);
    EXPECT_EQ(cell.GetRect(), CRect(1, 2, 3, 4));
}

TEST(ActiveBoxTest, Template6RoundTripsByteExactly)
{
    CActiveBox box(0, 0, 101, 76);
    FillTemplate6(box);
    // The parts add up to 431 bytes. The name takes a length byte and five characters' bytes. The
    // first class tag carries the class name and takes 15 bytes, later ones refer back to it in
    // two.
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(box);
    // version, two colours, font, origin, outline, name, size, then the cells:
    // count, the first cell's class tag, nine 32-byte cell records, eight
    // more tags
    EXPECT_EQ(bytes.size(), 4u + 8 + 60 + 8 + 16 + 6 + 8 + 2 + 15 + 9 * 32 + 8 * 2);

    CActiveBox loaded;
    // LoadRecord's result must equal the record's length, so reading neither stops early nor runs
    // over.
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
    EXPECT_EQ(loaded.GetName(), CString("模板6"));
    EXPECT_EQ(loaded.GetWork(), nullptr);
    EXPECT_EQ(loaded.GetOrigin(), CPoint(10, 10));
    ASSERT_EQ(loaded.GetCells().GetSize(), 9);
    EXPECT_EQ(loaded.GetCells().GetAt(8)->GetRect(), CRect(50, 60, 101, 76));
    EXPECT_EQ(loaded.GetCells().GetAt(8)->GetField(), 9);
    EXPECT_EQ(loaded.GetCells().GetAt(0)->GetAlign(), 1);
    EXPECT_EQ(loaded.GetCells().GetAt(1)->GetFieldIndex(), -1);
}

TEST(ActiveBoxTest, AssignmentReplacesTheCells)
{
    CActiveBox source(0, 0, 101, 76);
    FillTemplate6(source);
    source.SetFillColor(0x00FFFF);
    source.GetLogFont()->lfHeight = -15;
    CActiveBox target(0, 0, 101, 51);
    // The three cells added here must disappear: nine are expected afterwards, not twelve.
    for (int i = 0; i < 3; ++i)
        target.AddCell(0, i, 10, i + 5);
    target = source;
    ASSERT_EQ(target.GetCells().GetSize(), 9);
    EXPECT_NE(target.GetCells().GetAt(0), source.GetCells().GetAt(0));   // copies, not shared
    EXPECT_EQ(recordbytes::StoreRecord(target), recordbytes::StoreRecord(source));
    EXPECT_EQ(target.GetOutline(), CRect(0, 0, 101, 76));
}

} // namespace
