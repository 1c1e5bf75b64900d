#include "platform/pm/window_class.h"

#include <map>
#include <mutex>
#include <string>

namespace pm_host {
namespace {

// Each window word is counted as 4 bytes, as the program counts them.
constexpr ULONG WINDOW_WORD_BYTES = 4;

struct ClassRegistry {
    std::mutex mutex;
    std::map<std::string, WindowClass> classes;
};

ClassRegistry& registry()
{
    static ClassRegistry r;
    return r;
}

}  // namespace

const WindowClass* find_window_class(PCSZ name)
{
    if (name == nullptr)
        return nullptr;
    ClassRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.classes.find(name);
    return it != r.classes.end() ? &it->second : nullptr;
}

}  // namespace pm_host

using namespace pm_host;

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData)
{
    if (pszClassName == nullptr || pfnWndProc == nullptr)
        return FALSE;
    ClassRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a name again replaces the class, as PM does.
    r.classes[pszClassName] = WindowClass{
        pfnWndProc, flStyle, (cbWindowData + WINDOW_WORD_BYTES - 1) / WINDOW_WORD_BYTES};
    return TRUE;
}
