#pragma once
// The generated project the edit and layout benchmarks work on.

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/ProjectShape.h"
#include "model/VelkoryProject.h"
#include "platform/core/WinTypes.h"

class CLine;
class CWork;

// Gives work number i (from 0) one or two predecessors among the thirty
// works before it, now and then SS or FF with a lag of up to two days;
// workAt(k) is work number k. Only the work's own list gets the relations:
// the caller mirrors them.
void AddRandomPredecessors(CWork& work, int i, std::mt19937& random, const std::function<CWork*(int)>& workAt);

// Works "1".."n" of a shape (bench/ProjectShape.h; sparse unless asked),
// entered the way the work insertion enters them: the mirrored relations,
// the work's own arrow, the local regeneration around its relations and a
// row left of its end. The whole project is scheduled and laid out once at
// the end.
class GeneratedProject {
public:
    explicit GeneratedProject(int works, ProjectShape shape = ProjectShape::sparse);
    // A generated project of that many works opened again from what Save
    // wrote, its works map set up again as the generator filled it, and
    // finished the way the generator finishes one (the next work code, the
    // work order, the schedule and the recalculation with its snapshot);
    // beforeFinish, when given, runs on the project read just before that.
    GeneratedProject(int works, const std::vector<BYTE>& saved,
                     const std::function<void(CVelkoryject&)>& beforeFinish = {});

    CWork* Work(int i);
    CLine* Arrow(int i);
    // The codes of every work in the project.
    std::set<std::string> Codes() const;
    // Every undo snapshot but the newest.
    void DropSnapshots();
    // The project as its record in a file holds it.
    std::vector<BYTE> Save();

    CVelkoryject project;
    // A work far from both ends, with neighbours on both sides.
    const int middle;

private:
    void Enter(int i, const ShapeWork& shape);
    // The steps that end a generation, on the entered works.
    void Finish(int works);
};
