/*
 * Checks how CArrowSetting limits, defaults, loads and saves its values. Two tests work on the
 * object directly, through its setters and CreateDefaultLabels. The others build byte records by
 * hand with ArrowRecord, which cuts the layout to what a version carries, and pass them to the
 * load helpers of recordbytes. The defaults matter to the load tests too, because a field that the
 * record lacks keeps its default. Each case makes its own settings object, so no state passes from
 * one to the next.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "model/ArrowSetting.h"
#include "model/TextShow.h"
#include "tests/model/RecordBytes.h"

namespace {

using recordbytes::PutU32;

TEST(ArrowSettingTest, LayerSpacingAndLogicLineLengthClamps)
{
    struct Case {
        int value, stored;
    };
    // Spacing is held to 25 through 200, both ends included: 10 and -1 become 25, 201 becomes 200,
    // and 60 passes unchanged.
    for (const Case& c : {Case{10, 25}, Case{25, 25}, Case{200, 200}, Case{201, 200}, Case{-1, 25}, Case{60, 60}}) {
        CArrowSetting s;
        s.SetLayerSpacing(c.value);
        EXPECT_EQ(s.GetLayerSpacing(), c.stored) << c.value;
    }
    struct LengthCase {
        int value, stored;
        BOOL result;
    };
    // The result is TRUE only above the minimum of 20. The value 20 is stored unchanged and still
    // returns FALSE, the same answer as for 19, which is raised to 20.
    for (const LengthCase& c : {LengthCase{19, 20, FALSE}, LengthCase{20, 20, FALSE}, LengthCase{21, 21, TRUE}}) {
        CArrowSetting s;
        EXPECT_EQ(s.SetLogicLineLength(c.value), c.result) << c.value;
        EXPECT_EQ(s.GetLogicLineLength(), c.stored) << c.value;
    }
}

TEST(ArrowSettingTest, DefaultsAndDefaultLabels)
{
    CArrowSetting s;
    EXPECT_EQ(s.GetNodeRadiusX(), 9);
    EXPECT_EQ(s.GetLayerSpacing(), 50);
    EXPECT_EQ(s.GetLogicLineLength(), 100);
    EXPECT_TRUE(s.GetStaggerNodes());
    EXPECT_TRUE(s.m_bEndMark);
    EXPECT_FALSE(s.m_bFrontLine);
    EXPECT_STREQ(s.GetNumberFont().lfFaceName, "Arial");
    EXPECT_EQ(s.GetNumberFont().lfCharSet, 134);
    EXPECT_EQ(s.m_labels.GetSize(), 0);
    s.CreateDefaultLabels();
    // Pairs of position and field, in the order in which the labels are created.
    const int expected[][2] = {{0, 1}, {2, 0}, {3, 39}, {1, 39}, {4, 11}, {5, 39}};
    ASSERT_EQ(s.m_labels.GetSize(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.m_labels.GetAt(i)->GetPosition(), expected[i][0]) << i;
        EXPECT_EQ(s.m_labels.GetAt(i)->GetField(), expected[i][1]) << i;
        EXPECT_EQ(s.m_labels.GetAt(i)->GetFormat(), -1) << i;
    }
}

// A record of the given version with every field of the current layout that
// the version carries: the ten words (stagger 0, rest days 0, spare 7,
// radii 11 and 12, spacing 60, length 90, single 1, front line 1, end mark 0),
// the font and one label.
std::vector<BYTE> ArrowRecord(DWORD nVersion)
{
    std::vector<BYTE> bytes;
    PutU32(bytes, nVersion);
    // Front line and end mark are written opposite to their defaults, so a value that was read can
    // be told from one left alone.
    const DWORD words[] = {0, 0, 7, 11, 12, 60, 90, 1, 1, 0};
    // Versions 1 and 2 drop words from the end. Any other number gets all ten, so versions 0, 3
    // and 5 also yield a full-length record.
    const int nWords = nVersion == 1 ? 8 : (nVersion == 2 ? 9 : 10);
    for (int i = 0; i < nWords; ++i)
        PutU32(bytes, words[i]);
    LOGFONT lf{};
    lf.lfHeight = -9;
    std::strcpy(lf.lfFaceName, "Tahoma");
    recordbytes::PutBytes(bytes, &lf, sizeof lf);
    CTextShow label;
    label.SetField(5);
    const std::vector<BYTE> labels = recordbytes::Store([&](CArchive& ar) {
        ar.WriteCount(1);
        ar.WriteObject(&label);
    });
    bytes.insert(bytes.end(), labels.begin(), labels.end());
    return bytes;
}

TEST(ArrowSettingTest, VersionTable)
{
    struct Case {
        DWORD version;
        BOOL frontLine, endMark;
    };
    // Version 1 leaves the front line off and the end mark on, version 2 the
    // end mark on.
    for (const Case& c : {Case{1, 0, 1}, Case{2, 1, 1}, Case{4, 1, 0}}) {
        const std::vector<BYTE> bytes = ArrowRecord(c.version);
        CArrowSetting s;
        // The load has to use up the record exactly; a word too many or too few would also shift
        // the font and the label behind it.
        EXPECT_EQ(recordbytes::LoadRecord(bytes, s), bytes.size()) << c.version;
        EXPECT_FALSE(s.GetStaggerNodes()) << c.version;
        EXPECT_EQ(s.m_nSpare, 7) << c.version;
        EXPECT_EQ(s.GetNodeRadiusY(), 12) << c.version;
        EXPECT_EQ(s.GetLayerSpacing(), 60) << c.version;
        EXPECT_EQ(s.GetLogicLineLength(), 90) << c.version;
        EXPECT_TRUE(s.m_bSingleStartEnd) << c.version;
        EXPECT_EQ(s.m_bFrontLine, c.frontLine) << c.version;
        EXPECT_EQ(s.m_bEndMark, c.endMark) << c.version;
        EXPECT_STREQ(s.GetNumberFont().lfFaceName, "Tahoma") << c.version;
        ASSERT_EQ(s.m_labels.GetSize(), 1) << c.version;
        EXPECT_EQ(s.m_labels.GetAt(0)->GetField(), 5) << c.version;
        // Saved whole as version 4.
        const std::vector<BYTE> saved = recordbytes::StoreRecord(s);
        EXPECT_EQ(saved[0], 4) << c.version;
        EXPECT_EQ(saved.size(), ArrowRecord(4).size()) << c.version;
    }
}

TEST(ArrowSettingTest, Version3ReadsNothingAfterItsVersion)
{
    const std::vector<BYTE> bytes = ArrowRecord(3);
    CArrowSetting s;
    // Only the four version bytes are consumed although a full record follows, and the object
    // keeps its defaults.
    EXPECT_EQ(recordbytes::LoadRecord(bytes, s), 4u);
    EXPECT_EQ(s.GetLayerSpacing(), 50);
    EXPECT_TRUE(s.GetStaggerNodes());
    EXPECT_EQ(s.m_labels.GetSize(), 0);
    // 0 and 5 lie just outside the accepted versions 1 to 4 and make the load fail.
    for (DWORD v : {0u, 5u}) {
        CArrowSetting t;
        EXPECT_TRUE(recordbytes::LoadFails(ArrowRecord(v), [&](CArchive& ar) { t.Serialize(ar); })) << v;
    }
}

TEST(ArrowSettingTest, LoadedSpacingAndLengthAreClampedLikeTheSetters)
{
    std::vector<BYTE> bytes = ArrowRecord(4);
    // Word 5, counted from 0, follows the 4 version bytes, so its low byte is at 4 + 5 * 4 = 24.
    // Changing that byte alone turns 60 into 5, as the upper bytes are already zero.
    bytes[4 + 5 * 4] = 5;   // layer spacing
    bytes[4 + 6 * 4] = 3;   // logic line length
    CArrowSetting s;
    recordbytes::LoadRecord(bytes, s);
    EXPECT_EQ(s.GetLayerSpacing(), 25);
    EXPECT_EQ(s.GetLogicLineLength(), 20);
}

} // namespace
