#pragma once
// The desktop program started inside a test: a fresh configuration folder
// (the recent files and bar states), an optional Velkory.ini, the program's
// arguments, and a shut-down that closes every document without asking.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FileDialogs.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/core/String.h"
#include "platform/core/SystemMetrics.h"
#include "shell/NetPlanApp.h"
#include "tests/support/TempDir.h"

class CMainFrame;
class CNetPlanDoc;

// The file questions answered from a queue of paths (GBK); an empty queue
// cancels. Installs itself for the open and the save questions and counts
// them.
class ScriptedFileDialogs : public ICommonDialogProvider, public IFileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    void Answer(const CString& path) { m_answers.push_back(path); }
    int m_nAsked = 0;

    BOOL ChooseFile(const FileDialogRequest& request, CString& path) override;
    BOOL ChooseFont(LOGFONT&, COLORREF&, DWORD) override { return FALSE; }
    BOOL ChooseColor(COLORREF&) override { return FALSE; }
    BOOL ChoosePrinter(PrintDialogRequest&) override { return FALSE; }
    BOOL PromptForOpenFile(const CString&, const CString&, CString& path) override;
    BOOL PromptForSaveFile(const CString&, const CString&, const CString&, CString& path) override;

private:
    BOOL Next(CString& path);
    std::vector<CString> m_answers;
    ICommonDialogProvider* m_previousProvider;
    IFileDialogs* m_previousFileDialogs;
};

class RunningProgram {
public:
    // iniText (GBK) becomes Velkory.ini; null: there is none.
    explicit RunningProgram(const char* iniText = nullptr);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Starts the program with these arguments (after the program's name);
    // TRUE when the start-up succeeded. Posted open requests are handled.
    BOOL Start(const std::vector<std::string>& args = {});
    // Ends the program as closing its window does when nothing is modified,
    // without a question; the configuration folder stays for a next run.
    void Stop();

    CNetPlanApp& App() { return *m_app; }
    CMainFrame& Frame();
    // The documents of the program, in the order they were opened.
    std::vector<CNetPlanDoc*> Documents() const;
    CString WindowText() const;

    const TempDir& Folder() const { return m_dir; }
    // The sample project.
    static CString SamplePath();

private:
    TempDir m_dir;
    std::string m_oldConfigHome;
    bool m_hadConfigHome = false;
    CScreenSizeScope m_screen{kDefaultScreenWidth, kDefaultScreenHeight};
    std::unique_ptr<CNetPlanApp> m_app;
};
