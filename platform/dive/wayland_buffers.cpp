/*
 * Cuts one shared memory file into equal buffers that this process and the compositor both map. A
 * picture's way is free_buffer(), then writing through pixels(), then hand_over(), which marks the
 * buffer held; the compositor's release event clears the mark. The marks have no lock of their
 * own, so those calls and the dispatching of events must not overlap.
 */
#include "platform/dive/wayland_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

namespace dive_host {
namespace {

constexpr std::size_t BYTES_PER_PIXEL = 4;
constexpr const char* MEMORY_NAME = "marvolin2-pictures";

}  // namespace

std::unique_ptr<WaylandBuffers> WaylandBuffers::make(wl_shm* shm, int width, int height)
{
    if (shm == nullptr || width <= 0 || height <= 0)
        return nullptr;
    // Owned from here on: an early return runs the destructor, which skips whatever has not been
    // made yet.
    std::unique_ptr<WaylandBuffers> made(new WaylandBuffers);
    made->width_ = width;
    made->height_ = height;
    const std::size_t stride = static_cast<std::size_t>(width) * BYTES_PER_PIXEL;
    const std::size_t one = stride * static_cast<std::size_t>(height);
    // For 640 x 480 a line is 2560 bytes, a picture 1228800 and the whole memory 3686400; the
    // buffers start at 0, 1228800 and 2457600.
    made->bytes_ = one * COUNT;
    const int fd = memfd_create(MEMORY_NAME, MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Fresh memory reads as zeros: transparent black until the first picture.
    if (ftruncate(fd, static_cast<off_t>(made->bytes_)) != 0) {
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, made->bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    made->memory_ = memory;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(made->bytes_));
    // Static because libwayland keeps the pointer to the listener, not a copy.
    static const wl_buffer_listener listener{&WaylandBuffers::released};
    for (int i = 0; i < COUNT; ++i) {
        wl_buffer* buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(one * i), width, height,
                                                      static_cast<int32_t>(stride), WL_SHM_FORMAT_ARGB8888);
        wl_buffer_add_listener(buffer, &listener, made.get());
        made->buffers_[i] = buffer;
    }
    // The buffers keep the pool's memory; the compositor has mapped it.
    wl_shm_pool_destroy(pool);
    // The mapping outlives the descriptor, so memory_ stays usable.
    close(fd);
    return made;
}

WaylandBuffers::~WaylandBuffers()
{
    for (wl_buffer* buffer : buffers_)
        if (buffer != nullptr)
            wl_buffer_destroy(buffer);
    if (memory_ != nullptr)
        munmap(memory_, bytes_);
}

// The answer changes only when release events are dispatched; asking again without that gives -1
// again.
int WaylandBuffers::free_buffer() const
{
    for (int i = 0; i < COUNT; ++i)
        if (!held_[i])
            return i;
    return -1;
}

std::uint32_t* WaylandBuffers::pixels(int index)
{
    const std::size_t one = bytes_ / COUNT;
    return reinterpret_cast<std::uint32_t*>(static_cast<char*>(memory_) + one * static_cast<std::size_t>(index));
}

wl_buffer* WaylandBuffers::hand_over(int index)
{
    // Marked before the caller attaches the buffer, so finish writing the pixels before this call.
    held_[index] = true;
    return buffers_[index];
}

void WaylandBuffers::released(void* data, wl_buffer* buffer)
{
    auto* self = static_cast<WaylandBuffers*>(data);
    for (int i = 0; i < COUNT; ++i)
        if (self->buffers_[i] == buffer)
            self->held_[i] = false;
}

}  // namespace dive_host
