#pragma once
// The work information dialog (137, "工作信息"): one work's name, type,
// calendar, planned duration, progress, dates, floats, quantities, amounts
// and labour. Every operation that adds or edits a work runs it on the work
// (a new one, or a copy of the one edited); OK writes the fields into that
// work, Cancel writes nothing.
//
// The remaining time can be entered only when the progress flag is set and
// the progress of the work's neighbours in the arrow network allows it
// (the work's predecessors done, or started far enough for SS relations).

#include "dialogs/KitButtons.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/ui/Dialog.h"

class CBaseProject;
class CWork;

class CWorkInfoDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = 137;
    static void RegisterTemplate();

    // Copies the work's fields into the members in the project's unit.
    CWorkInfoDlg(CBaseProject* pProject, CWork* pWork, CWnd* pParent = nullptr);

    // Set before DoModal: editing a work and adding one at a date pass TRUE.
    void SetCheckPredecessors(BOOL bFlag) { m_bCheckPredecessors = bFlag; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;

    // Whether the progress of the work's neighbours lets its remaining time
    // be entered (the flag set, an arrow found): the rule of OnInitDialog.
    BOOL ProgressAllowsRemaining() const;

    CBaseProject* m_pProject;
    CWork* m_pWork;
    int m_nTimeUnit;
    BOOL m_bCheckPredecessors = FALSE;

    CString m_strCode;
    CString m_strName;
    CString m_strType;
    CString m_strCalendar;
    CString m_strWbs;
    int m_nPlanned = 0;
    int m_nRemaining = 0;
    int m_nPercent = 0;
    int m_nFreeFloat = 0;
    int m_nTotalFloat = 0;
    int m_bStarted = 0;
    int m_bFinished = 0;
    COleDateTime m_dtEarlyStart;
    COleDateTime m_dtEarlyFinish;
    COleDateTime m_dtLateStart;
    COleDateTime m_dtLateFinish;
    float m_fQuantity = 0.f;
    float m_fQuantityDone = 0.f;
    CString m_strQuantityUnit;
    float m_fContractAmount = 0.f;
    float m_fActualAmount = 0.f;
    int m_nLabour = 0;

private:
    void OnPlannedKillFocus();
    void OnRemainingKillFocus();
    // The remaining-time update; FALSE after its message when the planned
    // duration is the shorter.
    BOOL UpdatePercentFromRemaining();

    int m_nOpeningType;
    CKitOkCancel m_kit;
    CXTButton m_btnPredecessors;
    CXTButton m_btnSuccessors;
    CXTButton m_btnCodes;
    CXTButton m_btnConstraint;
    CXTButton m_btnRemarks;
};
