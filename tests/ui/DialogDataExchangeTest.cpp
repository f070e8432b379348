// Data exchange between a dialog's members and its controls: parsing,
// range checks with their one message, the focus left on the failing
// field, and the button, radio, combo and date fields.

#include <gtest/gtest.h>

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

// Drives a dialog's data exchange in both directions: UpdateData(FALSE) copies members into
// controls, UpdateData(TRUE) parses the controls, checks them and writes the members. One
// DoDataExchange list serves both directions, over controls built from a template registered
// during static initialization. The fixture creates the window, fills the combo and loads once, so
// a test begins with controls matching the members, and messages are collected in a scripted box.
// A second, smaller dialog binds a combo object of its own to a template control.
constexpr UINT kFieldsDialog = 9301;
constexpr int kCount = 1001;
constexpr int kRatio = 1002;
constexpr int kName = 1003;
constexpr int kCheck = 1004;
constexpr int kRadioA = 1005;
constexpr int kRadioB = 1006;
constexpr int kRadioC = 1007;
constexpr int kCombo = 1008;
constexpr int kDate = 1009;
constexpr int kAfter = 1010;

class FieldsDialog : public CDialog {
public:
    FieldsDialog() : CDialog(kFieldsDialog) {}

    // Runs for loading and saving alike. Each DDV call directly follows the DDX call for the same
    // member, since it checks the value just read; a failure ends the pass, so the order here
    // decides which members are already updated.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kCount, count);
        // Both limits are allowed: the tests save 256 and have 300 refused.
        DDV_MinMaxInt(pDX, count, 1, 256);
        DDX_Text(pDX, kRatio, ratio);
        DDV_MinMaxDouble(pDX, ratio, 0.0, 1.0);
        DDX_Text(pDX, kName, name);
        // Loading also sets the edit's own text limit to 8, besides the length check made on
        // saving.
        DDV_MaxChars(pDX, name, 8);
        DDX_Check(pDX, kCheck, checked);
        // Takes only the first button of the group; the member holds a zero-based position, so 2
        // means kRadioC and -1 means none checked.
        DDX_Radio(pDX, kRadioA, radio);
        DDX_CBIndex(pDX, kCombo, comboIndex);
        DDX_DateTimeCtrl(pDX, kDate, date);
        // Last in the list, so it is read only when every field above has passed.
        DDX_Text(pDX, kAfter, after);
    }

    // The loading test compares the controls with these defaults as literal text, so the two must
    // change together.
    int count = 10;
    double ratio = 0.5;
    CString name = "abc";
    int checked = 1;
    int radio = 2;
    int comboIndex = 1;
    COleDateTime date{2024, 3, 9, 0, 0, 0};
    int after = 7;
};

// The lambda keeps the using directive local; the bool exists only so that its initializer
// registers the template.
[[maybe_unused]] const bool kFieldsRegistered = [] {
    using namespace dlg;
    return AfxRegisterDialogTemplate(kFieldsDialog, Dialog("fields",
                                                                {
                                                                    Edit(kCount).At(0, 0),
                                                                    Edit(kRatio).At(1, 0),
                                                                    Edit(kName).At(2, 0),
                                                                    Check(kCheck, "").At(3, 0),
                                                                    Radio(kRadioA, "").At(4, 0),
                                                                    Radio(kRadioB, "").At(5, 0),
                                                                    Radio(kRadioC, "").At(6, 0),
                                                                    Combo(kCombo).At(7, 0),
                                                                    Date(kDate).At(8, 0),
                                                                    Edit(kAfter).At(9, 0),
                                                                }));
}();

class DialogDataExchangeTest : public ::testing::Test {
protected:
    // The order matters: controls exist only after creation, and the combo needs its strings
    // before loading can select index 1. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dlg.CreateDialogWindow());
        auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(kCombo));
        ASSERT_NE(combo, nullptr);
        for (const char* s : {"零", "一", "二"})
            combo->AddString(s);
        ASSERT_TRUE(dlg.UpdateData(FALSE));
    }

    FieldsDialog dlg;
    ScriptedMessageBox boxes;
};

TEST_F(DialogDataExchangeTest, LoadingShowsEveryMemberInItsControl)
{
    EXPECT_EQ(dlg.GetDlgItemText(kCount), CString("10"));
    EXPECT_EQ(dlg.GetDlgItemText(kRatio), CString("0.5"));
    EXPECT_EQ(dlg.GetDlgItemText(kName), CString("abc"));
    EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), 1u);
    EXPECT_EQ(dlg.GetCheckedRadioButton(kRadioA, kRadioC), kRadioC);
    EXPECT_EQ(dynamic_cast<CComboBox*>(dlg.GetDlgItem(kCombo))->GetCurSel(), 1);
    EXPECT_EQ(dynamic_cast<CDateTimeCtrl*>(dlg.GetDlgItem(kDate))->GetDisplayText(), CString("2024-03-09"));
    // No text shows this limit; it comes from DDV_MaxChars during the load.
    EXPECT_EQ(dynamic_cast<CEdit*>(dlg.GetDlgItem(kName))->GetLimitText(), 8);
}

TEST_F(DialogDataExchangeTest, OutOfRangeNumberFailsOnceAndLeavesTheFocusOnItsEdit)
{
    // A valid number, so the member staying at 7 shows that the field was never reached, not that
    // its text was refused.
    dlg.TypeInto(kAfter, "99");
    dlg.GetDlgItem(kAfter)->SetFocus();
    dlg.TypeInto(kCount, "300");
    // Moves the focus off the count edit, so finding it there afterwards proves that the failed
    // exchange put it back.
    dlg.GetDlgItem(kName)->SetFocus();
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(boxes.GetShown().size(), 1u);
    CString expected;
    expected.Format(DataExchangeText::kRangeInt, 1, 256);
    EXPECT_EQ(boxes.GetShown()[0].text, expected);
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(kCount));
    EXPECT_EQ(dlg.after, 7); // fields after the failing one keep their values
}

TEST_F(DialogDataExchangeTest, EachFieldRefusesWhatItCannotHold)
{
    // The same text can fail differently: "1.5" does not parse as a whole number, but parses as a
    // ratio and then exceeds 1. Digits too large for an int give the parse message, not the range
    // one.
    const struct {
        const char* name;
        int control;
        const char* text;
        CString message;
    } cases[] = {
        {"letters in a whole number", kCount, "12a", DataExchangeText::kParseInt},
        {"empty whole number", kCount, "", DataExchangeText::kParseInt},
        {"fraction in a whole number", kCount, "1.5", DataExchangeText::kParseInt},
        {"whole number past int", kCount, "99999999999", DataExchangeText::kParseInt},
        {"not a number", kRatio, "half", DataExchangeText::kParseReal},
        {"number above range", kRatio, "1.5", [] {
             CString s;
             // The limits go in as text, so 0.0 and 1.0 are expected to read "0" and "1".
             s.Format(DataExchangeText::kRangeReal, "0", "1");
             return s;
         }()},
        {"text too long", kName, "123456789", [] {
             CString s;
             s.Format(DataExchangeText::kMaxChars, 8);
             return s;
         }()},
    };
    for (const auto& c : cases) {
        // A field read before its check failed keeps what it read, so every
        // case starts from valid members.
        dlg.count = 10;
        dlg.ratio = 0.5;
        dlg.name = "abc";
        // Reloading also replaces the bad text of the previous case; a leftover "12a" in the count
        // edit would fail before the ratio was read.
        ASSERT_TRUE(dlg.UpdateData(FALSE)) << c.name;
        // Sets the text directly, so nine characters get past the edit's limit of 8, which governs
        // typing.
        dlg.SetDlgItemText(c.control, c.text);
        // Messages pile up across the cases, so each one checks for growth by exactly one.
        const std::size_t before = boxes.GetShown().size();
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.name;
        ASSERT_EQ(boxes.GetShown().size(), before + 1) << c.name;
        EXPECT_EQ(boxes.GetShown().back().text, c.message) << c.name;
        EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(c.control)) << c.name;
    }
}

TEST_F(DialogDataExchangeTest, SavingReadsEveryControlBack)
{
    // Surrounding blanks are accepted, and 256 is the top of the range.
    dlg.SetDlgItemText(kCount, " 256 ");
    dlg.SetDlgItemText(kRatio, "0.25");
    dlg.SetDlgItemText(kName, "工程");
    // The box was loaded checked, so one click clears it and 0 is saved.
    dynamic_cast<CButton*>(dlg.GetDlgItem(kCheck))->Click();
    dynamic_cast<CButton*>(dlg.GetDlgItem(kRadioA))->Click();
    dlg.ChooseItem(kCombo, 2);
    dynamic_cast<CDateTimeCtrl*>(dlg.GetDlgItem(kDate))->ChooseTime(COleDateTime(2025, 1, 2, 0, 0, 0));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.count, 256);
    EXPECT_DOUBLE_EQ(dlg.ratio, 0.25);
    EXPECT_EQ(dlg.name, CString("工程"));
    EXPECT_EQ(dlg.checked, 0);
    EXPECT_EQ(dlg.radio, 0);
    EXPECT_EQ(dlg.GetCheckedRadioButton(kRadioA, kRadioC), kRadioA); // the group stays exclusive
    EXPECT_EQ(dlg.comboIndex, 2);
    EXPECT_EQ(dlg.date, COleDateTime(2025, 1, 2, 0, 0, 0));
    EXPECT_TRUE(boxes.GetShown().empty());
}

TEST_F(DialogDataExchangeTest, RadioGroupWithNothingCheckedSavesMinusOne)
{
    dlg.radio = -1;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.GetCheckedRadioButton(kRadioA, kRadioC), 0);
    // A value no button in the group stands for, so the -1 read below must come from the save.
    dlg.radio = 5;
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.radio, -1);
}

TEST_F(DialogDataExchangeTest, DoublesRoundTripWithFullPrecision)
{
    // Needs 13 significant digits; six-digit formatting would show 0.123457 and lose the rest.
    dlg.ratio = 0.1234567890123;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.GetDlgItemText(kRatio), CString("0.1234567890123"));
    // Clears the member so that the final value can only come from the control's text.
    dlg.ratio = 0;
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(dlg.ratio, 0.1234567890123);
}

// A control object of the dialog's own bound to the template's control.
class TrackingCombo : public CComboBox {};

constexpr UINT kBindDialog = 9302;

// CBS_SORT matters to the binding test, which adds strings out of order.
[[maybe_unused]] const bool kBindRegistered =
    AfxRegisterDialogTemplate(kBindDialog, dlg::Dialog("", {dlg::Combo(kCombo, CBS_DROPDOWNLIST | CBS_SORT).At(0, 0)}));

class BindingDialog : public CDialog {
public:
    BindingDialog() : CDialog(kBindDialog) {}
    // Ties the member object to the existing window instead of copying a value; repeated exchanges
    // must leave the binding as it is.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kCombo, combo); }
    TrackingCombo combo;
};

TEST(DialogControlBinding, DdxControlMakesTheMemberTheTemplatesControl)
{
    BindingDialog dlg;
    ASSERT_TRUE(dlg.CreateDialogWindow());
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    ASSERT_TRUE(dlg.combo.m_hWnd);
    // Lookup by id and by handle must both give the member's own address, not another wrapper for
    // the same window.
    EXPECT_EQ(dlg.GetDlgItem(kCombo), &dlg.combo);
    EXPECT_EQ(CWnd::FromHandle(dlg.combo.m_hWnd), &dlg.combo);
    // Added as "b", "a" but read back with "a" at index 0, so the member works on the template's
    // sorted control.
    dlg.combo.AddString("b");
    dlg.combo.AddString("a");
    CString first;
    dlg.combo.GetLBText(0, first);
    EXPECT_EQ(first, CString("a"));
    ASSERT_TRUE(dlg.UpdateData(FALSE)); // binding twice changes nothing
    EXPECT_EQ(dlg.GetDlgItem(kCombo), &dlg.combo);
    // Destroying the dialog must also clear the handle in the member, which outlives the window.
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.combo.m_hWnd);
}

} // namespace
