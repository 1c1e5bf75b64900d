/*
 * Turns palette frames into coded packets and muxes them so that a fault loses only the newest
 * part. A frame is mapped to luma, sent to the encoder, and its packet held until the next one
 * gives its duration. Each forced keyframe marks a cut: before its packet is written, everything
 * earlier is flushed and kept, and the kept counters catch up with the written ones. open() comes
 * first, then write() for each frame, then finish(); after a failure cut_back() returns the file
 * to its last kept part.
 */
#include "platform/video/video_writer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/video/encoder_choice.h"
#include "platform/video/video_seams.h"

std::atomic<bool> video_encoders_hidden{false};

namespace video_host {
namespace {

// Keyframes come when the writer forces them, about once a second; a group
// never ends before that by its length.
constexpr int FORCED_KEYFRAMES_ONLY = 1 << 20;
constexpr int EVERY_FRAME_A_KEYFRAME = 1;
constexpr int ONE_THREAD = 1;
constexpr std::int64_t ONE_TICK = 1;  // of the time base

// Luma in the limited range (16 black to 235 white) that every player
// takes for granted.
constexpr int LIMITED_BLACK = 16;
constexpr int LIMITED_SPAN = 219;
constexpr int FULL_SPAN = 255;
// With both chroma planes at this value a yuv420p picture shows pure grey.
constexpr std::uint8_t NO_COLOUR = 128;  // chroma at its middle value
constexpr int CHROMA_PLANES = 2;
constexpr int FIRST_CHROMA_PLANE = 1;

// FFmpeg's own messages on standard error: errors only (the encoders tell
// their settings at every start otherwise). The program tells what matters.
void quiet_ffmpeg(const FfmpegLibrary& av)
{
    // FFmpeg's log level belongs to the whole process, so one call serves every recording.
    static std::once_flag once;
    std::call_once(once, [&av] { av.av_log_set_level(AV_LOG_ERROR); });
}

const AVCodec* find_encoder(const FfmpegLibrary& av, const char* name)
{
    return video_encoders_hidden.load() ? nullptr : av.avcodec_find_encoder_by_name(name);
}

// The caller frees the dictionary: avcodec_open2 and avformat_write_header take out the options
// they know and leave the rest in it.
AVDictionary* options_of(const FfmpegLibrary& av, const CodecOption* options, int count)
{
    AVDictionary* dictionary = nullptr;
    for (int i = 0; i < count; ++i)
        av.av_dict_set(&dictionary, options[i].name, options[i].value, 0);
    return dictionary;
}

}  // namespace

VideoWriter::~VideoWriter()
{
    if (av_ == nullptr)
        return;  // FFmpeg never loaded: nothing was made
    av_->av_packet_free(&held_);
    av_->av_packet_free(&incoming_);
    av_->av_frame_free(&picture_);
    av_->avcodec_free_context(&encoder_);
    if (muxer_ != nullptr)
        av_->avformat_free_context(muxer_);  // the file's context stays the file's
}

bool VideoWriter::open(const WriterSetup& setup, FileOutput* file, FaultReason* reason)
{
    const char* not_loaded = nullptr;
    av_ = ffmpeg(&not_loaded);
    if (av_ == nullptr) {
        set_text_reason(reason, not_loaded);
        return false;
    }
    quiet_ffmpeg(*av_);
    setup_ = setup;
    file_ = file;
    const bool grey = encoder_choice(setup.container).grey_only;
    // The table is built once so that each pixel costs one lookup. Adding half of FULL_SPAN rounds
    // to the nearest: grey 128 gives (28032 + 127) / 255 = 110, so luma 126, while 0 gives 16 and
    // 255 gives 235. The grey-only encoder takes the levels unchanged.
    for (int i = 0; i < VIDEO_PALETTE_ENTRIES; ++i)
        luma_[i] = grey ? setup.greys[i]
                        : static_cast<std::uint8_t>(LIMITED_BLACK +
                                                    (setup.greys[i] * LIMITED_SPAN + FULL_SPAN / 2) / FULL_SPAN);
    picture_ = av_->av_frame_alloc();
    held_ = av_->av_packet_alloc();
    incoming_ = av_->av_packet_alloc();
    if (picture_ == nullptr || held_ == nullptr || incoming_ == nullptr)
        return failed_in("memory", AVERROR(ENOMEM), reason);
    // The encoder goes first, as open_muxer copies its parameters and time base into the stream.
    return open_encoder(setup, reason) && open_muxer(setup, reason);
}

bool VideoWriter::open_encoder(const WriterSetup& setup, FaultReason* reason)
{
    const EncoderChoice& choice = encoder_choice(setup.container);
    // The muxer is allocated here already because its format decides below whether the encoder
    // needs a global header.
    const int made = av_->avformat_alloc_output_context2(&muxer_, nullptr, choice.muxer, nullptr);
    if (made < 0) {
        std::snprintf(reason->text, sizeof reason->text, "FFmpeg has no %s muxer", choice.muxer);
        return false;
    }
    const AVCodec* codec = find_encoder(*av_, choice.encoder);
    if (codec == nullptr) {
        std::snprintf(reason->text, sizeof reason->text, "FFmpeg has no %s encoder", choice.encoder);
        return false;
    }
    encoder_ = av_->avcodec_alloc_context3(codec);
    if (encoder_ == nullptr)
        return failed_in("memory", AVERROR(ENOMEM), reason);
    encoder_->width = setup.width;
    encoder_->height = setup.height;
    encoder_->pix_fmt = choice.grey_only ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_YUV420P;
    encoder_->color_range = choice.grey_only ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    // At a fixed rate a tick is one frame, so a frame's time is its number; otherwise a tick is a
    // millisecond.
    if (setup.frames_per_second > 0) {
        encoder_->time_base = AVRational{1, setup.frames_per_second};
        encoder_->framerate = AVRational{setup.frames_per_second, 1};
    } else {
        encoder_->time_base = AVRational{1, VIDEO_MS_PER_SECOND};
    }
    encoder_->gop_size = choice.grey_only ? EVERY_FRAME_A_KEYFRAME : FORCED_KEYFRAMES_ONLY;
    // Without B-frames packets come out in the order they are shown, and take_packet can tell a
    // duration from two neighbouring pts.
    encoder_->max_b_frames = 0;
    // The encoding thread is the recording's one thread.
    encoder_->thread_count = ONE_THREAD;
    // Some containers store the codec's headers once, at the front. The encoder has to know this
    // before avcodec_open2.
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER)
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = options_of(*av_, choice.encoder_options, choice.encoder_option_count);
    const int opened = av_->avcodec_open2(encoder_, codec, &options);
    av_->av_dict_free(&options);
    if (opened < 0) {
        char what[VIDEO_REASON_SIZE];
        std::snprintf(what, sizeof what, "the %s encoder cannot be opened", choice.encoder);
        set_reason(*av_, reason, what, opened);
        return false;
    }
    // av_frame_get_buffer sizes the planes from these three fields, so they are set first.
    picture_->format = encoder_->pix_fmt;
    picture_->width = setup.width;
    picture_->height = setup.height;
    const int buffers = av_->av_frame_get_buffer(picture_, 0);
    if (buffers < 0)
        return failed_in("memory", buffers, reason);
    return true;
}

bool VideoWriter::open_muxer(const WriterSetup& setup, FaultReason* reason)
{
    const EncoderChoice& choice = encoder_choice(setup.container);
    muxer_->pb = file_->context(*av_);
    if (muxer_->pb == nullptr)
        return failed_in("memory", AVERROR(ENOMEM), reason);
    // The output context belongs to the FileOutput; the flag tells FFmpeg that it is the caller's.
    muxer_->flags |= AVFMT_FLAG_CUSTOM_IO;
    stream_ = av_->avformat_new_stream(muxer_, nullptr);
    if (stream_ == nullptr)
        return failed_in("memory", AVERROR(ENOMEM), reason);
    // The muxer may choose another time base while writing its header, so write_held rescales
    // every packet.
    stream_->time_base = encoder_->time_base;
    if (setup.frames_per_second > 0)
        stream_->avg_frame_rate = encoder_->framerate;
    const int copied = av_->avcodec_parameters_from_context(stream_->codecpar, encoder_);
    if (copied < 0)
        return failed_in("memory", copied, reason);
    AVDictionary* options = options_of(*av_, choice.muxer_options, choice.muxer_option_count);
    const int header = av_->avformat_write_header(muxer_, &options);
    av_->av_dict_free(&options);
    if (header < 0)
        return failed_in("the file's header", header, reason);
    // The header is kept before any frame comes; frames_kept_ is left alone, since a header holds
    // none.
    if (!file_->keep_what_is_written())
        return failed_in("the file's header", AVERROR(file_->error()), reason);
    return true;
}

void VideoWriter::fill_picture(const std::uint8_t* pixels)
{
    const auto width = static_cast<std::size_t>(setup_.width);
    for (int row = 0; row < setup_.height; ++row) {
        // In a bottom-up frame of 480 rows, picture row 0 is stored row 479.
        const int stored_row = setup_.bottom_up ? setup_.height - 1 - row : row;
        const std::uint8_t* in = pixels + width * static_cast<std::size_t>(stored_row);
        // linesize may exceed the width because FFmpeg pads its rows, so each row's start is
        // worked out from it.
        std::uint8_t* out = picture_->data[0] + static_cast<std::ptrdiff_t>(picture_->linesize[0]) * row;
        for (std::size_t x = 0; x < width; ++x)
            out[x] = luma_[in[x]];
    }
    if (encoder_->pix_fmt != AV_PIX_FMT_YUV420P)
        return;
    // Chroma has half the rows, rounded up: a height of 481 needs 241.
    const int chroma_rows = (setup_.height + 1) / 2;
    for (int plane = FIRST_CHROMA_PLANE; plane < FIRST_CHROMA_PLANE + CHROMA_PLANES; ++plane)
        std::memset(picture_->data[plane], NO_COLOUR,
                    static_cast<std::size_t>(picture_->linesize[plane]) * static_cast<std::size_t>(chroma_rows));
}

bool VideoWriter::write(const std::uint8_t* pixels, std::int64_t time, std::uint32_t capture_ms,
                        FaultReason* reason)
{
    // The encoder may still hold the last picture; then this gives a new one.
    const int writable = av_->av_frame_make_writable(picture_);
    if (writable < 0)
        return failed_in("memory", writable, reason);
    // Filled only after the picture was made writable, as that step may have given it new planes.
    fill_picture(pixels);
    picture_->pts = time;
    // The millisecond count wraps at 2^32; the unsigned difference spans it.
    const bool keyframe = !keyframe_done_ || capture_ms - last_keyframe_ms_ >= KEYFRAME_INTERVAL_MS;
    picture_->pict_type = keyframe ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (keyframe) {
        keyframe_done_ = true;
        last_keyframe_ms_ = capture_ms;
        // The keyframe's packet comes out later; write_held knows it by this pts and cuts the file
        // just before it.
        cut_before_ = time;
    }
    return send(picture_, reason);
}

bool VideoWriter::send(AVFrame* frame, FaultReason* reason)
{
    // A null frame tells the encoder that no more will come, and it then gives out all it still
    // holds.
    const int sent = av_->avcodec_send_frame(encoder_, frame);
    if (sent < 0)
        return failed_in("encoding", sent, reason);
    for (;;) {
        const int received = av_->avcodec_receive_packet(encoder_, incoming_);
        // EAGAIN means that the encoder wants another frame first, AVERROR_EOF that it is empty
        // after the null frame. Neither is a fault.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return failed_in("encoding", received, reason);
        if (!take_packet(incoming_, reason))
            return false;
    }
}

// A packet's duration is known once the next one is there: the newest is
// held until then.
bool VideoWriter::take_packet(AVPacket* packet, FaultReason* reason)
{
    if (holding_) {
        // Times here are in the encoder's time base: a packet at 40 followed by one at 73 lasts 33
        // ticks.
        held_->duration = packet->pts - held_->pts;
        if (!write_held(reason)) {
            av_->av_packet_unref(packet);
            return false;
        }
    }
    // The move leaves incoming_ blank, ready for the next receive in send().
    av_->av_packet_move_ref(held_, packet);
    holding_ = true;
    return true;
}

bool VideoWriter::write_held(FaultReason* reason)
{
    // Cleared first, since every path below lets the held packet go.
    holding_ = false;
    // The cut comes before the keyframe is written, so the next part begins with a picture that
    // can be decoded alone. The first keyframe has nothing before it and needs no cut.
    if (held_->pts == cut_before_ && frames_written_ > 0 && !cut(reason)) {
        av_->av_packet_unref(held_);
        return false;
    }
    // Taken before the rescale, because playing_ms_kept counts in the encoder's time base.
    const std::int64_t end = held_->pts + held_->duration;
    held_->stream_index = stream_->index;
    av_->av_packet_rescale_ts(held_, encoder_->time_base, stream_->time_base);
    const int written = av_->av_write_frame(muxer_, held_);
    av_->av_packet_unref(held_);
    if (written < 0)
        return failed_in("writing", written, reason);
    ++frames_written_;
    end_time_ = end;
    return true;
}

// Everything written so far becomes a whole part of the file (an mp4
// fragment, a Matroska cluster) and goes to the disk.
bool VideoWriter::cut(FaultReason* reason)
{
    // A null packet makes the muxer write out what it has buffered; without it, that data would be
    // missing from what is kept next.
    const int flushed = av_->av_write_frame(muxer_, nullptr);
    if (flushed < 0)
        return failed_in("writing", flushed, reason);
    if (!file_->keep_what_is_written())
        return failed_in("writing", AVERROR(file_->error()), reason);
    // Raised only after both steps succeed, so these figures never count a frame that is not yet
    // kept.
    frames_kept_ = frames_written_;
    end_time_kept_ = end_time_;
    return true;
}

bool VideoWriter::finish(std::int64_t end_time, FaultReason* reason)
{
    // Draining passes the encoder's last packets through take_packet, which leaves the very last
    // one held.
    if (!send(nullptr, reason))
        return false;
    // With a last frame at 500, an end time of 540 shows it for 40 ticks and an end time of 500
    // for one.
    if (holding_) {
        // A stop in the same tick as the last frame still shows it for one.
        held_->duration = std::max(end_time - held_->pts, ONE_TICK);
        if (!write_held(reason))
            return false;
    }
    // If the trailer or the keeping after it fails, the kept figures stay at the last cut, which
    // is where cut_back() returns the file.
    const int ended = av_->av_write_trailer(muxer_);
    if (ended < 0)
        return failed_in("writing", ended, reason);
    if (!file_->keep_what_is_written())
        return failed_in("writing", AVERROR(file_->error()), reason);
    frames_kept_ = frames_written_;
    end_time_kept_ = end_time_;
    return true;
}

void VideoWriter::cut_back()
{
    file_->cut_to_kept();
}

std::int64_t VideoWriter::playing_ms_kept() const
{
    // Ticks are frames here: 91 of them at 30 a second give 91000 / 30 = 3033 ms. Multiplying
    // first keeps the part of a second that dividing first would lose.
    if (setup_.frames_per_second > 0)
        return end_time_kept_ * VIDEO_MS_PER_SECOND / setup_.frames_per_second;
    return end_time_kept_;
}

// A failed write is told by its errno, whatever FFmpeg made of it.
bool VideoWriter::failed_in(const char* step, int av_error, FaultReason* reason)
{
    if (file_ != nullptr && file_->error() != 0)
        set_errno_reason(reason, file_->error());
    else
        set_reason(*av_, reason, step, av_error);
    // The constant result lets a caller report a fault and return in one statement.
    return false;
}

}  // namespace video_host
