// What the camera's nodes are called, after the port the camera is on, so
// that two viewers of two cameras offer two nodes that programs and people
// can tell apart, and each keeps its name from one start to the next.
#pragma once

#include <cstdint>
#include <string>

namespace pipewire_host {

// What every viewer's nodes also answer to (their object.path): with one
// camera, target-object=marvolin2 finds it whatever its port.
constexpr const char* NODE_ALIAS = "marvolin2";

struct NodeNames {
    std::string name;         // node.name: "marvolin2-0x378"; unique, what saved choices keep
    std::string description;  // node.description: "QuickCam on 0x378", as choosers show it
};

// The names for a camera on this port; port 0 (not told): "marvolin2" and
// "QuickCam".
NodeNames node_names(std::uint16_t port);

}  // namespace pipewire_host
