// Settings of the simulated printer ports and camera, parsed from the text
// after "sim" in FASTIO=sim,key=value,...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

enum class Scene { live, ramp };
enum class Pace { real, fast };

struct Options {
    std::uint16_t camera_port = 0x378;  // 0: no camera on any port (camera=none)
    bool bidirectional = true;           // bidir=1|0
    Scene scene = Scene::live;
    Pace pace = Pace::real;
    // unplug=N: stops answering after N complete frames. unplug=N.F: after
    // the fraction F (0 <= F < 1) of the bytes of frame N+1 instead.
    std::optional<std::uint64_t> unplug_after_frames;
    std::optional<double> unplug_within_frame;
    std::optional<double> replug_after_seconds;        // replug=S
    // ack=N: the acknowledge changes only after N status reads since the strobe.
    std::uint32_t ack_reads = 0;
    std::string log_path;                               // log=PATH
    std::uint64_t seed = 1;                             // seed=N
};

// Parses "key=value,key=value" (the part after "sim,"; may be empty).
// On a bad key or value returns nothing and sets *error to a one-line reason.
std::optional<Options> parse_options(std::string_view text, std::string* error);

}  // namespace sim
