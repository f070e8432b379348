#pragma once
// The two shapes of generated project the benchmarks measure, as plain
// lists: which works each work follows, how and how long each work takes.
//  - sparse: one or two predecessors among the thirty works before, now and
//    then SS or FF with a lag of up to two days; every day works;
//  - dense: two predecessors among the two hundred works before, 80 % FS and
//    20 % SS, lags of 0 to 3 days, a five-day week.
// Works are numbered from 0 and their codes are "1".."n".

#include <string>
#include <vector>

enum class ProjectShape { sparse, dense };

struct ShapeRelation {
    int predecessor; // number of the predecessor work
    int type;        // 0 FS, 1 FF, 2 SF, 3 SS
    int lagDays;
};

struct ShapeWork {
    int days;
    std::vector<ShapeRelation> predecessors;
};

// The same works and relations every time for a shape and size.
std::vector<ShapeWork> MakeShape(ProjectShape shape, int works);

// Whether the shape's calendar "1" rests on Saturdays and Sundays.
bool RestsOnWeekends(ProjectShape shape);

// The shape as a prjtool description (works in order, then the relations
// in the order each work lists its predecessors), starting 2024-01-01.
std::string DescribeShape(ProjectShape shape, int works);

const char* ShapeName(ProjectShape shape);
