// The pieces of the bars: float beside the bar, then the bar cut into runs
// of working time when rest days are shown, or one piece when they are not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/BarSegment.h"
#include "charts/BarSegments.h"
#include "model/WorkExtraList.h"
#include "tests/charts/ChartFixture.h"

namespace {

using charttest::Day;

// "kind(from,to)" for each piece in list order; kinds by their letters:
// W working, F float, R rest.
std::vector<std::string> Pieces(const CWork& work)
{
    std::vector<std::string> texts;
    const CBarSegmentArray& pieces = work.m_extra[1].m_arrSegments;
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        const CBarSegment* piece = pieces.GetAt(i);
        const char* kind = piece->m_nKind == CBarSegment::kindWorking ? "W"
                           : piece->m_nKind == CBarSegment::kindFloat ? "F"
                           : piece->m_nKind == CBarSegment::kindRest  ? "R"
                                                                      : "?";
        texts.push_back(std::string(kind) + "(" + std::to_string(piece->m_nXFrom) + "," +
                        std::to_string(piece->m_nXTo) + ")");
    }
    return texts;
}

using Texts = std::vector<std::string>;

class BarSegmentsTest : public ::testing::Test, public charttest::PProject {};

TEST_F(BarSegmentsTest, WeekendsCutTheBarIntoRunsWhenRestDaysShow)
{
    CWork* one = Add("1", 5);
    CWork* two = Add("2", 2);
    ASSERT_EQ(one->m_time.m_dtEarlyStart, Day(2007, 3, 15));
    ASSERT_EQ(one->m_time.m_dtEarlyFinish, Day(2007, 3, 22));
    ASSERT_EQ(two->m_time.m_dtEarlyFinish, Day(2007, 3, 17));
    ASSERT_EQ(two->m_time.m_dtLateFinish, Day(2007, 3, 22));
    EditChartSettings([](CGantSeting& s) { s.m_bRestDays = 1; });
    ShowChart();

    // Thursday and Friday, then Monday to Wednesday, then the weekend
    // between them.
    EXPECT_EQ(Pieces(*one), (Texts{"W(65,91)", "W(117,156)", "R(91,117)"}));
    // The float comes first; the two working days hold no rest.
    EXPECT_EQ(Pieces(*two), (Texts{"F(91,156)", "W(65,91)"}));

    EditChartSettings([](CGantSeting& s) { s.m_bRestDays = 0; });
    EXPECT_EQ(Pieces(*one), (Texts{"W(65,156)"}));
    EXPECT_EQ(Pieces(*two), (Texts{"F(91,156)", "W(65,91)"}));
}

TEST_F(BarSegmentsTest, NegativeFloatLiesLeftOfTheBar)
{
    Add("1", 5);
    CWork* two = Add("2", 2, {{"1"}});
    ASSERT_EQ(two->m_time.m_dtEarlyStart, Day(2007, 3, 22));
    // The scheduling passes never start a work later than it may start, but
    // a stored file keeps the dates it was saved with until the next edit.
    CWork stored(*two);
    stored.m_time.m_dtLateStart = Day(2007, 3, 20);
    CWorkExtraList record;
    BuildBarSegments(stored, record, *Project().GetTimeScale(), FALSE, &Project());
    const CBarSegmentArray& pieces = record.m_arrSegments;
    ASSERT_EQ(pieces.GetSize(), 2);
    EXPECT_EQ(pieces.GetAt(0)->m_nKind, CBarSegment::kindFloat);
    EXPECT_EQ(pieces.GetAt(0)->m_nXFrom, 130);
    EXPECT_EQ(pieces.GetAt(0)->m_nXTo, 156);
    EXPECT_EQ(pieces.GetAt(1)->m_nKind, CBarSegment::kindWorking);
    EXPECT_EQ(pieces.GetAt(1)->m_nXFrom, 156);
    EXPECT_EQ(pieces.GetAt(1)->m_nXTo, 182);
}

TEST_F(BarSegmentsTest, AWorkWithoutWorkingTimeGetsItsFloatOnly)
{
    Add("1", 5);
    CWork* none = Add("2", 0);
    ASSERT_EQ(none->m_time.m_dtEarlyStart, none->m_time.m_dtEarlyFinish);
    EditChartSettings([](CGantSeting& s) { s.m_bRestDays = 1; });
    ShowChart();
    EXPECT_EQ(Pieces(*none), (Texts{"F(65,156)"}));
}

} // namespace
