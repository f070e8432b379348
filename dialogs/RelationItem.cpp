/*
 * Derives the project and time unit of a relation from its hit record and fills the labels that
 * name its two works, for both relation dialogs.
 */
#include "dialogs/RelationItem.h"

#include "model/BaseProject.h"
#include "model/Work.h"
#include "platform/ui/Dialog.h"

CBaseProject* ProjectOf(const CHitRecord& item)
{
    return item.m_pPredecessor ? item.m_pPredecessor->GetOwnerProject() : nullptr;
}

int TimeUnitOf(const CHitRecord& item)
{
    // A missing predecessor and a predecessor without an owner both give a null project, and so
    // unit 1.
    const CBaseProject* project = ProjectOf(item);
    return project ? project->GetTimeUnit() : 1;
}

void ShowRelationWorks(CDialog& dialog, const CHitRecord& item, UINT nPredecessorCode, UINT nPredecessorName,
                       UINT nSuccessorCode, UINT nSuccessorName)
{
    // A missing work blanks both of its labels.
    const auto show = [&dialog](const CWork* work, UINT nCode, UINT nName) {
        dialog.SetDlgItemText(static_cast<int>(nCode), work ? static_cast<LPCTSTR>(work->m_strCode) : "");
        dialog.SetDlgItemText(static_cast<int>(nName), work ? static_cast<LPCTSTR>(work->m_info.m_strName) : "");
    };
    show(item.m_pPredecessor, nPredecessorCode, nPredecessorName);
    show(item.m_pSuccessor, nSuccessorCode, nSuccessorName);
}
