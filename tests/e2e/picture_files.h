// The picture files in the program's current directory.
#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

namespace e2e {

// The numbers N of the qcam.N.pbm files present, in ascending order.
std::vector<int> sequence_numbers(const std::filesystem::path& dir);
std::filesystem::path numbered_picture(const std::filesystem::path& dir, int number);
// True when the numbers are 0, 1, ..., n-1 without a gap.
bool without_gaps(const std::vector<int>& numbers);

// Waits until no new numbered picture has appeared for the quiet time, and
// gives the numbers then present (empty after the timeout).
std::vector<int> wait_for_sequence_to_settle(const std::filesystem::path& dir, std::chrono::milliseconds quiet,
                                             std::chrono::milliseconds timeout);

// Modification time, or the minimum time when the file does not exist.
std::filesystem::file_time_type modified(const std::filesystem::path& path);

}  // namespace e2e
