// The bar chart as an editor: its hit test on a real chart, the cursors,
// and every gesture of every edit mode with the project operation it ends
// in. Gestures go through the window system's road; dialogs and message
// boxes are answered by script.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/GantCursor.h"
#include "dialogs/FlowDurationDlg.h"
#include "dialogs/FlowParamDlg.h"
#include "dialogs/ModifyRelationDlg.h"
#include "dialogs/SelectRelationDlg.h"
#include "model/ChildProject.h"
#include "model/DeleteWorksDialogArgs.h"
#include "model/GroupTerm.h"
#include "model/NetPlanDoc.h"
#include "model/SuperNodes.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "tests/charts/EditFixture.h"
#include "tests/support/ScriptedMessageBox.h"

namespace charttest {
// Generates the runtime-class code that lets the framework create the view by class. The macro
// defines static members and functions, so it has to stand in exactly one source file, and in the
// namespace that declares the class.
IMPLEMENT_DYNCREATE(EditableChart, CGantView)
}

namespace {

using charttest::Day;
using charttest::EditProject;
using charttest::Text;

// Plain int copies of the mode values, so that they fit the int fields of the case tables. View,
// unused and adjust modes are spelled out where they occur.
constexpr int kAdd = CNetPlanDoc::modeAdd;
constexpr int kEdit = CNetPlanDoc::modeEdit;
constexpr int kDelete = CNetPlanDoc::modeDelete;
constexpr int kFlow = CNetPlanDoc::modeFlow;

// Gives "-" for a hit without a work, so the tables can expect "no work" as text and a null
// pointer is not dereferenced.
std::string CodeOf(const CWork* work) { return work != nullptr ? Text(work->m_strCode) : "-"; }

// The child project's own project, the owner of "a" and "b".
CBaseProject* SubProjectOf(EditProject& p, const char* code)
{
    // The cast is unchecked: the code must name a work that EmbedSubProject() has already turned
    // into a child project. Callers assert that call first.
    return static_cast<CChildProject*>(p.Work(code))->GetSubProject();
}

// Puts the project and its gestures into the test object, so test bodies call Press(), Mode() or
// Work() directly. Table tests that change the project use TEST instead and build a fresh
// EditProject for each case.
class GantMouseTest : public ::testing::Test, public EditProject {};

// Probes both sides of the zone borders. The bar of "1" is 50 pixels long, so a sixth is about
// 8.3: x 67 lies before 68.3 and is the first sixth, x 102 lies after 101.7 and is the last. The
// bar wins over the link where both could answer: y 11 is still the finish edge, y 12 is the link.
TEST_F(GantMouseTest, TheHitTestFindsEndsSixthsFrontPointsAndLinks)
{
    // The pixel positions below depend on this layout: day one begins at x 60, a day is 10 pixels
    // wide and a row 16 pixels high, so the bar lines lie at y 8, 24 and 40.
    Show();
    struct Case {
        int x;
        int y;
        int kind;
        const char* work;
    };
    const std::vector<Case> cases = {
        {57, 8, BAR_START_EDGE, "1"},   {60, 8, BAR_FRONT_POINT, "1"}, {61, 8, BAR_FRONT_POINT, "1"},
        {62, 8, BAR_START_EDGE, "1"},   {67, 8, BAR_FIRST_SIXTH, "1"}, {85, 8, BAR_MIDDLE, "1"},
        {102, 8, BAR_LAST_SIXTH, "1"},  {110, 11, BAR_FINISH_EDGE, "1"}, {110, 20, BAR_START_EDGE, "2"},
        // The link "1" -> "2" between the two bars' end zones.
        {107, 12, BAR_LINK, "1"},       {113, 19, BAR_LINK, "1"},      {106, 15, BAR_NOTHING, "-"},
        {114, 15, BAR_NOTHING, "-"},    {135, 24, BAR_MIDDLE, "2"},    {60, 40, BAR_FRONT_POINT, "3"},
        {110, 40, BAR_FINISH_EDGE, "3"}, {300, 40, BAR_NOTHING, "-"},  {85, 60, BAR_NOTHING, "-"},
        // Four pixels above the centre line and three below, front point too.
        {85, 4, BAR_MIDDLE, "1"},       {85, 11, BAR_MIDDLE, "1"},     {85, 12, BAR_NOTHING, "-"},
        {60, 4, BAR_FRONT_POINT, "1"},  {60, 11, BAR_FRONT_POINT, "1"}, {60, 3, BAR_NOTHING, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        const CGantHitInfo hit = view->HitTest(c.x, c.y);
        EXPECT_EQ(hit.nKind, c.kind);
        EXPECT_EQ(CodeOf(hit.pWork), c.work);
        // HitTest() also leaves its result in the view. Later tests rely on that when they read
        // GetHitInfo() after a press to learn what was grabbed.
        EXPECT_EQ(view->GetHitInfo().nKind, c.kind) << "stored as the hit record";
    }
    // The link's one candidate.
    view->HitTest(110, 15);
    // The candidates belong to the latest hit test. The table ended on a point that hits nothing,
    // so the link is hit once more before the list is read.
    ASSERT_EQ(view->GetLinkHits().GetSize(), 1);
    const CHitRecord& link = *view->GetLinkHits()[0];
    EXPECT_EQ(CodeOf(link.m_pPredecessor), "1");
    EXPECT_EQ(CodeOf(link.m_pSuccessor), "2");
    EXPECT_EQ(link.m_nRelationType, relationFS);

    // Scrolled, the same bars answer at their client positions.
    splitter.OnHScroll(SB_LINERIGHT, 0, view->GetScrollBarCtrl(SB_HORZ));
    // One step to the right scrolls by 30 pixels, so client x 55 is drawing x 85, the middle of
    // "3", and client x 80 is drawing x 110, where the link runs.
    EXPECT_EQ(view->HitTest(55, 40).nKind, BAR_MIDDLE);
    EXPECT_EQ(view->HitTest(80, 15).nKind, BAR_LINK);

    EditChartSettings([](CGantSeting& s) { s.m_bRelationLines = FALSE; });
    EXPECT_EQ(view->HitTest(80, 15).nKind, BAR_NOTHING) << "links are not hit while they are hidden";
}

// Walks the rows as the chart lays them out and probes the start, middle and finish of each bar
// that has a work but is not an ordinary work row.
TEST_F(GantMouseTest, GroupSubProjectAndSummaryRowsAreNeverHit)
{
    Add("sub", 4);
    ASSERT_TRUE(EmbedSubProject("sub"));
    Show();
    ASSERT_TRUE(GroupWithSummariesOnTop());
    const CGantViewDoc& state = Project().GetGantViewDoc();
    const CCalendar& scale = *Project().GetTimeScale();
    int yTop = 0;
    int tested = 0;
    for (int i = 0; i < state.GetRowCount(); ++i) {
        const CSuperNode* row = state.GetRow(i);
        int heights[kLabelSlotCount];
        int top, middle, bottom, barY;
        view->GetRowLayout(row, yTop, heights, top, middle, bottom, barY);
        // Must come before the skip below: skipped rows take up height too, and without it the
        // bars of later rows would be looked for too high.
        yTop += row->GetRowHeight();
        if (row->GetKind() == CSuperNode::kindWork || row->GetWork() == nullptr)
            continue;
        SCOPED_TRACE(testing::Message() << "row " << i << " kind " << row->GetKind());
        const CWork* work = row->GetWork();
        const int xs = scale.DateToX(work->m_time.m_dtEarlyStart, FALSE);
        const int xf = scale.DateToX(work->m_time.m_dtEarlyFinish, FALSE);
        for (int x : {xs, (xs + xf) / 2, xf}) {
            const CGantHitInfo hit = view->HitTest(x, barY);
            // A link is accepted as well, since a relation line may pass over a summary bar. What
            // must not come back is a part of the bar itself.
            EXPECT_TRUE(hit.nKind == BAR_NOTHING || hit.nKind == BAR_LINK) << hit.nKind;
        }
        ++tested;
    }
    // Guards against a loop that passes because grouping produced no such rows.
    EXPECT_GE(tested, 3);
}

// Tests the cursor table alone, without a chart. In add mode the bar ends depend on the links
// being shown, because a drag from an end draws a link; the middle keeps its cursor with links
// hidden.
TEST(GantCursor, TheCursorOfEachModeAndKind)
{
    // 0: the cursor stays as it is.
    struct Case {
        int mode;
        int kind;
        BOOL links;
        UINT cursor;
    };
    // Modes 8 and 9 are given as bare numbers and, like the unused, adjust and flow modes, must
    // yield 0 even on a bar or a link.
    const std::vector<Case> cases = {
        {CNetPlanDoc::modeView, BAR_MIDDLE, TRUE, IDC_ARROW},
        {CNetPlanDoc::modeView, BAR_NOTHING, TRUE, IDC_ARROW},
        {kAdd, BAR_START_EDGE, TRUE, 246},   {kAdd, BAR_FINISH_EDGE, TRUE, 246},
        {kAdd, BAR_START_EDGE, FALSE, 0},    {kAdd, BAR_FINISH_EDGE, FALSE, 0},
        {kAdd, BAR_FIRST_SIXTH, TRUE, 243},  {kAdd, BAR_LAST_SIXTH, TRUE, 244},
        {kAdd, BAR_MIDDLE, FALSE, 242},      {kAdd, BAR_FRONT_POINT, TRUE, IDC_ARROW},
        {kAdd, BAR_LINK, TRUE, IDC_ARROW},   {kAdd, BAR_NOTHING, TRUE, IDC_ARROW},
        {kEdit, BAR_START_EDGE, TRUE, 240},  {kEdit, BAR_FINISH_EDGE, TRUE, 241},
        {kEdit, BAR_FIRST_SIXTH, TRUE, 250}, {kEdit, BAR_LAST_SIXTH, TRUE, 250},
        {kEdit, BAR_MIDDLE, TRUE, 250},      {kEdit, BAR_LINK, TRUE, 250},
        {kEdit, BAR_FRONT_POINT, TRUE, 314}, {kEdit, BAR_NOTHING, TRUE, 0},
        {kDelete, BAR_START_EDGE, TRUE, 255}, {kDelete, BAR_FRONT_POINT, TRUE, 255},
        {kDelete, BAR_LINK, TRUE, 255},      {kDelete, BAR_NOTHING, TRUE, 0},
        {CNetPlanDoc::modeUnused, BAR_MIDDLE, TRUE, 0}, {CNetPlanDoc::modeAdjust, BAR_MIDDLE, TRUE, 0},
        {kFlow, BAR_MIDDLE, TRUE, 0},        {8, BAR_START_EDGE, TRUE, 0},
        {9, BAR_LINK, TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kind " << c.kind << " links " << c.links);
        EXPECT_EQ(GetGantHitCursorId(c.mode, c.kind, c.links), c.cursor);
    }
}

// Checks the same table through real mouse moves. One result differs from it: over empty ground in
// delete mode the table gives 0, yet the pointer ends as the arrow, while adjust and flow mode
// leave the cross untouched.
TEST_F(GantMouseTest, ThePointerTakesTheCursorOfWhatItIsOver)
{
    Show();
    struct Case {
        int mode;
        CPoint at;
        UINT cursor;
    };
    const UINT kCross = IDC_CROSS;
    const std::vector<Case> cases = {
        {kAdd, {85, 8}, 242},        {kAdd, {67, 8}, 243},        {kAdd, {110, 40}, 246},
        {kEdit, {110, 15}, 250},     {kEdit, {60, 40}, 314},      {kEdit, {57, 40}, 240},
        {kDelete, {85, 40}, 255},    {kDelete, {300, 100}, IDC_ARROW},
        // Where the table leaves the cursor, it keeps the one it had.
        {CNetPlanDoc::modeAdjust, {85, 8}, kCross}, {kFlow, {110, 15}, kCross},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.at.x << ", " << c.at.y);
        Mode(c.mode);
        // The pointer is first parked on empty ground and the cursor then set to a cross. Whatever
        // cursor is found afterwards is therefore due to the second move, and a remaining cross
        // proves that the move set none.
        MoveTo(300, 200);
        ::SetCursor(AfxLoadCursor(kCross));
        MoveTo(c.at.x, c.at.y);
        EXPECT_EQ(AfxCursorId(GetCursor()), c.cursor);
    }
}

// The end that is pressed and the end that is hit on release together choose the type: start of
// "1" to finish of "3" gives SF. The pressed work becomes the predecessor. A release on anything
// but another work's end adds nothing and says nothing.
TEST(GantAddMode, ALinkDragFromABarEndToAnotherAddsTheRelationOfTheTwoEnds)
{
    struct Case {
        const char* name;
        CPoint from;
        CPoint to;
        const char* added;   // empty: nothing
    };
    // From "1" (60..110 at y 8) to "3" (60..110 at y 40). The front point
    // of the unstarted "1" covers x 60-61 and is tested before its start
    // edge, so the drags from the start press at x 57.
    const std::vector<Case> cases = {
        {"start to finish: SF", {57, 8}, {110, 40}, "1>3 SF 0.000000"},
        {"start to start: SS", {57, 8}, {57, 40}, "1>3 SS 0.000000"},
        {"finish to start: FS", {110, 8}, {57, 40}, "1>3 FS 0.000000"},
        {"finish to finish: FF", {110, 8}, {110, 40}, "1>3 FF 0.000000"},
        {"on the middle", {110, 8}, {85, 40}, ""},
        {"on the first sixth", {110, 8}, {67, 40}, ""},
        {"on the last sixth", {110, 8}, {102, 40}, ""},
        {"on the front point", {110, 8}, {60, 40}, ""},
        {"on a link", {110, 40}, {110, 15}, ""},
        {"on empty space", {110, 8}, {300, 40}, ""},
        {"on the source itself", {57, 8}, {110, 8}, ""},
        {"without moving", {110, 8}, {110, 8}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditProject p;
        p.Show();
        p.Mode(kAdd);
        ScriptedMessageBox box;
        // The relations are read before the drag, so the linked pair the project starts with stays
        // part of the expectation and a lost relation would fail as well as a missing new one.
        std::vector<std::string> expected = p.Relations();
        if (*c.added != '\0')
            expected.push_back(c.added);
        // The lists are compared element by element, so the added entry has to be moved to its
        // sorted place.
        std::sort(expected.begin(), expected.end());
        p.Press(c.from.x, c.from.y);
        EXPECT_TRUE(p.view->IsDragging());
        // The view holds the mouse while dragging, so that it gets the release even outside its
        // window. The release has to give up the capture and any cursor confinement, also when the
        // drop is refused.
        EXPECT_EQ(CWnd::GetCapture(), p.view);
        p.Release(c.to.x, c.to.y);
        EXPECT_EQ(p.Relations(), expected);
        EXPECT_TRUE(box.GetTexts().empty());
        EXPECT_FALSE(p.view->IsDragging());
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_FALSE(p.Confined());
    }
}

// The counterpart of the cursor table, which gives no cursor for a bar end in add mode while links
// are hidden. The same gesture with links shown would add "1>3 FF".
TEST_F(GantMouseTest, WithLinksHiddenABarEndStartsNoDrag)
{
    EditChartSettings([](CGantSeting& s) { s.m_bRelationLines = FALSE; });
    Show();
    Mode(kAdd);
    Press(110, 8);
    EXPECT_FALSE(view->IsDragging());
    Release(110, 40);
    EXPECT_EQ(Relations(), std::vector<std::string>{"1>2 FS 0.000000"});
}

// Drags from the finish of "1" to work "b" inside the embedded project. Both attempts must end in
// one stop message and leave the relations of both projects as they were.
TEST_F(GantMouseTest, ALinkBetweenWorksOfTwoProjectsIsRefused)
{
    Add("sub", 4);
    ASSERT_TRUE(EmbedSubProject("sub"));
    Show();
    Mode(kAdd);
    CWork* b = SubProjectOf(*this, "sub")->FindWork("b");
    ASSERT_NE(b, nullptr);
    const CCalendar& scale = *Project().GetTimeScale();
    const int xs = scale.DateToX(b->m_time.m_dtEarlyStart, FALSE);
    const int xf = scale.DateToX(b->m_time.m_dtEarlyFinish, FALSE);
    const int y = b->m_extra[1].m_nBarY;
    const INT_PTR predecessors = b->m_arrPredecessors.GetSize();
    // The owners are compared first: even a release on the body, which
    // would add nothing, is told so.
    for (const CPoint at : {CPoint(xs - 3, y), CPoint((xs + xf) / 2, y)}) {
        SCOPED_TRACE(at.x);
        // Makes sure the computed point really lies on "b". The first point is 3 pixels before the
        // bar, which counts as its start edge just as x 57 does for a bar starting at x 60.
        ASSERT_EQ(view->HitTest(at.x, at.y).pWork, b);
        // A new box for each attempt, so that the count of one message below refers to this
        // release alone.
        ScriptedMessageBox box;
        Press(110, 8);
        Release(at.x, at.y);
        ASSERT_EQ(box.GetShown().size(), 1u);
        EXPECT_EQ(box.GetShown()[0].text, CString("对不起!分属于两个子工程的工作之间不能增加关系!"));
        EXPECT_EQ(box.GetShown()[0].type & MB_ICONMASK, MB_ICONSTOP);
        // A message box runs its own message loop. With the mouse still captured by the view, the
        // user's clicks would not reach the box properly.
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << "the drag ended before the message";
    }
    EXPECT_EQ(b->m_arrPredecessors.GetSize(), predecessors);
    EXPECT_EQ(Relations(), std::vector<std::string>{"1>2 FS 0.000000"});
}

// The cursor's confinement in client pixels.
CRect ClipInClient(CWnd& view)
{
    CRect clip;
    // The confinement is kept in screen coordinates and is converted below. If it can't be read,
    // an empty rectangle comes back, which makes the comparison in the caller fail.
    if (!GetClipCursor(&clip))
        return CRect();
    view.ScreenToClient(&clip);
    return clip;
}

// Follows one drag from press to release. At the press the tip already shows the finish under the
// cursor but still the old 5 days; the duration is worked out anew on the move. At x 95 the finish
// is the beginning of 01-04, so 01-03 is the last day and 3 days remain from 01-01.
TEST_F(GantMouseTest, AFinishEdgeDragSetsTheDurationUpToTheRelease)
{
    Show();
    Mode(kEdit);
    CRect client;
    view->GetClientRect(&client);
    Press(110, 40);
    ASSERT_TRUE(view->IsDragging());
    EXPECT_EQ(CWnd::GetCapture(), view);
    // From the body's near end (xs + 4) to the client's right side.
    EXPECT_EQ(ClipInClient(*view), CRect(64, client.top, client.right, client.bottom));
    EXPECT_TRUE(view->GetTip().IsShown());
    // The finish under the cursor shows as its last day: x 110 lies on the
    // line after 01-05, which belongs to 01-05, and a release there would
    // end the work with 01-04.
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{"开始时间", "结束时间", "计划时间", "2024-01-01", "2024-01-04",
                                                         "5天"}));
    // A unit line belongs to the unit on its left: x 91..100 is 01-04, the
    // early start + 3 days.
    MoveTo(95, 40);
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{"开始时间", "结束时间", "计划时间", "2024-01-01", "2024-01-03",
                                                         "3天"}));
    Release(95, 40);
    EXPECT_DOUBLE_EQ(Work("3")->m_time.m_spanPlanDuration.GetTotalDays(), 3.0);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(Confined());
    EXPECT_FALSE(view->GetTip().IsShown());
}

// The date under the pointer becomes a "plan start on" constraint, and the duration stays. At x
// 85, which lies in 81..90, the start is 01-03; five days on is the beginning of 01-08, shown as
// its last day 01-07. At the press the tip still has the work's own finish, 01-05.
TEST_F(GantMouseTest, AStartEdgeDragPlansTheStartOnTheReleaseDate)
{
    Show();
    Mode(kEdit);
    CRect client;
    view->GetClientRect(&client);
    Press(57, 40);
    // From the client's left side to the body's far end (xf - 4).
    EXPECT_EQ(ClipInClient(*view), CRect(client.left, client.top, 106, client.bottom));
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{"开始时间", "结束时间", "计划时间", "2023-12-31", "2024-01-05",
                                                         "5天"}));
    // The finish follows the start by the planned duration in calendar time.
    MoveTo(85, 40);
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{"开始时间", "结束时间", "计划时间", "2024-01-03", "2024-01-07",
                                                         "5天"}));
    Release(85, 40);
    const CTimeInfo& time = Work("3")->m_time;
    EXPECT_EQ(time.m_nConstraintType, CTimeInfo::constraintPlanStartOn);
    EXPECT_EQ(time.m_dtConstraint, Day(2024, 1, 3));
    EXPECT_EQ(time.m_dtEarlyStart, Day(2024, 1, 3));
    EXPECT_FALSE(Confined());
}

// The two edges count time differently. Start at x 70 is 03-15, plus 4 calendar days is the
// beginning of 03-19, shown as 03-18. Finish at x 123 is the beginning of Monday 03-19: also shown
// as 03-18, but only Thursday and Friday count, so 2 days.
TEST(GantEdgeDragTip, TheStartDragAddsCalendarDaysTheFinishDragCountsWorkingDays)
{
    // Weekends off: "A" (4 days) from Thursday 03-15 runs to Tuesday 03-20,
    // x 65..143 at y 8 (13 pixels a day).
    struct Case {
        const char* name;
        CPoint press;
        int moveX;
        std::vector<std::string> tip;
    };
    const std::vector<Case> cases = {
        // Moved onto Thursday: four calendar days on, over the weekend.
        {"start edge", {62, 8}, 70, {"开始时间", "结束时间", "计划时间", "2007-03-15", "2007-03-18", "4天"}},
        // Finish on Monday: Thursday and Friday worked.
        {"finish edge", {143, 8}, 123, {"开始时间", "结束时间", "计划时间", "2007-03-15", "2007-03-18", "2天"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        charttest::ChartInput<charttest::PProject> p;
        p.Add("A", 4);
        p.Show();
        p.Mode(kEdit);
        p.Press(c.press.x, c.press.y);
        ASSERT_TRUE(p.view->IsDragging());
        p.MoveTo(c.moveX, 8);
        EXPECT_EQ(p.TipTexts(), c.tip);
        p.Release(c.moveX, 8);
    }
}

// One day of progress marks "1" as started. The start edge can still be grabbed, but the release
// at x 80, which is 01-02, must set no constraint and move nothing.
TEST_F(GantMouseTest, AStartedWorkKeepsItsStartWithoutAMessage)
{
    ASSERT_TRUE(Project().SetWorkProgressByDrag("1", COleDateTimeSpan(1.0)));
    Show();
    Mode(kEdit);
    ScriptedMessageBox box;
    Press(57, 8);
    ASSERT_EQ(view->GetHitInfo().nKind, BAR_START_EDGE);
    Release(80, 8);
    EXPECT_EQ(Work("1")->m_time.m_nConstraintType, 0);
    EXPECT_EQ(Work("1")->m_time.m_dtEarlyStart, Day(2024, 1, 1));
    EXPECT_TRUE(box.GetTexts().empty());
    EXPECT_FALSE(Confined());
}

TEST_F(GantMouseTest, AClickOnAnEndChangesNothing)
{
    Show();
    Mode(kEdit);
    // Released where pressed, each would take a day off: x 107 is 01-05
    // (a 4-day "3"), x 57 is 2023-12-31.
    Press(107, 40);
    Release(107, 40);
    Press(57, 40);
    Release(57, 40);
    const CTimeInfo& time = Work("3")->m_time;
    EXPECT_DOUBLE_EQ(time.m_spanPlanDuration.GetTotalDays(), 5.0);
    EXPECT_EQ(time.m_nConstraintType, 0);
    EXPECT_FALSE(Confined());
    EXPECT_FALSE(view->GetTip().IsShown());
}

// A finish before the start would mean a negative duration. The confinement normally prevents such
// a release, so the test scrolls during the drag to bring the pointer there.
TEST_F(GantMouseTest, AFinishReleasedBeforeTheStartChangesNothing)
{
    Show();
    Mode(kEdit);
    // "2" runs 110..160; its body's near end is at x 114.
    Press(160, 24);
    // Scrolled until that end leaves the view, the cursor may go anywhere in
    // it; scrolled back with the end still outside, the pointer can stand
    // before the start of "2".
    CScrollBar* bar = view->GetScrollBarCtrl(SB_HORZ);
    // Five steps of 30 pixels scroll to 150, which puts drawing x 114 left of the view. Two steps
    // back leave 90, so client x 5 becomes drawing x 95.
    for (int i = 0; i < 5; ++i)
        splitter.OnHScroll(SB_LINERIGHT, 0, bar);
    splitter.OnHScroll(SB_LINELEFT, 0, bar);
    splitter.OnHScroll(SB_LINELEFT, 0, bar);
    ASSERT_EQ(view->GetHScrollPos(), 90);
    // Drawing x 95: 2024-01-04, two days before the start.
    Release(5, 24);
    EXPECT_DOUBLE_EQ(Work("2")->m_time.m_spanPlanDuration.GetTotalDays(), 5.0);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_FALSE(Confined());
}

// The front point divides the finished from the remaining part. At x 105 the date is 01-05, so the
// four days 01-01 to 01-04 are done: 6 of 10 days remain and the rate is 40%. Recording progress
// also marks the work as started.
TEST_F(GantMouseTest, AFrontPointDragRecordsTheWorkDone)
{
    Add("4", 10);
    Show();
    Mode(kEdit);
    CRect client;
    view->GetClientRect(&client);
    // The unstarted "4" (60..160 at y 56) has its front point at x 60.
    Press(60, 56);
    ASSERT_EQ(view->GetHitInfo().nKind, BAR_FRONT_POINT);
    // The stored rectangle lies 4 pixels to the right of the bar's 60..160, and the cursor is
    // confined to exactly that range, so the pointer can reach both 0% and 100%.
    EXPECT_EQ(CRect(view->GetHitInfo().rcBar), CRect(64, 52, 164, 60));
    EXPECT_EQ(ClipInClient(*view), CRect(64, client.top, 164, client.bottom));
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{"计划时间", "剩余时间", "完成率", "10天", "10天", "0%"}));
    MoveTo(105, 56);
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{"计划时间", "剩余时间", "完成率", "10天", "6天", "40%"}));
    Release(105, 56);
    const CTimeInfo& time = Work("4")->m_time;
    EXPECT_DOUBLE_EQ((time.m_spanPlanDuration - time.m_spanRemaining).GetTotalDays(), 4.0);
    EXPECT_TRUE(time.m_bStarted);
    EXPECT_FALSE(Confined());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(GantMouseTest, ABandHandsTheWorksItTouchesToTheDeleteConfirmation)
{
    Show();
    Mode(kDelete);
    ScriptedDialogs dialogs;
    std::vector<std::vector<std::string>> asked;
    // Captured by reference in the handler below, so changing it later changes the reply of the
    // script that is already installed.
    INT_PTR answer = IDCANCEL;
    dialogs.On(IDD_DELETE_WORKS, [&](CDialogArgs& args) -> INT_PTR {
        const CStringArray& lines = static_cast<CDeleteWorksDlgArgs&>(args).m_arrWorks;
        std::vector<std::string> works;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            works.push_back(Text(lines[i]));
        asked.push_back(works);
        return answer;
    });
    // Over rows 0 and 1, across the end of "1" and the start of "2".
    Drag(CPoint(70, 2), CPoint(120, 30));
    // A band that touches no bar, and a click without a move.
    Drag(CPoint(200, 50), CPoint(300, 70));
    Drag(CPoint(85, 8), CPoint(85, 8));
    // Three bands were drawn but only the first touched a bar. The others must not open a
    // confirmation with an empty list.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::vector<std::string>{"[1]:W1", "[2]:W2"}));
    EXPECT_NE(Work("1"), nullptr) << "cancelled";
    EXPECT_FALSE(Confined());

    answer = IDOK;
    // The same band drawn from the lower right to the upper left: the direction must not matter.
    // "3" at y 40 lies below the band and survives.
    Drag(CPoint(120, 30), CPoint(70, 2));
    EXPECT_EQ(Work("1"), nullptr);
    EXPECT_EQ(Work("2"), nullptr);
    EXPECT_NE(Work("3"), nullptr);
}

// Answers the flow parameters with two sections and confirms the
// durations as proposed.
void ScriptTwoSections(CScriptedDialogRunner& runner, ScriptedMessageBox& box)
{
    // Steps are used up in the order in which the dialogs open: this one answers the flow
    // parameters, the next one the durations. Everything has to be queued before the drag, because
    // the dialogs run inside it.
    runner.Then([](CDialog& d) {
        d.TypeInto(1368, "2");
        d.ClickButton(IDOK);
    });
    runner.Then([](CDialog& d) {
        static_cast<CFlexGrid*>(d.GetDlgItem(1378))->SetFocus();
        d.ClickButton(1387);
    });
    box.Answer(IDYES);
}

// "1" and "2" are linked finish to start and therefore form a chain. The band is drawn from the
// lower right, so the order of the works can't come from the direction of the drag.
TEST_F(GantMouseTest, AFlowBandOverAChainRunsTheFlowDialogsAndMakesTheSegments)
{
    Show();
    Mode(kFlow);
    const INT_PTR works = Project().m_mapWorks.GetCount();
    CScriptedDialogRunner runner;
    ScriptedMessageBox box;
    ScriptTwoSections(runner, box);
    Drag(CPoint(120, 30), CPoint(70, 2));
    EXPECT_EQ(runner.GetShown(), (std::vector<UINT>{CFlowParamDlg::IDD, CFlowDurationDlg::IDD}));
    // Two processes in two sections: one more copy of each.
    EXPECT_EQ(Project().m_mapWorks.GetCount(), works + 2);
    EXPECT_FALSE(Confined());
}

// A refused band must open no dialog and leave the number of works unchanged. A single work is
// passed over silently; the two other refusals each have their own message.
TEST_F(GantMouseTest, AFlowBandRefusesAnythingButAChainOfOneProject)
{
    Add("sub", 4);
    ASSERT_TRUE(EmbedSubProject("sub"));
    Show();
    Mode(kFlow);
    const CWork* b = SubProjectOf(*this, "sub")->FindWork("b");
    const int xb = Project().GetTimeScale()->DateToX(b->m_time.m_dtEarlyStart, FALSE);
    struct Case {
        const char* name;
        CPoint from;
        CPoint to;
        const char* message;   // null: nothing said
    };
    // The first band ends at x 100, before "2" begins at x 110, so it takes in "1" and "3" but not
    // the work between their rows. The last band ends at y 12 and reaches the first row alone.
    const std::vector<Case> cases = {
        {"\"1\" and \"3\" are no chain", {65, 2}, {100, 45}, "对不起，该选择不能做为流水基段！"},
        {"works of two projects", {xb + 1, b->m_extra[1].m_nBarY}, {100, 2}, "对不起，不属于同一个工程的工作不能成为流水基段！"},
        {"one work alone", {65, 2}, {100, 12}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const INT_PTR works = Project().m_arrFlatWorks.GetSize();
        CScriptedDialogRunner runner;
        ScriptedMessageBox box;
        Drag(c.from, c.to);
        EXPECT_TRUE(runner.GetShown().empty());
        if (c.message != nullptr)
            EXPECT_EQ(box.GetTexts(), std::vector<CString>{c.message});
        else
            EXPECT_TRUE(box.GetTexts().empty());
        EXPECT_EQ(Project().m_arrFlatWorks.GetSize(), works);
    }
}

// The sixth that is hit decides on which side the new work "N" is linked to "3". The middle adds
// it without a relation. The front point and a link count as empty ground here, whereas a bar end
// opens no dialog at all.
TEST(GantDoubleClick, AddModeAddsBeforeAfterOrBesideTheWorkOrANewWork)
{
    struct Case {
        const char* name;
        CPoint at;
        std::vector<std::string> relationsOfN;   // the new work's, as "1>2 FS 0.000000"
        bool added;
    };
    const std::vector<Case> cases = {
        {"first sixth: before", {67, 40}, {"N>3 FS 0.000000"}, true},
        {"last sixth: after", {102, 40}, {"3>N FS 0.000000"}, true},
        {"middle: beside", {85, 40}, {}, true},
        {"empty ground: a new work", {300, 100}, {}, true},
        {"the front point: a new work", {60, 40}, {}, true},
        {"a link: a new work", {110, 15}, {}, true},
        {"a bar end: nothing", {110, 40}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditProject p;
        p.Show();
        p.Mode(kAdd);
        ScriptedDialogs dialogs;
        p.EnterNewWork(dialogs);
        p.DoubleClick(c.at.x, c.at.y);
        EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), c.added ? 1 : 0);
        ASSERT_EQ(p.Work("N") != nullptr, c.added);
        std::vector<std::string> ofN;
        // Keeps the relations that name the new work, since the project's own "1>2" is present in
        // each case.
        for (const std::string& r : p.Relations())
            if (r.find('N') != std::string::npos)
                ofN.push_back(r);
        EXPECT_EQ(ofN, c.relationsOfN);
        // The confinement belongs to the whole desktop and outlives the project of this case, so
        // it is lifted before the next case starts.
        ClipCursor(nullptr);
    }
}

// A double click on a bar opens the work's dialog, one on a single link the relation's dialog.
// Where several links lie under the pointer, a choice comes first and its result is what gets
// edited.
TEST_F(GantMouseTest, EditModeDoubleClicksEditTheWorkOrTheRelations)
{
    Show();
    Mode(kEdit);
    ScriptedDialogs dialogs;
    const CWork* edited = nullptr;
    dialogs.On(IDD_WORK_INFO, [&](CDialogArgs& args) -> INT_PTR {
        edited = static_cast<CWorkDialogArgs&>(args).m_pWork;
        return IDCANCEL;
    });
    DoubleClick(85, 40);
    EXPECT_EQ(CodeOf(edited), "3");
    {
        // No step is queued: this runner just records which dialogs open. The block ends its life
        // before the next runner takes over.
        CScriptedDialogRunner runner;
        DoubleClick(110, 15);
        EXPECT_EQ(runner.GetShown(), std::vector<UINT>{CModifyRelationDlg::IDD});
    }
    // A second link "1" -> "3" runs over the first at x 110, y 12..18.
    ASSERT_TRUE(Project().AddRelation("1", "3", relationFS, COleDateTimeSpan(0.0)));
    {
        CScriptedDialogRunner runner;
        runner.Then([](CDialog& d) {
            d.ChooseItem(1340, 1);
            d.ClickButton(IDOK);
        });
        DoubleClick(110, 15);
        EXPECT_EQ(runner.GetShown(), (std::vector<UINT>{CSelectRelationDlg::IDD, CModifyRelationDlg::IDD}));
    }
    // Ends and empty ground open nothing.
    CScriptedDialogRunner runner;
    DoubleClick(300, 100);
    EXPECT_TRUE(runner.GetShown().empty());
    EXPECT_EQ(dialogs.CountRuns(IDD_WORK_INFO), 1);
}

// The second deletion depends on the first: once the relation is gone, "2" moves from 110..160 to
// 60..110, and x 85 is its middle. Before that the same point would have hit nothing in this row.
TEST_F(GantMouseTest, DeleteModeDoubleClicksAskBeforeDeletingAWorkOrARelation)
{
    Show();
    Mode(kDelete);
    ScriptedMessageBox box;
    // Each answer serves one question, so another one is queued before each double click. The
    // refused first question leaves "2" in place for the later steps.
    box.Answer(IDNO);
    DoubleClick(135, 24);
    EXPECT_NE(Work("2"), nullptr);

    box.Answer(IDYES);
    DoubleClick(110, 15);
    EXPECT_TRUE(Relations().empty());

    // Without its predecessor "2" starts with the project (60..110).
    box.Answer(IDYES);
    DoubleClick(85, 24);
    EXPECT_EQ(Work("2"), nullptr);
    EXPECT_EQ(box.GetTexts(), (std::vector<CString>{"您确实要删除工作2吗?", "确实要删除关系1 -> 2 [FS] 吗？",
                                                    "您确实要删除工作2吗?"}));
    for (const auto& shown : box.GetShown())
        EXPECT_EQ(shown.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
}

// The choice of a link and the yes/no question are two separate steps: cancelling the choice must
// not lead to the question.
TEST_F(GantMouseTest, DeleteModeDoubleClickOnSeveralLinksAsksWhichOneFirst)
{
    // A second link "1" -> "3" runs over "1" -> "2" at x 110, y 12..18.
    ASSERT_TRUE(Project().AddRelation("1", "3", relationFS, COleDateTimeSpan(0.0)));
    Show();
    Mode(kDelete);
    struct Case {
        const char* name;
        bool choose;   // false: the choice is cancelled
        std::vector<CString> asked;
        std::vector<std::string> left;
    };
    // Both cases work on the same project, so their order matters. The cancelled one comes first
    // and leaves both relations for the second to choose from.
    const std::vector<Case> cases = {
        {"cancelled choice: no question", false, {}, {"1>2 FS 0.000000", "1>3 FS 0.000000"}},
        {"the second candidate", true, {"确实要删除关系1 -> 3 [FS] 吗？"}, {"1>2 FS 0.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedDialogRunner runner;
        runner.Then([&c](CDialog& d) {
            if (!c.choose) {
                d.ClickButton(IDCANCEL);
                return;
            }
            // The index counts from 0, so 1 picks the second candidate, "1" -> "3", as the
            // question and the remaining relation confirm.
            d.ChooseItem(1340, 1);
            d.ClickButton(IDOK);
        });
        ScriptedMessageBox box;
        // Queued in both cases. After a cancelled choice the answer stays unused and goes away
        // with the box, so it can't slip into the next case.
        box.Answer(IDYES);
        DoubleClick(110, 15);
        EXPECT_EQ(runner.GetShown(), std::vector<UINT>{CSelectRelationDlg::IDD});
        EXPECT_EQ(box.GetTexts(), c.asked);
        EXPECT_EQ(Relations(), c.left);
    }
}

} // namespace

