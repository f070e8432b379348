// Modal dialogs run by a script instead of a user: controls set by id,
// buttons and keys pressed, and what the dialog hands back to its caller.

#include <gtest/gtest.h>

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

// Runs modal dialogs without a user. A test queues lambdas on a runner before calling DoModal, and
// DoModal runs the next one, which types, clicks and checks while the dialog is open. What is
// typed passes through data exchange into a member of the dialog and reaches the caller's int only
// when OK succeeds. The tests therefore compare that int, the result of DoModal and the message
// boxes that the fixture recorded.
constexpr UINT kCountDialog = 9201;
constexpr int kCountEdit = 1001;
constexpr int kApply = 1010;

// Writes its number back in OnOK, as the editing dialogs do.
class CountDialog : public CDialog {
public:
    // The target is kept as a reference, so the caller's int must outlive the dialog. m_count
    // starts as a copy of it, which gives the edit its first text.
    explicit CountDialog(int& target) : CDialog(kCountDialog), m_target(target), m_count(target) {}

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kCountEdit, m_count);
        // The range check has to follow the exchange of the same control, because a failure sends
        // the focus back to the control exchanged last. Both ends are allowed: 1 and 99 pass, 500
        // fails.
        DDV_MinMaxInt(pDX, m_count, 1, 99);
    }
    void OnOK() override
    {
        // On a failed check m_count may already hold the rejected number. Returning here leaves
        // the caller's int alone and skips the base OnOK, so the dialog stays open.
        if (!UpdateData(TRUE))
            return;
        m_target = m_count;
        CDialog::OnOK();
    }
    BOOL OnInitDialog() override
    {
        ++initCount;
        // The base call loads the controls from the members; without it the edit would not show
        // the starting number.
        return CDialog::OnInitDialog();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Only a click on this button is consumed. Everything else must reach the base class,
        // which turns the OK and Cancel buttons into OnOK and OnCancel.
        if (LOWORD(wParam) == kApply && HIWORD(wParam) == BN_CLICKED) {
            ++applied;
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    int initCount = 0;
    int applied = 0;

private:
    int& m_target;
    int m_count;
};

// The lambda runs during static initialisation, so the template is registered before a test asks
// for its id. The bool exists only to make that call happen.
[[maybe_unused]] const bool kCountRegistered = [] {
    using namespace dlg;
    return AfxRegisterDialogTemplate(kCountDialog, Dialog("数量",
                                                               {
                                                                   Label("数量:").At(0, 0),
                                                                   Edit(kCountEdit).At(0, 1).Span(1, 2),
                                                                   ButtonRow({OkButton(), CancelButton(),
                                                                              Button(kApply, "应用")}),
                                                               }));
}();

class ScriptedDialogTest : public ::testing::Test {
protected:
    // Lives for the whole test, so the box raised by a failed check is recorded instead of waiting
    // for a user.
    ScriptedMessageBox boxes;
};

TEST_F(ScriptedDialogTest, OkWritesTheEditedNumberBackCancelWritesNothing)
{
    // Scripts are used up in the order they were added: the first DoModal below gets the first
    // lambda, the second gets the other.
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(kCountEdit), CString("3")); // loaded at OnInitDialog
        d.TypeInto(kCountEdit, "5");
        d.ClickButton(IDOK);
    });
    runner.Then([](CDialog& d) {
        d.TypeInto(kCountEdit, "7");
        d.ClickButton(IDCANCEL);
    });

    int value = 3;
    {
        CountDialog dlg(value);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.initCount, 1);
        EXPECT_FALSE(dlg.m_hWnd); // the window is gone after DoModal
    }
    EXPECT_EQ(value, 5);
    {
        CountDialog dlg(value);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // 7 was typed into the second dialog, but Cancel never runs OnOK, so the 5 from the first one
    // stands.
    EXPECT_EQ(value, 5);
    EXPECT_EQ(runner.GetShown(), (std::vector<UINT>{kCountDialog, kCountDialog}));
    EXPECT_TRUE(boxes.GetShown().empty());
}

TEST_F(ScriptedDialogTest, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        d.TypeInto(kCountEdit, "8");
        // Synthesized keys go to the focused window, so the focus is checked before Enter is sent.
        // A failing ASSERT leaves only this lambda, not the test.
        ASSERT_EQ(CWnd::GetFocus(), d.GetDlgItem(kCountEdit));
        SynthKeyDown(VK_RETURN); // through the dialog's key filter
        SynthKeyUp(VK_RETURN);
    });
    runner.Then([](CDialog& d) {
        d.TypeInto(kCountEdit, "9");
        SynthKeyDown(VK_ESCAPE);
        SynthKeyUp(VK_ESCAPE);
    });
    int value = 1;
    CountDialog first(value);
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(value, 8);
    CountDialog second(value);
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(value, 8);
}

TEST_F(ScriptedDialogTest, EnterOnAFocusedPushButtonPressesThatButtonNotTheDefault)
{
    CScriptedDialogRunner runner;
    // The counter can never be -1, so a script that did not run fails the check at the end.
    int applied = -1;
    runner.Then([&](CDialog& d) {
        d.GetDlgItem(kApply)->SetFocus();
        d.PressEnter();
        // The starting value 2 is valid, so the dialog would be ending by now if Enter had pressed
        // OK.
        EXPECT_FALSE(d.IsEnding());
        applied = static_cast<CountDialog&>(d).applied;
        d.PressEscape();
    });
    int value = 2;
    CountDialog dlg(value);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(applied, 1);
}

TEST_F(ScriptedDialogTest, AFailedCheckKeepsTheDialogOpenUntilTheUserCorrectsIt)
{
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        d.TypeInto(kCountEdit, "500");
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.IsEnding());
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(kCountEdit));
        d.TypeInto(kCountEdit, "50");
        d.ClickButton(IDOK);
    });
    int value = 2;
    CountDialog dlg(value);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(value, 50);
    // Only the first OK, with 500, raised a box; 50 passed the check silently.
    EXPECT_EQ(boxes.GetShown().size(), 1u);
}

TEST_F(ScriptedDialogTest, CloseBoxGoesToOnCancelAndADisabledOkIgnoresEnter)
{
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) {
        d.GetDlgItem(IDOK)->EnableWindow(FALSE);
        // 4 is within the range, so the disabled button is the only thing that keeps Enter and the
        // click from closing the dialog.
        d.TypeInto(kCountEdit, "4");
        d.PressEnter();
        EXPECT_FALSE(d.ClickButton(IDOK));
        EXPECT_FALSE(d.IsEnding());
        d.SendMessage(WM_CLOSE);
    });
    int value = 2;
    CountDialog dlg(value);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(value, 2);
}

TEST_F(ScriptedDialogTest, ADialogWithNoScriptLeftIsCancelledAndOneLeftOpenCountsAsCancelled)
{
    // One script serves two dialogs: the first returns without closing its dialog, and the second
    // finds no script left. Neither reaches OnOK, so the typed 6 is dropped.
    CScriptedDialogRunner runner;
    runner.Then([](CDialog& d) { d.TypeInto(kCountEdit, "6"); }); // never closes
    int value = 2;
    CountDialog leftOpen(value);
    EXPECT_EQ(leftOpen.DoModal(), IDCANCEL);
    CountDialog unscripted(value);
    EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
    EXPECT_EQ(value, 2);
}

TEST_F(ScriptedDialogTest, ControlsAreShownHiddenEnabledAndMovedById)
{
    int value = 2;
    CountDialog dlg(value);
    // Creates the window and its controls without a modal loop, so no runner is needed.
    ASSERT_TRUE(dlg.CreateDialogWindow());
    CWnd* edit = dlg.GetDlgItem(kCountEdit);
    ASSERT_NE(edit, nullptr);
    edit->ShowWindow(SW_HIDE);
    EXPECT_EQ(edit->GetStyle() & WS_VISIBLE, 0u);
    edit->ShowWindow(SW_SHOW);
    dlg.GetDlgItem(IDOK)->EnableWindow(FALSE);
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    edit->MoveWindow(5, 6, 70, 20);
    CRect r;
    edit->GetClientRect(&r);
    EXPECT_EQ(r.Width(), 70);
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
}

TEST_F(ScriptedDialogTest, ADialogOpenedOverAViewDisablesItsWindowButNotItself)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &top, 1));
    // Both states are captured while the dialog is up, because the top window is enabled again
    // once DoModal returns.
    bool topDisabled = false;
    bool okEnabled = false;
    CScriptedDialogRunner runner;
    runner.Then([&](CDialog& d) {
        topDisabled = !top.IsWindowEnabled();
        okEnabled = d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
        d.ClickButton(IDOK);
    });
    // The owner passed in is a child window, yet it is the top-level window above it that gets
    // disabled.
    CDialog dlg(kCountDialog, &view);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(topDisabled);
    EXPECT_TRUE(okEnabled) << "the owner's state is not the dialog's";
    EXPECT_TRUE(top.IsWindowEnabled());
    top.DestroyWindow();
}

} // namespace
