#pragma once
// The modify-relation dialog (264, "修改关系"): changes the type and lag of
// an existing relation and applies the change itself, as one change of the
// project (refused changes keep the old relation). A lag field left as it
// was shown keeps the stored lag, however many hours the shown whole units
// hide.
//
// The project updates its views when it changes, and a view then rebuilds
// the hit records it handed over; so the dialog keeps what it needs of the
// item and never touches it after the change.

#include "dialogs/KitButtons.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/ui/Dialog.h"
#include "viewkit/HitRecord.h"

class CBaseProject;

class CModifyRelationDlg : public CDialog {
public:
    static constexpr UINT IDD = 264;
    static void RegisterTemplate();

    CModifyRelationDlg(CWnd* pParent, const CHitRecord& item);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nTimeUnit;
    int m_nTypeIndex;
    int m_nLag;

private:
    const CHitRecord& m_item;
    CBaseProject* m_pProject;
    CString m_strPredecessor;
    CString m_strSuccessor;
    int m_nType;
    COleDateTimeSpan m_spanLag;
    int m_nShownLag;
    CKitOkCancel m_kit;
};
