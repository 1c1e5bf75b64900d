/*
 * Reads a video file back with FFmpeg so that tests can check what was written. decode_video opens
 * the container, picks the video stream, copies its properties and decodes its packets into frames
 * with their own copy of the luma samples. The small structs at the top own the FFmpeg objects and
 * release them on each way out, early returns included. mp4_boxes works without FFmpeg and lists
 * the outermost boxes of an MP4 file in file order.
 */
#include "tests/platform/video/decoded_video.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace video_test_support {
namespace {

std::string av_error_text(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// The destructor also runs after a failed open, when the context is null; avformat_close_input
// accepts that. Like the structs below, this one owns its pointer and must not be copied, or it
// would be released twice.
struct Demuxer {
    AVFormatContext* context = nullptr;
    ~Demuxer() { avformat_close_input(&context); }
};
struct Decoder {
    AVCodecContext* context = nullptr;
    ~Decoder() { avcodec_free_context(&context); }
};
struct Frame {
    AVFrame* frame = av_frame_alloc();
    ~Frame() { av_frame_free(&frame); }
};
struct Packet {
    AVPacket* packet = av_packet_alloc();
    ~Packet() { av_packet_free(&packet); }
};

DecodedFrame copy_frame(const AVFrame* frame, AVRational time_base)
{
    DecodedFrame out;
    const std::int64_t pts = frame->best_effort_timestamp;
    out.time = pts == AV_NOPTS_VALUE ? -1.0 : static_cast<double>(pts) * av_q2d(time_base);
    for (int row = 0; row < frame->height; ++row) {
        // Rows are linesize apart, which may be more than the width because of padding, so they
        // are copied one at a time and without the padding.
        const std::uint8_t* line = frame->data[0] + static_cast<std::ptrdiff_t>(frame->linesize[0]) * row;
        out.luma.insert(out.luma.end(), line, line + frame->width);
    }
    if (frame->format == AV_PIX_FMT_YUV420P) {
        // Starts with the range inside out, so the first sample replaces both ends. Other pixel
        // formats skip this and keep the defaults.
        out.chroma_min = 255;
        out.chroma_max = 0;
        for (int plane = 1; plane <= 2; ++plane)
            for (int row = 0; row < (frame->height + 1) / 2; ++row) {
                // Chroma has half the resolution, rounded up: a height of 121 has 61 chroma rows.
                const std::uint8_t* line = frame->data[plane] + static_cast<std::ptrdiff_t>(frame->linesize[plane]) * row;
                const auto [low, high] = std::minmax_element(line, line + (frame->width + 1) / 2);
                out.chroma_min = std::min<int>(out.chroma_min, *low);
                out.chroma_max = std::max<int>(out.chroma_max, *high);
            }
    }
    return out;
}

void receive_frames(AVCodecContext* decoder, AVRational time_base, DecodedVideo* video)
{
    Frame frame;
    // Any result other than 0 ends the loop, be it a decoder that wants more input, the end of the
    // stream or an error.
    while (avcodec_receive_frame(decoder, frame.frame) == 0) {
        video->frames.push_back(copy_frame(frame.frame, time_base));
        av_frame_unref(frame.frame);
    }
}

}  // namespace

// Sets *error only when it returns nothing, so error must point to a string. Packets the decoder
// refuses are passed over without an error, so a damaged file can show up as missing frames.
std::optional<DecodedVideo> decode_video(const std::string& path, std::string* error)
{
    // This setting holds for the whole process, not just for this call.
    av_log_set_level(AV_LOG_FATAL);
    Demuxer demuxer;
    if (const int opened = avformat_open_input(&demuxer.context, path.c_str(), nullptr, nullptr); opened < 0) {
        *error = "cannot open " + path + ": " + av_error_text(opened);
        return std::nullopt;
    }
    if (const int found = avformat_find_stream_info(demuxer.context, nullptr); found < 0) {
        *error = "no stream information: " + av_error_text(found);
        return std::nullopt;
    }
    const int index = av_find_best_stream(demuxer.context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        *error = "no video stream";
        return std::nullopt;
    }
    const AVStream* stream = demuxer.context->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    Decoder decoder;
    // A null codec is allowed here, which lets the check below cover both failures.
    decoder.context = avcodec_alloc_context3(codec);
    if (codec == nullptr || decoder.context == nullptr ||
        avcodec_parameters_to_context(decoder.context, stream->codecpar) < 0 ||
        avcodec_open2(decoder.context, codec, nullptr) < 0) {
        *error = "cannot open the decoder";
        return std::nullopt;
    }
    DecodedVideo video;
    video.container = demuxer.context->iformat->name;
    video.codec = avcodec_get_name(stream->codecpar->codec_id);
    const char* format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream->codecpar->format));
    // FFmpeg gives null for a format or profile it has no name for, and a std::string must not be
    // built from null.
    video.pixel_format = format != nullptr ? format : "";
    const char* profile = avcodec_profile_name(stream->codecpar->codec_id, stream->codecpar->profile);
    video.profile = profile != nullptr ? profile : "";
    video.full_range = stream->codecpar->color_range == AVCOL_RANGE_JPEG;
    video.width = stream->codecpar->width;
    video.height = stream->codecpar->height;
    if (demuxer.context->duration != AV_NOPTS_VALUE)
        video.duration = static_cast<double>(demuxer.context->duration) / AV_TIME_BASE;

    Packet packet;
    while (av_read_frame(demuxer.context, packet.packet) >= 0) {
        // Frames are fetched after each accepted packet, so the decoder's output does not pile up
        // and block further input.
        if (packet.packet->stream_index == index && avcodec_send_packet(decoder.context, packet.packet) == 0)
            receive_frames(decoder.context, stream->time_base, &video);
        av_packet_unref(packet.packet);
    }
    // A null packet tells the decoder that the input is over. It then hands out the frames it held
    // back for reordering, which would otherwise be missing at the end.
    avcodec_send_packet(decoder.context, nullptr);
    receive_frames(decoder.context, stream->time_base, &video);
    return video;
}

// Contents are skipped, so nested boxes do not appear. A file that cannot be opened gives an empty
// list.
std::vector<std::string> mp4_boxes(const std::string& path)
{
    std::vector<std::string> boxes;
    std::ifstream in(path, std::ios::binary);
    for (;;) {
        unsigned char header[8];
        if (!in.read(reinterpret_cast<char*>(header), sizeof header))
            break;
        // Sizes are big-endian and include the header: 00 00 00 20 is 32 bytes, of which 24 remain
        // to be skipped.
        std::uint64_t size = (std::uint64_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
        boxes.emplace_back(reinterpret_cast<char*>(header) + 4, 4);
        std::uint64_t header_size = sizeof header;
        // A size of 1 means that the real one follows in 64 bits, which makes the header 16 bytes
        // long.
        if (size == 1) {
            unsigned char large[8];
            if (!in.read(reinterpret_cast<char*>(large), sizeof large))
                break;
            size = 0;
            for (unsigned char b : large)
                size = size << 8 | b;
            header_size += sizeof large;
        }
        // The box is already in the list at this point. Stopping also keeps the subtraction below
        // from wrapping around.
        if (size == 0 || size < header_size)
            break;  // to the end of the file, or broken
        in.seekg(static_cast<std::streamoff>(size - header_size), std::ios::cur);
    }
    return boxes;
}

}  // namespace video_test_support
