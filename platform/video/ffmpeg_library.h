// FFmpeg's libraries, loaded when the first video starts, on its encoding
// thread: linked in, they and the hundred libraries they bring would cost
// every start of the program about 50 ms and 20 MiB, video or not. The
// functions the video part calls, each by its own name in one table.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace video_host {

// library (avformat, avcodec, avutil), function.
#define VIDEO_FFMPEG_FUNCTIONS(F)                \
    F(avutil, av_dict_free)                      \
    F(avutil, av_dict_set)                       \
    F(avutil, av_frame_alloc)                    \
    F(avutil, av_frame_free)                     \
    F(avutil, av_frame_get_buffer)               \
    F(avutil, av_frame_make_writable)            \
    F(avutil, av_free)                           \
    F(avutil, av_freep)                          \
    F(avutil, av_log_set_level)                  \
    F(avutil, av_malloc)                         \
    F(avutil, av_strdup)                         \
    F(avutil, av_strerror)                       \
    F(avcodec, av_packet_alloc)                  \
    F(avcodec, av_packet_free)                   \
    F(avcodec, av_packet_move_ref)               \
    F(avcodec, av_packet_rescale_ts)             \
    F(avcodec, av_packet_unref)                  \
    F(avcodec, avcodec_alloc_context3)           \
    F(avcodec, avcodec_find_encoder_by_name)     \
    F(avcodec, avcodec_free_context)             \
    F(avcodec, avcodec_open2)                    \
    F(avcodec, avcodec_parameters_copy)          \
    F(avcodec, avcodec_parameters_from_context)  \
    F(avcodec, avcodec_receive_packet)           \
    F(avcodec, avcodec_send_frame)               \
    F(avformat, av_find_input_format)            \
    F(avformat, av_read_frame)                   \
    F(avformat, av_write_frame)                  \
    F(avformat, av_write_trailer)                \
    F(avformat, avformat_alloc_context)          \
    F(avformat, avformat_alloc_output_context2)  \
    F(avformat, avformat_close_input)            \
    F(avformat, avformat_free_context)           \
    F(avformat, avformat_new_stream)             \
    F(avformat, avformat_open_input)             \
    F(avformat, avformat_write_header)           \
    F(avformat, avio_alloc_context)              \
    F(avformat, avio_context_free)               \
    F(avformat, avio_flush)                      \
    F(avformat, avio_seek)

struct FfmpegLibrary {
#define VIDEO_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    VIDEO_FFMPEG_FUNCTIONS(VIDEO_FFMPEG_POINTER)
#undef VIDEO_FFMPEG_POINTER
};

// The functions, loaded at the first call (any thread; later calls return
// at once); nullptr when a library or a function is missing, with why in
// *reason (which stays the same for every later call).
const FfmpegLibrary* ffmpeg(const char** reason);

}  // namespace video_host
