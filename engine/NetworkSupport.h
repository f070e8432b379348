#pragma once
// What the network generation and the row layout ask of the project tree:
// the main project above a project, its layer spacing and stagger switch,
// and the networks of expanded sub-projects that the row tests look into.

#include <string>
#include <vector>

#include "model/BaseProject.h"
#include "model/Line.h"
#include "model/Node.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"

class CVelkoryject;
class CWork;
class CWorkLine;

namespace NetworkSupport {

// The main project at the root of the project's tree, or null.
CVelkoryject* RootOf(const CBaseProject& project);

// Row height: the root's layer spacing, or the arrow settings' default when
// the project stands alone.
int LayerSpacingOf(const CBaseProject& project);

// The root's stagger switch; FALSE without a root.
BOOL StaggerOf(const CBaseProject& project);

// Gives a work its own arrow between two new nodes, appended to the
// project's arrays with ids equal to their positions, and records the
// arrow's id in the work. Nothing is placed.
CWorkLine* AddWorkArrow(CBaseProject& project, CWork* pWork);

// Calls fn(project) for the project and then, depth first, for the embedded
// project of every expanded sub-project work of its work order.
template <class Fn>
void ForEachShownProject(const CBaseProject& project, Fn&& fn);

inline bool IsZeroLag(const COleDateTimeSpan& lag)
{
    return lag.m_status == COleDateTimeSpan::valid && lag.m_span == 0.0;
}

inline std::string Key(const CString& text)
{
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Flags the element deleted for the next compaction and tells its project
// where, when the element stands at its id in the project's own array: the
// compaction of those arrays then begins there. Elements of a temporary
// network are flagged alike and tell nothing.
void MarkDeleted(CNode* node);
void MarkDeleted(CLine* line);

// Placed elements that the row tests see.
inline bool Counts(const CNode* node)
{
    return node != nullptr && node->m_bPlaced && !node->m_bDeleted;
}
inline bool Counts(const CLine* line)
{
    return line != nullptr && line->m_bPlaced && !line->m_bDeleted;
}

// CBaseProject::GetFreeYLeftOf by a scan of the project's network and of
// every network it shows.
int ScanFreeYLeftOf(const CBaseProject& project, int x);

// The expanded sub-project works of the project's work order, in order.
void CollectShownSubProjects(const CBaseProject& project, std::vector<const CBaseProject*>& out);

template <class Fn>
void ForEachShownProject(const CBaseProject& project, Fn&& fn)
{
    // Explicit stack: sub-projects nest without limit in a file.
    std::vector<const CBaseProject*> stack{&project};
    std::vector<const CBaseProject*> children;
    while (!stack.empty()) {
        const CBaseProject* current = stack.back();
        stack.pop_back();
        fn(const_cast<CBaseProject&>(*current));
        children.clear();
        CollectShownSubProjects(*current, children);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

} // namespace NetworkSupport
