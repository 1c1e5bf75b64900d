/*
 * Gives libavformat buffered contexts whose callbacks work directly on a file descriptor. On the
 * writing side, write_packet and seek drain the buffer and remember the first errno;
 * keep_what_is_written flushes, syncs and marks the length reached, and cut_to_kept truncates to
 * that mark. Keeping needs a context made earlier by context(), and the FFmpeg table passed there
 * must outlive the object, because the destructor uses it. Readers are separate contexts that
 * carry their own offset.
 */
#include "platform/video/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace video_host {
namespace {

// Bytes gathered before one write: a fragment of a second is a few of these.
constexpr int WRITE_BUFFER_BYTES = 64 * 1024;
constexpr int READ_BUFFER_BYTES = 64 * 1024;
constexpr int WRITING = 1;
constexpr int READING = 0;
constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as for every new file

// The opaque state of one reading context, which owns it until close_reading_context. The
// descriptor remains the caller's.
struct ReadPosition {
    int fd;
    std::int64_t offset;
};

int read_packet(void* opaque, std::uint8_t* bytes, int size)
{
    auto* at = static_cast<ReadPosition*>(opaque);
    for (;;) {
        // pread leaves the descriptor's shared offset alone, so reading does not move the place
        // where a writer continues.
        const ssize_t got = pread(at->fd, bytes, static_cast<std::size_t>(size), at->offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return AVERROR(errno);
        // libavformat expects the end of the file as this code, not as a count of 0.
        if (got == 0)
            return AVERROR_EOF;
        at->offset += got;
        return static_cast<int>(got);
    }
}

std::int64_t file_size(int fd)
{
    struct stat status {};
    return fstat(fd, &status) == 0 ? status.st_size : AVERROR(errno);
}

std::int64_t read_seek(void* opaque, std::int64_t offset, int whence)
{
    auto* at = static_cast<ReadPosition*>(opaque);
    // AVSEEK_FORCE is a flag added to whence, so it is masked off before comparing. AVSEEK_SIZE
    // asks for the size and moves nothing.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return file_size(at->fd);
    case SEEK_SET:
        at->offset = offset;
        return offset;
    case SEEK_CUR:
        at->offset += offset;
        return at->offset;
    case SEEK_END: {
        const std::int64_t size = file_size(at->fd);
        if (size < 0)
            return size;
        // With a size of 1000, an offset of -100 gives position 900.
        at->offset = size + offset;
        return at->offset;
    }
    default:
        return AVERROR(EINVAL);
    }
}

}  // namespace

std::int64_t steady_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int FileOutput::wrap_created(int fd, const char* name, std::unique_ptr<FileOutput>* output)
{
    // errno is still that of the failed creation, as no other call has come between.
    if (fd < 0)
        return errno;
    output->reset(new (std::nothrow) FileOutput(fd));
    if (*output)
        return 0;
    close(fd);
    unlink(name);  // ours: just created
    return ENOMEM;
}

AVIOContext* FileOutput::context(const FfmpegLibrary& av)
{
    if (context_ != nullptr)
        return context_;
    auto* buffer = static_cast<unsigned char*>(av.av_malloc(WRITE_BUFFER_BYTES));
    // The context keeps this object's address for its callbacks, so the object must stay in place
    // while the context lives.
    if (buffer != nullptr)
        context_ = av.avio_alloc_context(buffer, WRITE_BUFFER_BYTES, WRITING, this, nullptr, write_packet, seek);
    if (context_ == nullptr) {
        // A failed allocation of the context leaves the buffer with us; av_free accepts null.
        av.av_free(buffer);
        return nullptr;
    }
    av_ = &av;
    return context_;
}

int FileOutput::create(const char* name, std::unique_ptr<FileOutput>* output)
{
    return wrap_created(open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE), name, output);
}

int FileOutput::create_beside(const char* beside, char* name, std::size_t name_size,
                              std::unique_ptr<FileOutput>* output)
{
    const int length = std::snprintf(name, name_size, "%s.XXXXXX", beside);
    // snprintf returns the length without the terminator: "a.mp4" needs 12 characters, so
    // name_size must be at least 13.
    if (length < 0 || static_cast<std::size_t>(length) >= name_size)
        return ENAMETOOLONG;
    return wrap_created(mkostemp(name, O_CLOEXEC), name, output);
}

FileOutput::FileOutput(int fd) : fd_(fd) {}

// Nothing is flushed here: bytes still in the buffer are dropped unless keep_what_is_written or
// libavformat flushed them before.
FileOutput::~FileOutput()
{
    if (context_ != nullptr) {
        // The buffer is freed through the context, since libavformat may have replaced the one
        // first given to it.
        av_->av_freep(&context_->buffer);
        av_->avio_context_free(&context_);
    }
    close(fd_);
}

int FileOutput::write_packet(void* opaque, std::uint8_t* bytes, int size)
{
    auto* file = static_cast<FileOutput*>(opaque);
    // The deadline is looked at once per call, before the first byte. Relaxed order is enough, as
    // no other data depends on the value.
    if (file->deadline_ns_ != nullptr && steady_ns() > file->deadline_ns_->load(std::memory_order_relaxed)) {
        if (file->error_ == 0)
            file->error_ = ETIMEDOUT;
        return AVERROR(file->error_);
    }
    int left = size;
    // A write may take only part: of 65536 bytes, 40000 written leave 25536 for the next turn. A
    // result of 0 counts as a full disk, or the loop might never end.
    while (left > 0) {
        const ssize_t written = write(file->fd_, bytes, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (file->error_ == 0)
                file->error_ = written < 0 ? errno : ENOSPC;
            return AVERROR(file->error_);
        }
        bytes += written;
        left -= static_cast<int>(written);
    }
    return size;
}

std::int64_t FileOutput::seek(void* opaque, std::int64_t offset, int whence)
{
    auto* file = static_cast<FileOutput*>(opaque);
    if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE)
        return file_size(file->fd_);
    const off_t at = lseek(file->fd_, offset, whence & ~AVSEEK_FORCE);
    if (at < 0) {
        if (file->error_ == 0)
            file->error_ = errno;
        return AVERROR(errno);
    }
    return at;
}

bool FileOutput::keep_what_is_written()
{
    if (context_ == nullptr)
        return false;
    av_->avio_flush(context_);
    // The flush reports nothing itself; its failures show in error_, set by write_packet, or in
    // the context. On failure kept_ stays at the previous good point.
    if (error_ != 0 || context_->error < 0)
        return false;
    // Once the disk has it, a power loss keeps it too.
    if (fdatasync(fd_) != 0) {
        error_ = errno;
        return false;
    }
    kept_ = av_->avio_seek(context_, 0, SEEK_CUR);  // where writing is: the end of what is written
    return true;
}

// Before the first successful keep kept_ is 0, so the cut empties the file.
void FileOutput::cut_to_kept()
{
    // A cut that fails leaves a torn last part, which players skip.
    (void)!ftruncate(fd_, kept_);
}

AVIOContext* open_reading_context(const FfmpegLibrary& av, int fd)
{
    auto* at = new (std::nothrow) ReadPosition{fd, 0};
    auto* buffer = static_cast<unsigned char*>(av.av_malloc(READ_BUFFER_BYTES));
    AVIOContext* context = nullptr;
    if (at != nullptr && buffer != nullptr)
        context = av.avio_alloc_context(buffer, READ_BUFFER_BYTES, READING, at, read_packet, nullptr, read_seek);
    if (context == nullptr) {
        // Either allocation may have failed; av_free and delete both accept null.
        av.av_free(buffer);
        delete at;
    }
    return context;
}

void close_reading_context(const FfmpegLibrary& av, AVIOContext* context)
{
    if (context == nullptr)
        return;
    // The position is reachable only through the context, so it goes first.
    delete static_cast<ReadPosition*>(context->opaque);
    av.av_freep(&context->buffer);
    av.avio_context_free(&context);
}

}  // namespace video_host
