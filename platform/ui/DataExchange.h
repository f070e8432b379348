#pragma once
// Data exchange between a dialog's members and its controls, and the range
// checks that go with it. Loading (m_bSaveAndValidate FALSE) writes the
// members into the controls; saving reads the controls back, and a field
// that cannot be read or is out of range shows its message once, puts the
// focus on its control and ends the exchange (Fail), so UpdateData returns
// FALSE and the members after it keep their values.

#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/ui/Wnd.h"

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;

    // Names the control the following checks refer to.
    CWnd* PrepareCtrl(int nIDC);
    CWnd* PrepareEditCtrl(int nIDC);
    // Puts the focus on the prepared control and ends the exchange.
    [[noreturn]] void Fail();

    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// The messages of failed fields, in one place.
namespace DataExchangeText {
extern const char* const kParseInt;     // not a whole number
extern const char* const kParseReal;    // not a number
extern const char* const kRangeInt;     // %d and %d: the limits
extern const char* const kRangeUInt;    // %u and %u
extern const char* const kRangeReal;    // %s and %s: the limits, formatted
extern const char* const kMaxChars;     // %d: the limit
} // namespace DataExchangeText

void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked button of the group that starts at nIDC (the
// buttons up to the next one with WS_GROUP); -1 when none is checked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Saving reads the box's text; loading selects the first item starting
// with the string (a drop-down without such an item shows the string).
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
// Binds a control object to the template's control of that id, once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
// Limits the edit to nChars characters when loading; refuses a longer
// text when saving.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
