// The furniture of printed diagram pages: which page of the grid carries
// what, the title block's columns and key dates, and the outline's share of
// each page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "viewkit/PageFurniture.h"
#include "model/Calendar.h"
#include "model/TitlePrintSetting.h"
#include "platform/ui/RecordingDC.h"
#include "tests/charts/ChartFixture.h"
#include "tests/support/GeometryPrinters.h"

namespace {

using charttest::Day;
using charttest::Text;

// Checks the helpers for printed pages in three ways: by value, by the text and line calls
// recorded on a device context, and by what is left of the rectangle passed in. Page numbers are
// first turned into a zero-based row and column by PagePlaceOf, and the title block, page number
// and outline functions then work from that place. The title block and outline functions shrink
// the caller's rectangle, so each case starts with a fresh one.
TEST(PageFurnitureTest, PagesOfATwoByThreeGridAndTheTitleBlockPlaces)
{
    // 2 page rows, 3 page columns, pages counted row by row from 1.
    const CPagePlace fifth = PagePlaceOf(5, 3, 2);
    // Page 5 in 3 columns: (5 - 1) / 3 gives row 1 and the remainder gives column 1. The arguments
    // are the page, the columns and then the rows.
    EXPECT_EQ(fifth.nRow, 1);
    EXPECT_EQ(fifth.nColumn, 1);
    const CPagePlace fourth = PagePlaceOf(4, 3, 2);
    EXPECT_EQ(fourth.nRow, 1);
    EXPECT_EQ(fourth.nColumn, 0);

    // Place 0 means the first page, 1 the last and 2 every page. Other values, such as 3 and -1,
    // give no title block at all.
    const struct {
        int place;
        std::vector<UINT> pages;
    } cases[] = {{0, {1}}, {1, {6}}, {2, {1, 2, 3, 4, 5, 6}}, {3, {}}, {-1, {}}};
    for (const auto& c : cases) {
        std::vector<UINT> carrying;
        for (UINT page = 1; page <= 6; ++page)
            if (PageHasTitleBlock(c.place, PagePlaceOf(page, 3, 2)))
                carrying.push_back(page);
        EXPECT_EQ(carrying, c.pages) << "place " << c.place;
    }
    // The text counts from 1 and names rows before columns, so row 1, column 2 becomes 2-3 of 2×3.
    EXPECT_EQ(Text(PageNumberText(PagePlaceOf(6, 3, 2))), "第2-3页 共2×3页");
    EXPECT_EQ(Text(PageNumberText(PagePlaceOf(1, 1, 1))), "第1-1页 共1×1页");
}

TEST(PageFurnitureTest, TitleBlockColumnsOfAnEightHundredPixelBlock)
{
    const CTitleBlockColumns x = TitleBlockColumns(0, 800);
    // The first three columns are 150 pixels wide and the fourth 66, which leaves 284 up to the
    // right edge.
    EXPECT_EQ(x.x1, 150);
    EXPECT_EQ(x.x2, 300);
    EXPECT_EQ(x.x3, 450);
    EXPECT_EQ(x.x4, 516);
}

class TitleBlockTest : public charttest::ChartFixture, public ::testing::Test {
protected:
    TitleBlockTest() { NewProject(Day(2024, 1, 1)); }

    // Draws the block into a recording context and returns the texts in drawing order.
    std::vector<std::string> DrawnTexts()
    {
        CRecordingDC dc;
        CRect rc(0, 0, 800, 300);
        DrawTitleBlock(&dc, rc, 80, Project(), Project().m_scaleArrowPrintSetting.m_title, {});
        // The block of 80 is cut from the bottom of the rectangle, 300 - 80 = 220, and the rest is
        // left to the diagram.
        EXPECT_EQ(rc.bottom, 220);
        std::vector<std::string> texts;
        for (const std::string& call : dc.FindCalls("DrawText(\""))
            texts.push_back(call.substr(10, call.find('"', 10) - 10));
        return texts;
    }
    // Compares whole texts, so a date inside a longer text would not count as drawn.
    bool Drew(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(TitleBlockTest, DurationAndUnitOfDayAndHourProjects)
{
    const struct {
        const char* name;
        int timeUnit;
        double days;
        const char* duration;
        // Parts of a unit are dropped, so 12.7 days give 12, and 1.5 days are 36 hours. One hour
        // as a fraction of a day may come out slightly under 1 and must still show 1. A negative
        // duration shows 0.
        const char* unit;
    } cases[] = {
        {"day project of 12.7 days", 1, 12.7, "12", "天"},
        {"hour project of 1.5 days", 0, 1.5, "36", "小时"},
        {"hour project of 1/24 day", 0, 1.0 / 24.0, "1", "小时"},
        {"end before start", 1, -2.0, "0", "天"},
    };
    for (const auto& c : cases) {
        Project().m_planInfo.m_nTimeUnit = c.timeUnit;
        Project().m_planInfo.m_dtPlanEnd = Project().m_planInfo.m_dtPlanStart + COleDateTimeSpan(c.days);
        EXPECT_EQ(Text(TotalDurationCell(Project())), c.duration) << c.name;
        EXPECT_EQ(Text(TimeUnitCell(Project())), c.unit) << c.name;
    }
}

TEST_F(TitleBlockTest, KeyDatesShowOnlyWithTheCalendarDatesSwitch)
{
    Add("1", 5);
    const std::string start = Text(Project().FormatPlanStart());
    const std::string end = Text(Project().FormatPlanEnd());
    // An empty date would make the later checks for its absence meaningless.
    ASSERT_FALSE(start.empty());

    Project().GetTimeScale()->m_bCalendarDates = 1;
    std::vector<std::string> texts = DrawnTexts();
    EXPECT_TRUE(Drew(texts, start));
    EXPECT_TRUE(Drew(texts, end));

    // With the switch off, plain words for start and end take the place of the dates, while the
    // other captions are still drawn.
    Project().GetTimeScale()->m_bCalendarDates = 0;
    texts = DrawnTexts();
    EXPECT_TRUE(Drew(texts, "开始"));
    EXPECT_TRUE(Drew(texts, "结束"));
    EXPECT_FALSE(Drew(texts, start));
    EXPECT_FALSE(Drew(texts, end));
    EXPECT_TRUE(Drew(texts, "项目名称"));
    EXPECT_TRUE(Drew(texts, "设计单位"));
}

// A page draws one line for each side it has on the edge of the sheet: page 5 of 3 x 3 has none,
// pages 1 and 9 have two. The rectangle gives up the 3 pixels at the left or right side only, so
// page 2 at the top keeps its full size. With the outline on every page, a full rectangle is drawn
// and all four sides move in by 3.
TEST(PageOutlineTest, EachPageDrawsItsShareOfTheSheetOutline)
{
    const struct {
        const char* name;
        UINT page;
        BOOL everyPage;
        size_t lines;
        size_t rectangles;
        CRect left;
    } cases[] = {
        {"middle page of 3 x 3", 5, FALSE, 0, 0, CRect(0, 0, 500, 400)},
        {"top-left corner", 1, FALSE, 2, 0, CRect(3, 0, 500, 400)},
        {"bottom-right corner", 9, FALSE, 2, 0, CRect(0, 0, 497, 400)},
        {"top edge page", 2, FALSE, 1, 0, CRect(0, 0, 500, 400)},
        {"outline on every page", 5, TRUE, 0, 1, CRect(3, 3, 497, 397)},
    };
    for (const auto& c : cases) {
        CRecordingDC dc;
        CRect rc(0, 0, 500, 400);
        DrawPageOutline(&dc, rc, PagePlaceOf(c.page, 3, 3), c.everyPage, 3, RGB(0, 0, 255));
        EXPECT_EQ(dc.FindCalls("LineTo(").size(), c.lines) << c.name;
        EXPECT_EQ(dc.FindCalls("Rectangle(").size(), c.rectangles) << c.name;
        EXPECT_EQ(rc, c.left) << c.name;
    }
}

} // namespace
