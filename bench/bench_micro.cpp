// Small Google Benchmark cases of the hot routines.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
