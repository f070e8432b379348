// Saving and opening a project file of 10 000 or 100 000 works with about
// two relations each (bench/LargeDocument.h), through the document as the program does it: the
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


} // namespace
