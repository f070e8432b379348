// Flow work: a chain of processes repeated over the sections and layers of
// a building. The chain is copied once per (layer, section), the copies are
// named, put on rows and tied together with finish-to-start relations, and
// the network is reduced and recalculated once at the end.

#include <optional>
#include <utility>
#include <vector>

#include "engine/AffectedWorkCollection.h"
#include "engine/NetworkRows.h"
#include "engine/NetworkSupport.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"
#include "platform/core/DocumentEvents.h"
#include "platform/core/WaitCursor.h"

namespace {

// The index is checked at both ends because a work without an arrow may hold one outside the list.
// The slot itself can also be null, so a caller has to test the result in either case.
CLine* LineOf(const CBaseProject& project, const CWork& work)
{
    if (work.m_nLineIndex < 0 || work.m_nLineIndex >= project.m_arrLines.GetSize())
        return nullptr;
    return project.m_arrLines.GetAt(work.m_nLineIndex);
}

// Takes whatever line the work's index names, without the IsWorkArrow test that
// EditSupport::StartNodeOf makes.
CNode* StartNodeOf(const CBaseProject& project, const CWork& work)
{
    CLine* line = LineOf(project, work);
    return line != nullptr ? line->m_pFromNode : nullptr;
}

CNode* EndNodeOf(const CBaseProject& project, const CWork& work)
{
    CLine* line = LineOf(project, work);
    return line != nullptr ? line->m_pToNode : nullptr;
}

// COleDateTimeSpan counts in days, so time unit 0 is read as hours and divided by 24: 12 units
// become 0.5 days. With any other time unit the number is taken as whole days.
COleDateTimeSpan Units(int nUnits, int nTimeUnit)
{
    return COleDateTimeSpan(nTimeUnit == 0 ? nUnits / 24.0 : static_cast<double>(nUnits));
}

// "2" for the second section of a one-layer flow, "3" for the third layer
// of a one-section flow, "3.2" otherwise.
CString NameSuffix(int nLayer, int nSection, int nLayers, int nSections)
{
    CString suffix;
    if (nLayers == 1)
        suffix.Format("%d", nSection + 1);
    else if (nSections == 1)
        suffix.Format("%d", nLayer + 1);
    else
        suffix.Format("%d.%d", nLayer + 1, nSection + 1);
    return suffix;
}

// A finish-to-start dummy of zero lag carrying one relation, not yet on a row.
CRelatLine* NewRelationLine(CBaseProject& project, CNode* from, CNode* to, const CString& predecessor,
                            const CString& successor)
{
    // The id is the list size before the line is added, so it equals the line's index in
    // m_arrLines. LinkFinishToStart and the node split store it as m_nRelatLineIndex, so reading
    // it after the Add would point them one line too far. Both nodes are used unchecked and must
    // not be null.
    auto* line = new CRelatLine;
    line->m_pProject = &project;
    line->m_nId = static_cast<int>(project.m_arrLines.GetSize());
    line->m_nType = relationFS;
    line->m_spanLag = COleDateTimeSpan(0.0);
    line->m_arrRecords.Add(new CRelatRec(predecessor, successor));
    project.m_arrLines.Add(line);
    from->AddOutLine(line);
    to->AddInLine(line);
    return line;
}

// Compares codes only, so a relation of another type to the same work counts as well.
bool HasSuccessor(const CWork& work, const CString& code)
{
    for (INT_PTR i = 0; i < work.m_arrSuccessors.GetSize(); ++i) {
        if (work.m_arrSuccessors.GetAt(i)->m_strWorkCode == code)
            return true;
    }
    return false;
}

// Both halves of a finish-to-start relation and the dummy that draws it. A
// pair already related keeps its one relation.
void LinkFinishToStart(CBaseProject& project, CWork* earlier, CWork* later)
{
    // Also lets callers ask for the same pair twice. With one section and a chain of one work, the
    // section loop and the layer loop of CreateFlowSegments both ask for the last work of layer l
    // - 1 and the first of layer l, and the second request ends here.
    if (HasSuccessor(*earlier, later->m_strCode))
        return;
    // Both ends are found before anything is allocated, so a missing node leaves neither a dummy
    // nor half a relation behind.
    CNode* from = EndNodeOf(project, *earlier);
    CNode* to = StartNodeOf(project, *later);
    if (from == nullptr || to == nullptr)
        return;
    const COleDateTimeSpan zero(0.0);
    CRelatLine* line = NewRelationLine(project, from, to, earlier->m_strCode, later->m_strCode);
    auto* successor = new CPosRelat(later, relationFS, zero);
    // The id doubles as the index in m_arrLines, see NewRelationLine. Only the successor half is
    // given it here.
    successor->m_nRelatLineIndex = line->m_nId;
    earlier->m_arrSuccessors.Add(successor);
    later->m_arrPredecessors.Add(new CPreRelat(earlier, relationFS, zero));
}

// Either argument may be null, which lets a caller move a node without its line. Row and y are set
// together and must stay in step: row 3 at a spacing of 40 gives y 120.
void PlaceOnRow(CLine* line, CNode* node, int nRow, int nSpacing)
{
    if (line != nullptr) {
        line->m_nRow = nRow;
        line->m_nY = nRow * nSpacing;
        line->m_bPlaced = 1;
    }
    if (node != nullptr) {
        node->m_nRow = nRow;
        node->m_nY = nRow * nSpacing;
        node->m_bPlaced = 1;
    }
}

} // namespace

// Tests that the works, in list order, form one unbranched finish-to-start line of zero lag. The
// first work may have any predecessors and the last any successors, since those lie outside the
// chain. A list of fewer than two works passes without being looked at.
BOOL CBaseProject::IsFlowChain(const CWorkPtrArray& works) const
{
    const INT_PTR count = works.GetSize();
    if (count < 2)
        return TRUE;
    for (INT_PTR i = 0; i < count; ++i) {
        const CWork* work = works.GetAt(i);
        if (work == nullptr)
            return FALSE;
        // The last work is exempt: what follows it is handed to the last copy by
        // CreateFlowSegments.
        if (i + 1 < count && work->m_arrSuccessors.GetSize() != 1)
            return FALSE;
        if (i == 0)
            continue;
        if (work->m_arrPredecessors.GetSize() != 1)
            return FALSE;
        const CPreRelat* relation = work->m_arrPredecessors.GetAt(0);
        if (relation->m_nType != relationFS || !NetworkSupport::IsZeroLag(relation->m_spanLag))
            return FALSE;
        // The one predecessor must be the previous work of the list: two
        // works that are each linked to something outside the selection do
        // not share the node the copies are hung on.
        const CWork* previous = works.GetAt(i - 1);
        if (previous == nullptr || relation->m_strWorkCode != previous->m_strCode)
            return FALSE;
        // The relation was matched by code alone; this also keeps the chain within one project,
        // whose line list the works' line indexes refer to.
        if (work->GetOwnerProject() != previous->GetOwnerProject())
            return FALSE;
    }
    return TRUE;
}

namespace {

// The work is entered in the root's outline even when it belongs to a sub-project, while the
// modified flag goes to the project's own document, if it has one.
void AddToOutline(CBaseProject& project, CWork* pWork)
{
    if (CVelkoryject* root = NetworkSupport::RootOf(project))
        root->GetGantViewDoc().AddWork(pWork);
    if (IDocumentEvents* document = project.GetDocument())
        document->SetModifiedFlag(TRUE);
}

} // namespace

// Installs a single work and rebuilds the order at once. CreateFlowSegments goes through the same
// steps for each copy but leaves BuildWorkOrder to its end, so a change to these steps has to be
// made there too.
void CBaseProject::InstallWorkWithNodes(CWork* pWork)
{
    if (pWork == nullptr)
        return;
    AddWorkToMap(pWork);
    BuildWorkOrder();
    NetworkSupport::AddWorkArrow(*this, pWork);
    AddToOutline(*this, pWork);
}

// Appends to both lists without clearing them. A work with no relations at all lands in both. The
// works come from m_arrWorkOrder, so one added to the map is not seen until BuildWorkOrder has
// run.
void CBaseProject::GetStartAndEndWorks(CWorkPtrArray& startWorks, CWorkPtrArray& endWorks) const
{
    for (INT_PTR i = 0; i < m_arrWorkOrder.GetSize(); ++i) {
        CWork* work = m_arrWorkOrder.GetAt(i);
        if (work == nullptr)
            continue;
        if (work->m_arrPredecessors.GetSize() == 0)
            startWorks.Add(work);
        if (work->m_arrSuccessors.GetSize() == 0)
            endWorks.Add(work);
    }
}

// The copies are appended to the caller's chain, which grows from n works to n x sections x
// layers. The input is checked before the first change, and a call that fails a check returns
// silently with the works untouched.
void CBaseProject::CreateFlowSegments(CWorkPtrArray& chain, const CWordArray& durations, int nSections,
                                      int nLayers, int nUndulation, int nDirection, int nLayoutMode,
                                      BOOL bNumberedNames)
{
    // Rows are set and nodes copied below without a word to the kept rows.
    const ForgottenRows forgotten(*this);
    // Declared outside the if so that the root's guard lives until the function returns, like the
    // one on this project.
    std::optional<ForgottenRows> forgottenRoot;
    if (const CVelkoryject* root = NetworkSupport::RootOf(*this))
        forgottenRoot.emplace(*root);
    // Taken before the copies are appended: n stays the length of the original chain while
    // chain.GetSize() grows.
    const int n = static_cast<int>(chain.GetSize());
    // Without a second copy nothing would take over the chain's successors.
    if (n < 1 || nSections < 1 || nLayers < 1 || (nSections == 1 && nLayers == 1))
        return;
    // One duration per process and section, used again for every layer. With 3 sections and 4
    // processes 12 values are needed, and process 1 of section 2 reads index 2 x 4 + 1 = 9.
    if (durations.GetSize() < static_cast<INT_PTR>(nSections) * n)
        return;
    // Later steps read the arrows of the first and last chain work without a null test and rely on
    // this check. The map must hold this very work under its code, not another one.
    for (int i = 0; i < n; ++i) {
        CWork* work = chain.GetAt(i);
        if (work == nullptr || FindWork(work->m_strCode) != work || LineOf(*this, *work) == nullptr)
            return;
    }
    const int unit = GetTimeUnit();
    const int S = nSections;
    const int L = nLayers;

    // 1. The chain's names before any suffix.
    std::vector<CString> names;
    // The first pass below may add a suffix to the originals. Copying their names after that would
    // turn "Wall" into "Wall12" instead of "Wall2" for the second section.
    for (int i = 0; i < n; ++i)
        names.push_back(chain.GetAt(i)->m_info.m_strName);

    // 2. The copies, layer by layer, section by section. The work order is
    // built once at the end, not after every copy.
    {
        CWaitCursor wait;
        for (int l = 0; l < L; ++l) {
            for (int s = 0; s < S; ++s) {
                const CString suffix = NameSuffix(l, s, L, S);
                for (int i = 0; i < n; ++i) {
                    const COleDateTimeSpan duration = Units(durations.GetAt(static_cast<INT_PTR>(s) * n + i), unit);
                    // The chain itself serves as the first section of the first layer: its works
                    // get their duration and suffix, but no copy is made.
                    if (l == 0 && s == 0) {
                        CWork* work = chain.GetAt(i);
                        work->m_time.m_spanPlanDuration = duration;
                        work->m_time.m_spanRemaining = duration;
                        if (bNumberedNames)
                            work->m_info.m_strName += suffix;
                        continue;
                    }
                    CWork* original = chain.GetAt(i);
                    CWork* copy = CreateNewWork();
                    copy->CopyWorkCodes(*original);
                    copy->m_info.m_strName = names[static_cast<size_t>(i)];
                    if (bNumberedNames)
                        copy->m_info.m_strName += suffix;
                    copy->m_time.m_spanPlanDuration = duration;
                    copy->m_time.m_spanRemaining = duration;
                    AddWorkToMap(copy);
                    NetworkSupport::AddWorkArrow(*this, copy);
                    AddToOutline(*this, copy);
                    // Appending in the order layer, section, process is what processOf counts on.
                    // Reading originals while the list grows is fine because i stays below n.
                    chain.Add(copy);
                }
            }
        }
    }
    // With 3 sections and 4 processes, layer 1, section 2, process 3 is at (1 x 3 + 2) x 4 + 3 =
    // 23, the last of 24 works in a two-layer flow.
    auto processOf = [&](int l, int s, int i) { return chain.GetAt((static_cast<INT_PTR>(l) * S + s) * n + i); };

    // 3. What followed the chain follows the last copy.
    CWork* chainEnd = chain.GetAt(n - 1);
    CWork* lastCopy = chain.GetAt(chain.GetSize() - 1);
    CLine* chainEndLine = LineOf(*this, *chainEnd);
    CNode* oldEnd = chainEndLine->m_pToNode;
    CNode* newEnd = EndNodeOf(*this, *lastCopy);
    if (oldEnd != nullptr && newEnd != nullptr) {
        CLinePtrArray leaving;
        // Every line leaving the node moves, work arrows as well as dummies. The list is copied
        // and emptied first, so the loop does not walk a list that is being changed.
        leaving.Append(oldEnd->m_arrOutLines);
        oldEnd->m_arrOutLines.RemoveAll();
        for (INT_PTR k = 0; k < leaving.GetSize(); ++k) {
            CLine* line = leaving.GetAt(k);
            newEnd->AddOutLine(line);
            // The dummies' records name the work they now leave from.
            if (line->IsDummy()) {
                // Only a dummy may be cast to CRelatLine. It can carry several relations, so
                // records with another predecessor are left as they are.
                CRelatRecArray& records = static_cast<CRelatLine*>(line)->m_arrRecords;
                for (INT_PTR r = 0; r < records.GetSize(); ++r) {
                    if (records.GetAt(r)->m_strPredecessorCode == chainEnd->m_strCode)
                        records.GetAt(r)->m_strPredecessorCode = lastCopy->m_strCode;
                }
            }
        }
        CLinePtrArray arriving;
        arriving.Append(oldEnd->m_arrInLines);
        oldEnd->m_arrInLines.RemoveAll();
        for (INT_PTR k = 0; k < arriving.GetSize(); ++k) {
            CLine* line = arriving.GetAt(k);
            // Only the chain end's own arrow stays. Other lines that arrived here must still lead
            // to what followed the node, and that now hangs on the new end.
            if (line == chainEndLine)
                oldEnd->m_arrInLines.Add(line);
            else
                newEnd->AddInLine(line);
        }
    }
    // Links from the chain end's start (start-to-start, start-to-finish) do
    // not leave the node handed over above; they are rebuilt around both
    // starts once the relations have moved.
    std::vector<std::pair<CNode*, CNode*>> startSideLinks;
    // The relation objects themselves are handed over, not duplicated. The chain end's list is
    // emptied after the loop, because the loop is still walking it and each relation should stand
    // in one list only.
    for (INT_PTR k = 0; k < chainEnd->m_arrSuccessors.GetSize(); ++k) {
        CPosRelat* relation = chainEnd->m_arrSuccessors.GetAt(k);
        lastCopy->m_arrSuccessors.Add(relation);
        CWork* successor = FindWork(relation->m_strWorkCode);
        if (successor == nullptr)
            continue;
        if (relation->m_nType == relationSS || relation->m_nType == relationSF) {
            CNode* successorNode = relation->m_nType == relationSS ? StartNodeOf(*this, *successor)
                                                                   : EndNodeOf(*this, *successor);
            // Both starts are collected: the chain end's loses the link and the last copy's gains
            // it. A start-to-start link reaches the successor's start, a start-to-finish link its
            // end.
            startSideLinks.emplace_back(StartNodeOf(*this, *chainEnd), successorNode);
            startSideLinks.emplace_back(StartNodeOf(*this, *lastCopy), successorNode);
        }
        for (INT_PTR p = 0; p < successor->m_arrPredecessors.GetSize(); ++p) {
            CPreRelat* mirror = successor->m_arrPredecessors.GetAt(p);
            // The other half names its predecessor by pointer and by code, and both have to change
            // together or the two halves would disagree.
            if (mirror->m_strWorkCode == chainEnd->m_strCode) {
                mirror->m_pWork = lastCopy;
                mirror->m_strWorkCode = lastCopy->m_strCode;
            }
        }
    }
    chainEnd->m_arrSuccessors.RemoveAll();
    if (!startSideLinks.empty()) {
        CWorkPtrArray finishSide;
        CWorkPtrArray startSide;
        {
            // The inner block ends the collection before the lists it was given are read.
            AffectedWorkCollection collection(*this, finishSide, startSide);
            for (const auto& [a, b] : startSideLinks) {
                if (a != nullptr && b != nullptr)
                    collection.Collect(a, b);
            }
        }
        // The same rebuild as EditSupport::RebuildCollected, except that merging the start and end
        // nodes waits for step 6.
        if (finishSide.GetSize() != 0 || startSide.GetSize() != 0) {
            RegenerateNetwork(finishSide, startSide);
            CompactNetwork(m_arrLines, m_arrNodes);
        }
    }

    // 4. Rows.
    CVelkoryject* root = NetworkSupport::RootOf(*this);
    const int base = LineOf(*this, *chain.GetAt(0))->m_nRow;
    // The number of layers after which the rows start over. Below 1 it becomes the layer count, so
    // that no two layers share rows.
    const int u = nUndulation < 1 ? L : nUndulation;
    const int spacing = NetworkSupport::LayerSpacingOf(*this);
    const bool down = nDirection == 1;
    auto insertRows = [&](int nFrom, int nCount) {
        if (root != nullptr)
            root->InsertRows(nFrom, nCount);
        else
            InsertRows(nFrom, nCount);
    };
    // Moves the arrow with its end node, and the start node only on request, since that node may
    // belong to another work's arrow. Each change is reported to NetworkRows.
    auto place = [&](CWork* work, int row, bool moveStart) {
        CLine* line = LineOf(*this, *work);
        if (line == nullptr)
            return;
        PlaceOnRow(line, line->m_pToNode, row, spacing);
        NetworkRows::Moved(*this, line);
        NetworkRows::Moved(*this, line->m_pToNode);
        if (moveStart) {
            PlaceOnRow(nullptr, line->m_pFromNode, row, spacing);
            NetworkRows::Moved(*this, line->m_pFromNode);
        }
    };
    if (nLayoutMode == 0 || nLayoutMode == 1) {
        // Mode 0 gives each section a row that its processes share; mode 1 gives each process a
        // row that the sections share. Any other mode leaves the rows as they are.
        const int band = nLayoutMode == 0 ? S : n;
        // One row fewer than needed, as the chain's own row is used too. Mode 0 with 3 sections
        // and u = 2 needs 6 rows and inserts 5. From base 4 the works fill rows 4 to 9 going down,
        // or start at 9 and go up to 4.
        const int extra = u * band - 1;
        insertRows(down ? base + 1 : base, extra);
        const int top = down ? base : base + extra;
        for (int l = 0; l < L; ++l) {
            for (int s = 0; s < S; ++s) {
                for (int i = 0; i < n; ++i) {
                    // In mode 0 with 3 sections and u = 2, layer 3, section 1 gets (3 % 2) x 3 + 1
                    // = 4, the same row as layer 1, section 1.
                    const int offset = nLayoutMode == 0 ? (l % u) * S + s : (l % u) * n + i;
                    const int row = down ? top + offset : top - offset;
                    // In mode 1 a later process of the original chain starts at the node where the
                    // process before it ends. That node was placed a moment ago, and moving it
                    // would pull the earlier process's end off its row.
                    const bool keepStart = nLayoutMode == 0 ? (l == 0 && s >= 1 && i == 0)
                                                            : (l == 0 && s == 0 && i >= 1);
                    place(processOf(l, s, i), row, !keepStart);
                }
            }
        }
    }

    // 5. Links. In the chain itself each shared node is split so that the
    // process before it can also lead to its next section's copy.
    for (int i = 1; i < n; ++i) {
        CWork* before = chain.GetAt(i - 1);
        CWork* after = chain.GetAt(i);
        CNode* shared = EndNodeOf(*this, *before);
        // Only a node the two works really share can be split. Works joined in another way, such
        // as through a dummy, stay as they are.
        if (shared == nullptr || shared != StartNodeOf(*this, *after))
            continue;
        auto* split = new CNode(*shared);
        split->m_pProject = this;
        // As with lines, the id is the index the node is about to take in m_arrNodes, so it is
        // read before the Add. It also replaces the id copied from the shared node.
        split->m_nId = static_cast<int>(m_arrNodes.GetSize());
        split->m_bDeleted = 0;
        m_arrNodes.Add(split);
        NetworkRows::Moved(*this, split);
        CLinePtrArray arriving;
        // All arriving lines move to the new node while the leaving ones stay. The shared node is
        // then reached through the new dummy alone.
        arriving.Append(shared->m_arrInLines);
        shared->m_arrInLines.RemoveAll();
        for (INT_PTR k = 0; k < arriving.GetSize(); ++k)
            split->AddInLine(arriving.GetAt(k));
        CRelatLine* line = NewRelationLine(*this, split, shared, before->m_strCode, after->m_strCode);
        // The relation between the two works exists already; it only has to point to the dummy
        // that now draws it.
        for (INT_PTR k = 0; k < before->m_arrSuccessors.GetSize(); ++k) {
            CPosRelat* relation = before->m_arrSuccessors.GetAt(k);
            if (relation->m_strWorkCode == after->m_strCode)
                relation->m_nRelatLineIndex = line->m_nId;
        }
    }
    for (int l = 0; l < L; ++l) {
        for (int s = 0; s < S; ++s) {
            // The original chain already has its inner relations and nothing comes before it.
            if (l == 0 && s == 0)
                continue;
            for (int i = 1; i < n; ++i)
                LinkFinishToStart(*this, processOf(l, s, i - 1), processOf(l, s, i));
            // A process passes through all sections of a layer before it goes up. With 3 sections,
            // layer 1, section 0 follows layer 0, section 2.
            const int previousLayer = s > 0 ? l : l - 1;
            const int previousSection = s > 0 ? s - 1 : S - 1;
            for (int i = 0; i < n; ++i)
                LinkFinishToStart(*this, processOf(previousLayer, previousSection, i), processOf(l, s, i));
        }
    }
    // A section's first process must also wait until the whole chain is done in the same section
    // one layer below. With 3 processes, process 2 of layer 0, section 1 leads to process 0 of
    // layer 1, section 1.
    for (int l = 1; l < L; ++l) {
        for (int s = 0; s < S; ++s)
            LinkFinishToStart(*this, processOf(l - 1, s, n - 1), processOf(l, s, 0));
    }

    // 6. One reduction, one ordering and one recalculation for the lot.
    ReduceDummies(m_arrLines, m_arrNodes);
    CompactNetwork(m_arrLines, m_arrNodes);
    // A sub-project's network keeps one start and one end node of its own, and the copies may have
    // added more.
    if (root != this)
        MergeStartEndNodes();
    // Until now the copies were only in the works map. They enter the work order here, before the
    // root recalculates.
    BuildWorkOrder();
    if (root != nullptr) {
        root->CalculateSchedule();
        root->Recalculate(TRUE);
    }
    ResolveRowOverlaps();
    // AddToOutline has already set the modified flag for each copy, so only the views are left to
    // update.
    if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews(nullptr);
}
