#pragma once
// The create-relation dialog (261, "建立关系"): the type and lag of a
// relation just drawn between two works. OK writes them into the relation
// item; the opener then adds the relation.

#include "dialogs/KitButtons.h"
#include "platform/ui/Dialog.h"
#include "viewkit/HitRecord.h"

class CNewRelationDlg : public CDialog {
public:
    static constexpr UINT IDD = 261;
    static void RegisterTemplate();

    CNewRelationDlg(CWnd* pParent, CHitRecord& item);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CHitRecord& m_item;
    int m_nTimeUnit;
    int m_nTypeIndex;
    int m_nLag;

private:
    CKitOkCancel m_kit;
};
