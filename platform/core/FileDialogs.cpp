/*
 * Keeps one dialog object for the whole program and passes the open and save questions to it,
 * turning null strings into empty ones.
 */
#include "platform/core/FileDialogs.h"

namespace {

IFileDialogs*& Installed()
{
    static IFileDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

IFileDialogs* SetFileDialogs(IFileDialogs* pDialogs)
{
    IFileDialogs* old = Installed();
    Installed() = pDialogs;
    return old;
}

IFileDialogs* GetFileDialogs() { return Installed(); }

BOOL PromptForOpenFile(LPCTSTR lpszTitle, LPCTSTR lpszFilter, CString& path)
{
    IFileDialogs* dialogs = Installed();
    if (!dialogs)
        return FALSE;
    // The dialog works on a copy that starts as the caller's path, so whatever it writes before a
    // cancel is dropped.
    CString chosen = path;
    if (!dialogs->PromptForOpenFile(lpszTitle ? lpszTitle : "", lpszFilter ? lpszFilter : "", chosen))
        return FALSE;
    path = chosen;
    return TRUE;
}

BOOL PromptForSaveFile(LPCTSTR lpszTitle, LPCTSTR lpszFilter, LPCTSTR lpszDefExt, CString& path)
{
    IFileDialogs* dialogs = Installed();
    if (!dialogs)
        return FALSE;
    CString chosen = path;
    if (!dialogs->PromptForSaveFile(lpszTitle ? lpszTitle : "", lpszFilter ? lpszFilter : "",
                                    lpszDefExt ? lpszDefExt : "", chosen))
        return FALSE;
    path = chosen;
    return TRUE;
}
