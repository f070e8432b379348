/*
 * Checks how CGantViewDoc turns the works of a project into display rows and keeps those rows
 * right through grouping, sorting, filtering, editing and storing. A typical test fills an
 * OutlineFixture, changes terms or the filter, calls Rebuild and compares the rows as text: "W:"
 * for a work, "G:" for a group, "P:" for a sub-project and "S" for a summary. Changed terms and
 * filters show only after Rebuild, while AddWork, RemoveWork and SetExpanded act on the rows at
 * once. Loaded outlines are instead bound to a project with SetProject and RelinkWorks. The tests
 * at the end cover the row height that follows from the label heights.
 */
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GantViewDoc.h"
#include "model/RowBands.h"
#include "model/TextShow.h"
#include "tests/model/OutlineFixture.h"
#include "tests/model/RecordBytes.h"
#include "tests/support/ScriptedDialogs.h"

using outline::OutlineFixture;
using Rows = std::vector<std::string>;

namespace {

// Eight works with 分部工程 and 班组 values: work 4 has no 分部工程, work 8
// no 班组, and 装饰工程 (order 8) comes after 门窗工程 (order 4).
void AddEightWorks(OutlineFixture& f)
{
    // Works 2 and 6 share both values, so one inner group holds two rows; work 3 shares only the
    // first, which splits 基础工程 into two inner groups. Many expected row lists below depend on
    // these exact combinations.
    f.AddWork("1", "砖石工程", "泥工班组");
    f.AddWork("2", "基础工程", "木工班组");
    f.AddWork("3", "基础工程", "钢筋工班组");
    f.AddWork("4", "", "木工班组");
    f.AddWork("5", "砖石工程", "木工班组");
    f.AddWork("6", "基础工程", "木工班组");
    f.AddWork("7", "装饰工程", "泥工班组");
    f.AddWork("8", "门窗工程", "");
}

// Searches the display rows from the top, so a row inside a collapsed group is not found and gives
// null. Inner captions such as "G:木工班组" occur under several outer groups; the topmost one wins.
// Callers that use the result directly rely on the row being visible.
CSuperNode* FindRowByText(const CGantViewDoc& doc, const std::string& text)
{
    for (int i = 0; i < doc.GetRowCount(); ++i) {
        if (outline::Describe(doc.GetRow(i)) == text)
            return doc.GetRow(i);
    }
    return nullptr;
}

// Every case gets its own fixture, so no setting leaks into the next one. What Rebuild reads is
// set in "before"; collapsing has to wait for "after", because the group rows do not exist until
// the tree is built.
TEST(GantViewDocTest, OutlinesOfEightWorks)
{
    struct Case {
        const char* name;
        std::function<void(OutlineFixture&)> before;   // before the rebuild
        std::function<void(OutlineFixture&)> after;    // after it
        int levels;
        Rows rows;
    };
    const auto none = [](OutlineFixture&) {};
    // Groups follow the order of their code values, not their text, and works without a value come
    // first under 没有设定. With one term, work 4 leads, then 基础工程 with 2, 3 and 6. A sub-project row
    // counts as a further level, even when it is collapsed.
    const Case cases[] = {
        {"no grouping", none, none, 0, {"W:1", "W:2", "W:3", "W:4", "W:5", "W:6", "W:7", "W:8"}},
        {"one term", [](OutlineFixture& f) { f.UseGroupTerms(1); }, none, 1,
         {"G:没有设定", "W:4", "G:基础工程", "W:2", "W:3", "W:6", "G:砖石工程", "W:1", "W:5", "G:门窗工程", "W:8",
          "G:装饰工程", "W:7"}},
        {"two terms", [](OutlineFixture& f) { f.UseGroupTerms(2); }, none, 2,
         {"G:没有设定", "G:木工班组", "W:4", "G:基础工程", "G:木工班组", "W:2", "W:6", "G:钢筋工班组", "W:3",
          "G:砖石工程", "G:木工班组", "W:5", "G:泥工班组", "W:1", "G:门窗工程", "G:没有设定", "W:8", "G:装饰工程",
          "G:泥工班组", "W:7"}},
        {"grouping on without terms", [](OutlineFixture& f) { f.UseGroupTerms(0); }, none, 1,
         {"G:所有任务", "W:1", "W:2", "W:3", "W:4", "W:5", "W:6", "W:7", "W:8"}},
        {"grouping switched off keeps the terms unused",
         [](OutlineFixture& f) { f.doc.SetGroupingOn(FALSE); }, none, 0,
         {"W:1", "W:2", "W:3", "W:4", "W:5", "W:6", "W:7", "W:8"}},
        {"descending first term",
         [](OutlineFixture& f) {
             // Descending turns the order of the groups round, which puts the group without a
             // value last. The works inside a group still ascend by code.
             f.UseGroupTerms(1);
             f.doc.GetGroupTerms().GetAt(0)->m_bAscending = FALSE;
         },
         none, 1,
         {"G:装饰工程", "W:7", "G:门窗工程", "W:8", "G:砖石工程", "W:1", "W:5", "G:基础工程", "W:2", "W:3", "W:6",
          "G:没有设定", "W:4"}},
        {"descending work codes",
         [](OutlineFixture& f) {
             // The opposite case: the sort term turns round the works inside a group, 6, 3, 2
             // instead of 2, 3, 6, and leaves the groups where they were.
             f.UseGroupTerms(1);
             f.doc.GetSortTerms().GetAt(0)->m_bAscending = FALSE;
         },
         none, 1,
         {"G:没有设定", "W:4", "G:基础工程", "W:6", "W:3", "W:2", "G:砖石工程", "W:5", "W:1", "G:门窗工程", "W:8",
          "G:装饰工程", "W:7"}},
        {"summary on top",
         [](OutlineFixture& f) {
             f.UseGroupTerms(1);
             f.doc.GetGroupTerms().GetAt(0)->m_nSummaryPosition = CSuperNode::summaryTop;
         },
         none, 1,
         {"G:没有设定", "S", "W:4", "G:基础工程", "S", "W:2", "W:3", "W:6", "G:砖石工程", "S", "W:1", "W:5",
          "G:门窗工程", "S", "W:8", "G:装饰工程", "S", "W:7"}},
        {"summary at the bottom",
         [](OutlineFixture& f) {
             f.UseGroupTerms(1);
             f.doc.GetGroupTerms().GetAt(0)->m_nSummaryPosition = CSuperNode::summaryBottom;
         },
         none, 1,
         {"G:没有设定", "W:4", "S", "G:基础工程", "W:2", "W:3", "W:6", "S", "G:砖石工程", "W:1", "W:5", "S",
          "G:门窗工程", "W:8", "S", "G:装饰工程", "W:7", "S"}},
        {"collapsed group shows its summary row",
         [](OutlineFixture& f) { f.UseGroupTerms(1); },
         [](OutlineFixture& f) { FindRowByText(f.doc, "G:基础工程")->SetExpanded(FALSE); }, 1,
         {"G:没有设定", "W:4", "G:基础工程", "S", "G:砖石工程", "W:1", "W:5", "G:门窗工程", "W:8", "G:装饰工程",
          "W:7"}},
        {"collapsed outer group over inner summaries at the bottom",
         [](OutlineFixture& f) {
             // Only the inner term asks for a summary. The collapsed outer group still shows one
             // "S", its own, while its inner groups vanish together with their summaries.
             f.UseGroupTerms(2);
             f.doc.GetGroupTerms().GetAt(1)->m_nSummaryPosition = CSuperNode::summaryBottom;
         },
         [](OutlineFixture& f) { FindRowByText(f.doc, "G:砖石工程")->SetExpanded(FALSE); }, 2,
         {"G:没有设定", "G:木工班组", "W:4", "S", "G:基础工程", "G:木工班组", "W:2", "W:6", "S", "G:钢筋工班组",
          "W:3", "S", "G:砖石工程", "S", "G:门窗工程", "G:没有设定", "W:8", "S", "G:装饰工程", "G:泥工班组", "W:7",
          "S"}},
        {"expanded sub-project row",
         [](OutlineFixture& f) { f.AddSubProject("9", "附属楼", {"s1", "s2"}, TRUE); }, none, 1,
         {"W:1", "W:2", "W:3", "W:4", "W:5", "W:6", "W:7", "W:8", "P:子工程 附属楼", "W:s1", "W:s2"}},
        {"collapsed sub-project row in a group",
         [](OutlineFixture& f) {
             // Code "0" sorts before "4", and the sub-project has no 分部工程, so its row comes first
             // in the group without a value. Its works stay hidden, yet the level count is 2.
             f.UseGroupTerms(1);
             f.AddSubProject("0", "附属楼", {"s1", "s2"}, FALSE);
         },
         none, 2,
         {"G:没有设定", "P:子工程 附属楼", "W:4", "G:基础工程", "W:2", "W:3", "W:6", "G:砖石工程", "W:1", "W:5",
          "G:门窗工程", "W:8", "G:装饰工程", "W:7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineFixture f;
        AddEightWorks(f);
        c.before(f);
        f.doc.Rebuild();
        c.after(f);
        EXPECT_EQ(f.Rows(), c.rows);
        // Two views of one outline must agree: the display rows as they are kept, and the listing
        // taken from the tree. A mismatch means that a change reached one and not the other.
        EXPECT_EQ(f.Rows(), f.Listing());
        EXPECT_EQ(f.doc.GetLevelCount(), c.levels);
        // The root is a group whose summary row takes the roll-up of the
        // whole outline but is never shown.
        const CSuperNodes& root = f.doc.GetRoot();
        EXPECT_EQ(root.GetKind(), CSuperNode::kindGroup);
        ASSERT_NE(root.GetSummaryNode(), nullptr);
        // FindRow gives -1 for a node that is not among the display rows.
        EXPECT_EQ(root.FindRow(root.GetSummaryNode()), -1);
    }
}

TEST(GantViewDocTest, GroupRowsCarryTheirCodeValue)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(2);
    f.doc.Rebuild();

    const CSuperNode* pNoPart = FindRowByText(f.doc, "G:没有设定");
    ASSERT_NE(pNoPart, nullptr);
    // A missing value sorts with key -1, ahead of the real orders. The caption 没有设定 is display
    // text only; the stored group value stays empty.
    EXPECT_EQ(pNoPart->GetSortKey(), -1);
    EXPECT_EQ(pNoPart->GetGroupCodeName(), CString("分部工程"));
    EXPECT_TRUE(pNoPart->GetGroupValue().IsEmpty());
    EXPECT_EQ(pNoPart->GetColour(), 0x98FB98u);
    EXPECT_EQ(pNoPart->GetBaseRowHeight(), 16);

    const CSuperNode* pPart = FindRowByText(f.doc, "G:装饰工程");
    ASSERT_NE(pPart, nullptr);
    // The key is the order of the value within its code: 8 for 装饰工程, and 2 for 泥工班组 below it.
    // Colours come from the term of the level, so the outer and inner group differ.
    EXPECT_EQ(pPart->GetSortKey(), 8);
    const CSuperNode* pCrew = pPart->GetFirstChild();
    EXPECT_EQ(pCrew->GetGroupCodeName(), CString("班组"));
    EXPECT_EQ(pCrew->GetGroupValue(), CString("泥工班组"));
    EXPECT_EQ(pCrew->GetSortKey(), 2);
    EXPECT_EQ(pCrew->GetColour(), 0x5BADFFu);
    EXPECT_EQ(pCrew->GetDepth(), 1);
    EXPECT_EQ(pCrew->GetFirstChild()->GetDepth(), 2);
}

TEST(GantViewDocTest, RowColoursAndHeightsOfTheMadeRows)
{
    OutlineFixture f;
    // Must be set before Rebuild makes the rows. 22 differs from the default of 16, so the checks
    // below can tell which rows take the height of the table and which keep the default.
    f.doc.GetTableSetting().m_nRowHeight = 22;
    AddEightWorks(f);
    f.AddSubProject("9", "附属楼", {"s1"}, TRUE);
    f.UseGroupTerms(0);
    f.doc.Rebuild();

    const CSuperNode* pAll = FindRowByText(f.doc, "G:所有任务");
    ASSERT_NE(pAll, nullptr);
    EXPECT_EQ(pAll->GetColour(), CGantViewDoc::kAllWorksGroupColour);
    EXPECT_EQ(pAll->GetSummaryPosition(), CSuperNode::summaryNone);
    EXPECT_EQ(pAll->GetBaseRowHeight(), 16);   // group rows keep the default
    EXPECT_TRUE(pAll->GetGroupCodeName().IsEmpty());
    const CSuperNode* pSub = FindRowByText(f.doc, "P:子工程 附属楼");
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(pSub->GetColour(), f.project.m_planSetting.GetSubProjectColor());
    EXPECT_EQ(pSub->GetBaseRowHeight(), 22);
    EXPECT_EQ(pSub->GetFirstChild()->GetBaseRowHeight(), 16);   // rows inside a sub-project
    EXPECT_EQ(FindRowByText(f.doc, "W:1")->GetBaseRowHeight(), 22);
    EXPECT_EQ(pAll->GetSummaryNode()->GetBaseRowHeight(), 22);   // summary: the table's height
}

TEST(GantViewDocTest, AddedWorkStaysAtTheEndOfItsGroupUntilTheNextRebuild)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(2);
    f.doc.Rebuild();

    // The inner call puts the work into the project, the outer one gives it a row. Work 0 finds
    // both its groups and goes behind 6; work 10 finds none, so an outer and an inner group are
    // made for it at the end.
    EXPECT_TRUE(f.doc.AddWork(&f.AddWork("0", "基础工程", "木工班组")));
    EXPECT_TRUE(f.doc.AddWork(&f.AddWork("10", "屋面工程", "木工班组")));
    const Rows expected = {"G:没有设定", "G:木工班组", "W:4", "G:基础工程", "G:木工班组", "W:2", "W:6", "W:0",
                           "G:钢筋工班组", "W:3", "G:砖石工程", "G:木工班组", "W:5", "G:泥工班组", "W:1",
                           "G:门窗工程", "G:没有设定", "W:8", "G:装饰工程", "G:泥工班组", "W:7", "G:屋面工程",
                           "G:木工班组", "W:10"};
    EXPECT_EQ(f.Rows(), expected);
    EXPECT_EQ(f.Rows(), f.Listing());

    // Now sorting applies: 0 moves ahead of 2, and 屋面工程 moves between 门窗工程 and 装饰工程.
    f.doc.Rebuild();
    const Rows sorted = {"G:没有设定", "G:木工班组", "W:4", "G:基础工程", "G:木工班组", "W:0", "W:2", "W:6",
                         "G:钢筋工班组", "W:3", "G:砖石工程", "G:木工班组", "W:5", "G:泥工班组", "W:1",
                         "G:门窗工程", "G:没有设定", "W:8", "G:屋面工程", "G:木工班组", "W:10", "G:装饰工程",
                         "G:泥工班组", "W:7"};
    EXPECT_EQ(f.Rows(), sorted);
}

TEST(GantViewDocTest, FilterDecidesForMainProjectWorksOnly)
{
    OutlineFixture f;
    f.AddWork("1", "", "", 12);
    f.AddWork("2", "", "", 10);
    f.AddWork("3", "", "", 30);
    CChildProject& sub = f.AddSubProject("4", "附属楼", {"s1", "s2"}, TRUE);
    // The sub-project is itself a work of the main project and has to pass the filter. With 12
    // days it does, so its row stays and the works below it can be tested.
    sub.m_time.m_spanPlanDuration = COleDateTimeSpan(12.0);

    struct Case {
        const char* name;
        const char* filter;
        Rows rows;
    };
    const Case cases[] = {
        {"no filter", "", {"W:1", "W:2", "W:3", "P:子工程 附属楼", "W:s1", "W:s2"}},
        {"the filter without terms", "<空>", {"W:1", "W:2", "W:3", "P:子工程 附属楼", "W:s1", "W:s2"}},
        // "工作时长" greater than 10; the sub-project's own works are 10 days.
        {"planned duration above 10", "FL-2", {"W:1", "W:3", "P:子工程 附属楼", "W:s1", "W:s2"}},
        {"a deleted filter filters nothing", "FL-9", {"W:1", "W:2", "W:3", "P:子工程 附属楼", "W:s1", "W:s2"}},
    };
    // The cases share one document, so each Rebuild must also bring back rows that an earlier
    // filter removed, as the last case does with work 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.doc.SetFilterName(c.filter);
        EXPECT_EQ(f.doc.GetFilterName(), CString(c.filter));
        f.doc.Rebuild();
        EXPECT_EQ(f.Rows(), c.rows);
    }

    f.doc.SetFilterName("FL-2");
    f.doc.Rebuild();
    // AddWork asks the filter too: 10 is not above 10 and is refused, 11 passes. A refused work
    // stays in the project but gets no row.
    EXPECT_FALSE(f.doc.AddWork(&f.AddWork("5", "", "", 10)));
    EXPECT_TRUE(f.doc.AddWork(&f.AddWork("6", "", "", 11)));
    // A work of the sub-project bypasses the filter and is placed behind its siblings under the
    // sub-project row, not at the end of the outline.
    CWork& late = ProjectBuilder(*sub.GetSubProject()).AddWork("s3", 1);
    EXPECT_TRUE(f.doc.AddWork(&late));
    EXPECT_EQ(f.Rows(), (Rows{"W:1", "W:3", "P:子工程 附属楼", "W:s1", "W:s2", "W:s3", "W:6"}));
}

TEST(GantViewDocTest, SubProjectWorkWithoutItsRowIsNotShown)
{
    OutlineFixture f;
    CChildProject& sub = f.AddSubProject("4", "附属楼", {"s1"}, TRUE);   // 10 days
    // The sub-project has exactly 10 days, so the filter drops its row. Its works then have no
    // parent row to go under, and AddWork returns FALSE instead of placing them at the root.
    f.doc.SetFilterName("FL-2");
    f.doc.Rebuild();
    EXPECT_TRUE(f.Rows().empty());
    CWork& late = ProjectBuilder(*sub.GetSubProject()).AddWork("s3", 1);
    EXPECT_FALSE(f.doc.AddWork(&late));
    EXPECT_TRUE(f.Rows().empty());
}

TEST(GantViewDocTest, FilterThatRejectsEveryWorkLeavesNoLevels)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(2);
    f.doc.Rebuild();
    ASSERT_EQ(f.doc.GetLevelCount(), 2);
    // The indent depends on the levels in use, and the fixed width is that indent plus the fixed
    // width of the table. Two levels give 8 here.
    EXPECT_EQ(f.doc.GetIndentWidth(), 8);
    EXPECT_EQ(f.doc.GetFixedWidth(), 8 + f.doc.GetTableSetting().GetFixedWidth());

    f.doc.SetFilterName("FL-2");   // every work has 10 days
    f.doc.Rebuild();
    // Grouping is still on with two terms, but groups are made only for works that pass. Without
    // rows the level count falls to 0 and the indent goes with it.
    EXPECT_EQ(f.doc.GetRowCount(), 0);
    EXPECT_EQ(f.doc.GetLevelCount(), 0);
    EXPECT_EQ(f.doc.GetIndentWidth(), 0);
    EXPECT_EQ(f.doc.GetFixedWidth(), f.doc.GetTableSetting().GetFixedWidth());
}

TEST(GantViewDocTest, OutlineThatNeverHadRows)
{
    // No project is set, so row queries have to cope with an empty outline: null for a row, -1 for
    // a height.
    CGantViewDoc doc;
    EXPECT_EQ(doc.GetRowCount(), 0);
    EXPECT_EQ(doc.GetLevelCount(), 0);
    EXPECT_EQ(doc.GetIndentWidth(), 0);
    EXPECT_EQ(doc.GetRow(0), nullptr);
    EXPECT_EQ(doc.GetRowHeight(0), -1);
    doc.Rebuild();   // without project: nothing to show
    EXPECT_EQ(doc.GetRowCount(), 0);
}

TEST(GantViewDocTest, RowsOutsideTheDisplayRows)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(1);
    f.doc.GetGroupTerms().GetAt(0)->m_nSummaryPosition = CSuperNode::summaryTop;
    f.doc.Rebuild();
    const int nCount = f.doc.GetRowCount();
    // Eight works, five groups and five summaries make 18 rows. Both ends, -1 and 18, must be
    // refused.
    ASSERT_EQ(nCount, 18);
    EXPECT_EQ(f.doc.GetRow(-1), nullptr);
    EXPECT_EQ(f.doc.GetRow(nCount), nullptr);
    EXPECT_EQ(f.doc.GetRowHeight(-1), -1);
    EXPECT_EQ(f.doc.GetRowHeight(nCount), -1);
    EXPECT_EQ(f.doc.GetRowHeight(0), 16);
    EXPECT_EQ(f.doc.GetRowHeight(1), 20);   // summary of an expanded group
    // The summary keeps index 1 after the collapse, but the extra 4 it has under an expanded group
    // goes away: 20 becomes 16.
    f.doc.GetRow(0)->SetExpanded(FALSE);
    EXPECT_EQ(f.doc.GetRowHeight(1), 16);
}

TEST(GantViewDocTest, RemovingWorksTakesEmptiedGroupsAlong)
{
    OutlineFixture f;
    AddEightWorks(f);
    CChildProject& sub = f.AddSubProject("9", "附属楼", {"s1", "s2"}, TRUE);
    // Gives the sub-project the same two values as works 2 and 6, so it shares their inner group
    // and sorts behind them with code "9". The group therefore survives when work 2 is removed.
    outline::SetCodeValue(f.project, sub, "分部工程", "基础工程");
    outline::SetCodeValue(f.project, sub, "班组", "木工班组");
    f.UseGroupTerms(2);
    f.doc.Rebuild();

    // The only work of the only 班组 group of 门窗工程: both groups go.
    EXPECT_TRUE(f.doc.RemoveWork(f.project.FindWork("8")));
    EXPECT_EQ(FindRowByText(f.doc, "G:门窗工程"), nullptr);
    // One of two works: only its row goes.
    EXPECT_TRUE(f.doc.RemoveWork(f.project.FindWork("2")));
    // A work inside the sub-project row.
    EXPECT_TRUE(f.doc.RemoveWork(sub.GetSubProject()->FindWork("s1")));
    const Rows expected = {"G:没有设定", "G:木工班组", "W:4", "G:基础工程", "G:木工班组", "W:6", "P:子工程 附属楼",
                           "W:s2", "G:钢筋工班组", "W:3", "G:砖石工程", "G:木工班组", "W:5", "G:泥工班组", "W:1",
                           "G:装饰工程", "G:泥工班组", "W:7"};
    EXPECT_EQ(f.Rows(), expected);
    EXPECT_EQ(f.Rows(), f.Listing());

    // Work 8 is still in the project, since RemoveWork on the document takes away only the row. A
    // work without a row and a null pointer both give FALSE.
    EXPECT_FALSE(f.doc.RemoveWork(f.project.FindWork("8")));   // no row any more
    EXPECT_FALSE(f.doc.RemoveWork(nullptr));

    // Ungrouped rows go straight from the root.
    f.doc.SetGroupingOn(FALSE);
    // Rebuild reads the project again, so the works 2, 8 and s1 removed above return. That is why
    // they appear in the expected rows below, while 5, removed afterwards, does not.
    f.doc.Rebuild();
    EXPECT_TRUE(f.doc.RemoveWork(f.project.FindWork("5")));
    EXPECT_EQ(f.Rows(), (Rows{"W:1", "W:2", "W:3", "W:4", "W:6", "W:7", "W:8", "P:子工程 附属楼", "W:s1", "W:s2"}));
}

TEST(GantViewDocTest, RemovingTheWholeGroupChainOfAWorkKeepsTheRest)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(2);
    f.doc.Rebuild();
    // Collapsing hides the row of work 7 before it is removed. The removal must still find the
    // work, drop both of its groups and take the visible summary row along.
    FindRowByText(f.doc, "G:装饰工程")->SetExpanded(FALSE);
    EXPECT_TRUE(f.doc.RemoveWork(f.project.FindWork("7")));
    EXPECT_EQ(FindRowByText(f.doc, "G:装饰工程"), nullptr);
    EXPECT_EQ(f.Rows().back(), "W:8");
    EXPECT_EQ(f.Rows(), f.Listing());
}

TEST(GantViewDocTest, NewProjectDefaults)
{
    OutlineFixture f;
    // These are the values before any UseGroupTerms call: two terms are ready, but grouping is
    // off, so a new project starts with a flat list.
    const CGroupTermArray& groups = f.doc.GetGroupTerms();
    ASSERT_EQ(groups.GetSize(), 2);
    const char* const names[] = {"分部工程", "班组"};
    const COLORREF colours[] = {0x98FB98, 0x5BADFF};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CGroupTerm& term = *groups.GetAt(i);
        EXPECT_EQ(term.m_strCodeName, CString(names[i]));
        EXPECT_TRUE(term.m_bAscending);
        EXPECT_EQ(term.m_crBack, colours[i]);
        EXPECT_EQ(term.m_crFore, 0u);
        EXPECT_EQ(term.m_nSummaryPosition, CSuperNode::summaryNone);
        // A negative height in a LOGFONT is the character height rather than the cell height, and
        // weight 0 leaves the choice to the system.
        EXPECT_EQ(term.m_lf.lfHeight, -12);
        EXPECT_EQ(term.m_lf.lfCharSet, GB2312_CHARSET);
        EXPECT_STREQ(term.m_lf.lfFaceName, "宋体");
        EXPECT_EQ(term.m_lf.lfWeight, 0);
    }
    ASSERT_EQ(f.doc.GetSortTerms().GetSize(), 1);
    // Field 0 is the work code, the same field that the sort test below uses as its last term.
    EXPECT_EQ(f.doc.GetSortTerms().GetAt(0)->m_nField, 0);
    EXPECT_EQ(f.doc.GetSortTerms().GetAt(0)->m_nSubIndex, -1);
    EXPECT_TRUE(f.doc.GetSortTerms().GetAt(0)->m_bAscending);
    EXPECT_FALSE(f.doc.IsGroupingOn());
    EXPECT_EQ(f.doc.GetTableSetting().GetColumnCount(), 5);
    EXPECT_EQ(f.doc.GetVersion(), 4u);
}

// The sort must give what the term-by-term exchange sort gives; with a last
// term that tells every work apart, no tie is left for the two to differ on.
TEST(GantViewDocTest, SortMatchesTheTermByTermComparison)
{
    // A fixed seed gives the same works in every run, so a failure can be repeated.
    std::mt19937 random(7);
    OutlineFixture f;
    // "3" and "03" are different texts but the same number, which forces ties that the later terms
    // must settle. The empty and the non-numeric text go through the number comparison as well.
    const char* const values[] = {"3", "03", "0x3", "", "12", "014", "abc"};
    std::vector<CWork*> works;
    for (int i = 0; i < 60; ++i) {
        // Codes run 1000, 993, 986 down to 587. They are all distinct, so the last term always
        // decides.
        const std::string code = std::to_string(1000 - i * 7);
        CWork& work = f.AddWork(code.c_str(), values[random() % 7], values[random() % 7]);
        // Three possible dates for 60 works make ties on the second term certain.
        work.m_time.m_dtEarlyStart = COleDateTime(2024, 3, 1 + static_cast<int>(random() % 3), 0, 0, 0);
        works.push_back(&work);
    }
    CSortTermArray& terms = f.doc.GetSortTerms();
    terms.DeleteAll();
    terms.Add(new CSortTerm(26, 1, FALSE));   // 分部工程 value as a number, descending
    terms.Add(new CSortTerm(6, -1, TRUE));    // early start
    terms.Add(new CSortTerm(26, 0, TRUE));    // 班组 value as a number
    terms.Add(new CSortTerm(22, -1, TRUE));   // compares equal
    terms.Add(new CSortTerm(0, -1, TRUE));    // work code
    f.doc.Rebuild();

    // Reference sort: place i is compared with each later place from the end downwards and swapped
    // when it ranks higher. A result of 0 passes the pair on to the next term; any other result
    // settles it, and only 1 swaps.
    for (std::size_t i = 0; i + 1 < works.size(); ++i) {
        for (std::size_t j = works.size() - 1; j > i; --j) {
            for (INT_PTR t = 0; t < terms.GetSize(); ++t) {
                const int n = terms.GetAt(t)->Compare(works[i], works[j]);
                if (n == 1)
                    std::swap(works[i], works[j]);
                if (n != 0)
                    break;
            }
        }
    }
    Rows expected;
    for (const CWork* pWork : works)
        expected.push_back("W:" + std::string(pWork->m_strCode.GetString()));
    EXPECT_EQ(f.Rows(), expected);
}

TEST(GantViewDocTest, RowsThatTieKeepTheOrderTheyWereAddedIn)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.doc.GetSortTerms().DeleteAll();
    // This term finds any two works equal, so the sort has nothing to decide and must leave the
    // rows as they came.
    f.doc.GetSortTerms().Add(new CSortTerm(22, -1, TRUE));
    f.doc.Rebuild();
    Rows mapOrder;
    // Rebuild takes the works in the order of the map, which need not be the order in which
    // AddEightWorks added them. The expected rows are therefore read from the map itself.
    POSITION pos = f.project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* pWork = nullptr;
        f.project.m_mapWorks.GetNextAssoc(pos, code, pWork);
        mapOrder.push_back("W:" + std::string(code.GetString()));
    }
    EXPECT_EQ(f.Rows(), mapOrder);
}

// Version 4 record, then an older version-1 record made from it by dropping
// the grouping switch.
std::vector<BYTE> VersionOneBytes(const std::vector<BYTE>& v4, std::size_t nFilterTextBytes)
{
    // The version is stored low byte first, so changing byte 0 is enough. The caller's byte count
    // for the filter text includes its length byte: for "FL-1" it is 5, the switch starts at 4 + 5
    // = 9, and bytes 9 to 12 are cut out.
    std::vector<BYTE> v1(v4);
    v1[0] = 1;
    const std::size_t nSwitch = 4 + nFilterTextBytes;
    v1.erase(v1.begin() + static_cast<std::ptrdiff_t>(nSwitch), v1.begin() + static_cast<std::ptrdiff_t>(nSwitch + 4));
    return v1;
}

TEST(GantViewDocTest, StoredStateRoundTripsByteForByte)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(2);
    f.doc.SetFilterName("<空>");
    f.doc.Rebuild();
    // Collapsed on purpose, so that the comparison of the rows after loading also proves that
    // expansion states are stored.
    FindRowByText(f.doc, "G:砖石工程")->SetExpanded(FALSE);
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(f.doc);
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 4);
    const std::size_t nSwitch = 4 + 1 + 4;   // version, "<空>" (1 + 4 bytes)
    EXPECT_EQ(bytes[nSwitch], 1);

    // No project is set on the loaded document: captions, levels and expansion must come from the
    // record alone.
    CGantViewDoc loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(loaded.GetFilterName(), CString("<空>"));
    EXPECT_TRUE(loaded.IsGroupingOn());
    EXPECT_EQ(loaded.GetGroupTerms().GetSize(), 2);
    EXPECT_EQ(loaded.GetSortTerms().GetSize(), 1);
    EXPECT_EQ(loaded.GetLevelCount(), 2);
    EXPECT_EQ(outline::Rows(loaded.GetRoot()), f.Rows());   // stored expansion states
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
}

TEST(GantViewDocTest, VersionOneLoadsWithGroupingOffAndSavesAsVersionFour)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(2);
    f.doc.SetFilterName("FL-1");
    f.doc.Rebuild();
    const std::vector<BYTE> v4 = recordbytes::StoreRecord(f.doc);
    const std::vector<BYTE> v1 = VersionOneBytes(v4, 1 + 4);

    CGantViewDoc loaded;
    // Switched on first, so that FALSE after loading proves that the load resets it and does not
    // just leave a default.
    loaded.SetGroupingOn(TRUE);
    EXPECT_EQ(recordbytes::LoadRecord(v1, loaded), v1.size());
    EXPECT_FALSE(loaded.IsGroupingOn());
    EXPECT_EQ(loaded.GetFilterName(), CString("FL-1"));
    EXPECT_EQ(loaded.GetGroupTerms().GetSize(), 2);
    EXPECT_EQ(loaded.GetVersion(), 4u);

    std::vector<BYTE> expected(v4);
    // The low byte of the switch, at offset 9, is the sole difference. The equality below thus
    // also shows that terms, filter and tree came through the old layout intact.
    expected[4 + 5] = 0;   // the switch now says off
    EXPECT_EQ(recordbytes::StoreRecord(loaded), expected);
}

TEST(GantViewDocTest, UnknownVersionsAreRefused)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.doc.Rebuild();
    // The gaps between and around the two readable versions, 1 and 4. The rest of the record is
    // intact, so the version alone causes the refusal.
    for (const BYTE nVersion : {0, 2, 3, 5, 255}) {
        SCOPED_TRACE(static_cast<int>(nVersion));
        std::vector<BYTE> bytes = recordbytes::StoreRecord(f.doc);
        bytes[0] = nVersion;
        CGantViewDoc loaded;
        EXPECT_TRUE(recordbytes::LoadFails(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    }
}

TEST(GantViewDocTest, CutRecordsAreRefusedWithoutLeaks)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(2);
    f.doc.Rebuild();
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(f.doc);
    // Cuts at 0, 7, 14 and so on, always short of the full length, so they fall at many different
    // places in the structure. Every pass also destroys a partly loaded document, which must cope
    // with what was read so far.
    for (std::size_t n = 0; n < bytes.size(); n += 7) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        CGantViewDoc loaded;
        EXPECT_TRUE(recordbytes::LoadFails(cut, [&](CArchive& ar) { loaded.Serialize(ar); })) << n;
    }
}

// Damaged files: whatever a loaded outline holds, the steps after loading
// and the edits after them keep the display rows equal to the tree's listing.
TEST(GantViewDocTest, DamagedOutlinesLoadSafelyOrNotAtAll)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.AddSubProject("9", "附属楼", {"s1", "s2"}, TRUE);
    f.UseGroupTerms(2);
    f.doc.GetGroupTerms().GetAt(1)->m_nSummaryPosition = CSuperNode::summaryTop;
    f.doc.Rebuild();
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(f.doc);
    std::mt19937 random(11);
    int nLoaded = 0;
    for (int i = 0; i < 500; ++i) {
        std::vector<BYTE> damaged(bytes);
        // Overwrites one to four bytes. A place can be hit twice, or get the value it already had,
        // so some records may come out unchanged.
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            damaged[random() % damaged.size()] = static_cast<BYTE>(random());
        CGantViewDoc loaded;
        // Refusing a damaged record is a valid outcome; the checks below apply to the ones that
        // load.
        if (recordbytes::LoadFails(damaged, [&](CArchive& ar) { loaded.Serialize(ar); }))
            continue;
        ++nLoaded;
        // The project must be set before RelinkWorks, which binds the rows to its works. Roll-up
        // and expanding follow, as they do after a normal load.
        loaded.SetProject(&f.project);
        loaded.RelinkWorks();
        COleDateTime start = f.project.m_planInfo.GetPlanStart();
        COleDateTime finish = start;
        loaded.GetRoot().RollUpDates(&start, &finish, start, finish);
        loaded.GetRoot().ExpandAll();
        ASSERT_EQ(outline::Rows(loaded.GetRoot()), outline::Listing(loaded.GetRoot())) << i;
        // The check for an empty outline also keeps the remainder from dividing by zero.
        if (loaded.GetRowCount() > 0)
            loaded.GetRow(static_cast<int>(random() % static_cast<unsigned>(loaded.GetRowCount())))->SetExpanded(FALSE);
        // The results are ignored, because a damaged outline may have no row for work 3 or no
        // place for it. What counts is that rows and tree still agree afterwards.
        loaded.RemoveWork(f.project.FindWork("3"));
        loaded.AddWork(f.project.FindWork("3"));
        ASSERT_EQ(outline::Rows(loaded.GetRoot()), outline::Listing(loaded.GetRoot())) << i;
        loaded.Rebuild();
        ASSERT_EQ(outline::Rows(loaded.GetRoot()), outline::Listing(loaded.GetRoot())) << i;
    }
    EXPECT_GT(nLoaded, 50);   // most damage lands in values, not in structure
}

// What the project does after reading the file: bind rows to works, roll the
// dates up, expand every group. A loaded outline is not rebuilt.
TEST(GantViewDocTest, LoadedOutlineKeepsItsCaptionsAndExpandsItsGroups)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(2);
    f.doc.Rebuild();
    // One outer and one inner group are stored collapsed, so that ExpandAll has work to do on both
    // levels.
    FindRowByText(f.doc, "G:基础工程")->SetExpanded(FALSE);
    FindRowByText(f.doc, "G:装饰工程")->GetFirstChild()->SetExpanded(FALSE);
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(f.doc);
    // The expected rows come from a second fixture in which nothing was collapsed.
    const Rows expanded = [&] {
        OutlineFixture g;
        AddEightWorks(g);
        g.UseGroupTerms(2);
        g.doc.Rebuild();
        return g.Rows();
    }();

    // Changes the description after storing. A rebuilt outline would take up the new text, while a
    // loaded one has to show the caption from the record.
    f.project.FindCode("分部工程")->FindValue("基础工程")->m_strDescription = "地基";
    CGantViewDoc loaded;
    recordbytes::LoadRecord(bytes, loaded);
    loaded.SetProject(&f.project);
    loaded.RelinkWorks();
    CSuperNodes& root = loaded.GetRoot();
    COleDateTime start = f.project.m_planInfo.GetPlanStart();
    COleDateTime finish = f.project.m_planInfo.GetPlanEnd();
    root.RollUpDates(&start, &finish, f.project.m_planInfo.GetPlanStart(), f.project.m_planInfo.GetPlanEnd());
    root.ExpandAll();

    EXPECT_EQ(outline::Rows(root), expanded);   // "基础工程" still, not "地基"
    EXPECT_EQ(outline::Rows(root), outline::Listing(root));
    for (int i = 0; i < loaded.GetRowCount(); ++i) {
        const CSuperNode* pRow = loaded.GetRow(i);
        // RelinkWorks finds the work by the code stored in the row, so the pointer must be the
        // project's own object.
        if (pRow->GetKind() == CSuperNode::kindWork) {
            EXPECT_EQ(pRow->GetWork(), f.project.FindWork(pRow->GetWorkCode())) << i;
        }
        if (pRow->GetKind() == CSuperNode::kindGroup) {
            // Summary rows carry a work of their own that is not in the project: 总结 for a visible
            // group, an empty code for the root.
            EXPECT_EQ(pRow->GetSummaryNode()->GetWork()->m_strCode, CString("总结")) << i;
        }
    }
    ASSERT_NE(root.GetSummaryNode()->GetWork(), nullptr);
    EXPECT_TRUE(root.GetSummaryNode()->GetWork()->m_strCode.IsEmpty());

    // Rows bound through the index: removing works after loading finds them.
    EXPECT_TRUE(loaded.RemoveWork(f.project.FindWork("3")));
    EXPECT_EQ(outline::Rows(root), outline::Listing(root));
}

TEST(GantViewDocTest, GroupingDialogRebuildsOnlyAfterOk)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.doc.Rebuild();
    ScriptedDialogs dialogs;

    // Cancel leaves everything alone: result 0, no rebuild and no update sent. The single update
    // counted at the end therefore belongs to the OK run.
    dialogs.On(IDD_GROUP_SET, IDCANCEL);
    EXPECT_EQ(f.doc.EditGroups(), 0);
    EXPECT_EQ(f.doc.GetLevelCount(), 0);
    EXPECT_TRUE(f.events.GetUpdates().empty());

    const CGantViewDoc* pSeen = nullptr;
    dialogs.On(IDD_GROUP_SET, [&](CDialogArgs& args) -> INT_PTR {
        auto& groupArgs = dynamic_cast<CGroupSetDlgArgs&>(args);
        pSeen = groupArgs.m_pDoc;
        // The dialog works on the document itself, not on a copy. Deleting term 1 leaves only
        // 分部工程, hence one level after the rebuild.
        groupArgs.m_pDoc->SetGroupingOn(TRUE);
        groupArgs.m_pDoc->GetGroupTerms().DeleteAt(1);
        return IDOK;
    });
    EXPECT_EQ(f.doc.EditGroups(), 1);
    EXPECT_EQ(pSeen, &f.doc);
    EXPECT_EQ(f.doc.GetLevelCount(), 1);
    EXPECT_EQ(f.Rows()[0], "G:没有设定");
    EXPECT_EQ(f.events.GetUpdates().size(), 1u);
}

TEST(GantViewDocTest, TableSettingDialogSizesRowsForTheLabels)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(1);
    f.doc.GetGroupTerms().GetAt(0)->m_nSummaryPosition = CSuperNode::summaryTop;
    f.doc.Rebuild();
    ScriptedDialogs dialogs;
    // The labels belong to the plan settings of the project, not to the document, yet they decide
    // the row height after OK.
    CTextShowArray& labels = f.project.m_planSetting.m_gantSetting.m_labels;
    for (INT_PTR i = 0; i < labels.GetSize(); ++i)
        labels.GetAt(i)->SetField(39);
    // Slot 0 lies above the bar and slot 3 below it. Both have height 12, which is raised to 16,
    // so the row needs 16 + 16 + 16 = 48.
    for (int nSlot : {0, 3}) {
        labels.GetAt(nSlot)->SetField(1);
        labels.GetAt(nSlot)->GetLogFont()->lfHeight = -12;
    }
    CWorkTableSetting* pSeen = nullptr;
    dialogs.On(IDD_WORK_TABLE_SET, [&](CDialogArgs& args) -> INT_PTR {
        auto& tableArgs = dynamic_cast<CWorkTableSetDlgArgs&>(args);
        pSeen = tableArgs.m_pSetting;
        EXPECT_EQ(tableArgs.m_pProject, &f.project);
        return IDOK;
    });
    f.doc.EditTableSetting();
    EXPECT_EQ(pSeen, &f.doc.GetTableSetting());
    EXPECT_EQ(f.doc.GetTableSetting().m_nRowHeight, 48);
    EXPECT_EQ(FindRowByText(f.doc, "W:1")->GetBaseRowHeight(), 48);
    EXPECT_EQ(f.doc.GetRowHeight(1), 48 + 4);   // the summary row of the first group
    EXPECT_EQ(f.doc.GetRowHeight(0), 16);       // group rows keep theirs
    EXPECT_TRUE(f.events.IsModified());
    EXPECT_EQ(f.events.GetUpdates().size(), 1u);
}

TEST(GantViewDocTest, CancelledTableSettingDialogStillAppliesTheRowHeight)
{
    OutlineFixture f;
    AddEightWorks(f);
    f.UseGroupTerms(1);
    f.doc.Rebuild();
    // Gives one work row and one group row a height of their own. The work row falls back to the
    // height of the table, 20, while the group row keeps its 25.
    FindRowByText(f.doc, "W:1")->SetRowHeight(30);
    FindRowByText(f.doc, "G:砖石工程")->SetRowHeight(25);
    ScriptedDialogs dialogs;
    dialogs.On(IDD_WORK_TABLE_SET, IDCANCEL);
    f.doc.GetTableSetting().m_nRowHeight = 20;   // as the dialog's OK would have left it
    f.doc.EditTableSetting();
    EXPECT_EQ(FindRowByText(f.doc, "W:1")->GetBaseRowHeight(), 20);
    EXPECT_EQ(FindRowByText(f.doc, "G:砖石工程")->GetBaseRowHeight(), 25);
    EXPECT_EQ(f.doc.GetTableSetting().m_nRowHeight, 20);
    EXPECT_TRUE(f.events.IsModified());
    EXPECT_EQ(dialogs.CountRuns(IDD_WORK_TABLE_SET), 1);
}

TEST(RowBandsTest, BandsFromLabelHeights)
{
    struct Case {
        const char* name;
        int heights[kLabelSlotCount];
        int top, middle, bottom;
    };
    // Slots 0 to 2 form the top band, 3 to 5 the bottom band, and 6 and 7 the middle. The tallest
    // label in a band decides. Top and bottom are 0 without labels and at least 16 with one, and
    // the middle is at least 16 in any case: side labels of 24 and 18 give 24.
    const Case cases[] = {
        {"no labels", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 16, 0},
        {"small top label raised to 16", {0, 9, 0, 0, 0, 0, 0, 0}, 16, 16, 0},
        {"largest of the top slots", {20, 12, 14, 0, 0, 0, 0, 0}, 20, 16, 0},
        {"bottom slots", {0, 0, 0, 0, 8, 30, 0, 0}, 0, 16, 30},
        {"side slots widen the middle", {0, 0, 0, 0, 0, 0, 24, 18}, 0, 24, 0},
        {"small side labels keep 16", {0, 0, 0, 0, 0, 0, 9, 0}, 0, 16, 0},
        {"top and bottom at 12", {12, 0, 0, 12, 0, 0, 0, 0}, 16, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRowBands bands = ComputeRowBands(c.heights);
        EXPECT_EQ(bands.nTop, c.top);
        EXPECT_EQ(bands.nMiddle, c.middle);
        EXPECT_EQ(bands.nBottom, c.bottom);
        EXPECT_EQ(bands.GetHeight(), c.top + c.middle + c.bottom);
    }
}

TEST(RowBandsTest, RowHeightFromTheLabelList)
{
    CTextShowArray labels;
    for (int i = 0; i < kLabelSlotCount; ++i)
        labels.Add(new CTextShow);   // field 39: shows nothing
    // Zeroed first, so that only the height set below has a meaning.
    LOGFONT table{};
    table.lfHeight = -12;
    EXPECT_EQ(ComputeLabelRowHeight(labels, table), 16);

    labels.GetAt(7)->SetField(1);
    labels.GetAt(7)->GetLogFont()->lfHeight = 30;   // a positive height counts by its size
    EXPECT_EQ(ComputeLabelRowHeight(labels, table), 30);
    // Slot 2 adds a top band: its 10 is raised to 16, and 16 + 30 gives 46.
    labels.GetAt(2)->SetField(0);
    labels.GetAt(2)->GetLogFont()->lfHeight = -10;
    EXPECT_EQ(ComputeLabelRowHeight(labels, table), 46);
    table.lfHeight = -60;   // the table's own text is taller still
    EXPECT_EQ(ComputeLabelRowHeight(labels, table), 60);

    CTextShowArray shortList;   // missing slots show nothing
    shortList.Add(new CTextShow);
    shortList.GetAt(0)->SetField(1);
    // A list with one entry must not be read past its end. Slot 0 gives a top band of 20 and the
    // middle keeps 16, together 36.
    shortList.GetAt(0)->GetLogFont()->lfHeight = -20;
    table.lfHeight = -12;
    EXPECT_EQ(ComputeLabelRowHeight(shortList, table), 36);
}

} // namespace
