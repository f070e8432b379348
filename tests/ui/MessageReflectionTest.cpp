// A control hears its own notifications before its parent does, and can
// keep them from the parent.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageReflection.h"

namespace {

// The message map hands the button's own WM_COMMAND, sent back to it with WM_REFLECT_BASE added,
// to OnReflected. The test sets the returned value through answer, so one class serves both the
// case that passes the command on and the case that keeps it.
class ReflectingButton : public CButton {
    DECLARE_MESSAGE_MAP()
public:
    LRESULT answer = 0;
    std::vector<UINT> heard; // notification codes
    LRESULT OnReflected(WPARAM wParam, LPARAM lParam)
    {
        // WM_COMMAND carries the notification code in the high word of wParam and the control id
        // in the low word; lParam is the control's window.
        heard.push_back(HIWORD(wParam));
        EXPECT_EQ(reinterpret_cast<HWND>(lParam), m_hWnd);
        return answer;
    }
};

BEGIN_MESSAGE_MAP(ReflectingButton, CButton)
ON_MESSAGE(WM_REFLECT_BASE + WM_COMMAND, OnReflected)
END_MESSAGE_MAP()

class CountingParent : public CWnd {
public:
    int commands = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Counted before the base class sees the command, so the count does not depend on whether
        // the base handles it.
        ++commands;
        return CWnd::OnCommand(wParam, lParam);
    }
};

TEST(MessageReflection, ControlHearsItsNotificationFirstAndMayKeepIt)
{
    struct Case {
        const char* name;
        LRESULT answer;
        int parentCommands;
    };
    const Case cases[] = {
        {"zero passes it on to the parent", 0, 1},
        {"nonzero keeps it from the parent", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingParent parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, RECT{0, 0, 200, 100}, nullptr, 0));
        ReflectingButton button;
        ASSERT_TRUE(button.Create("ok", WS_CHILD | WS_VISIBLE, RECT{5, 5, 60, 25}, &parent, 12));
        button.answer = c.answer;
        button.Click();
        EXPECT_EQ(button.heard, (std::vector<UINT>{BN_CLICKED}));
        EXPECT_EQ(parent.commands, c.parentCommands);
        parent.DestroyWindow();
    }
}

TEST(MessageReflection, CommandsWithoutAControlAreNotReflected)
{
    CountingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, RECT{0, 0, 200, 100}, nullptr, 0));
    ReflectingButton button;
    ASSERT_TRUE(button.Create("ok", WS_CHILD | WS_VISIBLE, RECT{5, 5, 60, 25}, &parent, 12));
    // With answer at 1, a command reflected by mistake would show twice: as an entry in heard and
    // as a parent count of 0 instead of 1.
    button.answer = 1;
    // A menu command names no control; a control of another parent is not
    // this window's child.
    parent.SendMessage(WM_COMMAND, 12, 0);
    CountingParent other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, RECT{0, 0, 200, 100}, nullptr, 0));
    other.SendMessage(WM_COMMAND, MAKELONG(12, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
    EXPECT_TRUE(button.heard.empty());
    // Still 1 from the menu command: what is sent to other must not reach the button's real
    // parent.
    EXPECT_EQ(parent.commands, 1);
    EXPECT_EQ(other.commands, 1);
    other.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
