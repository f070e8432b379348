/*
 * Installs itself as the program's file dialogs when constructed and puts the previous ones back
 * when destroyed, so nested objects must be destroyed in reverse order of construction.
 */
#pragma once
// The open-file question answered with one path while it lives.

#include "platform/core/FileDialogs.h"

class OneFile : public IFileDialogs {
public:
    explicit OneFile(const CString& path) : m_path(path), m_previous(SetFileDialogs(this)) {}
    ~OneFile() override { SetFileDialogs(m_previous); }
    OneFile(const OneFile&) = delete;
    OneFile& operator=(const OneFile&) = delete;
    BOOL PromptForOpenFile(const CString&, const CString&, CString& path) override
    {
        path = m_path;
        return TRUE;
    }

private:
    CString m_path;
    IFileDialogs* m_previous;
};
