// The work-information file for the sibling programs: its name, its
// fourteen lines per work, the exchange folder, and the save that writes it
// first and never fails because of it.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/WorkInfoExport.h"
#include "model/NetPlanDoc.h"
#include "model/ProjectDialogs.h"
#include "platform/core/Profile.h"
#include "platform/core/TextCodec.h"
#include "tests/support/ProjectBuilder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Builds projects in temporary folders, formats their work information and checks the text, the
// folder it is written to and its place in saving. The usual order is to register the exchange
// folders, create the project, add and schedule works, set the document's path and set a sibling
// flag, because the path gives the file name and the flag picks the folder. The settings live in a
// folder of their own through XDG_CONFIG_HOME, so no test sees the values of another. Failures are
// read from the scripted message box.
const char* const kZebKey = "SOFTWARE\\Quellmarsh\\Zeb";
const char* const kKlevoKey = "SOFTWARE\\Quellmarsh\\Klevo";

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps CR LF as written, which the comparison with the formatted text relies on.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at CR LF; every line must end with one.
std::vector<CString> Lines(const CString& text)
{
    std::vector<CString> lines;
    const std::string s(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    std::size_t start = 0;
    while (start < s.size()) {
        const std::size_t end = s.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        // Without this break, adding 2 to npos would wrap round to 1 and the loop would never end.
        if (end == std::string::npos)
            break;
        lines.emplace_back(s.substr(start, end - start).c_str());
        // Skips both characters of the line end. A text that ends with CR LF therefore gives no
        // extra empty line.
        start = end + 2;
    }
    return lines;
}

// A document with a new project of the given unit (1 day, 0 hour) whose
// settings file lives in a folder of its own.
class WorkInfoExportTest : public ::testing::Test {
protected:
    WorkInfoExportTest()
    {
        // The pointer from getenv may not survive the setenv below, so the old value is copied
        // first.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_oldConfig = old;
        ::setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        // The folders exist for every test but are unknown to the export until RegisterFolders
        // enters them in the settings.
        fs::create_directory(m_exchange.Path() / "zeb");
        fs::create_directory(m_exchange.Path() / "klevo");
    }
    // Puts the variable back before the temporary folders are removed, since members are destroyed
    // only after this body.
    ~WorkInfoExportTest() override
    {
        if (m_oldConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    }

    // Creates the project the way a user would, by answering the project information dialog. The
    // script is needed only during OnNewDocument, so it is local to this method.
    void NewProject(int unit)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_PROJECT_INFO, [unit](CDialogArgs& args) -> INT_PTR {
            auto& info = static_cast<CProjectInfoDlgArgs&>(args);
            info.m_strProjectName = "工程";
            info.m_dtPlanStart = COleDateTime(2024, 3, 4, 0, 0, 0);
            // The dialog lists days first, so unit 1 becomes index 0 and unit 0 becomes index 1.
            info.m_nTimeUnitIndex = unit == 1 ? 0 : 1;
            return IDOK;
        });
        // The document is a member of the fixture and must not be deleted by the framework when it
        // closes.
        m_doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_doc.OnNewDocument());
    }

    // Orders the works, calculates their dates and then refreshes the derived values. Tests that
    // need an actual start or finish set it after this.
    void Schedule()
    {
        CVelkoryject& project = m_doc.GetProject();
        project.BuildWorkOrder();
        project.CalculateSchedule();
        project.Recalculate(TRUE);
    }

    void RegisterFolders()
    {
        // Paths are handed to the settings in GBK, the encoding in which the program keeps its
        // strings.
        ASSERT_TRUE(GetSettingsStore().SetString(HKEY_LOCAL_MACHINE, kZebKey, "CommPath",
                                                 GbkFromUtf8((m_exchange.Path() / "zeb").string())));
        ASSERT_TRUE(GetSettingsStore().SetString(HKEY_LOCAL_MACHINE, kKlevoKey, "CommPath",
                                                 GbkFromUtf8((m_exchange.Path() / "klevo").string())));
    }

    // Separate folders for the settings, for the sibling programs and for the project files, so
    // each can be checked for being empty or not.
    TempDir m_config;
    TempDir m_exchange;
    TempDir m_files;
    std::string m_oldConfig;
    // Takes the message boxes of the whole test, so none waits for a user and a test can check
    // that none appeared.
    ScriptedMessageBox m_box;
    CNetPlanDoc m_doc;
};

TEST(WorkInfoFileName, TitleBecomesTheFileName)
{
    struct Case {
        const char* title;
        const char* expected;
    };
    // Only one lower-case ".prj" at the end is removed, and only if something stands before it.
    // Path separators are dropped, so a title cannot lead out of the folder: "../up/a.prj" becomes
    // "..upa.txt".
    const Case cases[] = {
        {"工程.prj", "工程.txt"},
        {"a.prj", "a.txt"},
        {".prj", ".prj.txt"},
        {"plan.PRJ", "plan.PRJ.txt"},
        {"plan", "plan.txt"},
        {"a.prj.prj", "a.prj.txt"},
        {"../up/a.prj", "..upa.txt"},
        {"a\\b.prj", "ab.txt"},
        // The second byte of this character is a backslash: it stays.
        {"\xB1\x5C.prj", "\xB1\x5C.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeWorkInfoFileName(c.title), CString(c.expected)) << Utf8FromGbk(c.title);
}

// Checks every line of the first work and selected lines of the second, which start at index 14.
TEST_F(WorkInfoExportTest, FourteenLinesPerWorkInDayProject)
{
    NewProject(1);
    CVelkoryject& project = m_doc.GetProject();
    ProjectBuilder builder(project);
    CWork& dig = builder.AddWork("A", 3.5, "挖土");
    dig.m_info.m_strFlowSection = "一段";
    dig.m_info.m_strElevation = "-3.5m";
    dig.m_info.m_strStartAxis = "①";
    dig.m_info.m_strEndAxis = "⑧";
    dig.m_info.m_strCategory = "土方";
    dig.m_info.m_strImageProgress = "完成一半";
    dig.m_fQuantity = 12.5f;
    dig.m_listRemarks.AddTail("第一行");
    dig.m_listRemarks.AddTail("第二行");
    CWork& base = builder.AddWork("B", 2, "垫层");
    base.m_listRemarks.AddTail("只属于B");
    builder.Relate("A", "B");
    Schedule();
    // A started work: its actual start, its early finish one day earlier,
    // and its done part from the remaining duration.
    CWork* started = project.FindWork("A");
    // Set after the schedule was calculated, so the values are exactly those the format has to
    // read.
    started->m_time.m_bStarted = 1;
    started->m_time.m_dtActualStart = COleDateTime(2024, 3, 1, 0, 0, 0);
    // The done part is the duration less the remainder, 3.5 - 1.5 = 2 days. The duration itself is
    // cut from 3.5 to whole days, which gives "3天".
    started->m_time.m_spanRemaining = COleDateTimeSpan(1.5);

    const std::vector<CString> lines = Lines(FormatWorkInfo(project));
    ASSERT_EQ(lines.size(), 28u);
    const std::vector<CString> a(lines.begin(), lines.begin() + 14);
    // The remarks are joined into the last line without a separator, because a line break would
    // upset the fixed count of fourteen lines.
    const std::vector<CString> expectedA = {"A", "挖土", "一段", "-3.5m", "①", "⑧", "2024-03-01",
                                            started->m_time.GetEarlyFinish(1).Format("%Y-%m-%d"),
                                            "3天", "2天", "土方", "12.500000", "完成一半", "第一行第二行"};
    EXPECT_EQ(a, expectedA);
    // 3.5 days from Monday 2024-03-04 end at 2024-03-07 12:00; one day
    // earlier is the 6th.
    EXPECT_EQ(a[7], CString("2024-03-06"));
    EXPECT_EQ(lines[14], CString("B"));
    EXPECT_EQ(lines[20], project.FindWork("B")->m_time.m_dtEarlyStart.Format("%Y-%m-%d"));
    EXPECT_EQ(lines[22], CString("2天"));
    // Nothing is done yet, and a zero still gets its unit word.
    EXPECT_EQ(lines[23], CString("0天"));
    // Only B's own remark, so nothing is carried over from the work before it.
    EXPECT_EQ(lines[27], CString("只属于B"));
}

TEST_F(WorkInfoExportTest, HourProjectWritesHoursAndTheLastHour)
{
    NewProject(0);
    CVelkoryject& project = m_doc.GetProject();
    ProjectBuilder builder(project);
    // 2.25 days of 24 working hours each: 54 hours, finishing at 06:00 on
    // the third day; the last hour shown is 05.
    CWork& work = builder.AddWork("1", 54, "浇筑");
    work.m_time.m_bFinished = 0;
    Schedule();
    const std::vector<CString> lines = Lines(FormatWorkInfo(project));
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[6], CString("2024-03-04-00"));
    EXPECT_EQ(lines[7], CString("2024-03-06-05"));
    EXPECT_EQ(lines[8], CString("54小时"));
    EXPECT_EQ(lines[9], CString("0小时"));

    // A finished work writes its actual finish, one hour earlier.
    CWork* done = project.FindWork("1");
    done->m_time.m_bFinished = 1;
    done->m_time.m_dtActualFinish = COleDateTime(2024, 3, 5, 10, 0, 0);
    // The actual finish replaces the calculated one and steps back one hour in the same way, from
    // 10 to 09.
    EXPECT_EQ(Lines(FormatWorkInfo(project))[7], CString("2024-03-05-09"));
}

TEST_F(WorkInfoExportTest, QuantityIgnoresTheLocaleDecimalComma)
{
    NewProject(1);
    ProjectBuilder(m_doc.GetProject()).AddWork("1", 1).m_fQuantity = 0.25f;
    Schedule();
    // Copied into a string, because later setlocale calls may overwrite the text the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Tries a second locale if the first is not installed. With neither, the check still runs, but
    // under the previous locale.
    const bool haveComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                           std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    const CString quantity = Lines(FormatWorkInfo(m_doc.GetProject()))[11];
    // Restored before the check, so that a comma locale does not reach other tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(quantity, CString("0.250000")) << (haveComma ? "under a comma locale" : "no comma locale installed");
}

TEST_F(WorkInfoExportTest, ExportWritesIntoTheSiblingsFolder)
{
    RegisterFolders();
    NewProject(1);
    m_doc.SetPathName(m_files.Gbk("工程.prj"));
    ProjectBuilder(m_doc.GetProject()).AddWork("1", 2, "放线");
    Schedule();
    // The project does not change between the rows, so one text serves for all of them.
    const CString expected = FormatWorkInfo(m_doc.GetProject());

    struct Case {
        const char* name;
        std::vector<int> flags;
        const char* folder; // null: nothing written
    };
    const std::vector<Case> cases = {
        {"no flag", {}, nullptr},
        {"Zeb read-only", {CNetPlanDoc::siblingZebReadOnly}, "zeb"},
        {"Zeb edit", {CNetPlanDoc::siblingZebEdit}, "zeb"},
        {"Klevo edit", {CNetPlanDoc::siblingKlevoEdit}, "klevo"},
        {"Klevo wins over Zeb", {CNetPlanDoc::siblingZebEdit, CNetPlanDoc::siblingKlevoReadOnly}, "klevo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is shared by the rows, so the flags of the row before have to be cleared
        // first.
        for (int f = 0; f < CNetPlanDoc::siblingCount; ++f)
            m_doc.SetSiblingFlag(f, FALSE);
        for (int f : c.flags)
            m_doc.SetSiblingFlag(f, TRUE);
        // A file left by an earlier row would look like a fresh export. Removing one that does not
        // exist is no error.
        fs::remove(m_exchange.Path() / "zeb" / u8"工程.txt");
        fs::remove(m_exchange.Path() / "klevo" / u8"工程.txt");
        EXPECT_EQ(ExportProjectWorkInfo(m_doc.GetProject()), c.folder ? TRUE : FALSE);
        // Both folders are checked, so a row also shows that the other sibling receives nothing.
        for (const char* folder : {"zeb", "klevo"}) {
            const fs::path file = m_exchange.Path() / folder / u8"工程.txt";
            const bool here = c.folder && std::string(c.folder) == folder;
            EXPECT_EQ(fs::exists(file), here) << folder;
            if (here) {
                EXPECT_EQ(ReadText(file), std::string(expected.GetString(), expected.GetLength()));
            }
        }
    }
}

TEST_F(WorkInfoExportTest, ProjectWithoutWorksWritesAnEmptyFile)
{
    RegisterFolders();
    NewProject(1);
    m_doc.SetPathName(m_files.Gbk("a.prj"));
    m_doc.SetSiblingFlag(CNetPlanDoc::siblingZebEdit, TRUE);
    // No works is not a failure: the export reports success and leaves a file of zero bytes.
    EXPECT_TRUE(ExportProjectWorkInfo(m_doc.GetProject()));
    const fs::path file = m_exchange.Path() / "zeb" / "a.txt";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(WorkInfoExportTest, UnusableFolderWritesNothing)
{
    NewProject(1);
    m_doc.SetPathName(m_files.Gbk("a.prj"));
    m_doc.SetSiblingFlag(CNetPlanDoc::siblingZebEdit, TRUE);
    // Not registered at all.
    EXPECT_FALSE(ExportProjectWorkInfo(m_doc.GetProject()));
    // Registered, but no such folder.
    ASSERT_TRUE(GetSettingsStore().SetString(HKEY_LOCAL_MACHINE, kZebKey, "CommPath",
                                             GbkFromUtf8((m_exchange.Path() / "gone").string())));
    EXPECT_FALSE(ExportProjectWorkInfo(m_doc.GetProject()));
    // A path longer than the 80-byte buffer the value is read into.
    ASSERT_TRUE(GetSettingsStore().SetString(HKEY_LOCAL_MACHINE, kZebKey, "CommPath",
                                             GbkFromUtf8((m_exchange.Path() / std::string(90, 'x')).string())));
    // The folder really exists, so only the length of its path can be the reason for the refusal.
    fs::create_directory(m_exchange.Path() / std::string(90, 'x'));
    EXPECT_FALSE(ExportProjectWorkInfo(m_doc.GetProject()));
    EXPECT_FALSE(fs::exists(m_exchange.Path() / std::string(90, 'x') / "a.txt"));
}

TEST_F(WorkInfoExportTest, SaveWithSiblingFlagWritesTheExportFirst)
{
    RegisterFolders();
    NewProject(1);
    ProjectBuilder(m_doc.GetProject()).AddWork("1", 2, "放线");
    Schedule();
    m_doc.SetPathName(m_files.Gbk("工程.prj"));
    m_doc.SetSiblingFlag(CNetPlanDoc::siblingZebEdit, TRUE);
    // The export must exist before the project file is written: a project
    // path whose folder is missing fails the save after the export.
    EXPECT_FALSE(m_doc.OnSaveDocument(m_files.Gbk("missing/工程.prj")));
    EXPECT_TRUE(fs::exists(m_exchange.Path() / "zeb" / u8"工程.txt"));

    // The flag is still set, so this save exports again and then writes the project, which clears
    // the modified state.
    EXPECT_TRUE(m_doc.OnSaveDocument(m_files.Gbk("工程.prj")));
    EXPECT_TRUE(fs::exists(m_files.Path() / u8"工程.prj"));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(WorkInfoExportTest, FailingExportStillSavesTheProject)
{
    NewProject(1);
    m_doc.SetPathName(m_files.Gbk("p.prj"));
    m_doc.SetSiblingFlag(CNetPlanDoc::siblingKlevoEdit, TRUE);

    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and get the
        // folder as an argument.
        void (*prepare)(const fs::path& exchange);
    };
    // The order matters: the second row registers the folder, and the first depends on it not
    // being registered yet.
    const Case cases[] = {
        {"folder not registered", [](const fs::path&) {}},
        {"file cannot be created",
         [](const fs::path& exchange) {
             // A folder where the file should go.
             fs::create_directories(exchange / "klevo" / "p.txt");
             GetSettingsStore().SetString(HKEY_LOCAL_MACHINE, kKlevoKey, "CommPath",
                                          GbkFromUtf8((exchange / "klevo").string()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(m_exchange.Path());
        // A new box for each row, so the count of one message is not mixed with the row before.
        ScriptedMessageBox box;
        // Removes the project file of the previous row, so its presence afterwards proves that
        // this save wrote it.
        fs::remove(m_files.Path() / "p.prj");
        // The save succeeds although the export failed. The user is told once, by the message
        // checked below.
        EXPECT_TRUE(m_doc.OnSaveDocument(m_files.Gbk("p.prj")));
        EXPECT_TRUE(fs::exists(m_files.Path() / "p.prj"));
        ASSERT_EQ(box.GetTexts().size(), 1u);
        EXPECT_EQ(box.GetTexts()[0], CString("存储工程信息文件失败！"));
    }
}

TEST_F(WorkInfoExportTest, SaveWithoutSiblingFlagWritesNoExport)
{
    // Both folders are usable, so the missing flag is the only reason why nothing is written.
    RegisterFolders();
    NewProject(1);
    m_doc.SetPathName(m_files.Gbk("p.prj"));
    EXPECT_TRUE(m_doc.OnSaveDocument(m_files.Gbk("p.prj")));
    EXPECT_TRUE(fs::is_empty(m_exchange.Path() / "zeb"));
    EXPECT_TRUE(fs::is_empty(m_exchange.Path() / "klevo"));
    // Without a flag no export is tried, so there is no failure to report either.
    EXPECT_TRUE(m_box.GetTexts().empty());
}

} // namespace
