// Damaged settings, list and print records: every load either succeeds or
// ends in the archive's format error; nothing crashes, hangs or allocates
// without bound (the sanitizer build runs these too).

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model/SettingsRecordClasses.h"
#include "model/VelkoryProject.h"
#include "tests/model/RecordBytes.h"

namespace {

class SettingsCorruptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSettingsRecordClasses();
        CVelkoryject project;
        project.InitNewProject();
        // One column of every list, so that the damage reaches each record kind.
        auto* pColumn = new CRowFlagShow;
        pColumn->SetCaption("楼层");
        project.m_planSetting.m_rowFlagSetting.GetColumns().Add(pColumn);
        m_nOwnPart = recordbytes::Store([&](CArchive& ar) { project.CBaseProject::Serialize(ar); }).size();
        m_bytes = recordbytes::StoreRecord(project);
    }

    // TRUE when the bytes loaded, FALSE when they ended in the format error.
    static bool Loads(const std::vector<BYTE>& bytes)
    {
        CVelkoryject project;
        return !recordbytes::LoadFails(bytes, [&](CArchive& ar) { project.Serialize(ar); });
    }

    std::size_t m_nOwnPart = 0;
    std::vector<BYTE> m_bytes;
};

TEST_F(SettingsCorruptionTest, TruncatedRecordsAreRefused)
{
    ASSERT_TRUE(Loads(m_bytes));
    for (std::size_t n = m_nOwnPart; n < m_bytes.size(); n += 3) {
        const std::vector<BYTE> cut(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(Loads(cut)) << "cut at " << n;
    }
}

TEST_F(SettingsCorruptionTest, RandomlyDamagedRecordsLoadOrAreRefused)
{
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> position(m_nOwnPart, m_bytes.size() - 1);
    std::uniform_int_distribution<int> count(1, 4);
    const BYTE interesting[] = {0x00, 0x01, 0x02, 0x05, 0x7F, 0x80, 0xFE, 0xFF};
    int nLoaded = 0;
    int nRefused = 0;
    for (int nCase = 0; nCase < 3000; ++nCase) {
        std::vector<BYTE> damaged = m_bytes;
        for (int k = count(random); k > 0; --k) {
            const BYTE value = random() % 2 ? static_cast<BYTE>(random()) : interesting[random() % 8];
            damaged[position(random)] = value;
        }
        (Loads(damaged) ? nLoaded : nRefused) += 1;
    }
    // Both outcomes occur: damage to colours and flags loads, damage to
    // versions, counts and tags is refused.
    EXPECT_GT(nLoaded, 0);
    EXPECT_GT(nRefused, 0);
}

} // namespace
