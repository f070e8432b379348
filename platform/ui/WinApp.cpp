#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

#include "platform/ui/CmdUI.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp*& TheApp()
{
    static CWinApp* app = nullptr;
    return app;
}

// Every window from the target up to its top-level window may filter.
BOOL WalkPreTranslateTree(MSG* pMsg)
{
    for (CWnd* w = CWnd::FromHandle(pMsg->hwnd); w; w = w->GetParent()) {
        HWND h = w->m_hWnd;
        if (w->PreTranslateMessage(pMsg))
            return TRUE;
        if (!CWnd::FromHandle(h))
            return TRUE; // the window went away while filtering
        if (!(w->GetStyle() & WS_CHILD))
            break;
    }
    return FALSE;
}

const char kRecentSection[] = "Recent File List";

} // namespace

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
    if (TheApp() == this)
        TheApp() = nullptr;
}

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
        OnIdle(0);
        if (!m_pMainWnd)
            QCoreApplication::exit(m_nExitCode);
    });
    if (m_pMainWnd)
        QApplication::exec();
    return ExitInstance();
}

void CWinApp::Quit(int nExitCode)
{
    m_nExitCode = nExitCode;
    QCoreApplication::exit(nExitCode);
}

BOOL CWinApp::OnIdle(LONG)
{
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
    const CString path(lpszPathName);
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_nMaxMRU)
        m_recentFiles.resize(m_nMaxMRU);
    SaveRecentFileList();
}

void CWinApp::SaveRecentFileList()
{
    if (m_nMaxMRU == 0)
        return;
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

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate && std::find(m_templates.begin(), m_templates.end(), pTemplate) == m_templates.end())
        m_templates.push_back(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (m_templates.empty())
        return nullptr;
    CDocument* doc = m_templates.front()->OpenDocumentFile(lpszFileName, TRUE);
    if (doc && lpszFileName)
        AddToRecentFileList(lpszFileName);
    return doc;
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return AfxLoadCursor(nIDResource); }
