// Version words of the settings, list and print records: listed versions read
// their own layouts, versions listed with no fields read nothing more, and any
// other version stops the load.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "model/ActiveBox.h"
#include "model/ArrowPrintSetting.h"
#include "model/Column.h"
#include "model/DataCell.h"
#include "model/Filter.h"
#include "model/FilterTerm.h"
#include "model/GantPrintSetting.h"
#include "model/GroupTerm.h"
#include "model/LabourCurveSetting.h"
#include "model/PertPrintSetting.h"
#include "model/PertSeting.h"
#include "model/PrintSetting.h"
#include "model/RowFlagSetting.h"
#include "model/RowFlagShow.h"
#include "model/ScaleArrowPrintSetting.h"
#include "model/Shape.h"
#include "model/Round.h"
#include "model/SortTerm.h"
#include "model/TitlePrintSetting.h"
#include "model/WorkTableSetting.h"
#include "tests/model/RecordBytes.h"

namespace {

using recordbytes::PutU32;

// The record is built inside the returned function, so each call loads into a freshly constructed
// T. Wrapping it in std::function hides the type, which lets records of unrelated classes share
// one table.
template <class T>
std::function<void(CArchive&)> Reader()
{
    return [](CArchive& ar) {
        T record;
        record.Serialize(ar);
    };
}

// A record whose version word is nVersion, followed by plenty of bytes, so
// that only the version decides.
std::vector<BYTE> VersionThenPadding(DWORD nVersion)
{
    std::vector<BYTE> bytes;
    PutU32(bytes, nVersion);
    // 404 bytes in all, so a reader that wrongly accepted the version would find zeros to read
    // instead of failing at the end of the data and passing the test by accident.
    bytes.resize(bytes.size() + 400, 0);
    return bytes;
}

struct UnknownVersionCase {
    const char* name;
    std::function<void(CArchive&)> read;
    DWORD version;
};

TEST(SettingsVersionTest, UnlistedVersionsAreFormatErrors)
{
    // Each version here lies outside what its class reads. A round's record opens with the shape
    // part, so for CRound the first word is the shape part's version, not the round's own.
    const UnknownVersionCase cases[] = {
        {"CPertSeting 2", Reader<CPertSeting>(), 2},
        {"CRowFlagSetting 2", Reader<CRowFlagSetting>(), 2},
        {"CRowFlagShow 4", Reader<CRowFlagShow>(), 4},
        {"CLabourCurveSetting 3", Reader<CLabourCurveSetting>(), 3},
        {"CTitlePrintSetting 2", Reader<CTitlePrintSetting>(), 2},
        {"CPrintSetting 0", Reader<CPrintSetting>(), 0},
        {"CColumn 2", Reader<CColumn>(), 2},
        {"CWorkTableSetting 2", Reader<CWorkTableSetting>(), 2},
        {"CFilter 2", Reader<CFilter>(), 2},
        {"CFilterTerm 0", Reader<CFilterTerm>(), 0},
        {"CSortTerm 2", Reader<CSortTerm>(), 2},
        {"CGroupTerm 2", Reader<CGroupTerm>(), 2},
        {"CShape part 2", Reader<CShape>(), 2},
        {"CRound shape part 2", Reader<CRound>(), 2},
        {"CDataCell 2", Reader<CDataCell>(), 2},
        {"CActiveBox 2", Reader<CActiveBox>(), 2},
    };
    for (const UnknownVersionCase& c : cases)
        EXPECT_TRUE(recordbytes::LoadFails(VersionThenPadding(c.version), c.read)) << c.name;
}

// The print records carry a base part and an own part, each with a version.
std::vector<BYTE> PrintRecordWithOwnVersion(DWORD nOwnVersion)
{
    // The base part comes from storing a default CPrintSetting, so it always loads. A failure can
    // then only come from the own version that follows it.
    CPrintSetting base;
    std::vector<BYTE> bytes = recordbytes::StoreRecord(base);
    PutU32(bytes, nOwnVersion);
    // Five different values, so an expected 9 shows that the field was read from the third word.
    // No field keeps such a value unless it was read.
    for (DWORD v : {7u, 8u, 9u, 10u, 11u})
        PutU32(bytes, v);
    return bytes;
}

TEST(SettingsVersionTest, BarChartPrintVersionsReadTheirOwnFields)
{
    struct Case {
        DWORD version;
        // Four bytes for each field read: 16 is four fields, 20 is five, and 0 means the record
        // ends at its version word.
        std::size_t ownBytes;   // after the version word
        int fitWide, chart, table, labour, scale;
    };
    // Versions 2 and 3 read no own fields, so the expected 0, 1, 1, 0, 2 are what the setting
    // holds without them. Version 4 puts the labour switch before the scale position, which moves
    // the scale from the fourth word (10) to the fifth (11).
    const Case cases[] = {
        // version 1 has no labour switch: the scale position follows the table switch
        {1, 16, 7, 8, 9, 0, 10},
        {2, 0, 0, 1, 1, 0, 2},
        {3, 0, 0, 1, 1, 0, 2},
        {4, 20, 7, 8, 9, 10, 11},
    };
    // Size of the stored base part, its own version word included. Version 1 therefore uses 180 +
    // 4 + 16 = 200 bytes.
    const std::size_t nBase = 180;
    for (const Case& c : cases) {
        CGantPrintSetting setting;
        // LoadRecord returns the bytes consumed. All five words are present whatever the version,
        // so a reader that takes too many fields shows up in this count and not as a failed load.
        const std::size_t nUsed = recordbytes::LoadRecord(PrintRecordWithOwnVersion(c.version), setting);
        EXPECT_EQ(nUsed, nBase + 4 + c.ownBytes) << "version " << c.version;
        EXPECT_EQ(setting.m_nFitPagesWide, c.fitWide) << "version " << c.version;
        EXPECT_EQ(setting.m_bPrintChart, c.chart) << "version " << c.version;
        EXPECT_EQ(setting.m_bPrintTable, c.table) << "version " << c.version;
        EXPECT_EQ(setting.m_bPrintLabour, c.labour) << "version " << c.version;
        EXPECT_EQ(setting.m_nScalePosition, c.scale) << "version " << c.version;
        // Whatever was read, the record is saved whole in the current version.
        EXPECT_EQ(recordbytes::StoreRecord(setting).size(), 204u) << "version " << c.version;
    }
    CGantPrintSetting setting;
    EXPECT_TRUE(recordbytes::LoadFails(PrintRecordWithOwnVersion(5), [&](CArchive& ar) { setting.Serialize(ar); }));
}

TEST(SettingsVersionTest, TimeScaledPrintVersionsReadTheirOwnFields)
{
    struct Case {
        DWORD version;
        std::size_t ownBytes;
        int wide, high, rowFlag, labour, scale;
    };
    // Version 1 holds wide, high and scale. Version 2 puts the row flag before the scale, and
    // version 4 also puts the labour switch there, so the scale comes from the third, fourth or
    // fifth word: 9, 10 or 11. Version 3 reads nothing and leaves the scale at 2.
    const Case cases[] = {
        {1, 12, 7, 8, 0, 0, 9},
        {2, 16, 7, 8, 9, 0, 10},
        {3, 0, 0, 0, 0, 0, 2},
        {4, 20, 7, 8, 9, 10, 11},
    };
    for (const Case& c : cases) {
        CScaleArrowPrintSetting setting;
        const std::size_t nUsed = recordbytes::LoadRecord(PrintRecordWithOwnVersion(c.version), setting);
        EXPECT_EQ(nUsed, 180 + 4 + c.ownBytes) << "version " << c.version;
        EXPECT_EQ(setting.m_nFitPagesWide, c.wide) << "version " << c.version;
        EXPECT_EQ(setting.m_nFitPagesHigh, c.high) << "version " << c.version;
        EXPECT_EQ(setting.m_bPrintRowFlag, c.rowFlag) << "version " << c.version;
        EXPECT_EQ(setting.m_bPrintLabour, c.labour) << "version " << c.version;
        EXPECT_EQ(setting.m_nScalePosition, c.scale) << "version " << c.version;
    }
    // 0 and 5 are the neighbours of the accepted range 1 to 4.
    for (DWORD v : {0u, 5u}) {
        CScaleArrowPrintSetting setting;
        EXPECT_TRUE(recordbytes::LoadFails(PrintRecordWithOwnVersion(v), [&](CArchive& ar) { setting.Serialize(ar); }))
            << "version " << v;
    }
    // 0 and 2 enclose version 1. Both records start with the same valid base part, so the refusal
    // has to come from the own version word.
    for (DWORD v : {0u, 2u}) {
        CArrowPrintSetting arrow;
        CPertPrintSetting pert;
        EXPECT_TRUE(recordbytes::LoadFails(PrintRecordWithOwnVersion(v), [&](CArchive& ar) { arrow.Serialize(ar); }));
        EXPECT_TRUE(recordbytes::LoadFails(PrintRecordWithOwnVersion(v), [&](CArchive& ar) { pert.Serialize(ar); }));
    }
}

} // namespace
