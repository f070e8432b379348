/*
 * Routes every message through Show, which asks the installed box or, without one, prints the text
 * and picks a fixed answer from the button type. The two public entry points differ only in the
 * caption and help id they pass.
 */
#include "platform/core/MessageBox.h"

#include <cstdio>

#include "platform/core/TextCodec.h"

namespace {

IMessageBox* g_messageBox = nullptr;

int Show(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType, UINT nIDHelp)
{
    const CString text(lpszText);
    const CString caption(lpszCaption);
    if (g_messageBox)
        return g_messageBox->Show(text, caption, nType, nIDHelp);
    // The caption is not printed.
    std::fprintf(stderr, "[message] %s\n", Utf8FromGbk(text).c_str());
    return DefaultMessageBoxAnswer(nType);
}

} // namespace

IMessageBox* SetMessageBox(IMessageBox* pBox)
{
    // The returned pointer lets a caller reinstall the earlier box afterwards.
    IMessageBox* previous = g_messageBox;
    g_messageBox = pBox;
    return previous;
}

IMessageBox* GetMessageBox()
{
    return g_messageBox;
}

int DefaultMessageBoxAnswer(UINT nType)
{
    // MB_YESNO | MB_ICONQUESTION is 0x24; the mask leaves 0x04, so the answer is IDNO.
    switch (nType & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    return Show(lpszText, "", nType, nIDHelp);
}

int ShowMessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return Show(lpszText, lpszCaption, nType, 0);
}
