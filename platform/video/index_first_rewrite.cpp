/*
 * Copies the coded packets of a fragmented mp4 into a new mp4 without encoding them again, then
 * renames the new file over the old. The input is read through the caller's descriptor; the output
 * goes through a FileOutput, which also serves the muxer's own read-back. Packets pass from
 * demuxer to muxer one behind, as each needs its successor's time. The order at the end matters:
 * trailer, data kept, permissions, rename, directory sync. Up to the rename, a failure costs only
 * the temporary file.
 */
#include "platform/video/index_first_rewrite.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/video/file_output.h"

namespace video_host {
namespace {

constexpr const char* MP4_MUXER = "mp4";
constexpr const char* MP4_DEMUXER = "mp4";
// The muxer writes the file, then moves it all up to put the index first.
constexpr const char* INDEX_FIRST = "faststart";
constexpr mode_t PERMISSION_BITS = 07777;

// The input's context and its reading context are made separately and have to be freed separately.
struct InputCloser {
    const FfmpegLibrary* av;
    void operator()(AVFormatContext* input) const
    {
        // Taken first, because avformat_close_input frees the context that holds this pointer.
        AVIOContext* reading = input->pb;
        av->avformat_close_input(&input);
        close_reading_context(*av, reading);
    }
};
struct OutputCloser {
    const FfmpegLibrary* av;
    void operator()(AVFormatContext* output) const { av->avformat_free_context(output); }
};
struct PacketFreer {
    const FfmpegLibrary* av;
    void operator()(AVPacket* packet) const { av->av_packet_free(&packet); }
};

// What the read-back needs: the rewrite's own file, and FFmpeg.
struct ReadBack {
    FileOutput* file;
    const FfmpegLibrary* av;
};

// Moving the data up, the muxer reads back what it wrote: through the
// rewrite's own descriptor, never by opening the name again.
int open_read_back(AVFormatContext* output, AVIOContext** context, const char*, int flags, AVDictionary**)
{
    // This callback only lends out a reader; a request to write through it is refused.
    if ((flags & AVIO_FLAG_WRITE) != 0)
        return AVERROR(EPERM);
    // write_plain stores the ReadBack in opaque before the muxer can call this.
    const auto* read_back = static_cast<const ReadBack*>(output->opaque);
    *context = open_reading_context(*read_back->av, read_back->file->descriptor());
    return *context != nullptr ? 0 : AVERROR(ENOMEM);
}

int close_read_back(AVFormatContext* output, AVIOContext* context)
{
    close_reading_context(*static_cast<const ReadBack*>(output->opaque)->av, context);
    return 0;
}

std::unique_ptr<AVFormatContext, InputCloser> open_fragmented(const FfmpegLibrary& av, int fragmented,
                                                              FaultReason* reason)
{
    AVFormatContext* input = av.avformat_alloc_context();
    AVIOContext* reading = open_reading_context(av, fragmented);
    if (input == nullptr || reading == nullptr) {
        av.avformat_free_context(input);
        close_reading_context(av, reading);
        set_errno_reason(reason, ENOMEM);
        return nullptr;
    }
    // With pb set before opening, the demuxer reads through the descriptor. The flag tells FFmpeg
    // that the reading context is the caller's, so InputCloser has to close it.
    input->pb = reading;
    input->flags |= AVFMT_FLAG_CUSTOM_IO;
    const int opened = av.avformat_open_input(&input, "", av.av_find_input_format(MP4_DEMUXER), nullptr);
    if (opened < 0) {
        // avformat_open_input has freed the context, not the reading one.
        close_reading_context(av, reading);
        set_reason(av, reason, "reading it back", opened);
        return nullptr;
    }
    // The unique_ptr does not exist yet, so this early return calls the closer by hand.
    if (input->nb_streams < 1) {
        InputCloser{&av}(input);
        std::snprintf(reason->text, sizeof reason->text, "reading it back: no video in it");
        return nullptr;
    }
    return std::unique_ptr<AVFormatContext, InputCloser>(input, InputCloser{&av});
}

// The demuxer gives no durations for a fragment's samples: each packet is
// held until the next one gives its duration, and the last one ends where
// the stream does.
bool copy_packets(const FfmpegLibrary& av, AVFormatContext* input, AVFormatContext* output, FaultReason* reason)
{
    std::unique_ptr<AVPacket, PacketFreer> packet(av.av_packet_alloc(), PacketFreer{&av});
    std::unique_ptr<AVPacket, PacketFreer> held(av.av_packet_alloc(), PacketFreer{&av});
    if (!packet || !held) {
        set_errno_reason(reason, ENOMEM);
        return false;
    }
    // Only stream 0 is copied; packets of other streams are dropped in the loop below.
    const AVStream* stream = input->streams[0];
    bool holding = false;
    std::int64_t last_duration = 0;
    // Writes the held packet and empties it, whether or not the write succeeds. The duration is
    // set before the rescale because it is in the input's time base, as the packet's times are,
    // and all of them are converted together.
    auto write_held = [&](std::int64_t duration) {
        held->duration = duration;
        av.av_packet_rescale_ts(held.get(), stream->time_base, output->streams[0]->time_base);
        const int written = av.av_write_frame(output, held.get());
        // av_write_frame leaves the packet with its caller, so it is unreferenced here before it
        // is used again.
        av.av_packet_unref(held.get());
        holding = false;
        if (written < 0)
            set_reason(av, reason, "writing", written);
        return written >= 0;
    };
    for (;;) {
        const int read = av.av_read_frame(input, packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0) {
            set_reason(av, reason, "reading it back", read);
            return false;
        }
        if (packet->stream_index != 0) {
            av.av_packet_unref(packet.get());
            continue;
        }
        if (holding) {
            // Both times are in the input's time base: dts 1000 followed by 1033 gives the held
            // packet a duration of 33. The value is also remembered as a fallback for the last
            // packet.
            last_duration = packet->dts - held->dts;
            if (!write_held(last_duration)) {
                av.av_packet_unref(packet.get());
                return false;
            }
        }
        // The move leaves packet blank for the next read and hands its data to held without a
        // copy.
        av.av_packet_move_ref(held.get(), packet.get());
        holding = true;
    }
    if (!holding)
        return true;
    // The last packet has no successor. With a start of 0, a stream duration of 500 and a pts of
    // 480 it lasts 20; when the stream's duration is unknown or leaves nothing, it repeats the
    // duration before it.
    std::int64_t to_the_end = 0;
    if (stream->duration != AV_NOPTS_VALUE) {
        const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        to_the_end = start + stream->duration - held->pts;
    }
    return write_held(to_the_end > 0 ? to_the_end : last_duration);
}

bool write_plain(const FfmpegLibrary& av, AVFormatContext* input, FileOutput* file, const char* temporary,
                 FaultReason* reason)
{
    AVFormatContext* made = nullptr;
    if (av.avformat_alloc_output_context2(&made, nullptr, MP4_MUXER, nullptr) < 0) {
        set_errno_reason(reason, ENOMEM);
        return false;
    }
    std::unique_ptr<AVFormatContext, OutputCloser> output(made, OutputCloser{&av});
    // The callbacks reach this local through opaque, so the muxer may call them only while this
    // function runs.
    ReadBack read_back{file, &av};
    output->pb = file->context(av);
    output->flags |= AVFMT_FLAG_CUSTOM_IO;
    // avformat_free_context frees url, so it has to be a copy from FFmpeg's own allocator.
    output->url = av.av_strdup(temporary);
    output->opaque = &read_back;
    output->io_open = open_read_back;
    output->io_close2 = close_read_back;
    AVStream* stream = av.avformat_new_stream(output.get(), nullptr);
    if (stream == nullptr || output->url == nullptr || output->pb == nullptr ||
        av.avcodec_parameters_copy(stream->codecpar, input->streams[0]->codecpar) < 0) {
        set_errno_reason(reason, ENOMEM);
        return false;
    }
    // Zero lets the muxer choose the tag that suits its container.
    stream->codecpar->codec_tag = 0;
    // This is only a wish: avformat_write_header may settle on another time base, which is why
    // copy_packets rescales to the one in the output stream.
    stream->time_base = input->streams[0]->time_base;
    AVDictionary* options = nullptr;
    av.av_dict_set(&options, "movflags", INDEX_FIRST, 0);
    const int header = av.avformat_write_header(output.get(), &options);
    av.av_dict_free(&options);
    if (header < 0) {
        set_reason(av, reason, "writing", header);
        return false;
    }
    if (!copy_packets(av, input, output.get(), reason))
        return false;
    // The index can be written only now that every packet is known, and this is also when the
    // muxer moves the data up and reads back.
    const int ended = av.av_write_trailer(output.get());
    if (ended < 0) {
        set_reason(av, reason, "writing", ended);
        return false;
    }
    return true;
}

// The directory's entry of the rename goes to the disk too.
void sync_directory_of(const char* name)
{
    char directory[PATH_MAX] = ".";
    // For "clips/a.mp4" the directory is "clips"; a name without a slash keeps ".".
    if (const char* slash = std::strrchr(name, '/')) {
        const std::size_t length = static_cast<std::size_t>(slash - name);
        if (length > 0 && length < sizeof directory) {
            std::memcpy(directory, name, length);
            directory[length] = '\0';
        }
    }
    const int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool rewrite_with_index_first(int fragmented, const char* name, const std::atomic<std::int64_t>* deadline_ns,
                              FaultReason* reason)
{
    const char* not_loaded = nullptr;
    const FfmpegLibrary* av = ffmpeg(&not_loaded);
    if (av == nullptr) {
        set_text_reason(reason, not_loaded);
        return false;
    }
    auto input = open_fragmented(*av, fragmented, reason);
    if (!input)
        return false;
    char temporary[PATH_MAX];
    std::unique_ptr<FileOutput> file;
    const int created = FileOutput::create_beside(name, temporary, sizeof temporary, &file);
    if (created != 0) {
        set_errno_reason(reason, created);
        return false;
    }
    // Set before write_plain, so that the deadline holds for the header, the packets and the
    // moving up alike.
    file->give_up_at(deadline_ns);
    struct stat original {};
    bool done = write_plain(*av, input.get(), file.get(), temporary, reason);
    // The data has to be kept before the rename; otherwise a crash could leave the name on a file
    // whose contents never reached the disk.
    if (done && !file->keep_what_is_written()) {
        set_errno_reason(reason, file->error());
        done = false;
    }
    // The file's own errno tells more than the error FFmpeg made of it, so it replaces the reason
    // set by write_plain.
    if (!done && file->error() != 0)
        set_errno_reason(reason, file->error());
    // The calls stop at the first failure, so errno belongs to that one. The permissions are set
    // before the rename, so the name never shows a file with other ones.
    if (done && (fstat(fragmented, &original) != 0 ||
                 fchmod(file->descriptor(), original.st_mode & PERMISSION_BITS) != 0 ||
                 rename(temporary, name) != 0)) {
        set_errno_reason(reason, errno);
        done = false;
    }
    if (!done) {
        // The rename is the last step that can fail, so here the name still belongs to the
        // fragmented file.
        unlink(temporary);
        return false;
    }
    // The rewrite has already taken effect, so a failed sync is not reported.
    sync_directory_of(name);
    return true;
}

}  // namespace video_host
