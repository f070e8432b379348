#pragma once
// The find-work dialog (286, "查找作业"): a two-column combo of every work
// (code, name) in the works map's order; the code chosen or typed (a name
// typed gives its work's code) is left in m_strCode. No command opens it.

#include "dialogs/KitButtons.h"
#include "dialogs/MultiColumnCombo.h"
#include "platform/core/String.h"
#include "platform/ui/Dialog.h"

class CBaseProject;

class CFindWorkDlg : public CDialog {
public:
    static constexpr UINT IDD = 286;
    static void RegisterTemplate();

    CFindWorkDlg(CBaseProject* pProject, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strCode;

private:
    CBaseProject* m_pProject;
    CMultiColumnCombo m_works;
    CKitOkCancel m_kit;
};
