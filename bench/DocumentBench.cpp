// Saving and opening a project file of 10 000 or 100 000 works with about
// two relations each (bench/LargeDocument.h), through the document as the program does it: the
// archive, the compound file, and on opening the links and the first
// recalculation; then what `prjtool dump` does with such a file. Goals at
// 100 000 works: save and open each under 400 ms, the dump under 1.5 s.
// Beside them, the memory of opening and recalculating: the peak resident
// size of the process while a file of 100 000 works is opened and
// recalculated (goal: under 450 MB), and what an open document keeps per
// work.
// With VELKORY_BENCH_KEEP set, the saved files stay in the temporary folder
// (for timing the tools on them).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/LargeDocument.h"
#include "model/NetPlanDoc.h"
#include "tools/prjtool/ProjectDump.h"

namespace {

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

// A field of /proc/self/status in bytes (given there in kB); -1 when absent.
double StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return 1024.0 * std::strtod(line.c_str() + prefix.size(), nullptr);
    }
    return -1.0;
}

// Starts the process's peak resident size afresh from what is resident now.
bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// Opening (which recalculates and takes the first undo snapshot) and then
// recalculating again, as `prjtool recalc` does. Counters: the process's peak
// resident size during it ("peak-MB", the process's own baseline included),
// what the open document keeps per work ("kept-B/work") and what the peak
// adds per work ("peak-B/work").
void BM_DocumentOpenMemory(benchmark::State& state)
{
    const int works = static_cast<int>(state.range(0));
    const std::string& path = SavedPath(works);
    double peak = 0;
    double kept = 0;
    double added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // What earlier documents left on the heap goes back to the system
        // first, so that it does not pass for memory of this one.
        ::malloc_trim(0);
        const double before = StatusBytes("VmRSS");
        if (!ResetPeakResident()) {
            state.SkipWithError("the peak resident size cannot be reset");
            break;
        }
        state.ResumeTiming();
        auto doc = std::make_unique<CNetPlanDoc>();
        doc->m_bAutoDelete = FALSE;
        if (!doc->OnOpenDocument(path.c_str())) {
            state.SkipWithError("open failed");
            break;
        }
        CVelkoryject& project = doc->GetProject();
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(TRUE);
        state.PauseTiming();
        peak = StatusBytes("VmHWM");
        kept = StatusBytes("VmRSS") - before;
        added = peak - before;
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["peak-MB"] = peak / (1024.0 * 1024.0);
    state.counters["kept-B/work"] = kept / works;
    state.counters["peak-B/work"] = added / works;
}
BENCHMARK(BM_DocumentOpenMemory)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);


} // namespace
