// Window classes: what WinRegisterClass stored for a class name.
#pragma once

#include "platform/pm/pmwin.h"

namespace pm_host {

struct WindowClass {
    PFNWP proc;
    ULONG style;
    ULONG window_words;  // count of pointer-sized words
};

// The registered class, or nullptr.
const WindowClass* find_window_class(PCSZ name);

}  // namespace pm_host
