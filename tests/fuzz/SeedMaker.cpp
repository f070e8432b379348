// velkory_fuzz_seeds OUTDIR: writes the project seeds of the fuzz corpus
// (files the program itself writes, built through its own operations) into
// OUTDIR/corpus/prj, OUTDIR/corpus/contents and, for the findings that need
// a whole project to show them, OUTDIR/findings/prj. See README.md.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "imaging/RasterImage.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/LabourResLine.h"
#include "model/NetPlanDoc.h"
#include "model/SubProjectDialogArgs.h"
#include "model/VelkoryProject.h"
#include "platform/core/CompoundFile.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/TextCodec.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/prjtool/ProjectBuild.h"
#include "tools/prjtool/ProjectDescription.h"

namespace {

namespace fs = std::filesystem;

// Spreads the format's variety over seven works: two calendars, a duration of 0, work types 1 and
// 2, relations of the default type and of SS, FF and SF, and lags above and below zero.
const char* const kOffice = R"(
project start=2024-03-04 unit=day name="综合办公楼"
calendar 1 name="六天工作制" rest=sun
calendar 2 name="五天工作制" rest=sat,sun
work 1 dur=3 name="施工准备"
work 2 dur=2 name="测量放线"
work 3 dur=6 name="土方开挖"
work 4 dur=0 name="验槽" type=2
work 5 dur=4 name="垫层" cal=2
work 6 dur=10 name="基础"
work 7 dur=5 name="回填" type=1
rel 1 2
rel 2 3 type=SS lag=1
rel 3 4
rel 3 5 type=FF lag=2
rel 4 6
rel 5 6 lag=-1
rel 6 7 type=SF
)";

const char* const kHours = R"(
project start=2024-05-06 unit=hour name="夜间施工"
work A dur=8
work B dur=12
work C dur=4
rel A B lag=2
rel A C type=SS
rel B C type=FF
)";

// The flow seed looks these works up by code, so P1 to P3 must match the list in main.
const char* const kChain = R"(
project start=2024-01-01 unit=day name="chain"
work P1 dur=2
work P2 dur=3
work P3 dur=1
rel P1 P2
rel P2 P3
)";

const char* const kTwo = R"(
project start=2024-01-01 unit=day name="two"
work 1 dur=2
work 2 dur=3
rel 1 2
)";

// Building is skipped when parsing fails, so the printed error is that of the step that failed.
// Callers give up on false.
bool Build(CNetPlanDoc& doc, const char* text)
{
    ProjectDescription description;
    std::string error;
    if (!ParseProjectDescription(text, description, error) || !BuildProject(doc, description, error)) {
        std::cerr << "velkory_fuzz_seeds: " << error << '\n';
        return false;
    }
    return true;
}

// For changes made to a project after it was built. The work order comes first, then the schedule,
// then the rest.
void Recalculate(CVelkoryject& project)
{
    project.BuildWorkOrder();
    project.CalculateSchedule();
    project.Recalculate(TRUE);
}

// A failed write is reported and the run goes on.
void WriteBytes(const fs::path& path, const std::vector<BYTE>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::cerr << "velkory_fuzz_seeds: cannot write " << path << '\n';
}

// The project as a compound file, as a flat archive file and as the bytes
// of its "Contents" stream.
void WriteSeed(CNetPlanDoc& doc, const fs::path& out, const std::string& name, bool flatToo)
{
    // Stored once, so every form of the seed holds the same bytes.
    const std::vector<BYTE> contents = doc.StoreToBytes();
    const fs::path prj = out / "corpus" / "prj" / (name + ".prj");
    fs::create_directories(prj.parent_path());
    // The path is UTF-8 on the filesystem side and is converted to GBK for the program's own
    // calls.
    CCompoundFile::WriteContents(GbkFromUtf8(prj.string()), contents);
    if (flatToo)
        WriteBytes(out / "corpus" / "prj" / (name + "-flat.prj"), contents);
    WriteBytes(out / "corpus" / "contents" / (name + ".bin"), contents);
}

// Stands in for the file prompts: opening always yields the path set beforehand, and saving counts
// as cancelled.
class OneFile : public IFileDialogs {
public:
    BOOL PromptForOpenFile(const CString&, const CString&, CString& path) override
    {
        path = m_path;
        return TRUE;
    }
    BOOL PromptForSaveFile(const CString&, const CString&, const CString&, CString&) override { return FALSE; }
    CString m_path;
};

// Work W of a three-work project holds a two-work project, embedded and
// shown expanded, or merged into the project.
bool SubProjectSeed(const fs::path& out, int mode, const std::string& name)
{
    CNetPlanDoc inner;
    inner.m_bAutoDelete = FALSE;
    if (!Build(inner, kTwo))
        return false;
    // The import reads its project by path, so the inner project has to be on disk for a while. It
    // lies outside the corpus folders and is removed after the import. OUTDIR exists by now
    // because main has written other seeds into it.
    const fs::path innerPath = out / ".inner.prj";
    CCompoundFile::WriteContents(GbkFromUtf8(innerPath.string()), inner.StoreToBytes());

    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    if (!Build(doc, R"(
project start=2024-01-01 unit=day name="host"
work A dur=3
work W dur=5
work C dur=2
rel A W
rel W C
)"))
        return false;
    OneFile files;
    files.m_path = GbkFromUtf8(innerPath.string());
    IFileDialogs* previousFiles = SetFileDialogs(&files);
    CModalDialogRegistry dialogs;
    // Answers the import question with the wanted mode. The cast relies on this dialog id being
    // used only with these arguments.
    dialogs.Register(IDD_IMPORT_MODE, [mode](CDialogArgs& args) -> INT_PTR {
        static_cast<CImportModeDlgArgs&>(args).m_nMode = mode;
        return IDOK;
    });
    IModalDialogs* previousDialogs = SetModalDialogs(&dialogs);
    const BOOL imported = doc.GetProject().ImportSubProject(doc.GetProject().FindWork("W"));
    // Both seams point at locals of this function, so they are put back before the result is
    // checked, and no return leaves them dangling.
    SetModalDialogs(previousDialogs);
    SetFileDialogs(previousFiles);
    fs::remove(innerPath);
    if (!imported) {
        std::cerr << "velkory_fuzz_seeds: the sub-project was not imported\n";
        return false;
    }
    WriteSeed(doc, out, name, false);
    return true;
}

// A small picture of each depth through the program's own writers.
void WriteImageSeeds(const fs::path& out)
{
    struct Seed {
        int bits;
        int type;
        const char* folder;
        const char* name;
    };
    const Seed seeds[] = {
        {8, RASTER_BMP, "bmp", "program-8bit.bmp"},   {4, RASTER_ICO, "ico", "program-4bit.ico"},
        {8, RASTER_ICO, "ico", "program-8bit.ico"},   {1, RASTER_GIF, "gif", "program-1bit.gif"},
        {8, RASTER_GIF, "gif", "program-8bit.gif"},   {24, RASTER_JPEG, "jpeg", "program-rgb.jpg"},
        {4, RASTER_PNG, "png", "program-4bit.png"},   {1, RASTER_TIFF, "tiff", "program-1bit-g3.tif"},
        {8, RASTER_TIFF, "tiff", "program-8bit.tif"}, {24, RASTER_TIFF, "tiff", "program-rgb.tif"},
    };
    for (const Seed& seed : seeds) {
        // A width of 11 does not fill whole bytes at 1 or 4 bits per pixel, so rows end inside a
        // byte.
        CRasterImage image(11, 7, seed.bits, seed.type);
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                // Gives a pattern that varies in both directions: at x = 10, y = 6 the sum is 508,
                // kept as 252. With 16 colours the index becomes 252 % 16 = 12, always inside the
                // palette.
                const auto v = static_cast<BYTE>((x * 37 + y * 23) & 0xFF);
                if (seed.bits == 24)
                    image.SetColourAt(x, y, RGBQUAD{v, static_cast<BYTE>(255 - v), static_cast<BYTE>(x * 20), 0});
                else
                    image.SetIndexAt(x, y, static_cast<BYTE>(v % image.GetNumColours()));
            }
        }
        // Images of 24 bits carry their colours in the pixels. The products wrap at a byte: entry
        // 255 gets 1785, kept as 249, for its first component.
        if (seed.bits <= 8) {
            for (DWORD i = 0; i < image.GetNumColours(); ++i)
                image.SetPaletteEntry(static_cast<int>(i), static_cast<BYTE>(i * 7), static_cast<BYTE>(i * 3),
                                      static_cast<BYTE>(255 - i));
        }
        const fs::path path = out / "corpus" / seed.folder / seed.name;
        fs::create_directories(path.parent_path());
        if (!image.Save(GbkFromUtf8(path.string()), seed.type))
            std::cerr << "velkory_fuzz_seeds: " << path << ": " << image.GetLastError() << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: velkory_fuzz_seeds OUTDIR\n";
        return 2;
    }
    const fs::path out = argv[1];
    // Comes before any document is made, so a message box during a build is answered instead of
    // waiting for a user.
    fuzz::InstallQuietSeams();
    WriteImageSeeds(out);

    {
        CNetPlanDoc doc;
        // The document lives on the stack, so the framework must not delete it on closing. The
        // same holds for the other documents here.
        doc.m_bAutoDelete = FALSE;
        if (!Build(doc, kOffice))
            return 1;
        // Written before the changes below, which turn the same document into the second seed.
        WriteSeed(doc, out, "office", true);

        // Every switch of the arrow diagram's layout on, and entered labour.
        CVelkoryject& project = doc.GetProject();
        project.m_planSetting.m_arrowSetting.SetStaggerNodes(TRUE);
        // Allocated on the heap and not deleted here, since the project is handed the pointer.
        auto* range = new CLabourResLine;
        range->m_dtStart = project.m_planInfo.GetPlanStart();
        range->m_dtEnd = range->m_dtStart + COleDateTimeSpan(10.0);
        range->m_nAmount = 12;
        project.InsertLabourRange(range);
        Recalculate(project);
        WriteSeed(doc, out, "staggered", false);
    }
    {
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        if (!Build(doc, kHours))
            return 1;
        WriteSeed(doc, out, "hours", true);
    }
    {
        // Flow segments leave dummy-arrow indices past the lines.
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        if (!Build(doc, kChain))
            return 1;
        CVelkoryject& project = doc.GetProject();
        CWorkPtrArray chain;
        for (const char* code : {"P1", "P2", "P3"})
            chain.Add(project.FindWork(code));
        // Six values, 1, 2, 3, 1, 2, 3: twice as many as there are works in the chain.
        CWordArray durations;
        for (int i = 0; i < 2 * 3; ++i)
            durations.Add(static_cast<WORD>(1 + i % 3));
        project.CreateFlowSegments(chain, durations, 2, 2, 0, 1, 0, TRUE);
        WriteSeed(doc, out, "flow", false);
    }
    // Stops at the first failure; seeds written before it stay on disk.
    if (!SubProjectSeed(out, CImportModeDlgArgs::modeEmbed, "embedded") ||
        !SubProjectSeed(out, CImportModeDlgArgs::modeMerge, "merged"))
        return 1;
    {
        // A work from before the scale's range to far beyond it, with the
        // staggering on: its arrow's ends lie at x = -1 and at the largest
        // int, and the arrow's length overflowed an int.
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        if (!Build(doc, R"(
project start=2024-01-01 unit=day name="far"
work 1 dur=1
)"))
            return 1;
        CVelkoryject& project = doc.GetProject();
        project.m_planSetting.m_arrowSetting.SetStaggerNodes(TRUE);
        CWork* work = project.FindWork("1");
        // The dates are set directly, with no recalculation before the save, so they reach the
        // file as they stand.
        work->m_time.m_dtEarlyStart = COleDateTime(1800, 1, 1, 0, 0, 0);
        // Sets the raw day count, since 1e12 lies far beyond the year 9999, where the range of
        // COleDateTime ends.
        work->m_time.m_dtEarlyFinish.m_dt = 1e12;
        WriteBytes(out / "findings" / "prj" / "stagger-far-dates.prj", doc.StoreToBytes());
    }
    return 0;
}
