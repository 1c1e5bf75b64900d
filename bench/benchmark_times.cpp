/*
 * Runs Google Benchmark with a reporter that stores results, then reduces each benchmark's
 * repetitions to one number. The library calls ReportRuns as results come in, which files them by
 * benchmark name; run_registered_benchmarks takes the medians once the run is over.
 */
#include "bench/benchmark_times.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {
namespace {

// Keeps each repetition's time per iteration; prints nothing.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    // True lets the library go on to run the benchmarks.
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Aggregates such as the mean are reported too and would distort the median.
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (run.error_occurred) {
                std::fprintf(stderr, "bench: %s: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
                std::exit(1);
            }
            // The accumulated time covers all iterations: 0.2 s over 1000 of them gives 0.0002 s.
            seconds[run.run_name.function_name].push_back(run.real_accumulated_time /
                                                  double(run.iterations));
        }
    }

    std::map<std::string, std::vector<double>> seconds;
};

// Sorts its own copy; values must not be empty. {1, 2, 4, 9} gives (2 + 4) / 2 = 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

BenchmarkTimes run_registered_benchmarks(int* argc, char** argv)
{
    // Repetitions of different benchmarks take turns, so that two compared
    // with each other meet the same moments of the machine.
    std::vector<char*> args(argv, argv + *argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // args keeps a pointer into interleave, which must therefore outlive the parsing.
    args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    BenchmarkTimes times;
    for (const auto& [name, repetitions] : reporter.seconds)
        times[name] = median(repetitions);
    return times;
}

}  // namespace bench
