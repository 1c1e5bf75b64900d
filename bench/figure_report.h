// The lines the benchmarks print for tools/bench, which gathers them into one
// table. Tab-separated, one per line on standard output:
//   FIGURE <name> <measured> <target> <ok|MISSED>
//   NOTE   <name> <value>              (measured beside the figures, no target)
#pragma once

#include <string>

namespace bench {

void report_figure(const std::string& name, const std::string& measured, const std::string& target,
                   bool met);
void report_note(const std::string& name, const std::string& value);

// value with this many digits after the point.
std::string fixed(double value, int decimals);

}  // namespace bench
