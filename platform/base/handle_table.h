// Handles as small numbers into a table: a slot index in the low 16 bits and
// the slot's generation above it. A freed slot gets a new generation, so a
// stale handle never reaches the object that later takes its slot; lookups
// of unknown or stale handles give nullptr.
//
// Thread-safe: lookups may come from any thread. An object stays valid until
// remove() is called for it, which its owner does only when no other thread
// can still use it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform_base {

template <typename T>
class HandleTable {
public:
    using Handle = std::uintptr_t;

    // Generations start at 1, so no handle is below 0x10000: the small
    // values that name pseudo-windows (HWND_DESKTOP, HWND_TOP) stay free.
    Handle add(std::unique_ptr<T> object)
    {
        std::lock_guard lock(mutex_);
        std::size_t index = slots_.size();
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (index >= MAX_SLOTS)
                return 0;
            slots_.push_back(Slot{});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        return (static_cast<Handle>(slot.generation) << INDEX_BITS) | (index + 1);
    }

    T* find(Handle handle) const
    {
        std::lock_guard lock(mutex_);
        const Slot* slot = slot_of(handle);
        return slot != nullptr ? slot->object.get() : nullptr;
    }

    // Runs f(object) with the table locked, so that no remove() can run
    // meanwhile; for threads other than the owner's. False if stale.
    template <typename F>
    bool with(Handle handle, F&& f) const
    {
        std::lock_guard lock(mutex_);
        const Slot* slot = slot_of(handle);
        if (slot == nullptr)
            return false;
        f(*slot->object);
        return true;
    }

    // Takes the object out of the table; the handle goes stale at once.
    std::unique_ptr<T> remove(Handle handle)
    {
        std::lock_guard lock(mutex_);
        Slot* slot = const_cast<Slot*>(slot_of(handle));
        if (slot == nullptr)
            return nullptr;
        std::unique_ptr<T> object = std::move(slot->object);
        slot->generation = slot->generation == MAX_GENERATION ? 1 : slot->generation + 1;
        free_.push_back(static_cast<std::size_t>((handle & INDEX_MASK) - 1));
        return object;
    }

    // Handles of every object, in slot order.
    std::vector<Handle> handles() const
    {
        std::lock_guard lock(mutex_);
        std::vector<Handle> result;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].object)
                result.push_back((static_cast<Handle>(slots_[i].generation) << INDEX_BITS) | (i + 1));
        }
        return result;
    }

private:
    static constexpr unsigned INDEX_BITS = 16;
    static constexpr Handle INDEX_MASK = (Handle{1} << INDEX_BITS) - 1;
    static constexpr std::size_t MAX_SLOTS = INDEX_MASK - 1;
    static constexpr std::uint32_t MAX_GENERATION = 0x7FFF;

    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<T> object;
    };

    const Slot* slot_of(Handle handle) const
    {
        const Handle index = handle & INDEX_MASK;
        if (index == 0 || index > slots_.size())
            return nullptr;
        const Slot& slot = slots_[index - 1];
        if (!slot.object || (handle >> INDEX_BITS) != slot.generation)
            return nullptr;
        return &slot;
    }

    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<std::size_t> free_;
};

}  // namespace platform_base
