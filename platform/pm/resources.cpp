// The resource registry: the tables the program file registers, searched
// by type and identifier.
#include "platform/pm/resources.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct ResourceRegistry {
    std::mutex mutex;
    std::vector<std::pair<const RESOURCE_ENTRY*, std::size_t>> tables;
};

// Built on first use: registrations run during static initialisation, in
// no particular order.
ResourceRegistry& registry()
{
    static ResourceRegistry r;
    return r;
}

}  // namespace

RESOURCE_REGISTRATION::RESOURCE_REGISTRATION(const RESOURCE_ENTRY* entries, std::size_t count)
{
    ResourceRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.tables.emplace_back(entries, count);
}

const void* WinQueryResource(HMODULE hmod, ULONG type, ULONG id)
{
    // Only the program file's own resources exist.
    if (hmod != NULLHANDLE)
        return nullptr;
    ResourceRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& [entries, count] : r.tables) {
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].type == type && entries[i].id == id)
                return entries[i].data;
        }
    }
    return nullptr;
}
