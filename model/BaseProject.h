#pragma once
// One network plan: it owns every work, classification code, working
// calendar, node and line of the arrow network and the labour lines, and it
// holds the project information. The document's main project derives from
// it, and every sub-project work embeds one, so a plan is a tree of projects.

#include "model/CalendarData.h"
#include "model/Code.h"
#include "model/LabourResLine.h"
#include "model/Line.h"
#include "model/NetworkDeletions.h"
#include "model/Node.h"
#include "model/PlanInfo.h"
#include "model/Work.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/ObArray.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrArray.h"
#include "platform/core/TypedPtrMap.h"
#include "platform/core/WordArrays.h"

class CArchive;
class CCalendar;
class CChildProject;
class CPosRelat;
class CRelatLine;
class CWorkOrderPath;
class IDocumentEvents;

// Works by code. The visiting order of this map decides the order of
// independent works and so the generated network: see CMapStringToOb.
using CWorkMap = CTypedPtrMap<CMapStringToOb, CString, CWork*>;
// Works in an order of the project's own making; not owned.
using CWorkPtrArray = CTypedPtrArray<CObArray, CWork*>;

class CBaseProject : public CObject {
    DECLARE_SERIAL(CBaseProject)
public:
    // Buckets of the works map of a project made by InitNewProject; every
    // other project (loaded, copied, embedded) keeps the map's default 17.
    static constexpr UINT kNewProjectHashSize = 3023;

    CBaseProject();
    ~CBaseProject() override;
    CBaseProject(const CBaseProject&) = delete;
    CBaseProject& operator=(const CBaseProject&) = delete;

    // The project record; after reading, the in-memory links are rebuilt.
    void Serialize(CArchive& ar) override;

    // Lookups; null when absent.
    CWork* FindWork(const CString& strCode) const;
    CCalendarData* FindCalendar(const CString& strCode) const;
    // The first code of that name, byte for byte, in array order.
    CCode* FindCode(const CString& strName) const;
    // The dummy arrow that a successor relation of the predecessor work
    // names by its arrow index, or null when the index names none: a line of
    // this project, not deleted, a CRelatLine of the relation's type and lag
    // that carries the pair of codes. The index is kept as the network
    // compaction or a file left it, so it may point past the lines after the
    // dummy was reduced away; every reader of the index goes through here.
    CRelatLine* GetRelationLine(const CWork& predecessor, const CPosRelat& relation) const;

    // A work code not in use: the smallest number below the counter that is
    // free, else the counter itself, which then grows by the code step when
    // bAdvance is set. Codes compare as text, so "01" does not fill 1.
    CString GetNextWorkCode(BOOL bAdvance);

    // Defaults of a new project: 3023 buckets, plan start = end = today at
    // 00:00, the two default classification codes and calendar "1".
    BOOL InitNewProject();
    void CreateDefaultCodes();
    void CreateDefaultCalendar();

    // Document and root links of this project and of every project embedded
    // below it.
    void SetDocument(IDocumentEvents* pDocument);
    void SetRootProject(CBaseProject* pRoot);
    IDocumentEvents* GetDocument() const { return m_pDocument; }
    CBaseProject* GetRootProject() const { return m_pRootProject; }
    CChildProject* GetOwnerWork() const { return m_pOwnerWork; }
    void SetOwnerWork(CChildProject* pOwner) { m_pOwnerWork = pOwner; }

    // Makes this project an independent deep copy of the source (calendars,
    // codes, lines, nodes, counter, project information, works with every
    // stored member, labour lines). The copy's works map keeps its own
    // bucket count; entries are inserted in the source map's order. Owner
    // links and relation pointers point into the copy; lines and nodes are
    // not attached to each other, and the work order stays empty.
    CBaseProject* CopyFrom(const CBaseProject& source);
    // A new copy of one work as CopyFrom makes it: a sub-project work with
    // a copy of its sub-project, owner and relation pointers still the source's.
    static CWork* CopyWorkRecord(const CWork& work);
    // What CopyFrom copies besides works, lines and nodes: version,
    // calendars, codes, counter, project information and labour lines.
    void CopyOtherPartsFrom(const CBaseProject& source);

    // After reading: lines attached to their nodes by index, project links,
    // relation pointers resolved by code (null for a code naming no work).
    // A line naming a node that does not exist, or a work naming a line that
    // does not exist, is a format error.
    void ResolveLinksAfterLoad();

    // Whether every node and line id of this project and the projects below
    // it fits the file's 16-bit id fields. When one does not, says so in a
    // message box and returns FALSE; nothing should then be written.
    BOOL CheckIdsFitFile() const;

    // Puts a work into the works map under its code (the project takes it
    // over and becomes its owner; another work stored under that code is
    // deleted); RemoveWorkFromMap takes it out again without deleting it.
    void AddWorkToMap(CWork* pWork);
    void RemoveWorkFromMap(const CString& strCode);

    // The working calendar of a work's calendar code: that calendar, else
    // calendar "1", else a calendar in which every unit of the project's
    // time unit is working.
    const CCalendarData& ResolveCalendar(const CString& strCode) const;
    COleDateTimeSpan CountWorkingTime(const CString& strCalendarCode, const COleDateTime& start,
                                      const COleDateTime& end) const;

    // Work-field names and texts (see WorkFieldCatalogue.h).
    CString GetFieldName(int nFieldId, int nSubIndex) const;
    // Fixed names first (sub-index -1), then the codes' names (field 26 and
    // the code's position). FALSE, changing nothing, when none matches.
    BOOL GetFieldId(const CString& strName, int& nFieldId, int& nSubIndex) const;
    CString GetWorkFieldText(const CWork* pWork, int nFieldId, int nSubIndex) const;

    // Classification codes; every work's entries follow the codes array.
    // AddCode refuses (with a message) a name that exists; the caller then
    // keeps the code. Returns TRUE when the project took it.
    BOOL AddCode(CCode* pCode);
    void RemoveCodeAt(int nIndex);
    void RemoveCode(const CString& strName);
    void RenameCode(const CString& strOldName, const CString& strNewName);
    void ChangeCodeValue(int nCodeIndex, const CString& strOldValue, const CString& strNewValue);
    void RemoveCodeValue(int nCodeIndex, const CString& strValue);

    // Plan start, and the shown plan end (one unit before the stored one),
    // as "%Y-%m-%d" in a day project and "%Y-%m-%d-%H" in an hour project.
    CString FormatPlanStart() const;
    CString FormatPlanEnd() const;

    // The project-level commands; each runs its dialog through the modal
    // dialog seam. EditCodes returns TRUE; the others FALSE on Cancel.
    BOOL EditCodes();
    BOOL EditCalendars();
    BOOL EditProjectInfo();

    // Puts the works into the work order, every work after all of its
    // predecessors, here and in every embedded project; FALSE when a loop
    // was found (the order then stays incomplete).
    virtual BOOL BuildWorkOrder();
    // One step of that walk: orders the work after its predecessors; a loop
    // closed on the path leaves nLoopPosition at the position of the work it
    // closed on (-1 otherwise).
    void OrderWorkDepthFirst(CWork* pWork, CWorkOrderPath& path, int& nLoopPosition);

    // The scheduling passes over the work order. ForwardPass returns the
    // later of the latest early finish and the plan start; BackwardPass
    // works back from the plan end and returns the earliest late start.
    COleDateTime ForwardPass();
    COleDateTime BackwardPass();
    // Stretches every auxiliary work between its neighbours.
    void ScheduleAuxiliaryWorks();
    // Logic levels for the untimed diagram; returns the highest end level.
    int ComputeLogicLevels(int nBaseLevel);

    int GetTimeUnit() const { return m_planInfo.m_nTimeUnit; }

    // Arrow network: local regeneration after relation changes, compaction,
    // single start and end, node times (engine/NetworkGeneration.cpp).
    void CollectAffectedWorks(CNode* pNodeA, CNode* pNodeB, CWorkPtrArray& finishSide, CWorkPtrArray& startSide);
    void RegenerateNetwork(CWorkPtrArray& finishSide, CWorkPtrArray& startSide);
    void ReduceDummies(CLineArray& lines, CNodeArray& nodes);
    void InstallLocalNetwork(CWorkPtrArray& finishSide, CWorkPtrArray& startSide, CLineArray& lines,
                             CNodeArray& nodes);
    void CompactNetwork(CLineArray& lines, CNodeArray& nodes);
    void MergeStartEndNodes();
    void ComputeNodeTime(CNode* pNode);
    void AddPredecessorsFromNode(int nNodeIndex, CPreRelatArray& list, int nType, const COleDateTimeSpan& lag);
    void AddSuccessorsFromNode(int nNodeIndex, CPosRelatArray& list, int nType, const COleDateTimeSpan& lag);
    static CWork* FindWorkInList(const CString& strCode, const CWorkPtrArray& list);
    void GetWorkingPeriods(const COleDateTime& start, const COleDateTime& end, CTimePeriodArray& periods,
                           const CString& strCalendarCode, BOOL bByHours) const;
    virtual void TransferDatesToNetwork();

    // Rows of the arrow network (engine/RowLayout.cpp).
    void Relayout();
    void PlaceFromLine(CLine* pLine, CLine* pParent);
    int GetFreeYLeftOf(int x) const;
    BOOL IsSegmentOccupied(int x1, int x2, int y) const;
    BOOL SegmentHitsNode(int x1, int y1, int x2, int y2) const;
    BOOL IsNodeAt(int x, int y, const CNode* pIgnored) const;
    int GetYBelowInLines(const CNode* pNode) const;
    void InsertRows(int nFirstRow, int nCount);
    void RecomputeRowY();
    void ResolveRowOverlaps();
    void ResetJoinEnds();
    CCalendar* GetTimeScale() const;

    // Relation edits (engine/RelationEdits.cpp). Each keeps both mirror
    // lists in step and regenerates the touched part of the arrow network.
    // IsRelationLegal refuses a loop and the relation types a sub-project
    // work cannot take; the synchronising pair brings a work's predecessor
    // (successor) list into line with an edited copy, restoring every touched
    // work when one new relation is refused.
    BOOL IsRelationLegal(CWork* pPredecessor, CWork* pSuccessor, int nType);
    BOOL AddRelation(const CString& strPredecessor, const CString& strSuccessor, int nType,
                     const COleDateTimeSpan& lag);
    BOOL ChangeRelation(const CString& strPredecessor, const CString& strSuccessor, int nType,
                        const COleDateTimeSpan& lag);
    BOOL InsertPredecessorRelations(CWork* pWork, CWork* pEdited);
    BOOL InsertSuccessorRelations(CWork* pWork, CWork* pEdited);
    void LinkWorkToNodeSuccessors(const CString& strCode, int nNodeIndex, int nType, const COleDateTimeSpan& lag);
    void LinkWorkToNodePredecessors(const CString& strCode, int nNodeIndex, int nType, const COleDateTimeSpan& lag);

    // Adding and editing works (engine/WorkInsertion.cpp). The add operations
    // create a work, run the work dialog on it and enter it into the network
    // in one of the placement modes of InsertWorkIntoNetwork.
    BOOL AddWorkAfterNode(int nNodeIndex, const COleDateTimeSpan& duration);
    BOOL AddWorkBeforeNode(int nNodeIndex, const COleDateTimeSpan& duration);
    BOOL AddWorkBetweenNodes(int nFromNodeIndex, int nToNodeIndex);
    void AddWorkAfterWork(const CString& strCode);
    void AddWorkBeforeWork(const CString& strCode);
    BOOL AddWorkBesideLine(const CString& strCode);
    BOOL AddWorkAtDate(const COleDateTimeSpan& duration, int nConstraintType, const COleDateTime& dtConstraint,
                       int nRow);
    // Callers pass -1: the new work takes the last outline row of its group
    // whatever the position.
    CWork* AddNewWork(int nPosition = -1);
    CWork* CreateNewWork();
    BOOL RunWorkDialog(CWork* pWork, BOOL bFlag);
    BOOL InsertWorkIntoNetwork(CWork* pWork, int nRowA, int nRowB, int nMode);
    BOOL EditWork(CWork* pWork);

    // Deleting (engine/WorkDeletion.cpp).
    void DeleteWork(const CString& strCode, BOOL bRecalculate);
    void DeleteRelation(const CString& strPredecessor, const CString& strSuccessor, BOOL bUpdate);
    void DeleteWorksConfirmed(const CWorkPtrArray& works);
    BOOL IsSuccessorReachable(const CString& strCode, const CWork* pWork) const;

    // Drag edits from the diagrams (engine/DragEdits.cpp); FALSE, changing
    // nothing, when the drag is refused.
    BOOL SetWorkDurationByDrag(const CString& strCode, const COleDateTimeSpan& duration);
    BOOL SetWorkStartByDrag(const CString& strCode, const COleDateTime& dtStart);
    BOOL SetWorkProgressByDrag(const CString& strCode, const COleDateTimeSpan& done);

    // Sub-projects (engine/SubProjects.cpp): a work replaced by another
    // project file's network, merged in or embedded as a CChildProject.
    BOOL ImportSubProject(CWork* pWork);
    BOOL DissolveSubProject(CChildProject* pChild);

    // Flow segments (engine/FlowSegments.cpp).
    BOOL IsFlowChain(const CWorkPtrArray& works) const;
    void CreateFlowSegments(CWorkPtrArray& chain, const CWordArray& durations, int nSections, int nLayers,
                            int nUndulation, int nDirection, int nLayoutMode, BOOL bNumberedNames);
    void InstallWorkWithNodes(CWork* pWork);
    void GetStartAndEndWorks(CWorkPtrArray& startWorks, CWorkPtrArray& endWorks) const;

    // Moves the progress point of every work whose turn it is onto the check
    // date (engine/FrontLine.cpp). FALSE, changing nothing, when the date
    // would take a work's done time below zero.
    BOOL UpdateProgressToFrontLine(COleDateTime dtCheck);

    // Labour lists (engine/LabourCurve.cpp, engine/LabourRanges.cpp): the
    // curve computed from the main project's flat works, and the ranges the
    // user enters. InsertLabourRange takes the range over; it refuses (and
    // deletes) one whose end is not after its start and returns FALSE.
    void ComputeLabourCurve();
    BOOL InsertLabourRange(CLabourResLine* pRange);
    BOOL EnterLabourRange(const COleDateTime& dtStart, const COleDateTime& dtEnd, int nAmount);

    DWORD m_nVersion = 4;
    IDocumentEvents* m_pDocument = nullptr;
    CBaseProject* m_pRootProject = nullptr;
    CChildProject* m_pOwnerWork = nullptr; // null for a top project
    CPlanInfo m_planInfo;
    CWorkPtrArray m_arrWorkOrder; // not stored
    CWorkMap m_mapWorks;
    CNodeArray m_arrNodes;
    CLineArray m_arrLines;
    // Where the two arrays were flagged since their last compaction; not
    // stored.
    NetworkDeletions m_networkDeletions;
    CCodeArray m_arrCodes;
    CLabourResLineArray m_arrLabourCurve;
    CLabourResLineArray m_arrLabourRanges;
    CCalendarMap m_mapCalendars;
    int m_nNextWorkCode = 1; // not stored
    // The work selected in the views (the work table's current row); not
    // stored. Deleting works clears it.
    CWork* m_pCurrentWork = nullptr;

private:
    void DeleteContents();
    void DeleteWorks();
    void DeleteCalendars();
};
