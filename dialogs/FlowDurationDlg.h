#pragma once
// The flow durations (294, "流水时长设置"): a grid of sections (rows) by
// processes (columns) filled with each process's planned duration in the
// project's unit, edited one cell at a time in the edit above the grid.
// 确定 leaves one 16-bit duration per cell in m_arrDurations, section by
// section and within a section process by process; every cell must hold a
// whole number from 1 to 65535 first.

#include "dialogs/GridEditStrip.h"
#include "dialogs/KitButtons.h"
#include "model/BaseProject.h"
#include "platform/core/WordArrays.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FlexGrid.h"

class CFlowDurationDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT IDD = 294;
    static void RegisterTemplate();

    CFlowDurationDlg(CBaseProject* pProject, const CWorkPtrArray& processes, int nSections, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter presses 确定.
    void OnOK() override;
    // Esc: with the focus on the grid the dialog is cancelled; anywhere
    // else the current cell's text goes back into the edit.
    void OnCancel() override;
    void OnClose() override;

    CWordArray m_arrDurations;

private:
    void OnConfirm();
    void OnCancelButton();
    // The first cell that is no whole number from 1 to 65535 is selected
    // after the range message; FALSE then.
    BOOL CheckCells();

    CBaseProject* m_pProject;
    const CWorkPtrArray& m_processes;
    int m_nSections;
    int m_nTimeUnit;
    CFlexGrid m_grid;
    CFlexGrid* m_pGrid = nullptr;
    CGridEditStrip m_strip;
    CKitOkCancel m_kit;
};
