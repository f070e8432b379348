#pragma once
// What the dialog tests stand on: a main project as the document holds it
// (plan start 2024-01-01, in days or hours), built through the editing
// operations, with a recording document and its saved bytes; the library's
// real dialogs installed on the modal-dialog seam; and a way to read a
// dialog's controls by id.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/RegisterDialogs.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/GantViewDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/core/ModalDialogs.h"
#include "platform/ui/Dialog.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/RecordingDocumentEvents.h"
#include "viewkit/HitRecord.h"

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

    // A sub-project work (with an empty network of its own) in place of a
    // plain work that nothing relates to yet.
    CChildProject& AddSubProjectWork(const char* code, double duration)
    {
        auto* child = new CChildProject;
        static_cast<CWork&>(*child) = *builder.Add(code, duration);
        child->SetRootProject(&project);
        child->SetDocument(&document);
        project.AddWorkToMap(child); // replaces and deletes the plain work
        project.BuildWorkOrder();
        project.GetGantViewDoc().Rebuild();
        return *child;
    }

    // A relation item as a view hands it over.
    CHitRecord Item(const char* predecessor, const char* successor, int nType, const COleDateTimeSpan& lag)
    {
        CHitRecord item;
        item.m_pPredecessor = project.FindWork(predecessor);
        item.m_pSuccessor = project.FindWork(successor);
        item.m_nRelationType = nType;
        item.m_spanLag = lag;
        return item;
    }

    // The successor relation predecessor -> successor as "type:lag in hours".
    std::string Relation(const char* predecessor, const char* successor)
    {
        const CWork& w = W(predecessor);
        for (INT_PTR i = 0; i < w.m_arrSuccessors.GetSize(); ++i) {
            const CPosRelat* r = w.m_arrSuccessors.GetAt(i);
            if (r->m_strWorkCode == successor)
                return std::to_string(r->m_nType) + ":" +
                       std::to_string(static_cast<long>(r->m_spanLag.GetTotalHours()));
        }
        return "none";
    }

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
