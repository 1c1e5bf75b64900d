/*
 * Reads the simulated camera's log back after a run and turns the protocol lines in it into one
 * non-fatal test failure.
 */
#include "tests/e2e/protocol_check.h"

#include <gtest/gtest.h>

#include "sim/event_log.h"
#include "tests/support/text_lines.h"

namespace e2e {

namespace {

// Enough of them to see the pattern; the count says how many there were.
constexpr int LINES_SHOWN = 20;

}  // namespace

std::string sim_log_setting(const std::filesystem::path& log)
{
    return ",log=" + log.string();
}

std::string protocol_lines(const std::filesystem::path& log)
{
    std::string found;
    for (const std::string& line : text_lines::lines_starting(text_lines::file_lines(log), sim::PROTOCOL_LINE_START))
        found += line + "\n";
    return found;
}

void expect_no_protocol_errors(const std::filesystem::path& log)
{
    const std::string found = protocol_lines(log);
    if (found.empty())
        return;
    // Every line in found ends in a newline, so counting newlines counts errors. With 25 errors,
    // shown_end lands just past the 20th newline while count goes on to 25; with 5 it stays 0 and
    // the whole text is printed.
    std::size_t count = 0, shown_end = 0;
    for (std::size_t at = 0; (at = found.find('\n', at)) != std::string::npos; ++at)
        if (++count == LINES_SHOWN)
            shown_end = at + 1;
    ADD_FAILURE() << "the simulated camera counted " << count << " protocol errors (" << log.string()
                  << "):\n"
                  << (shown_end != 0 ? found.substr(0, shown_end) + "...\n" : found);
}

}  // namespace e2e
