// The simulated camera on one emulated port, kept in a file of the emulated
// machine so that it outlives the programs that drive it: every program
// that opens the port maps the file and meets the camera as the last
// program left it, in the middle of a frame if that one was killed there.
//
// The file holds the camera's options (those of the program that first
// opened the port; later programs take them instead of their own), two
// slots for what the port and camera hold between register accesses, and
// the frame being sent. After each access the program saves the state into
// the slot not in use and then switches slots with one store, so a program
// killed inside an access leaves the camera as it was before that access:
// a camera sees an access whole or not at all. A program loads the state
// when it claims the port; while it holds the claim no other program
// touches the camera, so the slots need no lock of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sim/printer_bus.h"
#include "sim/sim_options.h"

namespace emulated {

class CameraFile {
public:
    // The camera kept at path; when there is none yet, one is made there
    // with these options (sim options, as after "FASTIO=sim,"), switched
    // on. nullptr, with the reason, when that cannot be done.
    static std::unique_ptr<CameraFile> open_or_create(const std::string& path, const std::string& options,
                                                      std::string* why);
    // The camera kept at path, or nullptr when there is none.
    static std::unique_ptr<CameraFile> open_existing(const std::string& path, std::string* why);

    ~CameraFile();
    CameraFile(const CameraFile&) = delete;
    CameraFile& operator=(const CameraFile&) = delete;

    const sim::Options& options() const { return options_; }
    // The frame being sent, for a bus made with it.
    std::uint8_t* wire() const;
    // The state as the last access left it, for PrinterBus::load_state.
    const void* state() const;
    // After an access: the bus's state becomes the camera's.
    void commit(const sim::PrinterBus& bus);
    // The camera's counts now; read while no program drives it.
    sim::Counters counters() const { return sim::PrinterBus::counters_in(state()); }

private:
    CameraFile() = default;
    static std::unique_ptr<CameraFile> open(const std::string& path, const std::string* options_if_new,
                                            std::string* why);
    static std::unique_ptr<CameraFile> make(const std::string& path, const std::string& options, std::string* why);
    static std::unique_ptr<CameraFile> map(int fd, const std::string& path, const std::string* options_if_new,
                                           std::string* why);

    void* map_ = nullptr;
    std::size_t size_ = 0;
    sim::Options options_;
};

}  // namespace emulated
