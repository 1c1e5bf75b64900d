/*
 * Gathers log lines in one buffer for the whole process, under a mutex, and appends them to the
 * log file. log_event() writes out what is pending at once, while log_register() leaves its line
 * in memory until an event comes or the buffer has reached FLUSH_BYTES. The current run of equal
 * register lines and the counts past the budget stay outside the buffer, so an event ends both
 * before it adds its own line.
 */
#include "tests/hardware/device/request_log.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "tests/hardware/device/real_calls.h"

namespace emulated {
namespace {

constexpr const char* LOG_VARIABLE = "EMULATED_PARPORT_LOG";
constexpr const char* DETAIL_VARIABLE = "EMULATED_PARPORT_DETAIL";
constexpr unsigned long DEFAULT_DETAIL = 20000;
constexpr std::size_t FLUSH_BYTES = 64 * 1024;
constexpr mode_t LOG_MODE = 0666;
constexpr int DECIMAL = 10;

struct Log {
    std::mutex lock;
    int fd = -1;
    bool opened = false;
    std::string pending;  // written out at the next event or when it grows
    unsigned long detail_left = DEFAULT_DETAIL;

    // The run of identical register lines being counted.
    std::string run_line;
    unsigned long run_count = 0;

    // Register requests past the detail budget, by name.
    std::map<std::string, unsigned long> uncounted;
    unsigned long uncounted_total = 0;

    void open_file()
    {
        // Set before the attempt, so a missing or failing path is tried once and fd then stays -1.
        opened = true;
        const char* path = std::getenv(LOG_VARIABLE);
        if (path != nullptr && *path != '\0')
            fd = EMULATED_REAL(open)(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, LOG_MODE);
        if (const char* detail = std::getenv(DETAIL_VARIABLE))
            detail_left = std::strtoul(detail, nullptr, DECIMAL);
    }

    void end_run()
    {
        // A count of 0 means no run is open; run_line may still hold old text then.
        if (run_count == 0)
            return;
        pending += run_line;
        if (run_count > 1)
            pending += " (x" + std::to_string(run_count) + ")";
        pending += '\n';
        run_count = 0;
    }

    void end_uncounted()
    {
        if (uncounted_total == 0)
            return;
        pending += "... " + std::to_string(uncounted_total) + " more register requests:";
        const char* separator = " ";
        for (const auto& [name, count] : uncounted) {
            pending += separator + name + " " + std::to_string(count);
            separator = ", ";
        }
        pending += '\n';
        uncounted.clear();
        uncounted_total = 0;
    }

    void flush()
    {
        // The buffer is emptied even when no file is open, so a program run without a log does not
        // pile up lines in memory.
        if (fd >= 0 && !pending.empty())
            (void)!write(fd, pending.data(), pending.size());
        pending.clear();
    }
};

Log& log()
{
    // Never destroyed: programs make requests from their own static
    // destructors, which may run after this library's.
    static Log* const instance = [] {
        auto* made = new Log;
        // A forked child must not write its parent's lines a second time.
        pthread_atfork(nullptr, nullptr, [] {
            // The child keeps the open descriptor and goes on appending to the same log; what it
            // drops here is still held by the parent, which writes it.
            log().pending.clear();
            log().run_count = 0;
            log().uncounted.clear();
            log().uncounted_total = 0;
        });
        return made;
    }();
    return *instance;
}

}  // namespace

void log_event(std::string_view line)
{
    Log& l = log();
    std::lock_guard<std::mutex> hold(l.lock);
    if (!l.opened)
        l.open_file();
    l.end_run();
    l.end_uncounted();
    l.pending.append(line);
    l.pending += '\n';
    l.flush();
}

void log_register(const char* request, bool read, unsigned value)
{
    Log& l = log();
    std::lock_guard<std::mutex> hold(l.lock);
    if (!l.opened)
        l.open_file();
    char line[64];
    std::snprintf(line, sizeof line, read ? "%s -> 0x%02x" : "%s 0x%02x", request, value);
    // A repeat costs no budget: twelve equal PPRSTATUS answers take one from detail_left and
    // become one line ending in "(x12)".
    if (l.run_count != 0 && l.run_line == line) {
        ++l.run_count;
        return;
    }
    // The run has to be ended before the budget is looked at, so that the last detailed line
    // stands ahead of the counts that follow it.
    l.end_run();
    if (l.detail_left == 0) {
        ++l.uncounted[request];
        ++l.uncounted_total;
        return;
    }
    --l.detail_left;
    l.run_line = line;
    l.run_count = 1;
    if (l.pending.size() >= FLUSH_BYTES)
        l.flush();
}

}  // namespace emulated
