// Undo and redo: snapshots of the base part, oldest first, each restoring
// what a full copy restored. Settings, the time scale, templates, filters
// and the outline state are not part of a snapshot, so they are never undone.

#include "engine/NetworkRows.h"
#include "engine/ProjectTrace.h"
#include "engine/ProjectTree.h"
#include "model/VelkoryProject.h"
#include "platform/core/DocumentEvents.h"

BOOL CVelkoryject::PushUndoSnapshot()
{
    TraceProjectStep("PushUndoSnapshot");
    for (INT_PTR i = m_arrUndo.GetSize() - 1; i > m_nUndoIndex; --i) {
        delete m_arrUndo.GetAt(i);
        m_arrUndo.RemoveAt(i);
    }
    const CProjectSnapshot* previous =
        m_nUndoIndex >= 0 && m_nUndoIndex < m_arrUndo.GetSize() ? m_arrUndo.GetAt(m_nUndoIndex) : nullptr;
    m_arrUndo.Add(m_snapshotTaker.Take(*this, previous));
    m_nUndoIndex = static_cast<int>(m_arrUndo.GetSize()) - 1;
    return TRUE;
}

BOOL CVelkoryject::StepUndo(int nStep)
{
    const long long target = static_cast<long long>(m_nUndoIndex) + nStep;
    if (target < 0 || target >= m_arrUndo.GetSize())
        return FALSE;
    m_nUndoIndex = static_cast<int>(target);
    TraceProjectStep("RestoreSnapshot");
    // The display lists point into the network about to be replaced.
    m_arrDisplayNodes.RemoveAll();
    m_arrDisplayLines.RemoveAll();
    m_arrFlatWorks.RemoveAll();
    m_pFirstNode = nullptr;
    m_pLastNode = nullptr;
    m_snapshotTaker.Restore(*m_arrUndo.GetAt(m_nUndoIndex), *this);
    m_networkDeletions.Forget();
    NetworkRows::Forget(*this);
    // The restored sub-projects belong to this document and this root.
    SetRootProject(this);
    SetDocument(GetDocument());
    BindTimeScale();
    TraceProjectStep("RelinkRelations");
    ProjectTree::RelinkRelations(*this);
    TraceProjectStep("BuildWorkOrder");
    BuildWorkOrder();
    CalculateSchedule();
    Recalculate(FALSE);
    TraceProjectStep("RebuildOutline");
    m_gantViewDoc.Rebuild();
    TraceProjectStep("UpdateAllViews");
    if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews(nullptr);
    return TRUE;
}
