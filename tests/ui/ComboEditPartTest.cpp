// The edit part of a drop-down combo box: a child window that holds the
// box's text, which an object of the program's own may take over to show
// one text and give another; the notifications it turns into the box's;
// and the least width of the dropped list.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/SyntheticInput.h"

namespace {

constexpr int kCombo = 3101;

class HostDialog : public CDialog {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Other controls share this host, such as the second edit box in the focus test. Their
        // notifications are left out so that the expected lists hold the box's codes alone.
        if (LOWORD(wParam) == kCombo)
            codes.push_back(HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    std::vector<UINT> codes;
};

// Shows texts in upper case and gives them back in lower case, so that a
// test can tell what went through the edit part's own messages.
class ShoutingEdit : public CEdit {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A null text pointer skips this branch and goes to the base class unchanged.
        if (message == WM_SETTEXT && lParam) {
            // The upper-case text is made in a copy, so the caller's string stays as it was. The
            // copy lives until the base class call returns.
            CString shown = reinterpret_cast<LPCTSTR>(lParam);
            shown.MakeUpper();
            return CEdit::WindowProc(message, wParam, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(shown)));
        }
        if (message == WM_GETTEXT) {
            // The base class fills the buffer first and returns the number of characters copied,
            // without the terminator. The loop touches just those n bytes, and since changing case
            // keeps the length, n is still the right answer.
            const LRESULT n = CEdit::WindowProc(message, wParam, lParam);
            auto* buffer = reinterpret_cast<char*>(lParam);
            for (LRESULT i = 0; i < n; ++i)
                if (buffer[i] >= 'A' && buffer[i] <= 'Z')
                    buffer[i] = static_cast<char>(buffer[i] - 'A' + 'a');
            return n;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

class ComboEditPartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.CreateDialogWindow()); }
    HostDialog host;
};

TEST_F(ComboEditPartTest, OnlyADropDownBoxHasAnEditPartAndItIsTheFirstChild)
{
    CComboBox list;
    ASSERT_TRUE(list.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(0, 0, 100, 24), &host, kCombo));
    // A drop-down list has no edit part and answers null, so code that serves both styles must
    // test the pointer.
    EXPECT_EQ(list.GetEditPart(), nullptr);
    CComboBox drop;
    ASSERT_TRUE(drop.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 30, 100, 54), &host, kCombo + 1));
    ASSERT_NE(drop.GetEditPart(), nullptr);
    EXPECT_EQ(drop.GetChild(0), drop.GetEditPart());
    EXPECT_EQ(drop.GetEditPart()->GetDlgCtrlID(), static_cast<int>(CComboBox::kEditPartId));
    EXPECT_NE(dynamic_cast<CEdit*>(drop.GetEditPart()), nullptr);
}

TEST_F(ComboEditPartTest, TheBoxTextIsTheEditPartTextBothWays)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 0, 100, 24), &host, kCombo));
    combo.AddString("alpha");
    combo.AddString("beta");
    CWnd* edit = combo.GetEditPart();
    CString text;

    // Selecting an item writes its text into the edit part.
    combo.SetCurSel(1);
    edit->GetWindowText(text);
    EXPECT_EQ(text, CString("beta"));
    combo.SetWindowText("free");
    edit->GetWindowText(text);
    EXPECT_EQ(text, CString("free"));
    EXPECT_EQ(combo.GetWindowTextLength(), 4);
    // Writes to the part behind the box's back. The box still reports the new text, so it reads
    // from the part and does not rely on a copy of its own.
    edit->SetWindowText("direct");
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("direct"));
    // Index -1 removes the selection and empties the text with it.
    combo.SetCurSel(-1);
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString(""));
    combo.SetWindowText("kept");
    // Clearing the list also clears the text, even one that was set freely and matched no item.
    combo.ResetContent();
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString(""));
}

TEST_F(ComboEditPartTest, AnObjectThatTakesTheEditPartOverDecidesWhatIsShownAndRead)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 0, 100, 24), &host, kCombo));
    combo.AddString("Mixed");
    ShoutingEdit shouting;
    CWnd* original = combo.GetEditPart();
    // The window moves from the old object to the new one: the old object's handle becomes null
    // and the box now returns the new object. A pointer to the edit part fetched earlier is
    // therefore stale after this call.
    ASSERT_TRUE(SubclassControl(original, &shouting));
    EXPECT_EQ(original->m_hWnd, nullptr);
    EXPECT_EQ(combo.GetEditPart(), &shouting);
    EXPECT_FALSE(SubclassControl(original, &shouting)) << "the old object has no window";

    // The box sets "Mixed" through the part's window procedure, where the new object turns it into
    // "MIXED" before it is stored.
    combo.SetCurSel(0);
    char shown[16] = {};
    // Calls the base class directly and so goes round the override of WM_GETTEXT; this reads the
    // text as stored, not the lower-case form the override gives.
    shouting.CEdit::DefWindowProc(WM_GETTEXT, sizeof(shown), reinterpret_cast<LPARAM>(shown));
    EXPECT_STREQ(shown, "MIXED");
    CString read;
    combo.GetWindowText(read);
    EXPECT_EQ(read, CString("mixed"));
    // Four bytes leave room for three characters and the terminator, so "mixed" becomes "mix" and
    // the result is 3. The buffer starts filled with 'x', so the string compare would fail if no
    // terminator were written.
    std::vector<char> buffer(4, 'x');
    EXPECT_EQ(combo.SendMessage(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())), 3);
    EXPECT_STREQ(buffer.data(), "mix") << "cut to the buffer, terminated";
}

TEST_F(ComboEditPartTest, ABoxTakenOverKeepsItsEditPartWhichNowTalksToTheNewObject)
{
    CComboBox made;
    ASSERT_TRUE(made.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 0, 100, 24), &host, kCombo));
    CComboBox bound;
    // Here the box itself changes objects. Its edit part must survive and name the new object as
    // its parent, or typing would be reported to an object without a window.
    ASSERT_TRUE(SubclassControl(&made, &bound));
    ASSERT_NE(bound.GetEditPart(), nullptr);
    EXPECT_EQ(bound.GetEditPart()->GetParent(), &bound);
    bound.AddString("alpha");
    bound.SetCurSel(0);
    CString text;
    bound.GetWindowText(text);
    EXPECT_EQ(text, CString("alpha"));
    host.codes.clear();
    // Typing has to reach the new object for both results below: the host gets one notification
    // and the new object's selection is cleared.
    bound.TypeText("typed");
    EXPECT_EQ(host.codes, std::vector<UINT>{CBN_EDITCHANGE});
    EXPECT_EQ(bound.GetCurSel(), CB_ERR);
}

TEST_F(ComboEditPartTest, TypingInTheEditPartTellsTheParentAndCodeDoesNot)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 0, 100, 24), &host, kCombo));
    combo.AddString("a");
    combo.SetCurSel(0);
    host.codes.clear();
    combo.SetWindowText("by code");
    // Selects the item again, so that the typing below has a selection to clear.
    combo.SetCurSel(0);
    EXPECT_TRUE(host.codes.empty());
    EXPECT_EQ(combo.GetCurSel(), 0);

    // Types into the part itself and not through the box. The box learns of it from the part's own
    // notification and passes that on to its parent under the box's id and code.
    static_cast<CEdit*>(combo.GetEditPart())->TypeText("typed");
    EXPECT_EQ(host.codes, std::vector<UINT>{CBN_EDITCHANGE});
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("typed"));
}

TEST_F(ComboEditPartTest, FocusGivenToTheBoxGoesToItsEditPartAndIsReportedOnce)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 0, 100, 24), &host, kCombo));
    CEdit other;
    ASSERT_TRUE(other.Create(WS_VISIBLE, CRect(0, 30, 100, 54), &host, kCombo + 1));
    // Another control takes the focus first, so that the box really gains it afterwards.
    other.SetFocus();
    host.codes.clear();
    combo.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), combo.GetEditPart());
    // The focus is asked for on the box and ends in its part, yet the parent must hear of one
    // gain, not one for each window.
    EXPECT_EQ(host.codes, std::vector<UINT>{CBN_SETFOCUS});
    other.SetFocus();
    EXPECT_EQ(host.codes, (std::vector<UINT>{CBN_SETFOCUS, CBN_KILLFOCUS}));
}

TEST_F(ComboEditPartTest, DroppedWidthIsNeverNarrowerThanTheBox)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 0, 120, 24), &host, kCombo));
    EXPECT_EQ(combo.GetDroppedWidth(), 120);
    EXPECT_EQ(combo.SetDroppedWidth(208), 208);
    EXPECT_EQ(combo.GetDroppedWidth(), 208);
    // 60 is less than the box's 120, so the width read back is 120: the larger of the requested
    // width and the box's own.
    combo.SetDroppedWidth(60);
    EXPECT_EQ(combo.GetDroppedWidth(), 120);
}

// Tab from one control to the next in template order, past what cannot take
// the focus, from inside a combo box's edit part too.
TEST(DialogPressTab, VisitsTabStopsInTemplateOrderPastStaticsHiddenAndDisabled)
{
    using namespace dlg;
    ASSERT_TRUE(AfxRegisterDialogTemplate(3190, Dialog("tab", {
        Label("a").At(0, 0), Edit(3191).At(0, 1),
        Combo(3192, CBS_DROPDOWN).At(1, 1),
        Edit(3193).At(2, 1).Hidden(),
        Edit(3194).At(3, 1).Disabled(),
        Check(3195, "c").At(4, 1),
        ButtonRow(),
    })));
    CDialog dialog(3190);
    ASSERT_TRUE(dialog.CreateDialogWindow());
    dialog.ShowWindow(SW_SHOW);
    dialog.GetDlgItem(3191)->SetFocus();
    // From 3191 the focus goes to 3192, skips the hidden 3193 and the disabled 3194, takes 3195
    // and the two buttons, and then wraps to 3191. The label never appears.
    const int expected[] = {3192, 3195, IDOK, IDCANCEL, 3191};
    for (int id : expected) {
        dialog.PressTab();
        CWnd* focus = CWnd::GetFocus();
        // A combo box's focus sits in its edit part.
        if (focus && focus->GetParent() != &dialog)
            focus = focus->GetParent();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->GetDlgCtrlID(), id);
    }
    // TRUE steps backwards. The loop ended on 3191, the first stop, so this wraps to the last one,
    // Cancel.
    dialog.PressTab(TRUE);
    EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDCANCEL);
    // The Tab key itself does the same.
    dialog.GetDlgItem(3195)->SetFocus();
    // Sends the key through simulated input instead of calling PressTab; from 3195 the next stop
    // is OK.
    SynthKeyDown(VK_TAB);
    SynthKeyUp(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), IDOK);
}

} // namespace
