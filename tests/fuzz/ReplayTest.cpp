// Every corpus file and every saved finding runs through its target, so a
// fault once fixed stays fixed. Under the sanitizer build a fault shows as a
// report that ends the test program; the file being run is named first.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

#ifdef __SANITIZE_ADDRESS__
// A small input that makes the program allocate more than this is itself a
// fault (allocations must stay in proportion to the data); the fuzzers run
// with a limit of 1 GiB, the replayed files must stay far below it.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=100";
}
#endif

namespace fuzz {

void PrintTo(const Target& target, std::ostream* os)
{
    *os << target.name;
}

} // namespace fuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const std::string& target)
{
    std::vector<fs::path> files;
    const fs::path root = fs::path(VELKORY_SOURCE_DIR) / "tests" / "fuzz";
    for (const char* folder : {"corpus", "findings"}) {
        const fs::path dir = root / folder / target;
        if (!fs::is_directory(dir))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class ReplayTest : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(ReplayTest, EveryKeptInputRunsThrough)
{
    const fuzz::Target& target = GetParam();
    const std::vector<fs::path> files = InputsOf(target.name);
    // Every target keeps a seed corpus.
    EXPECT_FALSE(files.empty());
    for (const fs::path& file : files) {
        std::cerr << "replaying " << file.string() << '\n';
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target.run(data.data(), data.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplayTest, ::testing::ValuesIn(fuzz::AllTargets()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& info) { return std::string(info.param.name); });

} // namespace
