// Google Benchmark behind the timed figures: runs the registered benchmarks
// without its own console table and gives each benchmark's time per
// iteration, the median over its repetitions, so that a burst of load from
// elsewhere on the machine moves one repetition and not the figure. The
// repetitions of all the benchmarks are interleaved.
#pragma once

#include <map>
#include <string>

namespace bench {

constexpr int REPETITIONS = 5;

// benchmark name -> seconds per iteration.
using BenchmarkTimes = std::map<std::string, double>;

// Runs what is registered (command-line flags of Google Benchmark apply).
// Ends the process if a benchmark reported an error.
BenchmarkTimes run_registered_benchmarks(int* argc, char** argv);

}  // namespace bench
