#pragma once
// Drives the arrow-network generation the way the editing operations do,
// without dialogs and without the main project's recalculation: a work is
// entered with its own arrow and its relations regenerated around it, and a
// relation is added or deleted with both mirrors and a local regeneration
// followed by the compaction. Only the model's test program and the
// benchmark use it.

#include <string>
#include <utility>
#include <vector>

#include "model/BaseProject.h"
#include "model/PreRelat.h"
#include "model/Work.h"

class CRelatLine;

class NetworkTestDriver {
public:
    struct Link {
        const char* code;          // the other work
        int type = relationFS;
        double lagDays = 0.0;
    };

    explicit NetworkTestDriver(CBaseProject& project) : m_project(project) {}

    // The collection of the works around the changed relations' node pairs
    // and their local regeneration, before the compaction: the project's
    // own unless a test hands the driver another form to compare with.
    using Regeneration = void (*)(CBaseProject& project, const std::vector<std::pair<CNode*, CNode*>>& pairs);
    void SetRegeneration(Regeneration regeneration) { m_regenerate = regeneration; }

    // A work of that code and duration with the given predecessors, entered
    // as the work insertion enters it: the works map, the mirrored
    // relations, a new arrow between two new nodes, the regeneration for its
    // relations, then the arrow on the first free row left of its end.
    CWork& AddWork(const std::string& code, double days = 1.0, const std::vector<Link>& predecessors = {});
    // The arrow of a work just entered: the ends not yet placed at their
    // dates, the arrow on the first free row left of its end.
    static void PlaceNewArrow(CBaseProject& project, const CWork& work);
    // The arrow on the row (`spacing` apart), with its ends that have no row yet.
    static void PlaceArrowOnRow(CBaseProject& project, CLine* line, int row, int spacing);

    // Adds one relation as adding a relation does. FALSE, changing nothing,
    // for an unknown work, an existing relation or one closing a loop.
    bool AddRelation(const std::string& predecessor, const std::string& successor, int type = relationFS,
                     double lagDays = 0.0);
    // Deletes the relation from the predecessor to the successor; FALSE when
    // there is none.
    bool DeleteRelation(const std::string& predecessor, const std::string& successor);

    // The schedule and the time positions: work order, both passes, node
    // times and each node's x on the main project's time scale (with the
    // extensions when the stagger switch is on).
    void Schedule();

    // The display network of a project without expanded sub-projects: its
    // own nodes and lines (for the main project's area test).
    void MirrorDisplayNetwork();

    // Every structural rule of a compacted network; empty when all hold,
    // else the first rule broken.
    std::string CheckInvariants() const;
    // After the edits of the network alone (entered works, added and deleted
    // relations and works): every successor relation a record of a dummy
    // stands for names that dummy by its id. Empty when so, else the first
    // dummy whose relations do not.
    std::string CheckRelationLineIndices() const;

    // Whether the arrow of work `to` can be reached from the arrow of work
    // `from` through the network (from's end node leads to to's start node).
    bool ArrowReaches(const CWork& from, const CWork& to) const;

    // The start and end node of a work's arrow.
    CNode* StartNode(const CWork& work) const;
    CNode* EndNode(const CWork& work) const;

    int DummyCount() const;

private:
    // Every successor relation a record of the dummy stands for names the
    // dummy by its id, and there is one.
    bool RelationsNameTheirDummy(const CRelatLine* dummy) const;

    void Regenerate(const std::vector<std::pair<CNode*, CNode*>>& pairs);
    void NodesOf(const CWork& predecessor, const CWork& successor, int type, CNode*& predNode,
                 CNode*& succNode) const;

    CBaseProject& m_project;
    Regeneration m_regenerate = nullptr;
};
