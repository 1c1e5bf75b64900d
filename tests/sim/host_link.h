// A tiny host for the simulated bus: the register sequences a camera driver
// performs, written out from the wire protocol, with waits bounded by a count
// of reads instead of time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/printer_bus.h"

namespace host {

constexpr std::uint16_t DATA = 0, STATUS = 1, CONTROL = 2;

constexpr std::uint8_t CTL_DIRECTION_IN = 0x20;  // reset, first step
constexpr std::uint8_t TEST_BYTE = 0x75;
constexpr std::uint8_t CTL_RESET_LOW = 0x0B;
constexpr std::uint8_t CTL_REST = 0x0E;           // second handshake phase
constexpr std::uint8_t CTL_STROBE_LOW = 0x06;     // first handshake phase
constexpr std::uint8_t ACK = 0x08;
constexpr std::uint8_t NIBBLE = 0xF0;

constexpr int CMD_FRAME = 7, CMD_BRIGHTNESS = 11, CMD_13 = 13, CMD_15 = 15, CMD_LINES = 17,
              CMD_LINE_LENGTH = 19, CMD_CONTRAST = 25, CMD_WHITE_BALANCE = 31;

// Reads before a wait counts as unanswered: the camera answers on the first
// read, or with ack=N on the N+1st.
constexpr int ACK_READS = 100'000;

struct Link {
    sim::PrinterBus& bus;
    std::uint16_t base;

    std::uint8_t status() { return bus.read(std::uint16_t(base + STATUS)); }
    void control(std::uint8_t v) { bus.write(std::uint16_t(base + CONTROL), v); }
    void data(std::uint8_t v) { bus.write(std::uint16_t(base + DATA), v); }
    std::uint8_t read_data() { return bus.read(std::uint16_t(base + DATA)); }

    // Status changes (bits 4..7) over 31 reads: 30 comparisons.
    int presence_changes()
    {
        std::uint8_t previous = status() & NIBBLE;
        int changes = 0;
        for (int i = 0; i < 30; ++i) {
            std::uint8_t s = status() & NIBBLE;
            changes += s != previous;
            previous = s;
        }
        return changes;
    }

    // The five-access reset; returns the data byte read back.
    std::uint8_t reset()
    {
        control(CTL_DIRECTION_IN);
        data(TEST_BYTE);
        std::uint8_t back = read_data();
        control(CTL_RESET_LOW);
        control(CTL_REST);
        return back;
    }

    bool wait_ack(bool level)
    {
        for (int i = 0; i < ACK_READS; ++i)
            if (bool(status() & ACK) == level)
                return true;
        return false;
    }

    bool send(std::uint8_t v)
    {
        data(v);
        data(v);
        control(CTL_STROBE_LOW);
        if (!wait_ack(true))
            return false;
        status();
        control(CTL_REST);
        if (!wait_ack(false))
            return false;
        status();
        return true;
    }

    bool command(int cmd, int parameter)
    {
        return send(std::uint8_t(cmd)) && send(std::uint8_t(parameter));
    }

    std::optional<std::uint8_t> read_pair()
    {
        control(CTL_STROBE_LOW);
        if (!wait_ack(true))
            return std::nullopt;
        std::uint8_t a = status();
        control(CTL_REST);
        if (!wait_ack(false))
            return std::nullopt;
        std::uint8_t b = status();
        return std::uint8_t((a & NIBBLE) | ((b & NIBBLE) >> 4));
    }
};

struct Format {
    int width, height, bpp;
    int mode() const
    {
        int base = width == 320 ? 0 : width == 160 ? 4 : 8;
        return bpp == 6 ? base + 2 : base;
    }
    int line_length() const { return bpp == 4 ? width / 2 : width / 4; }
    int frame_bytes() const { return bpp == 4 ? width * height / 2 : width * height * 3 / 4; }
    int levels() const { return bpp == 4 ? 16 : 64; }
};

// The full settings burst: a reset, then the fourteen command pairs.
inline bool apply_settings(Link& link, const Format& f, int brightness, int contrast,
                           int white_balance)
{
    link.reset();
    const int pairs[14][2] = {
        {CMD_BRIGHTNESS, brightness}, {CMD_BRIGHTNESS, 1}, {CMD_BRIGHTNESS, 1},
        {CMD_BRIGHTNESS, brightness}, {CMD_BRIGHTNESS, brightness},
        {CMD_BRIGHTNESS, brightness}, {CMD_LINES, f.height},
        {CMD_LINE_LENGTH, f.line_length()}, {CMD_LINES, f.height},
        {CMD_LINE_LENGTH, f.line_length()}, {CMD_13, 1}, {CMD_15, 7},
        {CMD_CONTRAST, contrast}, {CMD_WHITE_BALANCE, white_balance}};
    for (const auto& p : pairs)
        if (!link.command(p[0], p[1]))
            return false;
    return true;
}

// One frame, decoded as the host stores it: grey values in scan order.
inline std::optional<std::vector<std::uint8_t>> scan(Link& link, const Format& f)
{
    if (!link.command(CMD_FRAME, f.mode()))
        return std::nullopt;
    std::vector<std::uint8_t> grey;
    grey.reserve(std::size_t(f.width * f.height));
    const int bytes = f.frame_bytes();
    for (int i = 0; i < bytes;) {
        if (f.bpp == 4) {
            auto b = link.read_pair();
            if (!b)
                return std::nullopt;
            grey.push_back(std::uint8_t((16 - (*b >> 4)) & 15));
            grey.push_back(std::uint8_t((16 - (*b & 15)) & 15));
            i += 1;
        } else {
            auto b0 = link.read_pair(), b1 = link.read_pair(), b2 = link.read_pair();
            if (!b0 || !b1 || !b2)
                return std::nullopt;
            const int v[4] = {*b0 >> 2, ((*b0 & 3) << 4) | (*b1 >> 4),
                              ((*b1 & 15) << 2) | (*b2 >> 6), *b2 & 63};
            for (int x : v)
                grey.push_back(std::uint8_t(63 - x));
            i += 3;
        }
    }
    link.reset();
    return grey;
}

}  // namespace host
