#pragma once
// The file-open question as the model and engine ask it: a title and a
// filter in the '|' form ("项目文件 (*.prj)|*.prj|所有文件 (*.*)|*.*||")
// give a chosen path, or nothing when the user cancels. The user interface
// installs the real dialog; tests install scripted ones.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // TRUE with the chosen path (GBK), FALSE when cancelled.
    virtual BOOL PromptForOpenFile(const CString& title, const CString& filter, CString& path) = 0;
    // The save question: path comes in as the proposed name and goes out as
    // the chosen one, with defExt added to a name typed without extension;
    // an existing file is replaced only after the user agreed. Dialogs that
    // cannot ask it count as cancelled.
    virtual BOOL PromptForSaveFile(const CString& title, const CString& filter, const CString& defExt,
                                   CString& path)
    {
        return FALSE;
    }
};

// Installs the dialogs (not owned) and returns those they replace; null
// removes them.
IFileDialogs* SetFileDialogs(IFileDialogs* pDialogs);
IFileDialogs* GetFileDialogs();

// With nothing installed the question counts as cancelled and the path is
// left as it was.
BOOL PromptForOpenFile(LPCTSTR lpszTitle, LPCTSTR lpszFilter, CString& path);
BOOL PromptForSaveFile(LPCTSTR lpszTitle, LPCTSTR lpszFilter, LPCTSTR lpszDefExt, CString& path);
