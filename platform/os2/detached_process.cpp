#include "platform/os2/detached_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sched.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

extern char** environ;

namespace {

constexpr const char* NO_INPUT = "/dev/null";
constexpr int STDIN = 0;

APIRET code_of(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
    case EAGAIN:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_OPEN_FAILED;
    }
}

constexpr int STATUS_BY_SIGNAL = 128;  // a shell's status for "ended by signal N"

// How the children that have ended ended, until asked.
std::mutex ended_lock;
std::map<pid_t, detached_end> ended_children;

// The child is ours until it ends; reaping it on a thread of its own keeps
// it from lingering as a zombie without touching the process's SIGCHLD.
void reap_when_done(pid_t pid, std::string program)
{
    std::thread([pid, program = std::move(program)] {
        int status = 0;
        pid_t reaped;
        while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (reaped != pid)
            return;
        const int ended = WIFEXITED(status) ? WEXITSTATUS(status) : STATUS_BY_SIGNAL + WTERMSIG(status);
        std::lock_guard<std::mutex> hold(ended_lock);
        ended_children[pid] = detached_end{ended, program};
    }).detach();
}

}  // namespace

APIRET start_detached_process(const std::vector<std::string>& argv, pid_t* pid)
{
    if (argv.empty() || argv[0].empty())
        return ERROR_INVALID_PARAMETER;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN, NO_INPUT, O_RDONLY, 0);

    // Its own session (no terminal signals from ours), no blocked signals and
    // the default action for every signal, whatever this process set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // At the usual class, whatever ours is: the viewer's threads run at
    // idle-time class, where a busy machine would starve the user's editor.
    sched_param usual{};
    posix_spawnattr_setschedpolicy(&attributes, SCHED_OTHER);
    posix_spawnattr_setschedparam(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSCHEDULER);

    pid_t child = 0;
    int failed = posix_spawnp(&child, args[0], &files, &attributes, args.data(), environ);
    if (failed == EPERM) {
        // Leaving the idle-time class may need a right the user lacks; then
        // the editor runs at ours.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        failed = posix_spawnp(&child, args[0], &files, &attributes, args.data(), environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0)
        return code_of(failed);
    reap_when_done(child, argv[0]);
    *pid = child;
    return NO_ERROR;
}

bool detached_process_ended(pid_t pid, detached_end* end)
{
    std::lock_guard<std::mutex> hold(ended_lock);
    const auto found = ended_children.find(pid);
    if (found == ended_children.end())
        return false;
    *end = found->second;
    ended_children.erase(found);
    return true;
}
