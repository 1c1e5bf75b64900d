// Writing the camera's log file.
#include "sim/event_log.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace sim {

EventLog::EventLog(const std::string& path, Start start)
{
    if (path.empty())
        return;
    // Each line is written whole with one flush, so programs adding to the
    // same log one after the other never mix their lines.
    file_ = std::fopen(path.c_str(), start == adding ? "a" : "w");
    if (!file_)
        std::fprintf(stderr, "sim: cannot write the log %s: %s\n", path.c_str(), std::strerror(errno));
}

EventLog::~EventLog()
{
    if (file_)
        std::fclose(file_);
}

void EventLog::reset()
{
    if (!file_)
        return;
    std::fputs("reset\n", file_);
    std::fflush(file_);
}

void EventLog::command(int command, int parameter)
{
    if (!file_)
        return;
    std::fprintf(file_, "%d %d\n", command, parameter);
    std::fflush(file_);
}

void EventLog::protocol(const char* format, ...)
{
    if (!file_)
        return;
    std::fputs(PROTOCOL_LINE_START, file_);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file_, format, arguments);
    va_end(arguments);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace sim
