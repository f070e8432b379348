// Combo boxes: the window system's sorted insertion, case-insensitive finds
// that step over two-byte characters whole, notifications, and owner-drawn
// items measured and drawn by the box's own object.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dialog.h"

namespace {

// The id given to each box at creation. It comes back in the low word of wParam when the box
// notifies its parent, so the expected lists below pair it with a notification code.
constexpr int kCombo = 3001;

// Records what reaches the parent as WM_COMMAND.
class HostDialog : public CDialog {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the control's id and the high word its notification code. The pair is
        // stored before the base class runs, so the record doesn't depend on what the base class
        // does with the command.
        codes.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CDialog::OnCommand(wParam, lParam);
    }
    std::vector<std::pair<UINT, UINT>> codes;
};

class ComboBoxTest : public ::testing::Test {
protected:
    // The boxes are created as children of the host, so its window must exist first. A fatal
    // failure here makes the test framework skip the test body.
    void SetUp() override { ASSERT_TRUE(host.CreateDialogWindow()); }

    // Reads the items by index from 0, so the result shows the order in which the box holds them.
    std::vector<CString> Items(const CComboBox& c)
    {
        std::vector<CString> out;
        for (int i = 0; i < c.GetCount(); ++i) {
            CString s;
            c.GetLBText(i, s);
            out.push_back(s);
        }
        return out;
    }

    HostDialog host;
};

TEST_F(ComboBoxTest, SortedInsertionOrdersTextAsTheWindowSystemSorts)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_SORT | WS_VISIBLE, CRect(0, 0, 100, 24), &host, kCombo));
    for (const char* s : {"2", "11", "1", "10"})
        combo.AddString(s);
    // The order is by character and not by number: "10" and "11" come before "2" because '1' sorts
    // below '2'.
    EXPECT_EQ(Items(combo), (std::vector<CString>{"1", "10", "11", "2"}));
    // Letters sort without regard to case; an equal text goes after its twin.
    EXPECT_EQ(combo.AddString("B"), 4);
    // The four numbers hold indexes 0 to 3 and "B" went to 4. "a" sorts before "B", so it takes 4
    // and moves "B" to 5.
    EXPECT_EQ(combo.AddString("a"), 4);
    // "b" equals "B" when case is ignored, so it goes after it, at 6.
    EXPECT_EQ(combo.AddString("b"), 6);
}

TEST_F(ComboBoxTest, UnsortedBoxKeepsInsertionOrder)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST, CRect(0, 0, 100, 24), &host, kCombo));
    for (const char* s : {"2", "11", "1"})
        combo.AddString(s);
    // An explicit index places the item there and moves the others down by one.
    EXPECT_EQ(combo.InsertString(0, "x"), 0);
    EXPECT_EQ(Items(combo), (std::vector<CString>{"x", "2", "11", "1"}));
    // The box holds four items, so index 9 is past the end and the insertion is refused.
    EXPECT_EQ(combo.InsertString(9, "y"), CB_ERR);
}

TEST_F(ComboBoxTest, FindsAreCaseInsensitiveAndWrapAfterTheStart)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST, CRect(0, 0, 100, 24), &host, kCombo));
    for (const char* s : {"Alpha", "beta", "ALPHA", "Alphabet", "工程"})
        combo.AddString(s);
    // The start is the item before the first one looked at, so -1 begins at item 0. From start 2,
    // the exact search for "alpha" passes "Alphabet" and "工程", wraps, and finds item 0. The empty
    // prefix fits any item, which exposes the rule directly: start 1 gives 2.
    const struct {
        const char* name;
        bool exact;
        int start;
        const char* text;
        int found;
    } cases[] = {
        {"exact from the top", true, -1, "alpha", 0},
        {"exact after the first", true, 0, "alpha", 2},
        {"exact wraps round", true, 2, "alpha", 0},
        {"exact other case", true, -1, "BETA", 1},
        {"exact is not a prefix", true, -1, "alph", CB_ERR},
        {"exact two-byte text", true, -1, "工程", 4},
        {"prefix", false, -1, "alph", 0},
        {"prefix after", false, 2, "ALPHAB", 3},
        {"empty prefix matches the next item", false, 1, "", 2},
        {"nothing", false, -1, "gamma", CB_ERR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.exact ? combo.FindStringExact(c.start, c.text) : combo.FindString(c.start, c.text), c.found)
            << c.name;
}

TEST_F(ComboBoxTest, TrailBytesThatLookLikeLettersAreNotFolded)
{
    // Two GBK characters whose trail bytes differ only as 'A' and 'a' do.
    const CString upper("\x81\x41");
    // 0x61 is 0x41 plus 0x20, the distance between 'A' and 'a'. Folding byte by byte would
    // therefore make both texts equal; the lead byte 0x81 has to carry its trail byte along
    // unfolded.
    const CString lower("\x81\x61");
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST, CRect(0, 0, 100, 24), &host, kCombo));
    combo.AddString(upper);
    EXPECT_EQ(combo.FindStringExact(-1, lower), CB_ERR);
    EXPECT_EQ(combo.FindStringExact(-1, upper), 0);
}

TEST_F(ComboBoxTest, UserChoiceNotifiesSelectionChangeCodeDoesNot)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST, CRect(0, 0, 100, 24), &host, kCombo));
    combo.AddString("a");
    combo.AddString("b");
    // Drops whatever was recorded during setup, so that the next checks see the selection calls
    // alone.
    host.codes.clear();
    combo.SetCurSel(1);
    EXPECT_TRUE(host.codes.empty());
    // Stands for a choice made by the user: unlike SetCurSel, it both moves the selection and
    // notifies the parent, exactly once.
    combo.ChooseItem(0);
    EXPECT_EQ(host.codes, (std::vector<std::pair<UINT, UINT>>{{kCombo, CBN_SELCHANGE}}));
    EXPECT_EQ(combo.GetCurSel(), 0);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("a"));
    // Item 0 is the selected one. Removing it leaves no selection, although "b" moves into index
    // 0.
    combo.DeleteString(0);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
}

TEST_F(ComboBoxTest, DropDownEditTypingNotifiesEditChangeAndClearsTheSelection)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN, CRect(0, 0, 100, 24), &host, kCombo));
    combo.AddString("a");
    combo.SetCurSel(0);
    host.codes.clear();
    // Typed text no longer stands for the selected item, so the selection is dropped. One
    // notification is expected for the whole text, not one for each character.
    combo.TypeText("typed");
    EXPECT_EQ(host.codes, (std::vector<std::pair<UINT, UINT>>{{kCombo, CBN_EDITCHANGE}}));
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("typed"));
}

// Each item is a colour drawn as a block; its height depends on the item.
class ColourCombo : public CComboBox {
public:
    // Heights come out as 14, 16 and 18 for items 0, 1 and 2, so a height read back shows which
    // item it was measured for.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        measured.push_back(mis->itemID);
        mis->itemHeight = 14 + mis->itemID * 2;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        drawn.push_back(dis->itemID);
        CDC dc;
        // The device context belongs to the caller. It is attached for the fill and detached
        // before the local object is destroyed, so that the object does not keep hold of it.
        dc.Attach(dis->hDC);
        dc.FillSolidRect(&dis->rcItem, static_cast<COLORREF>(dis->itemData));
        dc.Detach();
    }
    std::vector<UINT> measured;
    std::vector<UINT> drawn;
};

TEST_F(ComboBoxTest, OwnerDrawnBoxMeasuresAndDrawsEveryItemAndTheGrabShowsIt)
{
    ColourCombo combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_VISIBLE, CRect(0, 0, 140, 26), &host,
                             kCombo));
    host.ShowWindow(SW_SHOW);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        combo.AddString("");
        // The item's text is empty; the colour travels as item data and reaches DrawItem in
        // itemData.
        combo.SetItemData(i, colours[i]);
    }
    EXPECT_EQ(combo.measured, (std::vector<UINT>{0, 1, 2}));
    EXPECT_EQ(combo.GetItemHeight(2), 18);
    for (int i = 0; i < 3; ++i) {
        // Cleared before the selection changes, so the list checked below covers both the change
        // and the grab: the selected item, drawn once.
        combo.drawn.clear();
        combo.SetCurSel(i);
        CBitmap picture;
        ASSERT_TRUE(GrabWindow(&combo, picture));
        EXPECT_EQ(combo.drawn, (std::vector<UINT>{static_cast<UINT>(i)})) << i;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&picture);
        // The box is 140 by 26, so this pixel is at half its height, inside the colour block.
        EXPECT_EQ(dc.GetPixel(20, 13), colours[i]) << i;
        dc.SelectObject(old);
    }
}

} // namespace
