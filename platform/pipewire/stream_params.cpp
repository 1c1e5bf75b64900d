/*
 * Works out how a picture's bytes lie in a buffer and writes the parameter objects that describe
 * the stream to PipeWire. The builders append to the caller's spa_pod_builder and return a pointer
 * into its memory, so a result lasts only as long as that memory does. build_buffers() announces
 * the sizes picture_layout() computed, so whoever fills the buffers has to go by the same layout.
 * No state is kept between calls.
 */
#include "platform/pipewire/stream_params.h"

#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <cmath>
#include <numeric>

namespace pipewire_host {
namespace {

constexpr std::uint32_t ROW_ALIGN = 4;
constexpr std::uint32_t BUFFER_ALIGN = 16;
// A consumer may ask for up to this many buffers; 4 keep a little slack
// for one that is a frame behind, more only hold older pictures.
constexpr int DEFAULT_BUFFERS = 4;
constexpr int MIN_BUFFERS = 2;
constexpr int MAX_BUFFERS = 16;
// The measured rate is announced to the hundredth of a frame a second.
constexpr std::uint32_t RATE_DENOMINATOR = 100;

std::uint32_t aligned_row(std::uint32_t bytes)
{
    // The division drops the remainder: 641 becomes 644 / 4 * 4 = 644, while 640 becomes 643 / 4 *
    // 4 = 640.
    return (bytes + ROW_ALIGN - 1) / ROW_ALIGN * ROW_ALIGN;
}

}  // namespace

PictureLayout picture_layout(spa_video_format format, std::uint32_t width, std::uint32_t height)
{
    PictureLayout layout;
    if (format == SPA_VIDEO_FORMAT_YUY2) {
        // An odd width needs a whole pair for its last pixel: 641 pixels take 321 pairs, 1284
        // bytes.
        layout.stride = aligned_row(YUY2_PAIR_BYTES * ((width + 1) / 2));
        layout.size = layout.stride * height;
        return layout;
    }
    layout.stride = aligned_row(width);
    layout.size = layout.stride * height;
    if (format == SPA_VIDEO_FORMAT_I420) {
        // Two chroma planes of half the width and half the height.
        layout.chroma_stride = aligned_row((width + 1) / 2);
        // The chroma stride is rounded on its own, not halved from the luma stride: a width of 642
        // gives 644 for luma but 324 for chroma.
        layout.size += 2 * layout.chroma_stride * ((height + 1) / 2);
    }
    return layout;
}

spa_fraction announced_frame_rate(double frames_per_second)
{
    // 59.94 gives 5994 hundredths, the common divisor with 100 is 2, and 2997/50 is announced.
    // Zero and negative rates fail the comparison below and end as 1/100.
    const double rounded = std::round(frames_per_second * RATE_DENOMINATOR);
    const std::uint32_t hundredths = rounded >= 1 ? static_cast<std::uint32_t>(rounded) : 1;
    const std::uint32_t common = std::gcd(hundredths, RATE_DENOMINATOR);
    return {hundredths / common, RATE_DENOMINATOR / common};
}

const spa_pod* build_enum_format(spa_pod_builder* builder, spa_video_format format, std::uint32_t width,
                                 std::uint32_t height, spa_fraction frame_rate)
{
    const spa_rectangle size{width, height};
    spa_pod_frame frame;
    spa_pod_builder_push_object(builder, &frame, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    // The builder copies the size and the rate during the call, so pointers to locals are enough.
    // The 0 at the end closes the list of keys and values.
    spa_pod_builder_add(builder,                                                  //
                        SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),     //
                        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),  //
                        SPA_FORMAT_VIDEO_format, SPA_POD_Id(format),                  //
                        SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size),              //
                        SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&frame_rate), 0);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(builder, &frame));
}

const spa_pod* build_buffers(spa_pod_builder* builder, const PictureLayout& layout)
{
    spa_pod_frame frame;
    spa_pod_builder_push_object(builder, &frame, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    // In I420 the one block holds all three planes: its size includes the chroma, but the stride
    // given is that of the luma rows.
    spa_pod_builder_add(builder,
                        SPA_PARAM_BUFFERS_buffers, SPA_POD_CHOICE_RANGE_Int(DEFAULT_BUFFERS, MIN_BUFFERS, MAX_BUFFERS),
                        SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),                           //
                        SPA_PARAM_BUFFERS_size, SPA_POD_Int(static_cast<int>(layout.size)),       //
                        SPA_PARAM_BUFFERS_stride, SPA_POD_Int(static_cast<int>(layout.stride)),   //
                        SPA_PARAM_BUFFERS_align, SPA_POD_Int(static_cast<int>(BUFFER_ALIGN)), 0);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(builder, &frame));
}

const spa_pod* build_header_meta(spa_pod_builder* builder)
{
    spa_pod_frame frame;
    spa_pod_builder_push_object(builder, &frame, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta);
    spa_pod_builder_add(builder,                                            //
                        SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),  //
                        SPA_PARAM_META_size, SPA_POD_Int(static_cast<int>(sizeof(spa_meta_header))), 0);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(builder, &frame));
}

}  // namespace pipewire_host
