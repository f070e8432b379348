/*
 * Applies one random change to a project per call and reports its name, so that a session can be
 * replayed from a seed. One generator feeds the choice of edit, the works, the arguments and the
 * dialog's answer, so the order of draws is part of the behaviour: an added or moved draw changes
 * all that follows. Edits go through the project's own methods, with this editor's dialog registry
 * installed for the length of the call.
 */
#pragma once
// Every kind of edit the edit benchmark measures, picked at random on works
// picked at random, for sessions that compare two ways of holding a
// project. The work dialog ends with OK and a random duration. Two editors
// with the same seed on equal projects run the same edits.

#include <random>
#include <string>
#include <vector>

#include "model/Line.h"
#include "model/Node.h"
#include "model/PreRelat.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"

class RandomEdits {
public:
    // The dialog handler captures this, so the editor must stay at its address while the registry
    // can call it. The project is held by reference and has to outlive the editor.
    RandomEdits(CVelkoryject& project, unsigned seed) : m_project(project), m_random(seed)
    {
        // The duration, 1 to 5 whole days, is drawn when the dialog opens, so an edit that opens
        // it uses one more number of the shared sequence. Planned and remaining spans get the same
        // value.
        m_dialogs.Register(IDD_WORK_INFO, [this](CDialogArgs& args) -> INT_PTR {
            auto& work = static_cast<CWorkDialogArgs&>(args);
            const double days = 1.0 + static_cast<double>(m_random() % 5);
            work.m_pWork->m_time.m_spanPlanDuration = COleDateTimeSpan(days);
            work.m_pWork->m_time.m_spanRemaining = COleDateTimeSpan(days);
            return IDOK;
        });
    }

    // Runs one edit; returns its name.
    std::string Next()
    {
        // The dialogs answer only while this editor edits, so two editors
        // can take turns.
        IModalDialogs* previous = SetModalDialogs(&m_dialogs);
        std::string name = Edit();
        SetModalDialogs(previous);
        return name;
    }

private:
    static COleDateTimeSpan Days(double days) { return COleDateTimeSpan(days); }

    // Works, type, lag and date are drawn before the switch even where the chosen edit ignores
    // them. Separate statements fix their order, which the arguments of a single call would not.
    std::string Edit()
    {
        CVelkoryject& p = m_project;
        const int kind = static_cast<int>(m_random() % 16);
        // Both picks come from the same set, so a and b can be the same work; an edit may then try
        // to relate a work to itself.
        CWork* a = AnyWorkWithArrow();
        CWork* b = AnyWorkWithArrow();
        const CLine* arrowA = p.m_arrLines.GetAt(a->m_nLineIndex);
        const CLine* arrowB = p.m_arrLines.GetAt(b->m_nLineIndex);
        const int type = static_cast<int>(m_random() % 4);
        const COleDateTimeSpan lag = Days(static_cast<double>(m_random() % 3));
        // Offsets of 0 to 89 days give dates from 1 March to 29 May 2024.
        const COleDateTime date = COleDateTime(2024, 3, 1, 0, 0, 0) + Days(static_cast<double>(m_random() % 90));
        switch (kind) {
        case 0:
            p.AddNewWork(-1);
            return "add a new work";
        case 1:
            p.AddWorkAfterNode(arrowA->m_pToNode->m_nId, Days(3.0));
            return "add after a node";
        case 2:
            p.AddWorkBeforeNode(arrowA->m_pFromNode->m_nId, Days(3.0));
            return "add before a node";
        case 3:
            p.AddWorkBetweenNodes(arrowA->m_pToNode->m_nId, arrowB->m_pFromNode->m_nId);
            return "add between nodes";
        case 4:
            p.AddWorkAfterWork(a->m_strCode);
            return "add after a work";
        case 5:
            p.AddWorkBeforeWork(a->m_strCode);
            return "add before a work";
        case 6:
            p.AddWorkBesideLine(a->m_strCode);
            return "add beside a line";
        case 7:
            p.AddWorkAtDate(Days(2.0), CTimeInfo::constraintStartNoEarlierThan, date, arrowA->m_nRow);
            return "add at a date";
        case 8:
            p.EditWork(a);
            return "edit a work";
        case 9:
            p.AddRelation(a->m_strCode, b->m_strCode, type, lag);
            return "add a relation";
        case 10:
            // A work without predecessors leaves the project untouched here, yet the edit's name
            // is still returned. The same holds for deleting a relation below.
            if (b->m_arrPredecessors.GetSize() != 0)
                p.ChangeRelation(b->m_arrPredecessors.GetAt(0)->m_strWorkCode, b->m_strCode, type, lag);
            return "change a relation";
        case 11:
            if (b->m_arrPredecessors.GetSize() != 0)
                p.DeleteRelation(b->m_arrPredecessors.GetAt(0)->m_strWorkCode, b->m_strCode, TRUE);
            return "delete a relation";
        case 12:
            p.DeleteWork(a->m_strCode, TRUE);
            return "delete a work";
        case 13:
            p.SetWorkDurationByDrag(a->m_strCode, Days(1.0 + static_cast<double>(m_random() % 5)));
            return "drag a duration";
        case 14:
            p.SetWorkStartByDrag(a->m_strCode, date);
            return "drag a start";
        default:
            p.SetWorkProgressByDrag(a->m_strCode, Days(static_cast<double>(m_random() % 3)));
            return "drag progress";
        }
    }

    // Keeps works with a line index of zero or more, because Edit uses it to index m_arrLines. At
    // least one must exist, or the modulo below divides by zero. The pick depends on the map's
    // iteration order, so equal seeds choose equal works only where both maps run in the same
    // order.
    CWork* AnyWorkWithArrow()
    {
        std::vector<CWork*> works;
        POSITION pos = m_project.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            m_project.m_mapWorks.GetNextAssoc(pos, code, work);
            if (work != nullptr && work->m_nLineIndex >= 0)
                works.push_back(work);
        }
        return works[m_random() % works.size()];
    }

    CVelkoryject& m_project;
    std::mt19937 m_random;
    CModalDialogRegistry m_dialogs;
};
