// The live picture as a camera for every PipeWire application. A blit
// hands each picture over with offer(): a copy into preallocated memory and
// a wake-up, nothing else on the blitting thread. Everything of PipeWire
// runs on a thread loop of its own, which keeps trying to reach the daemon
// every few seconds: no daemon, a daemon that goes away and a consumer that
// stalls are never in the viewer's way.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <spa/utils/hook.h>

#include "platform/pipewire/camera_stream.h"
#include "platform/pipewire/frame_rate_meter.h"
#include "platform/pipewire/indexed_picture.h"
#include "platform/pipewire/picture_mailbox.h"

struct pw_context;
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
    // Pictures of width x height. Starts the PipeWire thread, which
    // connects on its own; the caller does not wait for the daemon.
    VideoSource(int width, int height);
    VideoSource(const VideoSource&) = delete;
    VideoSource& operator=(const VideoSource&) = delete;
    // Withdraws the node and ends the thread.
    ~VideoSource();

    // One writer at a time: copies the picture and wakes the PipeWire
    // thread. Never waits, allocates nothing; a picture of another size is
    // ignored.
    void offer(const IndexedPicture& picture);

private:
    enum class Trouble { none, daemon_lost, stream_failed };

    // The thread loop with its wake-up and its timer; false when PipeWire
    // could not give them.
    bool start_thread();

    // On the PipeWire thread.
    static void on_wake(void* self, std::uint64_t count);
    static void on_timer(void* self, std::uint64_t expirations);
    static void on_core_error(void* self, std::uint32_t id, int seq, int res, const char* message);
    void connect();
    void start_stream_when_measured();
    void recover();
    void arm_timer(std::uint64_t delay_ns);
    void tear_down();

    static const pw_core_events core_events_;

    PictureMailbox mailbox_;
    std::atomic<bool> wake_pending_{false};
    pw_thread_loop* thread_loop_ = nullptr;
    pw_loop* loop_ = nullptr;
    spa_source* wake_ = nullptr;
    spa_source* timer_ = nullptr;

    // The PipeWire thread's own, once it runs.
    FrameRateMeter meter_;
    const MailboxPicture* newest_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    spa_hook core_listener_{};
    std::unique_ptr<CameraStream> stream_;
    Trouble trouble_ = Trouble::none;
    std::string trouble_reason_;
    bool stream_failure_told_ = false;
};

}  // namespace pipewire_host
