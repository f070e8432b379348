/*
 * Runs the whole program through its start, opening, creating, saving and closing of documents,
 * and checks the documents, child frames, window title and recent files that result. A test may
 * hand the program a configuration text and command line arguments, which take effect when it
 * starts. Scripted objects answer the dialogs and message boxes, so they have to be set up before
 * the command that asks. Open requests that are posted take effect only once messages are pumped,
 * while commands sent to the frame have done their work on return.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model/NetPlanDoc.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/Profile.h"
#include "platform/core/SystemMetrics.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/ResourceImages.h"
#include "shell/DiagramKinds.h"
#include "shell/MainFrame.h"
#include "shell/NetPlanDocTemplate.h"
#include "shell/ShellResources.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "viewkit/Frame.h"
#include "viewkit/NetPlanView.h"

namespace {

// The dialog that a new document brings up. Its scripted answers and the count of its runs are
// looked up by this id.
constexpr UINT IDD_PROJECT_INFO = 134;

int ChildFrameCount(RunningProgram& program) { return static_cast<int>(program.Frame().GetChildFrames().size()); }

// The text's bytes: GBK, as the literals of this file are.
std::string Text(const CString& gbk) { return gbk.GetString(); }

// A view that notes what the project held when its frame gave it the
// first update.
class FirstUpdateProbe : public CNetPlanView {
    // The document template creates the view from its runtime class, so the class must support
    // dynamic creation.
    DECLARE_DYNCREATE(FirstUpdateProbe)
public:
    void OnInitialUpdate() override
    {
        CNetPlanView::OnInitialUpdate();
        ++s_nUpdates;
        // A value of -1 tells a view without a project from a project that is empty.
        s_nSnapshots = GetProject() ? static_cast<int>(GetProject()->m_arrUndo.GetSize()) : -1;
        s_nWorks = GetProject() ? static_cast<int>(GetProject()->m_mapWorks.GetCount()) : -1;
    }
    // Static because the template creates the view and the test never holds it. A test must reset
    // what it counts before opening a document.
    static int s_nUpdates;
    static int s_nSnapshots;
    static int s_nWorks;
};
IMPLEMENT_DYNCREATE(FirstUpdateProbe, CNetPlanView)
int FirstUpdateProbe::s_nUpdates = 0;
int FirstUpdateProbe::s_nSnapshots = 0;
int FirstUpdateProbe::s_nWorks = 0;

TEST(NetPlanAppStart, WithoutConfigurationTheWindowIsRudoviroMaximisedOverTheScreen)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(Text(program.WindowText()), "rudoviro");
    EXPECT_EQ(Text(program.App().m_strAppName), "rudoviro");
    // Without a configured profile name, the key is built with the program's own name.
    EXPECT_EQ(Text(AfxGetProfile().GetSectionKey("Recent File List")), "Software\\Brindlecove\\rudoviro\\Recent File List");

    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.height());
    CMainFrame& frame = program.Frame();
    EXPECT_TRUE(frame.IsZoomed());
    EXPECT_TRUE(frame.IsWindowVisible());
    // The frame asks for the whole screen; the window system places it.
    CREATESTRUCT cs{};
    // The structure starts zeroed and no second window is made from it. The size checked below
    // therefore comes from PreCreateWindow, whatever the window system did with the real frame.
    cs.style = WS_OVERLAPPEDWINDOW;
    ASSERT_TRUE(frame.PreCreateWindow(cs));
    EXPECT_EQ(cs.x, 0);
    EXPECT_EQ(cs.y, 0);
    EXPECT_EQ(cs.cx, screen.width());
    EXPECT_EQ(cs.cy, screen.height());
    EXPECT_EQ(static_cast<DWORD>(cs.style) & (WS_MAXIMIZE | WS_VISIBLE | FWS_ADDTOTITLE),
              WS_MAXIMIZE | WS_VISIBLE | FWS_ADDTOTITLE);
    EXPECT_TRUE(program.Documents().empty());
    EXPECT_EQ(ChildFrameCount(program), 0);
}

TEST(NetPlanAppStart, ConfigurationNamesTheWindowTheProfileAndTheIcon)
{
    RunningProgram program("[App_Info]\r\nAPP_NAME=规划\r\nPROFILENAME=P2\r\nICO=program.ico\r\n");
    // A relative icon name is found from the current folder.
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    // Changed before the start, since the configured icon name is looked up from here while the
    // program starts.
    std::filesystem::current_path(program.Folder().Path());
    {
        // The inner block closes both streams, so the icon file is complete on disk before the
        // program reads it.
        std::ofstream ico("program.ico", std::ios::binary);
        // The file holds a PNG in spite of its .ico name, and the size of 18 by 18 expected below
        // is that of this picture.
        const std::filesystem::path png = std::filesystem::path(VELKORY_SOURCE_DIR) / "shell/images/file-new.png";
        std::ifstream in(png, std::ios::binary);
        ico << in.rdbuf();
    }
    // The result is kept and asserted only after the old folder is restored. A failed assertion
    // leaves the test at once and would otherwise leave later tests in the wrong folder.
    const BOOL started = program.Start();
    std::filesystem::current_path(oldCwd);
    ASSERT_TRUE(started);
    EXPECT_EQ(Text(program.WindowText()), "规划");
    EXPECT_EQ(Text(AfxGetProfile().GetProfileName()), "P2");
    HICON icon = program.Frame().GetIcon(TRUE);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(AfxImageSize(ImageKind::Icon, AfxIconId(icon)), CSize(18, 18));

    // The recent list lives under the configured profile.
    program.App().AddToRecentFileList(RunningProgram::SamplePath());
    CString stored;
    // The configured P2 stands where the program's name stands in the default key, and File1 is
    // the newest entry.
    EXPECT_TRUE(GetSettingsStore().QueryString(HKEY_CURRENT_USER, "Software\\Brindlecove\\P2\\Recent File List",
                                               "File1", stored));
    EXPECT_EQ(stored, RunningProgram::SamplePath());
}

TEST(NetPlanAppStart, AnIconFileThatDoesNotReadLeavesTheProgramIcon)
{
    RunningProgram program("[App_Info]\nICO=missing.ico\n");
    ASSERT_TRUE(program.Start());
    // The start still succeeds; the frame merely has no icon of its own set.
    EXPECT_EQ(program.Frame().GetIcon(TRUE), nullptr);
}

TEST(NetPlanAppStart, FourTemplatesOfOneResourceOnlyTheTimeScaledOneInTheList)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    CNetPlanApp& app = program.App();
    // Both arrays are in the same order, so index i pairs a template with the kind whose frame and
    // view classes it must use.
    const CNetPlanDocTemplate* templates[] = {app.m_pScaleArrowTemplate, app.m_pArrowTemplate, app.m_pGantTemplate,
                                              app.m_pPertTemplate};
    const DiagramKind kinds[] = {kindScaleArrow, kindArrow, kindGant, kindPert};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(templates[i], nullptr);
        EXPECT_EQ(templates[i]->GetResourceID(), IDR_PRJTYPE);
        EXPECT_EQ(templates[i]->GetDocClass(), RUNTIME_CLASS(CNetPlanDoc));
        EXPECT_EQ(templates[i]->GetFrameClass(), GetDiagramKindClasses(kinds[i]).pFrameClass);
        EXPECT_EQ(templates[i]->GetViewClass(), GetDiagramKindClasses(kinds[i]).pViewClass);
    }
    // Opening a file chooses among the listed templates, so the other three are reached only
    // through the application's members.
    ASSERT_EQ(app.GetDocTemplates().size(), 1u);
    EXPECT_EQ(app.GetDocTemplates().front(), app.m_pScaleArrowTemplate);

    // Leaving clears the three members that are not in the list, while the listed template stays
    // there.
    app.ExitInstance();
    EXPECT_EQ(app.m_pArrowTemplate, nullptr);
    EXPECT_EQ(app.m_pGantTemplate, nullptr);
    EXPECT_EQ(app.m_pPertTemplate, nullptr);
    EXPECT_EQ(app.GetDocTemplates().size(), 1u);
}

TEST(NetPlanAppStart, EmbeddingAndAutomationStopBeforeTheWindowTakesItsConfiguredName)
{
    // Covers the slash, the dash and lower case, which must all be recognised.
    for (const char* flag : {"/Embedding", "-Automation", "/embedding"}) {
        SCOPED_TRACE(flag);
        RunningProgram program("[App_Info]\nAPP_NAME=规划\n");
        // The sample is passed along with the flag, so the empty document list below shows that
        // the start ended before opening it.
        ASSERT_TRUE(program.Start({flag, RunningProgram::SamplePath().GetString()}));
        // The configured name has already reached the application but not the window, which still
        // has its initial title.
        EXPECT_EQ(Text(program.WindowText()), "verudu软件");
        EXPECT_EQ(Text(program.App().m_strAppName), "规划");
        EXPECT_TRUE(program.Documents().empty());
        EXPECT_EQ(program.Frame().GetIcon(TRUE), nullptr);
    }
}

TEST(NetPlanAppStart, UnregisterEndsTheStart)
{
    RunningProgram program;
    // Start reports failure here because the program is not meant to run on after this switch.
    EXPECT_FALSE(program.Start({"/Unregister"}));
}

TEST(NetPlanAppOpen, TheSampleOpensAfterStartUpInOneFrameWithItsTitle)
{
    RunningProgram program;
    // Command line arguments are UTF-8, while the program keeps its paths in GBK.
    ASSERT_TRUE(program.Start({Utf8FromGbk(RunningProgram::SamplePath())}));
    const auto docs = program.Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetPathName(), RunningProgram::SamplePath());
    EXPECT_EQ(Text(docs[0]->GetTitle()), "office-building.prj");
    EXPECT_EQ(ChildFrameCount(program), 1);
    // The window title is brought up to date while messages are handled, so it is read only after
    // this.
    AfxPumpMessages(20);
    EXPECT_EQ(Text(program.WindowText()), "verudu软件 - office-building.prj");
    // Loading must not count as an edit that can be undone.
    EXPECT_FALSE(docs[0]->GetProject().CanUndo());
    EXPECT_EQ(program.App().GetRecentFile(0), RunningProgram::SamplePath());
}

TEST(NetPlanAppOpen, OpeningAnOpenFileAgainBringsItsFrameAndAddsNoDocument)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start({Utf8FromGbk(RunningProgram::SamplePath())}));
    ASSERT_EQ(program.Documents().size(), 1u);
    // Kept to prove below that the very same document is still open, not a new one that replaced
    // it.
    CNetPlanDoc* first = program.Documents()[0];

    ScriptedFileDialogs files;
    // Through File Open, with the path spelt another way.
    files.Answer(GbkFromUtf8(VELKORY_SOURCE_DIR "/examples/../examples/office-building.prj"));
    program.Frame().SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    // Through the recent list and through another start's command line.
    program.Frame().SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
    // The request is only posted here; the pump on the next line lets it run.
    program.App().PostShellOpenRequest(RunningProgram::SamplePath());
    AfxPumpMessages(20);

    // Only File Open asks for a name; the other two ways bring their own path.
    EXPECT_EQ(files.m_nAsked, 1);
    ASSERT_EQ(program.Documents().size(), 1u);
    EXPECT_EQ(program.Documents()[0], first);
    EXPECT_EQ(ChildFrameCount(program), 1);
}

TEST(NetPlanAppOpen, AFileThatIsNotAProjectLeavesNoFrameAndNoRecentEntry)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    const CString bad = program.Folder().Gbk("notes.prj");
    {
        std::ofstream out(Utf8FromGbk(bad), std::ios::binary);
        // The text is long enough that the file is refused for its content and not for being too
        // short.
        out << "this is not a project file, only some text that is long enough to be read";
    }
    ScriptedMessageBox box;
    program.App().PostShellOpenRequest(bad);
    AfxPumpMessages(20);
    // One message for the user, and no half-opened document, frame or recent entry left behind.
    EXPECT_EQ(box.GetShown().size(), 1u);
    EXPECT_TRUE(program.Documents().empty());
    EXPECT_EQ(ChildFrameCount(program), 0);
    EXPECT_EQ(program.App().GetRecentFileCount(), 0);
    // The program runs on and opens the next file.
    program.App().PostShellOpenRequest(RunningProgram::SamplePath());
    AfxPumpMessages(20);
    EXPECT_EQ(program.Documents().size(), 1u);
}

TEST(NetPlanAppOpen, ARecentFileThatNoLongerOpensLeavesTheList)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    const CString gone = program.Folder().Gbk("gone.prj");
    program.App().AddToRecentFileList(RunningProgram::SamplePath());
    // Added last, so the missing file is the first entry and the one the command below opens. No
    // file of this name was created.
    program.App().AddToRecentFileList(gone);
    ScriptedMessageBox box;
    program.Frame().SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
    EXPECT_EQ(box.GetShown().size(), 1u);
    // Only the entry that failed goes, and the sample moves up to first place.
    ASSERT_EQ(program.App().GetRecentFileCount(), 1);
    EXPECT_EQ(program.App().GetRecentFile(0), RunningProgram::SamplePath());
    EXPECT_TRUE(program.Documents().empty());
}

TEST(NetPlanDocTemplateOpen, TheFirstUpdateFindsTheProjectLoadedAndRecalculated)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    // A template of the test's own, with the usual document and frame classes but the probe as its
    // view.
    CNetPlanDocTemplate probeTemplate(IDR_PRJTYPE, RUNTIME_CLASS(CNetPlanDoc), RUNTIME_CLASS(CFrame),
                                      RUNTIME_CLASS(FirstUpdateProbe));
    FirstUpdateProbe::s_nUpdates = 0;
    CDocument* doc = probeTemplate.OpenDocumentFile(RunningProgram::SamplePath(), TRUE);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(FirstUpdateProbe::s_nUpdates, 1);
    // One snapshot is already stored at the first update, so the view does not see a project that
    // is still being prepared.
    EXPECT_EQ(FirstUpdateProbe::s_nSnapshots, 1);
    EXPECT_GT(FirstUpdateProbe::s_nWorks, 10);
    // The documents must be closed before the local template they were opened from is destroyed at
    // the end of the test.
    probeTemplate.CloseAllDocuments();
}

TEST(NetPlanAppNew, NewDocumentsCountPrj1Prj2AndACancelledNewLeavesNothing)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    ScriptedDialogs dialogs;
    CMainFrame& frame = program.Frame();

    // The cancelled attempt must use up no number: the first document accepted later is still
    // Prj1.
    dialogs.On(IDD_PROJECT_INFO, IDCANCEL);
    frame.SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    EXPECT_TRUE(program.Documents().empty());
    EXPECT_EQ(ChildFrameCount(program), 0);
    EXPECT_EQ(frame.MDIGetActive(), nullptr);

    // This one answer serves both of the commands that follow.
    dialogs.On(IDD_PROJECT_INFO, IDOK);
    frame.SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    frame.SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    const auto docs = program.Documents();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(Text(docs[0]->GetTitle()), "Prj1");
    EXPECT_EQ(Text(docs[1]->GetTitle()), "Prj2");
    EXPECT_EQ(ChildFrameCount(program), 2);
    // One cancelled run and two accepted ones.
    EXPECT_EQ(dialogs.CountRuns(IDD_PROJECT_INFO), 3);
    AfxPumpMessages(20);
    EXPECT_EQ(Text(program.WindowText()), "verudu软件 - Prj2");
}

TEST(NetPlanAppNew, ADocumentNotToBeShownIsEmbeddedAndAsksNothing)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    ScriptedDialogs dialogs;
    // A null path asks for a new document and FALSE for one that is not shown.
    CDocument* doc = program.App().m_pScaleArrowTemplate->OpenDocumentFile(nullptr, FALSE);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsEmbedded());
    EXPECT_EQ(dialogs.CountRuns(IDD_PROJECT_INFO), 0);
    // A document that is not shown still takes the next number for its title.
    EXPECT_EQ(Text(doc->GetTitle()), "Prj1");
}

TEST(NetPlanAppSave, SaveAsWritesAProjectTheNextRunOffersFirst)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start());
    const CString saved = program.Folder().Gbk("新办公楼.prj");
    {
        // The scripted answers live only in this block, which covers the two commands that ask for
        // something.
        ScriptedDialogs dialogs;
        dialogs.On(IDD_PROJECT_INFO, IDOK);
        program.Frame().SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
        ASSERT_EQ(program.Documents().size(), 1u);
        ScriptedFileDialogs files;
        files.Answer(saved);
        program.Frame().SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
        EXPECT_EQ(files.m_nAsked, 1);
    }
    CNetPlanDoc* doc = program.Documents()[0];
    EXPECT_EQ(doc->GetPathName(), saved);
    EXPECT_EQ(Text(doc->GetTitle()), "新办公楼.prj");
    EXPECT_FALSE(doc->IsModified());
    // Runs the idle work directly, which brings the window title up to date without pumping
    // messages.
    program.App().OnIdle(0);
    EXPECT_EQ(Text(program.WindowText()), "verudu软件 - 新办公楼.prj");

#ifdef VELKORY_PRJTOOL
    // Built only where the project tool is available. A separate program reads the saved file, and
    // its exit code of 0 shows that it could. The single quotes keep a path with spaces in one
    // piece.
    const std::string command = std::string("'") + VELKORY_PRJTOOL + "' dump '" + Utf8FromGbk(saved) + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
#endif

    // The same object is stopped and started again, so the recent file must come from what the
    // first run stored.
    program.Stop();
    ASSERT_TRUE(program.Start());
    ASSERT_GE(program.App().GetRecentFileCount(), 1);
    EXPECT_EQ(program.App().GetRecentFile(0), saved);
    program.Frame().SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
    ASSERT_EQ(program.Documents().size(), 1u);
    EXPECT_EQ(program.Documents()[0]->GetPathName(), saved);
}

TEST(NetPlanAppSave, ClosingAModifiedDocumentAsksAndCancelKeepsIt)
{
    RunningProgram program;
    ASSERT_TRUE(program.Start({Utf8FromGbk(RunningProgram::SamplePath())}));
    ASSERT_EQ(program.Documents().size(), 1u);
    CNetPlanDoc* doc = program.Documents()[0];
    // Set by hand, since the question depends on the flag and needs no real edit.
    doc->SetModifiedFlag(TRUE);

    ScriptedMessageBox box;
    // The answer has to be in place before the close command, which asks while it is being
    // handled.
    box.Answer(IDCANCEL);
    program.Frame().SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    ASSERT_EQ(box.GetTexts().size(), 1u);
    EXPECT_EQ(Text(box.GetTexts()[0]), "是否保存对 office-building.prj 的修改？");
    // Cancel stops the closing altogether, so the document and its frame are both still there for
    // the second attempt.
    ASSERT_EQ(program.Documents().size(), 1u);
    EXPECT_EQ(ChildFrameCount(program), 1);

    // No closes the document without saving, so the sample file on disk is left as it was.
    box.Answer(IDNO);
    program.Frame().SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
    EXPECT_TRUE(program.Documents().empty());
    EXPECT_EQ(ChildFrameCount(program), 0);
}

} // namespace
