// The docking bar: it docks beside the frame's own layout, hides and shows
// through the frame, never gets thinner than its minimum, and keeps its
// sizes in the profile under the bar's section. The length along a dock row
// is the toolkit's; the thickness across it is the bar's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Profile.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/SizingControlBar.h"
#include "tests/support/TempDir.h"

namespace {

// Docks a sizing bar in a frame whose only other content is a view that draws nothing, and checks
// each change on both sides: the sizes the bar reports and the room left to the view. The fixture
// redirects the profile to a temporary folder before it builds the frame and the bar. Saved sizes
// are single integers in a section named after the caller's prefix and the bar's control id, so a
// second bar given the same id can load them.
class EmptyView : public CView {
    DECLARE_DYNCREATE(EmptyView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(EmptyView, CView)

// Points the profile at a folder of its own for the test's lifetime.
class ScopedProfile {
public:
    ScopedProfile()
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadOld = old != nullptr;
        // Copied into a string because the pointer from getenv may no longer be valid after
        // setenv. The flag beside it tells an unset variable from an empty one, so the destructor
        // can restore either.
        m_old = old ? old : "";
        setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
        AfxGetProfile().SetRegistryKey("Brindlecove");
        AfxGetProfile().SetProfileName("velkory-bars");
    }
    ~ScopedProfile()
    {
        if (m_hadOld)
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

private:
    TempDir m_dir;
    bool m_hadOld;
    std::string m_old;
};

class SizingControlBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(EmptyView);
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 800, 600}, nullptr,
                                 nullptr, 0, &context));
        ASSERT_TRUE(bar.Create("导航图", &frame, CSize(300, 150), TRUE, 123, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        // Lays the frame out again now that the bar exists, so that the view's rectangle already
        // makes room for it.
        frame.RecalcLayout();
    }
    // The view's rectangle in the frame's client coordinates, so its top is 0 when nothing is
    // docked above it.
    RECT ViewRect()
    {
        RECT r;
        CWnd* view = frame.GetDlgItem(AFX_IDW_PANE_FIRST);
        view->GetWindowRect(&r);
        frame.ScreenToClient(&r);
        return r;
    }

    // Declared first, so the redirect is in place before the frame and the bar are constructed and
    // ends only after both are destroyed.
    ScopedProfile profile;
    CFrameWnd frame;
    CSizingControlBar bar;
};

TEST_F(SizingControlBarTest, TheFramesClientGivesWayToAVisibleBar)
{
    EXPECT_TRUE(bar.IsBarVisible());
    EXPECT_TRUE(bar.IsHorzDocked());
    // A lower bound, so room the dock takes beyond the bar's own 150 is allowed.
    EXPECT_GE(ViewRect().top, 150);

    frame.ShowControlBar(&bar, FALSE, FALSE);
    EXPECT_FALSE(bar.IsBarVisible());
    EXPECT_EQ(bar.GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(ViewRect().top, 0);

    frame.ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(bar.IsBarVisible());
    EXPECT_GE(ViewRect().top, 150);
    EXPECT_EQ(bar.GetHorzSize().cy, 150);
}

TEST_F(SizingControlBarTest, SizesNeverFallBelowTheMinimum)
{
    EXPECT_EQ(bar.GetMinSize(), CSize(33, 32));
    bar.SetCurrentSize(CSize(5, 5));
    // Docked along the top, the bar's thickness is its height: 5 is raised to 32.
    EXPECT_EQ(bar.GetHorzSize().cy, 32);
    EXPECT_GE(ViewRect().top, 32);
    bar.DockAt(CBRS_ALIGN_LEFT);
    EXPECT_TRUE(bar.IsVertDocked());
    bar.SetCurrentSize(CSize(10, 10));
    // Docked at the left, the thickness is the width instead, so 10 is raised to 33.
    EXPECT_EQ(bar.GetVertSize().cx, 33);
    bar.SetCurrentSize(CSize(120, 10));
    EXPECT_EQ(bar.GetVertSize().cx, 120);
    EXPECT_GE(ViewRect().left, 120);
    EXPECT_EQ(ViewRect().top, 0);
}

TEST_F(SizingControlBarTest, SizesAreSavedUnderTheBarsSectionAndLoadedWithTheMinimum)
{
    bar.SetCurrentSize(CSize(400, 180));
    bar.SaveState("BarState1");
    const CProfile& p = AfxGetProfile();
    struct Case {
        const char* entry;
        LONG value;
    };
    // The bar is docked at the top, so the new size changes only the horizontal pair; the other
    // two keep the 300 x 150 given at creation. The horizontal length is compared with what the
    // bar reports, since the toolkit decides it.
    const Case saved[] = {{"sizeHorzCX", bar.GetHorzSize().cx},
                          {"sizeHorzCY", 180},
                          {"sizeVertCX", 300},
                          {"sizeVertCY", 150},
                          {"sizeFloatCX", 300},
                          {"sizeFloatCY", 150}};
    for (const Case& c : saved)
        EXPECT_EQ(static_cast<LONG>(p.GetProfileInt("BarState1-SCBar-123", c.entry, -1)), c.value) << c.entry;

    // Values below the minimum come back raised to it; missing values keep
    // the current size.
    AfxGetProfile().WriteProfileInt("BarState1-SCBar-123", "sizeVertCX", 10);
    AfxGetProfile().WriteProfileInt("BarState1-SCBar-123", "sizeVertCY", 3);
    // A null value removes the entry, which makes it the missing one.
    AfxGetProfile().WriteProfileString("BarState1-SCBar-123", "sizeFloatCX", nullptr);
    CSizingControlBar other;
    ASSERT_TRUE(other.Create("其他", &frame, CSize(250, 90), FALSE, 124, WS_CHILD | CBRS_LEFT));
    // Created as 124 beside the first bar, then given 123 so that loading looks in the section the
    // first bar saved.
    other.SetDlgCtrlID(123);
    other.LoadState("BarState1");
    EXPECT_EQ(other.GetHorzSize().cy, 180);
    EXPECT_EQ(other.GetVertSize(), CSize(33, 32));
    // The width entry is gone, so 250 stays from creation, while the height is loaded as 150 in
    // place of 90.
    EXPECT_EQ(other.GetFloatSize(), CSize(250, 150));
}

} // namespace
