// A video file as libavformat writes it: created new (never an existing
// file), written through a buffered context of our own straight to the
// descriptor, so that every failed write is known with its errno and the
// file can be cut back to the last point at which it was whole. Creating
// the file needs no FFmpeg; the context is made where FFmpeg is loaded.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/video/ffmpeg_library.h"

namespace video_host {

class FileOutput {
public:
    // Creates the file, readable and writable, with the default permissions
    // of new files. 0, or the errno of the creation (EEXIST: the name is taken).
    static int create(const char* name, std::unique_ptr<FileOutput>* output);
    // A new file of a free name in the same directory as `beside`: its name
    // followed by a dot and six characters, written into `name` (which has
    // room for them). Readable and writable by the owner only, until chmod.
    static int create_beside(const char* beside, char* name, std::size_t name_size,
                             std::unique_ptr<FileOutput>* output);
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // The context libavformat writes through, made at the first call;
    // nullptr when there is no memory for it.
    AVIOContext* context(const FfmpegLibrary& av);
    int descriptor() const { return fd_; }
    // The errno of the first write or seek that failed; 0 while none has.
    int error() const { return error_; }

    // Everything written so far goes to the file and, once the disk has it,
    // becomes the point the file can be cut back to. False on a failure.
    bool keep_what_is_written();
    // Cuts the file back to the last kept point (a write after it failed).
    void cut_to_kept();

    // From the moment on the steady clock in *deadline_ns (which another
    // thread may bring forward), every write fails with ETIMEDOUT.
    void give_up_at(const std::atomic<std::int64_t>* deadline_ns) { deadline_ns_ = deadline_ns; }

private:
    explicit FileOutput(int fd);
    // A file just created as `name` (fd < 0: its creation failed, errno says why).
    static int wrap_created(int fd, const char* name, std::unique_ptr<FileOutput>* output);
    static int write_packet(void* opaque, std::uint8_t* bytes, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    int fd_;
    const FfmpegLibrary* av_ = nullptr;  // once the context is made
    AVIOContext* context_ = nullptr;
    int error_ = 0;
    std::int64_t kept_ = 0;
    const std::atomic<std::int64_t>* deadline_ns_ = nullptr;
};

// Nanoseconds on the steady clock, for deadlines.
std::int64_t steady_ns();

// Reading a file through a descriptor, for libavformat: each context keeps
// its own position (pread), so several may read one descriptor.
AVIOContext* open_reading_context(const FfmpegLibrary& av, int fd);
void close_reading_context(const FfmpegLibrary& av, AVIOContext* context);

}  // namespace video_host
