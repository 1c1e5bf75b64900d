// What an installed manual page of the program must be: compressed as man
// reads it, naming the program and every option it has, and rendered by
// groff without a warning.
#pragma once

#include <filesystem>

namespace e2e {

// Records a test failure for each fault.
void expect_manual_page_of_the_program(const std::filesystem::path& compressed_page);

}  // namespace e2e
