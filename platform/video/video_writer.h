// One video file written through libavcodec and libavformat: the encoder
// and muxer of its container, frames of palette indices turned into the
// picture the window shows (top row first, the palette's grey levels), and
// the file kept whole at each cut: before every keyframe, forced about once
// a second of capture time, the part so far goes to the disk (an mp4
// fragment, a Matroska cluster), so that a crash or a full disk leaves a
// file that plays up to there. Encoding thread only.
#pragma once

#include <cstdint>

#include "platform/video/fault_reason.h"
#include "platform/video/file_output.h"

namespace video_host {

struct WriterSetup {
    video_container container;
    int width;
    int height;
    int frames_per_second;  // 0: variable, times in milliseconds
    const std::uint8_t* greys;
    bool bottom_up;
};

// A keyframe, and with it a cut, once this much capture time has passed
// since the last.
constexpr std::uint32_t KEYFRAME_INTERVAL_MS = 1000;

class VideoWriter {
public:
    VideoWriter() = default;
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Opens the encoder and the muxer on the file and writes the header.
    bool open(const WriterSetup& setup, FileOutput* file, FaultReason* reason);
    // Encodes one frame: its time in the time base, the millisecond count
    // it was captured at.
    bool write(const std::uint8_t* pixels, std::int64_t time, std::uint32_t capture_ms, FaultReason* reason);
    // Takes the last frames out of the encoder and ends the file; the last
    // frame shows until end_time (in the time base).
    bool finish(std::int64_t end_time, FaultReason* reason);
    // After a failed write or finish: the file is cut back to its last cut.
    void cut_back();

    // What the file holds up to its last cut.
    std::uint64_t frames_kept() const { return frames_kept_; }
    std::int64_t playing_ms_kept() const;

private:
    bool open_encoder(const WriterSetup& setup, FaultReason* reason);
    bool open_muxer(const WriterSetup& setup, FaultReason* reason);
    void fill_picture(const std::uint8_t* pixels);
    bool send(AVFrame* frame, FaultReason* reason);
    bool take_packet(AVPacket* packet, FaultReason* reason);
    bool write_held(FaultReason* reason);
    bool cut(FaultReason* reason);
    bool failed_in(const char* step, int av_error, FaultReason* reason);

    WriterSetup setup_{};
    const FfmpegLibrary* av_ = nullptr;  // once loaded
    FileOutput* file_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    AVFormatContext* muxer_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* held_ = nullptr;     // the newest packet, written once the next one gives its duration
    AVPacket* incoming_ = nullptr;
    bool holding_ = false;
    bool keyframe_done_ = false;
    std::uint32_t last_keyframe_ms_ = 0;
    std::int64_t cut_before_ = 0;  // the time of the newest forced keyframe: a cut goes before it
    std::uint64_t frames_written_ = 0;
    std::int64_t end_time_ = 0;      // of the last packet written, in the time base
    std::uint64_t frames_kept_ = 0;
    std::int64_t end_time_kept_ = 0;
    std::uint8_t luma_[VIDEO_PALETTE_ENTRIES] = {};
};

}  // namespace video_host
