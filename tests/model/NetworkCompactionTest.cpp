// The compaction that begins where the network was first flagged since the
// last compaction leaves the same arrays, ids, line indices and relation
// line indices as the sweep over the whole network, over random scripts of
// entered works, added and deleted relations, deleted works and merged start
// and end nodes.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/NetworkSupport.h"
#include "model/CalendarData.h"
#include "model/PosRelat.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "tests/support/NetworkTestDriver.h"

namespace {

// Counts the compactions that could begin past the first element.
int g_partialSweeps = 0;

// Regenerates the works around the given node pairs.
void Regenerate(CBaseProject& project, const std::vector<std::pair<CNode*, CNode*>>& pairs)
{
    CWorkPtrArray finishSide;
    CWorkPtrArray startSide;
    for (const auto& [a, b] : pairs)
        project.CollectAffectedWorks(a, b, finishSide, startSide);
    if (finishSide.GetSize() != 0 || startSide.GetSize() != 0)
        project.RegenerateNetwork(finishSide, startSide);
}

void RegenerateFromRecord(CBaseProject& project, const std::vector<std::pair<CNode*, CNode*>>& pairs)
{
    Regenerate(project, pairs);
    if (project.m_networkDeletions.NodeSweepStart(project.m_arrNodes.GetSize()) > 0 ||
        project.m_networkDeletions.LineSweepStart(project.m_arrLines.GetSize()) > 0)
        ++g_partialSweeps;
}

// The reference: the record forgotten before every compaction.
void RegenerateAndForget(CBaseProject& project, const std::vector<std::pair<CNode*, CNode*>>& pairs)
{
    Regenerate(project, pairs);
    project.m_networkDeletions.Forget();
}

struct Session {
    explicit Session(NetworkTestDriver::Regeneration regeneration)
    {
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(COleDateTime(2024, 1, 1, 0, 0, 0));
        project.FindCalendar("1")->SetRange(COleDateTime(2024, 1, 1, 0, 0, 0), COleDateTimeSpan(2000.0));
        driver.SetRegeneration(regeneration);
    }

    CVelkoryject project;
    NetworkTestDriver driver{project};
};

// Everything the compaction decides: each array's order and ids, both ends
// of every line by id and by pointer, each work's line index and each
// successor relation's line index.
std::string Describe(const CBaseProject& project)
{
    std::ostringstream out;
    for (INT_PTR i = 0; i < project.m_arrNodes.GetSize(); ++i) {
        const CNode* node = project.m_arrNodes.GetAt(i);
        out << "n" << node->m_nId << " y" << node->m_nY << (node->m_bDeleted ? " deleted" : "") << " in";
        for (INT_PTR k = 0; k < node->GetInLineCount(); ++k)
            out << ' ' << node->m_arrInLines.GetAt(k)->m_nId;
        out << " out";
        for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k)
            out << ' ' << node->m_arrOutLines.GetAt(k)->m_nId;
        out << '\n';
    }
    for (INT_PTR i = 0; i < project.m_arrLines.GetSize(); ++i) {
        const CLine* line = project.m_arrLines.GetAt(i);
        out << "l" << line->m_nId << (line->m_bDeleted ? " deleted" : "") << " " << line->m_nFromId << "->"
            << line->m_nToId << " ends " << (line->m_pFromNode != nullptr ? line->m_pFromNode->m_nId : -9) << "->"
            << (line->m_pToNode != nullptr ? line->m_pToNode->m_nId : -9);
        if (line->IsKindOf(RUNTIME_CLASS(CWorkLine)))
            out << " work " << static_cast<const CWorkLine*>(line)->m_strWorkCode.GetString();
        else if (line->IsKindOf(RUNTIME_CLASS(CRelatLine)))
            out << " records " << static_cast<const CRelatLine*>(line)->m_arrRecords.GetSize();
        out << '\n';
    }
    POSITION pos = project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        project.m_mapWorks.GetNextAssoc(pos, code, work);
        out << "w" << code.GetString() << " line " << work->m_nLineIndex << " successors";
        for (INT_PTR k = 0; k < work->m_arrSuccessors.GetSize(); ++k)
            out << ' ' << work->m_arrSuccessors.GetAt(k)->m_nRelatLineIndex;
        out << '\n';
    }
    return out.str();
}

// One step of a script, done alike on both sessions.
void Step(std::mt19937& random, std::vector<std::string>& codes, int& next, Session& a, Session& b)
{
    const unsigned kind = random() % 10;
    auto pick = [&](unsigned within) {
        const auto count = static_cast<unsigned>(codes.size());
        return codes[count - 1 - random() % std::min(within, count)];
    };
    if (kind < 5 || codes.size() < 4) {
        const std::string code = "W" + std::to_string(next++);
        std::vector<std::string> predecessors;
        std::vector<NetworkTestDriver::Link> links;
        const int count = codes.empty() ? 0 : 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < count; ++k) {
            const std::string p = pick(k == 0 ? 8 : 60);
            bool again = false;
            for (const std::string& seen : predecessors)
                again = again || seen == p;
            if (again)
                continue;
            predecessors.push_back(p);
            const unsigned type = random() % 5;
            links.push_back({nullptr, type == 0 ? relationSS : type == 1 ? relationFF : relationFS,
                             static_cast<double>(random() % 3)});
        }
        for (size_t k = 0; k < links.size(); ++k)
            links[k].code = predecessors[k].c_str();
        const double days = 1.0 + static_cast<double>(random() % 5);
        a.driver.AddWork(code, days, links);
        b.driver.AddWork(code, days, links);
        codes.push_back(code);
    } else if (kind < 7) {
        const std::string from = pick(200);
        const std::string to = pick(200);
        const int type = random() % 3 == 0 ? relationSS : relationFS;
        const double lag = static_cast<double>(random() % 2);
        const bool added = a.driver.AddRelation(from, to, type, lag);
        EXPECT_EQ(b.driver.AddRelation(from, to, type, lag), added);
    } else if (kind < 8) {
        const std::string from = pick(200);
        const std::string to = pick(200);
        const bool deleted = a.driver.DeleteRelation(from, to);
        EXPECT_EQ(b.driver.DeleteRelation(from, to), deleted);
    } else if (kind < 9) {
        const size_t at = codes.size() - 1 - random() % std::min<size_t>(codes.size(), 300);
        const std::string code = codes[at];
        codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(at));
        a.project.DeleteWork(code.c_str(), FALSE);
        b.project.m_networkDeletions.Forget();
        b.project.DeleteWork(code.c_str(), FALSE);
    } else {
        a.project.MergeStartEndNodes();
        b.project.m_networkDeletions.Forget();
        b.project.MergeStartEndNodes();
    }
}

TEST(NetworkCompaction, FromTheFirstFlaggedPlaceEqualsTheWholeSweep)
{
    g_partialSweeps = 0;
    int compactionsChecked = 0;
    for (const unsigned seed : {1U, 2U, 3U}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        Session incremental(RegenerateFromRecord);
        Session reference(RegenerateAndForget);
        std::vector<std::string> codes;
        int next = 1;
        for (int step = 0; step < 400; ++step) {
            Step(random, codes, next, incremental, reference);
            const std::string expected = Describe(reference.project);
            ASSERT_EQ(Describe(incremental.project), expected) << "step " << step;
            ASSERT_EQ(incremental.driver.CheckInvariants(), "") << "step " << step;
            ASSERT_EQ(incremental.driver.CheckRelationLineIndices(), "") << "step " << step;
            ++compactionsChecked;
        }
    }
    // Most compactions must have begun past the first element, or the
    // comparison says nothing about the record.
    EXPECT_GT(g_partialSweeps, compactionsChecked / 3);
}

// Whatever replaces or shifts the arrays behind the record makes the next
// compaction sweep them whole.
TEST(NetworkCompaction, ArraysChangedBehindTheRecordAreSweptWhole)
{
    Session session(RegenerateFromRecord);
    session.driver.AddWork("A");
    session.driver.AddWork("B", 2.0, {{"A"}});
    session.driver.AddWork("C", 1.0, {{"A", relationFS, 1.0}});
    session.driver.AddWork("D", 1.0, {{"B"}, {"C"}});
    CBaseProject& project = session.project;
    const INT_PTR nodes = project.m_arrNodes.GetSize();

    // A node slipped in front of the others shifts every id behind it; it
    // is flagged while its id names no place. The compaction drops it and
    // puts the shifted ids right.
    auto* lone = new CNode;
    lone->m_pProject = &project;
    project.m_arrNodes.InsertAt(0, lone);
    NetworkSupport::MarkDeleted(lone);
    project.CompactNetwork(project.m_arrLines, project.m_arrNodes);
    ASSERT_EQ(project.m_arrNodes.GetSize(), nodes);
    EXPECT_EQ(session.driver.CheckInvariants(), "");

    // A copy knows nothing of the source's record.
    CVelkoryject copy;
    copy.CopyFrom(project);
    EXPECT_EQ(copy.m_networkDeletions.NodeSweepStart(copy.m_arrNodes.GetSize()), 0);
    EXPECT_EQ(copy.m_networkDeletions.LineSweepStart(copy.m_arrLines.GetSize()), 0);
}

} // namespace
