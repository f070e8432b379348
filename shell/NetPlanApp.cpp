#include "shell/NetPlanApp.h"

#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>

#include <vector>

#include "model/NetPlanDoc.h"
#include "platform/core/PrivateProfile.h"
#include "platform/core/SystemMetrics.h"
#include "platform/core/TextCodec.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/ResourceImages.h"
#include "charts/SidePaneClasses.h"
#include "shell/DiagramKinds.h"
#include "shell/MainFrame.h"
#include "shell/NetPlanDocTemplate.h"
#include "shell/PreviewViewEx.h"
#include "shell/ShellResources.h"
#include "viewkit/ActiveBoxDrawing.h"
#include "viewkit/ShapeDrawing.h"

IMPLEMENT_DYNAMIC(CNetPlanApp, CWinApp)

BEGIN_MESSAGE_MAP(CNetPlanApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

namespace {

const char kAppInfo[] = "App_Info";

CNetPlanDocTemplate* MakeTemplate(DiagramKind kind)
{
    const DiagramKindClasses classes = GetDiagramKindClasses(kind);
    return new CNetPlanDocTemplate(IDR_PRJTYPE, RUNTIME_CLASS(CNetPlanDoc), classes.pFrameClass, classes.pViewClass);
}

// Drawing and panes that lower libraries reach through what is registered
// from here.
void RegisterProgramParts()
{
    RegisterShellResources();
    RegisterShapeDrawing();
    RegisterActiveBoxDrawing();
    RegisterPreviewViewEx();
    RegisterSidePaneClasses();
}

// The metrics of the screen the program runs on.
void TakeScreenSize()
{
    EnsureGuiApplication();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        if (size.width() > 0 && size.height() > 0)
            SetSystemScreenSize(size.width(), size.height());
    }
}

} // namespace

CNetPlanApp::CNetPlanApp() = default;

CNetPlanApp::~CNetPlanApp()
{
    delete m_pArrowTemplate;
    delete m_pGantTemplate;
    delete m_pPertTemplate;
}

CString CNetPlanApp::GetIniPath() const
{
    if (m_bIniPathOverridden)
        return m_strIniPathOverride;
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return CString();
    const std::string exe(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return CString();
    return GbkFromUtf8(exe.substr(0, slash)) + "/Velkory.ini";
}

CString CNetPlanApp::ReadAppInfo(LPCTSTR lpszKey, LPCTSTR lpszDefault, DWORD nSize) const
{
    std::vector<char> value(nSize);
    GetPrivateProfileString(kAppInfo, lpszKey, lpszDefault, value.data(), nSize, GetIniPath());
    return CString(value.data());
}

BOOL CNetPlanApp::InitInstance()
{
    // OLE, the 3-D controls and the control container have nothing to start
    // on Linux.
    RegisterProgramParts();
    SetRegistryKey("Brindlecove");
    // Every profile read and write from here on uses the configured names.
    m_strAppName = ReadAppInfo("APP_NAME", "rudoviro", 100);
    SetProfileName(ReadAppInfo("PROFILENAME", "rudoviro", 100));
    LoadStdProfileSettings(4);

    m_pScaleArrowTemplate = MakeTemplate(kindScaleArrow);
    m_pArrowTemplate = MakeTemplate(kindArrow);
    m_pGantTemplate = MakeTemplate(kindGant);
    m_pPertTemplate = MakeTemplate(kindPert);
    // Only the time-scaled template opens and creates documents; the
    // embedding server registration that goes with it does not exist on
    // Linux.
    AddDocTemplate(m_pScaleArrowTemplate);

    TakeScreenSize();
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    m_pMainWnd = frame;

    // No empty document at start; the shell's open and print requests keep
    // their meaning.
    m_cmdInfo = CCommandLineInfo();
    m_cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
    ParseCommandLine(m_cmdInfo);
    if (m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated)
        return TRUE;
    if (!ProcessShellCommand(m_cmdInfo))
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    m_pMainWnd->SetWindowText(m_strAppName);
    // The icon file is named as it stands: a relative name is found from
    // the current folder.
    if (HICON icon = AfxLoadIconFile(ReadAppInfo("ICO", "Velkory.ico", 50)))
        m_pMainWnd->SetIcon(icon, TRUE);

    // A file named on the command line arrives as the desktop's open
    // request, once the program is up.
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileNothing && !m_cmdInfo.m_strFileName.IsEmpty())
        PostShellOpenRequest(m_cmdInfo.m_strFileName);
    return TRUE;
}

int CNetPlanApp::ExitInstance()
{
    delete m_pArrowTemplate;
    m_pArrowTemplate = nullptr;
    delete m_pGantTemplate;
    m_pGantTemplate = nullptr;
    delete m_pPertTemplate;
    m_pPertTemplate = nullptr;
    return CWinApp::ExitInstance();
}
