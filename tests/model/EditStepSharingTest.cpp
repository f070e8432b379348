// Edits that make several changes rebuild the work order and the display
// network once, adding before or after a work lays nothing out before the
// recalculation, and entering a work whose row is chosen from the nodes' x
// lays the network out once, in the recalculation, before the choice. Each such edit is compared, on random projects, with
// the same edit made step by step through the public operations, each step
// rebuilding and laying out what it touches: the saved bytes, the work
// order, the display network, the undo list and the messages must agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "engine/RelationSearch.h"
#include "engine/ProjectTree.h"
#include "model/Calendar.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "model/WorkLine.h"
#include "platform/core/Geometry.h"
#include "platform/core/MessageBox.h"
#include "tests/model/ControllerFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

using controllertest::Day;

COleDateTimeSpan Days(double days)
{
    return COleDateTimeSpan(days);
}

struct Plan {
    Plan()
    {
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
        project.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
        project.SetDocument(&document);
    }

    // A random network of works, each related to a few earlier ones by any
    // type, mostly without lag; many share a predecessor, so nodes are shared
    // and dummies merged.
    void Build(unsigned seed, int works, bool stagger)
    {
        project.m_planSetting.m_arrowSetting.SetStaggerNodes(stagger ? TRUE : FALSE);
        std::mt19937 random(seed);
        codes.clear();
        for (int i = 0; i < works; ++i)
            codes.push_back("W" + std::to_string(i + 1));
        for (int i = 0; i < works; ++i) {
            std::vector<NetworkTestDriver::Link> links;
            const int count = i == 0 ? 0 : static_cast<int>(random() % 5);
            std::vector<int> chosen;
            for (int k = 0; k < count; ++k) {
                const int p = std::max(0, i - 1 - static_cast<int>(random() % 8));
                if (std::find(chosen.begin(), chosen.end(), p) != chosen.end())
                    continue;
                chosen.push_back(p);
                const int type = random() % 3 == 0 ? static_cast<int>(random() % 4) : relationFS;
                const double lag = random() % 4 == 0 ? static_cast<double>(random() % 3) : 0.0;
                links.push_back({codes[p].c_str(), type, lag});
            }
            driver.AddWork(codes[i], 1.0 + static_cast<double>(random() % 5), links);
        }
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(TRUE);
    }

    std::vector<std::string> Order() const
    {
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < project.m_arrWorkOrder.GetSize(); ++i)
            out.emplace_back(project.m_arrWorkOrder.GetAt(i)->m_strCode.GetString());
        return out;
    }

    // Each display node's id and place, each display line's ends and row.
    std::vector<int> Display() const
    {
        std::vector<int> out;
        for (INT_PTR i = 0; i < project.m_arrDisplayNodes.GetSize(); ++i) {
            const CNode* node = project.m_arrDisplayNodes.GetAt(i);
            out.insert(out.end(), {node->m_nId, node->m_nX, node->m_nY, node->m_nRow, node->m_nOrdinal});
        }
        for (INT_PTR i = 0; i < project.m_arrDisplayLines.GetSize(); ++i) {
            const CLine* line = project.m_arrDisplayLines.GetAt(i);
            out.insert(out.end(), {line->m_nId, line->m_nFromId, line->m_nToId, line->m_nRow});
        }
        return out;
    }

    RecordingDocumentEvents document;
    CVelkoryject project;
    NetworkTestDriver driver{project};
    std::vector<std::string> codes;
};

int CountWorkArrows(const CLinePtrArray& lines)
{
    int count = 0;
    for (INT_PTR i = 0; i < lines.GetSize() && count < 2; ++i) {
        if (!lines.GetAt(i)->m_bDeleted && lines.GetAt(i)->IsKindOf(RUNTIME_CLASS(CWorkLine)))
            ++count;
    }
    return count;
}

void FinishStepByStep(CVelkoryject& project)
{
    project.CalculateSchedule();
    project.Recalculate(TRUE);
    project.GetDocument()->SetModifiedFlag(TRUE);
    project.GetDocument()->UpdateAllViews(nullptr);
}

// Deleting a work of the main project one step after the other: each
// synchronisation with its own work order and display network, each
// reachability question asked on its own.
void DeleteStepByStep(CVelkoryject& project, const CString& code)
{
    CWork* work = project.FindWork(code);
    const CWork original(*work);
    CWork edited(*work);
    CLine* arrow = project.m_arrLines.GetAt(work->m_nLineIndex);
    const bool bridge = CountWorkArrows(arrow->m_pFromNode->m_arrOutLines) == 1 ||
                        CountWorkArrows(arrow->m_pToNode->m_arrInLines) == 1;
    if (work->m_arrSuccessors.GetSize() > 0) {
        edited.m_arrSuccessors.DeleteAll();
        project.InsertSuccessorRelations(work, &edited);
    }
    edited = *work;
    if (work->m_arrPredecessors.GetSize() > 0) {
        edited.m_arrPredecessors.DeleteAll();
        project.InsertPredecessorRelations(work, &edited);
    }
    arrow = project.m_arrLines.GetAt(work->m_nLineIndex);
    CNode* start = arrow->m_pFromNode;
    CNode* end = arrow->m_pToNode;
    start->RemoveOutLine(arrow->m_nId);
    if (start->GetInLineCount() == 0 && start->GetOutLineCount() == 0)
        NetworkSupport::MarkDeleted(start);
    end->RemoveInLine(arrow->m_nId);
    if (end->GetInLineCount() == 0 && end->GetOutLineCount() == 0)
        NetworkSupport::MarkDeleted(end);
    NetworkSupport::MarkDeleted(arrow);
    project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
    project.RemoveWorkFromMap(code);
    if (bridge && original.m_arrPredecessors.GetSize() > 0 && original.m_arrSuccessors.GetSize() > 0) {
        for (INT_PTR p = 0; p < original.m_arrPredecessors.GetSize(); ++p) {
            CWork* predecessor = project.FindWork(original.m_arrPredecessors.GetAt(p)->m_strWorkCode);
            CWork linked(*predecessor);
            bool added = false;
            for (INT_PTR s = 0; s < original.m_arrSuccessors.GetSize(); ++s) {
                const CPosRelat* relation = original.m_arrSuccessors.GetAt(s);
                if (project.IsSuccessorReachable(relation->m_strWorkCode, predecessor))
                    continue;
                linked.m_arrSuccessors.Add(
                    new CPosRelat(project.FindWork(relation->m_strWorkCode), relation->m_nType, relation->m_spanLag));
                added = true;
            }
            if (added)
                project.InsertSuccessorRelations(predecessor, &linked);
        }
    }
    project.GetGantViewDoc().RemoveWork(work);
    delete work;
    project.BuildWorkOrder();
    project.m_arrFlatWorks.RemoveAll();
    ProjectTree::CollectFlatWorks(project, project.m_arrFlatWorks);
    FinishStepByStep(project);
}

// The new work's relations entered into the network: first its successor
// relations, then its predecessor relations, each with a regeneration of
// its own.
void RegenerateAroundNewWork(CVelkoryject& project, CWork* work)
{
    auto nodeOf = [&](const CWork* of, bool end) -> CNode* {
        const CLine* line = project.m_arrLines.GetAt(of->m_nLineIndex);
        return end ? line->m_pToNode : line->m_pFromNode;
    };
    auto endOf = [](int type, bool predecessorSide) {
        return predecessorSide ? type == relationFS || type == relationFF : type == relationFF || type == relationSF;
    };
    {
        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
            const CPosRelat* r = work->m_arrSuccessors.GetAt(i);
            project.CollectAffectedWorks(nodeOf(work, endOf(r->m_nType, true)), nodeOf(r->m_pWork, endOf(r->m_nType, false)),
                                         finishSide, startSide);
        }
        if (finishSide.GetSize() != 0 || startSide.GetSize() != 0) {
            project.RegenerateNetwork(finishSide, startSide);
            project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
        }
    }
    {
        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
            const CPreRelat* r = work->m_arrPredecessors.GetAt(i);
            project.CollectAffectedWorks(nodeOf(r->m_pWork, endOf(r->m_nType, true)), nodeOf(work, endOf(r->m_nType, false)),
                                         finishSide, startSide);
        }
        if (finishSide.GetSize() != 0 || startSide.GetSize() != 0) {
            project.RegenerateNetwork(finishSide, startSide);
            project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
        }
    }
}

// The display network rebuilt and every node given its x, as the diagrams'
// relayout does, without the numbering.
void PositionDisplayNodes(CVelkoryject& project)
{
    project.RebuildDisplayNetwork();
    project.TransferDatesToNetwork();
    if (project.m_planSetting.m_arrowSetting.GetStaggerNodes()) {
        project.StaggerNodesByDate();
        project.StaggerLinesByDate();
    } else {
        project.GetTimeScale()->ClearExtendsA();
        project.GetTimeScale()->ClearExtendsB();
    }
    project.PositionNodesOnTimeScale();
}

// The work in the map, each of its relations mirrored on the other work.
void AddWorkWithItsRelations(CVelkoryject& project, CWork* work)
{
    project.AddWorkToMap(work);
    for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
        CPreRelat* relation = work->m_arrPredecessors.GetAt(i);
        relation->m_pWork = project.FindWork(relation->m_strWorkCode);
        relation->m_pWork->m_arrSuccessors.Add(new CPosRelat(work, relation->m_nType, relation->m_spanLag));
    }
    for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
        CPosRelat* relation = work->m_arrSuccessors.GetAt(i);
        relation->m_pWork = project.FindWork(relation->m_strWorkCode);
        relation->m_pWork->m_arrPredecessors.Add(new CPreRelat(work, relation->m_nType, relation->m_spanLag));
    }
}

// The new work's arrow on the row, with its ends that have no row yet.
void PlaceNewArrow(CVelkoryject& project, const CWork& work, int row)
{
    NetworkTestDriver::PlaceArrowOnRow(project, project.m_arrLines.GetAt(work.m_nLineIndex), row,
                                       project.m_planSetting.m_arrowSetting.GetLayerSpacing());
}

// Adding a work after (before) an existing one step after the other: the
// existing work gives up its successors (predecessors) through the full
// synchronisation, and the new work's arrow is entered with the display
// network rebuilt and laid out before its row is set.
void AddNextToWorkStepByStep(CVelkoryject& project, const CString& code, bool after)
{
    CWork* existing = project.FindWork(code);
    const int row = project.m_arrLines.GetAt(existing->m_nLineIndex)->m_nRow;
    const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
    CWork* work = project.CreateNewWork();
    const COleDateTimeSpan duration = work->m_time.m_spanPlanDuration;
    const COleDateTime start = after ? existing->m_time.m_dtEarlyFinish : existing->m_time.m_dtEarlyStart - duration;
    work->m_time.m_dtEarlyStart = work->m_time.m_dtLateStart = start;
    work->m_time.m_dtEarlyFinish = work->m_time.m_dtLateFinish = start + duration;
    CWork detached(*existing);
    if (after) {
        for (INT_PTR i = 0; i < existing->m_arrSuccessors.GetSize(); ++i) {
            auto* copy = new CPosRelat(*existing->m_arrSuccessors.GetAt(i));
            copy->m_nRelatLineIndex = -1;
            work->m_arrSuccessors.Add(copy);
        }
        work->m_arrPredecessors.Add(new CPreRelat(existing, relationFS, Days(0.0)));
        detached.m_arrSuccessors.DeleteAll();
        project.InsertSuccessorRelations(existing, &detached);
    } else {
        for (INT_PTR i = 0; i < existing->m_arrPredecessors.GetSize(); ++i)
            work->m_arrPredecessors.Add(new CPreRelat(*existing->m_arrPredecessors.GetAt(i)));
        work->m_arrSuccessors.Add(new CPosRelat(existing, relationFS, Days(0.0)));
        detached.m_arrPredecessors.DeleteAll();
        project.InsertPredecessorRelations(existing, &detached);
    }

    AddWorkWithItsRelations(project, work);
    ASSERT_TRUE(project.BuildWorkOrder());
    CWorkLine* arrow = NetworkSupport::AddWorkArrow(project, work);
    project.GetGantViewDoc().AddWork(work);
    project.GetDocument()->SetModifiedFlag(TRUE);
    arrow->m_nRow = row;
    arrow->m_nY = row * s;
    arrow->m_bPlaced = 1;
    NetworkRows::Moved(project, arrow);
    project.CalculateSchedule();
    RegenerateAroundNewWork(project, work);
    PositionDisplayNodes(project);
    PlaceNewArrow(project, *work, row);
    project.Recalculate(TRUE);
    project.GetDocument()->UpdateAllViews(nullptr);
}

// Where a new work goes and how its row is chosen.
enum class Placement { unconnected, besideLine, beforeNode, afterNode, betweenNodes, atDate };

bool IsBandTaken(const CVelkoryject& project, const CLine& arrow, int row)
{
    const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
    const CRect band(arrow.GetFromNode()->m_nX + 2, row * s - 2, arrow.GetToNode()->m_nX - 2, row * s + 2);
    return project.IsAreaOccupied(band, &arrow, nullptr) != FALSE;
}

void ClearRowFor(CVelkoryject& project, const CLine& arrow, int row)
{
    if (IsBandTaken(project, arrow, row))
        project.InsertRows(row, 1);
}

// Entering a new work in one of the placements that choose a row, one step
// after the other: the display network laid out on the time scale for the
// choice, the row chosen, and then the whole recalculation lays it out again.
// FALSE, with the work given back, when it would close a loop.
bool EnterStepByStep(CVelkoryject& project, CWork* work, int rowA, int rowB, Placement placement)
{
    AddWorkWithItsRelations(project, work);
    if (!project.BuildWorkOrder()) {
        AfxMessageBox("形成了回路！");
        for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
            CPosRelatArray& mirrors = work->m_arrPredecessors.GetAt(i)->m_pWork->m_arrSuccessors;
            for (INT_PTR k = mirrors.GetSize() - 1; k >= 0; --k) {
                if (mirrors.GetAt(k)->m_pWork == work)
                    mirrors.DeleteAt(k);
            }
        }
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
            CPreRelatArray& mirrors = work->m_arrSuccessors.GetAt(i)->m_pWork->m_arrPredecessors;
            for (INT_PTR k = mirrors.GetSize() - 1; k >= 0; --k) {
                if (mirrors.GetAt(k)->m_pWork == work)
                    mirrors.DeleteAt(k);
            }
        }
        project.RemoveWorkFromMap(work->m_strCode);
        project.BuildWorkOrder();
        delete work;
        return false;
    }
    NetworkSupport::AddWorkArrow(project, work);
    project.GetGantViewDoc().AddWork(work);
    project.GetDocument()->SetModifiedFlag(TRUE);
    project.CalculateSchedule();
    RegenerateAroundNewWork(project, work);
    PositionDisplayNodes(project);

    const CLine& line = *project.m_arrLines.GetAt(work->m_nLineIndex);
    const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
    int row = rowA;
    switch (placement) {
    case Placement::unconnected:
        row = project.GetFreeYLeftOf(line.GetToNode()->m_nX) / s;
        ClearRowFor(project, line, row);
        break;
    case Placement::besideLine:
    case Placement::beforeNode:
        row = rowA + 1;
        ClearRowFor(project, line, row);
        break;
    case Placement::afterNode:
    case Placement::atDate:
        ClearRowFor(project, line, row);
        break;
    case Placement::betweenNodes:
        row = -1;
        for (int r = std::min(rowA, rowB); r <= std::max(rowA, rowB) && row < 0; ++r) {
            if (!IsBandTaken(project, line, r))
                row = r;
        }
        if (row < 0) {
            row = std::min(rowA, rowB) + 1;
            ClearRowFor(project, line, row);
        }
        break;
    }
    PlaceNewArrow(project, *work, row);
    project.Recalculate(TRUE);
    project.GetDocument()->UpdateAllViews(nullptr);
    return true;
}

// A new work as the placements make it before the dialog: the duration
// given (none: its default) and preliminary dates from the start.
CWork* NewWork(CVelkoryject& project, double days = 0.0)
{
    CWork* work = project.CreateNewWork();
    if (days > 0.0)
        work->m_time.m_spanPlanDuration = work->m_time.m_spanRemaining = Days(days);
    return work;
}

void StartAt(CWork& work, const COleDateTime& start)
{
    work.m_time.m_dtEarlyStart = work.m_time.m_dtLateStart = start;
    work.m_time.m_dtEarlyFinish = work.m_time.m_dtLateFinish = start + work.m_time.m_spanPlanDuration;
}

// What the work dialog does in the relation-editing cases: the work loses
// its first predecessor and gains a one-day FS successor three codes on in
// the project's list (an earlier work closes a loop and is refused).
void Retarget(const CBaseProject& project, CWork& copy, const std::vector<std::string>& codes)
{
    if (copy.m_arrPredecessors.GetSize() > 0)
        copy.m_arrPredecessors.DeleteAt(0);
    const auto at = std::find(codes.begin(), codes.end(), std::string(copy.m_strCode.GetString()));
    if (at == codes.end())
        return;
    const std::string& target = codes[(static_cast<size_t>(at - codes.begin()) + 3) % codes.size()];
    CWork* other = project.FindWork(target.c_str());
    if (other == nullptr || other == project.FindWork(copy.m_strCode))
        return;
    for (INT_PTR i = 0; i < copy.m_arrSuccessors.GetSize(); ++i) {
        if (copy.m_arrSuccessors.GetAt(i)->m_strWorkCode == other->m_strCode)
            return;
    }
    copy.m_arrSuccessors.Add(new CPosRelat(other, relationFS, Days(1.0)));
}

// Editing a work's relations in the work dialog one step after the other:
// each list applied with the full synchronisation.
void EditRelationsStepByStep(Plan& plan, const CString& code)
{
    CVelkoryject& project = plan.project;
    CWork* work = project.FindWork(code);
    CWork copy(*work);
    Retarget(project, copy, plan.codes);
    if (copy != *work) {
        project.GetDocument()->SetModifiedFlag(TRUE);
        work->MarkNeedsLayout();
    }
    bool applied = false;
    if (!CPreRelat::IsSameList(work->m_arrPredecessors, copy.m_arrPredecessors))
        applied = project.InsertPredecessorRelations(work, &copy) != FALSE;
    bool successorsApplied = false;
    if (!CPosRelat::IsSameList(work->m_arrSuccessors, copy.m_arrSuccessors))
        successorsApplied = project.InsertSuccessorRelations(work, &copy) != FALSE;
    if (applied || successorsApplied) {
        project.CalculateSchedule();
        project.Recalculate(TRUE);
    }
    project.GetDocument()->UpdateAllViews(nullptr);
    project.GetDocument()->SetModifiedFlag(TRUE);
}

class EditStepSharing : public ::testing::Test {
protected:
    // Both plans built alike, one edited at once and one step by step.
    void ExpectSameAfter(const std::function<void(Plan&, const CString&)>& atOnce,
                         const std::function<void(Plan&, const CString&)>& stepByStep)
    {
        constexpr int kWorks = 36;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            const bool stagger = seed % 2 == 0;
            Plan shared;
            Plan plain;
            shared.Build(seed, kWorks, stagger);
            plain.Build(seed, kWorks, stagger);
            ASSERT_EQ(recordbytes::StoreRecord(shared.project), recordbytes::StoreRecord(plain.project));
            std::mt19937 random(seed * 7919u);
            // Several edits in a row, each on the result of the last.
            for (int edit = 0; edit < 6; ++edit) {
                const std::string code = shared.codes[random() % shared.codes.size()];
                if (shared.project.FindWork(code.c_str()) == nullptr)
                    continue;
                SCOPED_TRACE("seed " + std::to_string(seed) + ", edit " + std::to_string(edit) + " at " + code);
                const std::size_t shownBefore = box.GetTexts().size();
                atOnce(shared, code.c_str());
                const std::size_t shown = box.GetTexts().size() - shownBefore;
                stepByStep(plain, code.c_str());
                EXPECT_EQ(box.GetTexts().size() - shownBefore - shown, shown);
                EXPECT_EQ(shared.driver.CheckInvariants(), "");
                EXPECT_EQ(shared.Order(), plain.Order());
                EXPECT_EQ(shared.Display(), plain.Display());
                EXPECT_EQ(shared.project.m_arrUndo.GetSize(), plain.project.m_arrUndo.GetSize());
                ASSERT_EQ(recordbytes::StoreRecord(shared.project), recordbytes::StoreRecord(plain.project));
            }
        }
    }

    ScriptedMessageBox box;
    ScriptedDialogs dialogs;
};

TEST_F(EditStepSharing, DeletingAWorkRebuildsOrderAndDisplayOnce)
{
    ExpectSameAfter([](Plan& plan, const CString& code) { plan.project.DeleteWork(code, TRUE); },
                    [](Plan& plan, const CString& code) { DeleteStepByStep(plan.project, code); });
}

TEST_F(EditStepSharing, AddingNextToAWorkLaysOutOnlyInTheRecalculation)
{
    dialogs.On(IDD_WORK_INFO, IDOK);
    for (const bool after : {true, false}) {
        SCOPED_TRACE(after ? "after" : "before");
        ExpectSameAfter(
            [after](Plan& plan, const CString& code) {
                if (after)
                    plan.project.AddWorkAfterWork(code);
                else
                    plan.project.AddWorkBeforeWork(code);
            },
            [after](Plan& plan, const CString& code) { AddNextToWorkStepByStep(plan.project, code, after); });
    }
}

// The arrow of a work of the plan: its nodes and its row.
struct ArrowPlace {
    int start;
    int end;
    int row;
};

ArrowPlace PlaceOf(const CVelkoryject& project, const CString& code)
{
    const CLine* arrow = project.m_arrLines.GetAt(project.FindWork(code)->m_nLineIndex);
    return {arrow->m_pFromNode->m_nId, arrow->m_pToNode->m_nId, arrow->m_nRow};
}

// The code three places on in the plan's list, after the last back to the first.
CString CodeAfter(const Plan& plan, const CString& code)
{
    const auto at = std::find(plan.codes.begin(), plan.codes.end(), std::string(code.GetString()));
    return plan.codes[(static_cast<size_t>(at - plan.codes.begin()) + 3) % plan.codes.size()].c_str();
}

// What the work dialog gives a new unconnected work: the work of the code
// as FS predecessor and, two days after its start, the one three on as SS
// predecessor, unless that one follows the first (it could close no loop,
// but keeps the pair apart).
void GiveRelations(const Plan& plan, CWork& work, const CString& code)
{
    work.m_arrPredecessors.Add(new CPreRelat(plan.project.FindWork(code), relationFS, Days(0.0)));
    const CString other = CodeAfter(plan, code);
    if (other != code)
        work.m_arrPredecessors.Add(new CPreRelat(plan.project.FindWork(other), relationSS, Days(2.0)));
}

COleDateTime DateFor(const CString& code)
{
    return Day(2024, 1, 1) + Days(static_cast<double>(std::atoi(code.GetString() + 1) * 3 % 40));
}

TEST_F(EditStepSharing, EnteringAWorkLaysTheNetworkOutOnce)
{
    // Every placement that chooses a row from the nodes' x: entered at once
    // (the recalculation's layout stands for the choice) and step by step
    // (laid out for the choice, then again by the recalculation).
    const Plan* entering = nullptr;
    CString relatedTo;
    dialogs.On(IDD_WORK_INFO, [&](CDialogArgs& args) -> INT_PTR {
        if (!relatedTo.IsEmpty())
            GiveRelations(*entering, *static_cast<CWorkDialogArgs&>(args).m_pWork, relatedTo);
        return IDOK;
    });
    using Edit = std::function<void(Plan&, const CString&)>;
    struct Case {
        const char* name;
        Edit atOnce;
        Edit stepByStep;
    };
    const Case cases[] = {
        {"unconnected",
         [&](Plan& plan, const CString& code) {
             entering = &plan;
             relatedTo = code;
             plan.project.AddNewWork(-1);
             relatedTo.Empty();
         },
         [](Plan& plan, const CString& code) {
             CWork* work = NewWork(plan.project);
             GiveRelations(plan, *work, code);
             EnterStepByStep(plan.project, work, 0, 0, Placement::unconnected);
         }},
        {"after a node",
         [](Plan& plan, const CString& code) { plan.project.AddWorkAfterNode(PlaceOf(plan.project, code).end, Days(2.0)); },
         [](Plan& plan, const CString& code) {
             const ArrowPlace at = PlaceOf(plan.project, code);
             const CNode* node = plan.project.m_arrNodes.GetAt(at.end);
             CWork* work = NewWork(plan.project, 2.0);
             StartAt(*work, node->m_dtEvent);
             plan.project.AddPredecessorsFromNode(at.end, work->m_arrPredecessors, relationFS, Days(0.0));
             EnterStepByStep(plan.project, work, node->m_nRow, 0, Placement::afterNode);
         }},
        {"before a node",
         [](Plan& plan, const CString& code) {
             plan.project.AddWorkBeforeNode(PlaceOf(plan.project, code).start, Days(2.0));
         },
         [](Plan& plan, const CString& code) {
             const ArrowPlace at = PlaceOf(plan.project, code);
             const CNode* node = plan.project.m_arrNodes.GetAt(at.start);
             CWork* work = NewWork(plan.project, 2.0);
             StartAt(*work, node->m_dtEvent - Days(2.0));
             plan.project.AddSuccessorsFromNode(at.start, work->m_arrSuccessors, relationFS, Days(0.0));
             EnterStepByStep(plan.project, work, node->m_nRow, 0, Placement::beforeNode);
         }},
        {"between nodes",
         [](Plan& plan, const CString& code) {
             plan.project.AddWorkBetweenNodes(PlaceOf(plan.project, code).end,
                                              PlaceOf(plan.project, CodeAfter(plan, code)).start);
         },
         [](Plan& plan, const CString& code) {
             const int from = PlaceOf(plan.project, code).end;
             const int to = PlaceOf(plan.project, CodeAfter(plan, code)).start;
             CWork* work = NewWork(plan.project);
             StartAt(*work, plan.project.m_arrNodes.GetAt(from)->m_dtEvent);
             plan.project.AddPredecessorsFromNode(from, work->m_arrPredecessors, relationFS, Days(0.0));
             plan.project.AddSuccessorsFromNode(to, work->m_arrSuccessors, relationFS, Days(0.0));
             EnterStepByStep(plan.project, work, plan.project.m_arrNodes.GetAt(from)->m_nRow,
                             plan.project.m_arrNodes.GetAt(to)->m_nRow, Placement::betweenNodes);
         }},
        {"beside a line",
         [](Plan& plan, const CString& code) { plan.project.AddWorkBesideLine(code); },
         [](Plan& plan, const CString& code) {
             const ArrowPlace at = PlaceOf(plan.project, code);
             CWork* work = NewWork(plan.project);
             StartAt(*work, plan.project.m_arrNodes.GetAt(at.start)->m_dtEvent);
             plan.project.AddPredecessorsFromNode(at.start, work->m_arrPredecessors, relationFS, Days(0.0));
             plan.project.AddSuccessorsFromNode(at.end, work->m_arrSuccessors, relationFS, Days(0.0));
             EnterStepByStep(plan.project, work, at.row, 0, Placement::besideLine);
         }},
        {"at a date",
         [](Plan& plan, const CString& code) {
             plan.project.AddWorkAtDate(Days(2.0), CTimeInfo::constraintStartNoEarlierThan, DateFor(code),
                                        PlaceOf(plan.project, code).row);
         },
         [](Plan& plan, const CString& code) {
             CWork* work = NewWork(plan.project, 2.0);
             StartAt(*work, work->m_time.m_dtEarlyStart);
             work->m_time.SetConstraint(CTimeInfo::constraintStartNoEarlierThan, DateFor(code),
                                        plan.project.GetTimeUnit());
             EnterStepByStep(plan.project, work, PlaceOf(plan.project, code).row, 0, Placement::atDate);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAfter(c.atOnce, c.stepByStep);
    }
}

TEST_F(EditStepSharing, EditingBothRelationListsRebuildsTheOrderOnce)
{
    Plan* edited = nullptr;
    dialogs.On(IDD_WORK_INFO, [&edited](CDialogArgs& args) -> INT_PTR {
        Retarget(edited->project, *static_cast<CWorkDialogArgs&>(args).m_pWork, edited->codes);
        return IDOK;
    });
    ExpectSameAfter(
        [&edited](Plan& plan, const CString& code) {
            edited = &plan;
            plan.project.EditWork(plan.project.FindWork(code));
        },
        [](Plan& plan, const CString& code) { EditRelationsStepByStep(plan, code); });
}

// The reachability question asked for one code at a time, as a plain
// depth-first search: relations naming the code end the search, the others
// are followed unless their work is unknown.
bool PlainReaches(const CWork* from, const CString& code)
{
    std::vector<const CWork*> stack{from};
    std::vector<const CWork*> entered{from};
    while (!stack.empty()) {
        const CWork* work = stack.back();
        stack.pop_back();
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
            const CPosRelat* relation = work->m_arrSuccessors.GetAt(i);
            if (relation->m_strWorkCode == code)
                return true;
            const CWork* next = relation->m_pWork;
            if (next != nullptr && std::find(entered.begin(), entered.end(), next) == entered.end()) {
                entered.push_back(next);
                stack.push_back(next);
            }
        }
    }
    return false;
}

TEST(RelationSearchSharing, SeveralCodesFromOneSearchAnswerAsEachAlone)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const int count = 5 + static_cast<int>(random() % 60);
        std::vector<std::unique_ptr<CWork>> works;
        for (int i = 0; i < count; ++i) {
            works.push_back(std::make_unique<CWork>());
            works.back()->m_strCode = ("R" + std::to_string(i)).c_str();
        }
        // Relations lead to later works only; some name a work that is not
        // there (a code without a work is matched but not followed), some
        // name the same work twice with other types.
        for (int i = 0; i < count; ++i) {
            const int links = static_cast<int>(random() % 4);
            for (int k = 0; k < links && i + 1 < count; ++k) {
                CWork* next = works[i + 1 + random() % (count - i - 1)].get();
                auto* relation = new CPosRelat(next, static_cast<int>(random() % 4), Days(0.0));
                if (random() % 10 == 0) {
                    relation->m_pWork = nullptr;
                    relation->m_strWorkCode = ("R" + std::to_string(count + random() % 3)).c_str();
                }
                works[i]->m_arrSuccessors.Add(relation);
            }
        }
        for (int question = 0; question < 20; ++question) {
            const CWork* from = works[random() % count].get();
            std::vector<CString> codes;
            const int asked = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < asked; ++k)
                codes.push_back(("R" + std::to_string(random() % (count + 3))).c_str());
            const std::vector<bool> answers = RelationSearch::ReachesCodes(from, codes);
            ASSERT_EQ(answers.size(), codes.size());
            for (size_t k = 0; k < codes.size(); ++k) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " from " + from->m_strCode.GetString() + " to " +
                             codes[k].GetString());
                EXPECT_EQ(answers[k], PlainReaches(from, codes[k]));
                EXPECT_EQ(RelationSearch::ReachesCode(from, codes[k]), PlainReaches(from, codes[k]));
            }
        }
    }
}

} // namespace
