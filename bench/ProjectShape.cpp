/*
 * Generates a repeatable list of works with durations and predecessor links, and can write that
 * list out as project description text. MakeShape picks one of two generators; DescribeShape calls
 * it and turns work numbers counted from 0 into codes counted from 1. The random engine is seeded
 * from the work count and reduced by plain remainders, so a shape and size give the same list on
 * every run. Links point only to lower-numbered works, so the relations cannot form a cycle.
 */
#include "bench/ProjectShape.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace {

bool Listed(const ShapeWork& work, int predecessor)
{
    for (const ShapeRelation& relation : work.predecessors) {
        if (relation.predecessor == predecessor)
            return true;
    }
    return false;
}

// Draws the random numbers in the order the sparse project's generator
// always has (duration, count, then per link the work and perhaps its type
// and lag), so the generated projects stay what they were.
std::vector<ShapeWork> SparseShape(int works)
{
    std::mt19937 random(static_cast<unsigned>(works));
    std::vector<ShapeWork> shape(static_cast<size_t>(std::max(works, 0)));
    for (int i = 0; i < works; ++i) {
        ShapeWork& work = shape[static_cast<size_t>(i)];
        work.days = 1 + static_cast<int>(random() % 10);
        const int links = i == 0 ? 0 : 1 + static_cast<int>(random() % 2);
        for (int k = 0; k < links; ++k) {
            // For i = 5 the remainder is 0 to 4, giving predecessors 4 down to 0. Work 0 gets no
            // links, which also keeps the divisor above zero.
            const int predecessor = i - 1 - static_cast<int>(random() % static_cast<unsigned>(std::min(i, 30)));
            // A repeat is dropped before its type and lag are drawn, so it uses up just one random
            // number.
            if (Listed(work, predecessor))
                continue;
            ShapeRelation relation{predecessor, 0, 0};
            if (random() % 8 == 0) {
                relation.type = random() % 2 == 0 ? 3 : 1;
                relation.lagDays = static_cast<int>(random() % 3);
            }
            work.predecessors.push_back(relation);
        }
    }
    return shape;
}

std::vector<ShapeWork> DenseShape(int works)
{
    std::mt19937 random(static_cast<unsigned>(works) ^ 0x5eedu);
    std::vector<ShapeWork> shape(static_cast<size_t>(std::max(works, 0)));
    for (int i = 0; i < works; ++i) {
        ShapeWork& work = shape[static_cast<size_t>(i)];
        work.days = 1 + static_cast<int>(random() % 10);
        for (int k = 0; k < 2 && i > 0; ++k) {
            const int predecessor = i - 1 - static_cast<int>(random() % static_cast<unsigned>(std::min(i, 200)));
            const int type = random() % 5 == 0 ? 3 : 0;
            const int lag = static_cast<int>(random() % 4);
            // Type and lag are already drawn here, so a repeat uses up as many numbers as a kept
            // link. Work 1 draws predecessor 0 twice and keeps the first relation.
            if (!Listed(work, predecessor))
                work.predecessors.push_back(ShapeRelation{predecessor, type, lag});
        }
    }
    return shape;
}

} // namespace

std::vector<ShapeWork> MakeShape(ProjectShape shape, int works)
{
    return shape == ProjectShape::dense ? DenseShape(works) : SparseShape(works);
}

bool RestsOnWeekends(ProjectShape shape)
{
    return shape == ProjectShape::dense;
}

std::string DescribeShape(ProjectShape shape, int works)
{
    static const char* const kTypes[] = {"FS", "FF", "SF", "SS"};
    const std::vector<ShapeWork> list = MakeShape(shape, works);
    std::ostringstream out;
    out << "# " << ShapeName(shape) << " shape, " << works << " works\n";
    out << "project start=2024-01-01 unit=day name=" << ShapeName(shape) << "\n";
    out << "calendar 1" << (RestsOnWeekends(shape) ? " rest=sat,sun" : "") << "\n";
    for (size_t i = 0; i < list.size(); ++i)
        out << "work " << i + 1 << " dur=" << list[i].days << "\n";
    for (size_t i = 0; i < list.size(); ++i) {
        // Predecessor 0 of work 4 with type 3 and lag 2 becomes "rel 1 5 type=SS lag=2"; the mask
        // keeps the index inside the four names.
        for (const ShapeRelation& relation : list[i].predecessors)
            out << "rel " << relation.predecessor + 1 << " " << i + 1 << " type=" << kTypes[relation.type & 3]
                << " lag=" << relation.lagDays << "\n";
    }
    return out.str();
}

const char* ShapeName(ProjectShape shape)
{
    return shape == ProjectShape::dense ? "dense" : "sparse";
}
