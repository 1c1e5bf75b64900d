// The camera as other programs see it: a PipeWire stream node named
// "marvolin2" that drives its own graph and sends each new picture to
// whoever reads it. It lives on the PipeWire thread; a consumer that has no
// free buffer when a picture comes simply misses that picture.
#pragma once

#include <pipewire/stream.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/pipewire/picture_mailbox.h"
#include "platform/pipewire/stream_params.h"

namespace pipewire_host {

constexpr const char* NODE_NAME = "marvolin2";
constexpr const char* NODE_DESCRIPTION = "QuickCam";

class CameraStream {
public:
    // Creates the node and offers its format. failed runs, on this thread,
    // when the stream breaks; the owner then makes it anew.
    CameraStream(pw_core* core, int width, int height, std::uint32_t max_fps,
                 std::function<void(const std::string& why)> failed);
    CameraStream(const CameraStream&) = delete;
    CameraStream& operator=(const CameraStream&) = delete;
    ~CameraStream();

    bool created() const { return stream_ != nullptr; }
    // The daemon has taken the node at least once.
    bool offered() const { return offered_; }

    // The newest picture: sent at once while a consumer reads; it stays
    // valid until the next call.
    void send(const MailboxPicture* picture);

private:
    static void on_state_changed(void* self, pw_stream_state old, pw_stream_state state, const char* error);
    static void on_param_changed(void* self, std::uint32_t id, const spa_pod* param);
    static void on_process(void* self);
    void fill_buffer();

    static const pw_stream_events events_;

    pw_stream* stream_ = nullptr;
    spa_hook listener_{};
    std::uint32_t width_;
    std::uint32_t height_;
    spa_video_format format_ = SPA_VIDEO_FORMAT_UNKNOWN;  // as the consumers chose
    PictureLayout layout_;
    std::function<void(const std::string&)> failed_;
    const MailboxPicture* unsent_ = nullptr;
    bool streaming_ = false;
    bool offered_ = false;
};

// Buffers filled with a picture and handed to PipeWire, in this process.
std::uint64_t buffers_sent();
// True while the node is known to the daemon (its stream paused or running).
bool node_offered();

}  // namespace pipewire_host
