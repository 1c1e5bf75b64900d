// The camera as other programs see it: a PipeWire stream node that drives
// its own graph and sends each new picture to whoever reads it. It lives on
// the PipeWire thread; a consumer that has no free buffer when a picture
// comes simply misses that picture.
//
// Each camera is offered twice under the same names. The session manager
// (WirePlumber) links a program only to a node of its own media type, and a
// program that names no format (pipewiresrc ! fakesink) has none; so beside
// the camera (a Video/Source, what camera choosers list) there is a plain
// stream without a media type, which only such programs are linked to.
#pragma once

#include <pipewire/stream.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/pipewire/node_names.h"
#include "platform/pipewire/picture_mailbox.h"
#include "platform/pipewire/stream_params.h"

namespace pipewire_host {

enum class NodeKind {
    camera,      // Video/Source, role Camera: for OBS, the browsers, GStreamer
    any_format,  // no media type: for programs that name no format
};

struct CameraStreamSetup {
    NodeKind kind = NodeKind::camera;
    NodeNames names;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    spa_fraction frame_rate{};
};

struct CameraStreamEvents {
    std::function<void(const std::string& why)> failed;  // the owner then makes it anew
    std::function<void()> changed;                       // offered() or streaming() may have changed
};

class CameraStream {
public:
    // Creates the node and offers its formats. The events run on this
    // thread.
    CameraStream(pw_core* core, const CameraStreamSetup& setup, CameraStreamEvents events);
    CameraStream(const CameraStream&) = delete;
    CameraStream& operator=(const CameraStream&) = delete;
    ~CameraStream();

    bool created() const { return stream_ != nullptr; }
    // The daemon has taken the node at least once.
    bool offered() const { return offered_; }
    // A consumer reads, in a format agreed on: pictures are wanted.
    bool streaming() const { return streaming_ && format_ != SPA_VIDEO_FORMAT_UNKNOWN; }

    // The newest picture: sent at once while a consumer reads; it stays
    // valid until the next call.
    void send(const MailboxPicture* picture);

private:
    static void on_state_changed(void* self, pw_stream_state old, pw_stream_state state, const char* error);
    static void on_param_changed(void* self, std::uint32_t id, const spa_pod* param);
    static void on_process(void* self);
    void take_format(const spa_pod* param);
    void fill_buffer();

    static const pw_stream_events events_;

    NodeKind kind_;
    pw_stream* stream_ = nullptr;
    spa_hook listener_{};
    std::uint32_t width_;
    std::uint32_t height_;
    spa_video_format format_ = SPA_VIDEO_FORMAT_UNKNOWN;  // as the consumers chose
    PictureLayout layout_;
    CameraStreamEvents owner_;
    const MailboxPicture* unsent_ = nullptr;
    bool streaming_ = false;
    bool offered_ = false;
};

}  // namespace pipewire_host
