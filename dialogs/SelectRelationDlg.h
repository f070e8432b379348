#pragma once
// The relation choice (266, "关系线选择窗口"): one line per relation lying
// under the cursor, "A  ->  B  [FS]", in the view's order; OK leaves the
// chosen line's index in m_nChosen for the opener.

#include "dialogs/KitButtons.h"
#include "platform/ui/Dialog.h"
#include "viewkit/HitRecord.h"

class CSelectRelationDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = 266;
    static void RegisterTemplate();

    CSelectRelationDlg(CWnd* pParent, const CHitRecordArray& candidates);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // -1 until OK.
    int m_nChosen = -1;

private:
    void OnSelChange();
    void ShowCandidate(int nIndex);

    const CHitRecordArray& m_candidates;
    CKitOkCancel m_kit;
};
