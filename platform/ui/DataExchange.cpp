/*
 * Carries values between dialog members and controls: the DDX functions name their control to the
 * CDataExchange first, then read or write it according to m_bSaveAndValidate, numbers passing
 * through shared templates and strict parsers. The DDV functions judge the value handed to them,
 * not the control, so each call belongs directly after the DDX call for the same field; otherwise
 * a refusal would point at another control. Refusals of both kinds end in FailWith, which does not
 * return. DDX_Control stands apart: it binds an object to a window and moves no value.
 */
#include "platform/ui/DataExchange.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>

#include "platform/core/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace DataExchangeText {
const char* const kParseInt = "请输入一个整数。";
const char* const kParseReal = "请输入一个数字。";
// Format takes these arguments unchecked, so a reworded text must keep the placeholders' types and
// their order, lower limit first.
const char* const kRangeInt = "请输入一个介于 %d 和 %d 之间的整数。";
const char* const kRangeUInt = "请输入一个介于 %u 和 %u 之间的整数。";
const char* const kRangeReal = "请输入一个介于 %s 和 %s 之间的数字。";
const char* const kMaxChars = "请输入不超过 %d 个字符。";
} // namespace DataExchangeText

namespace {

// A missing control gives the empty string, which both number parsers refuse.
CString ControlText(CDataExchange* pDX, int nIDC)
{
    CString s;
    if (CWnd* w = pDX->m_pDlgWnd->GetDlgItem(nIDC))
        w->GetWindowText(s);
    return s;
}

void SetControlText(CDataExchange* pDX, int nIDC, const CString& text)
{
    if (CWnd* w = pDX->m_pDlgWnd->GetDlgItem(nIDC))
        w->SetWindowText(text);
}

// The message comes first because Fail never comes back; callers rely on that and have no return
// after this call.
[[noreturn]] void FailWith(CDataExchange* pDX, const CString& message)
{
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Blanks around the number are allowed, anything else is not.
bool ParseLong(const CString& text, long long& value)
{
    CString s = text;
    s.Trim();
    // Without this test strtoll would answer 0 with end on the terminator, and a blank field would
    // pass as 0.
    if (s.IsEmpty())
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(s, &end, 10);
    // end must have reached the terminator: "12a" stops at the a and "12.5" at the point, so both
    // are refused.
    return errno == 0 && end && *end == '\0';
}

// Same steps as ParseLong, but strtod also takes exponents, so "1e3" gives 1000, and it expects
// the decimal point of the current C locale.
bool ParseDouble(const CString& text, double& value)
{
    CString s = text;
    s.Trim();
    if (s.IsEmpty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(s, &end);
    return errno == 0 && end && *end == '\0';
}

template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, bool isSigned)
{
    // Must precede the parsing, since Fail puts the focus on the control prepared last.
    pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Parsed into a wide local first, so the member keeps its old value when the text is
        // refused.
        long long v = 0;
        if (!ParseLong(ControlText(pDX, nIDC), v) || v < lo || v > hi || (!isSigned && v < 0))
            FailWith(pDX, DataExchangeText::kParseInt);
        value = static_cast<T>(v);
    } else {
        // Widening lets one format pair serve the integer types; a BYTE of 65 is written as "65",
        // not as a letter.
        CString s;
        if (isSigned)
            s.Format("%lld", static_cast<long long>(value));
        else
            s.Format("%llu", static_cast<unsigned long long>(value));
        SetControlText(pDX, nIDC, s);
    }
}

template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(ControlText(pDX, nIDC), v))
            FailWith(pDX, DataExchangeText::kParseReal);
        value = static_cast<T>(v);
    } else {
        CString s;
        // digits counts significant digits. A float 0.1 widened to double prints as
        // 0.100000001490116 with 15 digits but as 0.1 with the 6 of FLT_DIG.
        s.Format("%.*g", digits, static_cast<double>(value));
        SetControlText(pDX, nIDC, s);
    }
}

CString FormatReal(double v, int digits)
{
    CString s;
    s.Format("%.*g", digits, v);
    return s;
}

// The selection index moves the same way for combo and list boxes.
template <class Ctrl>
void ExchangeCurSel(CDataExchange* pDX, int nIDC, int& index)
{
    // The cast gives null for a missing control or one of another class; the index and the control
    // then stay as they are.
    auto* c = dynamic_cast<Ctrl*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

// A combo box's text is its selected item, or the edit text when nothing is selected.
void ReadComboText(CComboBox& c, CString& value)
{
    const int sel = c.GetCurSel();
    if (sel >= 0)
        c.GetLBText(sel, value);
    else
        c.GetWindowText(value);
}

} // namespace

// The limits passed are those of the member's type, so the cast in TextInteger loses nothing: for
// a BYTE, 255 is stored, while 256 is refused with the kParseInt message, not a range message.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextInteger(pDX, nIDC, value, INT_MIN, INT_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextInteger(pDX, nIDC, value, 0, UINT_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { TextInteger(pDX, nIDC, value, 0, UCHAR_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextReal(pDX, nIDC, value, DBL_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { TextReal(pDX, nIDC, value, FLT_DIG); }

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(pDX, nIDC);
    else
        SetControlText(pDX, nIDC, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* b = dynamic_cast<CButton*>(pDX->PrepareCtrl(nIDC));
    if (!b)
        return;
    if (pDX->m_bSaveAndValidate)
        value = b->GetCheck();
    else
        b->SetCheck(value);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* first = pDX->PrepareCtrl(nIDC);
    CWnd* parent = pDX->m_pDlgWnd;
    if (!first)
        return;
    // The group is walked in child order from the first button's position; if that is not found,
    // start stays -1 and the loop does not run.
    int start = -1;
    for (int i = 0; i < parent->GetChildCount(); ++i)
        if (parent->GetChild(i) == first)
            start = i;
    // -1 also marks "none found yet" in the loop below, so it must be set before the walk.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (int i = start; i >= 0 && i < parent->GetChildCount(); ++i) {
        CWnd* w = parent->GetChild(i);
        // The first button is exempt because it may carry WS_GROUP itself. The test precedes the
        // class check, so a later control of any class with that style ends the group.
        if (i > start && (w->GetStyle() & WS_GROUP))
            break;
        auto* b = dynamic_cast<CButton*>(w);
        // Other controls inside the group are passed over without counting: with radio, label,
        // radio, the second radio has index 1.
        if (!b || (b->GetButtonStyle() != BS_RADIOBUTTON && b->GetButtonStyle() != BS_AUTORADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (b->GetCheck() == BST_CHECKED && value == -1)
                value = index;
        } else {
            // Each radio button is written, so loading -1 clears the whole group.
            b->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeCurSel<CComboBox>(pDX, nIDC, index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        // SelectString matches a prefix: loading "10" picks "100" if that item comes first, and a
        // later save reads back "100". DDX_CBStringExact avoids this by matching whole texts.
        ReadComboText(*c, value);
    } else if (c->SelectString(-1, value) == CB_ERR) {
        // A failed search leaves the old selection, and ReadComboText prefers a selected item to
        // the window text, so without this the next save would return the old item.
        c->SetCurSel(-1);
        c->SetWindowText(value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* c = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        ReadComboText(*c, value);
        return;
    }
    const int i = c->FindStringExact(-1, value);
    if (i == CB_ERR) {
        c->SetCurSel(-1);
        c->SetWindowText(value);
    } else {
        c->SetCurSel(i);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeCurSel<CListBox>(pDX, nIDC, index);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value)
{
    auto* d = dynamic_cast<CDateTimeCtrl*>(pDX->PrepareCtrl(nIDC));
    if (!d)
        return;
    if (pDX->m_bSaveAndValidate)
        d->GetTime(value);
    else
        d->SetTime(value);
}

// Ignores the direction; the first exchange binds, and later ones find the handle set and return.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return; // bound already
    pDX->m_pDlgWnd->SubclassDlgItem(static_cast<UINT>(nIDC), &rControl);
}

// Range checks act when saving only, on the field prepared last.

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Both limits are themselves allowed.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString s;
    s.Format(DataExchangeText::kRangeInt, minVal, maxVal);
    FailWith(pDX, s);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString s;
    s.Format(DataExchangeText::kRangeInt, static_cast<int>(minVal), static_cast<int>(maxVal));
    FailWith(pDX, s);
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    DDV_MinMaxInt(pDX, value, minVal, maxVal);
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    // Widening to UINT keeps the value and lets the message print numbers through %u.
    DDV_MinMaxUInt(pDX, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString s;
    s.Format(DataExchangeText::kRangeUInt, minVal, maxVal);
    FailWith(pDX, s);
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString s;
    // The casts are needed because %s takes a plain char pointer; the temporary strings live until
    // the whole statement ends, so the pointers hold during Format.
    s.Format(DataExchangeText::kRangeReal, static_cast<const char*>(FormatReal(minVal, DBL_DIG)),
             static_cast<const char*>(FormatReal(maxVal, DBL_DIG)));
    FailWith(pDX, s);
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString s;
    // FLT_DIG matches what DDX_Text shows for a float, so a limit of 0.1 reads "0.1" in the
    // message.
    s.Format(DataExchangeText::kRangeReal, static_cast<const char*>(FormatReal(minVal, FLT_DIG)),
             static_cast<const char*>(FormatReal(maxVal, FLT_DIG)));
    FailWith(pDX, s);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // Finds the edit through the id prepared last; a control of another class gets no typing
        // limit and is checked only when saving.
        if (auto* e = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)))
            e->LimitText(nChars);
        return;
    }
    if (value.GetLength() <= nChars)
        return;
    CString s;
    s.Format(DataExchangeText::kMaxChars, nChars);
    FailWith(pDX, s);
}
