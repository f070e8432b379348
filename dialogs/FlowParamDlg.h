#pragma once
// The flow parameters (290, "流水参数设置"): sections, layers, undulation,
// direction, layout and whether work names take their layer and section
// numbers. The opener reads the members after IDOK.

#include "dialogs/KitButtons.h"
#include "platform/ui/Dialog.h"

class CFlowParamDlg : public CDialog {
public:
    static constexpr UINT IDD = 290;
    static void RegisterTemplate();

    explicit CFlowParamDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nSections = 1;
    int m_nLayers = 1;
    int m_nUndulation = 0;
    // 0 "向上", 1 "向下".
    int m_nDirection = -1;
    // 0 sections step down a row each, 1 each process on its own row.
    int m_nLayout = -1;
    int m_bNumberedNames = TRUE;

private:
    CKitOkCancel m_kit;
};
