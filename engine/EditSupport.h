#pragma once
// What the editing operations share: the arrow ends a relation touches, the
// local network rebuild around changed relations, and the recalculation that
// ends a user's edit on the main project.

#include <unordered_map>
#include <vector>

#include "model/BaseProject.h"

class AffectedWorkCollection;
class CLine;
class CNode;
class CVelkoryject;

namespace EditSupport {

// The start and end node of the work's arrow; null when it has none.
CNode* StartNodeOf(const CBaseProject& project, const CWork* pWork);
CNode* EndNodeOf(const CBaseProject& project, const CWork* pWork);

// The node a relation of that type leaves at the predecessor (its end for FS
// and FF, its start for SF and SS) and reaches at the successor (its start
// for FS and SS, its end for FF and SF).
CNode* PredecessorNodeOf(const CBaseProject& project, const CWork* pPredecessor, int nType);
CNode* SuccessorNodeOf(const CBaseProject& project, const CWork* pSuccessor, int nType);

// Adds the works around one relation's two nodes to the collection's lists.
void CollectRelation(AffectedWorkCollection& collection, const CBaseProject& project, const CWork* pPredecessor,
                     const CWork* pSuccessor, int nType);

// Regenerates and compacts when a list holds a work; a sub-project's own
// network then gets its single start and end node back.
void RebuildCollected(CBaseProject& project, CWorkPtrArray& finishSide, CWorkPtrArray& startSide);

// CBaseProject::InsertPredecessorRelations and InsertSuccessorRelations
// without the work order and the display network they end with, for an edit
// that makes several changes and rebuilds both once, before anything reads
// them. Meanwhile the work order must still hold the works of the works map:
// it names the sub-project networks whose arrows a rebuilt dummy avoids.
BOOL SynchronisePredecessors(CBaseProject& project, CWork* pWork, CWork* pEdited);
BOOL SynchroniseSuccessors(CBaseProject& project, CWork* pWork, CWork* pEdited);

// The segment test of the local network installation. The dummies placed
// one after another each ask it for several rows, and a scan of every arrow
// and its end nodes per question would make one edit cost the whole network
// many times over. The arrows that count are listed once by y (reading the
// arrows only); a question reads the end nodes of its own row's arrows
// alone, when it is asked: no node moves sideways while dummies are placed.
// Answers are those of CBaseProject::IsSegmentOccupied on the project.
class SegmentIndex {
public:
    explicit SegmentIndex(const CBaseProject& project);
    ~SegmentIndex();
    SegmentIndex(const SegmentIndex&) = delete;
    SegmentIndex& operator=(const SegmentIndex&) = delete;

    bool Occupied(int x1, int x2, int y);
    // A dummy placed after the list was taken.
    void Add(const CLine* pLine);
    // After a row insertion: the list is taken again on the next question.
    void Forget();

private:
    struct Entry {
        int y;
        const CLine* line;
    };

    void Build();

    const CBaseProject& m_project;
    bool m_built = false;
    std::vector<Entry> m_lines; // in order of y
    // Where the arrows of y = m_lowest + k x m_step begin in m_lines (k + 1:
    // where they end); empty when the y values were too far apart to count.
    std::vector<size_t> m_starts;
    int m_lowest = 0;
    long long m_step = 1;
    std::unordered_map<int, std::vector<const CLine*>> m_added; // by y
    // Scratch of the ordering by y.
    std::vector<Entry> m_ordered;
    std::vector<size_t> m_next;
};

// A project that is not the document's main project keeps one start and one
// end node of its own.
bool IsSubNetwork(const CBaseProject& project);

// The document's main project above the project (or the project itself).
CVelkoryject* RootOf(const CBaseProject& project);

// Schedule of the whole tree, display network, layout, one undo snapshot,
// then every view; the document is marked modified when asked.
void FinishEdit(CBaseProject& project, bool bSetModified);

} // namespace EditSupport
