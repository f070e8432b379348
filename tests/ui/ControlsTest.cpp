// Edits, spin buttons, date pickers, buttons and statics as dialogs use them.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dialog.h"

namespace {

// A parent that logs the commands its child controls send, so the tests can check which
// notifications arrive and in what order.
class HostDialog : public CDialog {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the control's id and the high word its notification code. The pair is
        // stored before the base class handles the command, so it is kept whatever the base does
        // with it.
        codes.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CDialog::OnCommand(wParam, lParam);
    }
    std::vector<std::pair<UINT, UINT>> codes;
};

class ControlsTest : public ::testing::Test {
protected:
    // A failed assertion in SetUp makes the framework skip the test body, so no control is created
    // on a missing host. The fixture is built anew for each test, which also gives a fresh log.
    void SetUp() override { ASSERT_TRUE(host.CreateDialogWindow()); }
    HostDialog host;
    const CRect rect{0, 0, 120, 24};
};

TEST_F(ControlsTest, EditTypingHonoursNumberOnlyReadOnlyAndLengthLimit)
{
    // A limit of 0 means no limit, as the rows with whole text show. The limit counts characters
    // rather than bytes: 2 keeps both characters of 工程. Refused typing in a read-only edit must
    // not notify either.
    const struct {
        const char* name;
        DWORD style;
        int limit;
        const char* typed;
        const char* shown;
        bool notified;
    } cases[] = {
        {"plain", 0, 0, "a1 b2", "a1 b2", true},
        {"number only drops the rest", ES_NUMBER, 0, "a1 b2", "12", true},
        {"limit cuts", 0, 3, "abcdef", "abc", true},
        {"limit counts characters", 0, 2, "工程网络", "工程", true},
        {"read-only refuses", ES_READONLY, 0, "x", "", false},
    };
    for (const auto& c : cases) {
        CEdit edit;
        ASSERT_TRUE(edit.Create(c.style, rect, &host, 100)) << c.name;
        edit.LimitText(c.limit);
        // Cleared after the set-up calls so that only notifications caused by typing are judged.
        // Just the last one is compared below, which leaves open how many are sent for one typed
        // string.
        host.codes.clear();
        edit.TypeText(c.typed);
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(text, CString(c.shown)) << c.name;
        EXPECT_EQ(!host.codes.empty(), c.notified) << c.name;
        if (c.notified) {
            EXPECT_EQ(host.codes.back(), (std::pair<UINT, UINT>{100, EN_CHANGE})) << c.name;
        }
        edit.DestroyWindow();
    }
}

TEST_F(ControlsTest, EditFocusChangesNotifyTheParent)
{
    CEdit a;
    CEdit b;
    ASSERT_TRUE(a.Create(0, rect, &host, 101));
    ASSERT_TRUE(b.Create(ES_MULTILINE, rect, &host, 102));
    host.codes.clear();
    a.SetFocus();
    b.SetFocus();
    // The edit that loses the focus reports it before the next one reports gaining it.
    const std::vector<std::pair<UINT, UINT>> expected = {{101, EN_SETFOCUS}, {101, EN_KILLFOCUS}, {102, EN_SETFOCUS}};
    EXPECT_EQ(host.codes, expected);
    b.SetWindowText("line 1\r\nline 2");
    CString text;
    b.GetWindowText(text);
    EXPECT_EQ(text, CString("line 1\r\nline 2"));
}

TEST_F(ControlsTest, SpinShowsPlainDigitsInItsBuddyWithinTheRange)
{
    CEdit buddy;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(buddy.Create(ES_NUMBER, rect, &host, 110));
    // UDS_SETBUDDYINT makes the spin write its position into the buddy as text, and
    // UDS_NOTHOUSANDS keeps the digits ungrouped, so 12345 appears without a separator.
    ASSERT_TRUE(spin.Create(UDS_SETBUDDYINT | UDS_NOTHOUSANDS, CRect(120, 0, 136, 24), &host, 111));
    spin.SetBuddy(&buddy);
    spin.SetRange32(1, 20000);
    spin.SetPos(12345);
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, CString("12345"));
    // A position above the range is pulled to its upper end, 20000, instead of being refused.
    spin.SetPos(50000);
    EXPECT_EQ(spin.GetPos(), 20000);
    // Typing replaces the buddy's text, and a step starts from that text rather than from the last
    // position set: 7 plus 1 gives 8, not 20000.
    buddy.TypeText("7");
    spin.Step(1);
    EXPECT_EQ(spin.GetPos(), 8);
    spin.SetPos(1);
    spin.Step(-1);
    EXPECT_EQ(spin.GetPos(), 1);
    // A click on the upper half is the up arrow, on the lower half the down arrow.
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(8, 3));
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(8, 3));
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(8, 20));
    // From 1, two clicks at y 3 go up to 3 and one at y 20 of the 24-pixel height comes back down
    // to 2.
    EXPECT_EQ(spin.GetPos(), 2);
}

TEST_F(ControlsTest, DatePickerShowsTheCustomFormats)
{
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(0, rect, &host, 120));
    picker.SetTime(COleDateTime(2024, 3, 9, 7, 5, 0));
    // The rows cover the format rules: yyy gives the four-digit year like yyyy, single M and d
    // drop the leading zero, MM is the month while mm is the minute, and both quoted text and
    // unquoted Chinese characters are shown as they stand.
    const struct {
        const char* format;
        const char* shown;
    } cases[] = {
        {"yyyy-MM-dd", "2024-03-09"},
        {"yyyy-MM-dd:HH", "2024-03-09:07"},
        {"yyyy年MM月dd日HH小时", "2024年03月09日07小时"},
        {"yyy-M-d", "2024-3-9"},
        {"yy/MM/dd HH:mm", "24/03/09 07:05"},
        {"'day' d", "day 9"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(picker.SetFormat(c.format));
        EXPECT_EQ(picker.GetDisplayText(), CString(c.shown)) << c.format;
    }
    // The toolkit's form needs literal text in quotes and the year as yyyy, so both are rewritten.
    EXPECT_EQ(CDateTimeCtrl::ToolkitFormat("yyy年MM月"), CString("yyyy'年'MM'月'"));
}

TEST_F(ControlsTest, DatePickerNotifiesOnlyUserChanges)
{
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(0, rect, &host, 121));
    host.codes.clear();
    // Setting the time from the program is silent; ChooseTime plays the user's choice and is the
    // one that notifies.
    picker.SetTime(COleDateTime(2024, 1, 1, 0, 0, 0));
    EXPECT_TRUE(host.codes.empty());
    picker.ChooseTime(COleDateTime(2024, 1, 2, 0, 0, 0));
    EXPECT_EQ(host.codes, (std::vector<std::pair<UINT, UINT>>{{121, DTN_DATETIMECHANGE}}));
    COleDateTime t;
    EXPECT_EQ(picker.GetTime(t), GDT_VALID);
    EXPECT_EQ(t, COleDateTime(2024, 1, 2, 0, 0, 0));
}

TEST_F(ControlsTest, ButtonsClickAsTheirStyleSays)
{
    CButton check;
    CButton push;
    ASSERT_TRUE(check.Create("c", BS_AUTOCHECKBOX, rect, &host, 130));
    ASSERT_TRUE(push.Create("p", BS_PUSHBUTTON, rect, &host, 131));
    host.codes.clear();
    check.Click();
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    // SetCheck changes the state without a notification, and so does not appear in the expected
    // list; nor does the click on the disabled button further down.
    check.SetCheck(BST_UNCHECKED);
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    push.Click();
    push.EnableWindow(FALSE);
    push.Click();
    const std::vector<std::pair<UINT, UINT>> expected = {{130, BN_CLICKED}, {131, BN_CLICKED}};
    EXPECT_EQ(host.codes, expected);
}

TEST_F(ControlsTest, LinkLabelShowsTheHandAndReportsClicks)
{
    CStatic link;
    ASSERT_TRUE(link.Create("www", SS_LEFT, rect, &host, 140));
    link.SetLink(TRUE);
    host.codes.clear();
    // The low word of the second parameter says where the mouse is and the high word which message
    // caused the question; the client area is where a link shows the hand.
    link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), MAKELONG(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(AfxCursorId(GetCursor()), IDC_HAND);
    link.SendMessage(WM_LBUTTONUP, 0, MakePointLParam(3, 3));
    EXPECT_EQ(host.codes, (std::vector<std::pair<UINT, UINT>>{{140, STN_CLICKED}}));
}

} // namespace
