// The tree control's items, pictures and notifications (an expanding
// notification that vetoes, selection changes) as a dialog receives them,
// and tool tips with one tool per rectangle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

namespace {

constexpr int kTree = 4001;

// Turns each notification into a line of text holding the item's data. One comparison of the log
// then checks which notifications came, in what order and about which items.
class TreeHost : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    void OnExpanding(NMHDR* hdr, LRESULT* result)
    {
        // NMTREEVIEW begins with its NMHDR, so the header pointer is also the address of the full
        // structure. TRUE written to result refuses the expansion.
        const auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        log.push_back("expanding " + std::to_string(nm->itemNew.lParam));
        *result = nm->itemNew.lParam == vetoData ? TRUE : FALSE;
    }
    void OnExpanded(NMHDR* hdr, LRESULT*)
    {
        log.push_back("expanded " + std::to_string(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.lParam));
    }
    // With nothing selected before, the old item's data is logged as 0. The action is 1 for a
    // mouse click and 0 for a selection made by code.
    void OnSelChanged(NMHDR* hdr, LRESULT*)
    {
        const auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        log.push_back("selected " + std::to_string(nm->itemOld.lParam) + "->" + std::to_string(nm->itemNew.lParam) +
                      " by " + std::to_string(nm->action));
    }
    std::vector<std::string> log;
    // -1 matches none of the items' data, so nothing is refused unless a test sets it.
    LPARAM vetoData = -1;
};

BEGIN_MESSAGE_MAP(TreeHost, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDING, kTree, OnExpanding)
    ON_NOTIFY(TVN_ITEMEXPANDED, kTree, OnExpanded)
    ON_NOTIFY(TVN_SELCHANGED, kTree, OnSelChanged)
END_MESSAGE_MAP()

class TreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateDialogWindow());
        // The host window must exist first, as it is the tree's parent. The id kTree is what the
        // message map matches, so a different id would leave the log empty.
        ASSERT_TRUE(tree.Create(TVS_HASBUTTONS | TVS_LINESATROOT | WS_VISIBLE, CRect(0, 0, 200, 200), &host, kTree));
        a = tree.InsertItem("A");
        a1 = tree.InsertItem("A1", a);
        b = tree.InsertItem("B");
        b1 = tree.InsertItem("B1", b);
        // The numbers identify the items in the log: 1 and 2 are the roots A and B, 11 and 21
        // their children.
        tree.SetItemData(a, 1);
        tree.SetItemData(a1, 11);
        tree.SetItemData(b, 2);
        tree.SetItemData(b1, 21);
    }
    TreeHost host;
    CTreeCtrl tree;
    HTREEITEM a = nullptr, a1 = nullptr, b = nullptr, b1 = nullptr;
};

TEST_F(TreeCtrlTest, ItemsKeepTheirPlacesAndData)
{
    EXPECT_EQ(tree.GetRootItem(), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetChildItem(a), a1);
    EXPECT_EQ(tree.GetParentItem(b1), b);
    EXPECT_EQ(tree.GetParentItem(a), nullptr);
    EXPECT_EQ(tree.GetItemData(b1), 21u);
    // The roots now run first, A, after A, B. TVI_FIRST puts an item ahead of A, and passing A's
    // handle puts one directly behind it. With A1 and B1 the count is six.
    HTREEITEM first = tree.InsertItem("first", TVI_ROOT, TVI_FIRST);
    HTREEITEM afterA = tree.InsertItem("after A", TVI_ROOT, a);
    EXPECT_EQ(tree.GetRootItem(), first);
    EXPECT_EQ(tree.GetNextSiblingItem(a), afterA);
    EXPECT_EQ(tree.GetCount(), 6u);
}

TEST_F(TreeCtrlTest, TheUsersExpandAsksTheParentWhichMayRefuse)
{
    // 2 is B's data, so A may expand and B is refused.
    host.vetoData = 2;
    tree.ToggleItem(a);
    tree.ToggleItem(b);
    EXPECT_TRUE(tree.IsExpanded(a));
    EXPECT_FALSE(tree.IsExpanded(b));
    // The refused item logs "expanding 2" with no "expanded 2" after it, because the second
    // notification is sent only once an item has opened.
    EXPECT_EQ(host.log, (std::vector<std::string>{"expanding 1", "expanded 1", "expanding 2"}));
    host.log.clear();
    tree.Expand(b, TVE_EXPAND); // code expands without asking
    EXPECT_TRUE(tree.IsExpanded(b));
    EXPECT_TRUE(host.log.empty());
}

TEST_F(TreeCtrlTest, SelectionChangesNotifyWithTheOldAndNewItem)
{
    tree.ClickItem(a1);
    tree.SelectItem(b1);
    // Selecting the item that is already selected sends nothing, so three calls leave two log
    // lines.
    tree.SelectItem(b1);
    EXPECT_EQ(tree.GetSelectedItem(), b1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"selected 0->11 by 1", "selected 11->21 by 0"}));
}

TEST_F(TreeCtrlTest, DeletingAnItemTakesItsChildrenAndTheSelection)
{
    // The selection is on the child, so deleting its parent must clear it as well. A and A1
    // remain, hence the count of 2.
    tree.SelectItem(b1);
    ASSERT_TRUE(tree.DeleteItem(b));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree.GetCount(), 2u);
    EXPECT_EQ(tree.GetNextSiblingItem(a), nullptr);
    EXPECT_FALSE(tree.DeleteItem(b1)); // gone with its parent
    // The handle is stale here, and asking for its text gives an empty string.
    EXPECT_EQ(tree.GetItemText(b1), CString());
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeCtrlTest, ImageListCutsBitmapsIntoPicturesWithTheMaskTransparent)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap strip;
    // Two 16 by 16 pictures side by side. The left one is a green square on the mask colour, the
    // right one is plain blue.
    strip.CreateCompatibleBitmap(nullptr, 32, 16);
    CBitmap* old = dc.SelectObject(&strip);
    dc.FillSolidRect(CRect(0, 0, 16, 16), RGB(255, 0, 255));
    dc.FillSolidRect(CRect(4, 4, 8, 8), RGB(0, 128, 0));
    dc.FillSolidRect(CRect(16, 0, 32, 16), RGB(0, 0, 200));
    // The strip is taken out of the context before the image list reads it, and the context gets
    // back the bitmap it started with.
    dc.SelectObject(old);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, 0, 2, 1));
    // Add returns the index of the first new picture, so 0 is right although the 32 pixel strip
    // yields two.
    EXPECT_EQ(images.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(images.GetImageCount(), 2);
    // A masked pixel reads as 0xFFFFFFFF. RGB leaves the top byte zero, so no real colour can be
    // mistaken for it.
    EXPECT_EQ(images.GetPixel(0, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(images.GetPixel(0, 5, 5), RGB(0, 128, 0));
    EXPECT_EQ(images.GetPixel(1, 0, 0), RGB(0, 0, 200));
    tree.SetImageList(&images);
    ASSERT_TRUE(tree.SetItemImage(a, 0, 1));
    // Starting at -1 shows that GetItemImage really wrote both values.
    int image = -1;
    int selected = -1;
    ASSERT_TRUE(tree.GetItemImage(a, image, selected));
    EXPECT_EQ(image, 0);
    EXPECT_EQ(selected, 1);
}

TEST(ToolTips, OneToolPerRectangleAndReplacingById)
{
    CDialog host;
    ASSERT_TRUE(host.CreateDialogWindow());
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&host));
    const CRect left(0, 0, 50, 20);
    const CRect right(50, 0, 100, 20);
    tips.AddTool(&host, "left", &left, 1);
    tips.AddTool(&host, "right", &right, 2);
    EXPECT_EQ(tips.HitTest(&host, CPoint(10, 10)), CString("left"));
    // A rectangle does not include its right edge, so x = 50 belongs to the right tool alone and
    // the two never compete.
    EXPECT_EQ(tips.HitTest(&host, CPoint(50, 10)), CString("right"));
    EXPECT_EQ(tips.HitTest(&host, CPoint(10, 30)), CString());
    // The same window and id replace the earlier tool, so the count stays at 2.
    tips.AddTool(&host, "left again", &left, 1);
    EXPECT_EQ(tips.GetToolCount(), 2);
    tips.UpdateTipText("new right", &host, 2);
    EXPECT_EQ(tips.HitTest(&host, CPoint(60, 5)), CString("new right"));
    // The relayed message carries client coordinates in its lParam. The point (5, 5) is inside the
    // left tool, whose text was just replaced.
    MSG move{host.m_hWnd, WM_MOUSEMOVE, 0, MakePointLParam(5, 5), 0, POINT{5, 5}};
    tips.RelayEvent(&move);
    EXPECT_EQ(tips.GetShownText(), CString("left again"));
    // A button press hides the tip even though the mouse is still over the tool.
    MSG press{host.m_hWnd, WM_LBUTTONDOWN, 0, MakePointLParam(5, 5), 0, POINT{5, 5}};
    tips.RelayEvent(&press);
    EXPECT_EQ(tips.GetShownText(), CString());
    // While deactivated, the control finds no tool even at a point that had one before.
    tips.Activate(FALSE);
    EXPECT_EQ(tips.HitTest(&host, CPoint(10, 10)), CString());
}

} // namespace
