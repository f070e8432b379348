/*
 * Stores a setting whose fields were changed, loads the bytes into a fresh object and checks that
 * nothing is left over or altered.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/LabourCurveSetting.h"
#include "tests/model/RecordBytes.h"

namespace {

TEST(LabourCurveSettingTest, EveryFieldRoundTrips)
{
    CLabourCurveSetting s;
    EXPECT_EQ(s.m_strTitle, CString("劳动力动态曲线"));
    s.m_strTitle = "人数";
    s.m_nFillPattern = 2;
    s.m_nLayerHeight = 300;
    s.m_crTitle = 1;
    s.m_crAxis = 2;
    s.m_crCurve = 3;
    s.m_crFill = 4;
    s.m_bFill = 0;
    s.m_nDrawMode = 0;
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(s);
    CLabourCurveSetting loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    // Storing the loaded object again compares all the stored fields at once, also those with no
    // check of their own below.
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
    EXPECT_EQ(loaded.m_nDrawMode, 0);
    EXPECT_EQ(loaded.m_crCurve, 3u);
    EXPECT_EQ(loaded.m_nLayerHeight, 300);
}

} // namespace
