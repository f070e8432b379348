/*
 * Builds plan networks of a given size for the benchmarks, either by entering works one at a time
 * or by reading back the bytes that Save wrote. Both constructors end in Finish, so a generated
 * and a reopened project go through the same ordering, scheduling and recalculation. Works are
 * entered in ascending order because Enter finds each predecessor through the project's works map.
 * Work codes are the decimal numbers from 1 up, while the shape lists and AddRandomPredecessors
 * count from 0.
 */
#include "bench/GeneratedProject.h"

#include <algorithm>

#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "model/CalendarData.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/WorkLine.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "tests/support/NetworkTestDriver.h"

namespace {

COleDateTimeSpan Days(double days)
{
    return COleDateTimeSpan(days);
}

} // namespace

void AddRandomPredecessors(CWork& work, int i, std::mt19937& random, const std::function<CWork*(int)>& workAt)
{
    // Work 0 has nothing before it. With no links the loop is skipped, and with it a modulo whose
    // divisor would be 0.
    const int links = i == 0 ? 0 : 1 + static_cast<int>(random() % 2);
    for (int k = 0; k < links; ++k) {
        // The step back is 1 to min(i, 30): work 5 can draw works 0 to 4, work 100 works 70 to 99.
        // Links therefore point only backwards, and the network cannot form a loop.
        CWork* predecessor = workAt(i - 1 - static_cast<int>(random() % static_cast<unsigned>(std::min(i, 30))));
        bool seen = false;
        for (INT_PTR r = 0; r < work.m_arrPredecessors.GetSize(); ++r)
            seen = seen || work.m_arrPredecessors.GetAt(r)->m_pWork == predecessor;
        // The second draw may hit the first one's work. It is dropped, not repeated, so the work
        // ends with one relation. No type is drawn for it either; adding, removing or reordering
        // draws here changes all that follows for a given seed.
        if (seen)
            continue;
        int type = relationFS;
        double lag = 0.0;
        if (random() % 8 == 0) {
            type = random() % 2 == 0 ? relationSS : relationFF;
            lag = static_cast<double>(random() % 3);
        }
        work.m_arrPredecessors.Add(new CPreRelat(predecessor, type, Days(lag)));
    }
}

GeneratedProject::GeneratedProject(int works, ProjectShape shape) : middle(works / 2)
{
    project.InitNewProject();
    project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
    CCalendarData* calendar = project.FindCalendar("1");
    calendar->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(3000.0));
    if (RestsOnWeekends(shape)) {
        for (auto& pattern : calendar->m_nWeekPatterns) {
            pattern[0] = 0;
            pattern[6] = 0;
        }
    }
    const std::vector<ShapeWork> list = MakeShape(shape, works);
    for (int i = 0; i < works; ++i)
        Enter(i, list[static_cast<size_t>(i)]);
    Finish(works);
}

GeneratedProject::GeneratedProject(int works, const std::vector<BYTE>& saved,
                                   const std::function<void(CVelkoryject&)>& beforeFinish)
    : middle(works / 2)
{
    {
        CMemFile file(saved);
        CArchive ar(&file, CArchive::load);
        project.Serialize(ar);
    }
    // Reading puts the works into a map of the default size in the file's
    // order, which the map visits in another order than the new project's
    // map the generator put "1".."n" into one after another; every walk over
    // the works follows that order.
    std::vector<CWork*> byNumber;
    // The bytes must hold exactly the codes 1 to works: each has to be found, and the count check
    // after the loop rules out extra ones. Otherwise an archive exception leaves the constructor.
    for (int i = 1; i <= works; ++i) {
        byNumber.push_back(project.FindWork(std::to_string(i).c_str()));
        if (byNumber.back() == nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    if (project.m_mapWorks.GetCount() != works)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The map has to be empty before its table is sized again. The work objects stay reachable
    // through byNumber, which then refills the map in ascending order of code.
    project.m_mapWorks.RemoveAll();
    project.m_mapWorks.InitHashTable(CBaseProject::kNewProjectHashSize);
    for (CWork* work : byNumber)
        project.m_mapWorks.SetAt(work->m_strCode, work);
    // As the document does after reading a file: the calendars count in the
    // project's unit, which their records do not hold.
    const int unit = project.GetTimeUnit();
    POSITION pos = project.m_mapCalendars.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CCalendarData* calendar = nullptr;
        project.m_mapCalendars.GetNextAssoc(pos, code, calendar);
        calendar->m_nUnitMode = unit;
    }
    // The entry ended with a compaction, which left the arrays known to be
    // compact; one on the compact network read changes nothing else.
    project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
    // Runs after the compaction and before Finish, so ordering, scheduling and recalculation
    // already see what it changed.
    if (beforeFinish)
        beforeFinish(project);
    Finish(works);
    // The entry kept the network's rows listed for its row questions.
    NetworkRows::Of(project);
}

void GeneratedProject::Finish(int works)
{
    // Enter gives out the codes itself, so the counter is set here: after 10 works the next code
    // is 11.
    project.m_nNextWorkCode = works + 1;
    project.BuildWorkOrder();
    project.CalculateSchedule();
    project.Recalculate(TRUE);
}

std::vector<BYTE> GeneratedProject::Save()
{
    CMemFile file;
    {
        // The archive buffers its output, so it is closed before the bytes are taken from the
        // memory file.
        CArchive ar(&file, CArchive::store);
        project.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

CWork* GeneratedProject::Work(int i)
{
    return project.FindWork(std::to_string(i).c_str());
}

// The number must be that of a work in the project, counted from 1.
CLine* GeneratedProject::Arrow(int i)
{
    return project.m_arrLines.GetAt(Work(i)->m_nLineIndex);
}

std::set<std::string> GeneratedProject::Codes() const
{
    std::set<std::string> codes;
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        codes.emplace(code.GetString(), static_cast<size_t>(code.GetLength()));
    }
    return codes;
}

void GeneratedProject::DropSnapshots()
{
    // The newest stays, so the next snapshot follows it as in a session.
    const INT_PTR count = project.m_arrUndo.GetSize();
    // After an undo the current snapshot is not the newest, so keeping the newest would not match
    // the project's position. All go then, and -1 marks that there is no current snapshot.
    if (count == 0 || project.m_nUndoIndex != count - 1) {
        project.m_arrUndo.DeleteAll();
        project.m_nUndoIndex = -1;
        return;
    }
    // Deleting from the back keeps the indexes still to be visited unchanged. With 4 snapshots and
    // index 3, entries 2, 1 and 0 go, and the newest ends up at index 0.
    for (INT_PTR i = count - 2; i >= 0; --i)
        project.m_arrUndo.DeleteAt(i);
    project.m_nUndoIndex = 0;
}

void GeneratedProject::Enter(int i, const ShapeWork& shape)
{
    auto* work = new CWork;
    work->m_strCode = std::to_string(i + 1).c_str();
    work->m_time.m_spanPlanDuration = Days(shape.days);
    work->m_time.m_spanRemaining = Days(shape.days);
    work->SetCalendarCode("1");
    // Shape indexes count from 0 and Work takes the code, hence the + 1: predecessor 4 is the work
    // coded 5. It must be entered already, since the loops below follow its pointer.
    for (const ShapeRelation& relation : shape.predecessors)
        work->m_arrPredecessors.Add(new CPreRelat(Work(relation.predecessor + 1), relation.type, Days(relation.lagDays)));
    project.AddWorkToMap(work);
    // The other half of each relation goes on the predecessor's list with the same type and lag,
    // so the two lists agree.
    for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
        CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
        relation->m_pWork->m_arrSuccessors.Add(new CPosRelat(work, relation->m_nType, relation->m_spanLag));
    }
    NetworkSupport::AddWorkArrow(project, work);

    // Preliminary dates from the predecessors, for the new nodes' x.
    COleDateTime start = project.m_planInfo.m_dtPlanStart;
    // Whatever its type, a relation bounds the start by the predecessor's finish plus the lag, and
    // rest days are not counted: a finish on 5 January with a lag of 2 days gives 7 January. The
    // latest bound wins, and Finish schedules the project afterwards.
    for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
        const CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
        const COleDateTime bound = relation->m_pWork->m_time.m_dtEarlyFinish + relation->m_spanLag;
        if (start < bound)
            start = bound;
    }
    work->m_time.m_dtEarlyStart = start;
    work->m_time.m_dtEarlyFinish = start + work->m_time.m_spanPlanDuration;

    CWorkPtrArray finishSide;
    CWorkPtrArray startSide;
    // The affected works of all relations are gathered first, so the network is regenerated once
    // and not per relation.
    for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
        const CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
        const CLine* predArrow = project.m_arrLines.GetAt(relation->m_pWork->m_nLineIndex);
        const CLine* ownArrow = project.m_arrLines.GetAt(work->m_nLineIndex);
        const int t = relation->m_nType;
        // A relation ties one end of the predecessor's arrow to one end of this work's arrow: FS
        // end to start, SS start to start, FF end to end, and any other type start to end.
        CNode* predNode = t == relationFS || t == relationFF ? predArrow->m_pToNode : predArrow->m_pFromNode;
        CNode* ownNode = t == relationFS || t == relationSS ? ownArrow->m_pFromNode : ownArrow->m_pToNode;
        project.CollectAffectedWorks(predNode, ownNode, finishSide, startSide);
    }
    if (finishSide.GetSize() != 0 || startSide.GetSize() != 0) {
        project.RegenerateNetwork(finishSide, startSide);
        project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
    }
    NetworkTestDriver::PlaceNewArrow(project, *work);
}
