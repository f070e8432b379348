/*
 * Turns a double click into one project operation, chosen by the edit mode and then by the kind of
 * thing hit. A work is reached through its owner project, while relations go to the dialog
 * sequences as copied records. The row modes ignore the hit and work from the drawing's y.
 * Combinations not listed do nothing.
 */
#include "diagrams/ArrowDoubleClick.h"

#include "dialogs/RelationSequences.h"
#include "model/NetPlanDoc.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/View.h"

namespace {

// The dialog sequences hand the records on while the project changes and
// the views' updates empty the view's own list.
void CopyRecords(const CHitRecordArray& from, CHitRecordArray& to)
{
    // Appends, so `to` must start empty if it is to match `from`.
    for (INT_PTR i = 0; i < from.GetSize(); ++i)
        to.Add(new CHitRecord(*from.GetAt(i)));
}

} // namespace

void RunArrowDoubleClick(CView* pView, CVelkoryject& project, int nEditMode, CHitState& hit,
                         const CHitRecordArray& records, int nDrawingY)
{
    const int kind = hit.m_nKind;
    // m_pWork is read for kinds 3 to 5 alone. Otherwise work and owner stay null, so the tests on
    // owner below also test the kind.
    CWork* work = kind >= 3 && kind <= 5 ? hit.m_pWork : nullptr;
    CBaseProject* owner = work != nullptr ? work->GetOwnerProject() : nullptr;
    // Codes are copied: the operations may replace the work.
    const CString code = work != nullptr ? work->m_strCode : CString();
    switch (nEditMode) {
    case CNetPlanDoc::modeAdd:
        if (kind == 3 && owner != nullptr)
            owner->AddWorkBeforeWork(code);
        else if (kind == 4 && owner != nullptr)
            owner->AddWorkAfterWork(code);
        else if (kind == 5 && owner != nullptr)
            owner->AddWorkBesideLine(code);
        else if (kind == CHitState::kNothing)
            project.AddNewWork(-1);
        break;
    case CNetPlanDoc::modeEdit:
        if (owner != nullptr) {
            owner->EditWork(work);
        } else if (kind == 7) {
            CHitRecordArray copies;
            CopyRecords(records, copies);
            EditRelationByDialog(pView, copies);
        }
        break;
    case CNetPlanDoc::modeDelete:
        if (owner != nullptr) {
            if (AfxMessageBox("确实要删除工作" + code + "吗？", MB_YESNO) == IDYES)
                owner->DeleteWork(code, TRUE);
            // Runs whatever the answer: after a deletion the hit's work pointer must not be used
            // again.
            hit.Reset();
        } else if (kind == 7) {
            CHitRecordArray copies;
            CopyRecords(records, copies);
            DeleteRelationByDialog(pView, copies);
        }
        break;
    case CNetPlanDoc::modeInsertRow:
    case CNetPlanDoc::modeRemoveRow:
        // The row calls below get -1 and no y, so this pick has to come first.
        project.PickRowAt(nDrawingY, FALSE);
        if (nEditMode == CNetPlanDoc::modeInsertRow)
            project.InsertEmptyRow(-1);
        else
            project.RemoveEmptyRow(-1);
        // A null sender leaves no view out, so pView is updated too.
        if (CDocument* doc = pView->GetDocument())
            doc->UpdateAllViews(nullptr, 0, nullptr);
        break;
    default:
        break;
    }
}
