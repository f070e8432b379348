// The main project's recalculation: the schedule of the whole tree, then the
// display network rebuilt and laid out on the time scale.

#include "engine/Prefetch.h"
#include "engine/ProjectTrace.h"
#include "engine/ProjectTree.h"
#include "engine/ScheduleTable.h"
#include "model/Calendar.h"
#include "model/JoinNode.h"
#include "model/VelkoryProject.h"
#include "platform/core/WaitCursor.h"

namespace {

// Turns a calculated schedule into a drawn network. Recalculate optionally merges start and end
// nodes, collects the flat works, rebuilds the display network, places its nodes by date, numbers
// them and may push an undo snapshot. It does not calculate the schedule, so CalculateSchedule has
// to run first when an edit changes dates. RelayoutDiagrams repeats just the placing and numbering
// on the display network already built.
IProjectTrace* g_pTrace = nullptr;

} // namespace

IProjectTrace* SetProjectTrace(IProjectTrace* pTrace)
{
    IProjectTrace* previous = g_pTrace;
    g_pTrace = pTrace;
    return previous;
}

void TraceProjectStep(const char* pszStep)
{
    if (g_pTrace != nullptr)
        g_pTrace->Step(pszStep);
}

void CVelkoryject::CalculateSchedule()
{
    TraceProjectStep("CalculateSchedule");
    // The separate passes run only when the table calculation returns false; the forward pass
    // supplies the plan end before the backward pass starts.
    if (!ScheduleTable::Calculate(*this)) {
        m_planInfo.m_dtPlanEnd = ForwardPass();
        BackwardPass();
        ScheduleAuxiliaryWorks();
        m_planInfo.m_nLevelCount = ComputeLogicLevels(0);
    }
    // Measured after the calculation, because the plan end may just have changed.
    const COleDateTimeSpan span = m_planInfo.m_dtPlanEnd - m_planInfo.m_dtPlanStart;
    POSITION pos = m_mapCalendars.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CCalendarData* calendar = nullptr;
        m_mapCalendars.GetNextAssoc(pos, code, calendar);
        if (calendar != nullptr)
            calendar->SetRange(m_planInfo.m_dtPlanStart, span);
    }
}

void CVelkoryject::Recalculate(BOOL bPushUndo)
{
    if (m_planSetting.m_arrowSetting.m_bSingleStartEnd) {
        TraceProjectStep("MergeStartEndNodes");
        MergeStartEndNodes();
    }
    LayOutDisplayNetwork();
    FinishRecalculation(bPushUndo);
}

void CVelkoryject::LayOutDisplayNetwork()
{
    TraceProjectStep("CollectFlatWorks");
    m_arrFlatWorks.RemoveAll();
    ProjectTree::CollectFlatWorks(*this, m_arrFlatWorks);
    RebuildDisplayNetwork();
    TraceProjectStep("RelayoutDiagrams");
    CWaitCursor wait;
    PlaceNodesOnTimeScale();
}

void CVelkoryject::FinishRecalculation(BOOL bPushUndo)
{
    {
        CWaitCursor wait;
        // Numbering precedes the snapshot, so the undo state is taken after the nodes have their
        // new numbers.
        NumberNodes();
    }
    if (bPushUndo)
        PushUndoSnapshot();
}

void CVelkoryject::TransferDatesToNetwork()
{
    CBaseProject::TransferDatesToNetwork();
    const INT_PTR count = m_arrDisplayNodes.GetSize();
    const CObject* const* nodes = static_cast<const CObArray&>(m_arrDisplayNodes).GetData();
    for (INT_PTR i = 0; i < count; ++i) {
        // The bound keeps the look-ahead inside the list: with 10 nodes and kAhead at 4, index 5
        // prefetches node 9 and index 6 prefetches nothing.
        if (i + Prefetch::kAhead < count)
            Prefetch::Read(nodes[i + Prefetch::kAhead]);
        CNode* node = m_arrDisplayNodes.GetAt(i);
        if (node->IsKindOf(RUNTIME_CLASS(CJoinNode)))
            ComputeJoinNodeTime(static_cast<CJoinNode*>(node));
    }
}

void CVelkoryject::RelayoutDiagrams()
{
    TraceProjectStep("RelayoutDiagrams");
    CWaitCursor wait;
    PlaceNodesOnTimeScale();
    NumberNodes();
}

void CVelkoryject::PlaceNodesOnTimeScale()
{
    // Dates are transferred before nodes and lines are staggered by date, and positioning comes
    // last, after either branch.
    TransferDatesToNetwork();
    if (m_planSetting.m_arrowSetting.GetStaggerNodes()) {
        StaggerNodesByDate();
        StaggerLinesByDate();
    } else if (m_pTimeScale != nullptr) {
        m_pTimeScale->ClearExtendsA();
        m_pTimeScale->ClearExtendsB();
    }
    PositionNodesOnTimeScale();
}
