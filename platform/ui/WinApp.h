#pragma once
// The application object: one per program. It owns the document templates,
// the recent-file list and the profile, runs the message loop on the
// toolkit's event loop with an idle update pass, and is the last stop of
// command routing and the first filter of every message (PreTranslateMessage).

#include <vector>

#include "platform/core/CmdTarget.h"
#include "platform/core/Profile.h"
#include "platform/core/String.h"
#include "platform/ui/Messages.h"

class CCmdUI;
class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
    DECLARE_MESSAGE_MAP()
public:
    // Becomes the application that AfxGetApp returns.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The message loop: runs until the main window is gone or Quit.
    virtual int Run();
    void Quit(int nExitCode = 0);
    // The idle pass: the main frame's command states. Returns FALSE when no
    // more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    // Sees every posted and input message before its window; the default
    // lets the windows from the target up to its top-level window filter
    // it (accelerators). TRUE swallows the message.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Profile (the registry of the original): the maker's key and the
    // profile name under it. SetRegistryKey names the profile after the
    // application; SetProfileName renames it.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetProfileName(LPCTSTR lpszProfileName);
    CProfile& GetProfile() { return AfxGetProfile(); }
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

    // Recent files, newest first, kept in the profile's "Recent File List"
    // section as "File1".."FileN".
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    void SaveRecentFileList();
    int GetRecentFileCount() const { return static_cast<int>(m_recentFiles.size()); }
    CString GetRecentFile(int nIndex) const;

    void RemoveFromRecentFileList(int nIndex);

    // Documents.
    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    // Opens the file (made a full path) with the first template; the
    // document is loaded completely before its frame is made. A file that
    // is open already is not read again: its frame is brought forward and
    // its document returned. Null on failure.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // The open document of that file (a full path), or null.
    CDocument* FindOpenDocument(const CString& strFullPath) const;
    // The open request the desktop sends for a file (R10): handled once the
    // message loop runs, as if it came from the shell.
    void PostShellOpenRequest(const CString& strPathName);

    // The command line: the program's arguments after its name (UTF-8 as
    // the system gives them), parsed into rCmdInfo as GBK text.
    void SetCommandLine(int argc, const char* const* argv);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo) const;
    // Does what the command line asked: a new document, a file opened, or
    // nothing. FALSE ends the start-up (a failed open, /Unregister).
    virtual BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // The standard file commands: the derived application binds the ones it
    // offers (new, open, print setup) in its message map; the recent files
    // and exit are bound here.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    void OnAppExit();
    // The file question of File Open (bOpenFileDialog) or a save, with the
    // templates' file types. FALSE when cancelled.
    BOOL DoPromptFileName(CString& fileName, LPCTSTR lpszTitle, DWORD lFlags, BOOL bOpenFileDialog);

    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(UINT nID) const { return LoadCursor(nID); }

protected:
    UINT m_nMaxMRU = 0;
    std::vector<CString> m_recentFiles;
    std::vector<CDocTemplate*> m_templates;
    std::vector<CString> m_args;
    int m_nExitCode = 0;
};

CWinApp* AfxGetApp();
// The path made absolute against the current folder, with "." and ".."
// resolved (GBK in and out).
CString AfxFullPath(const CString& strPath);
// The application's main window (null when there is none).
CWnd* AfxGetMainWnd();
// Runs the toolkit's event loop for about nMilliseconds, delivering posted
// messages and timers (for tools and tests without a message loop).
void AfxPumpMessages(int nMilliseconds);
