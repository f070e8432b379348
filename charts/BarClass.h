#pragma once
// The class of a work's bar, which picks its colour: by the work's type,
// then a work inside a shown sub-project (a project other than the view's),
// then a sub-project work itself, each later rule winning.

class CBaseProject;
class CWork;

enum BarClass {
    BAR_CLASS_NORMAL = 0,
    BAR_CLASS_AUXILIARY = 1,
    BAR_CLASS_MILESTONE = 2,
    BAR_CLASS_CHILD_PROJECT = 3,
    BAR_CLASS_CHILD_WORK = 4,
};

// A type outside the three known ones (a damaged file) draws as a normal
// work.
int GetBarClass(const CWork& work, const CBaseProject* pViewProject);
