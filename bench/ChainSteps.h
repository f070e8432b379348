#pragma once
// The recalculation chain an edit ends with, step by step: each step's mean
// time in milliseconds as a counter of the benchmark, in the order the
// recalculation runs them.

#include <benchmark/benchmark.h>

class GeneratedProject;

void TimeChainSteps(benchmark::State& state, GeneratedProject& generated);
