// Single user edits on a generated project (bench/ProjectShape.h: sparse
// with 1 000, 10 000 and 100 000 works, dense with 2 000 and 10 000), each with its
// whole chain: the edit itself, the local network regeneration, the
// schedule of the whole tree, the display network and its layout, and the
// undo snapshot. Goal: under 50 ms an edit at 10 000 works on both shapes,
// under 500 ms at 100 000. Arguments: works, shape (0 sparse, 1 dense). With the clock
// stopped between iterations, the snapshots are dropped (taking them is
// timed) and a work an edit added is deleted again, so memory and size stay
// where they are.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "bench/ChainSteps.h"
#include "bench/GeneratedProject.h"
#include "bench/GeneratedProjectCache.h"
#include "engine/AffectedWorkCollection.h"
#include "engine/EditSupport.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"

namespace {

COleDateTimeSpan Days(double days)
{
    return COleDateTimeSpan(days);
}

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
// the same project further; it changes by some works per benchmark. With
// VELKORY_BENCH_CACHE set, runs after the first open it from there
// (bench/GeneratedProjectCache.h).
GeneratedProject& SharedProject(int works, ProjectShape shape)
{
    static std::map<std::pair<int, ProjectShape>, std::unique_ptr<GeneratedProject>> projects;
    std::unique_ptr<GeneratedProject>& slot = projects[{works, shape}];
    if (!slot)
        slot = GeneratedOrKept(works, shape);
    return *slot;
}

// The works around the relation from the successor's first predecessor,
// each side collected once, as the regeneration of that relation finds them.
void CollectAroundFirstPredecessor(GeneratedProject& g, CWork* successor, CWorkPtrArray& finishSide,
                                   CWorkPtrArray& startSide)
{
    const CPreRelat* relation = successor->m_arrPredecessors.GetAt(0);
    AffectedWorkCollection collection(g.project, finishSide, startSide);
    EditSupport::CollectRelation(collection, g.project, relation->m_pWork, successor, relation->m_nType);
}

// Runs one edit per iteration on the generated project of the size; prepare runs
// with the clock stopped before each edit and returns what the edit needs.
template <class Prepare, class Edit>
void RunEdits(benchmark::State& state, Prepare&& prepare, Edit&& edit)
{
    GeneratedProject& generated = SharedProject(static_cast<int>(state.range(0)),
                                                state.range(1) == 0 ? ProjectShape::sparse : ProjectShape::dense);
    generated.DropSnapshots();
    AcceptingWorkDialog dialog;
    // Counts on over repeated runs of the benchmark: the edits alternate
    // with it (one duration, then the other), and at 100 000 works every run
    // is a single edit, which would otherwise repeat the last one and be
    // refused as no change.
    static int k = 0;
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

// What every edit above costs at least, on the same project in the same
// run: the chain an edit ends with (the work order, the schedule, the
// recalculation with its snapshot) with nothing edited, and the numbering of
// the display nodes, the chain's step that grows fastest on the dense shape.
void BM_EditChainAlone(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject&, int) { return 0; },
             [](GeneratedProject& g, int) {
                 g.project.BuildWorkOrder();
                 g.project.CalculateSchedule();
                 g.project.Recalculate(TRUE);
             });
}

void BM_EditNumbering(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject&, int) { return 0; }, [](GeneratedProject& g, int) { g.project.NumberNodes(); });
}

// The same chain step by step, on the same projects (kept ones open from
// VELKORY_BENCH_CACHE, as above).
void BM_EditChainSteps(benchmark::State& state)
{
    TimeChainSteps(state, SharedProject(static_cast<int>(state.range(0)),
                                        state.range(1) == 0 ? ProjectShape::sparse : ProjectShape::dense));
}

// A second floor, under every edit that changes relations: one local
// regeneration with nothing changed, around a relation of a work of the
// middle: the works collected, the local network built, reduced and
// installed, and the arrays compacted. Such an edit runs one to four of them
// before its chain (a deletion: its successors, its predecessors and one per
// bridged predecessor); on the dense shape the works around one relation are
// most of the project.
void BM_EditRegeneration(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject& g, int) { return g.Work(g.middle); },
             [](GeneratedProject& g, CWork* successor) {
                 CWorkPtrArray finishSide;
                 CWorkPtrArray startSide;
                 CollectAroundFirstPredecessor(g, successor, finishSide, startSide);
                 EditSupport::RebuildCollected(g.project, finishSide, startSide);
             });
}

// The first step of that regeneration alone: the works around the relation
// collected (on the dense shape most of the project, each side searched
// once), with nothing rebuilt.
void BM_EditCollection(benchmark::State& state)
{
    RunEdits(state, [](GeneratedProject& g, int) { return g.Work(g.middle); },
             [](GeneratedProject& g, CWork* successor) {
                 CWorkPtrArray finishSide;
                 CWorkPtrArray startSide;
                 CollectAroundFirstPredecessor(g, successor, finishSide, startSide);
                 benchmark::DoNotOptimize(finishSide.GetSize() + startSide.GetSize());
             });
}

// The dense shape also at 2 000 works: generating it at 10 000 takes most of
// an hour (VELKORY_BENCH_CACHE keeps it for later runs), and which edits are
// slow on it, and why, shows at the smaller size.
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({1000, 0})->Args({2000, 1})->Args({10000, 0})->Args({10000, 1})->Args({100000, 0});
}

BENCHMARK(BM_AddNewWork)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkAfterNode)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkBeforeNode)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkBetweenNodes)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkAfterWork)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkBeforeWork)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkBesideLine)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddWorkAtDate)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditWorkDuration)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRelation)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeRelation)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRelation)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteWork)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurationDrag)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartDrag)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressDrag)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditChainAlone)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditNumbering)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditChainSteps)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditRegeneration)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditCollection)->Apply(Sizes)->Unit(benchmark::kMillisecond);

} // namespace
