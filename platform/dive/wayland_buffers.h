// The pictures the presenting thread shows on Wayland: a few buffers of one
// size in one piece of shared memory, each free to be written until the
// compositor is given it and free again once it releases it, so that no
// picture is ever written while the compositor may still read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace dive_host {

class WaylandBuffers {
public:
    // Three: one on the screen, one the compositor may still hold, one to
    // write the next picture into.
    static constexpr int COUNT = 3;

    // Buffers of width x height pixels (32-bit ARGB, premultiplied), all
    // black, made from shm; their events go to the queue shm's proxy is on.
    // nullptr when there is no memory for them.
    static std::unique_ptr<WaylandBuffers> make(wl_shm* shm, int width, int height);
    // The compositor may still show one of them: it has its own mapping of
    // the memory, and none is written again.
    ~WaylandBuffers();
    WaylandBuffers(const WaylandBuffers&) = delete;
    WaylandBuffers& operator=(const WaylandBuffers&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t line_pixels() const { return static_cast<std::size_t>(width_); }

    // A buffer the compositor does not hold, or -1 while it holds all.
    int free_buffer() const;
    std::uint32_t* pixels(int index);
    // The buffer goes to the compositor: not free until it releases it.
    wl_buffer* hand_over(int index);

private:
    WaylandBuffers() = default;
    static void released(void* data, wl_buffer* buffer);

    int width_ = 0;
    int height_ = 0;
    std::size_t bytes_ = 0;  // of the whole memory
    void* memory_ = nullptr;
    std::array<wl_buffer*, COUNT> buffers_{};
    std::array<bool, COUNT> held_{};  // by the compositor
};

}  // namespace dive_host
