/*
 * Looks up settings through the main project at the root of the tree, and changes a project's
 * network by appending a work's arrow with its nodes or by flagging elements deleted. Both kinds
 * of change rely on an element's id being its index in the project's array. The free-row scan
 * visits the project and its expanded sub-projects, which the tree walk gathers one level at a
 * time through the collecting function.
 */
#include "engine/NetworkSupport.h"

#include "model/ArrowSetting.h"
#include "model/ChildProject.h"
#include "model/VelkoryProject.h"
#include "model/WorkLine.h"

namespace NetworkSupport {

CVelkoryject* RootOf(const CBaseProject& project)
{
    CBaseProject* root = project.GetRootProject();
    // Without a root above it, a main project counts as its own root; the cast drops const because
    // callers get a writable pointer.
    if (root == nullptr && project.IsKindOf(RUNTIME_CLASS(CVelkoryject)))
        root = const_cast<CBaseProject*>(&project);
    if (root == nullptr || !root->IsKindOf(RUNTIME_CLASS(CVelkoryject)))
        return nullptr;
    return static_cast<CVelkoryject*>(root);
}

int LayerSpacingOf(const CBaseProject& project)
{
    if (const CVelkoryject* root = RootOf(project))
        return root->m_planSetting.m_arrowSetting.GetLayerSpacing();
    static const int defaultSpacing = CArrowSetting().GetLayerSpacing();
    return defaultSpacing;
}

void MarkDeleted(CNode* node)
{
    node->m_bDeleted = 1;
    CBaseProject* project = node->m_pProject;
    const int id = node->m_nId;
    // The range test has to come before GetAt, and comparing the pointer keeps out an element
    // whose id merely matches another one's position.
    if (project != nullptr && id >= 0 && id < project->m_arrNodes.GetSize() && project->m_arrNodes.GetAt(id) == node)
        project->m_networkDeletions.NodeFlagged(id);
}

void MarkDeleted(CLine* line)
{
    line->m_bDeleted = 1;
    CBaseProject* project = line->m_pProject;
    const int id = line->m_nId;
    if (project != nullptr && id >= 0 && id < project->m_arrLines.GetSize() && project->m_arrLines.GetAt(id) == line)
        project->m_networkDeletions.LineFlagged(id);
}

CWorkLine* AddWorkArrow(CBaseProject& project, CWork* pWork)
{
    auto* from = new CNode;
    from->m_pProject = &project;
    // Taking the size before Add makes the id equal the index: with 10 nodes present, from gets 10
    // and to gets 11.
    from->m_nId = static_cast<int>(project.m_arrNodes.GetSize());
    project.m_arrNodes.Add(from);
    auto* to = new CNode;
    to->m_pProject = &project;
    to->m_nId = static_cast<int>(project.m_arrNodes.GetSize());
    project.m_arrNodes.Add(to);
    auto* arrow = new CWorkLine;
    arrow->m_pProject = &project;
    arrow->m_nId = static_cast<int>(project.m_arrLines.GetSize());
    arrow->m_strWorkCode = pWork->m_strCode;
    project.m_arrLines.Add(arrow);
    from->AddOutLine(arrow);
    to->AddInLine(arrow);
    pWork->m_nLineIndex = arrow->m_nId;
    return arrow;
}

BOOL StaggerOf(const CBaseProject& project)
{
    if (const CVelkoryject* root = RootOf(project))
        return root->m_planSetting.m_arrowSetting.GetStaggerNodes();
    return FALSE;
}

int ScanFreeYLeftOf(const CBaseProject& project, int x)
{
    bool any = false;
    int largest = 0;
    ForEachShownProject(project, [&](const CBaseProject& shown) {
        for (INT_PTR i = 0; i < shown.m_arrNodes.GetSize(); ++i) {
            const CNode* node = shown.m_arrNodes.GetAt(i);
            // The flag admits the first counted node whatever its y; against the starting 0 alone,
            // a y of -1 would never be taken.
            if (Counts(node) && node->m_nX <= x && (!any || node->m_nY > largest)) {
                largest = node->m_nY;
                any = true;
            }
        }
        for (INT_PTR i = 0; i < shown.m_arrLines.GetSize(); ++i) {
            const CLine* line = shown.m_arrLines.GetAt(i);
            // The arrow's own y first: most arrows lie no lower than the
            // largest y found so far, and their from node is not looked at.
            if (Counts(line) && (!any || line->m_nY > largest) && line->m_pFromNode != nullptr &&
                line->m_pFromNode->m_nX <= x) {
                largest = line->m_nY;
                any = true;
            }
        }
    });
    // Nothing to the left: the first row below row 0.
    return LayerSpacingOf(project) + (any ? largest : 0);
}

void CollectShownSubProjects(const CBaseProject& project, std::vector<const CBaseProject*>& out)
{
    // Appends to out without clearing it and looks one level down only; ForEachShownProject
    // empties the vector and calls again for each project it visits.
    for (INT_PTR i = 0; i < project.m_arrWorkOrder.GetSize(); ++i) {
        const CWork* work = project.m_arrWorkOrder.GetAt(i);
        // The kind test is what makes the static_cast below valid.
        if (work == nullptr || !work->IsKindOf(RUNTIME_CLASS(CChildProject)))
            continue;
        const auto* child = static_cast<const CChildProject*>(work);
        if (child->IsExpanded())
            out.push_back(child->GetSubProject());
    }
}

} // namespace NetworkSupport
