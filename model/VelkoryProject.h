#pragma once
// The document's main project: the plan itself (the base part) and
// everything that exists once per document around it: the display network
// the diagrams draw, the flat work list, the time scale, the precedence box
// templates, the plan and print settings, the named filters, the undo
// snapshots and a few view flags.

#include "model/ActiveBox.h"
#include "model/ArrowPrintSetting.h"
#include "model/BaseProject.h"
#include "model/Filter.h"
#include "model/GantPrintSetting.h"
#include "model/GantViewDoc.h"
#include "model/JoinNode.h"
#include "model/OwnedArray.h"
#include "model/PertPrintSetting.h"
#include "model/PlanSetting.h"
#include "model/ProjectSnapshot.h"
#include "model/ScaleArrowPrintSetting.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrArray.h"
#include "platform/core/WinTypes.h"

class CArchive;
class CCalendar;
class CLine;
class CNode;
class CRect;

// Lists of the display network: they refer to nodes and lines owned by the
// projects (and, for join nodes, by the main project's own list).
using CNodePtrArray = CTypedPtrArray<CObArray, CNode*>;
using CLinePtrArray = CTypedPtrArray<CObArray, CLine*>;
using CJoinNodeArray = COwnedArray<CJoinNode>;
using CProjectSnapshotArray = COwnedArray<CProjectSnapshot>;

class CVelkoryject : public CBaseProject
{
    DECLARE_SERIAL(CVelkoryject)
public:
    CVelkoryject();
    ~CVelkoryject() override;
    CVelkoryject(const CVelkoryject&) = delete;
    CVelkoryject& operator=(const CVelkoryject&) = delete;

    // The base part's record, then this project's own.
    void Serialize(CArchive& ar) override;

    // New-project defaults of the base part and of everything held here.
    virtual BOOL InitNewProject();
    // "模板1" to "模板6", appended.
    void CreateDefaultBoxTemplates();
    // "<空>" and the four examples "FL-1" to "FL-4", appended.
    void CreateDefaultFilters();

    // The first filter of exactly that name (byte comparison), or null.
    CFilter* FindFilter(const CString& strName) const;

    CCalendar* GetTimeScale() const { return m_pTimeScale; }
    CGantViewDoc& GetGantViewDoc() { return m_gantViewDoc; }
    const CGantViewDoc& GetGantViewDoc() const { return m_gantViewDoc; }

    // The time calculation of the whole tree: both passes, auxiliary works,
    // logic levels and every calendar's range (engine/Recalculation.cpp).
    void CalculateSchedule();
    // Single start and end when asked, the flat work list, the display
    // network and its layout, then a snapshot when asked.
    void Recalculate(BOOL bPushUndo);
    // The recalculation without the merge of start and end nodes, in two
    // parts, for an edit that must see every node's x before it places an
    // element on a row: the flat work list, the display network and its
    // places on the time scale; then the numbering and the snapshot.
    void LayOutDisplayNetwork();
    void FinishRecalculation(BOOL bPushUndo);
    // Node times, staggering, x positions and numbering of the display network.
    void RelayoutDiagrams();
    // The same without the numbering, which changes no position.
    void PlaceNodesOnTimeScale();
    void TransferDatesToNetwork() override;

    // Undo (engine/UndoSnapshots.cpp): snapshots of the base part that
    // restore what full copies restored (model/ProjectSnapshot.h).
    BOOL PushUndoSnapshot();
    // -1 undo, +1 redo; TRUE when a snapshot was restored.
    BOOL StepUndo(int nStep);
    BOOL CanUndo() const { return m_nUndoIndex > 0; }
    BOOL CanRedo() const { return m_nUndoIndex < static_cast<int>(m_arrUndo.GetSize()) - 1; }

    // Commands of the main frame (engine/ProjectCommands.cpp); the settings
    // commands return TRUE when their dialog was confirmed.
    BOOL ZoomTimeScale(int nUnitWidth);
    BOOL EditArrowSettings();
    BOOL EditGantSettings();
    BOOL EditPertSettings();
    BOOL EditColorsAndWidths();
    BOOL EditRowFlagSettings(BOOL bFromScaleArrowFrame);
    BOOL EditTimeScaleSettings();
    BOOL EditLabourCurveSettings();
    BOOL ToggleRelationLines();
    BOOL ApplyRowHeight();
    // The project commands of the base part with the main project's
    // recalculation after OK.
    BOOL EditCalendars();
    BOOL EditProjectInfo();

    // Display network (engine/DisplayNetwork.cpp).
    virtual void RebuildDisplayNetwork();
    void ComputeJoinNodeTime(CJoinNode* pNode);
    // engine/Stagger.cpp
    void StaggerNodesByDate();
    void StaggerLinesByDate();
    void PositionNodesOnTimeScale();
    // engine/NodeNumbering.cpp
    void NumberNodes();

    // Row operations of the diagram views (engine/RowMoves.cpp); none of
    // them recalculates or takes a snapshot.
    int ShiftDisplayRows(int nFromRow, int nCount);
    virtual void MoveNodeToRow(CNode* pNode, int nRow);
    virtual void MoveLineToRow(CLine* pLine, int nRow);
    virtual void InsertEmptyRow(int nRow);
    virtual void RemoveEmptyRow(int nRow);
    BOOL PickRowAt(int y, BOOL bBoxes);
    BOOL IsRowEmpty(int nRow) const;

    // Whether a display node's centre or a display line's band lies in the
    // rectangle (engine/AreaOccupancy.cpp).
    BOOL IsAreaOccupied(const CRect& rect, const CLine* pIgnoreLine, const CNode* pIgnoreNode) const;
    // Moves every placed node and line at or below the row by count rows
    // (count may be negative), expanded sub-projects included.
    void InsertRows(int nFromRow, int nCount);

    DWORD m_nVersion;
    CNodePtrArray m_arrDisplayNodes;   // join nodes are owned by m_arrJoinNodes
    CWorkPtrArray m_arrFlatWorks;      // not owned
    CLinePtrArray m_arrDisplayLines;   // not owned
    CBoxTemplateArray m_arrBoxTemplates;
    CJoinNodeArray m_arrJoinNodes;
    CPlanSetting m_planSetting;
    CGantPrintSetting m_gantPrintSetting;
    CPertPrintSetting m_pertPrintSetting;
    CArrowPrintSetting m_arrowPrintSetting;
    CScaleArrowPrintSetting m_scaleArrowPrintSetting;
    CFilterArray m_arrFilters;
    BOOL m_bScaleArrowRefresh;   // the time-scaled view rebuilds every work's pieces
    BOOL m_bGantRefresh;         // the bar chart rebuilds every work's segments
    CNode* m_pLastNode;          // display node numbered last
    CNode* m_pFirstNode;         // display node numbered first
    int m_nPickedRow;            // for the empty-row modes; -1 none
    CProjectSnapshotArray m_arrUndo;   // snapshots of the base part, oldest first
    int m_nUndoIndex;                  // the snapshot equal to the current state; -1 none
    CGantViewDoc m_gantViewDoc;        // outline state, written last

private:
    // Binds the time scale to this project and to its working calendar.
    void BindTimeScale();
    void SerializeOwnPart(CArchive& ar);

    CCalendar* m_pTimeScale;   // owned; created for a new project and when loading
    CSnapshotTaker m_snapshotTaker;
    int m_nLastRemovedRow = -1;   // the row a node move last removed, while an arrow moves
};
