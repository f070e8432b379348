// Logic levels of the untimed arrow diagram.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ChildProject.h"
#include "model/Work.h"
#include "tests/model/SchedulingFixture.h"
#include "tests/support/Printers.h"

using namespace scheduling_test;

namespace {

// One relation of a test row, given by work codes and handed to Relate in this order of fields.
struct Link {
    const char* predecessor;
    const char* successor;
    int type;
    double lag;
};

// "start-end" of each work, in the order given.
std::string Levels(ScheduledProject& plan, const std::vector<const char*>& codes)
{
    std::string text;
    for (const char* code : codes) {
        const CTimeInfo& time = plan.Time(code);
        if (!text.empty())
            text += ' ';
        text += std::string(code) + ":" + std::to_string(time.m_nStartLevel) + "-" + std::to_string(time.m_nEndLevel);
    }
    return text;
}

} // namespace

TEST(LogicLevels, PlaceWorksAfterThePredecessorLevelsTheyDependOn)
{
    struct Case {
        const char* name;
        std::vector<Link> links;
        const char* expected; // levels of A, B, C
        int expectedHighest;
    };
    // A work here ends one level after it starts. FS starts it at the predecessor's end level; SS,
    // FF and SF start it at the predecessor's start level. A lag other than zero adds one level
    // whatever its size or sign, except for SF. For FS with lag 2, A ends at 1, so B starts at 1 +
    // 1 = 2 and ends at 3.
    const Case cases[] = {
        {"independent works share level 0", {}, "A:0-1 B:0-1 C:0-1", 1},
        {"a chain climbs a level per work", {{"A", "B", relationFS, 0}, {"B", "C", relationFS, 0}},
         "A:0-1 B:1-2 C:2-3", 3},
        {"a lag adds a level", {{"A", "B", relationFS, 2}}, "A:0-1 B:2-3 C:0-1", 3},
        {"a negative lag adds a level too", {{"A", "B", relationFS, -1}}, "A:0-1 B:2-3 C:0-1", 3},
        {"SS starts at the predecessor's start level", {{"A", "B", relationSS, 0}}, "A:0-1 B:0-1 C:0-1", 1},
        {"SS with a lag one level later", {{"A", "B", relationSS, 1}}, "A:0-1 B:1-2 C:0-1", 2},
        {"FF starts at the predecessor's start level", {{"A", "B", relationFF, 0}}, "A:0-1 B:0-1 C:0-1", 1},
        {"FF with a lag one level later", {{"A", "B", relationFF, 1}}, "A:0-1 B:1-2 C:0-1", 2},
        {"SF ignores the lag", {{"A", "B", relationSF, 3}}, "A:0-1 B:0-1 C:0-1", 1},
        {"the highest predecessor decides",
         {{"A", "B", relationFS, 0}, {"A", "C", relationFS, 0}, {"B", "C", relationFS, 0}},
         "A:0-1 B:1-2 C:2-3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledProject plan("2024-01-01");
        for (const char* code : {"A", "B", "C"})
            plan.build.AddWork(code, 2);
        for (const Link& link : c.links)
            plan.build.Relate(link.predecessor, link.successor, link.type, link.lag);
        ASSERT_TRUE(plan.Recalculate());
        EXPECT_EQ(c.expected, Levels(plan, {"A", "B", "C"}));
        // The level count is the highest end level reached by any work, not the number of works:
        // three independent works give 1.
        EXPECT_EQ(c.expectedHighest, plan.project.m_planInfo.m_nLevelCount);
    }
}

TEST(LogicLevels, StartFromTheBaseLevel)
{
    ScheduledProject plan("2024-01-01");
    plan.build.AddWork("A", 1);
    plan.build.AddWork("B", 1);
    plan.build.Relate("A", "B");
    ASSERT_TRUE(plan.Recalculate());
    // Recalculate has left the levels counted from 0, so these values can come just from this
    // call. The base of 5 shifts both works, and the result is the highest end level, 7.
    EXPECT_EQ(7, plan.project.ComputeLogicLevels(5));
    EXPECT_EQ("A:5-6 B:6-7", Levels(plan, {"A", "B"}));
}

TEST(LogicLevels, AWorkSpanningSeveralLevelsPushesItsSuccessors)
{
    ScheduledProject plan("2024-01-01");
    // Both works last one day, so it is the span that moves B: A ends at 0 + 3 = 3 and B starts
    // there.
    plan.build.AddWork("A", 1).m_time.m_nLevelSpan = 3;
    plan.build.AddWork("B", 1);
    plan.build.Relate("A", "B");
    ASSERT_TRUE(plan.Recalculate());
    EXPECT_EQ("A:0-3 B:3-4", Levels(plan, {"A", "B"}));
}

TEST(LogicLevels, AnAuxiliaryWorkKeepsItsSuccessorsAfterItsPredecessors)
{
    ScheduledProject plan("2024-01-01");
    plan.build.AddWork("A", 2);
    // The auxiliary work has no duration but still takes a level of its own, which puts B at 2 and
    // not at 1.
    plan.build.AddWork("X", 0).m_nType = CWork::typeAuxiliary;
    plan.build.AddWork("B", 1);
    plan.build.Relate("A", "X").Relate("X", "B");
    // The second run starts from the levels the first one left and must give the same ones, so
    // nothing may add up between calculations.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("calculation " + std::to_string(run + 1));
        ASSERT_TRUE(plan.Recalculate());
        EXPECT_EQ("A:0-1 X:1-2 B:2-3", Levels(plan, {"A", "X", "B"}));
    }
}

TEST(LogicLevels, AnExpandedSubProjectSpreadsItsWorksBetweenItsEnds)
{
    struct Case {
        const char* name;
        BOOL expanded;
        const char* expected; // A, S, B
        int expectedHighest;
    };
    // S starts at 1, where A ends. Expanded, one level goes to its own start, so X begins at 2; Y
    // ends at 4, and one more level for its end gives 5, where B starts.
    const Case cases[] = {
        {"collapsed: one level", FALSE, "A:0-1 S:1-2 B:2-3", 3},
        // X and Y take levels 2-3 and 3-4 inside, so S ends one level later.
        {"expanded: its own levels plus one at each end", TRUE, "A:0-1 S:1-5 B:5-6", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledProject plan("2024-01-01");
        plan.build.AddWork("A", 1);
        plan.build.AddWork("B", 1);
        plan.build.AddWork("C", 1);
        plan.build.AddWork("D", 1);
        auto* child = new CChildProject;
        child->m_strCode = "S";
        child->SetExpandedFlag(c.expanded);
        plan.project.AddWorkToMap(child);
        // This builder fills the sub-project inside S, so X and Y are works of that project and
        // not of the plan.
        ProjectBuilder inner(child->m_subProject);
        inner.AddWork("X", 1);
        inner.AddWork("Y", 1);
        inner.Relate("X", "Y");
        // C, D put three levels below S's FF and SF predecessors, which a
        // sub-project does not follow.
        plan.build.Relate("A", "S").Relate("S", "B").Relate("C", "D", relationFS, 2);
        // C takes 0-1 and D takes 2-3. If S followed these links as a plain work does, D's start
        // level of 2 would win over A's end level of 1, and S would start at 2 instead of 1.
        plan.build.Relate("D", "S", relationFF).Relate("D", "S", relationSF);
        ASSERT_TRUE(plan.Recalculate());
        EXPECT_EQ(c.expected, Levels(plan, {"A", "S", "B"}));
        EXPECT_EQ(c.expectedHighest, plan.project.m_planInfo.m_nLevelCount);
        const CTimeInfo& s = plan.Time("S");
        // The span is a result here, not an input as in the test above: 2 - 1 = 1 when collapsed
        // and 5 - 1 = 4 when expanded.
        EXPECT_EQ(s.m_nEndLevel - s.m_nStartLevel, s.m_nLevelSpan);
    }
}
