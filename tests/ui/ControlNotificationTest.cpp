// WM_COMMAND on a plain window: a control's notification is answered only by
// entries for that notification, never by the command of the same id; menus
// and accelerators give commands; a button's click is its command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Wnd.h"

namespace {

constexpr UINT kEdit = 100;
constexpr UINT kButton = 101;

class HostWnd : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    std::vector<std::string> handled;
    void OnEditCommand() { handled.push_back("command 100"); }
    void OnEditChange() { handled.push_back("change 100"); }
    void OnButton() { handled.push_back("command 101"); }
};

BEGIN_MESSAGE_MAP(HostWnd, CWnd)
    ON_COMMAND(kEdit, OnEditCommand)
    ON_CONTROL(EN_CHANGE, kEdit, OnEditChange)
    ON_COMMAND(kButton, OnButton)
END_MESSAGE_MAP()

TEST(ControlNotificationTest, NotificationsReachOnlyTheirOwnEntries)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 30}, &host, kEdit));
    CButton button;
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 40, 90, 64}, &host, kButton));

    edit.SetWindowText("abc"); // EN_CHANGE
    NotifyParent(&edit, EN_SETFOCUS); // nobody maps it
    button.Click();
    host.SendMessage(WM_COMMAND, kEdit, 0);                                // a menu item
    host.SendMessage(WM_COMMAND, MAKELONG(static_cast<WORD>(kEdit), 1), 0); // an accelerator
    EXPECT_EQ(host.handled, (std::vector<std::string>{"change 100", "command 101", "command 100", "command 100"}));
}

} // namespace
