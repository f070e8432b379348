/*
 * Creates a project document with no user present and fills it straight through the model. A
 * temporary handler answers the project information dialog, then works are added one by one, each
 * linked to earlier ones. Order, schedule and recalculation run once at the end, over the complete
 * set of relations.
 */
#include "bench/LargeDocument.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/NetPlanDoc.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/ProjectDialogs.h"
#include "model/Work.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"

std::unique_ptr<CNetPlanDoc> LargeDocument(int count)
{
    CModalDialogRegistry dialogs;
    dialogs.Register(IDD_PROJECT_INFO, [](CDialogArgs& args) -> INT_PTR {
        auto& info = static_cast<CProjectInfoDlgArgs&>(args);
        info.m_strProjectName = "大型项目";
        info.m_dtPlanStart = COleDateTime(2024, 3, 4, 0, 0, 0);
        return IDOK;
    });
    // The registry is a local object, so the previous one must be put back before this function
    // returns, or the global pointer would dangle.
    IModalDialogs* previous = SetModalDialogs(&dialogs);
    auto doc = std::make_unique<CNetPlanDoc>();
    doc->m_bAutoDelete = FALSE;
    doc->OnNewDocument();
    SetModalDialogs(previous);

    CVelkoryject& project = doc->GetProject();
    // Seeded with the count: the same count gives the same durations and relations in every run.
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<CWork*> works;
    for (int i = 0; i < count; ++i) {
        auto* work = new CWork;
        work->m_strCode = std::to_string(i + 1).c_str();
        work->m_info.m_strName = "结构施工";
        work->m_time.m_spanPlanDuration = COleDateTimeSpan(static_cast<double>(1 + random() % 10));
        work->m_time.m_spanRemaining = work->m_time.m_spanPlanDuration;
        for (INT_PTR c = 0; c < project.m_arrCodes.GetSize(); ++c)
            work->AddWorkCode(project.m_arrCodes.GetAt(c)->m_strName, CString());
        project.AddWorkToMap(work);
        works.push_back(work);
        // Predecessors from a window of recent works keep the network acyclic.
        for (int k = 0; k < 2 && i > 0; ++k) {
            // For i = 60 the draw is 0 to 49, giving indexes 59 down to 10; for i = 1 it can only
            // give 0.
            CWork* pred = works[static_cast<std::size_t>(i - 1 - static_cast<int>(random() % std::min(i, 50)))];
            bool related = false;
            for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r)
                related = related || work->m_arrPredecessors.GetAt(r)->m_pWork == pred;
            // A repeated draw is dropped, not drawn again, so the second work always ends with a
            // single predecessor.
            if (related)
                continue;
            const int type = static_cast<int>(random() % 4);
            // Each relation is stored at both ends, with the same type and a zero lag.
            work->m_arrPredecessors.Add(new CPreRelat(pred, type, COleDateTimeSpan(0.0)));
            pred->m_arrSuccessors.Add(new CPosRelat(work, type, COleDateTimeSpan(0.0)));
        }
    }
    project.BuildWorkOrder();
    project.CalculateSchedule();
    project.Recalculate(TRUE);
    return doc;
}

