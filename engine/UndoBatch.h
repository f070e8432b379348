#pragma once
// Many works entered as one change: while a batch is open on a main project,
// work insertions anywhere in its tree recalculate without taking an undo
// snapshot, and closing the batch takes the single snapshot of the whole
// batch. Used where a project is built in one go (the project builder,
// generated projects).

class CVelkoryject;

class CUndoBatch {
public:
    explicit CUndoBatch(CVelkoryject& project);
    ~CUndoBatch();
    CUndoBatch(const CUndoBatch&) = delete;
    CUndoBatch& operator=(const CUndoBatch&) = delete;

    // Whether a batch is open on the project (null: none is).
    static bool IsOpen(const CVelkoryject* pProject);

private:
    CVelkoryject& m_project;
};
