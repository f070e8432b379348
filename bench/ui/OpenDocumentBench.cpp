// Opening a project of 10 000 works in the desktop program, headless: the
// time-scaled template reads the file (archive, links, the first
// recalculation) and then makes its frame around the view inside the main
// frame, as File Open does. Goal: under 300 ms.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/LargeDocument.h"
#include "bench/ui/OffscreenApplication.h"
#include "model/NetPlanDoc.h"
#include "platform/ui/DocTemplate.h"
#include "shell/NetPlanApp.h"
#include "shell/NetPlanDocTemplate.h"

namespace {

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            (std::string("velkory-ui-bench-") + std::to_string(::getpid()) + name))
        .string();
}

void BM_OpenProjectInTheProgram(benchmark::State& state)
{
    EnsureOffscreenApplication();
    const std::string path = TempPath("-project.prj");
    if (!LargeDocument(static_cast<int>(state.range(0)))->OnSaveDocument(path.c_str())) {
        state.SkipWithError("the project was not saved");
        return;
    }
    // The program's profile goes to a folder of its own.
    const std::filesystem::path config = TempPath("-config");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    CNetPlanApp app;
    app.SetIniPath(TempPath("-none.ini").c_str());
    if (!app.InitInstance()) {
        state.SkipWithError("the program did not start");
        return;
    }
    CNetPlanDocTemplate* docTemplate = app.m_pScaleArrowTemplate;
    for (auto _ : state) {
        if (!docTemplate->OpenDocumentFile(path.c_str(), TRUE))
            state.SkipWithError("open failed");
        // Closing the document is not part of opening it.
        state.PauseTiming();
        docTemplate->CloseAllDocuments();
        state.ResumeTiming();
    }
    app.m_pMainWnd->DestroyWindow();
    app.ExitInstance();
    std::filesystem::remove_all(config);
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenProjectInTheProgram)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
