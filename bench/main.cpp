#include <benchmark/benchmark.h>

// One program for all benchmark files in this folder.
BENCHMARK_MAIN();
