// The idle pass runs once after input, a timer or a posted message, when
// the queue has drained, and not at all while nothing happens.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>

#include "platform/ui/CmdUI.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

namespace {

TEST(IdleUpdatePass, RunsOnceAfterEachBurstOfInputAndNeverOnItsOwn)
{
    // Whatever earlier tests left queued goes first.
    AfxPumpMessages(20);
    int passes = 0;
    CIdleUpdatePass idle([&] { ++passes; });
    AfxPumpMessages(10);
    EXPECT_EQ(passes, 1) << "one pass to start with";
    AfxPumpMessages(120);
    EXPECT_EQ(passes, 1) << "nothing happened, nothing to update";

    QObject widget;
    // Three moves and a click in one burst.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseMove, QPointF(5 + i, 5), QPointF(5 + i, 5),
                                                             Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(8, 5), QPointF(8, 5),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    AfxPumpMessages(10);
    EXPECT_EQ(passes, 2);

    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    AfxPumpMessages(10);
    EXPECT_EQ(passes, 3);
}

class Ticker : public CWnd {
public:
    int ticks = 0;
    int posts = 0;
    void OnTimer(UINT_PTR) override { ++ticks; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 7) {
            ++posts;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(IdleUpdatePass, TimersAndPostedMessagesAreFollowedByAPass)
{
    Ticker wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "ticker", WS_POPUP, RECT{0, 0, 40, 30}, nullptr, 0));
    int passes = 0;
    CIdleUpdatePass idle([&] { ++passes; });
    AfxPumpMessages(10);
    ASSERT_EQ(passes, 1);

    wnd.PostMessage(WM_USER + 7);
    AfxPumpMessages(10);
    EXPECT_EQ(wnd.posts, 1);
    EXPECT_EQ(passes, 2);

    wnd.SetTimer(1, 20, nullptr);
    AfxPumpMessages(70);
    wnd.KillTimer(1);
    ASSERT_GE(wnd.ticks, 2);
    // One pass after each tick, or fewer when a slow machine handles two
    // ticks before the queue drains.
    EXPECT_GT(passes, 2);
    EXPECT_LE(passes, 2 + wnd.ticks);
    wnd.DestroyWindow();
}

} // namespace
