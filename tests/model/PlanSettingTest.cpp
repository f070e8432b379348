#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "model/PlanSetting.h"
#include "tests/model/RecordBytes.h"

namespace {

using recordbytes::PutU32;

template <class T>
std::vector<BYTE> DefaultBytes()
{
    T record;
    return recordbytes::StoreRecord(record);
}

// The head of a plan-settings record of the given version: widths 11, 12, ...
// and colours 0x100, 0x101, ... as many as the version carries, then default
// view records up to the ones the version carries.
std::vector<BYTE> PlanRecord(DWORD nVersion)
{
    std::vector<BYTE> bytes;
    PutU32(bytes, nVersion);
    const int nWidths = nVersion == 1 ? 9 : 11;
    const int nColours = nVersion == 1 ? 12 : 13;
    for (int i = 0; i < nWidths; ++i)
        PutU32(bytes, 11 + i);
    for (int i = 0; i < nColours; ++i)
        PutU32(bytes, 0x100 + i);
    CGantSeting gant;
    gant.m_bFloatLine = 1;
    CPertSeting pert;
    pert.m_nRowSpacing = 44;
    CArrowSetting arrow;
    arrow.SetLayerSpacing(70);
    CRowFlagSetting rowFlag;
    rowFlag.SetFrameHeight(33);
    CLabourCurveSetting labour;
    labour.m_nLayerHeight = 555;
    const std::vector<BYTE> views = recordbytes::Store([&](CArchive& ar) {
        gant.Serialize(ar);
        pert.Serialize(ar);
        arrow.Serialize(ar);
        if (nVersion >= 3)
            rowFlag.Serialize(ar);
        if (nVersion >= 4)
            labour.Serialize(ar);
    });
    bytes.insert(bytes.end(), views.begin(), views.end());
    return bytes;
}

TEST(PlanSettingTest, HeadBeforeTheBarChartRecordIs100Bytes)
{
    const std::vector<BYTE> bytes = DefaultBytes<CPlanSetting>();
    const std::vector<BYTE> gant = DefaultBytes<CGantSeting>();
    ASSERT_GT(bytes.size(), 100 + gant.size());
    EXPECT_TRUE(std::equal(gant.begin(), gant.end(), bytes.begin() + 100));
    EXPECT_EQ(bytes.size(), 100 + gant.size() + 21 + DefaultBytes<CArrowSetting>().size() + 22 + 111);
    // Widths in stored order: critical 2, normal 1, frame 4, ...; the first
    // colour (critical work) follows the eleventh width.
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes[12], 4);
    EXPECT_EQ(bytes[44], 2);   // sub-project width, last of the widths
    EXPECT_EQ(bytes[48], 0xFA);
}

TEST(PlanSettingTest, DefaultColoursAndWidths)
{
    CPlanSetting s;
    EXPECT_EQ(s.GetCriticalWorkColor(), 0x0000FAu);
    EXPECT_EQ(s.GetNormalWorkColor(), 0x669933u);
    EXPECT_EQ(s.GetSubProjectColor(), 0xFFCC99u);
    EXPECT_EQ(s.GetCompletedWorkColor(), 0x0099FFu);
    EXPECT_EQ(s.GetBackColor(), 0xFFFFFFu);
    EXPECT_EQ(s.GetFrameWidth(), 4);
    EXPECT_EQ(s.GetSubProjectWidth(), 2);
    EXPECT_EQ(s.GetCriticalWorkWidth(), 2);
    s.SetFrameColor(0x123);
    s.SetFloatWidth(5);
    s.SetDefaultColorsAndWidths();
    EXPECT_EQ(s.GetFrameColor(), 0u);
    EXPECT_EQ(s.GetFloatWidth(), 1);
}

TEST(PlanSettingTest, VersionTable)
{
    for (DWORD nVersion = 1; nVersion <= 4; ++nVersion) {
        const std::vector<BYTE> bytes = PlanRecord(nVersion);
        CPlanSetting s;
        EXPECT_EQ(recordbytes::LoadRecord(bytes, s), bytes.size()) << nVersion;
        // stored order: critical, normal, frame, auxiliary, relation, ...
        EXPECT_EQ(s.GetCriticalWorkWidth(), 11) << nVersion;
        EXPECT_EQ(s.GetFrameWidth(), 13) << nVersion;
        EXPECT_EQ(s.GetTimeScaleLineWidth(), 19) << nVersion;
        EXPECT_EQ(s.GetCriticalWorkColor(), 0x100u) << nVersion;
        EXPECT_EQ(s.GetSubProjectWorkColor(), 0x10Bu) << nVersion;
        EXPECT_EQ(s.m_gantSetting.m_bFloatLine, 1) << nVersion;
        EXPECT_EQ(s.m_pertSetting.m_nRowSpacing, 44) << nVersion;
        EXPECT_EQ(s.m_arrowSetting.GetLayerSpacing(), 70) << nVersion;
        // Version 1 keeps the sub-project widths and the completed-work
        // colour at their defaults; the row annotation came with 3, the
        // labour curve with 4.
        EXPECT_EQ(s.GetSubProjectWorkWidth(), nVersion == 1 ? 1 : 20) << nVersion;
        EXPECT_EQ(s.GetSubProjectWidth(), nVersion == 1 ? 2 : 21) << nVersion;
        EXPECT_EQ(s.GetCompletedWorkColor(), nVersion == 1 ? 0x0099FFu : 0x10Cu) << nVersion;
        EXPECT_EQ(s.m_rowFlagSetting.GetFrameHeight(), nVersion >= 3 ? 33 : 16) << nVersion;
        EXPECT_EQ(s.m_labourCurveSetting.m_nLayerHeight, nVersion >= 4 ? 555 : 100) << nVersion;
        // Saved as version 4 with the full layout.
        const std::vector<BYTE> saved = recordbytes::StoreRecord(s);
        EXPECT_EQ(saved[0], 4) << nVersion;
        EXPECT_EQ(saved.size(), PlanRecord(4).size()) << nVersion;
    }
    CPlanSetting s;
    EXPECT_TRUE(recordbytes::LoadFails(PlanRecord(5), [&](CArchive& ar) { s.Serialize(ar); }));
}

TEST(PlanSettingTest, Version4RoundTripsByteExactly)
{
    const std::vector<BYTE> bytes = PlanRecord(4);
    CPlanSetting s;
    recordbytes::LoadRecord(bytes, s);
    EXPECT_EQ(recordbytes::StoreRecord(s), bytes);
}

} // namespace
