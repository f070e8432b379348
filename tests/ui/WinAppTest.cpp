// The application object: recent files in the profile and the main window;
// and the "always on top" band of a frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Profile.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WinApp.h"
#include "tests/support/TempDir.h"

namespace {

class WinAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // The flag tells an unset variable from one set to an empty string, since oldHome is empty
        // for both and TearDown must unset the first but restore the second.
        hadOld = old != nullptr;
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        oldHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (hadOld)
            setenv("XDG_CONFIG_HOME", oldHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    TempDir dir;
    bool hadOld = false;
    std::string oldHome;
};

TEST_F(WinAppTest, RecentFilesAreNewestFirstWithoutRepeatsAndSurviveARestart)
{
    {
        // The inner block destroys this application before the second one is built, so the later
        // checks read what was stored and not what this object remembers.
        CWinApp app("rudoviro");
        app.SetRegistryKey("Brindlecove");
        app.LoadStdProfileSettings(4);
        EXPECT_EQ(AfxGetApp(), &app);
        // After a, b, c the list is c, b, a. Adding a again moves it to the front, d makes it d,
        // a, c, b, and e pushes b out of the four places.
        for (const char* path : {"/p/a.prj", "/p/b.prj", "/p/c.prj", "/p/a.prj", "/p/d.prj", "/p/e.prj"})
            app.AddToRecentFileList(path);
        ASSERT_EQ(app.GetRecentFileCount(), 4);
        const char* expected[] = {"/p/e.prj", "/p/d.prj", "/p/a.prj", "/p/c.prj"};
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(app.GetRecentFile(i).GetString(), expected[i]) << i;
        EXPECT_STREQ(app.GetProfileString("Recent File List", "File1").GetString(), "/p/e.prj");
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    CWinApp again("rudoviro");
    again.SetRegistryKey("Brindlecove");
    again.LoadStdProfileSettings(4);
    ASSERT_EQ(again.GetRecentFileCount(), 4);
    EXPECT_STREQ(again.GetRecentFile(3).GetString(), "/p/c.prj");
    EXPECT_STREQ(AfxGetProfile().GetSectionKey("Recent File List").GetString(),
                 "Software\\Brindlecove\\rudoviro\\Recent File List");
}

TEST_F(WinAppTest, MainWindowIsForgottenWhenItIsDestroyed)
{
    CWinApp app("rudoviro");
    // Created with new because DestroyWindow deletes the frame. The pointer dangles after that
    // call, so the last check compares with nullptr only.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
    app.m_pMainWnd = frame;
    EXPECT_EQ(AfxGetMainWnd(), frame);
    frame->DestroyWindow(); // deletes itself
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(WinAppTest, AlwaysOnTopIsSetAndClearedThroughTheWindowPosition)
{
    CFrameWnd frame;
    // This frame is a local variable, so it must not delete itself when destroyed.
    frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(frame.Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200}));
    RECT before;
    frame.GetWindowRect(&before);
    // The flags make the four zeros count for nothing; only the z-order band changes, which the
    // rectangle comparison confirms.
    frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_NE(frame.GetExStyle() & WS_EX_TOPMOST, 0u);
    RECT after;
    frame.GetWindowRect(&after);
    EXPECT_EQ(CRect(after), CRect(before));
    frame.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(frame.GetExStyle() & WS_EX_TOPMOST, 0u);
    EXPECT_TRUE(frame.IsWindowVisible());
    frame.DestroyWindow();
}

} // namespace
