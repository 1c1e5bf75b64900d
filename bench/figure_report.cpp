/*
 * Prints each benchmark result as one tab-separated line, flushed at once so that a reader on a
 * pipe need not wait for exit.
 */
#include "bench/figure_report.h"

#include <cstdio>

namespace bench {

void report_figure(const std::string& name, const std::string& measured, const std::string& target,
                   bool met)
{
    std::printf("FIGURE\t%s\t%s\t%s\t%s\n", name.c_str(), measured.c_str(), target.c_str(),
                met ? "ok" : "MISSED");
    std::fflush(stdout);
}

void report_note(const std::string& name, const std::string& value)
{
    std::printf("NOTE\t%s\t%s\n", name.c_str(), value.c_str());
    std::fflush(stdout);
}

std::string fixed(double value, int decimals)
{
    char text[64];
    // Text beyond 63 characters is cut off; fixed(2.345, 1) gives "2.3".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace bench
