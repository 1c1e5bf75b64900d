/*
 * Publishes one PipeWire output stream node and writes palette pictures into its buffers. The
 * constructor offers the formats; once the consumers settle on one, on_param_changed works out the
 * layout and announces matching buffers. From then on send keeps a pointer to the newest picture
 * and may start a graph cycle, in which on_process copies that picture into a free buffer. The
 * callbacks and send share unsent_, streaming_ and format_ without a lock, so they have to run on
 * the same thread.
 */
#include "platform/pipewire/camera_stream.h"

#include <pipewire/keys.h>
#include <pipewire/properties.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <array>
#include <atomic>

#include "platform/pipewire/grey_picture.h"
#include "platform/pipewire/pipewire_seams.h"

namespace pipewire_host {

std::atomic<std::uint64_t> buffers_sent{0};
std::atomic<bool> camera_node_offered{false};

namespace {

constexpr const char* CAMERA_CLASS = "Video/Source";
constexpr const char* CAMERA_ROLE = "Camera";
constexpr const char* CAMERA_TYPE = "Video";
constexpr const char* CATEGORY = "Capture";
// The class a PipeWire stream of no known media type has.
constexpr const char* ANY_FORMAT_CLASS = "Stream/Output/Unknown";
constexpr const char* ANY_FORMAT_DESCRIPTION = ", any format";

constexpr std::size_t PARAMS_BYTES = 2048;

// The any-format node carries no role or media type, and its description gets a suffix: "QuickCam
// on 0x378" becomes "QuickCam on 0x378, any format". Each argument list has to end in nullptr, and
// the stream that is given the result owns it.
pw_properties* node_properties(const CameraStreamSetup& setup)
{
    const NodeNames& names = setup.names;
    if (setup.kind == NodeKind::any_format)
        return pw_properties_new(PW_KEY_MEDIA_CLASS, ANY_FORMAT_CLASS,                                       //
                                 PW_KEY_NODE_NAME, names.name.c_str(),                                       //
                                 PW_KEY_OBJECT_PATH, NODE_ALIAS,                                             //
                                 PW_KEY_NODE_DESCRIPTION, (names.description + ANY_FORMAT_DESCRIPTION).c_str(),  //
                                 PW_KEY_MEDIA_CATEGORY, CATEGORY, nullptr);
    return pw_properties_new(PW_KEY_MEDIA_CLASS, CAMERA_CLASS,                 //
                             PW_KEY_NODE_NAME, names.name.c_str(),             //
                             PW_KEY_OBJECT_PATH, NODE_ALIAS,                   //
                             PW_KEY_NODE_DESCRIPTION, names.description.c_str(),  //
                             PW_KEY_MEDIA_ROLE, CAMERA_ROLE,                   //
                             PW_KEY_MEDIA_TYPE, CAMERA_TYPE,                   //
                             PW_KEY_MEDIA_CATEGORY, CATEGORY, nullptr);
}

}  // namespace

const pw_stream_events CameraStream::events_ = {
    .version = PW_VERSION_STREAM_EVENTS,
    .destroy = nullptr,
    .state_changed = CameraStream::on_state_changed,
    .control_info = nullptr,
    .io_changed = nullptr,
    .param_changed = CameraStream::on_param_changed,
    .add_buffer = nullptr,
    .remove_buffer = nullptr,
    .process = CameraStream::on_process,
    .drained = nullptr,
    .command = nullptr,
    .trigger_done = nullptr,
};

CameraStream::CameraStream(pw_core* core, const CameraStreamSetup& setup, CameraStreamEvents events)
    : kind_(setup.kind), width_(setup.width), height_(setup.height), owner_(std::move(events))
{
    stream_ = pw_stream_new(core, setup.names.name.c_str(), node_properties(setup));
    if (stream_ == nullptr)
        return;
    // Listening starts before the connect, so that no state change the connect causes is missed.
    // The last argument comes back as self in the static callbacks.
    pw_stream_add_listener(stream_, &listener_, &events_, this);

    // The pods in params point into storage, so it has to outlive the connect call.
    std::array<std::uint8_t, PARAMS_BYTES> storage;
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage.data(), storage.size());
    std::array<const spa_pod*, std::size(OFFERED_FORMATS)> params;
    for (std::size_t i = 0; i < params.size(); ++i)
        params[i] = build_enum_format(&builder, OFFERED_FORMATS[i], width_, height_, setup.frame_rate);
    // DRIVER lets send start cycles with pw_stream_trigger_process; MAP_BUFFERS gives fill_buffer
    // a data pointer it can write through. RT_PROCESS is not set, so on_process runs on the
    // context's loop and not on the data thread.
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS);
    if (pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params.data(),
                          static_cast<std::uint32_t>(params.size())) < 0) {
        // With stream_ null again, created() is false and the destructor has nothing left to undo.
        pw_stream_destroy(stream_);
        stream_ = nullptr;
    }
}

CameraStream::~CameraStream()
{
    if (stream_ == nullptr)
        return;
    // The hook goes first, so that the state changes of the teardown don't call back into a
    // half-destroyed object. For the same reason on_state_changed can't clear camera_node_offered
    // any more, and it is cleared by hand below.
    spa_hook_remove(&listener_);
    pw_stream_destroy(stream_);
    if (kind_ == NodeKind::camera)
        camera_node_offered.store(false, std::memory_order_relaxed);
}

void CameraStream::send(const MailboxPicture* picture)
{
    // Only the pointer is kept. A picture not yet sent is replaced, and one that comes before
    // streaming starts waits for the first cycle.
    unsent_ = picture;
    // While the stream drives the graph, each picture starts a cycle; while
    // another node drives it, the next cycle picks the picture up.
    if (streaming_ && pw_stream_is_driving(stream_))
        pw_stream_trigger_process(stream_);
}

void CameraStream::on_state_changed(void* self, pw_stream_state, pw_stream_state state, const char* error)
{
    auto* me = static_cast<CameraStream*>(self);
    me->streaming_ = state == PW_STREAM_STATE_STREAMING;
    const bool offered = state == PW_STREAM_STATE_PAUSED || me->streaming_;
    // Latched: once true it stays true through later errors or disconnects, while
    // camera_node_offered follows the present state and goes back to false.
    me->offered_ = me->offered_ || offered;
    if (me->kind_ == NodeKind::camera)
        camera_node_offered.store(offered, std::memory_order_relaxed);
    // The stream must still exist when failed returns, because changed is called through it next.
    if (state == PW_STREAM_STATE_ERROR)
        me->owner_.failed(error != nullptr ? error : "unknown error");
    me->owner_.changed();
}

void CameraStream::on_param_changed(void* self, std::uint32_t id, const spa_pod* param)
{
    auto* me = static_cast<CameraStream*>(self);
    if (id != SPA_PARAM_Format)
        return;
    me->take_format(param);
    me->owner_.changed();
}

// The consumers have settled on a format (none: the last one left): say
// what buffers they will get.
void CameraStream::take_format(const spa_pod* param)
{
    spa_video_info_raw chosen{};
    // An unknown format makes streaming() false and fill_buffer return early, so no picture is
    // written with an outdated layout.
    if (param == nullptr || spa_format_video_raw_parse(param, &chosen) < 0) {
        format_ = SPA_VIDEO_FORMAT_UNKNOWN;
        return;
    }
    format_ = chosen.format;
    // The layout comes from the size given at construction, and build_buffers needs it, so it is
    // worked out first.
    layout_ = picture_layout(chosen.format, width_, height_);
    std::array<std::uint8_t, PARAMS_BYTES> storage;
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage.data(), storage.size());
    const spa_pod* params[] = {build_buffers(&builder, layout_), build_header_meta(&builder)};
    pw_stream_update_params(stream_, params, std::size(params));
}

void CameraStream::on_process(void* self)
{
    static_cast<CameraStream*>(self)->fill_buffer();
}

void CameraStream::fill_buffer()
{
    // Checked before dequeuing, so that a cycle with nothing to send takes no buffer it would have
    // to give back.
    if (unsent_ == nullptr || format_ == SPA_VIDEO_FORMAT_UNKNOWN)
        return;
    pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
    if (buffer == nullptr)
        return;  // every buffer is with the consumers: this picture is dropped
    spa_buffer* data = buffer->buffer;
    spa_data& block = data->datas[0];
    auto* out = static_cast<std::uint8_t*>(block.data);
    // An unmapped or too small buffer still has to be queued again, or the stream would run out of
    // buffers; size 0 marks it as empty.
    if (out == nullptr || block.maxsize < layout_.size) {
        block.chunk->size = 0;
        pw_stream_queue_buffer(stream_, buffer);
        return;
    }
    write_picture(format_, *unsent_, out, layout_);
    block.chunk->offset = 0;
    block.chunk->size = layout_.size;
    block.chunk->stride = static_cast<std::int32_t>(layout_.stride);
    // The header is there only if the buffers were agreed on with it. The sequence number lets a
    // consumer notice skipped pictures.
    if (auto* header = static_cast<spa_meta_header*>(spa_buffer_find_meta_data(data, SPA_META_Header, sizeof(spa_meta_header)))) {
        header->flags = 0;
        header->offset = 0;
        header->pts = static_cast<std::int64_t>(unsent_->time_ns);
        header->dts_offset = 0;
        header->seq = unsent_->sequence;
    }
    // Cleared only once the picture is written, so a further cycle before the next send doesn't
    // repeat it.
    unsent_ = nullptr;
    pw_stream_queue_buffer(stream_, buffer);
    buffers_sent.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace pipewire_host
