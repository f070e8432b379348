// Another project file brought into a work: embedded as a sub-project that
// expands and collapses in the diagrams, merged into the network with fresh
// codes, and an embedded sub-project dissolved back into a work.

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ProjectTree.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/ChildProject.h"
#include "model/NetPlanDoc.h"
#include "model/SubProjectDialogArgs.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "platform/core/Atoms.h"
#include "platform/core/CompoundFile.h"
#include "platform/core/FileDialogs.h"
#include "tests/support/NetworkTestDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"

namespace {

// Midnight of the given day, so that schedule dates can be compared for exact equality.
COleDateTime Day(int y, int m, int d)
{
    return COleDateTime(y, m, d, 0, 0, 0);
}

// Answers the open-file question with a path, or cancels it.
class ScriptedFileDialogs : public IFileDialogs {
public:
    // Installs itself for as long as it lives and keeps the dialogs it displaces; the destructor
    // puts those back. Nested instances must therefore end in reverse order of creation.
    ScriptedFileDialogs() : m_previous(SetFileDialogs(this)) {}
    ~ScriptedFileDialogs() override { SetFileDialogs(m_previous); }
    // A copy would restore m_previous a second time when it is destroyed.
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // Title and filter are recorded before the answer is looked at, so a cancelled prompt leaves a
    // trace too. On cancel the caller's path stays as it was.
    BOOL PromptForOpenFile(const CString& title, const CString& filter, CString& path) override
    {
        m_titles.push_back(title);
        m_filters.push_back(filter);
        if (m_answer.IsEmpty())
            return FALSE;
        path = m_answer;
        return TRUE;
    }

    CString m_answer; // empty: cancel
    std::vector<CString> m_titles;
    std::vector<CString> m_filters;

private:
    // The dialogs that were active before this object; held for restoring, not owned.
    IFileDialogs* m_previous;
};

// An atom table of the test's own, so that the user's atoms stay untouched.
class AtomFolder {
public:
    AtomFolder()
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive a change of the environment.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            m_old = old;
        ::setenv("XDG_RUNTIME_DIR", m_dir.Path().c_str(), 1);
    }
    // Runs before m_dir is destroyed, so the variable does not name the directory while it is
    // being removed. An empty m_old stands for both unset and set to nothing; both end as unset.
    ~AtomFolder()
    {
        if (m_old.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
    }
    AtomFolder(const AtomFolder&) = delete;
    AtomFolder& operator=(const AtomFolder&) = delete;

private:
    TempDir m_dir;
    std::string m_old;
};

// Gives a project fixed dates, so that expected results can be written as constants: the plan
// starts on 1 January 2024 and calendar "1" covers 400 days from there, up to early February 2025.
// InitNewProject comes first because the lines after it work on what it sets up, calendar "1"
// included.
void StartProject(CVelkoryject& project)
{
    project.InitNewProject();
    project.m_planInfo.SetPlanStart(Day(2024, 1, 1));
    project.FindCalendar("1")->SetRange(Day(2024, 1, 1), COleDateTimeSpan(400.0));
}

// Brings a hand-built network to the state the tests read: order of works, then dates, then the
// full recalculation. Dates, line indexes and rows are looked at only after this has run or after
// an import.
void Recalculate(CVelkoryject& project)
{
    project.BuildWorkOrder();
    project.CalculateSchedule();
    project.Recalculate(TRUE);
}

// Collects the keys of the works map. The map hands them out in bucket order; the set sorts them
// as text, so comparisons do not depend on how the map was filled.
std::set<std::string> Codes(const CBaseProject& project)
{
    std::set<std::string> codes;
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        // Moves pos on to the next entry and sets it to null after the last one, which ends the
        // loop.
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        codes.insert(code.GetString());
    }
    return codes;
}

// Reads the codes stored in the relations themselves, not those of the works they point to. Being
// a set, it would show a doubled relation once.
std::set<std::string> SuccessorCodes(const CWork& work)
{
    std::set<std::string> codes;
    for (INT_PTR i = 0; i < work.m_arrSuccessors.GetSize(); ++i)
        codes.insert(work.m_arrSuccessors.GetAt(i)->m_strWorkCode.GetString());
    return codes;
}

// Counterpart of SuccessorCodes for the other direction; checking both shows that a relation is
// known at its two ends.
std::set<std::string> PredecessorCodes(const CWork& work)
{
    std::set<std::string> codes;
    for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i)
        codes.insert(work.m_arrPredecessors.GetAt(i)->m_strWorkCode.GetString());
    return codes;
}

// Finds merged works, whose codes are newly assigned but whose names come over from the file.
// Names must be unique within the project, since the first match in map order wins; null when
// there is none.
CWork* FindByName(const CBaseProject& project, const char* name)
{
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        if (work->m_info.m_strName == name)
            return work;
    }
    return nullptr;
}

// Goes from the work to its arrow by index into the project's own lines. The project must have
// been laid out, and the index must be read again after a change, which is why callers pass the
// work and not a stored index.
int LineRow(const CBaseProject& project, const CWork& work)
{
    return project.m_arrLines.GetAt(work.m_nLineIndex)->m_nRow;
}

// Holds a host document with its project under test and scripted answers for the file dialog, the
// mode dialog and message boxes. Members are built top down and destroyed bottom up: the private
// atom table is in place before the host document exists and outlives it.
class SubProjectTest : public ::testing::Test {
protected:
    SubProjectTest()
    {
        // The document is a member of the fixture, so it must not delete itself when it is closed.
        host.m_bAutoDelete = FALSE;
        StartProject(project);
        // Notes the mode the dialog was opened with before overwriting it with the test's choice,
        // so a test can check the preset and the outcome separately. chosenMode is read when the
        // dialog runs, not when the handler is registered.
        dialogs.On(IDD_IMPORT_MODE, [this](CDialogArgs& args) {
            auto& mode = static_cast<CImportModeDlgArgs&>(args);
            offeredMode = mode.m_nMode;
            mode.m_nMode = chosenMode;
            return static_cast<INT_PTR>(IDOK);
        });
    }

    // A project file built by the driver, scheduled and laid out as saved.
    CString WriteProjectFile(const char* name, const std::function<void(NetworkTestDriver&)>& build)
    {
        // A separate document, so that building the file leaves the host project and its undo
        // steps alone.
        CNetPlanDoc source;
        source.m_bAutoDelete = FALSE;
        StartProject(source.GetProject());
        NetworkTestDriver sourceDriver(source.GetProject());
        build(sourceDriver);
        // Must come after the builder and before storing, as the file is to hold dates and rows
        // and not just bare works.
        Recalculate(source.GetProject());
        const CString path = dir.Gbk(name);
        CCompoundFile::WriteContents(path, source.StoreToBytes());
        return path;
    }

    // Three unrelated works: after the single start and end the network
    // stands on three rows.
    CString ThreeRowFile()
    {
        // With no links between them the works run side by side, so as a sub-project they last as
        // long as the longest: 8 days, not 4 + 6 + 8.
        return WriteProjectFile("three.prj", [](NetworkTestDriver& d) {
            d.AddWork("1", 4.0).m_info.m_strName = "甲";
            d.AddWork("2", 6.0).m_info.m_strName = "乙";
            d.AddWork("3", 8.0).m_info.m_strName = "丙";
        });
    }

    // A chain 1 -> 2 -> 3.
    CString ChainFile()
    {
        // The works follow one another, so the whole file lasts 2 + 3 + 4 = 9 days. The inner
        // braces name the predecessor; relation type and lag keep their defaults.
        return WriteProjectFile("chain.prj", [](NetworkTestDriver& d) {
            d.AddWork("1", 2.0).m_info.m_strName = "甲";
            d.AddWork("2", 3.0, {{"1"}}).m_info.m_strName = "乙";
            d.AddWork("3", 4.0, {{"2"}}).m_info.m_strName = "丙";
        });
    }

    // Scripts both dialogs and then runs the import on the work with this code. A successful
    // import replaces that work, so callers must look it up again instead of keeping an earlier
    // pointer.
    BOOL Import(const char* code, const CString& path, int mode)
    {
        files.m_answer = path;
        chosenMode = mode;
        return project.ImportSubProject(project.FindWork(code));
    }

    // Null both for an unknown code and for an ordinary work, so a non-null result also proves
    // that the work is a sub-project.
    CChildProject* Child(const char* code)
    {
        CWork* work = project.FindWork(code);
        return work != nullptr && work->IsKindOf(RUNTIME_CLASS(CChildProject)) ? static_cast<CChildProject*>(work)
                                                                                : nullptr;
    }

    AtomFolder atoms;
    TempDir dir;
    CNetPlanDoc host;
    // Refers into host, so host has to be declared before it, and project before the driver that
    // uses it.
    CVelkoryject& project = host.GetProject();
    NetworkTestDriver driver{project};
    ScriptedFileDialogs files;
    ScriptedDialogs dialogs;
    ScriptedMessageBox box;
    int chosenMode = CImportModeDlgArgs::modeEmbed;
    // Stays at -1, which is no mode, until the mode dialog has been opened.
    int offeredMode = -1;
};

TEST_F(SubProjectTest, EmbeddingTurnsTheWorkIntoAnExpandedSubProject)
{
    driver.AddWork("A", 3.0);
    driver.AddWork("W", 5.0, {{"A"}}).m_info.m_strName = "主体";
    driver.AddWork("C", 2.0, {{"W"}});
    Recalculate(project);
    const CString path = ThreeRowFile();
    // Taken just before the import, which must add exactly one undo step however many changes it
    // makes inside.
    const int undoBefore = project.m_nUndoIndex;

    ASSERT_TRUE(Import("W", path, CImportModeDlgArgs::modeEmbed));

    EXPECT_EQ(files.m_titles.at(0), CString("打开工程文件"));
    // The dialog is offered with merging selected, although this test then chooses embedding.
    EXPECT_EQ(offeredMode, CImportModeDlgArgs::modeMerge);
    CChildProject* child = Child("W");
    ASSERT_NE(child, nullptr);
    // The name is that of the replaced work; the file's own works keep theirs inside.
    EXPECT_EQ(child->m_info.m_strName, CString("主体"));
    EXPECT_EQ(child->GetFilePath(), path);
    EXPECT_TRUE(child->IsExpanded());
    // Ownership is checked in both directions: the child belongs to the host project, and its
    // inner project leads back through the child to the same root and document.
    EXPECT_EQ(child->GetOwnerProject(), &project);
    EXPECT_EQ(child->GetSubProject()->GetOwnerWork(), child);
    EXPECT_EQ(child->GetSubProject()->GetRootProject(), &project);
    EXPECT_EQ(child->GetSubProject()->GetDocument(), &host);
    EXPECT_EQ(Codes(*child->GetSubProject()), (std::set<std::string>{"1", "2", "3"}));
    // Neighbours reach the new object through their relations.
    EXPECT_EQ(project.FindWork("A")->m_arrSuccessors.GetAt(0)->m_pWork, child);
    EXPECT_EQ(project.FindWork("C")->m_arrPredecessors.GetAt(0)->m_pWork, child);
    // Scheduled as its longest inner work, starting after A.
    EXPECT_EQ(child->m_time.m_dtEarlyStart, Day(2024, 1, 4));
    // The work had 5 days before; it now takes the 8 of the longest inner work. A fills 1 to 3
    // January, so the child starts on the 4th and C follows on 4 + 8 = the 12th.
    EXPECT_EQ(child->m_time.m_spanPlanDuration.GetTotalDays(), 8.0);
    EXPECT_EQ(child->m_time.m_spanRemaining.GetTotalDays(), 8.0);
    EXPECT_EQ(project.FindWork("C")->m_time.m_dtEarlyStart, Day(2024, 1, 12));
    // The sub-network has one start and one end, and the diagrams show it.
    EXPECT_NE(child->GetStartNode(), nullptr);
    EXPECT_NE(child->GetEndNode(), nullptr);
    NetworkTestDriver inner(*child->GetSubProject());
    EXPECT_EQ(inner.CheckInvariants(), "");
    EXPECT_EQ(driver.CheckInvariants(), "");
    // An expanded sub-project is represented by its inner works and not by itself: A, C and the
    // three from the file make 5.
    EXPECT_EQ(project.m_arrFlatWorks.GetSize(), 5);
    EXPECT_EQ(project.m_nUndoIndex, undoBefore + 1);
    EXPECT_TRUE(host.IsModified());
    EXPECT_TRUE(box.GetTexts().empty());
}

TEST_F(SubProjectTest, ExpandingPushesTheRowsBelowOnlyWhenTheBandIsTaken)
{
    struct Case {
        const char* name;
        std::function<void(NetworkTestDriver&)> build;
        // Number of rows B must move down when W is expanded: two where they compete for the same
        // days, none otherwise.
        int pushed;
    };
    const std::vector<Case> cases = {
        {"a work below the arrow and beside it in time is pushed down by the two extra rows",
         [](NetworkTestDriver& d) {
             // Both start on the first day, and the imported network runs 8 days, so B stands in
             // its way.
             d.AddWork("W", 10.0);
             d.AddWork("B", 10.0);
         },
         2},
        {"a work below the arrow but later in time stays",
         [](NetworkTestDriver& d) {
             // B waits for P's 10 days and starts on the 11th, while the imported network is over
             // after 8 days; the rows under W are free at that time.
             d.AddWork("P", 10.0);
             d.AddWork("W", 5.0);
             d.AddWork("B", 3.0, {{"P"}});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A document of its own for each case. The fixture's scripted dialogs are still the ones
        // that answer.
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        CVelkoryject& p = doc.GetProject();
        StartProject(p);
        NetworkTestDriver d(p);
        c.build(d);
        Recalculate(p);
        const int rowW = LineRow(p, *p.FindWork("W"));
        const int rowB = LineRow(p, *p.FindWork("B"));
        // The cases mean something only if the layout has put B below W.
        ASSERT_GT(rowB, rowW);

        files.m_answer = ThreeRowFile();
        chosenMode = CImportModeDlgArgs::modeEmbed;
        ASSERT_TRUE(p.ImportSubProject(p.FindWork("W")));
        auto* child = static_cast<CChildProject*>(p.FindWork("W"));
        int highest = 0;
        int lowest = 0;
        // Row numbers grow downwards: lowest is the topmost row, highest the bottommost, and a
        // difference of 2 means three rows.
        ProjectTree::GetRowRange(*child->GetSubProject(), highest, lowest);
        EXPECT_EQ(highest - lowest, 2);
        // The sub-network starts on the arrow's row.
        EXPECT_EQ(lowest, rowW);
        EXPECT_EQ(LineRow(p, *p.FindWork("B")), rowB + c.pushed);

        // Collapsing gives the freed rows back.
        child->Expand(FALSE, TRUE);
        EXPECT_FALSE(child->IsExpanded());
        EXPECT_EQ(LineRow(p, *p.FindWork("B")), rowB);
        EXPECT_EQ(LineRow(p, *child), rowW);
        EXPECT_EQ(d.CheckInvariants(), "");
        // Collapsed, the sub-project counts as one work, so the flat list is as long as the works
        // map.
        EXPECT_EQ(p.m_arrFlatWorks.GetSize(), p.m_mapWorks.GetCount());

        // Expanding again (the flag set) pushes once more; asking for the
        // state it is in does nothing.
        child->Expand(TRUE, TRUE);
        EXPECT_EQ(LineRow(p, *p.FindWork("B")), rowB + c.pushed);
        child->Expand(TRUE, TRUE);
        EXPECT_EQ(LineRow(p, *p.FindWork("B")), rowB + c.pushed);
        // Expanded, three inner works stand in for one, hence two more than the map holds. The
        // second Expand(TRUE, TRUE) must not add them again.
        EXPECT_EQ(p.m_arrFlatWorks.GetSize(), p.m_mapWorks.GetCount() + 2);
    }
}

TEST_F(SubProjectTest, DissolvingKeepsCodeDatesAndRelations)
{
    driver.AddWork("A", 3.0);
    driver.AddWork("W", 5.0, {{"A"}});
    driver.AddWork("C", 2.0, {{"W"}});
    Recalculate(project);
    ASSERT_TRUE(Import("W", ThreeRowFile(), CImportModeDlgArgs::modeEmbed));
    CChildProject* child = Child("W");
    ASSERT_NE(child, nullptr);
    child->Expand(FALSE, FALSE);
    // Copied now because dissolving replaces the child, whose pointer must not be used afterwards.
    // The dates are those of the 8-day network, 4 to 12 January, so the dissolved work does not
    // fall back to its former 5 days.
    const COleDateTime start = child->m_time.m_dtEarlyStart;
    const COleDateTime finish = child->m_time.m_dtEarlyFinish;
    const int lineIndex = child->m_nLineIndex;
    // Cleared so that the modified flag checked below can come only from dissolving.
    host.SetModifiedFlag(FALSE);

    EXPECT_TRUE(project.DissolveSubProject(child));

    CWork* work = project.FindWork("W");
    ASSERT_NE(work, nullptr);
    EXPECT_FALSE(work->IsKindOf(RUNTIME_CLASS(CChildProject)));
    EXPECT_EQ(work->m_time.m_dtEarlyStart, start);
    EXPECT_EQ(work->m_time.m_dtEarlyFinish, finish);
    EXPECT_EQ(work->m_nLineIndex, lineIndex);
    EXPECT_EQ(PredecessorCodes(*work), (std::set<std::string>{"A"}));
    EXPECT_EQ(SuccessorCodes(*work), (std::set<std::string>{"C"}));
    // The neighbours' relations must point at the new object; one still holding the old child
    // would have the right code but a stale pointer.
    EXPECT_EQ(project.FindWork("A")->m_arrSuccessors.GetAt(0)->m_pWork, work);
    EXPECT_EQ(project.FindWork("C")->m_arrPredecessors.GetAt(0)->m_pWork, work);
    EXPECT_EQ(driver.CheckInvariants(), "");
    // A, W and C: the inner works are gone with the sub-project.
    EXPECT_EQ(project.m_arrFlatWorks.GetSize(), 3);
    EXPECT_TRUE(host.IsModified());
    // Undo still restores the embedded state.
    ASSERT_TRUE(project.StepUndo(-1));
    // Looked up afresh, since the step back brings the sub-project in again in place of the
    // dissolved work.
    EXPECT_NE(Child("W"), nullptr);
}

TEST_F(SubProjectTest, FlowInsideAnEmbeddedSubProjectKeepsItsSingleStartAndEnd)
{
    driver.AddWork("A", 3.0);
    driver.AddWork("W", 5.0, {{"A"}});
    driver.AddWork("C", 2.0, {{"W"}});
    Recalculate(project);
    ASSERT_TRUE(Import("W", ChainFile(), CImportModeDlgArgs::modeEmbed));
    CBaseProject& sub = *Child("W")->GetSubProject();
    // Works 1 and 2 form the flow and 3 stays outside, which gives the last copy a successor to
    // hand over to. CreateFlowSegments also extends this array with the copies it makes.
    CWorkPtrArray chain;
    chain.Add(sub.FindWork("1"));
    chain.Add(sub.FindWork("2"));
    ASSERT_TRUE(sub.IsFlowChain(chain));
    // Four entries: one for each of the two works in each of the two segments.
    CWordArray durations;
    for (WORD days : {1, 2, 1, 2})
        durations.Add(days);
    // Counted in the main project although the flow is created in the inner one, because the undo
    // snapshot is taken there.
    const INT_PTR snapshots = project.m_arrUndo.GetSize();

    sub.CreateFlowSegments(chain, durations, 2, 1, 0, 1, 0, TRUE);

    // The two originals gain two copies: 3 + 2 = 5 inside, while the main project still has its
    // three works.
    EXPECT_EQ(sub.m_mapWorks.GetCount(), 5);
    EXPECT_EQ(project.m_mapWorks.GetCount(), 3);
    NetworkTestDriver inner(sub);
    EXPECT_EQ(inner.CheckInvariants(), "");
    int starts = 0;
    int ends = 0;
    // A node that no line enters is a start, one that no line leaves is an end. Adding parallel
    // copies could leave loose ends, so both are counted over the whole inner network.
    for (INT_PTR i = 0; i < sub.m_arrNodes.GetSize(); ++i) {
        starts += sub.m_arrNodes.GetAt(i)->GetInLineCount() == 0 ? 1 : 0;
        ends += sub.m_arrNodes.GetAt(i)->GetOutLineCount() == 0 ? 1 : 0;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    // The last copy hands over to 3, and the main project shows the copies.
    EXPECT_EQ(PredecessorCodes(*sub.FindWork("3")), (std::set<std::string>{chain.GetAt(3)->m_strCode.GetString()}));
    // A and C from the main project plus the five inner works that stand in for W.
    EXPECT_EQ(project.m_arrFlatWorks.GetSize(), 2 + 5);
    EXPECT_EQ(project.m_arrUndo.GetSize(), snapshots + 1);
    EXPECT_EQ(driver.CheckInvariants(), "");
}

TEST_F(SubProjectTest, SaveLoadSaveOfAnEmbeddedSubProjectIsByteIdentical)
{
    // A project as a reopened file holds it: a new project's works map has
    // more buckets and so visits its works in another order.
    CNetPlanDoc doc;
    doc.m_bAutoDelete = FALSE;
    StartProject(doc.GetProject());
    {
        NetworkTestDriver d(doc.GetProject());
        d.AddWork("A", 3.0);
        d.AddWork("W", 5.0, {{"A"}});
        d.AddWork("C", 2.0, {{"W"}});
        Recalculate(doc.GetProject());
    }
    // The round trip comes before the import, so that both byte streams are written from maps of
    // the same bucket count; otherwise they could differ in order alone.
    doc.LoadFromBytes(doc.StoreToBytes());
    files.m_answer = ThreeRowFile();
    chosenMode = CImportModeDlgArgs::modeEmbed;
    ASSERT_TRUE(doc.GetProject().ImportSubProject(doc.GetProject().FindWork("W")));

    // Reference bytes, stored with the sub-project expanded. Comparing against a second store
    // catches anything that loading drops, changes or reorders.
    const std::vector<BYTE> first = doc.StoreToBytes();
    CNetPlanDoc reloaded;
    reloaded.m_bAutoDelete = FALSE;
    reloaded.LoadFromBytes(first);
    CWork* work = reloaded.GetProject().FindWork("W");
    ASSERT_NE(work, nullptr);
    ASSERT_TRUE(work->IsKindOf(RUNTIME_CLASS(CChildProject)));
    auto* child = static_cast<CChildProject*>(work);
    EXPECT_TRUE(child->IsExpanded());
    EXPECT_EQ(Codes(*child->GetSubProject()), (std::set<std::string>{"1", "2", "3"}));
    // The whole reopened tree reports to the document that read it.
    const IDocumentEvents* events = &reloaded;
    EXPECT_EQ(reloaded.GetProject().GetDocument(), events);
    EXPECT_EQ(child->GetSubProject()->GetDocument(), events);
    EXPECT_EQ(child->GetSubProject()->GetRootProject(), &reloaded.GetProject());
    EXPECT_EQ(reloaded.StoreToBytes(), first);
}

TEST_F(SubProjectTest, RefusedImportsChangeNothing)
{
    driver.AddWork("A", 3.0);
    // The finish-to-finish link is there in each case, though only the last one is refused for it.
    // Cancelling the mode dialog must stay silent even so, hence the link may not be complained
    // about before a mode is chosen.
    driver.AddWork("W", 5.0, {{"A", relationFF}});
    Recalculate(project);
    const CString empty = WriteProjectFile("empty.prj", [](NetworkTestDriver&) {});
    const CString damaged = dir.Gbk("damaged.prj");
    {
        const BYTE junk[] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'a', 'n'};
        // Ten plain characters without a terminator: the file exists and can be read, but it is
        // not a project.
        CCompoundFile::WriteContents(damaged, junk, sizeof junk);
    }
    const CString good = ThreeRowFile();

    struct Case {
        const char* name;
        CString path;      // empty: the file dialog is cancelled
        int mode;          // -1: the mode dialog is cancelled
        // Null: no message may appear. Empty: exactly one must appear, with its wording left open.
        // Otherwise the text must match.
        const char* message;
    };
    const Case cases[] = {
        {"file dialog cancelled", CString(), CImportModeDlgArgs::modeEmbed, nullptr},
        {"mode dialog cancelled", good, -1, nullptr},
        {"file that does not exist", dir.Gbk("missing.prj"), CImportModeDlgArgs::modeEmbed, ""},
        {"damaged file", damaged, CImportModeDlgArgs::modeEmbed, ""},
        {"project without works", empty, CImportModeDlgArgs::modeMerge, "工程中没有工作，不能作为子工程！！"},
        {"embedding under a finish-to-finish predecessor", good, CImportModeDlgArgs::modeEmbed,
         "作为子工程的工作与其它工作之间不能有SF，FF类型的紧前关系和SS，SF的紧后关系！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so the messages counted belong to this case alone.
        ScriptedMessageBox messages;
        ScriptedDialogs modeDialog;
        modeDialog.On(IDD_IMPORT_MODE, [&c](CDialogArgs& args) {
            if (c.mode < 0)
                return static_cast<INT_PTR>(IDCANCEL);
            static_cast<CImportModeDlgArgs&>(args).m_nMode = c.mode;
            return static_cast<INT_PTR>(IDOK);
        });
        host.SetModifiedFlag(FALSE);
        // The pointer itself is kept: a refusal must leave the same object in the map, not an
        // equal replacement.
        CWork* before = project.FindWork("W");
        // A full image of the document, which would also reveal changes the other checks do not
        // look at.
        const std::vector<BYTE> bytes = host.StoreToBytes();
        files.m_answer = c.path;

        EXPECT_FALSE(project.ImportSubProject(before));

        EXPECT_EQ(project.FindWork("W"), before);
        EXPECT_EQ(host.StoreToBytes(), bytes);
        EXPECT_FALSE(host.IsModified());
        const std::vector<CString> texts = messages.GetTexts();
        if (c.message == nullptr) {
            EXPECT_TRUE(texts.empty());
        } else {
            ASSERT_EQ(texts.size(), 1u);
            if (c.message[0] != '\0') {
                EXPECT_EQ(texts[0], CString(c.message));
            }
        }
    }
}

TEST_F(SubProjectTest, LoadingTheFileLeavesTheSiblingMarksAlone)
{
    driver.AddWork("W", 5.0);
    Recalculate(project);
    // Written before the atom is added, so the document used for writing cannot affect it; what
    // remains to be tested is the import alone.
    const CString path = ThreeRowFile();
    // Lands in the private table set up by AtomFolder. The import must neither remove this mark
    // nor make the host take it for a sibling of its own.
    ASSERT_NE(GlobalAddAtom("PlanEdit"), 0);

    ASSERT_TRUE(Import("W", path, CImportModeDlgArgs::modeEmbed));

    EXPECT_NE(GlobalFindAtom("PlanEdit"), 0);
    EXPECT_FALSE(host.HasSiblingFlag());
}

// A project with works 1 to 10 in a chain; the chain file merged into work 5.
TEST_F(SubProjectTest, MergingGivesFreshCodesAndLinksTheNeighbours)
{
    driver.AddWork("1", 1.0);
    for (int i = 2; i <= 10; ++i) {
        // A named string, so that the pointer passed on stays valid for the whole AddWork call.
        const std::string previous = std::to_string(i - 1);
        driver.AddWork(std::to_string(i), 1.0, {{previous.c_str()}});
    }
    Recalculate(project);
    chosenMode = CImportModeDlgArgs::modeMerge;

    ASSERT_TRUE(Import("5", ChainFile(), CImportModeDlgArgs::modeMerge));

    // Ten works less one plus three is twelve. There are no gaps below 10, so the new codes are 11
    // to 13; the merged work's own code 5 is not given out again.
    std::set<std::string> expected;
    for (int i = 1; i <= 13; ++i) {
        if (i != 5)
            expected.insert(std::to_string(i));
    }
    EXPECT_EQ(Codes(project), expected);
    CWork* first = FindByName(project, "甲");
    CWork* second = FindByName(project, "乙");
    CWork* third = FindByName(project, "丙");
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
    EXPECT_EQ(SuccessorCodes(*first), (std::set<std::string>{second->m_strCode.GetString()}));
    EXPECT_EQ(SuccessorCodes(*second), (std::set<std::string>{third->m_strCode.GetString()}));
    // Outer links follow the chain's direction: 4 now leads to its first work, and 6 is reached
    // from its last.
    EXPECT_EQ(SuccessorCodes(*project.FindWork("4")), (std::set<std::string>{first->m_strCode.GetString()}));
    EXPECT_EQ(PredecessorCodes(*project.FindWork("6")), (std::set<std::string>{third->m_strCode.GetString()}));
    // Taken over fully: the works belong to the host project, use its calendar and carry as many
    // work codes as its own works do.
    for (CWork* work : {first, second, third}) {
        EXPECT_EQ(work->GetOwnerProject(), &project);
        EXPECT_EQ(work->GetCalendarCode(), CString("1"));
        EXPECT_EQ(work->m_arrWorkCodes.GetSize(), project.FindWork("4")->m_arrWorkCodes.GetSize());
    }
    // Work 4 finishes on the 5th; the merged chain runs 2 + 3 + 4 days.
    EXPECT_EQ(first->m_time.m_dtEarlyStart, Day(2024, 1, 5));
    // Starting on the 5th, 9 days end on the 14th, which is also where work 6 begins.
    EXPECT_EQ(third->m_time.m_dtEarlyFinish, Day(2024, 1, 14));
    EXPECT_EQ(project.FindWork("6")->m_time.m_dtEarlyStart, Day(2024, 1, 14));
    EXPECT_EQ(driver.CheckInvariants(), "");
    EXPECT_TRUE(host.IsModified());
    EXPECT_EQ(project.m_arrFlatWorks.GetSize(), 12);
    EXPECT_EQ(project.GetGantViewDoc().GetRowCount(), 12);
}

TEST_F(SubProjectTest, MergedCodesFillTheGapsFirst)
{
    // Works 1, 2, 4, 5, 6, 8 in a chain; 3 and 7 are free.
    const char* const codes[] = {"1", "2", "4", "5", "6", "8"};
    driver.AddWork(codes[0], 1.0);
    // Links to the previous array entry rather than to the number before, so the chain is unbroken
    // across the gaps.
    for (size_t i = 1; i < std::size(codes); ++i)
        driver.AddWork(codes[i], 1.0, {{codes[i - 1]}});
    Recalculate(project);

    ASSERT_TRUE(Import("5", ChainFile(), CImportModeDlgArgs::modeMerge));

    // The three new works take 3 and 7 first and then 9, the next code after the highest. Code 5
    // disappears with its work and is not reused.
    EXPECT_EQ(Codes(project), (std::set<std::string>{"1", "2", "3", "4", "6", "7", "8", "9"}));
    EXPECT_EQ(driver.CheckInvariants(), "");
}

TEST_F(SubProjectTest, MergedNetworkTakesTheWorksLinksAtItsStartOrEnd)
{
    // The chain file runs 甲 -> 乙 -> 丙: 甲 is its start, 丙 its end.
    struct Case {
        const char* name;
        // True when N comes before W, false when N comes after it.
        bool predecessorSide;
        int type;
        // Name of the merged work that must end up with the link. The first letter of the type
        // decides for a successor and the second for a predecessor: S means the start, F the end.
        const char* partner;
    };
    const Case cases[] = {
        {"finish-to-start predecessor goes to the start", true, relationFS, "甲"},
        {"start-to-start predecessor goes to the start", true, relationSS, "甲"},
        {"finish-to-finish predecessor goes to the end", true, relationFF, "丙"},
        {"finish-to-start successor comes from the end", false, relationFS, "丙"},
        {"finish-to-finish successor comes from the end", false, relationFF, "丙"},
        {"start-to-start successor comes from the start", false, relationSS, "甲"},
    };
    const CString path = ChainFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNetPlanDoc doc;
        doc.m_bAutoDelete = FALSE;
        CVelkoryject& p = doc.GetProject();
        StartProject(p);
        NetworkTestDriver d(p);
        if (c.predecessorSide) {
            d.AddWork("N", 4.0);
            // The lag of one day differs from the default, so a link rebuilt without it would be
            // noticed.
            d.AddWork("W", 5.0, {{"N", c.type, 1.0}});
        } else {
            d.AddWork("W", 5.0);
            d.AddWork("N", 4.0, {{"W", c.type, 1.0}});
        }
        Recalculate(p);
        files.m_answer = path;
        chosenMode = CImportModeDlgArgs::modeMerge;

        ASSERT_TRUE(p.ImportSubProject(p.FindWork("W")));

        CWork* neighbour = p.FindWork("N");
        CWork* partner = FindByName(p, c.partner);
        ASSERT_NE(partner, nullptr);
        // The one link between the neighbour and the merged works.
        CWork* later = c.predecessorSide ? partner : neighbour;
        const CString earlier = c.predecessorSide ? CString("N") : partner->m_strCode;
        std::vector<const CPreRelat*> links;
        POSITION pos = p.m_mapWorks.GetStartPosition();
        while (pos != nullptr) {
            CString code;
            CWork* work = nullptr;
            p.m_mapWorks.GetNextAssoc(pos, code, work);
            for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
                const CPreRelat* link = work->m_arrPredecessors.GetAt(i);
                // True when exactly one end is N. Links among the merged works have no end there
                // and are skipped.
                if ((code == "N") != (link->m_strWorkCode == "N"))
                    links.push_back(link);
            }
        }
        ASSERT_EQ(links.size(), 1u);
        bool held = false;
        // Compares addresses: the one link found must be the very object the expected work holds,
        // not a similar one elsewhere.
        for (INT_PTR i = 0; i < later->m_arrPredecessors.GetSize(); ++i)
            held = held || later->m_arrPredecessors.GetAt(i) == links[0];
        EXPECT_TRUE(held);
        EXPECT_EQ(links[0]->m_strWorkCode, earlier);
        EXPECT_EQ(links[0]->m_nType, c.type);
        EXPECT_EQ(links[0]->m_spanLag.GetTotalDays(), 1.0);
        EXPECT_EQ(d.CheckInvariants(), "");
    }
}

TEST_F(SubProjectTest, MergingWithoutACalendarToCopyKeepsTheLoadedOne)
{
    driver.AddWork("A", 3.0);
    // Code "9" has no calendar behind it, so the merge finds nothing to copy under the work's own
    // code.
    driver.AddWork("W", 5.0, {{"A"}}).SetCalendarCode("9");
    Recalculate(project);
    // Neither the work's calendar "9" nor calendar "1" exists here; the
    // time scale works in a calendar "2".
    auto* other = new CCalendarData(*project.FindCalendar("1"));
    other->m_strCode = "2";
    project.m_mapCalendars.SetAt("2", other);
    // The time scale is moved to the new calendar before "1" is deleted; otherwise it could be
    // left pointing at freed memory.
    project.GetTimeScale()->SetCalendarData(other);
    project.GetTimeScale()->SetCalendarCode("2");
    // Deleted before its key is removed, since FindCalendar needs the entry to reach the object.
    // Both come after Recalculate, which still worked with this calendar.
    delete project.FindCalendar("1");
    project.m_mapCalendars.RemoveKey("1");

    ASSERT_TRUE(Import("W", ChainFile(), CImportModeDlgArgs::modeMerge));

    EXPECT_EQ(project.FindWork("W"), nullptr);
    CWork* first = FindByName(project, "甲");
    ASSERT_NE(first, nullptr);
    // The code is that of the calendar loaded with the file, as the host has no "1" of its own any
    // more.
    EXPECT_EQ(first->GetCalendarCode(), CString("1"));
    EXPECT_EQ(PredecessorCodes(*first), (std::set<std::string>{"A"}));
    EXPECT_EQ(driver.CheckInvariants(), "");
}

} // namespace

// Expanding makes room from the row of the work's arrow downwards: with A
// and W on one row and B and C on the row below, B's band is taken, so A,
// B and C move down by the sub-network's two extra rows and the
// sub-network takes W's row and the two freed ones; A then meets it on its
// last row. Collapsing removes the freed rows again, and expanding once
// more gives the same picture: no row is lost and no two arrows share a
// stretch of a row.
TEST_F(SubProjectTest, ExpandCollapseExpandMakesRoomFromTheArrowsOwnRow)
{
    driver.AddWork("A", 3.0);
    driver.AddWork("W", 10.0, {{"A"}});
    driver.AddWork("C", 2.0, {{"W"}});
    driver.AddWork("B", 10.0);
    Recalculate(project);
    // Looks the line up on every call, because an index taken earlier may no longer fit after a
    // recalculation.
    auto lineOf = [&](const char* code) { return project.m_arrLines.GetAt(project.FindWork(code)->m_nLineIndex); };
    // Puts A on W's row, so that the row where expanding starts is shared with another arrow. The
    // recalculation after it settles the layout before the rows are read.
    project.MoveLineToRow(lineOf("A"), LineRow(project, *project.FindWork("W")));
    Recalculate(project);

    // Rows of the display's arrows by work code; the sub-network's works are
    // "1", "2" and "3".
    auto rows = [&] {
        // Reads what is displayed, not the project's own lines: a collapsed W shows up under its
        // code, an expanded one is missing and its inner works appear. Lines that are not work
        // arrows are left out.
        std::map<std::string, int> byCode;
        for (INT_PTR i = 0; i < project.m_arrDisplayLines.GetSize(); ++i) {
            const CLine* line = project.m_arrDisplayLines.GetAt(i);
            if (line->IsKindOf(RUNTIME_CLASS(CWorkLine)))
                byCode[static_cast<const CWorkLine*>(line)->m_strWorkCode.GetString()] = line->m_nRow;
        }
        return byCode;
    };
    // The first two arrows on one row that share more than an end point.
    auto overlap = [&]() -> std::string {
        const CLinePtrArray& lines = project.m_arrDisplayLines;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            for (INT_PTR j = i + 1; j < lines.GetSize(); ++j) {
                const CLine* a = lines.GetAt(i);
                const CLine* b = lines.GetAt(j);
                // Lines with a negative vertical position are passed over; the others are compared
                // by position, not by row number.
                if (a->m_nY < 0 || a->m_nY != b->m_nY)
                    continue;
                // Ordered by position, as a line's from node is not assumed to lie left of its to
                // node.
                const int aFrom = std::min(a->GetFromNode()->m_nX, a->GetToNode()->m_nX);
                const int aTo = std::max(a->GetFromNode()->m_nX, a->GetToNode()->m_nX);
                const int bFrom = std::min(b->GetFromNode()->m_nX, b->GetToNode()->m_nX);
                const int bTo = std::max(b->GetFromNode()->m_nX, b->GetToNode()->m_nX);
                // Strict on both sides, so meeting at a node is allowed: 0 to 3 and 3 to 13 do not
                // overlap, 0 to 4 and 3 to 13 do.
                if (aFrom < bTo && bFrom < aTo)
                    return "lines " + std::to_string(i) + " and " + std::to_string(j);
            }
        }
        return "";
    };
    const std::map<std::string, int> before = {{"A", 1}, {"W", 1}, {"B", 2}, {"C", 2}};
    // W's row 1 becomes rows 1 to 3 for the inner works. A goes from 1 to 3, B and C from 2 to 4:
    // each moves by the two extra rows.
    const std::map<std::string, int> expanded = {{"A", 3}, {"1", 1}, {"2", 2}, {"3", 3}, {"B", 4}, {"C", 4}};
    ASSERT_EQ(rows(), before);

    ASSERT_TRUE(Import("W", ThreeRowFile(), CImportModeDlgArgs::modeEmbed));
    EXPECT_EQ(rows(), expanded);
    EXPECT_EQ(overlap(), "");

    Child("W")->Expand(FALSE, TRUE);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(overlap(), "");

    // The second expansion has to match the first exactly; a row left over from collapsing would
    // shift the numbers here.
    Child("W")->Expand(TRUE, TRUE);
    EXPECT_EQ(rows(), expanded);
    EXPECT_EQ(overlap(), "");
    EXPECT_EQ(driver.CheckInvariants(), "");
}
