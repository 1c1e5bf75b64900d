#include "tests/pipewire/held_data_loop_stop.h"

#include <pipewire/log.h>
#include <pipewire/pipewire.h>
#include <spa/support/log.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <condition_variable>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include "tests/e2e/wait_until.h"

namespace pipewire_testing {
namespace {

// Where PipeWire's data loop says what it does, at the debug level: its
// thread as it starts (before it enters its loop), the stop as it is
// carried out.
constexpr const char* DATA_LOOP_FILE = "data-loop.c";
constexpr const char* DATA_THREAD_FUNCTION = "do_loop";
constexpr const char* STOP_FUNCTION = "do_stop";
constexpr const char* DEBUG_LEVEL = "4";
// A new data thread waits this long at most for a stop to come.
constexpr auto START_HOLD = std::chrono::seconds(1);
// Long enough for a thread to reach its wait on a loaded machine.
constexpr auto STOP_HOLD = std::chrono::seconds(5);

// The newest data thread, as it starts. It lives as long as the process:
// the process may end while a data thread is held.
struct DataThread {
    std::mutex mutex;
    std::condition_variable changed;
    pid_t id = 0;
    bool stop_seen = false;  // a stop was carried out on another thread
    bool let_go = false;     // it has gone on into its loop
};
DataThread& data_thread = *new DataThread;

bool ends_with(const char* text, const char* end)
{
    const std::size_t length = std::strlen(text);
    const std::size_t end_length = std::strlen(end);
    return length >= end_length && std::strcmp(text + length - end_length, end) == 0;
}

// Asleep; once let go, that is in epoll_wait: nothing else on its way
// there blocks.
bool sleeping(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    return name_end != std::string::npos && line.size() > name_end + 2 && line[name_end + 2] == 'S';
}

void hold_starting_data_thread()
{
    std::unique_lock lock(data_thread.mutex);
    if (data_thread.id == gettid())
        return;  // not its start
    data_thread.id = gettid();
    data_thread.stop_seen = data_thread.let_go = false;
    data_thread.changed.wait_for(lock, START_HOLD, [] { return data_thread.stop_seen; });
    data_thread.let_go = true;
}

void hold_stop_until_the_data_thread_sleeps()
{
    pid_t thread = 0;
    {
        const std::lock_guard lock(data_thread.mutex);
        if (data_thread.id == gettid())
            return;  // carried out on the data thread itself, as it should be
        data_thread.stop_seen = true;
        thread = data_thread.id;
    }
    data_thread.changed.notify_all();
    e2e::spin_until(
        [thread] {
            const std::lock_guard lock(data_thread.mutex);
            return thread != 0 && data_thread.let_go && sleeping(thread);
        },
        std::chrono::duration_cast<std::chrono::milliseconds>(STOP_HOLD));
}

void look_at(const char* file, const char* function)
{
    if (file == nullptr || function == nullptr || !ends_with(file, DATA_LOOP_FILE))
        return;
    if (std::strcmp(function, DATA_THREAD_FUNCTION) == 0)
        hold_starting_data_thread();
    else if (std::strcmp(function, STOP_FUNCTION) == 0)
        hold_stop_until_the_data_thread_sleeps();
}

// Warnings and errors still reach standard error, as they would without
// this logger.
void log_list(void*, spa_log_level level, const char* file, int line, const char* function, const char* format,
              va_list arguments)
{
    look_at(file, function);
    if (level <= SPA_LOG_LEVEL_WARN) {
        std::fprintf(stderr, "pipewire: %s:%d %s(): ", file, line, function);
        std::vfprintf(stderr, format, arguments);
        std::fputc('\n', stderr);
    }
}

void log_plain(void* object, spa_log_level level, const char* file, int line, const char* function,
               const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    log_list(object, level, file, line, function, format, arguments);
    va_end(arguments);
}

void log_topic_list(void* object, spa_log_level level, const spa_log_topic*, const char* file, int line,
                    const char* function, const char* format, va_list arguments)
{
    log_list(object, level, file, line, function, format, arguments);
}

void log_topic(void* object, spa_log_level level, const spa_log_topic*, const char* file, int line,
               const char* function, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    log_list(object, level, file, line, function, format, arguments);
    va_end(arguments);
}

void init_topic(void*, spa_log_topic*) {}

const spa_log_methods METHODS = {
    .version = SPA_VERSION_LOG_METHODS,
    .log = log_plain,
    .logv = log_list,
    .logt = log_topic,
    .logtv = log_topic_list,
    .topic_init = init_topic,
};

spa_log logger = {
    .iface = SPA_INTERFACE_INIT(SPA_TYPE_INTERFACE_Log, SPA_VERSION_LOG, &METHODS, nullptr),
    .level = SPA_LOG_LEVEL_DEBUG,
};

}  // namespace

void hold_data_loop_stops()
{
    pw_init(nullptr, nullptr);
    pw_log_set(&logger);
    pw_log_set_level(SPA_LOG_LEVEL_DEBUG);
    // A context takes its log level from the client configuration (none)
    // unless this is set.
    setenv(DEBUG_SETTING, DEBUG_LEVEL, 1);
}

}  // namespace pipewire_testing
