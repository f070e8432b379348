/*
 * Checks the PertSeting record: the lower limit on its column spacing, the numbers its link styles
 * map to and the exact bytes a save writes. The setter test and the load test cover the same
 * limit, so a stored record cannot bring in a spacing that the setter would have refused.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/PertSeting.h"
#include "tests/model/RecordBytes.h"

namespace {

TEST(PertSetingTest, ColumnSpacingStopsAt20)
{
    struct Case {
        int value;
        int stored;
        BOOL result;
    };
    // The result says whether the value lies above the limit, not whether it was stored unchanged:
    // 20 is kept as 20 and still gives FALSE. Up to 300 nothing is cut off.
    const Case cases[] = {{19, 20, FALSE}, {20, 20, FALSE}, {21, 21, TRUE}, {-5, 20, FALSE}, {300, 300, TRUE}};
    for (const Case& c : cases) {
        CPertSeting s;
        EXPECT_EQ(s.SetColumnSpacing(c.value), c.result) << c.value;
        EXPECT_EQ(s.GetColumnSpacing(), c.stored) << c.value;
    }
}

TEST(PertSetingTest, LinkStyleCodes)
{
    // Styles 0 to 2 give the style plus one; the other inputs tried, below and above that range,
    // give 0.
    const int expected[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}, {100, 0}};
    for (const auto& e : expected)
        EXPECT_EQ(CPertSeting::GetLinkStyleCode(e[0]), e[1]) << e[0];
}

// Template index, row and column spacing, then the show-durations switch as
// one byte and the relation line style.
TEST(PertSetingTest, StoredLayoutAndRoundTrip)
{
    CPertSeting s;
    s.m_nTemplateIndex = 2;
    s.m_nRowSpacing = 40;
    s.SetColumnSpacing(45);
    s.m_bShowDuration = 0;
    s.m_nLinkStyle = 2;
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(s);
    // Four 4-byte numbers, one byte and a last 4-byte number make 21 bytes, so the line style
    // starts at the odd offset 16 + 1 = 17.
    EXPECT_EQ(bytes, (std::vector<BYTE>{1, 0, 0, 0, 2, 0, 0, 0, 40, 0, 0, 0, 45, 0, 0, 0, 0, 2, 0, 0, 0}));

    CPertSeting loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(loaded.m_nTemplateIndex, 2);
    EXPECT_EQ(loaded.m_nRowSpacing, 40);
    EXPECT_EQ(loaded.GetColumnSpacing(), 45);
    EXPECT_EQ(loaded.m_bShowDuration, 0);
    EXPECT_EQ(loaded.m_nLinkStyle, 2);
}

TEST(PertSetingTest, LoadedColumnSpacingIsClampedLikeTheSetter)
{
    // The spacing at offset 12 is 3, which the setter would not have let in.
    std::vector<BYTE> bytes = {1, 0, 0, 0, 5, 0, 0, 0, 30, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0};
    CPertSeting loaded;
    recordbytes::LoadRecord(bytes, loaded);
    EXPECT_EQ(loaded.GetColumnSpacing(), 20);
}

} // namespace
