// The live picture as a camera for every PipeWire application. A blit
// hands each picture over with offer(): while a consumer reads, a copy into
// preallocated memory and a wake-up; while the frame rate is being
// measured, the frame's number and time; otherwise nothing. Everything of
// PipeWire runs on the process's PipeWire thread (pipewire_thread.h), which
// keeps trying to reach the daemon every few seconds: no daemon, a daemon
// that goes away and a consumer that stalls are never in the viewer's way.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <spa/utils/hook.h>

#include "platform/pipewire/camera_stream.h"
#include "platform/pipewire/frame_rate_meter.h"
#include "platform/pipewire/frame_stamps.h"
#include "platform/pipewire/indexed_picture.h"
#include "platform/pipewire/picture_mailbox.h"

struct pw_core;
struct pw_core_events;
struct pw_loop;
struct pw_thread_loop;
struct spa_source;

namespace pipewire_host {

// How long the source waits before it tries the daemon again.
constexpr std::uint64_t RETRY_NS = 3'000'000'000;

class VideoSource {
public:
    // Pictures of width x height, from a camera named after the port the
    // program has told (camera_identity.h). Connects on the PipeWire
    // thread; the caller does not wait for the daemon.
    VideoSource(int width, int height);
    VideoSource(const VideoSource&) = delete;
    VideoSource& operator=(const VideoSource&) = delete;
    // Withdraws the nodes; the PipeWire thread goes on for the next source.
    ~VideoSource();

    // One writer at a time. Never waits, allocates nothing; a picture of
    // another size is ignored.
    void offer(const IndexedPicture& picture);

private:
    enum class Trouble { none, daemon_lost, stream_failed };
    // What offer() does with a picture: what the PipeWire thread wants now.
    enum class Want { nothing, frame_times, pictures };

    // On the PipeWire thread.
    static void on_wake(void* self, std::uint64_t count);
    static void on_timer(void* self, std::uint64_t expirations);
    static void on_core_error(void* self, std::uint32_t id, int seq, int res, const char* message);
    void connect();
    void measure_frame_rate();
    void start_streams();
    std::unique_ptr<CameraStream> make_stream(NodeKind kind, spa_fraction frame_rate);
    void stream_failed(const std::string& why);
    void stream_changed();
    void recover();
    void arm_timer(std::uint64_t delay_ns);
    void tear_down();

    static const pw_core_events core_events_;

    PictureMailbox mailbox_;
    FrameStamps stamps_;
    std::atomic<Want> want_{Want::nothing};
    std::atomic<bool> wake_pending_{false};
    std::uint64_t frames_offered_ = 0;  // the writer's
    pw_thread_loop* thread_loop_ = nullptr;
    pw_loop* loop_ = nullptr;
    spa_source* wake_ = nullptr;
    spa_source* timer_ = nullptr;

    // The PipeWire thread's own.
    FrameRateMeter meter_;
    pw_core* core_ = nullptr;
    spa_hook core_listener_{};
    std::unique_ptr<CameraStream> camera_stream_;
    std::unique_ptr<CameraStream> any_format_stream_;
    Trouble trouble_ = Trouble::none;
    std::string trouble_reason_;
    bool stream_failure_told_ = false;
};

}  // namespace pipewire_host
