#pragma once
// What the main project hands to the settings dialogs it opens through the
// modal-dialog seam. Each dialog edits the records in place and writes them
// only when confirmed.

#include "platform/core/ModalDialogs.h"
#include "platform/core/WinTypes.h"

class CCalendar;
class CLabourCurveSetting;
class CPlanSetting;
class CRowFlagSetting;
class CVelkoryject;
class CWorkTableSetting;

constexpr UINT IDD_ARROW_SET = 198;         // "双代号图属性设置"
constexpr UINT IDD_PERT_SET = 201;          // "单代号图属性设置"
constexpr UINT IDD_COLOR_WIDTH = 217;       // "颜色线宽设置"
constexpr UINT IDD_GANT_SET = 222;          // "横道图设置"
constexpr UINT IDD_ROW_FLAG_SET = 315;      // "网络图行标注设置"
constexpr UINT IDD_TIME_SCALE_SET = 317;    // "时标设置"
constexpr UINT IDD_LABOUR_CURVE_SET = 318;  // "劳动力动态曲线设置"

// Dialogs 198 and 217.
class CPlanSettingDlgArgs : public CDialogArgs {
public:
    CPlanSetting* m_pPlanSetting = nullptr;
};

// Dialog 201 also edits the project's node-box templates in place.
class CPertSetDlgArgs : public CDialogArgs {
public:
    CPlanSetting* m_pPlanSetting = nullptr;
    CVelkoryject* m_pProject = nullptr;
};

// Dialog 222.
class CGantSetDlgArgs : public CDialogArgs {
public:
    CWorkTableSetting* m_pTableSetting = nullptr;
    CPlanSetting* m_pPlanSetting = nullptr;
};

// Dialog 315; with m_bFromScaleArrowFrame set it hides the box height and
// the fill colour.
class CRowFlagSetDlgArgs : public CDialogArgs {
public:
    CRowFlagSetting* m_pSetting = nullptr;
    BOOL m_bFromScaleArrowFrame = FALSE;
};

// Dialog 317: its font and default buttons act on the scale at once.
class CTimeScaleSetDlgArgs : public CDialogArgs {
public:
    CCalendar* m_pTimeScale = nullptr;
};

// Dialog 318.
class CLabourCurveSetDlgArgs : public CDialogArgs {
public:
    CLabourCurveSetting* m_pSetting = nullptr;
};
