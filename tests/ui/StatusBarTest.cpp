// The status bar: pane texts and their pixels, prompts through the frame,
// the frame's layout around its bars, tool-bar state in the profile, the
// main-frame services stub, and the frame's print-preview mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/Profile.h"
#include "platform/core/SystemMetrics.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WindowSurface.h"
#include "tests/support/TempDir.h"

namespace {

class BlankView : public CView {
    DECLARE_DYNCREATE(BlankView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(BlankView, CView)

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame is a member of the test object, so it must not delete itself when its window
        // is destroyed.
        frame.m_bAutoDelete = FALSE;
        CCreateContext context;
        // With a view class in the context, the frame makes its own client view while it is being
        // created. The tests find that view under AFX_IDW_PANE_FIRST.
        context.m_pNewViewClass = RUNTIME_CLASS(BlankView);
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 800, 300}, nullptr,
                                 nullptr, 0, &context));
        ASSERT_TRUE(status.Create(&frame));
        // All six IDs are 0, so the panes cannot be told apart by ID and the tests address them by
        // index.
        const UINT panes[6] = {};
        ASSERT_TRUE(status.SetIndicators(panes, 6));
        // The status bar was added after the frame had its size, so the layout has to run again to
        // place the bar and shrink the view.
        frame.RecalcLayout();
        status.UpdateWindow();
    }

    // The pixels of a pane's inside.
    std::vector<COLORREF> PanePixels(int pane)
    {
        // Painting is brought up to date first; otherwise a text set just before would not be in
        // the pixels yet.
        status.UpdateWindow();
        RECT r;
        status.GetItemRect(pane, &r);
        std::vector<COLORREF> pixels;
        // An inset of two pixels leaves the pane's sunken edge out. The pixels are collected row
        // by row, so two results for the same rectangle can be compared as whole vectors.
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x)
                pixels.push_back(status.GetSurface()->GetPixel(x, y));
        return pixels;
    }

    // Declared before the status bar, so it is destroyed after it: members go in reverse order.
    CFrameWnd frame;
    CStatusBar status;
};

TEST_F(StatusBarTest, PaneTextsReadBackAsSet)
{
    struct Case {
        int pane;
        const char* text;
    };
    // Pane 1 is written twice, the second time with an empty text, which must replace the first
    // one.
    const Case cases[] = {
        {0, "位置X:120,Y:45"}, {1, "A010 基础开挖"}, {2, "5天"}, {3, "0"}, {4, "2"}, {5, "总工期:120天"}, {1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(status.SetPaneText(c.pane, c.text));
        EXPECT_STREQ(status.GetPaneText(c.pane).GetString(), c.text) << c.pane;
    }
    // The panes are 0 to 5. Index 6 is refused on writing and reads back as an empty text.
    EXPECT_FALSE(status.SetPaneText(6, "x"));
    EXPECT_STREQ(status.GetPaneText(6).GetString(), "");
}

TEST_F(StatusBarTest, PaneTextChangesThePanesPixels)
{
    const std::vector<COLORREF> empty = PanePixels(1);
    // If the pane had no inside, every comparison below would be between empty vectors and prove
    // nothing.
    ASSERT_FALSE(empty.empty());
    status.SetPaneText(1, "A010 基础开挖");
    const std::vector<COLORREF> written = PanePixels(1);
    EXPECT_NE(written, empty);
    // The other panes stay as they were.
    const std::vector<COLORREF> neighbour = PanePixels(2);
    status.SetPaneText(1, "");
    // Clearing the text has to repaint the background, down to the last pixel of the old glyphs.
    EXPECT_EQ(PanePixels(1), empty);
    EXPECT_EQ(PanePixels(2), neighbour);
}

TEST_F(StatusBarTest, PanesAreLaidOutWithTheFirstStretching)
{
    RECT client;
    status.GetClientRect(&client);
    RECT first, second, last;
    status.GetItemRect(0, &first);
    status.GetItemRect(1, &second);
    status.GetItemRect(5, &last);
    EXPECT_EQ(second.right - second.left, 100);
    EXPECT_EQ(last.right - last.left, 100);
    // Panes 1 to 5 keep a width of 100 and the first one takes the spare width, which is why the
    // last pane ends within 4 pixels of the right edge.
    EXPECT_GT(first.right - first.left, 100);
    EXPECT_LE(last.right, client.right);
    EXPECT_GE(last.right, client.right - 4);

    // The status bar sits at the bottom; the view takes the rest.
    RECT frameClient, bar, view;
    frame.GetClientRect(&frameClient);
    status.GetWindowRect(&bar);
    frame.GetDlgItem(AFX_IDW_PANE_FIRST)->GetWindowRect(&view);
    // Window rectangles are in screen coordinates; both are turned into the frame's client
    // coordinates before they are compared with its client area.
    frame.ScreenToClient(&bar);
    frame.ScreenToClient(&view);
    EXPECT_EQ(bar.bottom, frameClient.bottom);
    EXPECT_EQ(view.bottom, bar.top);
    EXPECT_EQ(view.top, 0);
}

TEST_F(StatusBarTest, PromptsAndTheIdleMessageGoToTheFirstPane)
{
    // The part before the line break is the prompt. The pane must show that part alone, without
    // the break and what follows it.
    AfxRegisterString(32841, "重新布图\n重新布图");
    frame.SetMessageText(32841);
    EXPECT_STREQ(status.GetPaneText(0).GetString(), "重新布图");
    // With an ID of 0 the message carries the text itself, as a pointer in the LPARAM.
    frame.SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(" 总: 2 × 3 页"));
    EXPECT_STREQ(status.GetPaneText(0).GetString(), " 总: 2 × 3 页");
    frame.SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ(status.GetPaneText(0).GetString(), "如需帮助，请按F1键");
}

TEST_F(StatusBarTest, ToolBarStateIsSavedAndRestored)
{
    TempDir dir;
    const char* oldHome = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    const std::string saved = oldHome ? oldHome : "";
    // Sends the profile to the temporary directory, so the test neither reads nor changes the
    // user's own settings. This has to come before the profile is used.
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    AfxGetProfile().SetRegistryKey("Brindlecove");
    AfxGetProfile().SetProfileName("velkory-test");
    {
        // This bar is gone before the second one is made, so what the second bar restores can have
        // come only from the profile.
        CToolBar bar;
        ASSERT_TRUE(bar.Create(&frame));
        // An ID of 0 makes a separator, so the saved state has to keep three items and not just
        // the two buttons.
        const UINT ids[] = {57600, 0, 57601};
        bar.SetButtons(ids, 3);
        // Hidden at once, without delay, so that the invisible state is already in force when
        // SaveState runs.
        frame.ShowControlBar(&bar, FALSE, FALSE);
        bar.SaveState("BarState");
    }
    CToolBar restored;
    ASSERT_TRUE(restored.Create(&frame));
    ASSERT_TRUE(restored.RestoreState("BarState"));
    EXPECT_EQ(restored.GetCount(), 3);
    EXPECT_EQ(restored.GetItemID(0), 57600u);
    EXPECT_EQ(restored.GetButtonStyle(1), TBBS_SEPARATOR);
    EXPECT_EQ(restored.GetItemID(2), 57601u);
    EXPECT_EQ(restored.GetStyle() & WS_VISIBLE, 0u);

    // Nothing saved under another name.
    CToolBar fresh;
    ASSERT_TRUE(fresh.Create(&frame));
    EXPECT_FALSE(fresh.RestoreState("Other"));
    // The pointer tells an unset variable from an empty one, which the saved string cannot do. An
    // unset variable is removed again, not set to an empty value.
    if (oldHome)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The close procedure is a plain function pointer and cannot capture anything, so it reports
// through this flag.
BOOL g_closedPreview = FALSE;
BOOL ClosePreview(CFrameWnd*)
{
    g_closedPreview = TRUE;
    return TRUE;
}

TEST_F(StatusBarTest, PreviewModeReplacesTheClientAndItsCloseProcedureRunsOnClose)
{
    CToolBar toolBar;
    ASSERT_TRUE(toolBar.Create(&frame));
    frame.RecalcLayout();
    CWnd* client = frame.GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(client, nullptr);

    CPrintPreviewState state;
    state.lpfnCloseProc = &ClosePreview;
    // Entering preview hides the client and the tool bar and takes the client's pane ID away, so
    // the ID is free for the preview's view. The same state object is passed again on leaving.
    frame.OnSetPreviewMode(TRUE, &state);
    EXPECT_TRUE(frame.IsInPreviewMode());
    EXPECT_EQ(frame.GetDlgItem(AFX_IDW_PANE_FIRST), nullptr);
    EXPECT_FALSE(client->IsWindowVisible());
    EXPECT_EQ(toolBar.GetStyle() & WS_VISIBLE, 0u);
    EXPECT_NE(status.GetStyle() & WS_VISIBLE, 0u); // page numbers show there

    // The preview's view takes the client's place.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(BlankView);
    CWnd* preview = frame.CreateView(&context);
    ASSERT_NE(preview, nullptr);
    frame.RecalcLayout();
    RECT r;
    preview->GetClientRect(&r);
    EXPECT_GT(r.bottom, 0);

    // Reset right before the close message, so that the flag can only have been set by that
    // message.
    g_closedPreview = FALSE;
    // In preview mode closing runs the close procedure instead of destroying the frame. The
    // procedure here only sets the flag, so the frame is still in preview mode afterwards.
    frame.SendMessage(WM_CLOSE);
    EXPECT_TRUE(g_closedPreview);
    EXPECT_TRUE(frame.IsWindow()); // the frame stays

    // The preview's view has to go before the mode is left, because the old client gets its pane
    // ID back and two children must not share it.
    preview->DestroyWindow();
    frame.OnSetPreviewMode(FALSE, &state);
    EXPECT_FALSE(frame.IsInPreviewMode());
    EXPECT_EQ(frame.GetDlgItem(AFX_IDW_PANE_FIRST), client);
    EXPECT_TRUE(client->IsWindowVisible());
    EXPECT_NE(toolBar.GetStyle() & WS_VISIBLE, 0u);
}

TEST(MainFrameServicesTest, StubInstallsItselfAndRecordsWhatTheViewsTellIt)
{
    // Nothing may be installed at the start, or the final check for null could not hold.
    EXPECT_EQ(GetMainFrameServices(), nullptr);
    {
        CMainFrameServicesStub outer;
        EXPECT_EQ(GetMainFrameServices(), &outer);
        {
            // A second stub takes over from the first, and its destruction puts the first one
            // back, so stubs have to be nested like scopes.
            CMainFrameServicesStub inner;
            IMainFrameServices* services = GetMainFrameServices();
            ASSERT_EQ(services, &inner);
            services->SetPaneText(5, "总工期:10天");
            services->SetNoContextMenu(TRUE);
            services->ShowNavigator(TRUE);
            services->UpdateViewRect();
            EXPECT_STREQ(services->GetPaneText(5).GetString(), "总工期:10天");
            // A pane that was not written reads as an empty text.
            EXPECT_STREQ(services->GetPaneText(2).GetString(), "");
            EXPECT_TRUE(services->GetNoContextMenu());
            EXPECT_TRUE(services->IsNavigatorVisible());
            // This flag and the next were not set above; TRUE is how the stub starts out.
            EXPECT_TRUE(services->IsRowFlagHidden());
            EXPECT_TRUE(services->IsLabourHidden());
            EXPECT_EQ(inner.m_nViewRectUpdates, 1);
            ASSERT_EQ(inner.m_paneWrites.size(), 1u);
            EXPECT_EQ(inner.m_paneWrites[0].first, 5);
        }
        EXPECT_EQ(GetMainFrameServices(), &outer);
    }
    EXPECT_EQ(GetMainFrameServices(), nullptr);
}

} // namespace

namespace {

// The self-drawn bars share the classic look of the system colour table:
// the button face, sunken panes (shadow above and left, highlight below and
// right), button text, grey text for a disabled pane, and a splitter whose
// flat dividers show the face.
TEST_F(StatusBarTest, BarsAreDrawnInTheClassicSystemColours)
{
    // Both panes get the same text, so the difference in darkness below comes from the text colour
    // and not from the glyphs.
    status.SetPaneText(1, "工程");
    status.SetPaneInfo(2, 0, SBPS_DISABLED, 100);
    status.SetPaneText(2, "工程");
    status.UpdateWindow();
    const CWindowSurface& surface = *status.GetSurface();
    RECT pane, other;
    status.GetItemRect(1, &pane);
    status.GetItemRect(2, &other);
    struct Probe {
        const char* name;
        int x, y;
        int colour;
    };
    // The right and bottom of a rectangle lie just outside it, so the last pixels are at right - 1
    // and bottom - 1, and right + 1 is already in the gap. Offsets of 5 and 3 keep the edge probes
    // away from the corners, where two edges meet.
    const Probe probes[] = {
        {"between panes", pane.right + 1, (pane.top + pane.bottom) / 2, COLOR_BTNFACE},
        {"above the panes", pane.left + 5, pane.top - 1, COLOR_BTNFACE},
        {"pane's top edge", pane.left + 5, pane.top, COLOR_BTNSHADOW},
        {"pane's left edge", pane.left, pane.top + 3, COLOR_BTNSHADOW},
        {"pane's bottom edge", pane.left + 5, pane.bottom - 1, COLOR_BTNHIGHLIGHT},
        {"pane's right edge", pane.right - 1, pane.top + 3, COLOR_BTNHIGHLIGHT},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(surface.GetPixel(p.x, p.y), GetSysColor(p.colour)) << p.name;
    // Text is smoothed: its darkest pixels come near the text colour.
    auto darkest = [&](const RECT& r) {
        int least = 255;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x) {
                const COLORREF c = surface.GetPixel(x, y);
                // The smallest of the three channels over the whole inside. Smoothed glyphs may
                // not contain a single pixel of the pure text colour, hence the tolerance of 24 in
                // the checks below.
                least = std::min({least, int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))});
            }
        return least;
    };
    EXPECT_NEAR(darkest(pane), GetRValue(GetSysColor(COLOR_BTNTEXT)), 24);
    EXPECT_NEAR(darkest(other), GetRValue(GetSysColor(COLOR_GRAYTEXT)), 24);
}

} // namespace
