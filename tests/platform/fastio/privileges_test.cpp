#include <gtest/gtest.h>

#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "platform/os2/doscalls.h"
#include "tests/hooks/fastio_test_hooks.h"
#include "tests/platform/fastio/driver_client.h"
#include "tests/platform/os2/child_process.h"

namespace {

using namespace fastio_testing;
using os2_testing::NOBODY;

bool has_capabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, sets) != 0)
        return true;
    for (const auto& set : sets)
        if (set.effective != 0 || set.permitted != 0 || set.inheritable != 0)
            return true;
    return false;
}

bool uids_are(uid_t expected)
{
    uid_t r = 0, e = 0, s = 0;
    getresuid(&r, &e, &s);
    return r == expected && e == expected && s == expected;
}

bool gids_are(gid_t expected)
{
    gid_t r = 0, e = 0, s = 0;
    getresgid(&r, &e, &s);
    return r == expected && e == expected && s == expected;
}

bool groups_are_only(gid_t expected)
{
    gid_t groups[64];
    const int count = getgroups(64, groups);
    return count == 1 && groups[0] == expected;
}

// How a process may have been started with more rights than its user's, and
// what must be left once the driver has handed out its gate.
struct start_case {
    const char* name;
    std::function<bool()> raise;  // run as root in the child, before the driver is opened
    std::function<bool()> after;
};

// The child: raise, open (ids still raised), request the gate (now dropped),
// and the gate still works. Exit codes name the step that went wrong.
int run_case(const start_case& c)
{
    return os2_testing::run_in_child([&] {
        if (!c.raise())
            return 10;
        fastio_test::reset_driver();
        fastio_test::set_setting("sim,bidir=0,pace=fast");
        const uid_t euid_before = geteuid();
        HFILE driver = 0;
        ULONG action = 0;
        if (DosOpen(FASTIO_DEVICE_NAME, &driver, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                    OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE, nullptr) != NO_ERROR)
            return 11;
        if (geteuid() != euid_before)
            return 12;  // given up too early: setting up the ports may need the rights
        USHORT selector = 0;
        ULONG length = 0;
        if (DosDevIOCtl(driver, FASTIO_IOCTL_CATEGORY, FASTIO_IOCTL_GET_GATE, nullptr, 0, nullptr, &selector,
                        sizeof selector, &length) != NO_ERROR)
            return 13;
        DosClose(driver);
        if (!c.after())
            return 14;
        const FARPTR48 gate{0, selector};
        write_port(gate, DATA, 0x3C);
        return read_port(gate, DATA) == 0x3C ? 0 : 15;
    });
}

TEST(Privileges, RaisedRightsAreGivenUpOnceTheGateIsHandedOut)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to start children with raised ids";
    const start_case cases[] = {
        {"set-user-ID root",
         [] { return setresuid(NOBODY, 0, 0) == 0; },
         [] { return uids_are(NOBODY) && !has_capabilities(); }},
        {"set-group-ID, started by root",
         [] { return setresgid(NOBODY, 0, 0) == 0; },
         [] { return gids_are(NOBODY) && groups_are_only(NOBODY) && uids_are(0); }},
        {"set-user-ID and set-group-ID root",
         [] { return setresgid(NOBODY, 0, 0) == 0 && setresuid(NOBODY, 0, 0) == 0; },
         [] { return uids_are(NOBODY) && gids_are(NOBODY) && groups_are_only(NOBODY) && !has_capabilities(); }},
        {"file capabilities without root",
         [] {
             return prctl(PR_SET_KEEPCAPS, 1) == 0 && setresuid(NOBODY, NOBODY, NOBODY) == 0 && has_capabilities();
         },
         [] { return uids_are(NOBODY) && !has_capabilities(); }},
        {"root itself", [] { return true; }, [] { return uids_are(0) && has_capabilities(); }},
    };
    for (const start_case& c : cases)
        EXPECT_EQ(run_case(c), 0)
            << c.name << " (10: could not raise, 11: open failed, 12: dropped at open, 13: request failed, "
            << "14: rights left over, 15: gate lost)";
}

}  // namespace
