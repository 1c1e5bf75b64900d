// The text on the X clipboard, asked of its owner as a pasting program does.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace e2e {

// The CLIPBOARD selection as UTF-8 text; nothing when no one owns it or the
// owner does not answer within the timeout. On a connection of its own, so
// that it takes no events meant for the test's connection.
std::optional<std::string> clipboard_text(const std::string& display_name, std::chrono::milliseconds timeout);

}  // namespace e2e
