// The fuzzing driver: velkory_fuzz TARGET runs inputs through one target.
// Built with AFL++'s compiler (see README.md) it fuzzes in persistent mode,
// taking inputs from shared memory; otherwise, and with FILE arguments, it
// runs each file given once (for reproducing and minimising a finding).

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include <unistd.h> // AFL++'s shared-memory input macros call read()

#include "tests/fuzz/FuzzTargets.h"

#ifdef __AFL_FUZZ_TESTCASE_LEN
__AFL_FUZZ_INIT();
#endif

namespace {

int Usage()
{
    std::cerr << "usage: velkory_fuzz TARGET [FILE...]\ntargets:";
    for (const fuzz::Target& target : fuzz::AllTargets())
        std::cerr << ' ' << target.name;
    std::cerr << '\n';
    return 2;
}

int RunFiles(const fuzz::Target& target, int count, char** paths)
{
    for (int i = 0; i < count; ++i) {
        std::ifstream in(paths[i], std::ios::binary);
        if (!in) {
            std::cerr << "velkory_fuzz: cannot read " << paths[i] << '\n';
            return 1;
        }
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target.run(data.data(), data.size());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const fuzz::Target* target = fuzz::FindTarget(argv[1]);
    if (target == nullptr)
        return Usage();
    if (argc > 2)
        return RunFiles(*target, argc - 2, argv + 2);
#ifdef __AFL_FUZZ_TESTCASE_LEN
    __AFL_INIT();
    const unsigned char* buffer = __AFL_FUZZ_TESTCASE_BUF;
    while (__AFL_LOOP(1000))
        target->run(buffer, static_cast<std::size_t>(__AFL_FUZZ_TESTCASE_LEN));
    return 0;
#else
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    target->run(data.data(), data.size());
    return 0;
#endif
}
