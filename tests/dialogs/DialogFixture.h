#pragma once
// What the dialog tests stand on: a main project as the document holds it
// (plan start 2024-01-01, in days or hours), built through the editing
// operations, with a recording document and its saved bytes; the library's
// real dialogs installed on the modal-dialog seam; and a way to read a
// dialog's controls by id.

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/RegisterDialogs.h"
#include "model/CalendarData.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/core/ModalDialogs.h"
#include "platform/ui/Dialog.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/RecordingDocumentEvents.h"

namespace dialogtest {

inline COleDateTime Day(int y, int m, int d, int h = 0) { return COleDateTime(y, m, d, h, 0, 0); }

struct Project {
    // nTimeUnit: 1 days, 0 hours.
    explicit Project(int nTimeUnit = 1)
    {
        project.InitNewProject();
        project.m_planInfo.m_nTimeUnit = nTimeUnit;
        project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        CCalendarData* calendar = project.FindCalendar("1");
        if (nTimeUnit == 0)
            calendar->m_nUnitMode = 0;
        calendar->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
        project.SetDocument(&document);
    }

    CWork& W(const char* code) { return *project.FindWork(code); }

    std::vector<BYTE> Bytes()
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        project.Serialize(ar);
        ar.Close();
        return file.GetBytes();
    }

    int UndoIndex() const { return project.m_nUndoIndex; }

    RecordingDocumentEvents document;
    CVelkoryject project;
    EditingBuilder builder{project};
};

// The library's dialogs answer the seam while this lives.
class RealDialogs {
public:
    RealDialogs()
    {
        RegisterDialogs(m_registry);
        m_previous = SetModalDialogs(&m_registry);
    }
    ~RealDialogs() { SetModalDialogs(m_previous); }
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;

private:
    CModalDialogRegistry m_registry;
    IModalDialogs* m_previous = nullptr;
};

inline CString Text(const CDialog& dialog, int nID) { return dialog.GetDlgItemText(nID); }

inline bool Enabled(const CDialog& dialog, int nID)
{
    const CWnd* w = dialog.GetDlgItem(nID);
    return w && w->IsWindowEnabled();
}

inline bool Shown(const CDialog& dialog, int nID)
{
    const CWnd* w = dialog.GetDlgItem(nID);
    return w && (w->GetStyle() & WS_VISIBLE) != 0;
}

} // namespace dialogtest
