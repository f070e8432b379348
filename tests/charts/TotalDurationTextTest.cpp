// The total duration in status pane 5: whole days or whole hours, never
// negative, and nothing for a unit the chart does not know.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/TotalDurationText.h"
#include "tests/charts/ChartFixture.h"

namespace {

TEST(TotalDurationText, WholeDaysOrHours)
{
    struct Case {
        const char* name;
        double days;
        int unit;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"ten days", 10.0, 1, "总工期:10天"},
        {"0.99 days are no whole day", 0.99, 1, "总工期:0天"},
        {"1.5 days in hours", 1.5, 0, "总工期:36小时"},
        {"an hour that reads as a hair less is still an hour", 1.0 / 24.0 - 1e-12, 0, "总工期:1小时"},
        {"negative in days", -3.0, 1, "总工期:0天"},
        {"negative in hours", -0.5, 0, "总工期:0小时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString text("before");
        EXPECT_TRUE(FormatTotalDuration(COleDateTimeSpan(c.days), c.unit, text));
        EXPECT_EQ(charttest::Text(text), c.text);
    }
    CString text("before");
    EXPECT_FALSE(FormatTotalDuration(COleDateTimeSpan(2.0), 2, text));
    EXPECT_EQ(charttest::Text(text), "before");
}

} // namespace
