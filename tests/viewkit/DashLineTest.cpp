// Dashed polylines: what reaches the context for each walk, where dashes
// end and gaps end, across polyline corners and after restarts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RecordingDC.h"
#include "viewkit/DashLine.h"

namespace {

// One step of a walk: a MoveTo when move is true, otherwise a LineTo.
struct Op {
    bool move;
    int x;
    int y;
};

TEST(DashLine, WalksReachTheContextOnlyAtDashAndGapEnds)
{
    // Dash and gap lengths in pixels, counted along the longer axis of a line.
    const std::vector<int> dash52 = {5, 2};
    const std::vector<int> dash44 = {4, 4};
    struct Row {
        const char* name;
        std::vector<int> pattern;
        std::vector<Op> ops;
        std::vector<std::string> calls;
    };
    // With {5,2} a 20-pixel line has dashes at 0-5, 7-12 and 14-19 and ends one pixel into a gap,
    // so no closing MoveTo is sent. Round the corner the gap's second pixel is still due, which
    // puts the next dash at (20,1). The minor axis is cut toward the start: 3 * 4 / 8 = 1.5 gives
    // y 1 in the diagonal row. With {3,1,2} the dash of 2 ends at 6 and the dash of 3 follows at
    // once, hence two LineTo calls in a row.
    const std::vector<Row> rows = {
        {"horizontal line ends one pixel into a gap",
         dash52,
         {{true, 0, 0}, {false, 20, 0}},
         {"MoveTo(0,0)", "LineTo(5,0)", "MoveTo(7,0)", "LineTo(12,0)", "MoveTo(14,0)", "LineTo(19,0)"}},
        {"the pattern runs on round a corner",
         dash52,
         {{true, 0, 0}, {false, 20, 0}, {false, 20, 10}},
         {"MoveTo(0,0)", "LineTo(5,0)", "MoveTo(7,0)", "LineTo(12,0)", "MoveTo(14,0)", "LineTo(19,0)", "MoveTo(20,1)",
          "LineTo(20,6)", "MoveTo(20,8)", "LineTo(20,10)"}},
        {"a move restarts the pattern",
         dash52,
         {{true, 0, 0}, {false, 20, 0}, {true, 20, 0}, {false, 20, 10}},
         {"MoveTo(0,0)", "LineTo(5,0)", "MoveTo(7,0)", "LineTo(12,0)", "MoveTo(14,0)", "LineTo(19,0)", "MoveTo(20,0)",
          "LineTo(20,5)", "MoveTo(20,7)", "LineTo(20,10)"}},
        {"right to left",
         dash52,
         {{true, 20, 0}, {false, 0, 0}},
         {"MoveTo(20,0)", "LineTo(15,0)", "MoveTo(13,0)", "LineTo(8,0)", "MoveTo(6,0)", "LineTo(1,0)"}},
        {"diagonal steps the minor axis; a gap ending on the last pixel ends the walk",
         dash44,
         {{true, 0, 0}, {false, 8, 3}},
         {"MoveTo(0,0)", "LineTo(4,1)", "MoveTo(8,3)"}},
        {"steep line walks along y",
         dash44,
         {{true, 0, 0}, {false, -2, -10}},
         {"MoveTo(0,0)", "LineTo(0,-4)", "MoveTo(-1,-8)", "LineTo(-2,-10)"}},
        {"an odd count wraps from the last dash into the first without losing it",
         {3, 1, 2},
         {{true, 0, 0}, {false, 12, 0}},
         {"MoveTo(0,0)", "LineTo(3,0)", "MoveTo(4,0)", "LineTo(6,0)", "LineTo(9,0)", "MoveTo(10,0)", "LineTo(12,0)"}},
        {"no pattern draws solid lines",
         {},
         {{true, 0, 0}, {false, 20, 0}, {false, 20, 10}},
         {"MoveTo(0,0)", "LineTo(20,0)", "LineTo(20,10)"}},
        {"zero length inside a dash draws to the current point",
         dash52,
         {{true, 3, 3}, {false, 3, 3}},
         {"MoveTo(3,3)", "LineTo(3,3)"}},
        {"zero length inside a gap draws nothing",
         dash52,
         {{true, 0, 0}, {false, 6, 0}, {false, 6, 0}},
         {"MoveTo(0,0)", "LineTo(5,0)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRecordingDC dc;
        // An empty vector passes a count of 0, which is the case that draws solid lines.
        CDashLine line(&dc, row.pattern.data(), static_cast<int>(row.pattern.size()));
        for (const Op& op : row.ops) {
            if (op.move)
                line.MoveTo(op.x, op.y);
            else
                line.LineTo(op.x, op.y);
        }
        EXPECT_EQ(dc.GetCalls(), row.calls);
    }
}

TEST(DashLine, ThePatternIsACopyAndSetPatternRestartsIt)
{
    CRecordingDC dc;
    int pattern[] = {5, 2};
    CDashLine line(&dc, pattern, 2);
    // Were the array kept by pointer, the first dash would end at (1,0) and not at (5,0).
    pattern[0] = 1; // the caller's array is not kept
    line.MoveTo(0, 0);
    line.LineTo(10, 0); // 3 pixels into the second dash
    const int other[] = {2, 3};
    // The new pattern starts with a full dash at the current point (10,0), with no MoveTo: dash to
    // 12, gap to 15, dash to 17, gap to 20. That last gap ends exactly on the final pixel, so its
    // MoveTo is still sent.
    line.SetPattern(other, 2);
    line.LineTo(20, 0);
    EXPECT_EQ(dc.GetCalls(), (std::vector<std::string>{"MoveTo(0,0)", "LineTo(5,0)", "MoveTo(7,0)", "LineTo(10,0)",
                                                       "LineTo(12,0)", "MoveTo(15,0)", "LineTo(17,0)",
                                                       "MoveTo(20,0)"}));
    // No pattern means solid lines from here on. The current point (20,0) survives the change, so
    // one LineTo is enough.
    line.SetPattern(nullptr, 0);
    dc.ClearCalls();
    line.LineTo(10, 20);
    EXPECT_EQ(dc.GetCalls(), (std::vector<std::string>{"LineTo(10,20)"}));
}

} // namespace
