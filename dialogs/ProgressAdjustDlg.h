#pragma once
// The front-line date (312, "进度调整"): OK moves the progress of every
// work whose turn it is onto the chosen date and closes; a date the project
// refuses (before an eligible work's start) keeps the dialog open and
// changes nothing.

#include "dialogs/KitButtons.h"
#include "platform/core/OleDateTime.h"
#include "platform/ui/Dialog.h"

class CBaseProject;

class CProgressAdjustDlg : public CDialog {
public:
    static constexpr UINT IDD = 312;
    static void RegisterTemplate();

    // The date starts at the current date and time.
    CProgressAdjustDlg(CBaseProject* pProject, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    COleDateTime m_dtFrontLine;
    int m_nTimeUnit;

private:
    CBaseProject* m_pProject;
    CKitOkCancel m_kit;
};
