#include "tests/hardware/device/camera_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace emulated {
namespace {

constexpr std::uint64_t MAGIC = 0x6d76322d63616d31;  // "mv2-cam1"
constexpr std::size_t OPTIONS_BYTES = 2048;
constexpr std::size_t HEADER_BYTES = 4096;
constexpr std::size_t SLOT_ALIGNMENT = 64;
constexpr mode_t SHARED_MODE = 0666;  // programs run as other users meet the same camera

struct Header {
    std::uint64_t magic;  // stored last when the camera is made: the file holds one
    std::uint64_t state_bytes;
    std::uint64_t wire_bytes;
    std::uint32_t in_use;  // the slot holding the camera's state
    char options[OPTIONS_BYTES];
};
static_assert(sizeof(Header) <= HEADER_BYTES);

std::size_t slot_bytes()
{
    return (sim::PrinterBus::state_bytes() + SLOT_ALIGNMENT - 1) / SLOT_ALIGNMENT * SLOT_ALIGNMENT;
}

std::size_t slot_offset(std::uint32_t slot) { return HEADER_BYTES + slot * slot_bytes(); }
std::size_t wire_offset() { return slot_offset(2); }
std::size_t file_bytes() { return wire_offset() + sim::PrinterBus::wire_bytes(); }

std::atomic_ref<std::uint64_t> magic_of(Header& header) { return std::atomic_ref<std::uint64_t>(header.magic); }
std::atomic_ref<std::uint32_t> in_use_of(Header& header) { return std::atomic_ref<std::uint32_t>(header.in_use); }

std::string failed(const std::string& path, const char* step)
{
    return path + ": " + step + ": " + std::strerror(errno);
}

}  // namespace

std::unique_ptr<CameraFile> CameraFile::open_or_create(const std::string& path, const std::string& options,
                                                       std::string* why)
{
    return open(path, &options, why);
}

std::unique_ptr<CameraFile> CameraFile::open_existing(const std::string& path, std::string* why)
{
    return open(path, nullptr, why);
}

// Opening and making the camera are done under a lock on the file, so two
// programs that open the port at once make one camera between them.
std::unique_ptr<CameraFile> CameraFile::open(const std::string& path, const std::string* options_if_new,
                                             std::string* why)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (options_if_new ? O_CREAT : 0), SHARED_MODE);
    if (fd < 0) {
        *why = failed(path, "open");
        return nullptr;
    }
    // The mapping keeps the open file, and with it a lock on it, after the
    // descriptor is closed: the lock is let go of first.
    struct Closing {
        int fd;
        ~Closing()
        {
            flock(fd, LOCK_UN);
            ::close(fd);
        }
    } closing{fd};
    if (flock(fd, LOCK_EX) != 0) {
        *why = failed(path, "flock");
        return nullptr;
    }
    struct stat file{};
    if (fstat(fd, &file) != 0) {
        *why = failed(path, "fstat");
        return nullptr;
    }
    if (std::size_t(file.st_size) < file_bytes()) {
        if (!options_if_new) {
            *why = path + ": no camera kept there";
            return nullptr;
        }
        if (ftruncate(fd, off_t(file_bytes())) != 0) {
            *why = failed(path, "ftruncate");
            return nullptr;
        }
        fchmod(fd, SHARED_MODE);
    }
    std::unique_ptr<CameraFile> kept(new CameraFile);
    kept->size_ = file_bytes();
    kept->map_ = mmap(nullptr, kept->size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (kept->map_ == MAP_FAILED) {
        kept->map_ = nullptr;
        *why = failed(path, "mmap");
        return nullptr;
    }
    Header& header = *static_cast<Header*>(kept->map_);
    const bool made = magic_of(header).load(std::memory_order_acquire) == MAGIC;
    if (!made && !options_if_new) {
        *why = path + ": no camera kept there";
        return nullptr;
    }
    if (made && (header.state_bytes != sim::PrinterBus::state_bytes() ||
                 header.wire_bytes != sim::PrinterBus::wire_bytes())) {
        *why = path + ": a camera of another build of the simulator";
        return nullptr;
    }
    const std::string text = made ? std::string(header.options) : *options_if_new;
    if (text.size() >= OPTIONS_BYTES) {
        *why = path + ": the camera's options are too long";
        return nullptr;
    }
    std::optional<sim::Options> options = sim::parse_options(text, why);
    if (!options)
        return nullptr;
    kept->options_ = *options;
    if (!made) {
        std::memcpy(header.options, text.c_str(), text.size() + 1);
        header.state_bytes = sim::PrinterBus::state_bytes();
        header.wire_bytes = sim::PrinterBus::wire_bytes();
        // The camera as it is switched on.
        const sim::PrinterBus fresh(kept->options_, kept->wire());
        fresh.save_state(static_cast<char*>(kept->map_) + slot_offset(0));
        in_use_of(header).store(0, std::memory_order_relaxed);
        magic_of(header).store(MAGIC, std::memory_order_release);
    }
    return kept;
}

CameraFile::~CameraFile()
{
    if (map_ != nullptr)
        munmap(map_, size_);
}

std::uint8_t* CameraFile::wire() const
{
    return static_cast<std::uint8_t*>(map_) + wire_offset();
}

const void* CameraFile::state() const
{
    Header& header = *static_cast<Header*>(map_);
    return static_cast<const char*>(map_) + slot_offset(in_use_of(header).load(std::memory_order_acquire));
}

void CameraFile::commit(const sim::PrinterBus& bus)
{
    Header& header = *static_cast<Header*>(map_);
    const std::uint32_t next = 1 - in_use_of(header).load(std::memory_order_relaxed);
    bus.save_state(static_cast<char*>(map_) + slot_offset(next));
    in_use_of(header).store(next, std::memory_order_release);
}

}  // namespace emulated
