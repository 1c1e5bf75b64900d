/*
 * Finds the program's picture files by polling the directory, so the tests need no signal from the
 * program. The settling wait compares successive sorted lists of numbers, and any difference, a
 * removed file included, starts the quiet time again.
 */
#include "tests/e2e/picture_files.h"

#include <algorithm>
#include <regex>

#include "tests/e2e/wait_until.h"

namespace e2e {

std::vector<int> sequence_numbers(const std::filesystem::path& dir)
{
    // Leading zeros are refused: qcam.0.pbm and qcam.10.pbm match, qcam.01.pbm and the unnumbered
    // qcam.pbm do not.
    static const std::regex numbered(R"(qcam\.(0|[1-9][0-9]*)\.pbm)");
    std::vector<int> numbers;
    // With an error code, a directory that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        if (std::regex_match(name, m, numbered))
            numbers.push_back(std::stoi(m[1].str()));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::filesystem::path numbered_picture(const std::filesystem::path& dir, int number)
{
    return dir / ("qcam." + std::to_string(number) + ".pbm");
}

bool without_gaps(const std::vector<int>& numbers)
{
    // The list must be in ascending order: {0, 2} fails at index 1, and an empty list passes.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] != static_cast<int>(i))
            return false;
    return true;
}

std::vector<int> wait_for_sequence_to_settle(const std::filesystem::path& dir, std::chrono::milliseconds quiet,
                                             std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    std::vector<int> last = sequence_numbers(dir);
    auto last_change = Clock::now();
    std::vector<int> settled;
    wait_until(
        [&] {
            std::vector<int> now = sequence_numbers(dir);
            if (now != last) {
                last = std::move(now);
                last_change = Clock::now();
                return false;
            }
            // The timeout must be longer than the quiet time, or this point is never passed.
            if (Clock::now() - last_change < quiet)
                return false;
            settled = last;
            return true;
        },
        timeout);
    return settled;
}

std::filesystem::file_time_type modified(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path, ec);
    return ec ? std::filesystem::file_time_type::min() : t;
}

}  // namespace e2e
