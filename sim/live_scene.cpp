// The live picture: a sky with drifting stripes, a sun crossing it, a
// checkered tile that wanders and turns, and a grey scale strip at the
// bottom. Light is worked out as a "radiance" 0..255 per pixel; the camera's
// brightness, contrast and white balance then shape it through a response
// table built once per frame, so the settings show on every part of it.
#include <algorithm>
#include <array>
#include <cmath>

#include "sim/scene.h"

namespace sim {
namespace {

// The camera's full field.
constexpr int FIELD_WIDTH = 320;
constexpr int FIELD_HEIGHT = 240;

// Grey scale strip along the bottom, under a dark bar.
constexpr int BAR_TOP = 204;
constexpr int STRIP_TOP = 210;
constexpr int STRIP_STEPS = 16;
constexpr int RADIANCE_MAX = 255;

// Sky: a gradient from top to bottom with faint diagonal stripes that drift.
constexpr int SKY_TOP = 70;
constexpr int SKY_SPAN = 80;
constexpr int STRIPE_LIFT = 14;
constexpr int STRIPE_SHIFT = 4;          // stripes 16 pixels wide
constexpr double STRIPE_SPEED = 18.0;    // pixels per second

// Sun: a bright disc with a halo, crossing from left to right.
constexpr int SUN_RADIUS = 20;
constexpr int HALO_RADIUS = 28;
constexpr int SUN_RADIANCE = 245;
constexpr int HALO_LIFT = 45;
constexpr double SUN_SPEED = 24.0;       // pixels per second
constexpr int SUN_PATH = FIELD_WIDTH + 2 * HALO_RADIUS;
constexpr int SUN_HEIGHT = 48;
constexpr double SUN_BOB = 14.0;

// Tile: a square of 4 x 4 checks that follows a slow figure and turns.
constexpr int TILE_HALF = 32;
constexpr int TILE_CHECK = 16;
constexpr int TILE_REACH = 46;           // beyond any corner of the turned tile
constexpr int TILE_DARK = 30;
constexpr int TILE_LIGHT = 220;
constexpr double TILE_SPIN = 0.9;        // radians per second
constexpr int FIXED_ONE = 1024;          // fixed point for the turn
constexpr int FIXED_SHIFT = 10;

// Where the moving parts are at one moment.
struct Motion {
    int stripe_offset;
    int sun_x, sun_y;
    int tile_x, tile_y;
    int tile_cos, tile_sin;  // scaled by FIXED_ONE
};

std::uint64_t mix(std::uint64_t z)  // splitmix64 finaliser
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A phase 0..2pi drawn from the seed; each seed starts the motion elsewhere.
double phase(std::uint64_t seed, int which)
{
    return double(mix(seed * 4 + std::uint64_t(which)) >> 11) * (6.283185307179586 / 9007199254740992.0);
}

Motion motion_at(std::uint64_t time_ns, std::uint64_t seed)
{
    const double t = double(time_ns) * 1e-9;
    Motion m;
    m.stripe_offset = int(std::fmod(t * STRIPE_SPEED + phase(seed, 0) * 10, 1 << 20));
    m.sun_x = int(std::fmod(t * SUN_SPEED + phase(seed, 1) * 50, SUN_PATH)) - HALO_RADIUS;
    m.sun_y = SUN_HEIGHT + int(SUN_BOB * std::sin(t * 0.7 + phase(seed, 2)));
    m.tile_x = FIELD_WIDTH / 2 + int(95 * std::sin(t * 0.45 + phase(seed, 3)));
    m.tile_y = 110 + int(52 * std::sin(t * 0.8 + phase(seed, 4)));
    const double angle = t * TILE_SPIN + phase(seed, 5);
    m.tile_cos = int(std::lround(std::cos(angle) * FIXED_ONE));
    m.tile_sin = int(std::lround(std::sin(angle) * FIXED_ONE));
    return m;
}

int strip_radiance(int x, int y)
{
    if (y < STRIP_TOP)
        return 0;  // the dark bar above the strip
    int step = std::clamp(x * STRIP_STEPS / FIELD_WIDTH, 0, STRIP_STEPS - 1);
    return step * RADIANCE_MAX / (STRIP_STEPS - 1);
}

int radiance(int x, int y, const Motion& m)
{
    if (y >= BAR_TOP)
        return strip_radiance(x, y);

    int light = SKY_TOP + y * SKY_SPAN / FIELD_HEIGHT;
    if (((x + 2 * y + m.stripe_offset) >> STRIPE_SHIFT) & 1)
        light += STRIPE_LIFT;

    const int sx = x - m.sun_x, sy = y - m.sun_y;
    const int sun_d2 = sx * sx + sy * sy;
    if (sun_d2 < SUN_RADIUS * SUN_RADIUS)
        light = SUN_RADIANCE;
    else if (sun_d2 < HALO_RADIUS * HALO_RADIUS)
        light += HALO_LIFT;

    const int dx = x - m.tile_x, dy = y - m.tile_y;
    if (dx > -TILE_REACH && dx < TILE_REACH && dy > -TILE_REACH && dy < TILE_REACH) {
        // Turn the pixel into the tile's own axes.
        const int u = (dx * m.tile_cos + dy * m.tile_sin) >> FIXED_SHIFT;
        const int v = (dy * m.tile_cos - dx * m.tile_sin) >> FIXED_SHIFT;
        if (u > -TILE_HALF && u < TILE_HALF && v > -TILE_HALF && v < TILE_HALF) {
            const int check = ((u + TILE_HALF) / TILE_CHECK + (v + TILE_HALF) / TILE_CHECK) & 1;
            light = check ? TILE_LIGHT : TILE_DARK;
        }
    }
    return std::min(light, RADIANCE_MAX);
}

// The camera's response: radiance 0..255 to grey 0..levels-1. White balance
// bends the mid tones (lighter above 128, darker below), contrast spreads the
// tones around mid grey (200 leaves them), brightness lifts or lowers all of
// them (135 leaves them).
constexpr double NEUTRAL_BRIGHTNESS = 135;
constexpr double NEUTRAL_CONTRAST = 200;
constexpr double NEUTRAL_WHITE_BALANCE = 128;

std::array<std::uint8_t, RADIANCE_MAX + 1> response(const PictureSettings& s, int levels)
{
    const double bend = (s.white_balance - NEUTRAL_WHITE_BALANCE) / NEUTRAL_WHITE_BALANCE;
    const double gain = s.contrast / NEUTRAL_CONTRAST;
    const double lift = (s.brightness - NEUTRAL_BRIGHTNESS) / RADIANCE_MAX;
    std::array<std::uint8_t, RADIANCE_MAX + 1> table{};
    for (int i = 0; i <= RADIANCE_MAX; ++i) {
        double x = double(i) / RADIANCE_MAX;
        x += bend * x * (1 - x);  // stays monotonic for |bend| <= 1
        x = 0.5 + (x - 0.5) * gain + lift;
        x = std::clamp(x, 0.0, 1.0);
        table[std::size_t(i)] = std::uint8_t(std::lround(x * (levels - 1)));
    }
    return table;
}

}  // namespace

void render_live(const FrameRequest& frame, const PictureSettings& settings,
                 std::uint64_t seed, std::uint8_t* grey)
{
    const auto table = response(settings, frame.levels);
    const Motion m = motion_at(frame.time_ns, seed);
    const int centre = frame.step / 2;  // sample the middle of each covered patch
    for (int r = 0; r < frame.height; ++r) {
        const int y = r * frame.step + centre;
        for (int c = 0; c < frame.width; ++c)
            *grey++ = table[std::size_t(radiance(c * frame.step + centre, y, m))];
    }
}

}  // namespace sim
