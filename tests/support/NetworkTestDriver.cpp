/*
 * Edits a project's arrow network for tests, one work or relation at a time, and checks the
 * result. Adding or deleting first brings the relation arrays of both works up to date, then finds
 * the pairs of end nodes concerned and hands them to Regenerate. Works refer to their arrows by
 * index into the line array, so nodes are looked up through that index each time they are needed.
 * Schedule is a separate call that the edits do not make; it computes the dates and moves the
 * nodes along the time scale. The two checks return an empty string for a consistent network and
 * otherwise describe the first fault they meet.
 */
#include "tests/support/NetworkTestDriver.h"

#include <unordered_set>

#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/PosRelat.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"

namespace {

COleDateTimeSpan Days(double days)
{
    return COleDateTimeSpan(days);
}

std::string Describe(const char* what, INT_PTR index)
{
    return std::string(what) + " " + std::to_string(index);
}

// The spacing is a setting of the root project; a project without a root counts as its own. A root
// of another class than CVelkoryject has no such setting here and gets 50.
int LayerSpacing(const CBaseProject& project)
{
    const CBaseProject* root = project.GetRootProject() != nullptr ? project.GetRootProject() : &project;
    if (root->IsKindOf(RUNTIME_CLASS(CVelkoryject)))
        return static_cast<const CVelkoryject*>(root)->m_planSetting.m_arrowSetting.GetLayerSpacing();
    return 50;
}

} // namespace

// A line index outside the array gives null instead of a node, so callers that go on to use the
// node need a work that has its arrow.
CNode* NetworkTestDriver::StartNode(const CWork& work) const
{
    if (work.m_nLineIndex < 0 || work.m_nLineIndex >= m_project.m_arrLines.GetSize())
        return nullptr;
    return m_project.m_arrLines.GetAt(work.m_nLineIndex)->m_pFromNode;
}

CNode* NetworkTestDriver::EndNode(const CWork& work) const
{
    if (work.m_nLineIndex < 0 || work.m_nLineIndex >= m_project.m_arrLines.GetSize())
        return nullptr;
    return m_project.m_arrLines.GetAt(work.m_nLineIndex)->m_pToNode;
}

// FS and FF leave from the predecessor's end node, the other types from its start. FS and SS
// arrive at the successor's start node, the other types at its end. An FF relation thus joins two
// end nodes, an SS relation two start nodes.
void NetworkTestDriver::NodesOf(const CWork& predecessor, const CWork& successor, int type, CNode*& predNode,
                                CNode*& succNode) const
{
    predNode = type == relationFS || type == relationFF ? EndNode(predecessor) : StartNode(predecessor);
    succNode = type == relationFS || type == relationSS ? StartNode(successor) : EndNode(successor);
}

// A function in m_regenerate takes the place of the project's own collecting and regenerating; the
// compaction afterwards is the same for both ways.
void NetworkTestDriver::Regenerate(const std::vector<std::pair<CNode*, CNode*>>& pairs)
{
    if (m_regenerate != nullptr) {
        m_regenerate(m_project, pairs);
    } else {
        // The same two arrays are passed for all pairs, so a single regeneration serves a work
        // added with several relations.
        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        for (const auto& [a, b] : pairs)
            m_project.CollectAffectedWorks(a, b, finishSide, startSide);
        // With nothing affected, as for a new work without predecessors, the compaction is skipped
        // as well.
        if (finishSide.GetSize() == 0 && startSide.GetSize() == 0)
            return;
        m_project.RegenerateNetwork(finishSide, startSide);
    }
    // CheckInvariants wants no entries marked deleted and every id equal to its position, so the
    // arrays are compacted after a regeneration.
    m_project.CompactNetwork(m_project.m_arrLines, m_project.m_arrNodes);
}

// Every predecessor code must already name a work in the project, because the work found is used
// without a test. No loop test is needed: the new work has no successors yet, so nothing can lead
// from it back to a predecessor.
CWork& NetworkTestDriver::AddWork(const std::string& code, double days, const std::vector<Link>& predecessors)
{
    auto* work = new CWork;
    work->m_strCode = code.c_str();
    work->m_time.m_spanPlanDuration = Days(days);
    work->m_time.m_spanRemaining = Days(days);
    for (INT_PTR i = 0; i < m_project.m_arrCodes.GetSize(); ++i)
        work->AddWorkCode(m_project.m_arrCodes.GetAt(i)->m_strName, CString());
    COleDateTime start = m_project.m_planInfo.m_dtPlanStart;
    for (const Link& link : predecessors) {
        CWork* predecessor = m_project.FindWork(link.code);
        work->m_arrPredecessors.Add(new CPreRelat(predecessor, link.type, Days(link.lagDays)));
        // Only FS relations move the preliminary start, and only to a later date. With a
        // predecessor finishing on day 5 and a lag of 2 days, a start on day 0 becomes day 7,
        // while a start already on day 9 stays.
        const COleDateTime bound = predecessor->m_time.m_dtEarlyFinish + Days(link.lagDays);
        if (link.type == relationFS && start < bound)
            start = bound;
    }
    // Preliminary dates; the schedule replaces them.
    work->m_time.m_dtEarlyStart = start;
    work->m_time.m_dtEarlyFinish = start + Days(days);
    work->m_time.m_dtLateStart = work->m_time.m_dtEarlyStart;
    work->m_time.m_dtLateFinish = work->m_time.m_dtEarlyFinish;

    m_project.AddWorkToMap(work);
    // Each relation is mirrored at the predecessor with the same type and lag. The loop test in
    // AddRelation and the dummy check walk the successor arrays, so they would miss a relation
    // entered on one side only.
    for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
        CPreRelat* relation = work->m_arrPredecessors.GetAt(i);
        relation->m_pWork->m_arrSuccessors.Add(new CPosRelat(work, relation->m_nType, relation->m_spanLag));
    }

    // The arrow has to exist before the pairs are formed, since NodesOf finds the new work's nodes
    // through its line index.
    NetworkSupport::AddWorkArrow(m_project, work);

    std::vector<std::pair<CNode*, CNode*>> pairs;
    for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
        const CPreRelat* relation = work->m_arrPredecessors.GetAt(i);
        CNode* predNode = nullptr;
        CNode* succNode = nullptr;
        NodesOf(*relation->m_pWork, *work, relation->m_nType, predNode, succNode);
        pairs.emplace_back(predNode, succNode);
    }
    Regenerate(pairs);

    // Placed last, when regeneration and compaction are done, so the line index read there is the
    // current one.
    PlaceNewArrow(m_project, *work);
    return *work;
}

void NetworkTestDriver::PlaceNewArrow(CBaseProject& project, const CWork& work)
{
    CLine* line = project.m_arrLines.GetAt(work.m_nLineIndex);
    CCalendar* scale = project.GetTimeScale();
    // Nodes that already have a place keep their date and X, as other arrows may hang on them.
    // Without a time scale a new node gets its date but its X stays untouched.
    for (CNode* node : {line->m_pFromNode, line->m_pToNode}) {
        if (node->m_bPlaced)
            continue;
        project.ComputeNodeTime(node);
        if (scale != nullptr)
            node->m_nX = scale->DateToX(node->m_dtEvent, FALSE);
    }
    const int s = LayerSpacing(project);
    // The free Y is turned into a row number and PlaceArrowOnRow turns it back. With a spacing of
    // 50, a Y of 150 is row 3 and lands on 150 again; a Y of 170 also gives row 3 and is drawn up
    // to 150.
    PlaceArrowOnRow(project, line, project.GetFreeYLeftOf(line->m_pToNode->m_nX) / s, s);
}

// The line takes the given row in any case, but an end node only if it has no place yet, so a node
// shared with other arrows stays on its row. NetworkRows is told of each move after the new row
// has been set.
void NetworkTestDriver::PlaceArrowOnRow(CBaseProject& project, CLine* line, int row, int spacing)
{
    line->m_nRow = row;
    line->m_nY = row * spacing;
    line->m_bPlaced = 1;
    NetworkRows::Moved(project, line);
    for (CNode* node : {line->m_pFromNode, line->m_pToNode}) {
        if (!node->m_bPlaced) {
            node->SetRow(row, spacing);
            node->m_bPlaced = 1;
            NetworkRows::Moved(project, node);
        }
    }
}

// All refusals come before the first change, so a false result leaves the project as it was.
// Unknown codes, a work related to itself, an existing relation between the two works and a loop
// are refused.
bool NetworkTestDriver::AddRelation(const std::string& predecessor, const std::string& successor, int type,
                                    double lagDays)
{
    CWork* pred = m_project.FindWork(predecessor.c_str());
    CWork* succ = m_project.FindWork(successor.c_str());
    if (pred == nullptr || succ == nullptr || pred == succ)
        return false;
    // Only the code is compared, so a second relation between the same two works is refused even
    // when its type or lag differs.
    for (INT_PTR i = 0; i < pred->m_arrSuccessors.GetSize(); ++i) {
        if (pred->m_arrSuccessors.GetAt(i)->m_strWorkCode == succ->m_strCode)
            return false;
    }
    // Loop test: the predecessor must not follow the successor.
    std::vector<const CWork*> stack{succ};
    // The walk goes from the successor along the successor arrays. With A before B before C,
    // adding C as predecessor of A starts at A, passes B and reaches C, which is refused. The seen
    // set keeps works reached by several paths from being walked again.
    std::unordered_set<const CWork*> seen{succ};
    while (!stack.empty()) {
        const CWork* work = stack.back();
        stack.pop_back();
        if (work == pred)
            return false;
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
            const CWork* next = work->m_arrSuccessors.GetAt(i)->m_pWork;
            if (next != nullptr && seen.insert(next).second)
                stack.push_back(next);
        }
    }
    // Both sides are entered before the regeneration, which works on the relations as they now
    // stand.
    pred->m_arrSuccessors.Add(new CPosRelat(succ, type, Days(lagDays)));
    succ->m_arrPredecessors.Add(new CPreRelat(pred, type, Days(lagDays)));
    CNode* predNode = nullptr;
    CNode* succNode = nullptr;
    NodesOf(*pred, *succ, type, predNode, succNode);
    Regenerate({{succNode, predNode}});
    return true;
}

bool NetworkTestDriver::DeleteRelation(const std::string& predecessor, const std::string& successor)
{
    CWork* pred = m_project.FindWork(predecessor.c_str());
    CWork* succ = m_project.FindWork(successor.c_str());
    if (pred == nullptr || succ == nullptr)
        return false;
    // The successor-side relation is only taken out of its array here and deleted at the end,
    // because its type is still needed to find the two nodes. Its counterpart at the successor is
    // deleted at once.
    CPosRelat* removed = nullptr;
    for (INT_PTR i = 0; i < pred->m_arrSuccessors.GetSize() && removed == nullptr; ++i) {
        if (pred->m_arrSuccessors.GetAt(i)->m_strWorkCode == succ->m_strCode) {
            removed = pred->m_arrSuccessors.GetAt(i);
            pred->m_arrSuccessors.RemoveAt(i);
        }
    }
    if (removed == nullptr)
        return false;
    for (INT_PTR i = 0; i < succ->m_arrPredecessors.GetSize(); ++i) {
        if (succ->m_arrPredecessors.GetAt(i)->m_strWorkCode == pred->m_strCode) {
            succ->m_arrPredecessors.DeleteAt(i);
            break;
        }
    }
    CNode* predNode = nullptr;
    CNode* succNode = nullptr;
    NodesOf(*pred, *succ, removed->m_nType, predNode, succNode);
    Regenerate({{succNode, predNode}});
    delete removed;
    return true;
}

// The order of steps matters: the forward pass yields the plan end, which is stored before the
// backward pass runs, and the dates reach the nodes before their X positions are computed from
// them.
void NetworkTestDriver::Schedule()
{
    m_project.BuildWorkOrder();
    m_project.m_planInfo.m_dtPlanEnd = m_project.ForwardPass();
    m_project.BackwardPass();
    m_project.m_planInfo.m_nLevelCount = m_project.ComputeLogicLevels(0);
    const COleDateTime planStart = m_project.m_planInfo.m_dtPlanStart;
    POSITION pos = m_project.m_mapCalendars.GetStartPosition();
    // Every calendar is set to span exactly the plan, from its start to the end just computed.
    while (pos != nullptr) {
        CString code;
        CCalendarData* calendar = nullptr;
        m_project.m_mapCalendars.GetNextAssoc(pos, code, calendar);
        calendar->SetRange(planStart, m_project.m_planInfo.m_dtPlanEnd - planStart);
    }
    m_project.TransferDatesToNetwork();
    CCalendar* scale = m_project.GetTimeScale();
    if (scale == nullptr)
        return;
    // Unlike PlaceNewArrow, this moves every node, placed or not; rows and Y stay as they are.
    for (INT_PTR i = 0; i < m_project.m_arrNodes.GetSize(); ++i) {
        CNode* node = m_project.m_arrNodes.GetAt(i);
        node->m_nX = scale->DateToX(node->m_dtEvent, FALSE);
    }
}

// The display arrays receive the same node and line pointers as the network, not copies, so the
// mirror has to be made again after an edit changes the network. A project of another class is
// left alone.
void NetworkTestDriver::MirrorDisplayNetwork()
{
    if (!m_project.IsKindOf(RUNTIME_CLASS(CVelkoryject)))
        return;
    auto& main = static_cast<CVelkoryject&>(m_project);
    main.m_arrDisplayNodes.RemoveAll();
    main.m_arrDisplayLines.RemoveAll();
    for (INT_PTR i = 0; i < main.m_arrNodes.GetSize(); ++i)
        main.m_arrDisplayNodes.Add(main.m_arrNodes.GetAt(i));
    for (INT_PTR i = 0; i < main.m_arrLines.GetSize(); ++i)
        main.m_arrDisplayLines.Add(main.m_arrLines.GetAt(i));
}

std::string NetworkTestDriver::CheckRelationLineIndices() const
{
    const CLineArray& lines = m_project.m_arrLines;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CLine* line = lines.GetAt(i);
        if (line->IsDummy() && !RelationsNameTheirDummy(static_cast<const CRelatLine*>(line)))
            return Describe("relation of a dummy's record not naming the dummy", i);
    }
    return {};
}

// Each record of the dummy must have at least one relation at its predecessor with the same
// successor, type and lag, and every such match must carry the dummy's id as its line index. A
// record whose predecessor is unknown, or that has no match, fails too.
bool NetworkTestDriver::RelationsNameTheirDummy(const CRelatLine* dummy) const
{
    for (INT_PTR r = 0; r < dummy->m_arrRecords.GetSize(); ++r) {
        const CRelatRec* record = dummy->m_arrRecords.GetAt(r);
        const CWork* predecessor = m_project.FindWork(record->m_strPredecessorCode);
        if (predecessor == nullptr)
            return false;
        bool found = false;
        for (INT_PTR k = 0; k < predecessor->m_arrSuccessors.GetSize(); ++k) {
            const CPosRelat* relation = predecessor->m_arrSuccessors.GetAt(k);
            // Status and span of the lag are compared separately and exactly, so relations that
            // differ only in lag are not taken for one another.
            if (relation->m_strWorkCode != record->m_strSuccessorCode || relation->m_nType != dummy->m_nType ||
                relation->m_spanLag.m_status != dummy->m_spanLag.m_status ||
                relation->m_spanLag.m_span != dummy->m_spanLag.m_span)
                continue;
            if (relation->m_nRelatLineIndex != dummy->m_nId)
                return false;
            found = true;
        }
        if (!found)
            return false;
    }
    return true;
}

// The first pass goes through the nodes and gathers the lines they list; the second goes through
// the lines and compares them with what was gathered. Ids have to equal positions throughout,
// because works and relations point to lines by number.
std::string NetworkTestDriver::CheckInvariants() const
{
    const CNodeArray& nodes = m_project.m_arrNodes;
    const CLineArray& lines = m_project.m_arrLines;
    std::unordered_set<const CLine*> outSeen;
    std::unordered_set<const CLine*> inSeen;
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        const CNode* node = nodes.GetAt(i);
        if (node->m_nId != i)
            return Describe("node id differs from its position", i);
        if (node->m_bDeleted)
            return Describe("deleted node left", i);
        for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k) {
            const CLine* line = node->m_arrOutLines.GetAt(k);
            if (line->m_pFromNode != node || line->m_nFromId != i)
                return Describe("out-line not leaving its node", i);
            if (!outSeen.insert(line).second)
                return Describe("line attached twice as out-line, node", i);
        }
        for (INT_PTR k = 0; k < node->GetInLineCount(); ++k) {
            const CLine* line = node->m_arrInLines.GetAt(k);
            if (line->m_pToNode != node || line->m_nToId != i)
                return Describe("in-line not entering its node", i);
            if (!inSeen.insert(line).second)
                return Describe("line attached twice as in-line, node", i);
        }
    }
    std::unordered_set<std::string> arrowCodes;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CLine* line = lines.GetAt(i);
        if (line->m_nId != i)
            return Describe("line id differs from its position", i);
        if (line->m_bDeleted)
            return Describe("deleted line left", i);
        if (outSeen.count(line) == 0 || inSeen.count(line) == 0)
            return Describe("line missing from its end nodes' lists", i);
        if (line->m_pFromNode == nullptr || line->m_pToNode == nullptr || line->m_pFromNode == line->m_pToNode)
            return Describe("line without two distinct ends", i);
        if (line->IsKindOf(RUNTIME_CLASS(CWorkLine))) {
            const CString& code = static_cast<const CWorkLine*>(line)->m_strWorkCode;
            const CWork* work = m_project.FindWork(code);
            // The link must hold both ways: the arrow's code finds the work, and the work's line
            // index leads back to this arrow.
            if (work == nullptr || work->m_nLineIndex != i)
                return Describe("work arrow not named by its work's line index", i);
            if (!arrowCodes.insert(code.GetString()).second)
                return Describe("second arrow of one work", i);
        } else if (static_cast<const CRelatLine*>(line)->m_arrRecords.GetSize() == 0) {
            return Describe("dummy without relation records", i);
        }
    }
    // Every project line has been found in both sets by now, so a larger set can only mean a
    // foreign line. With 5 lines and 6 gathered out-lines, one of them is not in the project.
    if (outSeen.size() != static_cast<size_t>(lines.GetSize()) || inSeen.size() != static_cast<size_t>(lines.GetSize()))
        return "a node lists a line that is not in the project";
    // The reverse of the arrow test above: each work in the map must have had its code collected
    // from an arrow.
    POSITION pos = m_project.m_mapWorks.GetStartPosition();
    while (pos != nullptr) {
        CString code;
        CWork* work = nullptr;
        m_project.m_mapWorks.GetNextAssoc(pos, code, work);
        if (arrowCodes.count(code.GetString()) == 0)
            return std::string("work without an arrow: ") + code.GetString();
    }
    return {};
}

// Follows out-lines from the end node of one work to the start node of the other, through work
// arrows and dummies alike. Works that share that node reach each other without any line between
// them. Both works need an arrow.
bool NetworkTestDriver::ArrowReaches(const CWork& from, const CWork& to) const
{
    const CNode* target = StartNode(to);
    std::vector<const CNode*> stack{EndNode(from)};
    std::unordered_set<const CNode*> seen{EndNode(from)};
    while (!stack.empty()) {
        const CNode* node = stack.back();
        stack.pop_back();
        if (node == target)
            return true;
        for (INT_PTR k = 0; k < node->GetOutLineCount(); ++k) {
            const CNode* next = node->m_arrOutLines.GetAt(k)->m_pToNode;
            if (seen.insert(next).second)
                stack.push_back(next);
        }
    }
    return false;
}

int NetworkTestDriver::DummyCount() const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_project.m_arrLines.GetSize(); ++i)
        count += m_project.m_arrLines.GetAt(i)->IsKindOf(RUNTIME_CLASS(CRelatLine)) ? 1 : 0;
    return count;
}
