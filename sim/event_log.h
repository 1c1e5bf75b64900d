// The camera's log file: one line per reset, per command and per protocol
// violation, flushed as it is written so that a reader sees each event at
// once.
#pragma once

#include <cstdio>
#include <string>

namespace sim {

// How every protocol line of the log begins; what was wrong follows.
inline constexpr const char* PROTOCOL_LINE_START = "protocol ";

class EventLog {
public:
    // afresh begins the file anew; adding goes on after what it holds (a
    // camera that outlives the program keeps one log across programs).
    enum Start { afresh, adding };

    // An empty path keeps no log. A path that cannot be opened is reported
    // once on standard error and then ignored.
    explicit EventLog(const std::string& path, Start start = afresh);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void reset();                        // "reset"
    void command(int command, int parameter);  // "11 135"
    // "protocol " and what was wrong, formatted as by printf.
    void protocol(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::FILE* file_ = nullptr;
};

}  // namespace sim
