// The front-line points the bar chart's hit test looks up: each work's
// first point, and whether any point's zone reaches a height.

#include <gtest/gtest.h>

#include <vector>

#include "charts/FrontPointIndex.h"

namespace {

TEST(FrontPointIndex, EachWorksFirstPointAndTheHeightsTheirZonesReach)
{
    // Stand-ins for two works; the index only compares their addresses.
    int first = 0;
    int second = 0;
    const auto* a = reinterpret_cast<const CWork*>(&first);
    const auto* b = reinterpret_cast<const CWork*>(&second);
    CFrontPointArray points;
    points.Add(new CFrontPoint(60, 40, const_cast<CWork*>(a)));
    points.Add(new CFrontPoint(90, 8, const_cast<CWork*>(b)));
    points.Add(new CFrontPoint(70, 200, const_cast<CWork*>(a)));
    CFrontPointIndex index;
    index.Rebuild(points);
    ASSERT_NE(index.Find(a), nullptr);
    EXPECT_EQ(index.Find(a)->x, 60) << "the first of the work's points";
    EXPECT_EQ(index.Find(b)->y, 8);
    EXPECT_EQ(index.Find(nullptr), nullptr);

    // A zone holds py - 4 up to, not including, py + 4.
    struct Case {
        long long y;
        bool reached;
    };
    const std::vector<Case> cases = {
        {3, false}, {4, true}, {11, true}, {12, false}, {36, true}, {43, true}, {44, false},
        {196, false}, {-1000, false}, {1LL << 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(index.AnyReaches(c.y, 4), c.reached);
    }

    index.Clear();
    EXPECT_EQ(index.Find(a), nullptr);
    EXPECT_FALSE(index.AnyReaches(40, 4));
}

} // namespace
