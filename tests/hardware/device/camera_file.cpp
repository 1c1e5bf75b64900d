#include "tests/hardware/device/camera_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace emulated {
namespace {

constexpr std::uint64_t MAGIC = 0x6d76322d63616d31;  // "mv2-cam1"
constexpr std::size_t OPTIONS_BYTES = 2048;
constexpr std::size_t HEADER_BYTES = 4096;
constexpr std::size_t SLOT_ALIGNMENT = 64;
constexpr mode_t SHARED_MODE = 0666;  // programs run as other users meet the same camera
constexpr const char* MAKING_SUFFIX = ".making-XXXXXX";
// Set: the program stops itself (SIGSTOP) while it makes a camera.
constexpr const char* STOP_MAKING_VARIABLE = "EMULATED_PARPORT_STOP_MAKING";

struct Header {
    std::uint64_t magic;  // the file holds a camera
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

// A file at path always holds a whole camera (make() links it in only once
// it is made), so opening one takes no lock and waits for no one.
std::unique_ptr<CameraFile> CameraFile::open(const std::string& path, const std::string* options_if_new,
                                             std::string* why)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0)
        return map(fd, path, nullptr, why);
    if (errno != ENOENT) {
        *why = failed(path, "open");
        return nullptr;
    }
    if (!options_if_new) {
        *why = path + ": no camera kept there";
        return nullptr;
    }
    return make(path, *options_if_new, why);
}

// The camera is made whole in a file of its own beside path, then linked in
// at path in one step: no program waits for another while a camera is made,
// and one stopped or killed while it makes it holds up no one (it leaves at
// most its own file, never linked). Of two programs that make the camera at
// once, the first to link its file wins; the other takes that camera.
std::unique_ptr<CameraFile> CameraFile::make(const std::string& path, const std::string& options, std::string* why)
{
    std::string making = path + MAKING_SUFFIX;
    const int fd = mkostemp(making.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = failed(making, "mkostemp");
        return nullptr;
    }
    // Made or not, the file of its own is gone from the directory after.
    struct Unlinking {
        const std::string& name;
        ~Unlinking() { unlink(name.c_str()); }
    } unlinking{making};
    if (fchmod(fd, SHARED_MODE) != 0 || ftruncate(fd, off_t(file_bytes())) != 0) {
        *why = failed(making, "fchmod or ftruncate");
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<CameraFile> made = map(fd, making, &options, why);
    if (!made)
        return nullptr;
    if (std::getenv(STOP_MAKING_VARIABLE) != nullptr)
        raise(SIGSTOP);
    if (link(making.c_str(), path.c_str()) == 0)
        return made;
    if (errno != EEXIST) {
        *why = failed(path, "link");
        return nullptr;
    }
    return open(path, nullptr, why);
}

// Maps the open file fd (and closes it: the mapping keeps the file). A new
// camera is written into it with these options, switched on; else it must
// hold one.
std::unique_ptr<CameraFile> CameraFile::map(int fd, const std::string& path, const std::string* options_if_new,
                                            std::string* why)
{
    struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    struct stat file{};
    if (fstat(fd, &file) != 0) {
        *why = failed(path, "fstat");
        return nullptr;
    }
    if (std::size_t(file.st_size) < file_bytes()) {
        *why = path + ": no camera kept there";
        return nullptr;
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
    if (!options_if_new && header.magic != MAGIC) {
        *why = path + ": no camera kept there";
        return nullptr;
    }
    if (!options_if_new && (header.state_bytes != sim::PrinterBus::state_bytes() ||
                            header.wire_bytes != sim::PrinterBus::wire_bytes())) {
        *why = path + ": a camera of another build of the simulator";
        return nullptr;
    }
    const std::string text = options_if_new ? *options_if_new : std::string(header.options);
    if (text.size() >= OPTIONS_BYTES) {
        *why = path + ": the camera's options are too long";
        return nullptr;
    }
    std::optional<sim::Options> options = sim::parse_options(text, why);
    if (!options)
        return nullptr;
    kept->options_ = *options;
    if (options_if_new) {
        std::memcpy(header.options, text.c_str(), text.size() + 1);
        header.state_bytes = sim::PrinterBus::state_bytes();
        header.wire_bytes = sim::PrinterBus::wire_bytes();
        // The camera as it is switched on.
        const sim::PrinterBus fresh(kept->options_, kept->wire());
        fresh.save_state(static_cast<char*>(kept->map_) + slot_offset(0));
        in_use_of(header).store(0, std::memory_order_relaxed);
        header.magic = MAGIC;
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
