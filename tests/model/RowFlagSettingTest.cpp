/*
 * Checks the row flag setting and its columns: the values a new project gets, the bytes they are
 * stored as, copying by assignment and the limits put on a row span when it is loaded. The round
 * trip stores a setting, loads it into a fresh one and stores that again, so a field lost on the
 * way shows as a difference. Assignment is judged by stored bytes too.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "model/RowFlagSetting.h"
#include "model/RowFlagShow.h"
#include "tests/model/RecordBytes.h"

namespace {

TEST(RowFlagSettingTest, NewProjectAnnotation)
{
    CRowFlagSetting s;
    // Shown and the frame height are first set to other values, so the checks below prove that
    // SetDefaults writes them.
    s.SetShown(0);
    s.SetFrameHeight(30);
    s.GetColumns().Add(new CRowFlagShow);
    s.SetDefaults();
    EXPECT_TRUE(s.IsShown());
    EXPECT_EQ(s.GetFrameHeight(), 16);
    EXPECT_EQ(s.GetAlignment(), 0);
    EXPECT_EQ(s.GetFillColor(), 0x669933u);
    EXPECT_EQ(s.GetColumns().GetSize(), 1);   // the columns stay

    const CRowFlagShow column;
    EXPECT_EQ(column.GetRowCount(), 1);
    EXPECT_EQ(column.GetTextColor(), 0u);
    EXPECT_STREQ(column.GetLogFont()->lfFaceName, "宋体");
    EXPECT_EQ(column.GetLogFont()->lfHeight, -12);
    EXPECT_EQ(column.GetLogFont()->lfCharSet, 134);
}

TEST(RowFlagSettingTest, ColumnsRoundTripWithGbkCaptions)
{
    CRowFlagSetting s;
    s.SetFrameHeight(20);
    s.SetAlignment(2);
    s.SetFillColor(0x112233);
    s.SetShown(0);
    for (const char* caption : {"楼层", "施工段"}) {
        auto* pColumn = new CRowFlagShow;
        pColumn->SetCaption(caption);
        pColumn->SetRowCount(3);
        pColumn->SetTextColor(0xFF);
        std::strcpy(pColumn->GetLogFont()->lfFaceName, "黑体");
        s.GetColumns().Add(pColumn);
    }
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(s);
    CRowFlagSetting loaded;
    // A count below the size would mean that the load stopped before the end of the record.
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
    ASSERT_EQ(loaded.GetColumns().GetSize(), 2);
    EXPECT_EQ(loaded.GetColumns().GetAt(1)->GetCaption(), CString("施工段"));
    EXPECT_EQ(loaded.GetColumns().GetAt(1)->GetRowCount(), 3);
    EXPECT_STREQ(loaded.GetColumns().GetAt(0)->GetLogFont()->lfFaceName, "黑体");
    EXPECT_EQ(loaded.GetFillColor(), 0x112233u);
    EXPECT_FALSE(loaded.IsShown());
    // version, frame height, shown, alignment, fill colour
    EXPECT_EQ(bytes[4], 20);
    // Each field takes four bytes, lowest first, after the version's four, so the fill colour
    // 0x112233 begins at 16 with 0x33.
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[12], 2);
    EXPECT_EQ(bytes[16], 0x33);
}

TEST(RowFlagSettingTest, AssignmentCopiesEveryField)
{
    CRowFlagShow a;
    a.SetCaption("层");
    a.SetRowCount(4);
    a.SetTextColor(7);
    a.GetLogFont()->lfHeight = -20;
    CRowFlagShow b;
    b = a;
    EXPECT_EQ(recordbytes::StoreRecord(b), recordbytes::StoreRecord(a));
}

// The views divide by a column's row span: a span read from a file is kept
// within the 1..256 that the dialog allows.
TEST(RowFlagSettingTest, LoadedRowSpanStaysUsable)
{
    // Two values lie below the range and one just above it. Any replacement from 1 to 256 passes.
    for (int nStored : {0, -3, 257}) {
        CRowFlagShow column;
        column.SetRowCount(nStored);
        const std::vector<BYTE> bytes = recordbytes::StoreRecord(column);
        CRowFlagShow loaded;
        recordbytes::LoadRecord(bytes, loaded);
        EXPECT_GE(loaded.GetRowCount(), 1) << nStored;
        EXPECT_LE(loaded.GetRowCount(), 256) << nStored;
    }
}

} // namespace
