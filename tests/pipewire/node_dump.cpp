/*
 * Runs pw-dump inside a session and sorts the JSON array it prints into nodes and clients by each
 * object's type; objects of other types are dropped. The lookups work on that finished snapshot
 * and never ask the daemon again, so a change in the session shows only in a new dump. They can't
 * tell a failed dump from a session without the node, so ok has to be checked first.
 */
#include "tests/pipewire/node_dump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace pipewire_testing {
namespace {

constexpr const char* NODE_TYPE = "PipeWire:Interface:Node";
constexpr const char* CLIENT_TYPE = "PipeWire:Interface:Client";

std::map<std::string, std::string> text_props(const QJsonObject& props)
{
    std::map<std::string, std::string> out;
    for (auto it = props.begin(); it != props.end(); ++it) {
        const QJsonValue value = it.value();
        // toString() on a JSON number or boolean gives an empty string, so those go through
        // QVariant: 35 becomes "35" and true becomes "true".
        const QString text = value.isString() ? value.toString() : value.toVariant().toString();
        out[it.key().toStdString()] = text.toStdString();
    }
    return out;
}

OfferedFormat offered_format(const QJsonObject& param)
{
    OfferedFormat f;
    f.media_type = param["mediaType"].toString().toStdString();
    f.media_subtype = param["mediaSubtype"].toString().toStdString();
    f.format = param["format"].toString().toStdString();
    f.width = param["size"]["width"].toInt();
    f.height = param["size"]["height"].toInt();
    // A missing fraction reads as -1 rather than 0, so that an offered rate of 0/1 can be told
    // from no rate at all.
    f.framerate_num = param["framerate"]["num"].toInt(-1);
    f.framerate_denom = param["framerate"]["denom"].toInt(-1);
    f.max_framerate_num = param["maxFramerate"]["num"].toInt(-1);
    f.max_framerate_denom = param["maxFramerate"]["denom"].toInt(-1);
    return f;
}

}  // namespace

SessionDump dump_session(const PipeWireSession& session)
{
    SessionDump dump;
    const e2e::ToolRun run = session.run({"pw-dump"});
    if (!run.ok()) {
        dump.failure = run.status.describe() + ": " + run.output;
        return dump;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.output), &error);
    if (!doc.isArray()) {
        dump.failure = "pw-dump wrote no JSON array: " + error.errorString().toStdString();
        return dump;
    }
    for (const QJsonValue& value : doc.array()) {
        const QJsonObject object = value.toObject();
        // A missing or null info becomes an empty object, so such a node is still listed, with no
        // properties and no formats.
        const QJsonObject info = object["info"].toObject();
        const QString type = object["type"].toString();
        if (type == NODE_TYPE) {
            NodeDump node{text_props(info["props"].toObject()), {}};
            for (const QJsonValue& param : info["params"]["EnumFormat"].toArray())
                node.formats.push_back(offered_format(param.toObject()));
            dump.nodes.push_back(std::move(node));
        } else if (type == CLIENT_TYPE) {
            dump.clients.push_back(text_props(info["props"].toObject()));
        }
    }
    dump.ok = true;
    return dump;
}

std::vector<NodeDump> nodes_named(const SessionDump& dump, const std::string& name)
{
    std::vector<NodeDump> named;
    for (const NodeDump& node : dump.nodes) {
        const auto it = node.props.find("node.name");
        if (it != node.props.end() && it->second == name)
            named.push_back(node);
    }
    return named;
}

std::optional<NodeDump> find_node(const SessionDump& dump, const std::string& name, const std::string& media_class)
{
    // Several nodes may share one name and differ in media.class, so the search goes on past a
    // node of the wrong class; the first that matches both wins.
    for (const NodeDump& node : nodes_named(dump, name)) {
        const auto it = node.props.find("media.class");
        if (it != node.props.end() && it->second == media_class)
            return node;
    }
    return std::nullopt;
}

bool has_client(const SessionDump& dump, const std::string& application_name)
{
    for (const auto& props : dump.clients) {
        const auto it = props.find("application.name");
        if (it != props.end() && it->second == application_name)
            return true;
    }
    return false;
}

}  // namespace pipewire_testing
