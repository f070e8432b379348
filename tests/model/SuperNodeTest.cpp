/*
 * The tests build small outlines of rows, either by hand or from works given to the fixture, and
 * compare them with stored bytes, lists of display rows, lookup results and rolled-up dates. Byte
 * tests store a row, check fixed offsets, load the bytes into a fresh object and store that again
 * to compare. Outline tests add works, choose the group terms and rebuild before they ask for
 * rows, since the rows come from the rebuild. Rows are then found by their descriptive text or by
 * their work. Tests that take a row out of the tree delete it themselves afterwards.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/SuperNode.h"
#include "model/SuperNodes.h"
#include "tests/model/OutlineFixture.h"
#include "tests/model/RecordBytes.h"

using outline::OutlineFixture;
using Rows = std::vector<std::string>;

namespace {

// Asking at() for the last of the four bytes makes an offset too near the end throw before
// anything is copied; the pointer then steps back three bytes to the start of the word. The copy
// also avoids an unaligned read, as offsets such as 211 are not multiples of four.
DWORD U32At(const std::vector<BYTE>& bytes, std::size_t offset)
{
    DWORD value = 0;
    std::memcpy(&value, &bytes.at(offset + 3) - 3, 4);
    return value;
}

// Puts the word together low byte first, so the bytes 0x01 0x80 give 0x8001. Both bytes go through
// at(), so a short record throws.
WORD U16At(const std::vector<BYTE>& bytes, std::size_t offset)
{
    return static_cast<WORD>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

// Returns the first match in row order. Texts need not be unique: the two-level outline holds
// "G:木工班组" under both outer groups, and the second cannot be reached this way. Most callers use
// the result unchecked, so the text they pass has to be among the rows at that moment.
CSuperNode* FindRowByText(const CSuperNodes& root, const std::string& text)
{
    for (INT_PTR i = 0; i < root.GetRowCount(); ++i) {
        if (outline::Describe(root.GetRow(i)) == text)
            return root.GetRow(i);
    }
    return nullptr;
}

// Works with 分部工程 and 班组 values, grouped by both codes.
void BuildTwoLevels(OutlineFixture& f)
{
    // Works 2 and 6 share both values and end up in one inner group, while the other three works
    // have an inner group each. The 砖石工程 work comes first here, yet the expected listings begin
    // with 基础工程, so a grouping that merely kept the order of adding would be noticed.
    f.AddWork("1", "砖石工程", "泥工班组");
    f.AddWork("2", "基础工程", "木工班组");
    f.AddWork("3", "基础工程", "钢筋工班组");
    f.AddWork("5", "砖石工程", "木工班组");
    f.AddWork("6", "基础工程", "木工班组");
    // The terms have to be in place before the rebuild that groups by them.
    f.UseGroupTerms(2);
    f.doc.Rebuild();
}

TEST(SuperNodeTest, ChildlessRowLayout)
{
    CSuperNode node;
    node.SetRowHeight(23);
    // Three different bytes, so a colour stored with its parts swapped would not compare equal.
    node.SetColour(0x123456);
    node.SetSummaryPosition(CSuperNode::summaryTop);
    std::vector<BYTE> bytes = recordbytes::StoreRecord(node);
    // A fatal check, because the offsets below mean nothing in a record of another size. A
    // childless row takes 237 bytes plus a two-byte child count, 239 in all.
    ASSERT_EQ(bytes.size(), 239u);
    EXPECT_EQ(U32At(bytes, 0), 1u);     // version
    EXPECT_EQ(U32At(bytes, 4), 0u);     // kind: work row
    // Bytes 8 to 187 are 180 bytes, 60 for each font. The fatal check stops at the first byte that
    // is not zero instead of reporting up to 180 failures.
    for (std::size_t i = 8; i < 188; ++i)
        ASSERT_EQ(bytes[i], 0) << i;    // three zeroed fonts
    EXPECT_EQ(U32At(bytes, 192), 0u);   // summary position top
    EXPECT_EQ(U32At(bytes, 196), 0u);   // levels
    EXPECT_EQ(U32At(bytes, 200), 0u);   // collapsed
    EXPECT_EQ(bytes[204], 0);           // three empty texts
    EXPECT_EQ(U32At(bytes, 211), 23u);  // row height
    EXPECT_EQ(U32At(bytes, 219), 16u);  // reserved int B
    EXPECT_EQ(U32At(bytes, 223), 0u);   // no summary extra on a work row
    EXPECT_EQ(U32At(bytes, 227), 0x123456u);
    EXPECT_EQ(U16At(bytes, 237), 0);    // no children

    CSuperNode loaded;
    // The returned count shows that loading used the whole record; leftover bytes would shift
    // whatever follows this row in a larger archive.
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    EXPECT_EQ(loaded.GetBaseRowHeight(), 23);
    EXPECT_EQ(loaded.GetColour(), 0x123456u);
    EXPECT_EQ(loaded.GetSummaryPosition(), CSuperNode::summaryTop);
    // Storing again compares the fields that have no getter check above.
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
}

TEST(SuperNodeTest, EmptyRootLayout)
{
    CSuperNodes root;
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(root);
    // 239 bytes of an ordinary childless row plus a four-byte word appended by the root: 243.
    ASSERT_EQ(bytes.size(), 243u);
    EXPECT_EQ(U32At(bytes, 239), 1u);   // the root's second version word
}

// A group row writes its summary row in place and its children as object
// references: the class once, then the short tag.
TEST(SuperNodeTest, GroupRowLayout)
{
    CSuperNode parent;
    // The new rows are handed over to the parent, so there is no delete here.
    parent.AddChild(new CSuperNode);
    parent.AddChild(new CSuperNode);
    // Nothing set this kind: adding the first child turned the plain row into a group row, which
    // also gave it the summary row checked below.
    ASSERT_EQ(parent.GetKind(), CSuperNode::kindGroup);
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(parent);
    // In order: 237 fixed bytes, the summary row, the child count, then the children. The first
    // child takes 255 bytes, as its tag, schema, name length and ten-letter class name precede its
    // 239 bytes. The second needs a two-byte tag only, 241 bytes. The total is 974.
    ASSERT_EQ(bytes.size(), 237u + 239 + 2 + (2 + 2 + 2 + 10 + 239) + (2 + 239));
    EXPECT_EQ(U32At(bytes, 4), 1u);      // kind: group row
    EXPECT_EQ(U32At(bytes, 196), 1u);    // levels
    EXPECT_EQ(U32At(bytes, 237), 1u);    // the summary row's version ...
    EXPECT_EQ(U32At(bytes, 241), 3u);    // ... and kind, without a class tag
    // Offset 223 within the summary row's own record, the same word that is 0 on a work row.
    EXPECT_EQ(U32At(bytes, 237 + 223), 4u);   // its extra height
    // The count follows the summary row: 237 + 239 = 476.
    EXPECT_EQ(U16At(bytes, 476), 2);     // two children
    // This tag announces a class the archive has not met yet; its schema, name length and name
    // follow.
    EXPECT_EQ(U16At(bytes, 478), 0xFFFF);
    EXPECT_EQ(U16At(bytes, 480), 1);     // schema
    EXPECT_EQ(U16At(bytes, 482), 10);
    EXPECT_EQ(std::string(bytes.begin() + 484, bytes.begin() + 494), "CSuperNode");
    // The second child starts at 478 + 255 = 733. The high bit marks a reference to a known class,
    // and the 1 is that class's index in the archive.
    EXPECT_EQ(U16At(bytes, 733), 0x8001);

    CSuperNode loaded;
    EXPECT_EQ(recordbytes::LoadRecord(bytes, loaded), bytes.size());
    ASSERT_EQ(loaded.GetChildCount(), 2);
    ASSERT_NE(loaded.GetSummaryNode(), nullptr);
    EXPECT_EQ(loaded.GetSummaryNode()->GetKind(), CSuperNode::kindSummary);
    // Loading has to set the parent links of the summary row and the children anew, as walking up
    // the tree depends on them.
    EXPECT_EQ(loaded.GetSummaryNode()->GetParent(), &loaded);
    EXPECT_EQ(loaded.GetChild(1)->GetParent(), &loaded);
    EXPECT_EQ(recordbytes::StoreRecord(loaded), bytes);
}

TEST(SuperNodeTest, DamagedRowsAreRefused)
{
    // Both records are valid as stored, so each case below that alters a copy fails through its
    // own damage alone.
    CSuperNode leaf;
    const std::vector<BYTE> leafBytes = recordbytes::StoreRecord(leaf);
    CSuperNode group;
    group.AddChild(new CSuperNode);
    const std::vector<BYTE> groupBytes = recordbytes::StoreRecord(group);
    CSuperNode withRoot;
    // Storing a root as a child works; it is loading such a record that has to fail.
    withRoot.AddChild(new CSuperNodes);

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    for (const BYTE nVersion : {0, 2, 4}) {
        std::vector<BYTE> b(leafBytes);
        // The low byte of the version word, which storing sets to 1.
        b[0] = nVersion;
        cases.push_back({"unknown version", b});
    }
    {
        std::vector<BYTE> b(groupBytes);
        // The summary row starts at 237 and its kind is four bytes in. Storing wrote 3 there.
        b[241] = 1;   // the summary row claims to be a group with a summary of its own
        cases.push_back({"summary row that is a group", b});
    }
    {
        std::vector<BYTE> b(leafBytes);
        // The child count is the last word of a leaf record, so bytes appended after it are read
        // as the first child. Two zero bytes form the archive's tag for a null object.
        b[237] = 1;   // one child ...
        b.push_back(0);
        b.push_back(0);   // ... that is no object
        cases.push_back({"null child", b});
    }
    cases.push_back({"root inside the tree", recordbytes::StoreRecord(withRoot)});
    // The cut falls inside the last child, so the group's own fields and its summary row still
    // read well and the failure comes late in the load.
    cases.push_back({"cut short", std::vector<BYTE>(groupBytes.begin(), groupBytes.end() - 3)});
    {
        std::vector<BYTE> b(leafBytes);
        // A count of 254 with no byte after it, so the very first child already runs out of data.
        b[237] = 0xFE;   // far more children than bytes
        cases.push_back({"count beyond the data", b});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row for each case, so that a half-finished load cannot affect the next one.
        CSuperNode loaded;
        EXPECT_TRUE(recordbytes::LoadFails(c.bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    }
}

TEST(SuperNodeTest, StoredValuesAreClampedWhereTheSettersClamp)
{
    CSuperNode node;
    std::vector<BYTE> bytes = recordbytes::StoreRecord(node);
    // Writes past SetRowHeight straight into the record, so the minimum of 4 has to be applied by
    // the load as well.
    bytes[211] = 1;   // row height 1
    bytes[200] = 7;   // an expanded word other than 1
    CSuperNode loaded;
    recordbytes::LoadRecord(bytes, loaded);
    EXPECT_EQ(loaded.GetBaseRowHeight(), 4);
    EXPECT_TRUE(loaded.IsExpanded());
    loaded.SetExpanded(TRUE);   // already expanded: nothing happens
    EXPECT_TRUE(loaded.IsExpanded());
}

TEST(SuperNodeTest, DamagedLevelCountsFollowTheStoredTree)
{
    OutlineFixture f;
    BuildTwoLevels(f);
    std::vector<BYTE> bytes = recordbytes::StoreRecord(f.doc.GetRoot());
    // With these two bytes the stored count is at least 65535. The load is expected to answer 3,
    // the real depth: outer group, inner group and work row below the root.
    bytes[196] = 0xFF;   // the root claims an absurd depth
    bytes[197] = 0xFF;
    CSuperNodes loaded;
    recordbytes::LoadRecord(bytes, loaded);
    EXPECT_EQ(loaded.GetLevels(), 3);
}

TEST(SuperNodeTest, RowHeightsAndSummaryTexts)
{
    // Heights below 4, negative ones included, become 4. The pair 4 and 5 checks the edge: both
    // pass unchanged.
    const struct {
        int set, stored;
    } heights[] = {{2, 4}, {-5, 4}, {4, 4}, {5, 5}, {300, 300}};
    for (const auto& h : heights) {
        CSuperNode node;
        node.SetRowHeight(h.set);
        EXPECT_EQ(node.GetBaseRowHeight(), h.stored) << h.set;
    }
    // Position 2 is also the fallback in both directions: an unknown number such as 9 reads as 没有,
    // and an unknown text such as 底部 gives 2.
    EXPECT_EQ(CSuperNode::SummaryPosToText(0), CString("顶部"));
    EXPECT_EQ(CSuperNode::SummaryPosToText(1), CString("尾部"));
    EXPECT_EQ(CSuperNode::SummaryPosToText(2), CString("没有"));
    EXPECT_EQ(CSuperNode::SummaryPosToText(9), CString("没有"));
    EXPECT_EQ(CSuperNode::SummaryPosFromText("顶部"), 0);
    EXPECT_EQ(CSuperNode::SummaryPosFromText("尾部"), 1);
    EXPECT_EQ(CSuperNode::SummaryPosFromText("没有"), 2);
    EXPECT_EQ(CSuperNode::SummaryPosFromText("底部"), 2);

    CSuperNode node;
    node.SetCurrentMark(TRUE, 3);
    EXPECT_TRUE(node.IsCurrent());
    EXPECT_EQ(node.GetCurrentColumn(), 3);
    // Clearing the mark ignores the column passed with it and resets the column to -1.
    node.SetCurrentMark(FALSE, 3);
    EXPECT_FALSE(node.IsCurrent());
    EXPECT_EQ(node.GetCurrentColumn(), -1);
}

TEST(SuperNodeTest, MakingAGroupRowMakesItsSummaryOnce)
{
    OutlineFixture f;
    // Set before any row exists, because the summary row made below takes its height from this
    // setting.
    f.doc.GetTableSetting().m_nRowHeight = 20;
    CSuperNodes& root = f.doc.GetRoot();
    CSuperNode* pRow = root.AddNode(nullptr, nullptr);
    EXPECT_EQ(root.GetKind(), CSuperNode::kindGroup);   // the root, on its first child
    // A new row is no group yet and so has no summary row; SetKind creates it.
    EXPECT_EQ(pRow->GetSummaryNode(), nullptr);
    pRow->SetKind(CSuperNode::kindGroup);
    CSuperNode* pSummary = pRow->GetSummaryNode();
    ASSERT_NE(pSummary, nullptr);
    EXPECT_EQ(pSummary->GetKind(), CSuperNode::kindSummary);
    EXPECT_EQ(pSummary->GetParent(), pRow);
    EXPECT_EQ(pSummary->GetBaseRowHeight(), 20);
    EXPECT_EQ(pSummary->GetSummaryExtraHeight(), 4);
    const CWork* pWork = pSummary->GetWork();
    ASSERT_NE(pWork, nullptr);
    EXPECT_EQ(pWork->m_strCode, CString("总结"));
    // The first of January of the year 100 is the earliest date COleDateTime can hold, and it
    // stands for "no date" in the summary work.
    const COleDateTime none(100, 1, 1, 0, 0, 0);
    EXPECT_EQ(pWork->m_time.m_dtEarlyStart, none);
    EXPECT_EQ(pWork->m_time.m_dtEarlyFinish, none);
    EXPECT_EQ(pWork->m_time.m_dtLateStart, none);
    EXPECT_EQ(pWork->m_time.m_dtLateFinish, none);
    EXPECT_EQ(pWork->m_time.m_spanPlanDuration.GetTotalDays(), 0.0);
    EXPECT_EQ(Rows(outline::Rows(root)), (Rows{"G:", "S"}));   // collapsed: followed by its summary

    // Setting the same kind again must keep the summary row. A replacement would leave pointers
    // such as pSummary and pWork dangling.
    pRow->SetKind(CSuperNode::kindGroup);
    EXPECT_EQ(pRow->GetSummaryNode(), pSummary);
    EXPECT_EQ(root.FindBoundRow(pWork), nullptr);   // summary works are no project's works
}

TEST(SuperNodeTest, SummaryRowIsTallerWhileItsGroupIsExpanded)
{
    OutlineFixture f;
    BuildTwoLevels(f);
    // Groups are expanded after the rebuild, so the summary row starts out with its taller height:
    // 16 plus the extra 4 gives 20.
    CSuperNode* pGroup = FindRowByText(f.doc.GetRoot(), "G:基础工程");
    const CSuperNode* pSummary = pGroup->GetSummaryNode();
    EXPECT_EQ(pSummary->GetRowHeight(), 20);
    pGroup->SetExpanded(FALSE);
    EXPECT_EQ(pSummary->GetRowHeight(), 16);
    // The extra height is added when the height is asked for and does not change the base height,
    // so collapsing has nothing to undo.
    EXPECT_EQ(pSummary->GetBaseRowHeight(), 16);
    EXPECT_EQ(f.doc.GetRoot().GetRowHeight(), 16);
}

TEST(SuperNodeTest, CollapsingTakesOutExactlyWhatShowingPutIn)
{
    OutlineFixture f;
    BuildTwoLevels(f);
    CSuperNodes& root = f.doc.GetRoot();
    CSuperNode* pOuter = FindRowByText(root, "G:基础工程");
    CSuperNode* pInner = pOuter->GetFirstChild();
    // The inner group is collapsed first, so that the outer one has a mixed content to hide and
    // bring back. The rebuild then yields the reference listing.
    pInner->SetExpanded(FALSE);
    root.RebuildRows(nullptr);
    const Rows nested = {"G:基础工程", "G:木工班组", "S", "G:钢筋工班组", "W:3", "G:砖石工程", "G:木工班组", "W:5",
                         "G:泥工班组", "W:1"};
    EXPECT_EQ(f.Rows(), nested);

    pOuter->SetExpanded(FALSE);
    // A collapsed group is followed by its summary row, and an expanded one is not. Collapsing
    // therefore takes out four rows and puts in one "S".
    EXPECT_EQ(f.Rows(), (Rows{"G:基础工程", "S", "G:砖石工程", "G:木工班组", "W:5", "G:泥工班组", "W:1"}));
    // Counts the rows the group would show when expanded, though it is collapsed now: the inner
    // group, its summary row, the second inner group and work 3.
    EXPECT_EQ(pOuter->CountVisibleRows(), 4);
    pOuter->SetExpanded(TRUE);
    // The inner group comes back collapsed, as hiding it did not change its own state.
    EXPECT_EQ(f.Rows(), nested);

    // Expanding a row expands the groups above it.
    FindRowByText(root, "G:砖石工程")->SetExpanded(FALSE);
    pInner->SetExpanded(TRUE);
    pOuter->SetExpanded(FALSE);
    // The row of work 1 is not displayed at this point, since 砖石工程 is collapsed; the lookup by
    // work finds it in the tree all the same.
    CSuperNode* pDeep = root.FindWorkRow(f.project.FindWork("1"))->GetParent();
    // Expanding an expanded row does nothing, so the row is collapsed first to make the next call
    // take effect.
    pDeep->SetExpanded(FALSE);
    pDeep->SetExpanded(TRUE);
    EXPECT_TRUE(pDeep->GetParent()->IsExpanded());
    // Only the groups on the way up are opened; the neighbouring outer group stays collapsed.
    EXPECT_FALSE(pOuter->IsExpanded());
    EXPECT_EQ(f.Rows(), (Rows{"G:基础工程", "S", "G:砖石工程", "G:木工班组", "W:5", "G:泥工班组", "W:1"}));
    EXPECT_EQ(f.Rows(), f.Listing());
}

TEST(SuperNodeTest, RemovingRows)
{
    OutlineFixture f;
    BuildTwoLevels(f);
    CSuperNodes& root = f.doc.GetRoot();
    CSuperNode* pGroup = FindRowByText(root, "G:砖石工程");
    pGroup->SetExpanded(FALSE);
    const Rows before = f.Rows();

    // From a collapsed parent: no display row changes.
    CSuperNode* pRow = root.FindWorkRow(f.project.FindWork("5"));
    ASSERT_NE(pRow, nullptr);
    // The result tells that a node was removed, not how many display rows went: it is 1 although
    // the listing stays the same.
    EXPECT_EQ(root.RemoveNode(pRow->GetParent()), 1);
    EXPECT_EQ(f.Rows(), before);
    // The whole inner group was detached, so pRow still hangs under it, and the group itself has
    // no parent any more.
    EXPECT_EQ(pRow->GetParent()->GetParent(), nullptr);
    EXPECT_EQ(root.FindWorkRow(f.project.FindWork("5")), nullptr);   // detached rows are not found
    // A removed branch belongs to the caller. pRow is part of it and is not used after this.
    delete pRow->GetParent();

    // A summary row hangs on its group outside the list of children, so it cannot be removed as a
    // node. The result is 0, as for null.
    EXPECT_EQ(root.RemoveNode(pGroup->GetSummaryNode()), 0);
    EXPECT_EQ(root.RemoveNode(nullptr), 0);

    CSuperNode stranger;
    const int nChildren = pGroup->GetChildCount();
    const int nLevels = pGroup->GetLevels();
    // A node that is no child of the group has to leave both the child list and the level count as
    // they were.
    pGroup->RemoveChild(&stranger);
    EXPECT_EQ(pGroup->GetChildCount(), nChildren);
    EXPECT_EQ(pGroup->GetLevels(), nLevels);
    EXPECT_EQ(f.Rows(), f.Listing());
}

// The work index against rows taken out of the tree and put back: a row
// out of the tree is not found; after a rebuild the new rows are; the old
// row put back before them is the first row of its work again.
TEST(SuperNodeTest, RowsAreFoundByWorkAfterBeingOutOfTheTree)
{
    OutlineFixture f;
    BuildTwoLevels(f);
    CSuperNodes& root = f.doc.GetRoot();
    CWork* pFive = f.project.FindWork("5");
    // The pointer takes ownership while the row is still in the tree, so the removal below has to
    // succeed, or two owners would delete the row. It is declared after the fixture and therefore
    // released before it.
    std::unique_ptr<CSuperNode> pOld(root.FindWorkRow(pFive));
    ASSERT_NE(pOld, nullptr);
    ASSERT_EQ(root.RemoveNode(pOld.get()), 1);
    EXPECT_EQ(root.FindWorkRow(pFive), nullptr);

    f.doc.Rebuild();
    for (const char* code : {"1", "2", "3", "5", "6"}) {
        const CSuperNode* pFound = root.FindWorkRow(f.project.FindWork(code));
        ASSERT_NE(pFound, nullptr) << code;
        EXPECT_EQ(pFound->GetWork(), f.project.FindWork(code)) << code;
        // The old row is still alive, so no new row can have been given its address and the
        // comparison is reliable.
        EXPECT_NE(pFound, pOld.get()) << code;
    }
    {
        // The batch ends with this block, before the lookups. Index 0 puts the old row ahead of
        // the rebuilt one, so two rows now show work 5 and the lookup has to prefer the first.
        CSuperNodes::CBatch batch(root);
        root.AddChild(pOld.get(), 0);
    }
    EXPECT_EQ(root.FindWorkRow(pFive), pOld.get());
    EXPECT_EQ(f.Rows(), f.Listing());
    // The row has to leave the tree again before its unique_ptr deletes it.
    ASSERT_EQ(root.RemoveNode(pOld.get()), 1);
    EXPECT_NE(root.FindWorkRow(pFive), pOld.get());

    // This work is in the project, but there was no rebuild after it was added, so it has no row.
    // Both the lookup and the removal have to cope with that.
    CWork& stray = f.AddWork("7", "砖石工程", "木工班组");
    EXPECT_EQ(root.FindWorkRow(&stray), nullptr);
    EXPECT_EQ(f.doc.RemoveWork(&stray), FALSE);
}

TEST(SuperNodeTest, LevelsCountTheDeepestBranch)
{
    CSuperNode top;
    auto* pMiddle = new CSuperNode;
    auto* pLeaf = new CSuperNode;
    auto* pSide = new CSuperNode;
    top.AddChild(pMiddle);
    pMiddle->AddChild(pLeaf);
    // Inserted in front, which moves pMiddle from index 0 to 1. As pSide is a leaf, the depth of
    // top still comes from the pMiddle branch: 1 + 1 = 2.
    top.AddChild(pSide, 0);
    EXPECT_EQ(pLeaf->GetLevels(), 0);
    EXPECT_EQ(pMiddle->GetLevels(), 1);
    EXPECT_EQ(top.GetLevels(), 2);
    EXPECT_EQ(top.GetChild(0), pSide);
    EXPECT_EQ(pMiddle->GetIndexInParent(), 1);
    EXPECT_EQ(pSide->GetNextSibling(), pMiddle);
    EXPECT_EQ(pMiddle->GetNextSibling(), nullptr);

    pMiddle->RemoveChild(pLeaf);
    // A group that has lost its last child still counts one level, so top stays at 2 until pMiddle
    // itself is removed.
    EXPECT_EQ(pMiddle->GetLevels(), 1);   // emptied, not new
    EXPECT_EQ(top.GetLevels(), 2);
    EXPECT_EQ(pLeaf->GetParent(), nullptr);
    EXPECT_EQ(pLeaf->GetIndexInParent(), -1);
    delete pLeaf;
    top.RemoveChild(pMiddle);
    // Only the leaf pSide is left below top, which gives 1.
    EXPECT_EQ(top.GetLevels(), 1);
    delete pMiddle;
}

TEST(SuperNodeTest, NextNodeWalksInPreOrder)
{
    OutlineFixture f;
    BuildTwoLevels(f);
    // The sub-project row is collapsed, but its works are still expected in the walk: GetNextNode
    // follows the tree and not the display rows.
    f.AddSubProject("9", "附属楼", {"s1", "s2"}, FALSE);
    f.doc.Rebuild();
    const CSuperNodes& root = f.doc.GetRoot();

    std::vector<const CSuperNode*> expected;
    // The expected order comes from a plain recursion, a row before its children. It is a
    // std::function because the lambda calls itself.
    std::function<void(const CSuperNode*)> visit = [&](const CSuperNode* pNode) {
        for (int i = 0; i < pNode->GetChildCount(); ++i) {
            expected.push_back(pNode->GetChild(i));
            visit(pNode->GetChild(i));
        }
    };
    visit(&root);
    std::vector<const CSuperNode*> walked;
    for (const CSuperNode* pNode = root.GetFirstChild(); pNode != nullptr; pNode = pNode->GetNextNode())
        walked.push_back(pNode);
    EXPECT_EQ(walked, expected);
    // The root is no level of the outline: its depth is -1, so that its children have depth 0.
    EXPECT_EQ(root.GetDepth(), -1);
    EXPECT_EQ(root.GetIndexInParent(), -1);
    EXPECT_EQ(root.GetFirstChild()->GetDepth(), 0);
}

// Early dates of the works, as the scheduling passes would leave them.
void SetEarlyDates(CWork& work, int startDay, int finishDay)
{
    // Days of March 2024 at midnight, so the expected values in the tests can be given as bare day
    // numbers.
    work.m_time.m_dtEarlyStart = COleDateTime(2024, 3, startDay, 0, 0, 0);
    work.m_time.m_dtEarlyFinish = COleDateTime(2024, 3, finishDay, 0, 0, 0);
}

TEST(SuperNodeTest, RollUpSpansTheRowsClampedIntoThePlan)
{
    OutlineFixture f;
    SetEarlyDates(f.AddWork("1", "基础工程", "木工班组"), 5, 9);
    SetEarlyDates(f.AddWork("2", "基础工程", "木工班组"), 3, 7);
    SetEarlyDates(f.AddWork("3", "基础工程", "泥工班组"), 8, 12);
    SetEarlyDates(f.AddWork("4", "装饰工程", "泥工班组"), 25, 28);   // after the plan end
    SetEarlyDates(f.AddWork("5", "门窗工程", "泥工班组"), 1, 2);     // before the plan start
    f.UseGroupTerms(2);
    f.doc.Rebuild();
    CSuperNodes& root = f.doc.GetRoot();
    const COleDateTime lower(2024, 3, 2, 0, 0, 0);
    const COleDateTime upper(2024, 3, 20, 0, 0, 0);
    // Both dates go in as the plan limits and come back as the span of the whole outline.
    COleDateTime start = lower;
    COleDateTime finish = upper;
    root.RollUpDates(&start, &finish, lower, upper);

    struct Case {
        const char* group;
        int start, finish;
    };
    // A start is the earliest among the works and the upper limit, a finish the latest among the
    // works and the lower limit. So 基础工程 gives 3 to 12, while 装饰工程 starts at min(20, 25) = 20 and
    // finishes at 28. 门窗工程 keeps its start of 1, although that lies before the lower limit.
    const Case cases[] = {{"G:基础工程", 3, 12}, {"G:装饰工程", 20, 28}, {"G:门窗工程", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const CWork* pSummary = FindRowByText(root, c.group)->GetSummaryNode()->GetWork();
        const COleDateTime s(2024, 3, c.start, 0, 0, 0);
        const COleDateTime e(2024, 3, c.finish, 0, 0, 0);
        EXPECT_EQ(pSummary->m_time.m_dtEarlyStart, s);
        EXPECT_EQ(pSummary->m_time.m_dtEarlyFinish, e);
        // Both durations follow from the rolled-up dates, 9 days for 基础工程, and are not sums over
        // the works.
        EXPECT_DOUBLE_EQ(pSummary->m_time.m_spanPlanDuration.GetTotalDays(), (e - s).GetTotalDays());
        EXPECT_DOUBLE_EQ(pSummary->m_time.m_spanActualDuration.GetTotalDays(), (e - s).GetTotalDays());
    }
    // The inner group covers works 1 and 2 only: the earlier start, 3, and the later finish, 9.
    const CWork* pInner = FindRowByText(root, "G:基础工程")->GetChild(0)->GetSummaryNode()->GetWork();
    EXPECT_EQ(pInner->m_time.m_dtEarlyStart, COleDateTime(2024, 3, 3, 0, 0, 0));
    EXPECT_EQ(pInner->m_time.m_dtEarlyFinish, COleDateTime(2024, 3, 9, 0, 0, 0));
    const CWork* pAll = root.GetSummaryNode()->GetWork();
    EXPECT_EQ(pAll->m_time.m_dtEarlyStart, COleDateTime(2024, 3, 1, 0, 0, 0));
    EXPECT_EQ(pAll->m_time.m_dtEarlyFinish, COleDateTime(2024, 3, 28, 0, 0, 0));
    // The caller receives the same span as the root's summary row, here wider than the limits on
    // both sides: 1 to 28.
    EXPECT_EQ(start, pAll->m_time.m_dtEarlyStart);
    EXPECT_EQ(finish, pAll->m_time.m_dtEarlyFinish);
}

TEST(SuperNodeTest, RowsWhoseWorkIsGoneAreLeftOutOfTheRollUp)
{
    OutlineFixture f;
    SetEarlyDates(f.AddWork("1", "基础工程", "木工班组"), 5, 9);
    SetEarlyDates(f.AddWork("2", "基础工程", "木工班组"), 3, 7);
    SetEarlyDates(f.AddWork("3", "门窗工程", "木工班组"), 1, 4);
    f.UseGroupTerms(2);
    f.doc.Rebuild();
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(f.doc);

    // The work is taken over and then removed from the project's map, so it has one owner when the
    // fixture goes away.
    std::unique_ptr<CWork> gone(f.project.FindWork("2"));
    f.project.RemoveWorkFromMap("2");
    CGantViewDoc loaded;
    recordbytes::LoadRecord(bytes, loaded);
    loaded.SetProject(&f.project);
    // Loaded rows know their works by code only. Relinking looks the codes up in the project,
    // which therefore has to be set first.
    loaded.RelinkWorks();
    CSuperNodes& root = loaded.GetRoot();
    const CSuperNode* pStale = FindRowByText(root, "W:2");
    ASSERT_NE(pStale, nullptr);
    // A code without a work does not drop the row: it stays in the outline with its code and a
    // null work, which the roll-up has to skip.
    EXPECT_EQ(pStale->GetWork(), nullptr);
    EXPECT_EQ(pStale->GetWorkCode(), CString("2"));

    const COleDateTime lower(2024, 3, 1, 0, 0, 0);
    const COleDateTime upper(2024, 3, 20, 0, 0, 0);
    COleDateTime start = lower;
    COleDateTime finish = upper;
    root.RollUpDates(&start, &finish, lower, upper);
    const CWork* pSummary = FindRowByText(root, "G:基础工程")->GetSummaryNode()->GetWork();
    // Work 2 would have pulled the start back to 3. Without it, work 1 alone gives 5 to 9.
    EXPECT_EQ(pSummary->m_time.m_dtEarlyStart, COleDateTime(2024, 3, 5, 0, 0, 0));
    EXPECT_EQ(pSummary->m_time.m_dtEarlyFinish, COleDateTime(2024, 3, 9, 0, 0, 0));
}

TEST(SuperNodeTest, SubProjectRowBindsOnlyToASubProjectWork)
{
    std::vector<BYTE> bytes;
    {
        // The first outline lives in its own block, so only the bytes remain when they are loaded
        // against the second project.
        OutlineFixture f;
        f.AddWork("1");
        f.AddSubProject("9", "附属楼", {"s1", "s2"}, TRUE);
        f.doc.Rebuild();
        bytes = recordbytes::StoreRecord(f.doc);
    }
    OutlineFixture g;
    g.AddWork("1");
    // The same code as the stored sub-project, but an ordinary work.
    CWork& plain = g.AddWork("9");
    CGantViewDoc loaded;
    recordbytes::LoadRecord(bytes, loaded);
    loaded.SetProject(&g.project);
    loaded.RelinkWorks();
    const CSuperNodes& root = loaded.GetRoot();
    EXPECT_EQ(outline::Rows(root), (Rows{"W:1", "P:子工程 附属楼", "W:s1", "W:s2"}));
    EXPECT_EQ(FindRowByText(root, "W:1")->GetWork(), g.project.FindWork("1"));
    const CSuperNode* pSub = FindRowByText(root, "P:子工程 附属楼");
    // A matching code is not enough, the kind of work has to match too. The rows inside the
    // sub-project stay unbound with it, yet all of them remain in the listing.
    EXPECT_EQ(pSub->GetWork(), nullptr);
    EXPECT_EQ(pSub->GetChild(0)->GetWork(), nullptr);
    EXPECT_EQ(root.FindWorkRow(&plain), nullptr);
}

TEST(SuperNodeTest, RowHeightForTheWholeOutline)
{
    OutlineFixture f;
    f.AddWork("1", "基础工程", "木工班组");
    f.AddSubProject("9", "附属楼", {"s1"}, TRUE);
    f.UseGroupTerms(1);
    f.doc.Rebuild();
    CSuperNodes& root = f.doc.GetRoot();
    // The new height reaches the work row, the sub-project row and the summary rows. Group rows
    // and the rows inside the sub-project keep 16.
    root.SetRowHeightAll(30);
    const struct {
        const char* row;
        int height;
    } cases[] = {{"G:基础工程", 16}, {"W:1", 30}, {"G:没有设定", 16}, {"P:子工程 附属楼", 30}, {"W:s1", 16}};
    for (const auto& c : cases)
        EXPECT_EQ(FindRowByText(root, c.row)->GetBaseRowHeight(), c.height) << c.row;
    EXPECT_EQ(FindRowByText(root, "G:基础工程")->GetSummaryNode()->GetBaseRowHeight(), 30);
    EXPECT_EQ(root.GetSummaryNode()->GetBaseRowHeight(), 30);
    // The minimum of 4 holds for this way of setting heights as well.
    root.SetRowHeightAll(1);
    EXPECT_EQ(FindRowByText(root, "W:1")->GetBaseRowHeight(), 4);
}

TEST(SuperNodeTest, LevelWhoseFirstRowIsASubProjectSortsLikeWorkRows)
{
    OutlineFixture f;
    CChildProject& sub = f.AddSubProject("5", "附属楼", {"s1"}, FALSE);
    CWork& seven = f.AddWork("7");
    CWork& three = f.AddWork("3");
    // Rows added one at a time go to the end, which leaves the level unsorted with the sub-project
    // first.
    f.doc.AddWork(&sub);
    f.doc.AddWork(&seven);
    f.doc.AddWork(&three);
    ASSERT_EQ(f.Rows(), (Rows{"P:子工程 附属楼", "W:7", "W:3"}));
    CSuperNodes& root = f.doc.GetRoot();
    // The sort reorders the children, and the rebuild then brings the display rows into that
    // order. The sub-project takes its place by its code 5, between 3 and 7.
    root.SortChildren(f.doc.GetSortTerms(), f.doc.GetGroupTerms());
    root.RebuildRows(nullptr);
    EXPECT_EQ(f.Rows(), (Rows{"W:3", "P:子工程 附属楼", "W:7"}));
}

TEST(SuperNodeTest, SubProjectWorksGoUnderTheirRow)
{
    OutlineFixture f;
    CChildProject& sub = f.AddSubProject("9", "附属楼", {"s1"}, FALSE);
    // The work is added straight to the sub-project, so the outline learns of it only through the
    // calls below.
    CWork& orphan = ProjectBuilder(*sub.GetSubProject()).AddWork("s2");
    CSuperNodes& root = f.doc.GetRoot();
    EXPECT_EQ(root.AddChildProjectWork(&orphan), 0);   // no row of its sub-project yet
    EXPECT_EQ(root.AddChildProjectWork(f.project.FindWork("9")), 0);   // a main-project work
    f.doc.Rebuild();
    EXPECT_EQ(root.AddChildProjectWork(&orphan), 1);
    CSuperNode* pSub = FindRowByText(root, "P:子工程 附属楼");
    ASSERT_EQ(pSub->GetChildCount(), 2);
    EXPECT_EQ(pSub->GetChild(1)->GetWork(), &orphan);
    // The new row is in the tree, but its parent is collapsed, so the display rows do not change
    // until it is expanded.
    EXPECT_EQ(f.Rows(), (Rows{"P:子工程 附属楼"}));   // collapsed
    pSub->SetExpanded(TRUE);
    EXPECT_EQ(f.Rows(), (Rows{"P:子工程 附属楼", "W:s1", "W:s2"}));
    EXPECT_EQ(pSub->GetLevels(), 1);
    // Gaining a child turns a plain row into a group row; a sub-project row has to keep its kind.
    EXPECT_EQ(pSub->GetKind(), CSuperNode::kindChildProject);
}

} // namespace
