// The segment index of the network rebuild answers every question as the
// plain scan of the project's arrows does: on random laid-out networks, for
// rows with and without arrows, after dummies are placed into the index and
// after a row insertion makes it take the arrows again; indexes taken one
// after another or side by side (they hand their storage on) answer alike.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/EditSupport.h"
#include "engine/NetworkRows.h"
#include "model/Calendar.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "tests/model/ControllerFixture.h"

namespace {

using controllertest::ControllerFixture;

// One fresh network per seed.
class RandomNetwork : public ControllerFixture {
public:
    void TestBody() override {}

    void BuildRandom(std::mt19937& random, int works)
    {
        codes.clear();
        for (int i = 0; i < works; ++i)
            codes.push_back("S" + std::to_string(i + 1));
        for (int i = 0; i < works; ++i) {
            std::vector<NetworkTestDriver::Link> links;
            const int count = i == 0 ? 0 : static_cast<int>(random() % 3);
            for (int k = 0; k < count; ++k) {
                const int p = static_cast<int>(random() % static_cast<unsigned>(i));
                bool again = false;
                for (const auto& link : links)
                    again = again || codes[p] == link.code;
                if (!again)
                    links.push_back({codes[p].c_str(), random() % 4 == 0 ? relationSS : relationFS,
                                     static_cast<double>(random() % 2)});
            }
            driver.AddWork(codes[i], 1.0 + static_cast<double>(random() % 6), links);
        }
        Recalculate();
    }

    // Questions over the x of the nodes (and between them) and the rows in
    // use plus empty ones, each answered by both.
    void ExpectSameAnswers(std::mt19937& random, EditSupport::SegmentIndex& index, const char* when)
    {
        const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
        int rows = 0;
        for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i)
            rows = std::max(rows, project.m_arrLines.GetAt(i)->m_nRow);
        int occupied = 0;
        for (int question = 0; question < 300; ++question) {
            const CNode* a = project.m_arrNodes.GetAt(random() % project.m_arrNodes.GetSize());
            const CNode* b = project.m_arrNodes.GetAt(random() % project.m_arrNodes.GetSize());
            const int x1 = a->m_nX + static_cast<int>(random() % 3) - 1;
            const int x2 = random() % 5 == 0 ? x1 : b->m_nX + static_cast<int>(random() % 3) - 1;
            int y = random() % 8 == 0 ? static_cast<int>(random() % 1000) : static_cast<int>(random() % (rows + 3)) * s;
            if (random() % 16 == 0)
                y = farY + (random() % 2 == 0 ? 0 : s);
            const bool plain = project.IsSegmentOccupied(x1, x2, y) != FALSE;
            EXPECT_EQ(index.Occupied(x1, x2, y), plain) << when << ": " << x1 << ".." << x2 << " at " << y;
            occupied += plain ? 1 : 0;
        }
        // The questions must find both answers, or they test nothing.
        EXPECT_GT(occupied, 10) << when;
        EXPECT_LT(occupied, 290) << when;
    }

    void Run(unsigned seed)
    {
        std::mt19937 random(seed);
        BuildRandom(random, 30 + static_cast<int>(seed) * 5);

        EditSupport::SegmentIndex index(project);
        ExpectSameAnswers(random, index, "as built");
        {
            EditSupport::SegmentIndex beside(project);
            ExpectSameAnswers(random, beside, "beside another index");
        }

        // Dummies placed on rows in use, as the rebuild places them.
        const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
        for (int k = 0; k < 6; ++k) {
            auto* dummy = new CRelatLine;
            dummy->m_pProject = &project;
            dummy->m_nId = static_cast<int>(project.m_arrLines.GetSize());
            project.m_arrLines.Add(dummy);
            project.m_arrNodes.GetAt(random() % project.m_arrNodes.GetSize())->AddOutLine(dummy);
            project.m_arrNodes.GetAt(random() % project.m_arrNodes.GetSize())->AddInLine(dummy);
            dummy->m_nRow = 1 + static_cast<int>(random() % 4);
            dummy->m_nY = dummy->m_nRow * s;
            // A y far off every row (as a damaged file may hold) once in a
            // while: the index must not count on rows lying close together.
            if (k == 0 && seed % 2 == 1)
                dummy->m_nY = farY;
            dummy->m_bPlaced = k != 5; // an arrow not yet placed does not count
            index.Add(dummy);
        }
        // Placed behind the back of the rows the project keeps.
        NetworkRows::Forget(project);
        ExpectSameAnswers(random, index, "after dummies");

        project.InsertRows(2, 1);
        index.Forget();
        ExpectSameAnswers(random, index, "after a row insertion");
    }

    static constexpr int farY = 3000000;
    std::vector<std::string> codes;
};

TEST(SegmentIndex, AnswersAsThePlainScanOfTheArrows)
{
    // Larger networks first, then smaller ones: each index takes the
    // storage an index of another network left.
    for (const unsigned seed : {8U, 7U, 6U, 5U, 4U, 3U, 2U, 1U, 4U}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomNetwork network;
        network.Run(seed);
    }
}

} // namespace
