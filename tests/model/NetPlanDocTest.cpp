// The project document: new projects through the project-information
// dialog, files that round-trip byte for byte, damaged files refused with
// one message, sibling marks, the load sequence and the view broadcasts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/CalendarData.h"
#include "model/NetPlanDoc.h"
#include "model/ProjectDialogs.h"
#include "platform/core/Archive.h"
#include "platform/core/Atoms.h"
#include "platform/core/CompoundFile.h"
#include "platform/core/Exception.h"
#include "platform/core/TextCodec.h"
#include "tests/support/ProjectBuilder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode through stream buffer iterators, which skip no whitespace and translate
// nothing. A file that cannot be opened yields an empty vector rather than an error, so a caller
// comparing two files has to check that one of them is not empty.
std::vector<BYTE> ReadRaw(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so a name reused for several cases, as bad.prj is below, keeps no tail of a
// longer predecessor. An empty vector leaves a file of zero length.
void WriteRaw(const fs::path& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Built from the source folder that the build passes in, so the tests find the sample whatever
// their working directory is.
fs::path SamplePath()
{
    return fs::path(VELKORY_SOURCE_DIR) / "examples" / "office-building.prj";
}

// The project-information dialog answering OK with these values.
void AnswerProjectInfo(ScriptedDialogs& dialogs, const char* name, int unitIndex,
                       COleDateTime start = COleDateTime(2024, 3, 4, 0, 0, 0))
{
    // The handler runs later, when the document opens the dialog, so it captures by value. For
    // name that copies the pointer and not the text, so the string has to outlive the handler; the
    // callers pass literals.
    dialogs.On(IDD_PROJECT_INFO, [=](CDialogArgs& args) -> INT_PTR {
        // The cast is unchecked. It rests on the document passing this argument type whenever it
        // runs IDD_PROJECT_INFO.
        auto& info = static_cast<CProjectInfoDlgArgs&>(args);
        info.m_strProjectName = name;
        info.m_strBrief = "三层框架";
        info.m_dtPlanStart = start;
        // This is the position in the dialog's list, not the unit the project stores: index 1
        // comes out as GetTimeUnit() 0, the hour unit, and index 0 gives a day project.
        info.m_nTimeUnitIndex = unitIndex;
        return IDOK;
    });
}

// A runtime folder of its own for the atom table, so that tests do not see
// the user's atoms.
class AtomFolder {
public:
    // The folder member is already built when this body runs, so its path can go straight into the
    // environment. The variable belongs to the whole process, so the object has to exist before
    // the first atom call of a test.
    AtomFolder()
    {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            m_old = old;
        ::setenv("XDG_RUNTIME_DIR", m_dir.Path().c_str(), 1);
    }
    // Puts the variable back while the folder still exists, since members are destroyed after this
    // body. An empty m_old stands for a variable that was not set.
    ~AtomFolder()
    {
        if (m_old.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
    }

private:
    TempDir m_dir;
    std::string m_old;
};

// Fixture for the tests that touch files. Its message box records what the document would have
// shown, so a test can demand silence or an exact number of messages without a window opening.
class NetPlanDocTest : public ::testing::Test {
protected:
    // A saved new project of two related works, scheduled, in a day project.
    fs::path SaveSmallProject(const char* fileName, int unitIndex = 0)
    {
        CNetPlanDoc doc;
        // The document is a local variable. With auto-delete on, the framework may delete a
        // document that is closed or loses its last view, which must not happen to an object on
        // the stack. The other documents here are set the same way.
        doc.m_bAutoDelete = FALSE;
        {
            // The scripted answer has to be in place before OnNewDocument, which runs the dialog
            // and fails without an OK.
            ScriptedDialogs dialogs;
            AnswerProjectInfo(dialogs, "小项目", unitIndex);
            EXPECT_TRUE(doc.OnNewDocument());
        }
        CVelkoryject& project = doc.GetProject();
        ProjectBuilder builder(project);
        builder.AddWork("1", 3, "挖土");
        builder.AddWork("2", 2, "垫层");
        builder.Relate("1", "2");
        // The passes run once both works and their relation exist, so the saved file carries
        // computed dates: work 1 takes three days from 4 March and work 2 follows on 7 March.
        // Tests that load this file rely on those dates.
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(TRUE);
        const fs::path path = m_dir.Path() / fileName;
        // The document takes the file name in GBK, while the returned path is for the filesystem
        // calls of the tests. The check is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(doc.OnSaveDocument(m_dir.Gbk(fileName)));
        return path;
    }

    // Declared first and so destroyed last: the atom folder stays redirected until the other
    // members are gone.
    AtomFolder m_atoms;
    TempDir m_dir;
    ScriptedMessageBox m_box;
};

TEST_F(NetPlanDocTest, NewDocumentTakesTheProjectInformation)
{
    ScriptedDialogs dialogs;
    AnswerProjectInfo(dialogs, "综合楼", 1);
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnNewDocument());
    const CVelkoryject& project = doc.GetProject();
    EXPECT_EQ(project.m_planInfo.m_strProjectName, CString("综合楼"));
    // List index 1 was answered, and the project stores the hour unit as 0.
    EXPECT_EQ(project.GetTimeUnit(), 0);
    EXPECT_EQ(project.m_planInfo.m_dtPlanStart, COleDateTime(2024, 3, 4, 0, 0, 0));
    // The project name has to reach the title of all four print settings. The casts to the common
    // base give the braced list a single element type.
    for (const CPrintSetting* setting :
         {static_cast<const CPrintSetting*>(&project.m_gantPrintSetting), static_cast<const CPrintSetting*>(&project.m_pertPrintSetting),
          static_cast<const CPrintSetting*>(&project.m_arrowPrintSetting),
          static_cast<const CPrintSetting*>(&project.m_scaleArrowPrintSetting)})
        EXPECT_EQ(setting->m_title.m_strTitle, CString("综合楼"));
    // A new document counts as modified at once, whereas a loaded one starts unmodified.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(project.GetDocument(), &doc);
    EXPECT_EQ(project.m_arrFilters.GetSize(), 5);
    EXPECT_EQ(dialogs.CountRuns(IDD_PROJECT_INFO), 1);
}

TEST_F(NetPlanDocTest, CancelledProjectInformationFailsTheNewDocument)
{
    // The second pass registers no handler at all. Both passes must end alike: OnNewDocument
    // returns FALSE and the document is left unmodified.
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "dialog cancelled" : "no dialog at all");
        ScriptedDialogs dialogs;
        if (registered)
            dialogs.On(IDD_PROJECT_INFO, IDCANCEL);
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        EXPECT_FALSE(doc.OnNewDocument());
        EXPECT_FALSE(doc.IsModified());
    }
}

// One round is enough for this project because its two works come back in the order in which they
// were saved. The larger sample below needs two.
TEST_F(NetPlanDocTest, SaveLoadSaveIsByteIdentical)
{
    const fs::path first = SaveSmallProject("new.prj");
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir.Gbk("new.prj")));
    ASSERT_TRUE(doc.OnSaveDocument(m_dir.Gbk("again.prj")));
    const std::vector<BYTE> a = ReadRaw(first);
    // Without this check two unreadable files would compare equal as empty vectors and the test
    // would pass without comparing anything.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadRaw(m_dir.Path() / "again.prj"));
    // The archive itself matches too, not only the container.
    EXPECT_EQ(CCompoundFile::ReadContents(m_dir.Gbk("again.prj")), doc.StoreToBytes());
    EXPECT_TRUE(m_box.GetTexts().empty());
}

// Loading inserts works in file order, newest first within a bucket of the
// works map, so works sharing a bucket swap places on every load: a larger
// project's file comes back byte for byte after two rounds, with nothing
// else drifting.
TEST_F(NetPlanDocTest, SampleComesBackAfterTwoRounds)
{
    const fs::path sample = SamplePath();
    // Stops here if the sample is absent, so that a missing file is not mistaken for a failed
    // load.
    ASSERT_TRUE(fs::exists(sample));
    CString source = GbkFromUtf8(sample.string());
    std::vector<std::vector<BYTE>> files;
    // Each round opens what the round before it wrote. A bucket holding A, B, C is written back as
    // C, B, A and after the next load as A, B, C again, so files 0 and 2, two loads apart, must
    // match.
    for (int round = 0; round < 3; ++round) {
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnOpenDocument(source));
        const std::string name = "round" + std::to_string(round) + ".prj";
        ASSERT_TRUE(doc.OnSaveDocument(m_dir.Gbk(name.c_str())));
        EXPECT_EQ(doc.GetProject().m_mapWorks.GetCount(), 28);
        files.push_back(ReadRaw(m_dir.Path() / name));
        source = m_dir.Gbk(name.c_str());
    }
    EXPECT_EQ(files[0], files[2]);
    // Neighbouring rounds may differ in the order of works, but reordering whole records cannot
    // change the length.
    EXPECT_EQ(files[0].size(), files[1].size());
}

TEST_F(NetPlanDocTest, WrittenFileHoldsOneContentsStreamAndItsFlatArchiveLoadsTheSame)
{
    const fs::path path = SaveSmallProject("p.prj");
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir.Gbk("p.prj")));
    const std::vector<BYTE> archive = doc.StoreToBytes();
    // The bare archive serves twice: as the expected content of the stream in the script below,
    // and as a file without a container that the document has to open by itself.
    WriteRaw(m_dir.Path() / "expected.bin", archive);
    // olefile reads the container independently of the project's own compound file code. The
    // script stands in single quotes for the shell, so it uses double quotes inside, and the two
    // paths must not contain a single quote. The machine needs python3 with olefile installed.
    const std::string command = "/usr/bin/python3 -c 'import olefile, sys\n"
                                "ole = olefile.OleFileIO(sys.argv[1])\n"
                                "assert ole.listdir(streams=True, storages=True) == [[\"Contents\"]]\n"
                                "assert ole.openstream(\"Contents\").read() == open(sys.argv[2], \"rb\").read()\n' '" +
                                path.string() + "' '" + (m_dir.Path() / "expected.bin").string() + "'";
    // A failed assert in the script ends python with a nonzero status, and so does a missing
    // module, so zero means that both comparisons ran and held.
    EXPECT_EQ(std::system(command.c_str()), 0);

    CNetPlanDoc flat;
    flat.m_bAutoDelete = FALSE;
    ASSERT_TRUE(flat.OnOpenDocument(m_dir.Gbk("expected.bin")));
    EXPECT_EQ(flat.StoreToBytes(), archive);
    EXPECT_EQ(flat.GetProject().m_mapWorks.GetCount(), 2);
}

TEST_F(NetPlanDocTest, LoadedProjectKeepsItsDatesAndTakesTheFirstSnapshot)
{
    SaveSmallProject("p.prj");
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir.Gbk("p.prj")));
    CVelkoryject& project = doc.GetProject();
    EXPECT_TRUE(doc.WasLoadedByArchive());
    EXPECT_FALSE(doc.IsModified());
    // Loading leaves one snapshot, at index 0. There is nothing before it, so stepping back has to
    // be refused.
    EXPECT_EQ(project.m_nUndoIndex, 0);
    EXPECT_EQ(project.m_arrUndo.GetSize(), 1);
    EXPECT_FALSE(project.StepUndo(-1));
    EXPECT_EQ(project.GetDocument(), &doc);
    EXPECT_EQ(project.GetRootProject(), &project);
    EXPECT_EQ(project.m_arrFlatWorks.GetSize(), 2);
    // Work 1 (3 days from Monday 2024-03-04) then work 2 (2 days).
    const CWork* second = project.FindWork("2");
    ASSERT_NE(second, nullptr);
    // Work 1 fills 4, 5 and 6 March, so work 2 starts at midnight on the 7th. Two days later is
    // midnight on the 9th: a finish is the moment after the last working day, not that day itself.
    EXPECT_EQ(second->m_time.m_dtEarlyStart, COleDateTime(2024, 3, 7, 0, 0, 0));
    EXPECT_EQ(second->m_time.m_dtEarlyFinish, COleDateTime(2024, 3, 9, 0, 0, 0));
    ASSERT_EQ(second->m_arrPredecessors.GetSize(), 1);
    // Compares pointers: the relation read from the file must refer to the work object of this
    // project, not merely carry its code.
    EXPECT_EQ(second->m_arrPredecessors.GetAt(0)->m_pWork, project.FindWork("1"));
}

TEST_F(NetPlanDocTest, LoadingDoesNotRerunTheSchedule)
{
    // A stored date that the passes would change stays as stored.
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    {
        ScriptedDialogs dialogs;
        AnswerProjectInfo(dialogs, "p", 0);
        ASSERT_TRUE(doc.OnNewDocument());
    }
    // No pass runs between this assignment and the save. The plan starts on 2024-03-04, so a date
    // in 2030 can come back only from the file and not from a recalculation.
    ProjectBuilder(doc.GetProject()).AddWork("1", 3).m_time.m_dtEarlyStart = COleDateTime(2030, 1, 1, 0, 0, 0);
    ASSERT_TRUE(doc.OnSaveDocument(m_dir.Gbk("p.prj")));
    CNetPlanDoc loaded;
    loaded.m_bAutoDelete = FALSE;
    ASSERT_TRUE(loaded.OnOpenDocument(m_dir.Gbk("p.prj")));
    EXPECT_EQ(loaded.GetProject().FindWork("1")->m_time.m_dtEarlyStart, COleDateTime(2030, 1, 1, 0, 0, 0));
}

TEST_F(NetPlanDocTest, HourProjectGivesEveryCalendarTheHourUnit)
{
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    {
        ScriptedDialogs dialogs;
        AnswerProjectInfo(dialogs, "p", 1);
        ASSERT_TRUE(doc.OnNewDocument());
    }
    // A calendar stored with the day unit in an hour project.
    ProjectBuilder(doc.GetProject()).AddCalendar("2", "夜班").m_nUnitMode = 1;
    ASSERT_TRUE(doc.OnSaveDocument(m_dir.Gbk("h.prj")));
    CNetPlanDoc loaded;
    loaded.m_bAutoDelete = FALSE;
    ASSERT_TRUE(loaded.OnOpenDocument(m_dir.Gbk("h.prj")));
    const CVelkoryject& project = loaded.GetProject();
    // Calendar 1 comes with the new project and calendar 2 was added above.
    EXPECT_EQ(project.m_mapCalendars.GetCount(), 2);
    for (const char* code : {"1", "2"}) {
        ASSERT_NE(project.FindCalendar(code), nullptr) << code;
        // Mode 0 matches the hour unit of the project, so loading has replaced the 1 that was set
        // for calendar 2 before saving.
        EXPECT_EQ(project.FindCalendar(code)->m_nUnitMode, 0) << code;
    }
}

TEST_F(NetPlanDocTest, FileWithoutArchiveContentBecomesANewProject)
{
    // Two kinds of emptiness: a file of zero length, which is no container at all, and a proper
    // container whose stream holds no bytes. Both must open as a new project.
    WriteRaw(m_dir.Path() / "empty.prj", {});
    CCompoundFile::WriteContents(m_dir.Gbk("empty-stream.prj"), std::vector<BYTE>{});
    for (const char* name : {"empty.prj", "empty-stream.prj"}) {
        SCOPED_TRACE(name);
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnOpenDocument(m_dir.Gbk(name)));
        // This flag tells the two ways of opening apart, since OnOpenDocument succeeds in both.
        EXPECT_FALSE(doc.WasLoadedByArchive());
        const CVelkoryject& project = doc.GetProject();
        // No project-information answer is scripted in this test, so the standard calendar, time
        // scale and filters have to appear without the dialog that OnNewDocument insists on.
        EXPECT_NE(project.FindCalendar("1"), nullptr);
        EXPECT_NE(project.GetTimeScale(), nullptr);
        EXPECT_EQ(project.GetDocument(), &doc);
        EXPECT_EQ(project.m_arrFilters.GetSize(), 5);
    }
    EXPECT_TRUE(m_box.GetTexts().empty());
}

TEST_F(NetPlanDocTest, DamagedFilesAreRefusedWithOneMessage)
{
    SaveSmallProject("good.prj");
    const std::vector<BYTE> good = CCompoundFile::ReadContents(m_dir.Gbk("good.prj"));
    // The cases below cut the archive in half and write at offsets 0 and 8 and four bytes before
    // the end, so it has to be long enough for all of them.
    ASSERT_GT(good.size(), 100u);

    std::vector<BYTE> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<BYTE> lastByteMissing(good.begin(), good.end() - 1);
    std::vector<BYTE> documentVersion = good;
    // Changes the first byte of the archive, where the document version begins.
    documentVersion[0] = 2;
    // The project record's version word follows the document version and
    // the edit mode.
    std::vector<BYTE> projectVersion = good;
    projectVersion[8] = 3;
    std::vector<BYTE> randomBytes(4096);
    // The seed is fixed and the standard defines the sequence of mt19937, so the same bytes are
    // tried on each run.
    std::mt19937 random(20240304);
    for (BYTE& b : randomBytes)
        b = static_cast<BYTE>(random());
    std::vector<BYTE> embeddedItem = good;
    // The test takes the last four bytes as a little-endian count of embedded items. Setting the
    // lowest of them to 1 announces an item.
    embeddedItem[embeddedItem.size() - 4] = 1;

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    const std::vector<Case> cases = {
        {"truncated in the middle", truncated},
        {"last byte missing", lastByteMissing},
        {"unknown document version", documentVersion},
        {"unknown project record version", projectVersion},
        {"random bytes", randomBytes},
        {"an embedded item", embeddedItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes are written without a container, a form the document also opens, so the damage
        // meets the archive reader instead of being stopped at the container.
        WriteRaw(m_dir.Path() / "bad.prj", c.bytes);
        // A box for this case alone, so that the count of one below cannot include messages from
        // earlier cases.
        ScriptedMessageBox box;
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        // Remembered to show that a refused file does not replace the document's project object,
        // not even with an empty one.
        const CVelkoryject* before = &doc.GetProject();
        EXPECT_FALSE(doc.OnOpenDocument(m_dir.Gbk("bad.prj")));
        ASSERT_EQ(box.GetTexts().size(), 1u);
        EXPECT_EQ(box.GetTexts()[0], CString("意外的文件格式。"));
        // Nothing that was read is used.
        EXPECT_EQ(&doc.GetProject(), before);
        EXPECT_EQ(doc.GetProject().m_mapWorks.GetCount(), 0);
    }
}

TEST_F(NetPlanDocTest, MissingFileIsReportedAndOpensNothing)
{
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_FALSE(doc.OnOpenDocument(m_dir.Gbk("missing.prj")));
    EXPECT_EQ(m_box.GetTexts().size(), 1u);
}

TEST_F(NetPlanDocTest, MutatedSampleNeverCrashes)
{
    const fs::path sample = SamplePath();
    ASSERT_TRUE(fs::exists(sample));
    // The changes are made to the archive taken out of its container, so they hit the project data
    // and not the container's own structure.
    const std::vector<BYTE> good = CCompoundFile::ReadContents(GbkFromUtf8(sample.string()));
    std::mt19937 random(1234567);
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<BYTE> bytes = good;
        // One to eight changes a round. Each overwrites a byte, flips a single bit or cuts the
        // data off at the chosen place, and later changes work on what the earlier ones left.
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int k = 0; k < changes; ++k) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0: bytes[at] = static_cast<BYTE>(random()); break;
            case 1: bytes[at] ^= static_cast<BYTE>(1u << (random() % 8)); break;
            default: bytes.resize(at); break;
            }
            // A cut at position 0 leaves nothing, and the next change would then take a remainder
            // by a size of zero.
            if (bytes.empty())
                bytes.push_back(0);
        }
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        // LoadFromBytes reports damage by throwing, where OnOpenDocument shows a message. The
        // exception arrives as a pointer and is released with Delete. An exception of another type
        // is not caught here and fails the test.
        try {
            doc.LoadFromBytes(bytes);
            ++loaded;
        } catch (CException* e) {
            e->Delete();
            ++refused;
        }
    }
    // Either outcome is accepted, since a changed date or text may still load. What counts is that
    // all 300 rounds end in one of the two.
    EXPECT_EQ(loaded + refused, 300);
    // Guards the test itself: if nothing were refused, the changes would not be reaching anything
    // the loader checks.
    EXPECT_GT(refused, 0);
}

TEST_F(NetPlanDocTest, SiblingAtomSetsItsFlagAndIsDeleted)
{
    SaveSmallProject("p.prj");
    // The atom table and the flags share one index. For each index a fresh document must find the
    // atom, set that flag and no other, and delete the atom so that the next document does not
    // find it.
    for (int flag = 0; flag < CNetPlanDoc::siblingCount; ++flag) {
        const char* atomName = CNetPlanDoc::kSiblingAtoms[flag];
        SCOPED_TRACE(atomName);
        ASSERT_NE(GlobalAddAtom(atomName), 0);
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(doc.OnOpenDocument(m_dir.Gbk("p.prj")));
        for (int other = 0; other < CNetPlanDoc::siblingCount; ++other)
            EXPECT_EQ(doc.GetSiblingFlag(other), other == flag ? TRUE : FALSE) << other;
        EXPECT_EQ(GlobalFindAtom(atomName), 0);
    }
}

TEST_F(NetPlanDocTest, OnlyTheFirstSiblingAtomInOrderIsTaken)
{
    SaveSmallProject("p.prj");
    // Added in the opposite order to the one expected when opening, so the result shows that the
    // document's own order decides and not the order of creation.
    ASSERT_NE(GlobalAddAtom("ZebPlanEdit"), 0);
    ASSERT_NE(GlobalAddAtom("PlanReadOnly"), 0);
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir.Gbk("p.prj")));
    EXPECT_TRUE(doc.GetSiblingFlag(CNetPlanDoc::siblingKlevoReadOnly));
    EXPECT_FALSE(doc.GetSiblingFlag(CNetPlanDoc::siblingZebEdit));
    EXPECT_EQ(GlobalFindAtom("PlanReadOnly"), 0);
    // The atom that was passed over stays in the table, where the next document to open picks it
    // up.
    EXPECT_NE(GlobalFindAtom("ZebPlanEdit"), 0);

    // Two more opens without a matching atom take nothing else.
    CNetPlanDoc again;
    again.m_bAutoDelete = FALSE;
    ASSERT_TRUE(again.OnOpenDocument(m_dir.Gbk("p.prj")));
    EXPECT_TRUE(again.GetSiblingFlag(CNetPlanDoc::siblingZebEdit));
    EXPECT_EQ(GlobalFindAtom("ZebPlanEdit"), 0);
    CNetPlanDoc third;
    third.m_bAutoDelete = FALSE;
    ASSERT_TRUE(third.OnOpenDocument(m_dir.Gbk("p.prj")));
    EXPECT_FALSE(third.HasSiblingFlag());
}

// Views registered under the class names the broadcasts pick.
CRuntimeClass g_gantView{"CGantView", 0, AFX_NOT_SERIALIZABLE, nullptr, RUNTIME_CLASS(CObject)};
CRuntimeClass g_scaleArrowView{"CScaleArrowView", 0, AFX_NOT_SERIALIZABLE, nullptr, RUNTIME_CLASS(CObject)};
CRuntimeClass g_calandarView{"CCalandarView", 0, AFX_NOT_SERIALIZABLE, nullptr, RUNTIME_CLASS(CObject)};
CRuntimeClass g_labourResView{"CLabourResView", 0, AFX_NOT_SERIALIZABLE, nullptr, RUNTIME_CLASS(CObject)};
CRuntimeClass g_workTableView{"CWorkTableView", 0, AFX_NOT_SERIALIZABLE, nullptr, RUNTIME_CLASS(CObject)};
CRuntimeClass g_tableHeadView{"CTableHeadView", 0, AFX_NOT_SERIALIZABLE, nullptr, RUNTIME_CLASS(CObject)};
// No broadcast picks this class by its own name. It can be reached only by following the base
// class pointer to CGantView.
CRuntimeClass g_derivedGantView{"CPlanGantView", 0, AFX_NOT_SERIALIZABLE, nullptr, &g_gantView};
// Belongs to none of the broadcasts and must stay silent throughout.
CRuntimeClass g_otherView{"CPertView", 0, AFX_NOT_SERIALIZABLE, nullptr, RUNTIME_CLASS(CObject)};

// A view that claims whatever runtime class it is given and notes the hints it receives, which is
// all the test needs to see who was reached.
class NamedView : public IDocumentView {
public:
    explicit NamedView(CRuntimeClass* pClass) : m_pClass(pClass) {}
    CRuntimeClass* GetViewRuntimeClass() const override { return m_pClass; }
    void OnDocumentUpdate(const void*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
    std::vector<LPARAM> hints;

private:
    CRuntimeClass* m_pClass;
};

TEST(NetPlanDocBroadcast, EachBroadcastReachesItsViews)
{
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    // Several classes are present twice, so that leaving out the sender can be told from leaving
    // out its whole class.
    NamedView gant(&g_gantView), gant2(&g_gantView), derivedGant(&g_derivedGantView), scaleArrow(&g_scaleArrowView),
        ruler(&g_calandarView), ruler2(&g_calandarView), labour(&g_labourResView), table(&g_workTableView),
        table2(&g_workTableView), head(&g_tableHeadView), other(&g_otherView);
    std::vector<NamedView*> all = {&gant, &gant2, &derivedGant, &scaleArrow, &ruler, &ruler2,
                                   &labour, &table, &table2, &head, &other};
    for (NamedView* v : all)
        doc.AddView(v);

    using Broadcast = void (CNetPlanDoc::*)(const void*, LPARAM, CObject*);
    struct Case {
        const char* name;
        Broadcast broadcast;
        NamedView* sender;
        // The complete list of receivers: a view that is not named here must not see the hint.
        std::vector<NamedView*> reached;
    };
    // The Update broadcasts skip their sender, while the refresh reaches it too. The labour view
    // belongs to both the time scale and the table group.
    const std::vector<Case> cases = {
        {"time scale from a bar chart", &CNetPlanDoc::UpdateTimeScaleViews, &gant,
         {&gant2, &derivedGant, &scaleArrow, &ruler, &ruler2, &labour}},
        {"time scale refresh from the arrow view keeps the sender", &CNetPlanDoc::RefreshTimeScaleViews, &scaleArrow,
         {&gant, &gant2, &derivedGant, &scaleArrow, &ruler, &ruler2, &labour}},
        {"tables from a work table", &CNetPlanDoc::UpdateTableViews, &table, {&table2, &head, &labour}},
        {"tables from the header", &CNetPlanDoc::UpdateTableViews, &head, {&table, &table2, &head, &labour}},
        {"rulers from a ruler", &CNetPlanDoc::UpdateCalendarViews, &ruler, {&ruler2}},
        {"rulers from nobody", &CNetPlanDoc::UpdateCalendarViews, nullptr, {&ruler, &ruler2}},
    };
    LPARAM hint = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a hint of its own, from 101 upwards, so the views can keep their earlier
        // hints and nothing has to be cleared between cases.
        ++hint;
        (doc.*c.broadcast)(static_cast<IDocumentView*>(c.sender), hint, nullptr);
        for (NamedView* v : all) {
            const bool expected = std::find(c.reached.begin(), c.reached.end(), v) != c.reached.end();
            const bool got = std::find(v->hints.begin(), v->hints.end(), hint) != v->hints.end();
            // Two views may share a class name, so a failure also prints the position in the list.
            EXPECT_EQ(got, expected) << v->GetViewRuntimeClass()->m_lpszClassName << " #"
                                     << (std::find(all.begin(), all.end(), v) - all.begin());
        }
    }
    // The views were declared after the document and are destroyed before it, so they are taken
    // out first; otherwise the document would be left holding pointers to dead views.
    for (NamedView* v : all)
        doc.RemoveView(v);
}

} // namespace
