#include "platform/pipewire/camera_stream.h"

#include <pipewire/keys.h>
#include <pipewire/properties.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <array>
#include <atomic>

#include "platform/pipewire/grey_picture.h"

namespace pipewire_host {
namespace {

constexpr const char* MEDIA_CLASS = "Video/Source";
constexpr const char* MEDIA_ROLE = "Camera";
constexpr const char* MEDIA_TYPE = "Video";
constexpr const char* MEDIA_CATEGORY = "Capture";

constexpr std::size_t PARAMS_BYTES = 1024;

std::atomic<std::uint64_t> buffers_queued{0};
std::atomic<bool> node_known{false};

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

CameraStream::CameraStream(pw_core* core, int width, int height, std::uint32_t max_fps,
                           std::function<void(const std::string&)> failed)
    : width_(static_cast<std::uint32_t>(width)), height_(static_cast<std::uint32_t>(height)),
      failed_(std::move(failed))
{
    pw_properties* props = pw_properties_new(PW_KEY_MEDIA_CLASS, MEDIA_CLASS,              //
                                             PW_KEY_NODE_NAME, NODE_NAME,                  //
                                             PW_KEY_NODE_DESCRIPTION, NODE_DESCRIPTION,    //
                                             PW_KEY_MEDIA_ROLE, MEDIA_ROLE,                //
                                             PW_KEY_MEDIA_TYPE, MEDIA_TYPE,                //
                                             PW_KEY_MEDIA_CATEGORY, MEDIA_CATEGORY, nullptr);
    stream_ = pw_stream_new(core, NODE_NAME, props);
    if (stream_ == nullptr)
        return;
    pw_stream_add_listener(stream_, &listener_, &events_, this);

    std::array<std::uint8_t, PARAMS_BYTES> storage;
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage.data(), storage.size());
    std::array<const spa_pod*, std::size(OFFERED_FORMATS)> params;
    for (std::size_t i = 0; i < params.size(); ++i)
        params[i] = build_enum_format(&builder, OFFERED_FORMATS[i], width_, height_, max_fps);
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS);
    if (pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params.data(),
                          static_cast<std::uint32_t>(params.size())) < 0) {
        pw_stream_destroy(stream_);
        stream_ = nullptr;
    }
}

CameraStream::~CameraStream()
{
    if (stream_ == nullptr)
        return;
    spa_hook_remove(&listener_);
    pw_stream_destroy(stream_);
    node_known.store(false, std::memory_order_relaxed);
}

void CameraStream::send(const MailboxPicture* picture)
{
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
    me->offered_ = me->offered_ || offered;
    node_known.store(offered, std::memory_order_relaxed);
    if (state == PW_STREAM_STATE_ERROR)
        me->failed_(error != nullptr ? error : "unknown error");
}

// The consumers have settled on a format (none: the last one left): say
// what buffers they will get.
void CameraStream::on_param_changed(void* self, std::uint32_t id, const spa_pod* param)
{
    auto* me = static_cast<CameraStream*>(self);
    if (id != SPA_PARAM_Format)
        return;
    spa_video_info_raw chosen{};
    if (param == nullptr || spa_format_video_raw_parse(param, &chosen) < 0) {
        me->format_ = SPA_VIDEO_FORMAT_UNKNOWN;
        return;
    }
    me->format_ = chosen.format;
    me->layout_ = picture_layout(chosen.format, me->width_, me->height_);
    std::array<std::uint8_t, PARAMS_BYTES> storage;
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage.data(), storage.size());
    const spa_pod* params[] = {build_buffers(&builder, me->layout_), build_header_meta(&builder)};
    pw_stream_update_params(me->stream_, params, 2);
}

void CameraStream::on_process(void* self)
{
    static_cast<CameraStream*>(self)->fill_buffer();
}

void CameraStream::fill_buffer()
{
    if (unsent_ == nullptr || format_ == SPA_VIDEO_FORMAT_UNKNOWN)
        return;
    pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
    if (buffer == nullptr)
        return;  // every buffer is with the consumers: this picture is dropped
    spa_buffer* data = buffer->buffer;
    spa_data& block = data->datas[0];
    auto* out = static_cast<std::uint8_t*>(block.data);
    if (out == nullptr || block.maxsize < layout_.size) {
        block.chunk->size = 0;
        pw_stream_queue_buffer(stream_, buffer);
        return;
    }
    if (format_ == SPA_VIDEO_FORMAT_I420)
        write_i420(*unsent_, out, layout_.stride, layout_.chroma_stride);
    else
        write_gray8(*unsent_, out, layout_.stride);
    block.chunk->offset = 0;
    block.chunk->size = layout_.size;
    block.chunk->stride = static_cast<std::int32_t>(layout_.stride);
    if (auto* header = static_cast<spa_meta_header*>(spa_buffer_find_meta_data(data, SPA_META_Header, sizeof(spa_meta_header)))) {
        header->flags = 0;
        header->offset = 0;
        header->pts = static_cast<std::int64_t>(unsent_->time_ns);
        header->dts_offset = 0;
        header->seq = unsent_->sequence;
    }
    unsent_ = nullptr;
    pw_stream_queue_buffer(stream_, buffer);
    buffers_queued.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t buffers_sent()
{
    return buffers_queued.load(std::memory_order_relaxed);
}

bool node_offered()
{
    return node_known.load(std::memory_order_relaxed);
}

}  // namespace pipewire_host
