#pragma once
// Relations name their work by code on file and in undo snapshots, and by
// pointer in memory. After a load or an undo step every pointer of a
// project is found again from the codes at once.

#include <cstddef>
#include <vector>

#include "model/BaseProject.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/Work.h"

namespace RelationLinks {

// Every work of the project's map gets the project as owner and is handed
// to visit(work); then every relation of those works points at the work
// the map holds under the relation's code (null when it holds none). The
// works are walked in the order they lie in memory and the codes looked up
// all together, so that the lookups of a large project overlap instead of
// each waiting for its own memory. visit may throw; no relation is set then.
template <class Visit>
void LinkWorks(CBaseProject& project, Visit visit)
{
    struct Link {
        const CString* code;
        CWork** work;
    };
    std::vector<Link> links;
    links.reserve(2 * static_cast<std::size_t>(project.m_mapWorks.GetCount()));
    project.m_mapWorks.ForEachInPlace([&](const CString&, CObject* value) {
        auto* work = static_cast<CWork*>(value);
        if (work == nullptr)
            return;
        work->SetOwnerProject(&project);
        visit(work);
        for (INT_PTR i = 0; i < work->m_arrPredecessors.GetSize(); ++i) {
            CPreRelat* relat = work->m_arrPredecessors.GetAt(i);
            links.push_back(Link{&relat->m_strWorkCode, &relat->m_pWork});
        }
        for (INT_PTR i = 0; i < work->m_arrSuccessors.GetSize(); ++i) {
            CPosRelat* relat = work->m_arrSuccessors.GetAt(i);
            links.push_back(Link{&relat->m_strWorkCode, &relat->m_pWork});
        }
    });
    project.m_mapWorks.LookupEach(
        links.size(), [&](std::size_t i) -> const CString& { return *links[i].code; },
        [&](std::size_t i, CObject* value) { *links[i].work = static_cast<CWork*>(value); });
}

} // namespace RelationLinks
