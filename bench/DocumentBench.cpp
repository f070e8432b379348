// Saving and opening a project file of 10 000 or 100 000 works with about
// two relations each (and no arrow network, so that the 100 000 works fit
// the file's 16-bit ids), through the document as the program does it: the
// archive, the compound file, and on opening the links and the first
// recalculation; then what `prjtool dump` does with such a file. Goals at
// 100 000 works: save and open each under 400 ms, the dump under 1.5 s.
// With VELKORY_BENCH_KEEP set, the saved files stay in the temporary folder
// (for timing the tools on them).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "model/NetPlanDoc.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/ProjectDialogs.h"
#include "model/Work.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"
#include "tools/prjtool/ProjectDump.h"

namespace {

std::unique_ptr<CNetPlanDoc> LargeDocument(int count)
{
    CModalDialogRegistry dialogs;
    dialogs.Register(IDD_PROJECT_INFO, [](CDialogArgs& args) -> INT_PTR {
        auto& info = static_cast<CProjectInfoDlgArgs&>(args);
        info.m_strProjectName = "大型项目";
        info.m_dtPlanStart = COleDateTime(2024, 3, 4, 0, 0, 0);
        return IDOK;
    });
    IModalDialogs* previous = SetModalDialogs(&dialogs);
    auto doc = std::make_unique<CNetPlanDoc>();
    doc->m_bAutoDelete = FALSE;
    doc->OnNewDocument();
    SetModalDialogs(previous);

    CVelkoryject& project = doc->GetProject();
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
            CWork* pred = works[static_cast<std::size_t>(i - 1 - static_cast<int>(random() % std::min(i, 50)))];
            bool related = false;
            for (INT_PTR r = 0; r < work->m_arrPredecessors.GetSize(); ++r)
                related = related || work->m_arrPredecessors.GetAt(r)->m_pWork == pred;
            if (related)
                continue;
            const int type = static_cast<int>(random() % 4);
            work->m_arrPredecessors.Add(new CPreRelat(pred, type, COleDateTimeSpan(0.0)));
            pred->m_arrSuccessors.Add(new CPosRelat(work, type, COleDateTimeSpan(0.0)));
        }
    }
    project.BuildWorkOrder();
    project.CalculateSchedule();
    project.Recalculate(TRUE);
    return doc;
}

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("velkory-bench-") + std::to_string(::getpid()) + name))
        .string();
}

// The saved file of a size, made once per process.
class SavedDocument {
public:
    explicit SavedDocument(int works) : m_path(TempPath(("-" + std::to_string(works) + ".prj").c_str()))
    {
        const std::unique_ptr<CNetPlanDoc> doc = LargeDocument(works);
        doc->OnSaveDocument(m_path.c_str());
    }
    ~SavedDocument()
    {
        if (std::getenv("VELKORY_BENCH_KEEP") == nullptr)
            std::remove(m_path.c_str());
    }
    SavedDocument(const SavedDocument&) = delete;
    SavedDocument& operator=(const SavedDocument&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& SavedPath(int works)
{
    static std::map<int, std::unique_ptr<SavedDocument>> files;
    std::unique_ptr<SavedDocument>& slot = files[works];
    if (!slot)
        slot = std::make_unique<SavedDocument>(works);
    return slot->Path();
}

void BM_DocumentSave(benchmark::State& state)
{
    const std::unique_ptr<CNetPlanDoc> doc = LargeDocument(static_cast<int>(state.range(0)));
    const std::string path = TempPath("-save.prj");
    for (auto _ : state) {
        if (!doc->OnSaveDocument(path.c_str()))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_DocumentSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DocumentOpen(benchmark::State& state)
{
    const std::string& path = SavedPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<CNetPlanDoc>();
        doc->m_bAutoDelete = FALSE;
        if (!doc->OnOpenDocument(path.c_str()))
            state.SkipWithError("open failed");
        // Closing the document is not part of opening it.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DocumentDump(benchmark::State& state)
{
    const std::string& path = SavedPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<CNetPlanDoc>();
        doc->m_bAutoDelete = FALSE;
        if (!doc->OnOpenDocument(path.c_str()))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(DumpDocument(*doc).size());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentDump)->Arg(100000)->Unit(benchmark::kMillisecond);


} // namespace
