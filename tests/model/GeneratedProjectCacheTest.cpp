// The benchmarks' generated projects kept on disk: a project opened from
// what was kept edits, saves and undoes exactly as the generated one, and a
// kept project that no longer opens as kept is generated again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/GeneratedProjectCache.h"
#include "model/Work.h"
#include "tests/model/RandomEdits.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct ShapeCase {
    const char* name;
    int works;
    ProjectShape shape;
    unsigned seed;
};

class KeptProjectSession : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(KeptProjectSession, EditsAndUndoesAsTheGeneratedProject)
{
    const ShapeCase& c = GetParam();
    ScriptedMessageBox box;
    TempDir dir;
    KeptProject generated = GeneratedOrKept(c.works, c.shape, dir.Path().string(), false);
    ASSERT_FALSE(generated.opened);
    KeptProject opened = GeneratedOrKept(c.works, c.shape, dir.Path().string(), false);
    ASSERT_TRUE(opened.opened);

    CVelkoryject& a = generated.project->project;
    CVelkoryject& b = opened.project->project;
    // An undo step builds the outline anew, so every save is taken with the
    // outline built the same way.
    auto save = [](GeneratedProject& g) {
        g.project.GetGantViewDoc().Rebuild();
        return g.Save();
    };
    RandomEdits editsA(a, c.seed);
    RandomEdits editsB(b, c.seed);
    std::vector<std::vector<BYTE>> saves{save(*generated.project)}; // by undo index
    ASSERT_TRUE(save(*opened.project) == saves.back());
    for (int step = 0; step < 120; ++step) {
        const std::vector<CString> before = box.GetTexts();
        const std::string name = editsA.Next();
        const std::vector<CString> shownA = box.GetTexts();
        ASSERT_EQ(editsB.Next(), name) << step;
        SCOPED_TRACE(std::to_string(step) + ": " + name);
        // The same messages, once for each project.
        const std::vector<CString> shown = box.GetTexts();
        ASSERT_EQ(std::vector<CString>(shownA.begin() + before.size(), shownA.end()),
                  std::vector<CString>(shown.begin() + shownA.size(), shown.end()));
        ASSERT_EQ(b.m_arrUndo.GetSize(), a.m_arrUndo.GetSize());
        ASSERT_EQ(b.m_nUndoIndex, a.m_nUndoIndex);
        std::vector<BYTE> bytes = save(*generated.project);
        ASSERT_TRUE(save(*opened.project) == bytes);
        ASSERT_EQ(UnsavedState(b), UnsavedState(a));
        if (static_cast<std::size_t>(a.m_nUndoIndex) == saves.size())
            saves.push_back(std::move(bytes));
    }
    // Back to the start on the opened project lands on every save the
    // generated one went through, with no message.
    const std::size_t shown = box.GetShown().size();
    ASSERT_EQ(static_cast<std::size_t>(b.m_arrUndo.GetSize()), saves.size());
    while (b.m_nUndoIndex > 0) {
        ASSERT_TRUE(b.StepUndo(-1));
        ASSERT_TRUE(opened.project->Save() == saves[static_cast<std::size_t>(b.m_nUndoIndex)])
            << "undo to " << b.m_nUndoIndex;
    }
    EXPECT_EQ(box.GetShown().size(), shown);
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeptProjectSession,
                         ::testing::Values(ShapeCase{"Sparse400", 400, ProjectShape::sparse, 21},
                                           ShapeCase{"Dense400", 400, ProjectShape::dense, 22}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

fs::path KeptFile(const TempDir& dir, const char* extension)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
        if (entry.path().extension() == extension)
            return entry.path();
    }
    return {};
}

// A kept project that does not open as it was kept is never used: the
// project is generated again and kept anew, and the next run opens that.
TEST(KeptProject, DamagedOrChangedFilesAreGeneratedAgain)
{
    struct Damage {
        const char* name;
        const char* extension;
        void (*change)(std::string& contents);
    };
    const Damage damages[] = {
        {"project cut short", ".project", [](std::string& s) { s.resize(s.size() / 2); }},
        {"a duration changed without a recalculation", ".project",
         [](std::string& s) {
             GeneratedProject changed(120, std::vector<BYTE>(s.begin(), s.end()));
             changed.Work(60)->m_time.m_spanPlanDuration = COleDateTimeSpan(40.0);
             const std::vector<BYTE> bytes = changed.Save();
             s.assign(bytes.begin(), bytes.end());
         }},
        {"state of another project", ".state", [](std::string& s) { s.insert(0, "next-code 7\n"); }},
        {"state missing", ".state", [](std::string& s) { s.clear(); }},
    };
    TempDir dir;
    const std::vector<BYTE> expected = GeneratedOrKept(120, ProjectShape::dense, dir.Path().string(), false).project->Save();
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const fs::path path = KeptFile(dir, d.extension);
        ASSERT_FALSE(path.empty());
        std::string contents;
        {
            std::ifstream in(path, std::ios::binary);
            contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        d.change(contents);
        if (contents.empty()) {
            fs::remove(path);
        } else {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << contents;
        }
        KeptProject again = GeneratedOrKept(120, ProjectShape::dense, dir.Path().string(), false);
        EXPECT_FALSE(again.opened);
        EXPECT_EQ(again.project->Save(), expected);
        KeptProject next = GeneratedOrKept(120, ProjectShape::dense, dir.Path().string(), false);
        EXPECT_TRUE(next.opened);
        EXPECT_EQ(next.project->Save(), expected);
    }
}

TEST(KeptProject, NothingIsKeptWithoutADirectory)
{
    KeptProject project = GeneratedOrKept(50, ProjectShape::sparse, "", false);
    EXPECT_FALSE(project.opened);
    EXPECT_EQ(project.project->project.m_mapWorks.GetCount(), 50);
}

} // namespace
