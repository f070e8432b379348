#pragma once
// The application: start-up (profile names from Velkory.ini, the recent
// files, the four document templates, the main frame, the command line, the
// window's text and icon), the file commands of the program and shut-down.

#include "platform/core/String.h"
#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/WinApp.h"

class CNetPlanDocTemplate;

class CNetPlanApp : public CWinApp {
    DECLARE_DYNAMIC(CNetPlanApp)
    DECLARE_MESSAGE_MAP()
public:
    CNetPlanApp();
    ~CNetPlanApp() override;

    // The templates of the three kinds the main frame switches to; owned
    // here. The time-scaled one belongs to the application's list.
    CNetPlanDocTemplate* m_pArrowTemplate = nullptr;
    CNetPlanDocTemplate* m_pGantTemplate = nullptr;
    CNetPlanDocTemplate* m_pPertTemplate = nullptr;
    CNetPlanDocTemplate* m_pScaleArrowTemplate = nullptr;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Velkory.ini in the folder of the executable; empty when the
    // executable's path is not known.
    CString GetIniPath() const;
    // Reads the configuration from another file (tests).
    void SetIniPath(const CString& strPath) { m_strIniPathOverride = strPath; m_bIniPathOverridden = TRUE; }

    // What the command line asked at start-up.
    const CCommandLineInfo& GetStartCommand() const { return m_cmdInfo; }

private:
    CString ReadAppInfo(LPCTSTR lpszKey, LPCTSTR lpszDefault, DWORD nSize) const;

    CCommandLineInfo m_cmdInfo;
    CString m_strIniPathOverride;
    BOOL m_bIniPathOverridden = FALSE;
};
