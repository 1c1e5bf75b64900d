/*
 * Keeps a table of presentation space handles, each standing for a window that existed when
 * WinGetPS was called.
 */
#include "platform/pm/presentation_space.h"

#include <memory>

#include "platform/base/handle_table.h"
#include "platform/pm/window.h"

namespace pm_host {
namespace {

struct PresentationSpace {
    HWND hwnd;
};

platform_base::HandleTable<PresentationSpace>& space_table()
{
    static platform_base::HandleTable<PresentationSpace> table;
    return table;
}

}  // namespace

bool presentation_space_exists(HPS hps)
{
    return space_table().find(hps) != nullptr;
}

}  // namespace pm_host

using namespace pm_host;

HPS WinGetPS(HWND hwnd)
{
    if (find_window(hwnd) == nullptr)
        return NULLHANDLE;
    // Each call adds a new entry, even for the same window, so every handle needs its own
    // WinReleasePS.
    return space_table().add(std::make_unique<PresentationSpace>(PresentationSpace{hwnd}));
}

BOOL WinReleasePS(HPS hps)
{
    return space_table().remove(hps) ? TRUE : FALSE;
}
