#pragma once
// The works around the nodes of several changed relations, gathered into
// one pair of lists for one local regeneration.
//
// An edit that changes several relations collects around each relation's
// two nodes in turn, into the same lists. On a dense network the closure of
// one collection already lists most of the network, and a collection made
// afresh for every relation searched all of it again from every listed work
// only to find nothing new. This collection keeps what it has searched: a
// node it has entered on one side has had every work behind it listed, so a
// later relation's search passes it over, and the closure goes on from the
// works listed since. The lists come out exactly as from
// CBaseProject::CollectAffectedWorks called once per relation on them, in
// the same order. The network must not change while the collection lives.

#include <memory>

#include "model/BaseProject.h"

class CNode;

class AffectedWorkCollection {
public:
    // Works already in the lists are searched from by the first Collect.
    AffectedWorkCollection(CBaseProject& project, CWorkPtrArray& finishSide, CWorkPtrArray& startSide);
    ~AffectedWorkCollection();
    AffectedWorkCollection(const AffectedWorkCollection&) = delete;
    AffectedWorkCollection& operator=(const AffectedWorkCollection&) = delete;

    // What CBaseProject::CollectAffectedWorks (a, b) adds to the lists.
    void Collect(CNode* pNodeA, CNode* pNodeB);

    class Searches;

private:
    std::unique_ptr<Searches> m_searches;
};
