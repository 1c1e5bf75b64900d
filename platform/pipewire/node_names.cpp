#include "platform/pipewire/node_names.h"

#include <cstdio>

namespace pipewire_host {
namespace {

constexpr const char* CAMERA_NAME = "QuickCam";
// The port as the program's own messages write it: 0x378, 0x3BC.
constexpr const char* PORT_FORMAT = "0x%X";
constexpr std::size_t PORT_TEXT_BYTES = sizeof("0xFFFF");

}  // namespace

NodeNames node_names(std::uint16_t port)
{
    if (port == 0)
        return {NODE_ALIAS, CAMERA_NAME};
    char text[PORT_TEXT_BYTES];
    std::snprintf(text, sizeof text, PORT_FORMAT, static_cast<unsigned>(port));
    return {std::string(NODE_ALIAS) + "-" + text, std::string(CAMERA_NAME) + " on " + text};
}

}  // namespace pipewire_host
