/*
 * Runs the application object inside a test and answers its file questions from a queue. A
 * RunningProgram points XDG_CONFIG_HOME at its own temporary folder for its whole life, and Start
 * and Stop create and tear down the application within that span, so one object can run the
 * program several times. ScriptedFileDialogs puts itself in both dialog hooks, and its three file
 * questions all end in Next, which takes the answers in the order given.
 */
#include "tests/shell/ShellTestSupport.h"

#include <cstdlib>
#include <fstream>

#include "model/NetPlanDoc.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/WinApp.h"
#include "shell/MainFrame.h"
#include "shell/NetPlanDocTemplate.h"

ScriptedFileDialogs::ScriptedFileDialogs()
    : m_previousProvider(SetCommonDialogProvider(this)), m_previousFileDialogs(SetFileDialogs(this))
{
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    // Each object puts back what it found, so nested ones have to be destroyed in reverse order.
    SetCommonDialogProvider(m_previousProvider);
    SetFileDialogs(m_previousFileDialogs);
}

BOOL ScriptedFileDialogs::Next(CString& path)
{
    // Counted before the queue is looked at, so a cancelled question counts too; path is then left
    // as it was.
    ++m_nAsked;
    if (m_answers.empty())
        return FALSE;
    path = m_answers.front();
    m_answers.erase(m_answers.begin());
    return TRUE;
}

BOOL ScriptedFileDialogs::ChooseFile(const FileDialogRequest&, CString& path) { return Next(path); }

BOOL ScriptedFileDialogs::PromptForOpenFile(const CString&, const CString&, CString& path) { return Next(path); }

BOOL ScriptedFileDialogs::PromptForSaveFile(const CString&, const CString&, const CString&, CString& path)
{
    return Next(path);
}

RunningProgram::RunningProgram(const char* iniText)
{
    // The old value is copied because setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        m_hadConfigHome = true;
        m_oldConfigHome = old;
    }
    setenv("XDG_CONFIG_HOME", (m_dir.Path() / "config").c_str(), 1);
    if (iniText) {
        // Binary mode writes the GBK text byte for byte.
        std::ofstream ini(m_dir.Path() / "Velkory.ini", std::ios::binary);
        ini << iniText;
    }
}

RunningProgram::~RunningProgram()
{
    // The program ends while the temporary folder is still the configuration home.
    Stop();
    if (m_hadConfigHome)
        setenv("XDG_CONFIG_HOME", m_oldConfigHome.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

BOOL RunningProgram::Start(const std::vector<std::string>& args)
{
    Stop();
    m_app = std::make_unique<CNetPlanApp>();
    m_app->SetIniPath(m_dir.Gbk("Velkory.ini"));
    std::vector<const char*> argv{"velkory"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    // The pointers borrow the strings in args, which live until Start returns.
    m_app->SetCommandLine(static_cast<int>(argv.size()), argv.data());
    const BOOL started = m_app->InitInstance();
    AfxPumpMessages(20);
    return started;
}

void RunningProgram::Stop()
{
    if (!m_app)
        return;
    for (CDocTemplate* t : m_app->GetDocTemplates())
        t->CloseAllDocuments();
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->DestroyWindow();
    AfxPumpMessages(10);
    m_app->ExitInstance();
    m_app.reset();
}

CMainFrame& RunningProgram::Frame() { return *dynamic_cast<CMainFrame*>(m_app->m_pMainWnd); }

std::vector<CNetPlanDoc*> RunningProgram::Documents() const
{
    std::vector<CNetPlanDoc*> docs;
    for (CDocTemplate* t : m_app->GetDocTemplates())
        for (int i = 0; i < t->GetDocumentCount(); ++i)
            docs.push_back(dynamic_cast<CNetPlanDoc*>(t->GetDocument(i)));
    return docs;
}

CString RunningProgram::WindowText() const
{
    CString text;
    m_app->m_pMainWnd->GetWindowText(text);
    return text;
}

CString RunningProgram::SamplePath() { return GbkFromUtf8(VELKORY_SOURCE_DIR "/examples/office-building.prj"); }
