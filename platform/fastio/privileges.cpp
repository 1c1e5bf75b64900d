/*
 * Drops what a set-ID start or file capabilities added to the process: the ids first, then the
 * capabilities, and the second step runs only if the first succeeded. Each step returns early when
 * there is nothing to give up, and otherwise makes the change and reads the result back from the
 * kernel. The caller's string is written only on failure.
 */
#include "platform/fastio/privileges.h"

#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fastio {
namespace {

constexpr uid_t ROOT = 0;

// Reads errno, so call it straight after the failing call, before anything else can overwrite it.
bool failed(std::string* failure, const char* step)
{
    *failure = std::string(step) + ": " + std::strerror(errno);
    return false;
}

bool give_up_ids(std::string* failure)
{
    uid_t ruid = 0, euid = 0, suid = 0;
    gid_t rgid = 0, egid = 0, sgid = 0;
    getresuid(&ruid, &euid, &suid);
    getresgid(&rgid, &egid, &sgid);
    // A set-user-ID root program started by user 1000 has ruid 1000 and euid and suid 0, so it
    // counts as raised; under sudo all three are 0 and nothing changes.
    const bool raised_uid = euid != ruid || suid != ruid;
    const bool raised_gid = egid != rgid || sgid != rgid;
    if (!raised_uid && !raised_gid)
        return true;
    // Root's supplementary groups must go while there is still the right to
    // change them; afterwards only the group ids are left.
    if (euid == ROOT && setgroups(1, &rgid) != 0)
        return failed(failure, "setgroups");
    if (raised_gid && setresgid(rgid, rgid, rgid) != 0)
        return failed(failure, "setresgid");
    if (raised_uid && setresuid(ruid, ruid, ruid) != 0)
        return failed(failure, "setresuid");

    uid_t now_ruid = 0, now_euid = 0, now_suid = 0;
    gid_t now_rgid = 0, now_egid = 0, now_sgid = 0;
    getresuid(&now_ruid, &now_euid, &now_suid);
    getresgid(&now_rgid, &now_egid, &now_sgid);
    // The saved ids count as well: one left at its old value would let the process switch back.
    if (now_euid != ruid || now_suid != ruid || now_egid != rgid || now_sgid != rgid) {
        *failure = "the ids did not change";
        return false;
    }
    return true;
}

bool any_capability(const __user_cap_data_struct* sets)
{
    // Version 3 splits each 64-bit capability set over two 32-bit words, so both must be zero.
    for (unsigned i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
        if (sets[i].effective != 0 || sets[i].permitted != 0 || sets[i].inheritable != 0)
            return true;
    return false;
}

bool read_capabilities(__user_cap_data_struct* sets)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, sets) == 0;
}

// A program given file capabilities keeps them after exec without being
// root; they go as well. Clearing the permitted set clears the ambient one.
bool give_up_capabilities(std::string* failure)
{
    // Runs after the ids have changed, so a real id of 0 here means root started the program.
    if (getuid() == ROOT)
        return true;
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (!read_capabilities(sets))
        return failed(failure, "capget");
    if (!any_capability(sets))
        return true;
    // Pid 0 names the calling thread; threads it starts later inherit the emptied sets.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, none) != 0)
        return failed(failure, "capset");
    if (!read_capabilities(sets) || any_capability(sets)) {
        *failure = "the capabilities did not change";
        return false;
    }
    return true;
}

}  // namespace

bool give_up_raised_privileges(std::string* failure)
{
    return give_up_ids(failure) && give_up_capabilities(failure);
}

}  // namespace fastio
