/*
 * Pins what a settings object holds after SetDefaults, how it is laid out in a record, and which
 * record versions it can read. Defaults are compared with literal tables, since the order of
 * markers and labels matters as much as their values. Storage is tested from both sides: a stored
 * record must load and store again to the same bytes, and records built by hand stand in for the
 * older versions.
 */
#include <vector>

#include <gtest/gtest.h>

#include "model/Flag.h"
#include "model/GantSeting.h"
#include "model/Quadrangle.h"
#include "model/Rriangle.h"
#include "model/TextShow.h"
#include "tests/model/RecordBytes.h"

namespace {

using recordbytes::PutU32;

TEST(GantSetingTest, NewProjectDefaults)
{
    // A constructed object has empty lists and the work line off; the new-project values arrive
    // only with SetDefaults.
    CGantSeting s;
    EXPECT_EQ(s.m_labels.GetSize(), 0);
    EXPECT_EQ(s.m_markers.GetSize(), 0);
    EXPECT_FALSE(s.m_bWorkLine);
    s.SetDefaults();
    const BOOL switches[] = {s.m_bRestDays,  s.m_bRelationLines, s.m_bFrontLine, s.m_bWorkLine, s.m_bStartPoint,
                             s.m_bEndPoint,  s.m_bFinalPoint,    s.m_bFloatLine, s.m_bEndMark};
    const BOOL expected[] = {1, 1, 0, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(switches[i], expected[i]) << "switch " << i;

    struct Marker {
        CRuntimeClass* cls;
        COLORREF colour;
        int factor;
    };
    // Order counts here: three triangles with factor 1, the same three colours with factor -1,
    // then the quadrangles and flags. The factor is expected in both directions of the size.
    const Marker markers[] = {
        {RUNTIME_CLASS(CRriangle), 0x00FFFF, 1},    {RUNTIME_CLASS(CRriangle), 0x00FF00, 1},
        {RUNTIME_CLASS(CRriangle), 0xFF0000, 1},    {RUNTIME_CLASS(CRriangle), 0x00FFFF, -1},
        {RUNTIME_CLASS(CRriangle), 0x00FF00, -1},   {RUNTIME_CLASS(CRriangle), 0xFF0000, -1},
        {RUNTIME_CLASS(CQuadrangle), 0xFF00FF, 1}, {RUNTIME_CLASS(CQuadrangle), 0xFF00FF, 1},
        {RUNTIME_CLASS(CQuadrangle), 0xFF00FF, 1}, {RUNTIME_CLASS(CFlag), 0xFF00FF, 1},
        {RUNTIME_CLASS(CFlag), 0xFF00FF, 1},       {RUNTIME_CLASS(CFlag), 0xFF00FF, 1},
    };
    ASSERT_EQ(s.m_markers.GetSize(), 12);
    for (int i = 0; i < 12; ++i) {
        const CShape* pShape = s.m_markers.GetAt(i);
        EXPECT_EQ(pShape->GetRuntimeClass(), markers[i].cls) << i;
        EXPECT_EQ(pShape->GetColour(), markers[i].colour) << i;
        EXPECT_EQ(pShape->GetSize(), CSize(markers[i].factor, markers[i].factor)) << i;
        EXPECT_TRUE(pShape->HasOutline()) << i;
    }
    // Pairs of position and field. Positions are not in ascending order, and only the last label
    // has a field other than 39.
    const int labels[][2] = {{0, 39}, {2, 39}, {3, 39}, {1, 39}, {4, 39}, {5, 39}, {8, 39}, {9, 1}};
    ASSERT_EQ(s.m_labels.GetSize(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.m_labels.GetAt(i)->GetPosition(), labels[i][0]) << i;
        EXPECT_EQ(s.m_labels.GetAt(i)->GetField(), labels[i][1]) << i;
    }
}

TEST(GantSetingTest, DefaultsRoundTripByteExactly)
{
    CGantSeting s;
    s.SetDefaults();
    // A value unlike the default shows that the further words are really stored and loaded. It
    // fits in one byte, so its low byte can be checked at offset 12.
    s.m_nFurther[2] = 42;
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(s);
    CGantSeting loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
    EXPECT_EQ(loaded.m_nFurther[2], 42);
    EXPECT_EQ(bytes[4 + 2 * 4], 42);   // the further words come right after the version
}

// A record of the given version: the five further words, then as many
// switches (all 1) as the version carries, then two empty lists.
std::vector<BYTE> GantRecord(DWORD nVersion, int nSwitches)
{
    std::vector<BYTE> bytes;
    PutU32(bytes, nVersion);
    for (int i = 0; i < 5; ++i)
        PutU32(bytes, 0);
    for (int i = 0; i < nSwitches; ++i)
        PutU32(bytes, 1);
    // Two zero bytes make one empty list.
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    return bytes;
}

TEST(GantSetingTest, VersionTable)
{
    struct Case {
        DWORD version;
        int switches;
    };
    for (const Case& c : {Case{1, 2}, Case{2, 3}, Case{3, 7}, Case{4, 9}}) {
        // Version 1 gives 4 + 20 + 8 + 4 = 36 bytes, version 4 gives 64. Comparing the consumed
        // size catches a reader that takes too few or too many switches.
        const std::vector<BYTE> bytes = GantRecord(c.version, c.switches);
        CGantSeting s;
        EXPECT_EQ(recordbytes::LoadRecord(bytes, s), bytes.size()) << c.version;
        const BOOL read[] = {s.m_bRestDays,  s.m_bRelationLines, s.m_bFrontLine, s.m_bWorkLine, s.m_bStartPoint,
                             s.m_bEndPoint,  s.m_bFinalPoint,    s.m_bFloatLine, s.m_bEndMark};
        // A version 2 record leaves work line, start and end point 0, not at
        // the new-project defaults; version 3 leaves float line and end mark 0.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(read[i], i < c.switches ? 1 : 0) << "version " << c.version << " switch " << i;
        EXPECT_EQ(s.m_labels.GetSize(), 0) << c.version;
    }
    // The body is a complete version 4 body, so the refusal can only come from the version number.
    CGantSeting s;
    EXPECT_TRUE(recordbytes::LoadFails(GantRecord(5, 9), [&](CArchive& ar) { s.Serialize(ar); }));
}

} // namespace
