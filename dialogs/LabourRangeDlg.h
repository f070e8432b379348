#pragma once
// One labour range (320, "输入指定范围内的劳动力资源"): its start, its end
// and the workers a day over it. OK writes them into the range the project
// then inserts; an end that is not after the start is refused here, since
// the project would drop such a range without a word.

#include "dialogs/KitButtons.h"
#include "platform/core/OleDateTime.h"
#include "platform/ui/Dialog.h"

class CBaseProject;
class CLabourResLine;

class CLabourRangeDlg : public CDialog {
public:
    static constexpr UINT IDD = 320;
    static void RegisterTemplate();

    CLabourRangeDlg(CBaseProject* pProject, CLabourResLine* pRange, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    COleDateTime m_dtStart;
    COleDateTime m_dtEnd;
    int m_nAmount = 0;
    int m_nTimeUnit;

private:
    void CopyFromRange();

    CLabourResLine* m_pRange;
    CKitOkCancel m_kit;
};
