/*
 * Classifies a work by overwriting one result through successive tests, so their order matters: a
 * plain milestone owned by another project starts as BAR_CLASS_MILESTONE and ends as
 * BAR_CLASS_CHILD_WORK.
 */
#include "charts/BarClass.h"

#include "model/ChildProject.h"
#include "model/Work.h"

int GetBarClass(const CWork& work, const CBaseProject* pViewProject)
{
    int nClass = BAR_CLASS_NORMAL;
    if (work.m_nType == CWork::typeAuxiliary)
        nClass = BAR_CLASS_AUXILIARY;
    else if (work.m_nType == CWork::typeMilestone)
        nClass = BAR_CLASS_MILESTONE;
    if (work.GetOwnerProject() != pViewProject)
        nClass = BAR_CLASS_CHILD_WORK;
    if (work.IsKindOf(RUNTIME_CLASS(CChildProject)))
        nClass = BAR_CLASS_CHILD_PROJECT;
    return nClass;
}
