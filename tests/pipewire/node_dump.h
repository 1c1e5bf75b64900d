// What PipeWire tells its clients about a node, read with pw-dump as any
// consumer would see it: the node's properties and the formats it offers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/pipewire/pipewire_session.h"

namespace pipewire_testing {

struct OfferedFormat {
    std::string media_type, media_subtype, format;
    int width = 0, height = 0;
    int framerate_num = -1, framerate_denom = -1;
    int max_framerate_num = -1, max_framerate_denom = -1;
};

struct NodeDump {
    std::map<std::string, std::string> props;  // every value as text
    std::vector<OfferedFormat> formats;        // its EnumFormat params
};

struct SessionDump {
    bool ok = false;
    std::string failure;  // what pw-dump said when it failed
    std::vector<NodeDump> nodes;
    std::vector<std::map<std::string, std::string>> clients;  // their properties
};

SessionDump dump_session(const PipeWireSession& session);

constexpr const char* CAMERA_CLASS = "Video/Source";
// The class of the node for consumers that name no format.
constexpr const char* ANY_FORMAT_CLASS = "Stream/Output/Unknown";

// Every node called name (node.name).
std::vector<NodeDump> nodes_named(const SessionDump& dump, const std::string& name);
// The node of that name and media.class, when the session has one.
std::optional<NodeDump> find_node(const SessionDump& dump, const std::string& name,
                                  const std::string& media_class = CAMERA_CLASS);
// True when some client of the session has this application.name.
bool has_client(const SessionDump& dump, const std::string& application_name);

}  // namespace pipewire_testing
