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
#include <optional>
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
    // and after an arrow of the network is placed on another row (and added),
    // both when each row is listed at its first question and when all are
    // listed at once.
    void ExpectSameSpans(std::mt19937& random, const std::string& when)
    {
        const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
        RowSpanCache spans(*NetworkRows::Of(project));
        RowSpanCache listedAtOnce(*NetworkRows::Of(project));
        listedAtOnce.ListAll();
        CRelatLine* added = nullptr;
        for (int round = 0; round < 3; ++round) {
            const int rows = LowestRow() + 3;
            for (int question = 0; question < 60; ++question) {
                const auto [x1, x2, y] = RandomSegment(random, rows, s);
                const bool scanned = project.IsSegmentOccupied(x1, x2, y) != FALSE;
                ASSERT_EQ(spans.Occupied(x1, x2, y), scanned)
                    << when << " round " << round << ": " << x1 << ".." << x2 << " at " << y;
                ASSERT_EQ(listedAtOnce.Occupied(x1, x2, y), scanned)
                    << when << " round " << round << ", listed at once: " << x1 << ".." << x2 << " at " << y;
                spanAnswers += scanned ? 1 : 0;
            }
            if (round == 0) {
                const int first = static_cast<int>(random() % static_cast<unsigned>(rows));
                const int count = 1 + static_cast<int>(random() % 2);
                project.InsertRows(first, count);
                spans.RowsInserted(*NetworkRows::Of(project), first, count);
                listedAtOnce.RowsInserted(*NetworkRows::Of(project), first, count);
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
                listedAtOnce.Add(added);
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

namespace {

// The places of the listed elements lag the rows (entered when first needed,
// new elements waiting until then); every step of a random script on the
// rows ends exactly as it does on rows whose places are entered after every
// step: the same elements in the same rows, each listed once where its row
// and y put it, and the same answers as the plain scans. The script notes
// new nodes and arrows (some off the rows), moves and unplaces elements,
// drops them one at a time, flags shares of the arrows and isolated nodes
// and drops them together or lists the survivors again, and inserts rows.
class LaggingPlaces {
public:
    explicit LaggingPlaces(unsigned seed) : random(seed)
    {
        session.Run(seed, 30);
        // Only the two lists below follow the script.
        NetworkRows::Forget(project);
        s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
        lagging.emplace(project, s);
        current.emplace(project, s);
        current->EnterPlaces();
    }

    template <class Fn>
    void OnBoth(Fn&& fn)
    {
        fn(*lagging);
        fn(*current);
        current->EnterPlaces();
    }

    // Below the lowest row in use, leaving out the elements far below.
    int RowsInUse() const
    {
        int lowest = 1;
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
            if (project.m_arrLines.GetAt(i)->m_nRow < kFarRow)
                lowest = std::max(lowest, project.m_arrLines.GetAt(i)->m_nRow);
        }
        return lowest + 2;
    }

    int RandomRow() { return 1 + static_cast<int>(random() % static_cast<unsigned>(RowsInUse())); }

    // Mostly on a row; now and then between rows or far below them.
    template <class T>
    void PutOnRandomRow(T* element)
    {
        element->m_nRow = RandomRow();
        element->m_nY = element->m_nRow * s;
        if (random() % 8 == 0)
            element->m_nY += s / 2;
        else if (random() % 16 == 0)
            element->m_nRow = kFarRow, element->m_nY = element->m_nRow * s;
        element->m_bPlaced = 1;
    }

    CNode* RandomNode() { return project.m_arrNodes.GetAt(random() % project.m_arrNodes.GetSize()); }
    CLine* RandomLine() { return project.m_arrLines.GetAt(random() % project.m_arrLines.GetSize()); }

    void Renumber()
    {
        for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
            project.m_arrNodes.GetAt(i)->m_nId = static_cast<int>(i);
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
            project.m_arrLines.GetAt(i)->m_nId = static_cast<int>(i);
    }

    // Takes the line out of the project and destroys it.
    void Destroy(CLine* line)
    {
        line->m_pFromNode->RemoveOutLine(line->m_nId);
        line->m_pToNode->RemoveInLine(line->m_nId);
        project.m_arrLines.RemoveAt(line->m_nId);
        delete line;
        Renumber();
    }

    void Step()
    {
        switch (random() % 8) {
        case 0: { // a new node
            auto* node = new CNode;
            node->m_pProject = &project;
            node->m_nId = static_cast<int>(project.m_arrNodes.GetSize());
            node->m_nX = RandomNode()->m_nX + static_cast<int>(random() % 40);
            PutOnRandomRow(node);
            project.m_arrNodes.Add(node);
            OnBoth([&](NetworkRows& rows) { rows.NoteNew(node); });
            break;
        }
        case 1:
        case 2: { // a new arrow between two nodes
            auto* line = new CRelatLine;
            line->m_pProject = &project;
            line->m_nId = static_cast<int>(project.m_arrLines.GetSize());
            project.m_arrLines.Add(line);
            RandomNode()->AddOutLine(line);
            RandomNode()->AddInLine(line);
            PutOnRandomRow(line);
            OnBoth([&](NetworkRows& rows) { rows.NoteNew(line); });
            break;
        }
        case 3: { // an element moved to another row, or unplaced
            const bool node = random() % 2 == 0;
            auto move = [&](auto* element) {
                if (random() % 6 == 0)
                    element->m_bPlaced = 0;
                else
                    PutOnRandomRow(element);
                OnBoth([&](NetworkRows& rows) { rows.Note(element); });
            };
            if (node || project.m_arrLines.GetSize() == 0)
                move(RandomNode());
            else
                move(RandomLine());
            break;
        }
        case 4: { // an arrow destroyed
            if (project.m_arrLines.GetSize() < 4)
                break;
            CLine* line = RandomLine();
            OnBoth([&](NetworkRows& rows) { rows.Drop(line); });
            Destroy(line);
            break;
        }
        case 5:
        case 6: { // a share of the arrows and of the nodes left without any destroyed together
            const unsigned percent = std::vector<unsigned>{3, 20, 45, 70}[random() % 4];
            std::vector<CLine*> lines;
            for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
                if (random() % 100 < percent)
                    lines.push_back(project.m_arrLines.GetAt(i));
            }
            for (CLine* line : lines)
                line->m_bDeleted = 1;
            std::vector<CNode*> nodes;
            for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
                CNode* node = project.m_arrNodes.GetAt(i);
                auto flagged = [](const CLinePtrArray& list) {
                    for (INT_PTR k = 0; k < list.GetSize(); ++k) {
                        if (!list.GetAt(k)->m_bDeleted)
                            return false;
                    }
                    return true;
                };
                if (project.m_arrNodes.GetSize() - static_cast<INT_PTR>(nodes.size()) > 4 && random() % 100 < percent &&
                    flagged(node->m_arrInLines) &&
                    flagged(node->m_arrOutLines)) {
                    node->m_bDeleted = 1;
                    nodes.push_back(node);
                }
            }
            if (random() % 3 == 0)
                OnBoth([&](NetworkRows& rows) { rows.RelistUnflagged(); });
            else
                OnBoth([&](NetworkRows& rows) { rows.DropFlagged(nodes, lines); });
            for (CLine* line : lines) {
                line->m_pFromNode->RemoveOutLine(line->m_nId);
                line->m_pToNode->RemoveInLine(line->m_nId);
            }
            auto survive = [](auto& array) {
                INT_PTR kept = 0;
                for (INT_PTR i = 0; i < array.GetSize(); ++i) {
                    auto* element = array.GetAt(i);
                    if (element->m_bDeleted)
                        delete element;
                    else
                        array.SetAt(kept++, element);
                }
                array.SetSize(kept);
            };
            survive(project.m_arrLines);
            survive(project.m_arrNodes);
            Renumber();
            break;
        }
        default: { // rows inserted: the lagging list moves the elements, the other follows
            const int first = static_cast<int>(random() % static_cast<unsigned>(RowsInUse()));
            const int count = 1 + static_cast<int>(random() % 2);
            auto stay = [](auto*) {};
            ASSERT_TRUE(current->InsertRows(first, count, stay, stay));
            ASSERT_TRUE(lagging->InsertRows(first, count));
            for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i)
                current->Note(project.m_arrNodes.GetAt(i));
            for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
                current->Note(project.m_arrLines.GetAt(i));
            break;
        }
        }
    }

    static constexpr int kFarRow = 3000000;
    EditingSession session;
    CVelkoryject& project = session.project;
    std::mt19937 random;
    int s = 0;
    std::optional<NetworkRows> lagging;
    std::optional<NetworkRows> current;
};

TEST(NetworkRows, LaggingPlacesListAsPlacesEnteredAtEveryStep)
{
    for (const unsigned seed : {31U, 32U, 33U, 34U}) {
        LaggingPlaces script(seed);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const int s = script.s;
        int occupied = 0;
        for (int step = 0; step < 300; ++step) {
            script.Step();
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            const std::string when = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            ASSERT_TRUE(script.lagging->Matches(script.project)) << when;
            ASSERT_TRUE(script.current->Matches(script.project)) << when;
            ASSERT_TRUE(script.lagging->SameAs(*script.current)) << when;
            ASSERT_TRUE(script.current->SameAs(*script.lagging)) << when;
            const int rows = script.RowsInUse() + 1;
            for (int question = 0; question < 10; ++question) {
                const auto [x1, x2, y] = script.session.RandomSegment(script.random, rows, s);
                const bool scanned = script.project.IsSegmentOccupied(x1, x2, y) != FALSE;
                ASSERT_EQ(script.lagging->Occupied(x1, x2, y), scanned) << when;
                occupied += scanned ? 1 : 0;
                int laggingY = 0;
                int currentY = 0;
                ASSERT_EQ(script.lagging->LargestYLeftOf(x1, laggingY), script.current->LargestYLeftOf(x1, currentY))
                    << when;
                ASSERT_EQ(laggingY, currentY) << when;
            }
        }
        EXPECT_GT(occupied, 100) << "seed " << seed;
    }
}

} // namespace
