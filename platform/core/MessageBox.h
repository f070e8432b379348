#pragma once
// Message boxes as the model and engine see them. The user interface installs
// the real boxes; tests install scripted ones that record what was shown and
// answer as told.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// Buttons.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
// Icons.
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
// Default button.
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
// Modality.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows the text and returns the button chosen. An empty caption means
    // the application's name.
    virtual int Show(const CString& text, const CString& caption, UINT type, UINT helpId) = 0;
};

// Installs a message box (not owned; it must outlive its installation) and
// returns the one it replaces. Null removes it.
IMessageBox* SetMessageBox(IMessageBox* pBox);
IMessageBox* GetMessageBox();

// With no message box installed, the text goes to standard error and the
// answer is the one that changes nothing: IDOK for a box that only informs,
// IDCANCEL where there is a Cancel button, IDNO for Yes/No and IDABORT for
// Abort/Retry/Ignore. A question asked with no one to answer it never
// confirms a destructive edit.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// A box with a caption of its own, as a window's MessageBox shows it.
int ShowMessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType = MB_OK);

// The answer given when no message box is installed.
int DefaultMessageBoxAnswer(UINT nType);
