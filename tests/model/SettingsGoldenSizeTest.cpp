// The sizes of default records in a fresh archive, worked out from the stored
// layouts: any field added, dropped, widened or reordered changes them.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/ArrowPrintSetting.h"
#include "model/Filter.h"
#include "model/FilterTerm.h"
#include "model/GantPrintSetting.h"
#include "model/GroupTerm.h"
#include "model/LabourCurveSetting.h"
#include "model/PertPrintSetting.h"
#include "model/PertSeting.h"
#include "model/PrintSetting.h"
#include "model/RowFlagSetting.h"
#include "model/ScaleArrowPrintSetting.h"
#include "model/SortTerm.h"
#include "model/TextShow.h"
#include "model/TitlePrintSetting.h"
#include "model/WorkTableSetting.h"
#include "tests/model/RecordBytes.h"

namespace {

template <class T>
std::function<std::vector<BYTE>()> Default()
{
    return [] {
        T record;
        return recordbytes::StoreRecord(record);
    };
}

std::vector<BYTE> GroupTermBytes(const char* pszCode, COLORREF crBack)
{
    CGroupTerm term;
    term.m_strCodeName = pszCode;
    term.m_crBack = crBack;
    return recordbytes::StoreRecord(term);
}

std::vector<BYTE> DefaultWorkTableBytes()
{
    CWorkTableSetting setting;
    setting.SetDefaultColumns();
    return recordbytes::StoreRecord(setting);
}

struct SizeCase {
    const char* name;
    std::function<std::vector<BYTE>()> bytes;
    std::size_t size;
};

TEST(SettingsGoldenSizeTest, DefaultRecordsHaveTheirPlannedSizes)
{
    const SizeCase cases[] = {
        {"CPertSeting", Default<CPertSeting>(), 21},
        {"CRowFlagSetting", Default<CRowFlagSetting>(), 22},
        {"CLabourCurveSetting", Default<CLabourCurveSetting>(), 111},
        {"CSortTerm", [] { CSortTerm t(0, -1, 1); return recordbytes::StoreRecord(t); }, 16},
        {"CGroupTerm 分部工程", [] { return GroupTermBytes("分部工程", 0x98FB98); }, 89},
        {"CGroupTerm 班组", [] { return GroupTermBytes("班组", 0x5BADFF); }, 85},
        {"CFilter <空>", [] { CFilter f("<空>", "没有过滤条件"); return recordbytes::StoreRecord(f); }, 28},
        {"FL-1 term", [] { CFilterTerm t(10, -1, 5, "10", ""); return recordbytes::StoreRecord(t); }, 20},
        {"CWorkTableSetting with default columns", DefaultWorkTableBytes, 348},
        {"CTextShow", Default<CTextShow>(), 80},
        {"CTitlePrintSetting", Default<CTitlePrintSetting>(), 148},
        {"CPrintSetting", Default<CPrintSetting>(), 180},
        {"CGantPrintSetting", Default<CGantPrintSetting>(), 204},
        {"CScaleArrowPrintSetting", Default<CScaleArrowPrintSetting>(), 204},
        {"CArrowPrintSetting", Default<CArrowPrintSetting>(), 192},
        {"CPertPrintSetting", Default<CPertPrintSetting>(), 192},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(c.bytes().size(), c.size) << c.name;
}

// The work table's columns: the first with its class introduced by name, the
// next four by the class's number; the display order as a count and raw
// 16-bit values.
TEST(SettingsGoldenSizeTest, WorkTableStoresDisplayOrderThenTaggedColumns)
{
    const std::vector<BYTE> bytes = DefaultWorkTableBytes();
    // version, 3 colours/fonts (4+60+4+60+4), 10 words
    const std::size_t nOrder = 4 + 4 + 60 + 4 + 60 + 4 + 40;
    ASSERT_GT(bytes.size(), nOrder + 20);
    const std::vector<BYTE> order(bytes.begin() + nOrder, bytes.begin() + nOrder + 12);
    EXPECT_EQ(order, (std::vector<BYTE>{5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0}));
    // column count, then the new-class tag with schema 1 and the name
    const std::vector<BYTE> tag(bytes.begin() + nOrder + 12, bytes.begin() + nOrder + 12 + 15);
    EXPECT_EQ(tag, (std::vector<BYTE>{5, 0, 0xFF, 0xFF, 1, 0, 7, 0, 'C', 'C', 'o', 'l', 'u', 'm', 'n'}));
}

} // namespace
