// How long tests and benchmarks wait for what another process or thread
// does before they call it a failure. A wait ends as soon as what it waits
// for has happened, so these only say when to give up; they are generous for
// a loaded two-core machine and the sanitizer builds. They are no measure of
// speed (bench/ measures), and a bound that is itself the behaviour under
// test (an exit at once, a time-out of the camera link) stays with its test.
#pragma once

#include <chrono>

namespace deadlines {

// A program started for a test has its window up and runs (or has told its
// start-up failure).
inline constexpr std::chrono::seconds PROGRAM_START{20};
// A program asked to end (a key, the window closed, a signal) has ended.
inline constexpr std::chrono::seconds PROGRAM_EXIT{5};
// The running program has done what an input asked: a picture written, a
// title, a dialog or a box shown, the editor started.
inline constexpr std::chrono::seconds PROGRAM_ANSWER{10};
// A tool that a test runs (ffprobe, pnmtopng, dpkg-deb) has ended.
inline constexpr std::chrono::seconds TOOL_RUN{20};
// Between two looks at what is waited for, with the events pumped meanwhile.
inline constexpr std::chrono::milliseconds POLL{20};

}  // namespace deadlines
