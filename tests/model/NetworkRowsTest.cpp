// The rows a main project keeps from one edit to the next list exactly the
// placed elements, each where its row and y put it, and answer every
// question of the row layout as rows listed afresh and as the plain scans
// do, after every step of random editing scripts: works entered by the edit
// operation (each placing mode) and by the network rebuild alone, relations
// added and deleted, works deleted, rows inserted, row overlaps resolved
// (inserting rows where needed) and whole recalculations.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "engine/RowSpanCache.h"
#include "model/PreRelat.h"
#include "model/RelatLine.h"
#include "tests/model/ControllerFixture.h"

namespace {

using controllertest::ControllerFixture;

class EditingSession : public ControllerFixture {
public:
    void TestBody() override {}
    using ControllerFixture::project;

    std::string Pick(std::mt19937& random, unsigned within)
    {
        const auto count = static_cast<unsigned>(codes.size());
        return codes[count - 1 - random() % std::min(within, count)];
    }

    int LowestRow() const
    {
        int lowest = 1;
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
            lowest = std::max(lowest, project.m_arrLines.GetAt(i)->m_nRow);
        return lowest;
    }

    // A work after up to two of the last works, entered as the work dialog's
    // OK enters it, in one of the placing modes.
    void EnterWork(std::mt19937& random)
    {
        auto* work = new CWork;
        work->m_strCode = ("E" + std::to_string(next++)).c_str();
        const double days = static_cast<double>(random() % 6);
        work->m_time.m_spanPlanDuration = COleDateTimeSpan(days);
        work->m_time.m_spanRemaining = COleDateTimeSpan(days);
        work->SetCalendarCode("1");
        const int links = codes.empty() ? 0 : static_cast<int>(random() % 3);
        std::vector<std::string> predecessors;
        for (int k = 0; k < links; ++k) {
            const std::string code = Pick(random, 30);
            if (std::find(predecessors.begin(), predecessors.end(), code) != predecessors.end())
                continue;
            predecessors.push_back(code);
            const int type = random() % 4 == 0 ? static_cast<int>(random() % 4) : relationFS;
            work->m_arrPredecessors.Add(
                new CPreRelat(project.FindWork(code.c_str()), type, COleDateTimeSpan(static_cast<double>(random() % 3))));
        }
        static const int modes[] = {0, 0, 3, 4, 5, 6, 7};
        const int mode = modes[random() % 7];
        const int rowA = 1 + static_cast<int>(random() % static_cast<unsigned>(LowestRow()));
        const int rowB = 1 + static_cast<int>(random() % static_cast<unsigned>(LowestRow()));
        const CString code = work->m_strCode;
        if (project.InsertWorkIntoNetwork(work, rowA, rowB, mode))
            codes.emplace_back(code.GetString());
        else
            delete work;
    }

    void Step(std::mt19937& random)
    {
        const unsigned kind = codes.size() < 4 ? 0 : random() % 16;
        if (kind < 6) {
            EnterWork(random);
        } else if (kind < 8) {
            std::vector<NetworkTestDriver::Link> links;
            const std::string p = Pick(random, 20);
            links.push_back({p.c_str(), random() % 3 == 0 ? relationSS : relationFS,
                             static_cast<double>(random() % 2)});
            codes.push_back("D" + std::to_string(next++));
            driver.AddWork(codes.back(), 1.0 + static_cast<double>(random() % 5), links);
        } else if (kind < 10) {
            driver.AddRelation(Pick(random, 40), Pick(random, 40), random() % 3 == 0 ? relationFF : relationFS,
                               static_cast<double>(random() % 2));
        } else if (kind < 11) {
            driver.DeleteRelation(Pick(random, 40), Pick(random, 40));
        } else if (kind < 12) {
            const std::string code = Pick(random, 60);
            codes.erase(std::find(codes.begin(), codes.end(), code));
            project.DeleteWork(code.c_str(), FALSE);
            Recalculate();
        } else if (kind < 13) {
            project.InsertRows(static_cast<int>(random() % static_cast<unsigned>(LowestRow() + 2)),
                               1 + static_cast<int>(random() % 2));
        } else if (kind < 15) {
            // As after a change of the row height (which reads the display
            // network of the recalculation).
            Recalculate();
            project.ResolveRowOverlaps();
        } else {
            Recalculate();
        }
    }

    struct Segment {
        int x1;
        int x2;
        int y;
    };

    // A segment from beside one node to beside another, mostly on a row
    // (rows below the lowest in use included), now and then between rows.
    Segment RandomSegment(std::mt19937& random, int rows, int s)
    {
        const CNode* a = project.m_arrNodes.GetAt(random() % project.m_arrNodes.GetSize());
        const CNode* b = project.m_arrNodes.GetAt(random() % project.m_arrNodes.GetSize());
        const int x1 = a->m_nX + static_cast<int>(random() % 3) - 1;
        const int x2 = b->m_nX + static_cast<int>(random() % 3) - 1;
        const int y = random() % 10 == 0 ? static_cast<int>(random() % static_cast<unsigned>(rows * s)) - 1
                                         : static_cast<int>(random() % static_cast<unsigned>(rows)) * s;
        return {x1, x2, y};
    }

    // Questions at the x of nodes (and beside them) on rows in use, on empty
    // rows and between rows.
    void ExpectSameAnswers(std::mt19937& random, const NetworkRows& kept, const std::string& when)
    {
        const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
        const NetworkRows fresh(project, s);
        const int rows = LowestRow() + 3;
        for (int question = 0; question < 40; ++question) {
            const auto [x1, x2, y] = RandomSegment(random, rows, s);
            const bool scanned = project.IsSegmentOccupied(x1, x2, y) != FALSE;
            ASSERT_EQ(kept.Occupied(x1, x2, y), scanned) << when << ": " << x1 << ".." << x2 << " at " << y;
            ASSERT_EQ(fresh.Occupied(x1, x2, y), scanned) << when << ": " << x1 << ".." << x2 << " at " << y;
            occupiedAnswers += scanned ? 1 : 0;

            int keptY = 0;
            int freshY = 0;
            const bool keptAny = kept.LargestYLeftOf(x1, keptY);
            ASSERT_EQ(keptAny, fresh.LargestYLeftOf(x1, freshY)) << when << ": left of " << x1;
            ASSERT_EQ(keptY, freshY) << when << ": left of " << x1;
            ASSERT_EQ(project.GetFreeYLeftOf(x1), NetworkSupport::ScanFreeYLeftOf(project, x1))
                << when << ": left of " << x1;
        }
    }

    // The spans kept for a network that holds still answer as the plain
    // scan, before and after rows are inserted (the spans moving with them)
    // and after an arrow of the network is placed on another row (and added).
    void ExpectSameSpans(std::mt19937& random, const std::string& when)
    {
        const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
        RowSpanCache spans(*NetworkRows::Of(project));
        CRelatLine* added = nullptr;
        for (int round = 0; round < 3; ++round) {
            const int rows = LowestRow() + 3;
            for (int question = 0; question < 60; ++question) {
                const auto [x1, x2, y] = RandomSegment(random, rows, s);
                const bool scanned = project.IsSegmentOccupied(x1, x2, y) != FALSE;
                ASSERT_EQ(spans.Occupied(x1, x2, y), scanned)
                    << when << " round " << round << ": " << x1 << ".." << x2 << " at " << y;
                spanAnswers += scanned ? 1 : 0;
            }
            if (round == 0) {
                const int first = static_cast<int>(random() % static_cast<unsigned>(rows));
                const int count = 1 + static_cast<int>(random() % 2);
                project.InsertRows(first, count);
                spans.RowsInserted(*NetworkRows::Of(project), first, count);
            } else if (round == 1) {
                // A dummy between two nodes of the network, as an
                // installation places one.
                CNode* from = project.m_arrNodes.GetAt(random() % project.m_arrNodes.GetSize());
                CNode* to = project.m_arrNodes.GetAt(random() % project.m_arrNodes.GetSize());
                added = new CRelatLine;
                added->m_pProject = &project;
                added->m_nId = static_cast<int>(project.m_arrLines.GetSize());
                project.m_arrLines.Add(added);
                from->AddOutLine(added);
                to->AddInLine(added);
                added->m_nRow = static_cast<int>(random() % static_cast<unsigned>(rows));
                added->m_nY = added->m_nRow * s;
                added->m_bPlaced = 1;
                NetworkRows::Moved(project, added);
                spans.Add(added);
            }
        }
        if (added != nullptr) {
            NetworkRows::Of(project)->Drop(added);
            added->m_pFromNode->RemoveOutLine(added->m_nId);
            added->m_pToNode->RemoveInLine(added->m_nId);
            project.m_arrLines.RemoveAt(added->m_nId);
            delete added;
        }
    }

    void Run(unsigned seed, int steps)
    {
        std::mt19937 random(seed);
        for (int step = 0; step < steps; ++step) {
            Step(random);
            const std::string when = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            keptSteps += NetworkRows::Kept(project) != nullptr ? 1 : 0;
            const NetworkRows* kept = NetworkRows::Of(project);
            ASSERT_NE(kept, nullptr) << when;
            ASSERT_TRUE(kept->Matches(project)) << when;
            if (project.m_arrNodes.GetSize() == 0)
                continue;
            ExpectSameAnswers(random, *kept, when);
            if (::testing::Test::HasFatalFailure())
                return;
            if (withSpans) {
                ExpectSameSpans(random, when);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }

    std::vector<std::string> codes;
    int next = 1;
    int keptSteps = 0;
    int occupiedAnswers = 0;
    bool withSpans = false;
    int spanAnswers = 0;
};

TEST(NetworkRows, KeptAcrossEditsAnswersAsRowsListedAfresh)
{
    constexpr int kSteps = 150;
    for (const unsigned seed : {1U, 2U, 3U, 4U}) {
        EditingSession session;
        session.Run(seed, kSteps);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Most steps must find the rows still kept from the step before, or
        // the comparison says nothing about keeping them; and the questions
        // must meet occupied segments too.
        EXPECT_GT(session.keptSteps, kSteps / 2) << "seed " << seed;
        EXPECT_GT(session.occupiedAnswers, 50) << "seed " << seed;
    }
}

// Installing a local network keeps the spans of the rows it asks about:
// they answer as the plain scan while rows are inserted and arrows placed.
TEST(NetworkRows, KeptSpansAnswerAsThePlainScan)
{
    for (const unsigned seed : {11U, 12U}) {
        EditingSession session;
        session.withSpans = true;
        session.Run(seed, 80);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_GT(session.spanAnswers, 50) << "seed " << seed;
    }
}

// Damaged rows: elements placed far below every row or between rows are
// listed apart and still found, and a row insertion moves them as the
// plain insertion does.
TEST(NetworkRows, ElementsOffTheRowsAreListedApart)
{
    EditingSession session;
    std::mt19937 random(7);
    session.Run(7, 20);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    CVelkoryject& project = session.project;
    const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
    CLine* far = project.m_arrLines.GetAt(0);
    far->m_nRow = 3000000;
    far->m_nY = far->m_nRow * s;
    far->m_bPlaced = 1;
    NetworkRows::Moved(project, far);
    CNode* between = project.m_arrNodes.GetAt(1);
    between->m_nY = between->m_nRow * s + s / 2;
    between->m_bPlaced = 1;
    NetworkRows::Moved(project, between);
    CLine* aside = project.m_arrLines.GetAt(1);
    aside->m_nRow = between->m_nRow;
    aside->m_nY = aside->m_nRow * s + s / 3;
    aside->m_bPlaced = 1;
    NetworkRows::Moved(project, aside);
    ASSERT_TRUE(NetworkRows::Of(project)->Matches(project));
    session.ExpectSameAnswers(random, *NetworkRows::Of(project), "off the rows");
    EXPECT_EQ(project.GetFreeYLeftOf(INT_MAX), s + far->m_nY);

    // The insertion at their own row moves both.
    const int betweenY = between->m_nY;
    const int asideY = aside->m_nY;
    project.InsertRows(between->m_nRow, 2);
    EXPECT_EQ(far->m_nY, (3000000 + 2) * s);
    EXPECT_EQ(between->m_nY, betweenY + 2 * s);
    EXPECT_EQ(aside->m_nY, asideY + 2 * s);
    ASSERT_TRUE(NetworkRows::Of(project)->Matches(project));
    session.ExpectSameAnswers(random, *NetworkRows::Of(project), "after an insertion");
}

// A compaction drops the elements it destroys all at once; when they are
// many, the survivors are listed again instead. Either way the rows hold
// exactly what dropping the flagged elements one by one leaves, for shares
// from a few to all of the network, elements off the rows among them.
TEST(NetworkRows, FlaggedElementsDroppedTogetherAsOneByOne)
{
    for (const unsigned seed : {21U, 22U, 23U}) {
        EditingSession session;
        session.Run(seed, 60);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        CVelkoryject& project = session.project;
        const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
        std::mt19937 random(seed);
        const int rows = session.LowestRow() + 3;
        // Two elements off the rows: one between rows, one far below.
        CNode* between = project.m_arrNodes.GetAt(1);
        between->m_nY = between->m_nRow * s + s / 2;
        between->m_bPlaced = 1;
        CLine* far = project.m_arrLines.GetAt(2);
        far->m_nRow = 3000000;
        far->m_nY = far->m_nRow * s;
        far->m_bPlaced = 1;
        for (const unsigned percent : {0U, 5U, 30U, 55U, 80U, 100U}) {
            const std::string when = "seed " + std::to_string(seed) + ", " + std::to_string(percent) + " %";
            std::vector<CNode*> nodes;
            std::vector<CLine*> lines;
            for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
                if (random() % 100 < percent)
                    nodes.push_back(project.m_arrNodes.GetAt(i));
            }
            for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
                if (random() % 100 < percent)
                    lines.push_back(project.m_arrLines.GetAt(i));
            }
            NetworkRows oneByOne(project, s);
            NetworkRows together(project, s);
            NetworkRows relisted(project, s);
            const NetworkRows untouched(project, s);
            ASSERT_TRUE(untouched.HasElementsApart()) << when;
            for (CNode* node : nodes)
                node->m_bDeleted = 1;
            for (CLine* line : lines)
                line->m_bDeleted = 1;
            for (const CNode* node : nodes)
                oneByOne.Drop(node);
            for (const CLine* line : lines)
                oneByOne.Drop(line);
            together.DropFlagged(nodes, lines);
            relisted.RelistUnflagged();
            EXPECT_TRUE(together.SameAs(oneByOne)) << when;
            EXPECT_TRUE(oneByOne.SameAs(together)) << when;
            EXPECT_TRUE(relisted.SameAs(oneByOne)) << when;
            EXPECT_TRUE(oneByOne.SameAs(relisted)) << when;
            // The comparison tells lists apart: the untouched list differs
            // as soon as anything was dropped.
            EXPECT_EQ(untouched.SameAs(oneByOne), nodes.empty() && lines.empty()) << when;
            EXPECT_EQ(relisted.HasElementsApart(), oneByOne.HasElementsApart()) << when;
            for (int question = 0; question < 40; ++question) {
                const auto [x1, x2, y] = session.RandomSegment(random, rows, s);
                ASSERT_EQ(relisted.Occupied(x1, x2, y), oneByOne.Occupied(x1, x2, y)) << when;
                int relistedY = 0;
                int oneByOneY = 0;
                ASSERT_EQ(relisted.LargestYLeftOf(x1, relistedY), oneByOne.LargestYLeftOf(x1, oneByOneY)) << when;
                ASSERT_EQ(relistedY, oneByOneY) << when;
            }
            for (CNode* node : nodes)
                node->m_bDeleted = 0;
            for (CLine* line : lines)
                line->m_bDeleted = 0;
        }
    }
}

} // namespace
