#pragma once
// The file dialogs answered by the test: every save question with the path
// it sets (none: cancelled), remembering what it was asked; open questions
// are cancelled.

#include "platform/core/FileDialogs.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class ScriptedSaveDialog : public IFileDialogs {
public:
    ScriptedSaveDialog() : m_previous(SetFileDialogs(this)) {}
    ~ScriptedSaveDialog() override { SetFileDialogs(m_previous); }

    BOOL PromptForOpenFile(const CString&, const CString&, CString&) override { return FALSE; }
    BOOL PromptForSaveFile(const CString& title, const CString& filter, const CString& defExt,
                           CString& path) override
    {
        ++asked;
        this->title = title;
        this->filter = filter;
        proposed = path;
        if (answer.IsEmpty())
            return FALSE;
        path = answer;
        return TRUE;
    }

    CString answer; // empty: cancel
    int asked = 0;
    CString title, filter, proposed;

private:
    IFileDialogs* m_previous;
};
