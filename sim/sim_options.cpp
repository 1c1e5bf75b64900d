// Parsing of the simulator settings "key=value,key=value".
#include "sim/sim_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sim {
namespace {

constexpr char ITEM_SEPARATOR = ',';
constexpr char VALUE_SEPARATOR = '=';

// Ties one accepted spelling to its value. The tables below are constexpr and their views point at
// string literals, so nothing here needs freeing or can dangle.
template <typename T>
struct Choice {
    std::string_view text;
    T value;
};
// The camera's printer port; its hexadecimal digits may be in either case.
constexpr Choice<std::uint16_t> PORT_NAMES[] = {
    {"0x378", 0x378}, {"0x278", 0x278}, {"0x3BC", 0x3BC}, {"none", 0},
};
constexpr Choice<bool> BIDIR_NAMES[] = {{"1", true}, {"0", false}};
constexpr Choice<Scene> SCENE_NAMES[] = {{"live", Scene::live}, {"ramp", Scene::ramp}};
constexpr Choice<Pace> PACE_NAMES[] = {{"real", Pace::real}, {"fast", Pace::fast}};

// Sets *out to the value named by text, if any choice names it.
template <typename T, std::size_t N>
bool pick(std::string_view text, const Choice<T> (&choices)[N], T* out)
{
    // Matches the whole text and its case exactly, so "Live" is refused. On a miss *out stays
    // untouched.
    for (const Choice<T>& c : choices) {
        if (c.text == text) {
            *out = c.value;
            return true;
        }
    }
    return false;
}

// Folds only ASCII A to Z and ignores the locale, so "0x3bc" matches the table's "0x3BC".
bool same_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Accepts plain decimal digits only, since from_chars takes no sign, leading blank or 0x prefix
// for an unsigned type. "12x" fails because ptr stops before end, and a number beyond 64 bits
// fails through ec.
std::optional<std::uint64_t> parse_count(std::string_view text)
{
    std::uint64_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return n;
}

// "N" or "N.F": whole frames, then optionally the fraction of the next one.
struct FramesAndFraction {
    std::uint64_t frames;
    std::optional<double> fraction;
};

// "2.5" gives 2 frames and fraction 0.5, while "2" gives 2 frames and no fraction. "2." and ".5"
// are refused because both sides of the point need digits.
std::optional<FramesAndFraction> parse_frames(std::string_view text)
{
    const std::size_t point = text.find('.');
    const auto frames = parse_count(text.substr(0, point));
    if (!frames)
        return std::nullopt;
    if (point == std::string_view::npos)
        return FramesAndFraction{*frames, std::nullopt};
    const std::string_view digits = text.substr(point + 1);
    // Lets digits alone reach strtod, which would otherwise read "5e3" as an exponent form.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // "0.F" is below 1 whatever the digits; strtod wants a terminated string.
    const std::string fraction = "0." + std::string(digits);
    return FramesAndFraction{*frames, std::strtod(fraction.c_str(), nullptr)};
}

std::optional<double> parse_seconds(std::string_view text)
{
    // strtod wants a terminated string; the value is short.
    std::string copy(text);
    // strtod accepts a sign and skips leading blanks, so they are turned away first. The later s <
    // 0 test would not catch "-0", as negative zero is not below zero.
    if (copy.empty() || copy[0] == '+' || copy[0] == '-' || copy[0] == ' ')
        return std::nullopt;
    char* end = nullptr;
    double s = std::strtod(copy.c_str(), &end);
    // The end check refuses trailing text such as "1.5s"; isfinite refuses "inf", "nan" and values
    // too large for a double.
    if (end != copy.c_str() + copy.size() || !std::isfinite(s) || s < 0)
        return std::nullopt;
    return s;
}

// Applies one key=value to *o; on failure returns the reason.
std::optional<std::string> apply(std::string_view key, std::string_view value, Options* o)
{
    // Builds the failure text, such as "sim option pace=slow: expected pace=real|fast". In apply a
    // filled result means failure and nullopt means success.
    auto bad = [&](std::string_view accepted) -> std::optional<std::string> {
        return std::string("sim option ") + std::string(key) + "=" + std::string(value) +
               ": expected " + std::string(key) + "=" + std::string(accepted);
    };
    if (key == "camera") {
        // Has its own loop because pick compares case exactly, while port names may come in either
        // case.
        for (const Choice<std::uint16_t>& p : PORT_NAMES) {
            if (same_ignoring_case(value, p.text)) {
                o->camera_port = p.value;
                return std::nullopt;
            }
        }
        return bad("0x378|0x278|0x3BC|none");
    }
    if (key == "bidir")
        return pick(value, BIDIR_NAMES, &o->bidirectional) ? std::nullopt : bad("1|0");
    if (key == "scene")
        return pick(value, SCENE_NAMES, &o->scene) ? std::nullopt : bad("live|ramp");
    if (key == "pace")
        return pick(value, PACE_NAMES, &o->pace) ? std::nullopt : bad("real|fast");
    if (key == "unplug") {
        auto when = parse_frames(value);
        if (!when)
            return bad("N (complete frames, a whole number) or N.F (and the fraction F of the next)");
        // Both fields are set together, so in "unplug=2.5,unplug=3" the second item also clears
        // the fraction left by the first.
        o->unplug_after_frames = when->frames;
        o->unplug_within_frame = when->fraction;
        return std::nullopt;
    }
    if (key == "ack") {
        auto n = parse_count(value);
        // The count is parsed in 64 bits but stored in 32. Without the limit, 4294967296 would be
        // cut down to 0.
        if (!n || *n > UINT32_MAX)
            return bad("N (status reads before the acknowledge, a whole number)");
        o->ack_reads = std::uint32_t(*n);
        return std::nullopt;
    }
    if (key == "replug") {
        auto s = parse_seconds(value);
        if (!s)
            return bad("S (seconds, 0 or more, may be fractional)");
        o->replug_after_seconds = *s;
        return std::nullopt;
    }
    if (key == "log") {
        if (value.empty())
            return bad("PATH");
        o->log_path = std::string(value);
        return std::nullopt;
    }
    if (key == "seed") {
        auto n = parse_count(value);
        if (!n)
            return bad("N (a whole number)");
        o->seed = *n;
        return std::nullopt;
    }
    return "unknown sim option '" + std::string(key) +
           "' (known: camera, bidir, scene, pace, ack, unplug, replug, log, seed)";
}

}  // namespace

std::optional<Options> parse_options(std::string_view text, std::string* error)
{
    Options o;
    // Each pass cuts one item off the front; without a further comma the rest becomes empty and
    // the loop ends. Items apply in order to the same Options, so a repeated key takes its last
    // value, and empty text yields the defaults.
    while (!text.empty()) {
        std::size_t comma = text.find(ITEM_SEPARATOR);
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (item.empty())
            continue;  // "sim," and doubled commas carry nothing
        // Splits at the first '=' only, so a log path may itself contain '='. It cannot contain a
        // comma, which has already ended the item.
        std::size_t eq = item.find(VALUE_SEPARATOR);
        std::optional<std::string> reason;
        if (eq == std::string_view::npos)
            reason = "sim option '" + std::string(item) + "': expected key=value";
        else
            reason = apply(item.substr(0, eq), item.substr(eq + 1), &o);
        // The first bad item ends parsing and discards what earlier items set. error may be null
        // when the caller does not want the reason.
        if (reason) {
            if (error)
                *error = *reason;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sim
