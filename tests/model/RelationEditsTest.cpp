// Adding, changing and synchronising relations: both mirrors, the network
// around the change, the schedule, one undo snapshot per change, and
// refusals that leave the saved project byte for byte as it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/RelationSearch.h"
#include "tests/model/EditFixture.h"

namespace {

using controllertest::Day;
using edittest::EditFixture;

// A span of zero days, for relations whose lag plays no part in the check.
const COleDateTimeSpan kNoLag(0.0);

// Each test gets a fresh fixture, so a test first builds its own small network and calls
// Recalculate before it reads dates or counts snapshots.
class RelationEdits : public EditFixture {
protected:
    // A(3) and B(2), unrelated; C(4) after B.
    void BuildThree()
    {
        builder.Add("A", 3.0);
        builder.Add("B", 2.0);
        builder.Add("C", 4.0, {{"B"}});
        Recalculate();
    }
};

TEST_F(RelationEdits, AddedRelationIsMirroredScheduledAndUndoable)
{
    // Before the edit A and B both start on 1 January, and C follows B on the 3rd.
    BuildThree();
    const INT_PTR undo = UndoCount();
    // Cleared after building, so that the modified flag and the updates checked below come from
    // AddRelation and not from the set-up.
    document.Reset();

    ASSERT_TRUE(project.AddRelation("A", "B", relationFS, COleDateTimeSpan(1.0)));

    ExpectSound("A>B");
    // Each string reads predecessor>successor, relation type, lag in hours: "A>B 0 24" is a
    // finish-to-start relation with the one day of lag passed above.
    EXPECT_EQ(Relations(), (std::vector<std::string>{"A>B 0 24", "B>C 0 0"}));
    EXPECT_EQ(EarlyStart("B"), Day(2024, 1, 5)); // A ends on the 3rd, one day lag
    // B now takes the 5th and 6th, so the delay travels on to C although only A and B were named
    // in the edit.
    EXPECT_EQ(EarlyStart("C"), Day(2024, 1, 7));
    EXPECT_TRUE(driver.ArrowReaches(W("A"), W("B")));
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_FALSE(document.GetUpdates().empty());
    EXPECT_TRUE(Messages().empty());

    // The snapshot is the new state: undo brings back the unrelated pair.
    ASSERT_TRUE(project.StepUndo(-1));
    EXPECT_EQ(Relations(), (std::vector<std::string>{"B>C 0 0"}));
}

// The network is A before B before C, with sub-project S unrelated to them. Rows share one
// project, which works only because each refusal must leave it unchanged for the next.
TEST_F(RelationEdits, RefusedRelationsShowTheirMessageAndChangeNothing)
{
    struct Case {
        const char* name;
        const char* predecessor;
        const char* successor;
        int type;
        std::vector<std::string> messages;
    };
    // Relations of a sub-project that break its type rules show two messages, the specific rule
    // first and then this general refusal.
    const std::string illegalSA = "新加入的S与A之间的关系不合法！";
    // A loop is refused whatever the relation type: C before A fails as SS too, since A already
    // leads to C through B. A pair can hold one relation, so A to B is refused even with another
    // type. Codes that name no work are refused without a message.
    const std::vector<Case> cases = {
        {"self", "A", "A", relationFS, {"新加入的A与A之间的关系不合法！"}},
        {"reverse of an existing relation", "B", "A", relationFS, {"新加入的B与A之间的关系不合法！"}},
        {"closing a longer loop", "C", "A", relationSS, {"新加入的C与A之间的关系不合法！"}},
        {"existing pair, other type", "A", "B", relationFF, {"两工作之间的关系已经存在！"}},
        {"unknown predecessor", "X", "A", relationFS, {}},
        {"unknown successor", "A", "X", relationFS, {}},
        {"sub-project before SS", "S", "A", relationSS,
         {"作为子工程的工作与其它工作之间不能有SS，SF类型的紧后关系！", illegalSA}},
        {"sub-project before SF", "S", "A", relationSF,
         {"作为子工程的工作与其它工作之间不能有SS，SF类型的紧后关系！", illegalSA}},
        {"sub-project after FF", "A", "S", relationFF,
         {"作为子工程的工作与其它工作之间不能有SF，FF类型的紧前关系！", "新加入的A与S之间的关系不合法！"}},
        {"sub-project after SF", "A", "S", relationSF,
         {"作为子工程的工作与其它工作之间不能有SF，FF类型的紧前关系！", "新加入的A与S之间的关系不合法！"}},
    };

    builder.Add("A", 3.0);
    builder.Add("B", 2.0, {{"A"}});
    builder.Add("C", 2.0, {{"B"}});
    AddSubProjectWork("S", 5.0);
    Recalculate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = Messages();
        const std::vector<BYTE> bytes = Bytes();
        const INT_PTR undo = UndoCount();

        EXPECT_FALSE(project.AddRelation(c.predecessor, c.successor, c.type, kNoLag));

        std::vector<std::string> shown = Messages();
        // Messages pile up over the rows, so those shown before this call are cut off the front.
        // In the second row one message is already there and just the new one is compared.
        shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(before.size()));
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(Bytes(), bytes);
        EXPECT_EQ(UndoCount(), undo);
    }
}

TEST_F(RelationEdits, SubProjectRulesConcernOnlyTheTwoWorks)
{
    // S follows B; a relation into B of a type S itself could not take is
    // still allowed: only the relation's own two works are looked at.
    builder.Add("A", 3.0);
    builder.Add("B", 2.0);
    AddSubProjectWork("S", 5.0);
    Recalculate();
    // As a predecessor S may not take SS or SF, and as a successor not SF or FF. This relation
    // makes B a neighbour of S before B itself receives an SF relation.
    ASSERT_TRUE(project.AddRelation("B", "S", relationFS, kNoLag));
    ASSERT_TRUE(project.AddRelation("A", "B", relationSF, kNoLag));
    // S as predecessor of FS and FF, and as successor of FS and SS, is fine.
    builder.Add("D", 1.0);
    ASSERT_TRUE(project.AddRelation("S", "D", relationFF, kNoLag));
    // A already leads to S through B. A second, direct way in the same direction is no loop, so it
    // is accepted.
    ASSERT_TRUE(project.AddRelation("A", "S", relationSS, kNoLag));
    EXPECT_TRUE(Messages().empty());
    ExpectSound("sub-project relations");
}

// Changing a relation has to count as one step: a removal and an addition with a snapshot each
// would raise the undo count by two. A refusal must also leave the old relation standing.
TEST_F(RelationEdits, ChangeRelationIsOneEditAndKeepsTheOldRelationWhenRefused)
{
    builder.Add("A", 3.0);
    builder.Add("B", 2.0, {{"A"}});
    AddSubProjectWork("S", 4.0);
    Recalculate();
    ASSERT_TRUE(project.AddRelation("S", "B", relationFS, kNoLag));
    const INT_PTR undo = UndoCount();

    ASSERT_TRUE(project.ChangeRelation("A", "B", relationSS, COleDateTimeSpan(2.0)));
    ExpectSound("A>B changed to SS 2");
    EXPECT_EQ(Relations(), (std::vector<std::string>{"A>B 3 48", "S>B 0 0"}));
    EXPECT_EQ(EarlyStart("B"), Day(2024, 1, 3)); // two days after A starts
    EXPECT_EQ(UndoCount(), undo + 1);

    // Taken after the accepted change, so the comparison below shows that S>B is still FS with no
    // lag and that the SS 2 relation of A and B is kept too.
    const std::vector<BYTE> bytes = Bytes();
    EXPECT_FALSE(project.ChangeRelation("S", "B", relationSS, kNoLag));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"作为子工程的工作与其它工作之间不能有SS，SF类型的紧后关系！",
                                                    "新加入的S与B之间的关系不合法！"}));
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(UndoCount(), undo + 1);
}

TEST_F(RelationEdits, DeleteRelationTakesBothMirrorsAndShowsTheNewSchedule)
{
    builder.Add("A", 3.0);
    builder.Add("B", 2.0, {{"A"}});
    builder.Add("C", 1.0, {{"B"}});
    Recalculate();
    const INT_PTR undo = UndoCount();

    project.DeleteRelation("A", "B", TRUE);
    ExpectSound("A>B deleted");
    // The relation B>C must survive the removal of its neighbour.
    EXPECT_EQ(Relations(), (std::vector<std::string>{"B>C 0 0"}));
    EXPECT_EQ(EarlyStart("B"), Day(2024, 1, 1));
    // The layout and the snapshot already hold the recalculated dates.
    EXPECT_EQ(driver.StartNode(W("B"))->m_dtEvent, Day(2024, 1, 1));
    // Reads the current snapshot rather than the live project. With A gone from its path, B takes
    // 1 and 2 January and C starts on the 3rd; a snapshot taken before recalculating would hold
    // the later date.
    EXPECT_EQ(project.m_arrUndo.GetAt(project.m_nUndoIndex)->MakeCopy()->FindWork("C")->m_time.m_dtEarlyStart, Day(2024, 1, 3));
    EXPECT_EQ(UndoCount(), undo + 1);

    const std::vector<BYTE> bytes = Bytes();
    // A and C both exist but are not directly related, and X names no work. Neither call may alter
    // the project or take a snapshot.
    project.DeleteRelation("A", "C", TRUE);
    project.DeleteRelation("A", "X", TRUE);
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(UndoCount(), undo + 1);
}

// Tests of replacing a work's whole relation list at once. W is the work edited in them, and the
// network around it gives each list something to keep, drop or collide with.
class RelationSynchronisation : public RelationEdits {
protected:
    // P1, P2 before W; Q after W; X unrelated; Z after W's successor Q.
    void BuildStar()
    {
        builder.Add("P1", 2.0);
        builder.Add("P2", 3.0);
        builder.Add("X", 1.0);
        // The one-day lag on P2 needs a dummy line into W's start node, while P1 enters that node
        // directly.
        builder.Add("W", 2.0, {{"P1"}, {"P2", relationFS, 1.0}});
        builder.Add("Q", 1.0, {{"W"}});
        builder.Add("Z", 1.0, {{"Q"}});
        Recalculate();
    }
};

TEST_F(RelationSynchronisation, PredecessorListBecomesTheEditedOne)
{
    BuildStar();
    const INT_PTR undo = UndoCount();
    // A copy of W stands for the edited work. It owns its relation records, so emptying its list
    // leaves W's untouched until the project compares the two.
    CWork edited(W("W"));
    edited.m_arrPredecessors.DeleteAll();
    edited.m_arrPredecessors.Add(new CPreRelat(&W("P2"), relationFS, COleDateTimeSpan(1.0)));
    edited.m_arrPredecessors.Add(new CPreRelat(&W("X"), relationSS, kNoLag));

    // P1 is missing from the edited list and goes, P2 is equal and stays, X is new and comes. W's
    // successor Q must not be affected.
    ASSERT_TRUE(project.InsertPredecessorRelations(&W("W"), &edited));
    ExpectSound("W's predecessors P2, X");
    EXPECT_EQ(Relations(), (std::vector<std::string>{"P2>W 0 24", "Q>Z 0 0", "W>Q 0 0", "X>W 3 0"}));
    EXPECT_TRUE(CPreRelat::IsSameList(W("W").m_arrPredecessors, edited.m_arrPredecessors));
    // The caller recalculates and takes the snapshot.
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(RelationSynchronisation, SuccessorListBecomesTheEditedOne)
{
    BuildStar();
    CWork edited(W("W"));
    edited.m_arrSuccessors.DeleteAll();
    edited.m_arrSuccessors.Add(new CPosRelat(&W("X"), relationFF, COleDateTimeSpan(2.0)));
    edited.m_arrSuccessors.Add(new CPosRelat(&W("Z"), relationFS, kNoLag));

    // Q leaves W's list while X and Z join it. Q>Z stays because it belongs to other works, and
    // both predecessors of W are kept.
    ASSERT_TRUE(project.InsertSuccessorRelations(&W("W"), &edited));
    ExpectSound("W's successors X, Z");
    EXPECT_EQ(Relations(),
              (std::vector<std::string>{"P1>W 0 0", "P2>W 0 24", "Q>Z 0 0", "W>X 1 48", "W>Z 0 0"}));
}

// An unchanged copy must succeed without touching the project. The second call can use the same
// copy because the first has changed nothing.
TEST_F(RelationSynchronisation, EqualListChangesNothing)
{
    BuildStar();
    const std::vector<BYTE> bytes = Bytes();
    CWork edited(W("W"));
    EXPECT_TRUE(project.InsertPredecessorRelations(&W("W"), &edited));
    EXPECT_TRUE(project.InsertSuccessorRelations(&W("W"), &edited));
    EXPECT_EQ(Bytes(), bytes);
}

// The edited list drops existing relations as well as adding a refused one, so a refusal halfway
// must not leave the removals behind.
TEST_F(RelationSynchronisation, RefusedAdditionLeavesEverythingInPlace)
{
    struct Case {
        const char* name;
        bool predecessors;
        const char* other; // the relation added after removing the others
        int type;
        std::vector<std::string> messages;
    };
    // W leads to Z through Q, so Z before W closes a loop, and P1 already leads to W, so W before
    // P1 does too.
    const std::vector<Case> cases = {
        {"successor Z as predecessor closes a loop", true, "Z", relationFS, {"新加入的Z与W之间的关系不合法！"}},
        {"W itself as its predecessor", true, "W", relationFS, {"新加入的W与W之间的关系不合法！"}},
        {"unknown predecessor", true, "NOPE", relationFS, {}},
        {"predecessor P1 as successor closes a loop", false, "P1", relationSS, {"新加入的W与P1之间的关系不合法！"}},
        {"unknown successor", false, "NOPE", relationFS, {}},
    };
    BuildStar();
    // It lets a relation carry a code that a look-up in the project does not find.
    CWork* nope = new CWork; // a work of no project, to name in a relation
    nope->m_strCode = "NOPE";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = Bytes();
        const std::size_t shownBefore = Messages().size();
        CWork edited(W("W"));
        // Building a std::string makes this compare the text; two const char pointers would
        // compare addresses.
        CWork* other = c.other == std::string("NOPE") ? nope : project.FindWork(c.other);
        BOOL result = TRUE;
        if (c.predecessors) {
            // Both existing predecessors go, then the refused one comes.
            edited.m_arrPredecessors.DeleteAll();
            edited.m_arrPredecessors.Add(new CPreRelat(other, c.type, kNoLag));
            // X on its own would be allowed. It follows the refused relation, so the byte
            // comparison also shows that no part of the list was taken over.
            edited.m_arrPredecessors.Add(new CPreRelat(&W("X"), relationFS, kNoLag));
            result = project.InsertPredecessorRelations(&W("W"), &edited);
        } else {
            edited.m_arrSuccessors.DeleteAll();
            edited.m_arrSuccessors.Add(new CPosRelat(other, c.type, kNoLag));
            edited.m_arrSuccessors.Add(new CPosRelat(&W("X"), relationFS, kNoLag));
            result = project.InsertSuccessorRelations(&W("W"), &edited);
        }
        EXPECT_FALSE(result);
        std::vector<std::string> shown = Messages();
        shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(shownBefore));
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(Bytes(), bytes);
        ExpectSound(c.name);
    }
    // Relations in the edited copies point at this work, so it is freed after the loop, when those
    // copies are gone.
    delete nope;
}

TEST_F(RelationSynchronisation, LinkingToANodeRelatesToEveryWorkThere)
{
    // P1 and P2 enter W's start node (through the lag dummy for P2).
    BuildStar();
    const INT_PTR undo = UndoCount();
    const int node = driver.StartNode(W("W"))->m_nId;
    // X gets one relation for each work that reaches the node. The lag passed is zero, yet P2>X
    // carries 24 hours, taken from the dummy on P2's way to the node.
    project.LinkWorkToNodePredecessors("X", node, relationFS, kNoLag);
    ExpectSound("X after P1 and P2");
    EXPECT_EQ(Relations(), (std::vector<std::string>{"P1>W 0 0", "P1>X 0 0", "P2>W 0 24", "P2>X 0 24", "Q>Z 0 0",
                                                     "W>Q 0 0"}));
    // Two relations were added, but linking to the node is one edit and one snapshot.
    EXPECT_EQ(UndoCount(), undo + 1);

    // W's end node is looked up after the first link, since that edit has changed the network. Q
    // is the work that starts there.
    project.LinkWorkToNodeSuccessors("X", driver.EndNode(W("W"))->m_nId, relationFS, kNoLag);
    EXPECT_EQ(Relations(), (std::vector<std::string>{"P1>W 0 0", "P1>X 0 0", "P2>W 0 24", "P2>X 0 24", "Q>Z 0 0",
                                                     "W>Q 0 0", "X>Q 0 0"}));
    ExpectSound("X before Q");
    EXPECT_EQ(UndoCount(), undo + 2);

    const std::vector<BYTE> bytes = Bytes();
    // A code that names no work leaves the project as it was.
    project.LinkWorkToNodeSuccessors("NOPE", node, relationFS, kNoLag);
    EXPECT_EQ(Bytes(), bytes);
}

// A search that followed every path again would not end in reasonable time here, so the visit
// counter checks that works already entered are skipped.
TEST_F(RelationEdits, LoopTestOnADenseGridEntersEachWorkOnce)
{
    // G(r,c) follows its left and upper neighbour: from the corner there are
    // C(38,19) paths to the far corner, but only 400 works.
    const int n = 20;
    auto code = [](int r, int c) { return "G" + std::to_string(r) + "_" + std::to_string(c); };
    {
        // Row by row, both neighbours exist before the work that names them. The braces end the
        // bulk object's life before Recalculate runs.
        EditingBuilder::Bulk bulk(project);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                std::vector<EditingBuilder::Link> links;
                if (c > 0)
                    links.push_back({code(r, c - 1)});
                if (r > 0)
                    links.push_back({code(r - 1, c)});
                builder.Add(code(r, c), 1.0, links);
            }
        }
        builder.Add("Z", 1.0);
    }
    Recalculate();

    long visits = 0;
    EXPECT_FALSE(RelationSearch::ReachesCode(&W("G0_0"), "Z", &visits));
    // Z is unrelated, so the search fails only after entering all 20 * 20 = 400 works, the
    // starting corner included.
    EXPECT_EQ(visits, n * n);
    visits = 0;
    EXPECT_TRUE(RelationSearch::ReachesCode(&W("G0_0"), "G19_19", &visits));
    // A successful search may stop as soon as it finds the code, so its count has just an upper
    // bound.
    EXPECT_LE(visits, n * n);

    // The same searches behind the edits: Z before the corner is legal, the
    // far corner before the near one is a loop.
    ASSERT_TRUE(project.AddRelation("Z", "G0_0", relationFS, kNoLag));
    EXPECT_FALSE(project.AddRelation("G19_19", "G0_0", relationFS, kNoLag));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"新加入的G19_19与G0_0之间的关系不合法！"}));
    // The target code comes first and the starting work second, the reverse of ReachesCode. The
    // second check shows that the refused loop left no way back to Z.
    EXPECT_TRUE(project.IsSuccessorReachable("G19_19", &W("Z")));
    EXPECT_FALSE(project.IsSuccessorReachable("Z", &W("G0_0")));
    // The longest way to the far corner passes Z and 38 grid works of one day each, 39 days after
    // 1 January.
    EXPECT_EQ(EarlyStart("G19_19"), Day(2024, 2, 9));
    ExpectSound("grid");
}

} // namespace

namespace {

// The edits run on the inner project itself. Adding S1>S2 and deleting S1>S3 leaves S3 without
// relations, so its loose ends have to be joined to the common start and end.
TEST_F(RelationEdits, EditsInsideASubProjectKeepItsSingleStartAndEnd)
{
    builder.Add("A", 2.0);
    CChildProject& child = AddSubProjectWork("S", 3.0);
    CBaseProject& inner = *child.GetSubProject();
    NetworkTestDriver innerDriver(inner);
    EditingBuilder innerBuilder(inner);
    innerBuilder.Add("S1", 2.0);
    innerBuilder.Add("S2", 1.0);
    innerBuilder.Add("S3", 1.0, {{"S1"}});
    Recalculate();
    const INT_PTR undo = UndoCount();

    ASSERT_TRUE(inner.AddRelation("S1", "S2", relationFF, COleDateTimeSpan(1.0)));
    inner.DeleteRelation("S1", "S3", TRUE);

    int starts = 0;
    int ends = 0;
    for (INT_PTR i = 0; i < inner.m_arrNodes.GetSize(); ++i) {
        // A node without incoming lines is a start, one without outgoing lines an end. If S3 kept
        // a start node of its own, the count would be 2.
        starts += inner.m_arrNodes.GetAt(i)->GetInLineCount() == 0 ? 1 : 0;
        ends += inner.m_arrNodes.GetAt(i)->GetOutLineCount() == 0 ? 1 : 0;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(innerDriver.CheckInvariants(), "");
    EXPECT_EQ(UndoCount(), undo + 2); // taken by the main project
    EXPECT_EQ(inner.FindWork("S2")->m_arrPredecessors.GetSize(), 1);
    EXPECT_EQ(inner.FindWork("S3")->m_arrPredecessors.GetSize(), 0);
}

} // namespace
