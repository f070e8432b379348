// Single user edits on a generated 1 000- and 10 000-work project, each with
// its whole chain: the edit itself, the local network regeneration, the
// schedule of the whole tree, the display network and its layout, and the
// undo snapshot. Goal: under 100 ms an edit at 10 000 works. With the clock
// stopped between iterations, the snapshots are dropped (taking them is
// timed) and a work an edit added is deleted again, so memory and size stay
// where they are.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/NetworkSupport.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "model/WorkLine.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"

namespace {

COleDateTimeSpan Days(double days)
{
    return COleDateTimeSpan(days);
}

// Works "1".."n", each after one or two of the thirty works before it
// (now and then SS or FF, with a lag), entered the way the work insertion
// enters them: the mirrored relations, the work's own arrow, the local
// regeneration around its relations and a row left of its end. The whole
// project is scheduled and laid out once at the end.
class GeneratedProject {
public:
    explicit GeneratedProject(int works) : middle(works / 2), m_random(static_cast<unsigned>(works))
    {
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
        project.FindCalendar("1")->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(3000.0));
        for (int i = 0; i < works; ++i)
            Enter(i);
        project.m_nNextWorkCode = works + 1;
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(TRUE);
    }

    CWork* Work(int i) { return project.FindWork(std::to_string(i).c_str()); }
    CLine* Arrow(int i) { return project.m_arrLines.GetAt(Work(i)->m_nLineIndex); }

    std::set<std::string> Codes() const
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

    void DropSnapshots()
    {
        project.m_arrUndo.DeleteAll();
        project.m_nUndoIndex = -1;
    }

    CVelkoryject project;
    // A work far from both ends, with neighbours on both sides.
    const int middle;

private:
    void Enter(int i)
    {
        auto* work = new CWork;
        work->m_strCode = std::to_string(i + 1).c_str();
        const double days = 1.0 + static_cast<double>(m_random() % 10);
        work->m_time.m_spanPlanDuration = Days(days);
        work->m_time.m_spanRemaining = Days(days);
        work->SetCalendarCode("1");
        const int links = i == 0 ? 0 : 1 + static_cast<int>(m_random() % 2);
        for (int k = 0; k < links; ++k) {
            const int pred = i - static_cast<int>(m_random() % static_cast<unsigned>(std::min(i, 30)));
            CWork* predecessor = project.FindWork(std::to_string(pred).c_str());
            bool seen = false;
            for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r)
                seen = seen || work->m_arrPredecessors.GetAt(r)->m_pWork == predecessor;
            if (seen)
                continue;
            int type = relationFS;
            double lag = 0.0;
            if (m_random() % 8 == 0) {
                type = m_random() % 2 == 0 ? relationSS : relationFF;
                lag = static_cast<double>(m_random() % 3);
            }
            work->m_arrPredecessors.Add(new CPreRelat(predecessor, type, Days(lag)));
        }
        project.AddWorkToMap(work);
        for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
            CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
            relation->m_pWork->m_arrSuccessors.Add(new CPosRelat(work, relation->m_nType, relation->m_spanLag));
        }
        NetworkSupport::AddWorkArrow(project, work);

        // Preliminary dates from the predecessors, for the new nodes' x.
        COleDateTime start = project.m_planInfo.m_dtPlanStart;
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
        for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r) {
            const CPreRelat* relation = work->m_arrPredecessors.GetAt(r);
            const CLine* predArrow = project.m_arrLines.GetAt(relation->m_pWork->m_nLineIndex);
            const CLine* ownArrow = project.m_arrLines.GetAt(work->m_nLineIndex);
            const int t = relation->m_nType;
            CNode* predNode = t == relationFS || t == relationFF ? predArrow->m_pToNode : predArrow->m_pFromNode;
            CNode* ownNode = t == relationFS || t == relationSS ? ownArrow->m_pFromNode : ownArrow->m_pToNode;
            project.CollectAffectedWorks(predNode, ownNode, finishSide, startSide);
        }
        if (finishSide.GetSize() != 0 || startSide.GetSize() != 0) {
            project.RegenerateNetwork(finishSide, startSide);
            project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
        }
        CLine* line = project.m_arrLines.GetAt(work->m_nLineIndex);
        const int s = project.m_planSetting.m_arrowSetting.GetLayerSpacing();
        for (CNode* node : {line->m_pFromNode, line->m_pToNode}) {
            if (!node->m_bPlaced) {
                project.ComputeNodeTime(node);
                node->m_nX = project.GetTimeScale()->DateToX(node->m_dtEvent, FALSE);
            }
        }
        const int row = project.GetFreeYLeftOf(line->m_pToNode->m_nX) / s;
        line->m_nRow = row;
        line->m_nY = row * s;
        line->m_bPlaced = 1;
        for (CNode* node : {line->m_pFromNode, line->m_pToNode}) {
            if (!node->m_bPlaced) {
                node->SetRow(row, s);
                node->m_bPlaced = 1;
            }
        }
    }

    std::mt19937 m_random;
};

// The work dialog ends with OK and keeps the new work's defaults.
class AcceptingWorkDialog {
public:
    AcceptingWorkDialog()
    {
        m_dialogs.Register(IDD_WORK_INFO, [](CDialogArgs&) -> INT_PTR { return IDOK; });
        m_previous = SetModalDialogs(&m_dialogs);
    }
    ~AcceptingWorkDialog() { SetModalDialogs(m_previous); }

private:
    CModalDialogRegistry m_dialogs;
    IModalDialogs* m_previous = nullptr;
};

// Generating 10 000 works takes a while, so every benchmark of a size edits
// the same project further; it changes by some works per benchmark.
GeneratedProject& SharedProject(int works)
{
    static std::map<int, std::unique_ptr<GeneratedProject>> projects;
    std::unique_ptr<GeneratedProject>& slot = projects[works];
    if (!slot)
        slot = std::make_unique<GeneratedProject>(works);
    return *slot;
}

// Runs one edit per iteration on the generated project of the size; prepare runs
// with the clock stopped before each edit and returns what the edit needs.
template <class Prepare, class Edit>
void RunEdits(benchmark::State& state, Prepare&& prepare, Edit&& edit)
{
    GeneratedProject& generated = SharedProject(static_cast<int>(state.range(0)));
    generated.DropSnapshots();
    AcceptingWorkDialog dialog;
    int k = 0;
    std::set<std::string> codes;
    INT_PTR snapshots = 0; // taken by the last edit
    for (auto _ : state) {
        state.PauseTiming();
        auto argument = prepare(generated, k++);
        generated.DropSnapshots();
        codes = generated.Codes();
        state.ResumeTiming();
        edit(generated, argument);
        state.PauseTiming();
        snapshots = generated.project.m_arrUndo.GetSize();
        // A work an edit added goes again, so the project keeps its size.
        for (const std::string& code : generated.Codes()) {
            if (codes.count(code) == 0)
                generated.project.DeleteWork(code.c_str(), TRUE);
        }
        state.ResumeTiming();
    }
    state.counters["works"] = static_cast<double>(generated.project.m_mapWorks.GetCount());
    state.counters["snapshots"] = static_cast<double>(snapshots);
}

void BM_AddNewWork(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject&, int) { return 0; },
             [](GeneratedProject& g, int) { benchmark::DoNotOptimize(g.project.AddNewWork(-1)); });
}

void BM_AddWorkAfterNode(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject& g, int) { return g.Arrow(g.middle)->m_pToNode->m_nId; },
             [](GeneratedProject& g, int node) { g.project.AddWorkAfterNode(node, Days(3.0)); });
}

void BM_AddWorkBeforeNode(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject& g, int) { return g.Arrow(g.middle)->m_pFromNode->m_nId; },
             [](GeneratedProject& g, int node) { g.project.AddWorkBeforeNode(node, Days(3.0)); });
}

void BM_AddWorkBetweenNodes(benchmark::State& state)
{
    RunEdits(
        state,
        [](GeneratedProject& g, int) {
            const int middle = g.middle;
            return std::make_pair(g.Arrow(middle)->m_pToNode->m_nId, g.Arrow(middle + 40)->m_pFromNode->m_nId);
        },
        [](GeneratedProject& g, std::pair<int, int> nodes) {
            g.project.AddWorkBetweenNodes(nodes.first, nodes.second);
        });
}

void BM_AddWorkAfterWork(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject& g, int k) { return g.Work(g.middle + k)->m_strCode; },
             [](GeneratedProject& g, const CString& code) { g.project.AddWorkAfterWork(code); });
}

void BM_AddWorkBeforeWork(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject& g, int k) { return g.Work(g.middle + k)->m_strCode; },
             [](GeneratedProject& g, const CString& code) { g.project.AddWorkBeforeWork(code); });
}

void BM_AddWorkBesideLine(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject& g, int k) { return g.Work(g.middle + k)->m_strCode; },
             [](GeneratedProject& g, const CString& code) { g.project.AddWorkBesideLine(code); });
}

void BM_AddWorkAtDate(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject& g, int) { return g.Arrow(g.middle)->m_nRow; },
             [](GeneratedProject& g, int row) {
                 g.project.AddWorkAtDate(Days(2.0), CTimeInfo::constraintStartNoEarlierThan,
                                         COleDateTime(2024, 6, 3, 0, 0, 0), row);
             });
}

void BM_EditWorkDuration(benchmark::State& state)
{
    RunEdits(
        state,
        [](GeneratedProject& g, int k) {
            // The dialog changes the duration, so the edit reschedules.
            return std::make_pair(g.Work(g.middle), 2.0 + (k % 2));
        },
        [](GeneratedProject& g, std::pair<CWork*, double> edit) {
            CModalDialogRegistry dialog;
            dialog.Register(IDD_WORK_INFO, [&edit](CDialogArgs& args) -> INT_PTR {
                CWork* work = static_cast<CWorkDialogArgs&>(args).m_pWork;
                work->m_time.m_spanPlanDuration = Days(edit.second);
                work->m_time.m_spanRemaining = Days(edit.second);
                return IDOK;
            });
            IModalDialogs* previous = SetModalDialogs(&dialog);
            g.project.EditWork(edit.first);
            SetModalDialogs(previous);
        });
}

// Relation edits between two works of the middle, one a few works after the
// other, so no loop is possible; the clock stops while the edit is undone.
std::pair<CString, CString> FreePair(GeneratedProject& g, int k)
{
    for (int back = 45;; ++back) {
        CWork* pred = g.Work(g.middle + (k % 50) - back);
        CWork* succ = g.Work(g.middle + (k % 50));
        bool related = false;
        for (INT_PTR i = 0; i < pred->m_arrSuccessors.GetSize(); ++i)
            related = related || pred->m_arrSuccessors.GetAt(i)->m_pWork == succ;
        if (!related)
            return {pred->m_strCode, succ->m_strCode};
    }
}

void BM_AddRelation(benchmark::State& state)
{
    std::pair<CString, CString> added;
    RunEdits(
        state,
        [&added](GeneratedProject& g, int k) {
            if (!added.first.IsEmpty())
                g.project.DeleteRelation(added.first, added.second, TRUE);
            added = FreePair(g, k);
            return added;
        },
        [](GeneratedProject& g, const std::pair<CString, CString>& pair) {
            g.project.AddRelation(pair.first, pair.second, relationFS, Days(1.0));
        });
}

void BM_ChangeRelation(benchmark::State& state)
{
    RunEdits(
        state,
        [](GeneratedProject& g, int k) {
            CWork* succ = g.Work(g.middle);
            const CPreRelat* relation = succ->m_arrPredecessors.GetAt(0);
            return std::make_tuple(relation->m_strWorkCode, succ->m_strCode, Days(k % 2 == 0 ? 2.0 : 0.0));
        },
        [](GeneratedProject& g, const std::tuple<CString, CString, COleDateTimeSpan>& change) {
            g.project.ChangeRelation(std::get<0>(change), std::get<1>(change), relationFS, std::get<2>(change));
        });
}

void BM_DeleteRelation(benchmark::State& state)
{
    std::pair<CString, CString> deleted;
    RunEdits(
        state,
        [&deleted](GeneratedProject& g, int k) {
            if (!deleted.first.IsEmpty())
                g.project.AddRelation(deleted.first, deleted.second, relationFS, Days(0.0));
            deleted = FreePair(g, k);
            g.project.AddRelation(deleted.first, deleted.second, relationFS, Days(0.0));
            return deleted;
        },
        [](GeneratedProject& g, const std::pair<CString, CString>& pair) {
            g.project.DeleteRelation(pair.first, pair.second, TRUE);
        });
}

void BM_DeleteWork(benchmark::State& state)
{
    // A different work of the middle each time, with its predecessors
    // bridged to its successors.
    // The benchmark library runs this more than once on the shared project,
    // so the next work still there is taken.
    RunEdits(state,
             [](GeneratedProject& g, int) {
                 int i = g.middle + 60;
                 while (g.Work(i) == nullptr)
                     ++i;
                 return g.Work(i)->m_strCode;
             },
             [](GeneratedProject& g, const CString& code) { g.project.DeleteWork(code, TRUE); });
}

void BM_DurationDrag(benchmark::State& state)
{
    RunEdits(state,
             [](GeneratedProject& g, int k) { return std::make_pair(g.Work(g.middle)->m_strCode, Days(3.0 + k % 2)); },
             [](GeneratedProject& g, const std::pair<CString, COleDateTimeSpan>& drag) {
                 g.project.SetWorkDurationByDrag(drag.first, drag.second);
             });
}

void BM_StartDrag(benchmark::State& state)
{
    RunEdits(
        state,
        [](GeneratedProject& g, int k) {
            // Two dates in turn, so no drag lands where the last one did.
            return std::make_pair(g.Work(g.middle)->m_strCode, COleDateTime(2024, 9, 2 + k % 2, 0, 0, 0));
        },
        [](GeneratedProject& g, const std::pair<CString, COleDateTime>& drag) {
            g.project.SetWorkStartByDrag(drag.first, drag.second);
        });
}

void BM_ProgressDrag(benchmark::State& state)
{
    RunEdits(state,
             [](GeneratedProject& g, int k) {
                 return std::make_pair(g.Work(g.middle + 1)->m_strCode, Days(k % 2 == 0 ? 1.0 : 0.0));
             },
             [](GeneratedProject& g, const std::pair<CString, COleDateTimeSpan>& drag) {
                 g.project.SetWorkProgressByDrag(drag.first, drag.second);
             });
}

BENCHMARK(BM_AddNewWork)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkAfterNode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkBeforeNode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkBetweenNodes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkAfterWork)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkBeforeWork)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkBesideLine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkAtDate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditWorkDuration)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRelation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeRelation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRelation)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteWork)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurationDrag)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartDrag)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressDrag)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
