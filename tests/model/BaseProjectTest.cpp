// The project container: work numbering, defaults of a new project, deep
// copies, classification code edits and the project-level commands.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/BaseProject.h"
#include "model/ChildProject.h"
#include "model/PlanRes.h"
#include "model/ProjectDialogs.h"
#include "model/RelatLine.h"
#include "model/WorkLine.h"
#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "tests/support/Printers.h"
#include "tests/support/ProjectBuilder.h"
#include "tests/support/RecordingDocumentEvents.h"
#include "tests/support/ScriptedClock.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

COleDateTime Day(int y, int m, int d, int h = 0)
{
    return COleDateTime(y, m, d, h, 0, 0);
}

// Returns the keys in the map's own iteration order, which depends on the size of its hash table.
// The test on seventeen buckets compares that order, so the keys must not be sorted here.
std::vector<std::string> Keys(const CWorkMap& works)
{
    std::vector<std::string> keys;
    POSITION pos = works.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        CWork* work = nullptr;
        works.GetNextAssoc(pos, key, work);
        keys.emplace_back(key.GetString());
    }
    return keys;
}

// Keeps the order of the work's entries, because the tests compare it with the order of the
// project's codes.
std::vector<std::string> WorkCodeNames(const CWork& work)
{
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < work.m_arrWorkCodes.GetSize(); ++i)
        names.emplace_back(work.m_arrWorkCodes[i]->m_strCodeName.GetString());
    return names;
}

} // namespace

TEST(BaseProject, NextWorkCodeFillsGapsBelowTheCounter)
{
    struct Case {
        const char* name;
        int numbered;                      // works taken from GetNextWorkCode first
        std::vector<const char*> removed;  // then deleted again
        std::vector<const char*> named;    // and works added under these codes
        int step;
        BOOL advance;
        const char* expected;
        int counterAfter;
    };
    // Each row is built in the order numbered, removed, named, and is then asked for one more
    // code. A filled gap leaves the counter alone even with advance: once works 1 to 4 lose 3, the
    // answer is 3 and the counter stays at 5. In the last row works 1 and 2 leave the counter at
    // 3, so the answer is 3 and a step of 3 moves the counter to 6.
    const Case cases[] = {
        {"a gap at 3 is filled and the counter stays", 4, {"3"}, {}, 1, TRUE, "3", 5},
        {"without a gap the counter is used and grows", 4, {}, {}, 1, TRUE, "5", 6},
        {"a fresh project starts at 1", 0, {}, {}, 1, TRUE, "1", 2},
        {"without advance the counter stays", 0, {}, {}, 1, FALSE, "1", 1},
        {"the smallest gap first", 6, {"5", "2"}, {}, 1, TRUE, "2", 7},
        {"codes compare as text: 01 leaves 1 free", 2, {"1"}, {"01"}, 1, TRUE, "1", 3},
        {"the counter grows by the code step", 2, {}, {}, 3, TRUE, "3", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBaseProject project;
        ProjectBuilder build(project);
        for (int i = 0; i < c.numbered; ++i)
            build.AddWork(project.GetNextWorkCode(TRUE));
        // Taking a work out of the map does not destroy it, so the pointer is fetched first and
        // deleted afterwards.
        for (const char* code : c.removed) {
            CWork* work = project.FindWork(code);
            project.RemoveWorkFromMap(code);
            delete work;
        }
        for (const char* code : c.named)
            build.AddWork(code);
        // Set only now, so that the works above are still numbered with the initial step.
        project.m_planInfo.m_nCodeStep = c.step;
        EXPECT_EQ(project.GetNextWorkCode(c.advance), c.expected);
        EXPECT_EQ(project.m_nNextWorkCode, c.counterAfter);
    }
}

TEST(BaseProject, OnceTheGapIsTakenTheCounterMovesOn)
{
    CBaseProject project;
    ProjectBuilder build(project);
    for (int i = 0; i < 4; ++i)
        build.AddWork(project.GetNextWorkCode(TRUE));
    CWork* three = project.FindWork("3");
    project.RemoveWorkFromMap("3");
    delete three;

    // Filling the gap at 3 does not use up the counter, which stays at 5. With no gap left, the
    // next call returns 5 and moves the counter to 6.
    build.AddWork(project.GetNextWorkCode(TRUE));
    EXPECT_NE(project.FindWork("3"), nullptr);
    EXPECT_EQ(project.m_nNextWorkCode, 5);
    EXPECT_EQ(project.GetNextWorkCode(TRUE), "5");
    EXPECT_EQ(project.m_nNextWorkCode, 6);
}

namespace {

// The numbering written out plainly: every number below the counter, as
// text, looked up in turn.
CString PlainNextWorkCode(CBaseProject& project, BOOL advance)
{
    CString code;
    // The search starts at 1 and stops before the counter, so a counter of 1, 0 or -5 skips the
    // loop. A free number is returned without touching the counter, whatever advance says.
    for (int n = 1; n < project.m_nNextWorkCode; ++n) {
        code.Format("%d", n);
        if (project.FindWork(code) == nullptr)
            return code;
    }
    // The counter itself is not looked up: 0 gives "0" and -5 gives "-5". The step is added after
    // the text is made, so the caller gets the old value.
    code.Format("%d", project.m_nNextWorkCode);
    if (advance)
        project.m_nNextWorkCode += project.m_planInfo.m_nCodeStep;
    return code;
}

} // namespace

// Random code sets with gaps, texts that only look like numbers, entries
// without a work and counters far above or below the codes in use.
TEST(BaseProject, NextWorkCodeMatchesLookingUpEveryNumber)
{
    // None of these is how %d prints a positive int. Some carry a leading zero, a sign or a space,
    // and 2147483648 is one above the largest 32-bit int.
    const char* lookalikes[] = {"01", "007", "+3", "-2", " 4", "5 ", "0", "1a", "x", "99999999999999999999", "2147483648"};
    // The fixed seed repeats the same 300 rounds on every run, so the round number in the trace is
    // enough to find a failure again.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CBaseProject project;
        ProjectBuilder build(project);
        const int span = 1 + static_cast<int>(random() % 60);
        for (int n = 1; n <= span; ++n) {
            // About one number in four is left out, which makes the gaps.
            if (random() % 4 != 0)
                build.AddWork(std::to_string(n).c_str());
        }
        for (int k = static_cast<int>(random() % 4); k > 0; --k) {
            const char* code = lookalikes[random() % std::size(lookalikes)];
            // The same text can be drawn twice in a round; the lookup keeps it from being added
            // again.
            if (project.FindWork(code) == nullptr)
                build.AddWork(code);
        }
        // Indexing the map adds a missing key with a null work and leaves an existing entry as it
        // is, so in some rounds this changes nothing.
        if (random() % 5 == 0)
            project.m_mapWorks[std::to_string(1 + random() % span).c_str()];  // an entry without a work
        // For a span of 10 these are 1, 2, 10, 11, 12, 30, 0 and -5: inside the numbered range,
        // just past it, far beyond it and below 1.
        const int counters[] = {1, 2, span, span + 1, span + 2, span * 3, 0, -5};
        const int counter = counters[random() % std::size(counters)];
        project.m_planInfo.m_nCodeStep = 1 + static_cast<int>(random() % 3);
        const BOOL advance = random() % 2 == 0 ? TRUE : FALSE;

        // Both calls must start from the same counter, and the first may advance it. Its final
        // value is therefore saved in plainCounter before the counter is set back for
        // GetNextWorkCode.
        project.m_nNextWorkCode = counter;
        const CString plain = PlainNextWorkCode(project, advance);
        const int plainCounter = project.m_nNextWorkCode;
        project.m_nNextWorkCode = counter;
        EXPECT_EQ(project.GetNextWorkCode(advance), plain);
        EXPECT_EQ(project.m_nNextWorkCode, plainCounter);

        // Entries with a null work leave the map before the project is destroyed at the end of the
        // round. GetNextAssoc has already moved pos on when RemoveKey deletes the entry it
        // returned, so the walk can continue.
        for (POSITION pos = project.m_mapWorks.GetStartPosition(); pos != nullptr;) {
            CString key;
            CWork* work = nullptr;
            project.m_mapWorks.GetNextAssoc(pos, key, work);
            if (work == nullptr)
                project.m_mapWorks.RemoveKey(key);
        }
    }
}

TEST(BaseProject, NewProjectHasTheDefaultCodesAndCalendar)
{
    // The clock stands at 09:30:15, yet the plan start, the plan end and the calendar's range
    // start are expected at midnight: a new project takes the day and drops the time.
    CScriptedClock clock(Day(2024, 3, 4, 9) + COleDateTimeSpan(0, 0, 30, 15));
    CBaseProject project;
    ASSERT_TRUE(project.InitNewProject());

    EXPECT_EQ(project.m_mapWorks.GetHashTableSize(), 3023u);
    EXPECT_EQ(project.m_planInfo.GetPlanStart(), Day(2024, 3, 4));
    EXPECT_EQ(project.m_planInfo.GetPlanEnd(), Day(2024, 3, 4));

    ASSERT_EQ(project.m_arrCodes.GetSize(), 2);
    const CCode* crews = project.m_arrCodes[0];
    const CCode* parts = project.m_arrCodes[1];
    EXPECT_EQ(crews->m_strName, "班组");
    EXPECT_EQ(crews->m_strDescription, "班组");
    ASSERT_EQ(crews->m_arrValues.GetSize(), 11);
    EXPECT_EQ(crews->m_arrValues[0]->m_strValueCode, "木工班组");
    EXPECT_EQ(crews->m_arrValues[0]->m_strDescription, "木工班组");
    // Order numbers count from 1 while the array counts from 0, so entry 10 has order 11.
    EXPECT_EQ(crews->m_arrValues[0]->m_nOrder, 1);
    EXPECT_EQ(crews->m_arrValues[10]->m_strValueCode, "防水工班组");
    EXPECT_EQ(crews->m_arrValues[10]->m_nOrder, 11);
    EXPECT_EQ(parts->m_strName, "分部工程");
    ASSERT_EQ(parts->m_arrValues.GetSize(), 9);
    EXPECT_EQ(parts->m_arrValues[2]->m_strValueCode, "砼及钢筋砼结构工程");
    EXPECT_EQ(parts->m_arrValues[8]->m_strValueCode, "其它工程");
    EXPECT_EQ(project.FindCode("分部工程"), parts);
    // A code is found by its full name only; the leading part of an existing name gives null.
    EXPECT_EQ(project.FindCode("分部"), nullptr);

    ASSERT_EQ(project.m_mapCalendars.GetCount(), 1);
    const CCalendarData* calendar = project.FindCalendar("1");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->m_strName, "默认工程日历");
    EXPECT_EQ(calendar->m_nUnitMode, 1);
    EXPECT_EQ(calendar->m_dtRangeStart, Day(2024, 3, 4));
    // 4 March 2024 is a Monday, so the loop covers a whole week including its weekend, at the
    // first hour, noon and the last hour of each day. The default calendar has to count all of
    // them as working time.
    for (int day = 4; day <= 10; ++day)
        for (int hour : {0, 12, 23})
            EXPECT_TRUE(calendar->IsWorkingHour(Day(2024, 3, day, hour))) << day << " " << hour;
    EXPECT_EQ(project.FindCalendar("2"), nullptr);
}

TEST(BaseProject, ProjectsOtherThanNewOnesKeepSeventeenBuckets)
{
    CScriptedClock clock(Day(2024, 3, 4));
    CBaseProject source;
    source.InitNewProject();
    ProjectBuilder build(source);
    for (int i = 1; i <= 12; ++i)
        build.AddWork(std::to_string(i).c_str());

    // The copy never runs InitNewProject. CopyFrom brings over the works but not the source's
    // table size of 3023, so the same keys come out in another order.
    CBaseProject copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_mapWorks.GetHashTableSize(), 17u);
    // Both orders fit a hash that multiplies by 33 and adds each character. "3" gives 51 and "11"
    // gives 49 * 33 + 49 = 1666, which both fall into bucket 0 of 17, where "11" comes first. With
    // 3023 buckets the twelve values do not collide and rise from "1" to "12". A change to the
    // hash or to either table size breaks these lists.
    const std::vector<std::string> sourceOrder = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    const std::vector<std::string> copyOrder = {"11", "3", "12", "4", "5", "6", "7", "8", "9", "1", "10", "2"};
    EXPECT_EQ(Keys(source.m_mapWorks), sourceOrder);
    EXPECT_EQ(Keys(copy.m_mapWorks), copyOrder);
}

TEST(BaseProject, CopyIsDeepAndOutlivesItsSource)
{
    CScriptedClock clock(Day(2024, 3, 4));
    // Held by pointer so that the source can be destroyed midway, before the contents of the copy
    // are read.
    auto source = std::make_unique<CBaseProject>();
    source->InitNewProject();
    source->m_planInfo.m_dtPlanEnd = Day(2024, 4, 1);
    source->m_planInfo.m_strProjectName = "办公楼";
    ProjectBuilder build(*source);
    CCalendarData& weekend = build.AddCalendar("2", "双休");
    ProjectBuilder::SetWeekendsOff(weekend);
    // 1 May 2024 is a Wednesday, so only this special day, and not the weekend rule, can make it a
    // day off in the copy.
    weekend.m_arrSpecialDays.Add(new CSpacialDay(Day(2024, 5, 1), FALSE));

    CWork& a = build.AddWork("A", 3, "挖土");
    CWork& b = build.AddWork("B", 2, "垫层");
    build.Relate("A", "B", relationSS, 1);
    a.SetWorkCodeValueAt(0, "木工班组");
    a.m_listRemarks.AddTail("先做");
    // Splits, resources, lines and the other parts below are stored as pointers. Each object made
    // with new is handed to its array, and the test does not delete it.
    auto* split = new CSplitRec;
    split->m_strReason = "雨";
    b.m_arrSplits.Add(split);
    auto* res = new CPlanRes;
    res->m_strCode = "钢筋";
    res->m_nValue1 = 4;
    b.m_resource.m_arrPlanned.Add(res);
    b.m_nLineIndex = 1;

    // A child project is a work with a whole project inside, so the copy has to go down a level
    // and rebuild the inner works and their owners as well.
    auto* child = new CChildProject;
    child->m_strCode = "S";
    child->m_strFilePath = "sub.prj";
    child->m_bExpanded = TRUE;
    ProjectBuilder(child->m_subProject).AddWork("X", 4, "子工作");
    source->AddWorkToMap(child);
    build.Relate("B", "S");

    source->m_arrNodes.Add(new CNode);
    source->m_arrNodes.Add(new CNode);
    // The line names its ends only by the node ids 0 and 1, and the dummy line names its works by
    // code. No node pointers are set here.
    auto* workLine = new CWorkLine;
    workLine->m_strWorkCode = "A";
    workLine->m_nFromId = 0;
    workLine->m_nToId = 1;
    auto* dummy = new CRelatLine;
    dummy->m_arrRecords.Add(new CRelatRec("A", "B"));
    source->m_arrLines.Add(workLine);
    source->m_arrLines.Add(dummy);
    source->m_arrLabourRanges.Add(new CLabourResLine(Day(2024, 3, 4), Day(2024, 3, 8), 12));
    source->m_nNextWorkCode = 9;

    CBaseProject copy;
    copy.CopyFrom(*source);

    // Every work equal to its source by the work's own equality, once the
    // owner (which must differ) is set alike.
    POSITION pos = source->m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* original = nullptr;
        source->m_mapWorks.GetNextAssoc(pos, code, original);
        SCOPED_TRACE(code.GetString());
        CWork* copied = copy.FindWork(code);
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, original);
        EXPECT_EQ(copied->GetOwnerProject(), &copy);
        EXPECT_EQ(copied->GetRuntimeClass(), original->GetRuntimeClass());
        // The probe is a further copy, so its owner can be changed for the comparison without
        // disturbing the work inside the copied project.
        CWork probe(*copied);
        probe.SetOwnerProject(source.get());
        EXPECT_TRUE(probe == *original);
        // A relation holds both a code and a pointer. Looking the code up in the copy has to give
        // the very same work, which fails if the pointer still leads into the source.
        for (INT_PTR i = 0; i < copied->m_arrPredecessors.GetSize(); ++i)
            EXPECT_EQ(copied->m_arrPredecessors[i]->m_pWork, copy.FindWork(copied->m_arrPredecessors[i]->m_strWorkCode));
        for (INT_PTR i = 0; i < copied->m_arrSuccessors.GetSize(); ++i)
            EXPECT_EQ(copied->m_arrSuccessors[i]->m_pWork, copy.FindWork(copied->m_arrSuccessors[i]->m_strWorkCode));
    }
    EXPECT_EQ(copy.m_nNextWorkCode, 9);
    EXPECT_EQ(copy.m_planInfo.GetPlanEnd(), Day(2024, 4, 1));
    EXPECT_EQ(copy.m_planInfo.m_strProjectName, "办公楼");
    EXPECT_EQ(copy.m_pDocument, nullptr);
    EXPECT_EQ(copy.m_arrWorkOrder.GetSize(), 0);

    source.reset(); // nothing of the copy may point into it any more

    CWork* copiedB = copy.FindWork("B");
    ASSERT_EQ(copiedB->m_resource.m_arrPlanned.GetSize(), 1);
    // The cast confirms that the copied entry is still a CPlanRes before the fields of that class
    // are read.
    const auto* copiedRes = dynamic_cast<const CPlanRes*>(copiedB->m_resource.m_arrPlanned[0]);
    ASSERT_NE(copiedRes, nullptr);
    EXPECT_EQ(copiedRes->m_strCode, "钢筋");
    EXPECT_EQ(copiedRes->m_nValue1, 4);
    EXPECT_EQ(copiedB->m_arrSplits[0]->m_strReason, "雨");
    // This follows the relation's pointer after the source is gone, so the name has to come from
    // the copied A.
    EXPECT_EQ(copiedB->m_arrPredecessors[0]->m_pWork->m_info.m_strName, "挖土");
    EXPECT_EQ(copy.FindWork("A")->m_listRemarks.GetHead(), "先做");
    // The value was set through index 0 and is read by name here, which works because this is the
    // first default code.
    EXPECT_EQ(copy.FindWork("A")->GetWorkCodeValue("班组"), "木工班组");

    auto* copiedChild = dynamic_cast<CChildProject*>(copy.FindWork("S"));
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(copiedChild->GetFilePath(), "sub.prj");
    EXPECT_TRUE(copiedChild->IsExpanded());
    // The inner project must point back to the copied child, and X in turn to the copied inner
    // project.
    EXPECT_EQ(copiedChild->m_subProject.GetOwnerWork(), copiedChild);
    CWork* sub = copiedChild->m_subProject.FindWork("X");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetOwnerProject(), &copiedChild->m_subProject);
    EXPECT_EQ(sub->m_info.m_strName, "子工作");

    const CCalendarData* copiedWeekend = copy.FindCalendar("2");
    ASSERT_NE(copiedWeekend, nullptr);
    // 9 March 2024 is a Saturday, so this checks the copied weekend rule; the next check covers
    // the special day.
    EXPECT_FALSE(copiedWeekend->IsWorkingDay(Day(2024, 3, 9)));
    EXPECT_FALSE(copiedWeekend->IsWorkingDay(Day(2024, 5, 1)));
    ASSERT_EQ(copy.m_arrCodes.GetSize(), 2);
    EXPECT_EQ(copy.m_arrCodes[0]->m_arrValues.GetSize(), 11);

    ASSERT_EQ(copy.m_arrLines.GetSize(), 2);
    EXPECT_TRUE(copy.m_arrLines[0]->IsKindOf(RUNTIME_CLASS(CWorkLine)));
    EXPECT_EQ(static_cast<CWorkLine*>(copy.m_arrLines[0])->m_strWorkCode, "A");
    // The line carries its node id 1 while the pointer to that node is null, and the copied nodes
    // have no outgoing lines. SubProjectStartAndEndNodes shows ResolveLinksAfterLoad being called
    // before nodes are reached through ids.
    EXPECT_EQ(copy.m_arrLines[0]->m_nToId, 1);
    EXPECT_EQ(copy.m_arrLines[0]->m_pToNode, nullptr);
    EXPECT_EQ(copy.m_arrLines[0]->m_pProject, &copy);
    const auto* copiedDummy = static_cast<CRelatLine*>(copy.m_arrLines[1]);
    ASSERT_EQ(copiedDummy->m_arrRecords.GetSize(), 1);
    EXPECT_EQ(copiedDummy->m_arrRecords[0]->m_strSuccessorCode, "B");
    ASSERT_EQ(copy.m_arrNodes.GetSize(), 2);
    EXPECT_EQ(copy.m_arrNodes[0]->GetOutLineCount(), 0);
    ASSERT_EQ(copy.m_arrLabourRanges.GetSize(), 1);
    EXPECT_EQ(copy.m_arrLabourRanges[0]->m_nAmount, 12);

    // The copy stands alone: it can be written out in full.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    copy.Serialize(ar);
    // Close writes out what the archive still buffers, so the file length is read only afterwards.
    ar.Close();
    EXPECT_GT(file.GetLength(), 0u);
}

TEST(BaseProject, CodeEditsKeepEveryWorksEntriesParallel)
{
    ScriptedMessageBox box;
    CBaseProject project;
    ProjectBuilder build(project);
    // All three codes have the same two values, so an edit has to find its target by code and
    // value together. AddCode takes over each object that it accepts.
    for (const char* name : {"甲", "乙", "丙"}) {
        auto* code = new CCode(name, name);
        code->AddValue("一", 1);
        code->AddValue("二", 2);
        ASSERT_TRUE(project.AddCode(code));
    }
    // A work gets one entry for each project code when it is added, in the same order. Entry i of
    // the work belongs to code i of the project, and the edits below have to keep it that way.
    CWork& w1 = build.AddWork("1");
    CWork& w2 = build.AddWork("2");
    EXPECT_EQ(WorkCodeNames(w1), (std::vector<std::string>{"甲", "乙", "丙"}));
    w1.SetWorkCodeValueAt(2, "二");
    w2.SetWorkCodeValueAt(1, "一");

    // A name that exists is refused and the caller keeps the code.
    CCode duplicate("乙", "");
    // The refused object lives on the stack, so the project must not keep a pointer to it.
    EXPECT_FALSE(project.AddCode(&duplicate));
    EXPECT_EQ(box.GetTexts(), (std::vector<CString>{"工作分类代码已经存在！"}));
    EXPECT_EQ(project.m_arrCodes.GetSize(), 3);

    // Giving a code its own name again does not count as a duplicate; the message total at the end
    // stays at one.
    project.RenameCode("乙", "乙");
    EXPECT_EQ(project.m_arrCodes[1]->m_strName, "乙");
    // A rename changes the code in the project and the entry of that name in the works, here seen
    // in w2.
    project.RenameCode("乙", "丁");
    EXPECT_EQ(project.m_arrCodes[1]->m_strName, "丁");
    EXPECT_EQ(WorkCodeNames(w2), (std::vector<std::string>{"甲", "丁", "丙"}));
    // No code has the first name, so the names in the works stay as they were.
    project.RenameCode("戊", "己");
    EXPECT_EQ(WorkCodeNames(w2), (std::vector<std::string>{"甲", "丁", "丙"}));

    // The value changes in the code and in the works that use it: w1 held the old text under code
    // 2.
    project.ChangeCodeValue(2, "二", "贰");
    EXPECT_EQ(project.m_arrCodes[2]->m_arrValues[1]->m_strValueCode, "贰");
    EXPECT_EQ(w1.GetWorkCodeValue("丙"), "贰");
    project.ChangeCodeValue(2, "三", "叁"); // no such value: works untouched
    // Three codes exist, so index 7 is out of range and the call has no effect.
    project.ChangeCodeValue(7, "二", "贰");
    EXPECT_EQ(w1.GetWorkCodeValue("丙"), "贰");

    // Removing a value also clears it in the works that held it, as w2 did under code 1. The code
    // keeps its other value.
    project.RemoveCodeValue(1, "一");
    EXPECT_EQ(project.m_arrCodes[1]->m_arrValues.GetSize(), 1);
    EXPECT_EQ(w2.GetWorkCodeValue("丁"), "");

    // The entry at index 1 goes from the works together with the code, or the later entries would
    // belong to the wrong codes.
    project.RemoveCodeAt(1);
    EXPECT_EQ(project.m_arrCodes.GetSize(), 2);
    EXPECT_EQ(WorkCodeNames(w1), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(w1.m_arrWorkCodes[1]->m_strValue, "贰"); // the third code's value moved up
    // Two codes are left, so index 5 does nothing. The removal by name that follows takes the
    // first code and leaves only the third.
    project.RemoveCodeAt(5);
    project.RemoveCode("甲");
    EXPECT_EQ(WorkCodeNames(w2), (std::vector<std::string>{"丙"}));
    // The one message comes from the refused duplicate; calls with an unknown name, value or index
    // stay silent.
    EXPECT_EQ(box.GetTexts().size(), 1u);
}

TEST(BaseProject, AddingASecondUnnamedCodeIsRefused)
{
    ScriptedMessageBox box;
    CBaseProject project;
    // Two codes from the default constructor have equal names, and the rule against duplicates
    // makes no exception for them. The accepted one is handed over, while the second stays on the
    // stack with the test.
    ASSERT_TRUE(project.AddCode(new CCode));
    CCode second;
    EXPECT_FALSE(project.AddCode(&second));
    EXPECT_EQ(project.m_arrCodes.GetSize(), 1);
    EXPECT_EQ(box.GetTexts(), (std::vector<CString>{"工作分类代码已经存在！"}));
}

TEST(BaseProject, PlanDatesAreFormattedInTheProjectUnit)
{
    struct Case {
        const char* name;
        int unit;
        COleDateTime start;
        COleDateTime end;
        const char* startText;
        const char* endText;
    };
    // The plan end is stored as the first moment after the plan and shown as its last unit. With
    // days, 1 May becomes 30 April; with hours, 08 becomes 07, and midnight becomes hour 23 of the
    // day before. The start is shown as stored.
    const Case cases[] = {
        {"day project", 1, Day(2024, 3, 4), Day(2024, 5, 1), "2024-03-04", "2024-04-30"},
        {"hour project", 0, Day(2024, 3, 4, 9), Day(2024, 5, 1, 8), "2024-03-04-09", "2024-05-01-07"},
        {"hour project ending at midnight", 0, Day(2024, 3, 4), Day(2024, 5, 1), "2024-03-04-00", "2024-04-30-23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBaseProject project;
        project.m_planInfo.m_nTimeUnit = c.unit;
        project.m_planInfo.SetPlanStart(c.start);
        project.m_planInfo.m_dtPlanEnd = c.end;
        EXPECT_EQ(project.FormatPlanStart(), c.startText);
        EXPECT_EQ(project.FormatPlanEnd(), c.endText);
    }
}

TEST(BaseProject, CalendarCodesFallBackToCalendarOneThenToPlainTime)
{
    CScriptedClock clock(Day(2024, 3, 4));
    CBaseProject project;
    project.InitNewProject();
    ProjectBuilder build(project);
    // Calendar 1 gets free weekends so that its results differ from those of calendar 7.
    ProjectBuilder::SetWeekendsOff(*project.FindCalendar("1"));
    build.AddCalendar("7", "全日");

    EXPECT_EQ(&project.ResolveCalendar("7"), project.FindCalendar("7"));
    EXPECT_EQ(&project.ResolveCalendar("8"), project.FindCalendar("1"));
    // 4 to 11 March 2024 runs from Monday to Monday. The unknown code 8 uses calendar 1 and counts
    // 5 days, while calendar 7 counts all 7.
    EXPECT_DOUBLE_EQ(project.CountWorkingTime("8", Day(2024, 3, 4), Day(2024, 3, 11)).m_span, 5.0);
    EXPECT_DOUBLE_EQ(project.CountWorkingTime("7", Day(2024, 3, 4), Day(2024, 3, 11)).m_span, 7.0);

    // With no calendar to fall back on, the project's time unit decides the mode, and 0 gives
    // hours. 9 March is a Saturday, yet its first five hours count in full. Spans are measured in
    // days, hence 5.0 / 24.0.
    CBaseProject bare;
    bare.m_planInfo.m_nTimeUnit = 0;
    EXPECT_EQ(bare.ResolveCalendar("1").m_nUnitMode, CCalendarData::unitHour);
    EXPECT_DOUBLE_EQ(bare.CountWorkingTime("1", Day(2024, 3, 9), Day(2024, 3, 9, 5)).m_span, 5.0 / 24.0);
}

TEST(BaseProject, ProjectInformationDialogFillsAndStoresItsFields)
{
    CScriptedClock clock(Day(2024, 3, 4));
    CBaseProject project;
    project.InitNewProject();
    RecordingDocumentEvents document;
    project.SetDocument(&document);
    ScriptedDialogs dialogs;

    // Cancel changes nothing.
    dialogs.On(IDD_PROJECT_INFO, IDCANCEL);
    EXPECT_FALSE(project.EditProjectInfo());
    EXPECT_EQ(project.m_planInfo.m_strProjectName, "项目名称");
    EXPECT_EQ(document.GetModifiedCalls(), 0);

    // Keeps the arguments as the dialog received them, because the handler then overwrites the
    // original. The starting values are checked after the run.
    CProjectInfoDlgArgs seen;
    dialogs.On(IDD_PROJECT_INFO, [&](CDialogArgs& args) {
        auto& info = dynamic_cast<CProjectInfoDlgArgs&>(args);
        seen = info;
        info.m_strProjectName = "住宅楼";
        info.m_strConstructionUnit = "一建";
        info.m_strOwnerUnit = "业主";
        info.m_strSupervisionUnit = "监理";
        info.m_strDesignUnit = "设计院";
        info.m_strBrief = "六层";
        info.m_dtPlanStart = Day(2024, 4, 1);
        // The index in the dialog is not the time unit itself: index 1 is stored as unit 0, which
        // means hours.
        info.m_nTimeUnitIndex = 1;
        return INT_PTR(IDOK);
    });
    EXPECT_TRUE(project.EditProjectInfo());
    EXPECT_EQ(seen.m_strProjectName, "项目名称");
    EXPECT_EQ(seen.m_strDesignUnit, "设计单位");
    EXPECT_EQ(seen.m_strBrief, "简要工程信息");
    EXPECT_EQ(seen.m_dtPlanStart, Day(2024, 3, 4));
    EXPECT_EQ(seen.m_nTimeUnitIndex, 0);

    const CPlanInfo& info = project.m_planInfo;
    EXPECT_EQ(info.m_strProjectName, "住宅楼");
    EXPECT_EQ(info.m_strConstructionUnit, "一建");
    EXPECT_EQ(info.m_strOwnerUnit, "业主");
    EXPECT_EQ(info.m_strSupervisionUnit, "监理");
    EXPECT_EQ(info.m_strDesignUnit, "设计院");
    EXPECT_EQ(info.m_strBrief, "六层");
    EXPECT_EQ(info.GetPlanStart(), Day(2024, 4, 1));
    EXPECT_EQ(info.m_nTimeUnit, 0);
    // Changing the unit has to reach the existing calendar too, which a new project creates in
    // mode 1.
    EXPECT_EQ(project.FindCalendar("1")->m_nUnitMode, CCalendarData::unitHour);
    EXPECT_TRUE(document.IsModified());
    // All the fields are stored under a single update to the document, not one for each field.
    EXPECT_EQ(document.GetUpdates().size(), 1u);
}

TEST(BaseProject, CodeAndCalendarCommandsHandOverToTheirDialogs)
{
    CBaseProject project;
    RecordingDocumentEvents document;
    project.SetDocument(&document);
    ScriptedDialogs dialogs;

    // The code dialog edits in place; Cancel keeps the edits but does not
    // mark the document.
    dialogs.On(IDD_CODES, [](CDialogArgs& args) {
        auto& codes = dynamic_cast<CCodeDlgArgs&>(args);
        codes.m_pProject->AddCode(new CCode("工种", ""));
        return INT_PTR(IDCANCEL);
    });
    // EditCodes returns TRUE even after Cancel, unlike EditCalendars below, so its result does not
    // tell whether the user confirmed. The modified flag does.
    EXPECT_TRUE(project.EditCodes());
    EXPECT_NE(project.FindCode("工种"), nullptr);
    EXPECT_FALSE(document.IsModified());
    dialogs.On(IDD_CODES, IDOK);
    EXPECT_TRUE(project.EditCodes());
    EXPECT_TRUE(document.IsModified());

    // Clears the flag left by the code dialog; otherwise the check after the cancelled calendar
    // dialog would fail.
    document.Reset();
    dialogs.On(IDD_CALENDARS, IDCANCEL);
    EXPECT_FALSE(project.EditCalendars());
    EXPECT_FALSE(document.IsModified());
    dialogs.On(IDD_CALENDARS, [&](CDialogArgs& args) {
        auto& calendars = dynamic_cast<CCalendarDlgArgs&>(args);
        // The dialog is given the address of the project's own map, not of a copy, so its edits
        // act on the project directly.
        EXPECT_EQ(calendars.m_pCalendars, &project.m_mapCalendars);
        return INT_PTR(IDOK);
    });
    EXPECT_TRUE(project.EditCalendars());
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(dialogs.CountRuns(IDD_CALENDARS), 2);
}

TEST(BaseProject, DocumentAndRootReachEmbeddedProjects)
{
    CBaseProject project;
    auto* child = new CChildProject;
    child->m_strCode = "S";
    auto* grandChild = new CChildProject;
    grandChild->m_strCode = "T";
    // The tree is two levels deep and complete before the document and the root are set, so both
    // calls have to travel down through the embedded projects.
    child->m_subProject.AddWorkToMap(grandChild);
    project.AddWorkToMap(child);
    RecordingDocumentEvents document;

    project.SetDocument(&document);
    project.SetRootProject(&project);
    EXPECT_EQ(grandChild->m_subProject.GetDocument(), &document);
    EXPECT_EQ(grandChild->m_subProject.GetRootProject(), &project);
    EXPECT_EQ(child->m_subProject.GetRootProject(), &project);
}

TEST(BaseProject, IdsBeyondSixteenBitsCannotBeSaved)
{
    ScriptedMessageBox box;
    CBaseProject project;
    auto* child = new CChildProject;
    child->m_strCode = "S";
    project.AddWorkToMap(child);
    auto* node = new CNode;
    // MAX_FILE_ID itself still fits. The node sits in the embedded project, so the check on the
    // outer project has to look inside its child works too.
    node->m_nId = MAX_FILE_ID;
    child->m_subProject.m_arrNodes.Add(node);
    EXPECT_TRUE(project.CheckIdsFitFile());
    EXPECT_TRUE(box.GetTexts().empty());

    node->m_nId = MAX_FILE_ID + 1;
    // One id above the limit makes the check fail and show one message.
    EXPECT_FALSE(project.CheckIdsFitFile());
    EXPECT_EQ(box.GetTexts().size(), 1u);

    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_THROW(
        {
            try {
                // Serialize refuses such a project as well, so the limit holds even if the caller
                // did not run the check first.
                project.Serialize(ar);
            } catch (CArchiveException* e) {
                // The library throws a pointer that the catcher has to free. It is deleted here
                // and replaced by a standard exception, which EXPECT_THROW can match by type.
                e->Delete();
                throw std::runtime_error("refused");
            }
        },
        std::runtime_error);
    // Ends the archive after the refused store without writing out what it still buffers.
    ar.Abort();
}

TEST(BaseProject, SubProjectStartAndEndNodes)
{
    CChildProject child;
    // A child without nodes has no start or end, and both calls return null.
    EXPECT_EQ(child.GetStartNode(), nullptr);
    EXPECT_EQ(child.GetEndNode(), nullptr);
    EXPECT_EQ(child.GetSubProject()->GetOwnerWork(), &child);

    CBaseProject& sub = child.m_subProject;
    for (int i = 0; i < 3; ++i) {
        auto* node = new CNode;
        node->m_nId = i;
        sub.m_arrNodes.Add(node);
    }
    for (int i = 0; i < 2; ++i) {
        auto* line = new CWorkLine;
        line->m_nId = i;
        line->m_nFromId = 2 - i;
        line->m_nToId = 1 - i;
        sub.m_arrLines.Add(line);
    }
    // The lines know their nodes only by id until this call, so it has to come after all nodes and
    // lines are added and before the ends are asked for. Node 2 then has no incoming line and is
    // the start; node 0 has no outgoing line and is the end.
    sub.ResolveLinksAfterLoad(); // node 2 -> node 1 -> node 0
    EXPECT_EQ(child.GetStartNode(), sub.m_arrNodes[2]);
    EXPECT_EQ(child.GetEndNode(), sub.m_arrNodes[0]);
}
