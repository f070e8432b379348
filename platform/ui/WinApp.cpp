/*
 * Implements the application object and the free functions that reach it. The constructor puts the
 * object in one static slot, which AfxGetApp, AfxGetMainWnd and the message filter read. Run
 * drives Qt's event loop and uses an idle callback both to refresh command states and to end the
 * loop once the main window is gone; ExitInstance then saves the recent files. Opening from the
 * menu, the recent list, the command line or the shell goes through OpenDocumentFile.
 * LoadStdProfileSettings has to run before files are added to the recent list, because the limit
 * starts at 0 and 0 switches the list off.
 */
#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include "platform/core/MessageBox.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

// A function-local static exists from its first use, so a global application object may register
// itself before this file's other globals are set up.
CWinApp*& TheApp()
{
    static CWinApp* app = nullptr;
    return app;
}

// Every window from the target up to its top-level window may filter.
BOOL WalkPreTranslateTree(MSG* pMsg)
{
    for (CWnd* w = CWnd::FromHandle(pMsg->hwnd); w; w = w->GetParent()) {
        // Kept before the filter runs: a filter may destroy the window and its object, and w could
        // then no longer be read for its handle.
        HWND h = w->m_hWnd;
        if (w->PreTranslateMessage(pMsg))
            return TRUE;
        if (!CWnd::FromHandle(h))
            return TRUE; // the window went away while filtering
        // GetParent falls back to the owner of a window without a parent. Stopping at the first
        // window without WS_CHILD keeps a dialog's messages from the filters of the frame that
        // owns it.
        if (!(w->GetStyle() & WS_CHILD))
            break;
    }
    return FALSE;
}

const char kRecentSection[] = "Recent File List";
// The menu text of the recent-file place while the list is empty.
const char kRecentFilePlaceholder[] = "最近的文件";

} // namespace

// The filter for posted and input messages. An application object decides through its virtual
// PreTranslateMessage; in a program without one the windows are still asked.
BOOL AfxInternalPreTranslateMessage(MSG* pMsg)
{
    if (CWinApp* app = AfxGetApp())
        return app->PreTranslateMessage(pMsg);
    return WalkPreTranslateTree(pMsg);
}

CWinApp* AfxGetApp() { return TheApp(); }

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

void AfxPumpMessages(int nMilliseconds)
{
    EnsureGuiApplication();
    QElapsedTimer timer;
    timer.start();
    do {
        // The 5 ms cap lets the elapsed time be tested often. The test comes after the pass, so a
        // request for 0 ms still handles waiting events once.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < nMilliseconds);
    QCoreApplication::processEvents();
}

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_strAppName(lpszAppName ? lpszAppName : "")
{
    TheApp() = this;
}

CWinApp::~CWinApp()
{
    for (CDocTemplate* t : m_templates)
        delete t;
    // Clears the slot only while it names this object, so the end of an older application does not
    // unregister a newer one.
    if (TheApp() == this)
        TheApp() = nullptr;
}

// Called by Run after the loop. An override that skips this version also skips saving the recent
// files.
int CWinApp::ExitInstance()
{
    SaveRecentFileList();
    return m_nExitCode;
}

int CWinApp::Run()
{
    EnsureGuiApplication();
    // The loop ends at the first idle moment without a main window.
    CIdleUpdatePass idle([this] {
        // The result is not used and the count is 0 on each pass, so a derived OnIdle is not
        // called again with a rising count.
        OnIdle(0);
        if (!m_pMainWnd)
            QCoreApplication::exit(m_nExitCode);
    });
    // Without a main window the loop is not entered and the program goes straight to ExitInstance.
    if (m_pMainWnd)
        QApplication::exec();
    return ExitInstance();
}

// The code is stored as well as handed to Qt, because Run drops the result of exec and
// ExitInstance returns the member.
void CWinApp::Quit(int nExitCode)
{
    m_nExitCode = nExitCode;
    QCoreApplication::exit(nExitCode);
}

BOOL CWinApp::OnIdle(LONG)
{
    // The cast gives null for a missing main window and for one that is not a frame; the handle
    // test skips a frame object that has no window.
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && frame->m_hWnd)
        frame->UpdateCmdUI();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return WalkPreTranslateTree(pMsg); }

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // The profile is named after the application until the configuration
    // file names another one.
    AfxGetProfile().SetRegistryKey(lpszRegistryKey);
    // Replaces a name set earlier, so a call of SetProfileName has to follow SetRegistryKey to
    // have an effect.
    AfxGetProfile().SetProfileName(m_strAppName);
}

void CWinApp::SetProfileName(LPCTSTR lpszProfileName) { AfxGetProfile().SetProfileName(lpszProfileName); }

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    return AfxGetProfile().GetProfileInt(lpszSection, lpszEntry, nDefault);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    return AfxGetProfile().GetProfileString(lpszSection, lpszEntry, lpszDefault);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return AfxGetProfile().WriteProfileInt(lpszSection, lpszEntry, nValue);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return AfxGetProfile().WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

// Replaces the list in memory and closes gaps: with File1 and File3 stored and File2 empty, the
// two paths become entries 1 and 2.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_nMaxMRU = nMaxMRU;
    m_recentFiles.clear();
    for (UINT i = 1; i <= nMaxMRU; ++i) {
        CString entry;
        entry.Format("File%u", i);
        const CString path = GetProfileString(kRecentSection, entry);
        if (!path.IsEmpty())
            m_recentFiles.push_back(path);
    }
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName || m_nMaxMRU == 0)
        return;
    // Copied before the erase, since the argument may point at the text of an entry in this very
    // list.
    const CString path(lpszPathName);
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
    // With a limit of 3 and the list A, B, C, adding B gives B, A, C, while adding D gives D, A,
    // B.
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_nMaxMRU)
        m_recentFiles.resize(m_nMaxMRU);
    SaveRecentFileList();
}

void CWinApp::SaveRecentFileList()
{
    if (m_nMaxMRU == 0)
        return;
    // Goes through all places up to the limit, not just the used ones. With a limit of 4 and two
    // files, File3 and File4 are written as null, the usual way to delete a profile entry, so an
    // older, longer list does not come back.
    for (UINT i = 1; i <= m_nMaxMRU; ++i) {
        CString entry;
        entry.Format("File%u", i);
        WriteProfileString(kRecentSection, entry, i <= m_recentFiles.size() ? m_recentFiles[i - 1].GetString() : nullptr);
    }
}

CString CWinApp::GetRecentFile(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_recentFiles.size()))
        return CString();
    return m_recentFiles[static_cast<std::size_t>(nIndex)];
}

// A second registration is ignored because the destructor deletes each pointer in the list; a
// duplicate would be deleted twice.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate && std::find(m_templates.begin(), m_templates.end(), pTemplate) == m_templates.end())
        m_templates.push_back(pTemplate);
}

CString AfxFullPath(const CString& strPath)
{
    if (strPath.IsEmpty())
        return strPath;
    // File names are UTF-8 for the file system and GBK in the program, hence the conversion on the
    // way in and out.
    std::filesystem::path path(Utf8FromGbk(strPath));
    if (path.is_relative()) {
        std::error_code ec;
        // When the current folder cannot be read the path stays relative and is still normalised.
        const std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (!ec)
            path = cwd / path;
    }
    // Works on the text alone and follows no symbolic links. In the folder /home/u, "a/../b.txt"
    // becomes "/home/u/b.txt".
    return GbkFromUtf8(path.lexically_normal().string());
}

CDocument* CWinApp::FindOpenDocument(const CString& strFullPath) const
{
    for (CDocTemplate* t : m_templates)
        for (int i = 0; i < t->GetDocumentCount(); ++i)
            if (CDocument* doc = t->GetDocument(i); doc->GetPathName() == strFullPath)
                return doc;
    return nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (m_templates.empty() || !lpszFileName || !*lpszFileName)
        return nullptr;
    // The search and the opening both use this form, so "./a.txt" and "a.txt" find the same open
    // document.
    const CString path = AfxFullPath(lpszFileName);
    if (CDocument* open = FindOpenDocument(path)) {
        // The file is shown already: its frame comes forward instead.
        POSITION pos = open->GetFirstViewPosition();
        while (pos) {
            auto* view = dynamic_cast<CView*>(open->GetNextView(pos));
            if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) {
                frame->ActivateFrame();
                break;
            }
        }
        return open;
    }
    return m_templates.front()->OpenDocumentFile(path, TRUE);
}

void CWinApp::PostShellOpenRequest(const CString& strPathName)
{
    EnsureGuiApplication();
    // The path is captured by value because the caller's string may be gone when the event loop
    // gets to the call. The application object is captured by address and has to outlive it.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, strPathName] { OpenDocumentFile(strPathName); });
}

void CWinApp::SetCommandLine(int argc, const char* const* argv)
{
    m_args.clear();
    for (int i = 1; i < argc; ++i)
        m_args.push_back(GbkFromUtf8(argv[i] ? argv[i] : ""));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) const
{
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        CString name;
        const BOOL flag = CCommandLineInfo::IsSwitch(m_args[i], name);
        // A switch is passed by the name IsSwitch extracted, other arguments as they came. The
        // last flag is true for the final argument alone, such as index 2 of 3.
        rCmdInfo.ParseParam(flag ? name.GetString() : m_args[i].GetString(), flag, i + 1 == m_args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Command routing goes first so that a derived application's own File New handler runs;
        // OnFileNew is the fallback when nothing takes the command.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::AppUnregister:
        // Nothing is registered with the system on Linux; the start ends
        // here as it does after unregistering.
        return FALSE;
    default:
        // Nothing to do now: DDE requests, registration and the print
        // switches end here.
        return TRUE;
    }
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr, TRUE);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, LPCTSTR lpszTitle, DWORD lFlags, BOOL bOpenFileDialog)
{
    CString filter;
    CString defExt;
    for (CDocTemplate* t : m_templates) {
        CString name;
        CString ext;
        if (t->GetDocString(name, IDocumentOwner::filterName) && t->GetDocString(ext, IDocumentOwner::filterExt)) {
            // The name "Text" with the extension ".txt" adds "Text|*.txt|". A template lacking
            // either string adds nothing.
            filter += name + "|*" + ext + "|";
            // The first template with a filter supplies the default extension, without its dot:
            // ".txt" becomes "txt".
            if (defExt.IsEmpty())
                defExt = ext.Left(1) == "." ? ext.Mid(1) : ext;
        }
    }
    filter += "所有文件 (*.*)|*.*||";
    CFileDialog dlg(bOpenFileDialog, defExt, fileName, lFlags, filter, m_pMainWnd);
    dlg.m_ofn.lpstrTitle = lpszTitle;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

void CWinApp::OnFileOpen()
{
    CString fileName;
    if (!DoPromptFileName(fileName, "打开", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE))
        return;
    OpenDocumentFile(fileName);
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(TRUE);
    dlg.DoModal();
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    // An ID below the first one turns negative in the conversion to int, so the range test catches
    // both ends.
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= GetRecentFileCount())
        return;
    // A file that no longer opens leaves the list.
    if (!OpenDocumentFile(m_recentFiles[static_cast<std::size_t>(index)]))
        RemoveFromRecentFileList(index);
}

void CWinApp::RemoveFromRecentFileList(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetRecentFileCount())
        return;
    m_recentFiles.erase(m_recentFiles.begin() + nIndex);
    SaveRecentFileList();
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) {
        pCmdUI->Enable(GetRecentFileCount() > 0);
        return;
    }
    // The item of the first entry stands for the whole list: the entries
    // shown last time go and the list takes their place.
    const UINT first = pCmdUI->m_nIndex;
    // Deleting the item at this place moves the next one into it, so the same index is read until
    // a submenu or an ID outside the recent-file range ends the run.
    while (CMenu::Item* item = menu->GetItem(first)) {
        if (item->pSubMenu || item->nID < ID_FILE_MRU_FILE1 || item->nID > ID_FILE_MRU_LAST)
            break;
        menu->DeleteMenu(first, MF_BYPOSITION);
    }
    if (m_recentFiles.empty()) {
        menu->InsertMenu(first, MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, kRecentFilePlaceholder);
        pCmdUI->m_nIndex = first;
    } else {
        for (std::size_t i = 0; i < m_recentFiles.size(); ++i) {
            // A '&' of the path is shown, not taken as the item's mnemonic.
            CString path = m_recentFiles[i];
            path.Replace("&", "&&");
            CString text;
            text.Format("&%u %s", static_cast<unsigned>(i + 1), path.GetString());
            menu->InsertMenu(first + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                             ID_FILE_MRU_FILE1 + static_cast<UINT>(i), text);
        }
        // Left on the last entry inserted: with first at 5 and three files, the entries take
        // places 5, 6 and 7 and the index becomes 7, so a caller that steps on by one meets the
        // item after the list.
        pCmdUI->m_nIndex = first + static_cast<UINT>(m_recentFiles.size()) - 1;
    }
    // This path does not call Enable, so the flag is set by hand to show that the state was
    // decided here.
    pCmdUI->m_bEnableChanged = TRUE;
}

void CWinApp::OnAppExit()
{
    // Asks by WM_CLOSE so that the main window can refuse; Run ends the loop later, when
    // m_pMainWnd has become null.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return AfxLoadCursor(nIDResource); }
