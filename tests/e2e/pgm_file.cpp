/*
 * Parses a binary PGM held whole in memory, with one position moving from the magic through three
 * numbers to the first pixel. A failure at any stage sets *error and gives nothing, so error must
 * not be null; on success it is left as it was. Header comments starting with # are refused, as
 * only whitespace may stand before a number.
 */
#include "tests/e2e/pgm_file.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace e2e {

namespace {

// One header number after its whitespace; pos ends on the byte after it.
bool read_number(const std::string& data, std::size_t& pos, int& value)
{
    while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos])))
        ++pos;
    const std::size_t start = pos;
    value = 0;
    // Nine digits at most keep the value below 1000000000, which fits a 32-bit int; a tenth digit
    // is left for whatever is read next.
    while (pos < data.size() && std::isdigit(static_cast<unsigned char>(data[pos])) && pos - start < 9)
        value = value * 10 + (data[pos++] - '0');
    return pos > start;
}

}  // namespace

std::optional<PgmPicture> read_pgm(const std::filesystem::path& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path.string();
        return std::nullopt;
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.compare(0, 2, "P5") != 0) {
        *error = "no P5 magic";
        return std::nullopt;
    }
    PgmPicture picture;
    std::size_t pos = 2;
    if (!read_number(data, pos, picture.width) || !read_number(data, pos, picture.height) ||
        !read_number(data, pos, picture.maxval) || pos >= data.size() ||
        !std::isspace(static_cast<unsigned char>(data[pos]))) {
        *error = "malformed header";
        return std::nullopt;
    }
    ++pos;  // the single whitespace byte before the pixels
    picture.header = data.substr(0, pos);
    const std::size_t expected = static_cast<std::size_t>(picture.width) * picture.height;
    // A 160 x 120 picture needs exactly 19200 bytes here, so even one extra newline at the end is
    // refused.
    if (data.size() - pos != expected) {
        *error = "expected " + std::to_string(expected) + " pixel bytes, found " + std::to_string(data.size() - pos);
        return std::nullopt;
    }
    picture.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end());
    return picture;
}

}  // namespace e2e
