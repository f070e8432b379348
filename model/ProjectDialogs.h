#pragma once
// What the project hands to, and reads back from, the dialogs it opens
// through the modal-dialog seam.

#include "model/CalendarData.h"
#include "model/Code.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"

class CBaseProject;

constexpr UINT IDD_PROJECT_INFO = 134; // "工程信息"
constexpr UINT IDD_CODES = 150;        // "工作分类编码"
constexpr UINT IDD_CALENDARS = 151;    // "休息设置"

// Filled before the dialog runs; read back after IDOK.
class CProjectInfoDlgArgs : public CDialogArgs {
public:
    CString m_strProjectName;
    CString m_strConstructionUnit;
    CString m_strOwnerUnit;
    CString m_strSupervisionUnit;
    CString m_strDesignUnit;
    COleDateTime m_dtPlanStart;
    CString m_strBrief;
    int m_nTimeUnitIndex = 0; // 0 "天" (day), 1 "小时" (hour)
};

// The dialog edits the project's codes in place through the project's code
// operations; the edits stay whether it ends with OK or Cancel.
class CCodeDlgArgs : public CDialogArgs {
public:
    CBaseProject* m_pProject = nullptr;
    CCodeArray* m_pCodes = nullptr;
};

// The dialog edits and adds calendars in the map in place; a new calendar
// takes the project's time unit as its unit mode.
class CCalendarDlgArgs : public CDialogArgs {
public:
    CBaseProject* m_pProject = nullptr;
    CCalendarMap* m_pCalendars = nullptr;
};
