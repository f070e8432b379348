/*
 * Checks the page settings of the four print records and the stored form of the time-scaled one.
 * The defaults common to all four are tested through their base type CPrintSetting, the others on
 * each record. The round trip fills one record, saves, loads and saves it again, then reads single
 * offsets of the bytes, because a load and a save that shared the same wrong order would still
 * agree with each other.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "model/ArrowPrintSetting.h"
#include "model/GantPrintSetting.h"
#include "model/PertPrintSetting.h"
#include "model/ScaleArrowPrintSetting.h"
#include "tests/model/RecordBytes.h"

namespace {

// Copies the bytes instead of casting the pointer, since texts of any length before a field can
// leave it at an unaligned offset. The caller must keep at + 4 within the vector.
DWORD U32At(const std::vector<BYTE>& b, std::size_t at)
{
    DWORD v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void ExpectNewProjectPage(const CPrintSetting& s, const char* name)
{
    EXPECT_EQ(s.m_nLeftMargin, 18) << name;
    EXPECT_EQ(s.m_nTopMargin, 15) << name;
    EXPECT_EQ(s.m_nRightMargin, 15) << name;
    EXPECT_EQ(s.m_nBottomMargin, 15) << name;
    EXPECT_TRUE(s.m_bBorderEveryPage) << name;
    EXPECT_TRUE(s.m_bScaleEveryPage) << name;
    EXPECT_EQ(s.m_title.m_lfTitle.lfHeight, -30) << name;
    EXPECT_STREQ(s.m_title.m_lfTitle.lfFaceName, "宋体") << name;
    EXPECT_EQ(s.m_title.m_lfTitle.lfCharSet, 134) << name;
    EXPECT_EQ(s.m_title.m_lfBrief.lfHeight, -12) << name;
    EXPECT_EQ(s.m_title.m_nBriefPlace, 1) << name;   // last page
    EXPECT_TRUE(s.m_title.m_bPrintTitle) << name;
    EXPECT_FALSE(s.m_title.m_bPageNumbers) << name;
}

TEST(PrintSettingTest, NewProjectRecordsHaveThePageDefaults)
{
    CGantPrintSetting gant;
    CScaleArrowPrintSetting scale;
    CArrowPrintSetting arrow;
    CPertPrintSetting pert;
    ExpectNewProjectPage(gant, "bar chart");
    ExpectNewProjectPage(scale, "time-scaled");
    ExpectNewProjectPage(arrow, "logic arrow");
    ExpectNewProjectPage(pert, "precedence");
    EXPECT_TRUE(gant.m_bPrintTable);
    EXPECT_TRUE(gant.m_bPrintChart);
    EXPECT_FALSE(gant.m_bPrintLabour);
    EXPECT_EQ(gant.m_nScalePosition, 2);
    EXPECT_EQ(scale.m_nScalePosition, 2);
    EXPECT_FALSE(scale.m_bPrintRowFlag);
    EXPECT_FALSE(scale.m_bPrintLabour);
}

// Every field of a time-scaled record set to its own value survives a save
// and a load, and the reloaded record saves the same bytes.
TEST(PrintSettingTest, EveryFieldSurvivesARoundTrip)
{
    // The margins and the reserved number run from 21 to 25, so two swapped fields would show. The
    // switches get the opposite of their defaults, so one that the load skipped would keep its
    // default and show as well.
    CScaleArrowPrintSetting s;
    s.m_nLeftMargin = 21;
    s.m_nTopMargin = 22;
    s.m_nRightMargin = 23;
    s.m_nBottomMargin = 24;
    s.m_nReserved = 25;
    s.m_bBorderEveryPage = 0;
    s.m_bScaleEveryPage = 0;
    s.m_title.m_strTitle = "某某大厦施工进度计划";
    s.m_title.m_strBrief1 = "简要";
    s.m_title.m_strBrief2 = "b2";
    s.m_title.m_strBrief3 = "b3";
    s.m_title.m_nBriefPlace = 2;
    s.m_title.m_bPrintTitle = 0;
    s.m_title.m_bPageNumbers = 1;
    s.m_title.m_crBrief = 0x123456;
    s.m_title.m_crTitle = 0x654321;
    std::strcpy(s.m_title.m_lfTitle.lfFaceName, "黑体");
    s.m_bPrintRowFlag = 1;
    s.m_bPrintLabour = 1;
    s.m_nFitPagesWide = 3;
    s.m_nFitPagesHigh = 4;
    s.m_nScalePosition = 1;
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(s);

    CScaleArrowPrintSetting loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    // Equal bytes also cover the stored fields that are not compared one by one below.
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
    EXPECT_EQ(loaded.m_nReserved, 25);
    EXPECT_EQ(loaded.m_bScaleEveryPage, 0);
    EXPECT_EQ(loaded.m_title.m_strTitle, s.m_title.m_strTitle);
    EXPECT_EQ(loaded.m_title.m_nBriefPlace, 2);
    EXPECT_STREQ(loaded.m_title.m_lfTitle.lfFaceName, "黑体");
    EXPECT_EQ(loaded.m_nFitPagesHigh, 4);
    EXPECT_EQ(loaded.m_bPrintLabour, 1);

    // Stored order: margins left, top, right, bottom right after the version;
    // the title's main text right after its version; its brief placement last
    // before the own part; the own part's pages wide before pages high.
    EXPECT_EQ(U32At(bytes, 4), 21u);
    EXPECT_EQ(U32At(bytes, 16), 24u);
    // The title has ten Chinese characters of two bytes each in the execution character set, which
    // makes 20; in UTF-8 it would be 30. A CArchive stores a length this short in one byte before
    // the text.
    EXPECT_EQ(bytes[36], 20);   // length of the main title
    // The own part is its last 24 bytes, six 4-byte values, and is found from the end because the
    // title's texts make the offsets before it vary.
    const std::size_t nOwn = bytes.size() - 24;
    EXPECT_EQ(U32At(bytes, nOwn - 4), 2u);
    EXPECT_EQ(U32At(bytes, nOwn), 4u);
    EXPECT_EQ(U32At(bytes, nOwn + 4), 3u);
    EXPECT_EQ(U32At(bytes, nOwn + 8), 4u);
    EXPECT_EQ(U32At(bytes, nOwn + 20), 1u);
}

} // namespace
