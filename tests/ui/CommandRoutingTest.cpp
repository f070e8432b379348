// Command routing in a multi-document program (active view, its document,
// the active child frame, the main frame, the application), the update pass
// over tool bars and menus, accelerators, and the document template's
// order of loading and framing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CmdUI.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WinApp.h"

namespace {

// One log for all handlers, since the template creates documents, views and child frames itself
// and the tests hold no object to ask. It keeps growing until cleared, so each check clears it
// just before the action it watches.
std::vector<std::string>& Handled()
{
    static std::vector<std::string> handled;
    return handled;
}

// Commands and which targets map them:
// 1001 view, main frame       1002 document, child frame, main frame
// 1003 child frame, main      1004 main frame, application
// 1005 application            1006 nobody
enum : UINT { kViewAndMain = 1001, kDocChildMain, kChildMain, kMainApp, kAppOnly, kNobody };

class RoutingDoc : public CDocument {
    DECLARE_DYNCREATE(RoutingDoc)
    DECLARE_MESSAGE_MAP()
public:
    // Static because the document is made inside the template, and loading is over before a test
    // gets the pointer. -1 means that no load has happened, which keeps it apart from a load with
    // 0 views.
    static inline int viewsWhenLoaded = -1;
    static inline BOOL failLoading = FALSE;
    BOOL OnNewDocument() override
    {
        viewsWhenLoaded = GetViewCount();
        // With failLoading set, the base class is not called and FALSE tells the template that the
        // load failed.
        return !failLoading && CDocument::OnNewDocument();
    }
    void OnDocCmd() { Handled().push_back("document"); }
    // The document has a handler for this command, yet disables it; the update test uses that to
    // show that the update handler has the last word.
    void OnUpdateDocCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
};
IMPLEMENT_DYNCREATE(RoutingDoc, CDocument)
BEGIN_MESSAGE_MAP(RoutingDoc, CDocument)
    ON_COMMAND(kDocChildMain, OnDocCmd)
    ON_UPDATE_COMMAND_UI(kDocChildMain, OnUpdateDocCmd)
END_MESSAGE_MAP()

class RoutingView : public CView {
    DECLARE_DYNCREATE(RoutingView)
    DECLARE_MESSAGE_MAP()
public:
    void OnDraw(CDC*) override {}
    void OnViewCmd() { Handled().push_back("view"); }
};
IMPLEMENT_DYNCREATE(RoutingView, CView)
BEGIN_MESSAGE_MAP(RoutingView, CView)
    ON_COMMAND(kViewAndMain, OnViewCmd)
END_MESSAGE_MAP()

class RoutingChild : public CMDIChildWnd {
    // Also maps kDocChildMain, which the document handles too, so that a wrong order between the
    // two would show up as "child".
    DECLARE_DYNCREATE(RoutingChild)
    DECLARE_MESSAGE_MAP()
public:
    void OnChildCmd() { Handled().push_back("child"); }
};
IMPLEMENT_DYNCREATE(RoutingChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(RoutingChild, CMDIChildWnd)
    ON_COMMAND(kDocChildMain, OnChildCmd)
    ON_COMMAND(kChildMain, OnChildCmd)
END_MESSAGE_MAP()

class RoutingMain : public CMDIFrameWnd {
    DECLARE_MESSAGE_MAP()
public:
    void OnMainCmd() { Handled().push_back("main"); }
    void OnMainCmdRange(UINT) { Handled().push_back("main"); }
    // Sets the check mark and leaves the enabled state alone, so the command stays enabled through
    // its ordinary handler.
    void OnUpdateMainApp(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
};
// The range runs from 1001 to 1003 and so includes kDocChildMain. All three have a nearer target
// once a document is open, and fall to the main frame when none is.
BEGIN_MESSAGE_MAP(RoutingMain, CMDIFrameWnd)
    ON_COMMAND_RANGE(kViewAndMain, kChildMain, OnMainCmdRange)
    ON_COMMAND(kMainApp, OnMainCmd)
    ON_UPDATE_COMMAND_UI(kMainApp, OnUpdateMainApp)
END_MESSAGE_MAP()

class RoutingApp : public CWinApp {
    DECLARE_MESSAGE_MAP()
public:
    void OnAppCmd() { Handled().push_back("application"); }
};
// kMainApp is mapped here as well as in the main frame, to show that the frame is asked before the
// application.
BEGIN_MESSAGE_MAP(RoutingApp, CWinApp)
    ON_COMMAND(kMainApp, OnAppCmd)
    ON_COMMAND(kAppOnly, OnAppCmd)
END_MESSAGE_MAP()

} // namespace

class CommandRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Handled().clear();
        // The flag is static and the loading test leaves it TRUE, so it must be reset or later
        // tests could not open a document.
        RoutingDoc::failLoading = FALSE;
        // Created with new because destroying the window deletes the object; it must not be a
        // plain member of the fixture.
        main = new RoutingMain;
        ASSERT_TRUE(main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 480}));
        app.m_pMainWnd = main;
        tmpl = new CDocTemplate(200, RUNTIME_CLASS(RoutingDoc), RUNTIME_CLASS(RoutingChild), RUNTIME_CLASS(RoutingView));
        app.AddDocTemplate(tmpl);
    }
    void TearDown() override
    {
        // This pointer is set after the frame's window has been created, so a SetUp that failed
        // earlier does not lead to destroying a window that was never made.
        if (app.m_pMainWnd)
            main->DestroyWindow(); // deletes itself
        // Key state outlives a single test. A test that stopped with Ctrl or Shift held would
        // otherwise change what the next one's keys mean.
        for (UINT vk : {VK_CONTROL, VK_SHIFT})
            SynthKeyUp(vk);
    }
    // Sends the command to the main frame, the entry point of the route, and names the target that
    // handled it. Two entries in the log would mean that routing went on after a handler had been
    // found.
    std::string Route(UINT id)
    {
        Handled().clear();
        main->SendMessage(WM_COMMAND, id, 0);
        if (Handled().size() > 1)
            return "more than one";
        return Handled().empty() ? "nobody" : Handled().front();
    }

    RoutingApp app;
    RoutingMain* main = nullptr;
    CDocTemplate* tmpl = nullptr; // owned by the application
};

TEST_F(CommandRoutingTest, TheActiveViewAndItsDocumentComeBeforeTheFrames)
{
    // A null path asks for a new document, which also brings a child frame and a view; these
    // become the active ones that routing starts from.
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(main->MDIGetActive(), nullptr);
    struct Case {
        UINT id;
        const char* expected;
    };
    const Case cases[] = {
        {kViewAndMain, "view"},   {kDocChildMain, "document"}, {kChildMain, "child"},
        {kMainApp, "main"},       {kAppOnly, "application"},   {kNobody, "nobody"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Route(c.id), c.expected) << c.id;
}

TEST_F(CommandRoutingTest, WithoutAChildFrameTheMainFrameAnswers)
{
    // No document is open here, so the view, document and child frame drop out and the main
    // frame's range handler takes both commands.
    EXPECT_EQ(Route(kViewAndMain), "main");
    EXPECT_EQ(Route(kDocChildMain), "main");
    EXPECT_EQ(Route(kAppOnly), "application");
}

TEST_F(CommandRoutingTest, UpdatePassDisablesCommandsWithoutHandlersAndAsksTheUpdateHandlers)
{
    ASSERT_NE(tmpl->OpenDocumentFile(nullptr), nullptr);
    struct Case {
        UINT id;
        BOOL enabled;
        int check;
    };
    const Case cases[] = {
        {kViewAndMain, TRUE, 0},   // a handler, no update handler
        {kDocChildMain, FALSE, 0}, // the document's update handler disables it
        {kMainApp, TRUE, 1},       // the main frame's update handler checks it
        {kAppOnly, TRUE, 0},
        {kNobody, FALSE, 0},       // no handler anywhere
    };
    for (const Case& c : cases) {
        CCmdUIState state;
        state.m_nID = c.id;
        // TRUE asks for a command without any handler to be disabled. A fresh state is used for
        // each command, so a check mark or a disabled flag cannot carry over from the one before.
        state.DoUpdate(main, TRUE);
        EXPECT_EQ(state.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(state.m_nCheck, c.check) << c.id;
    }
}

TEST_F(CommandRoutingTest, ToolBarButtonsFollowTheUpdatePassAndSendTheirCommands)
{
    ASSERT_NE(tmpl->OpenDocumentFile(nullptr), nullptr);
    CToolBar toolBar;
    CToolBar* bar = &toolBar;
    ASSERT_TRUE(bar->Create(main));
    // The separator takes an index too, so the buttons sit at 0, 2 and 3.
    const UINT ids[] = {kViewAndMain, ID_SEPARATOR, kMainApp, kNobody};
    bar->SetButtons(ids, 4);
    // The layout comes first, since the item rectangles used for the clicks depend on it; the
    // update pass then sets the button states.
    main->RecalcLayout();
    main->UpdateCmdUI();
    EXPECT_EQ(bar->GetButtonStyle(0) & (TBBS_DISABLED | TBBS_CHECKED), 0u);
    EXPECT_EQ(bar->GetButtonStyle(1), TBBS_SEPARATOR);
    EXPECT_NE(bar->GetButtonStyle(2) & TBBS_CHECKED, 0u); // shown pressed
    EXPECT_NE(bar->GetButtonStyle(3) & TBBS_DISABLED, 0u);

    RECT r;
    bar->GetItemRect(0, &r);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The item rectangle is in the bar's client coordinates, while the simulated click takes a
    // screen position.
    bar->ClientToScreen(&at);
    Handled().clear();
    SynthClick(MouseButton::Left, at);
    EXPECT_EQ(Handled(), (std::vector<std::string>{"view"}));

    // A disabled button sends nothing.
    bar->GetItemRect(3, &r);
    at = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    bar->ClientToScreen(&at);
    Handled().clear();
    SynthClick(MouseButton::Left, at);
    EXPECT_TRUE(Handled().empty());
}

TEST_F(CommandRoutingTest, MenuItemsAreUpdatedThroughTheSameRoute)
{
    ASSERT_NE(tmpl->OpenDocumentFile(nullptr), nullptr);
    CMenu menu;
    auto popup = std::make_unique<CMenu>();
    popup->AppendMenu(MF_STRING, kViewAndMain, "视图(&V)");
    popup->AppendMenu(MF_SEPARATOR);
    popup->AppendMenu(MF_STRING, kMainApp, "主框架");
    popup->AppendMenu(MF_STRING, kNobody, "无");
    // The menu takes ownership and the local pointer is empty from here on, so the popup is
    // reached through GetSubMenu(0) below.
    menu.AppendPopup(std::move(popup), "文件(&F)");
    menu.UpdateItems(main);
    EXPECT_EQ(menu.GetMenuState(kViewAndMain, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(menu.GetMenuState(kMainApp, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(menu.GetMenuState(kNobody, MF_BYCOMMAND) & MF_GRAYED, 0u);
    CString text;
    menu.GetSubMenu(0)->GetMenuString(kViewAndMain, text, MF_BYCOMMAND);
    EXPECT_STREQ(text.GetString(), "视图(&V)");

    // A context menu chooses a command that then takes the same route.
    static UINT offered = 0;
    // Replaces the menu's interactive part with a fixed answer. The lambda captures nothing and
    // can still write to offered because that variable is static.
    const TrackPopupHandler old = SetTrackPopupHandler([](const CMenu& m, POINT, CWnd*) -> UINT {
        offered = m.GetMenuItemCount();
        return kViewAndMain;
    });
    Handled().clear();
    // With TPM_RETURNCMD the chosen id comes back as the result.
    const UINT chosen = menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 10, 10, main);
    // The earlier handler is put back before the checks, so it is restored whatever they find.
    SetTrackPopupHandler(old);
    // Three commands and the separator make four items.
    EXPECT_EQ(offered, 4u);
    EXPECT_EQ(chosen, kViewAndMain);
}

TEST_F(CommandRoutingTest, AcceleratorsTurnKeysIntoCommands)
{
    ASSERT_NE(tmpl->OpenDocumentFile(nullptr), nullptr);
    main->SetAccelerators({{FVIRTKEY | FCONTROL, 'Z', static_cast<WORD>(kViewAndMain)},
                           {FVIRTKEY, VK_F5, static_cast<WORD>(kAppOnly)}});
    CView* view = main->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    // The keys go to the window with the focus, here a view inside a child frame, while the
    // accelerator table belongs to the main frame. The test thus covers the way from one to the
    // other.
    view->SetFocus();
    struct Case {
        std::vector<UINT> held;
        UINT key;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{VK_CONTROL}, 'Z', {"view"}},
        {{}, 'Z', {}},                  // without Ctrl nothing
        {{VK_SHIFT, VK_CONTROL}, 'Z', {}}, // extra Shift does not match
        {{}, VK_F5, {"application"}},
    };
    for (const Case& c : cases) {
        // The held keys go down before the main key and come up after it, so they count as
        // modifiers for it and are released before the next case. The comparison is exact: an
        // empty list means that nothing ran.
        Handled().clear();
        for (UINT vk : c.held)
            SynthKeyDown(vk);
        SynthKeyDown(c.key);
        SynthKeyUp(c.key);
        for (UINT vk : c.held)
            SynthKeyUp(vk);
        EXPECT_EQ(Handled(), c.expected) << c.key;
    }
}

TEST_F(CommandRoutingTest, TemplateLoadsTheDocumentBeforeMakingItsFrame)
{
    RoutingDoc::viewsWhenLoaded = -1;
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    // Zero views at load time shows that the document was loaded before its frame and view
    // existed; the count of 1 below shows that they followed.
    EXPECT_EQ(RoutingDoc::viewsWhenLoaded, 0);
    EXPECT_EQ(doc->GetViewCount(), 1);
    EXPECT_EQ(tmpl->GetDocumentCount(), 1);
    EXPECT_EQ(CDocTemplate::FromDocument(doc), tmpl);
    EXPECT_EQ(main->GetActiveDocument(), doc);

    // A document that fails to load gets no frame and is gone.
    RoutingDoc::failLoading = TRUE;
    // Counted beforehand, so that a frame made for the failed document would show as a difference.
    // The document count stays at 1 because the first document is still open.
    const auto framesBefore = main->GetChildFrames().size();
    EXPECT_EQ(tmpl->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(main->GetChildFrames().size(), framesBefore);
    EXPECT_EQ(tmpl->GetDocumentCount(), 1);

    // Closing the document closes its frame.
    doc->OnCloseDocument();
    // From here on doc may no longer be used; the checks ask the template and the main frame
    // instead.
    EXPECT_EQ(tmpl->GetDocumentCount(), 0);
    EXPECT_TRUE(main->GetChildFrames().empty());
    EXPECT_EQ(main->MDIGetActive(), nullptr);
}
