// Watching a child process to its end from a supervising process: what it
// writes on a pipe is passed on to our standard error and kept, a channel
// tells whether it succeeded and which of what it wrote were notices, and
// the ending signals that reach us are passed on to it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/desktop/signal_events.h"

namespace desktop {

struct ChildWatch {
    pid_t child = -1;
    int output_fd = -1;   // its standard error; -1: none
    int success_fd = -1;  // one mark byte when it succeeded; -1: none
};

// Where in what the child said its notices about a settings file stand: a
// part that it began and ended (one it began and never ended counts as no
// notice: the child may have failed in the middle of it).
struct NoticeSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct ChildEnd {
    int status = 0;              // as waitpid gives it
    bool succeeded = false;      // the mark arrived
    bool ending_requested = false;  // an ending signal reached us meanwhile
    std::string said;            // what arrived on the output, the first part of it
    std::vector<NoticeSpan> notices;
    std::string settings_file;   // the settings file the notices are about, with its folder
    bool failed_in_settings = false;  // the failure lies in that file's settings
};

// Returns once the child has ended and its descriptors are read; closes them.
ChildEnd watch_child(const ChildWatch& watch, const SignalEvents& events);

// What the child sends on its channel, one record each (a datagram socket
// that keeps their bounds), the kind in the first byte.
constexpr char SUCCESS_MARK = 'S';          // start-up has succeeded; the last record
// The two marks around notices are answered with ACKNOWLEDGE_MARK once
// what came before them on the output is taken; the child waits for that.
constexpr char NOTICES_BEGIN_MARK = 'B';    // then the settings file's path
constexpr char NOTICES_END_MARK = 'E';
constexpr char ACKNOWLEDGE_MARK = 'A';
// How long the child waits for it at most: the supervisor answers at once
// unless it is stopped, and start-up never waits long for the box.
constexpr int ACKNOWLEDGE_WAIT_MS = 1000;
constexpr char FAILED_IN_SETTINGS_MARK = 'C';
// The longest record taken; a longer path is cut.
constexpr std::size_t MOST_RECORD_BYTES = 64 * 1024;

}  // namespace desktop
