/*
 * Computes the ramp pattern as it should appear on screen and in picture files, and compares
 * screenshots and pictures with it pixel by pixel. The mismatch functions check sizes first, then
 * stop at the first wrong pixel; an empty string means a match.
 */
#include "tests/e2e/ramp_pattern.h"

namespace e2e {

namespace {

std::string where(int x, int y, int found, int expected)
{
    return "at (" + std::to_string(x) + ", " + std::to_string(y) + ") found " + std::to_string(found) +
           ", expected " + std::to_string(expected);
}

}  // namespace

std::string describe(const Resolution& r)
{
    return std::to_string(r.width) + " x " + std::to_string(r.height) + " at " + std::to_string(r.bpp) + " bpp";
}

int grey_levels(int bpp)
{
    return bpp == 6 ? 64 : 16;
}

int screen_grey(int x, int y, int bpp)
{
    const int value = (x + y) % grey_levels(bpp);
    // The highest values give 16 * 15 = 240 and 4 * 63 = 252, so white is never reached.
    return bpp == 6 ? 4 * value : 16 * value;
}

int picture_value(int row, int column, int width, int bpp)
{
    // At width 160 and 4 bpp, row 0 starts with 159 % 16 = 15 and ends with 0 at column 159.
    return (row + width - 1 - column) % grey_levels(bpp);
}

std::string picture_mismatch(const PgmPicture& picture, const Resolution& r)
{
    if (picture.width != r.width || picture.height != r.height)
        return "picture is " + std::to_string(picture.width) + " x " + std::to_string(picture.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (picture.at(x, y) != picture_value(y, x, r.width, r.bpp))
                return where(x, y, picture.at(x, y), picture_value(y, x, r.width, r.bpp));
    return {};
}

std::string screen_mismatch(const Screenshot& shot, int top, const Resolution& r)
{
    // Keeps the reads below inside the shot, which may be larger than the picture.
    if (shot.width < r.width || shot.height < top + r.height)
        return "window of " + std::to_string(shot.width) + " x " + std::to_string(shot.height) +
               " is too small for the picture";
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (shot.grey(x, top + y) != screen_grey(x, y, r.bpp))
                return "client " + where(x, y, shot.grey(x, top + y), screen_grey(x, y, r.bpp));
    return {};
}

std::optional<int> find_screen_pattern(const Screenshot& shot, const Resolution& r)
{
    // The pattern's top-left pixel is black, so one look at column 0 rules out many rows before
    // the full comparison.
    for (int top = 0; top + r.height <= shot.height; ++top)
        if (shot.grey(0, top) == 0 && screen_mismatch(shot, top, r).empty())
            return top;
    return std::nullopt;
}

}  // namespace e2e
