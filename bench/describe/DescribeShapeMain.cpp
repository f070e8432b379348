// velkory_describe_shape SHAPE WORKS: writes the generated project of that
// shape (sparse or dense) and size as a prjtool description on standard
// output, for timing `prjtool build` on the benchmarks' projects.

#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/ProjectShape.h"

int main(int argc, char** argv)
{
    const std::string shape = argc == 3 ? argv[1] : "";
    const int works = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((shape != "sparse" && shape != "dense") || works <= 0) {
        std::cerr << "usage: velkory_describe_shape sparse|dense WORKS\n";
        return 2;
    }
    std::cout << DescribeShape(shape == "dense" ? ProjectShape::dense : ProjectShape::sparse, works);
    return std::cout.good() ? 0 : 1;
}
