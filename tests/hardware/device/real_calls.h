// The C library's own definitions of the calls the emulated device takes
// over, found behind this library in the search order.
#pragma once

#include <dlfcn.h>

namespace emulated {

template <class Function>
Function next_definition(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The definition of `name` that this library's own one hides, looked up once.
#define EMULATED_REAL(name) \
    ([] { static const auto f = ::emulated::next_definition<decltype(&::name)>(#name); return f; }())

}  // namespace emulated
