// Reading the program's picture files byte by byte, as a strict PGM reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct PgmPicture {
    std::string header;  // the bytes before the first pixel
    int width = 0, height = 0, maxval = 0;
    std::vector<std::uint8_t> pixels;  // rows top-down
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The picture, or nothing with *error set when the file is not a binary PGM
// with one byte per pixel and exactly width x height pixel bytes.
std::optional<PgmPicture> read_pgm(const std::filesystem::path& path, std::string* error);

}  // namespace e2e
