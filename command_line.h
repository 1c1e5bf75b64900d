// The command line: --help and --version, each alone, answer and end the
// program; an argument it does not know, or one beside them, ends it with
// status 2; --desktop asks for start-up failures in a message box as well.
// No arguments: the program starts as it always has.
#pragma once

enum command_line_action {
    RUN_PROGRAM,
    SHOW_USAGE,
    SHOW_VERSION,
    REJECT_ARGUMENT,
};

struct command_line_request {
    command_line_action action;
    bool desktop;          // --desktop was given
    const char* rejected;  // the argument it refuses (REJECT_ARGUMENT)
    const char* beside;    // the option that stands alone, when given with it; else nullptr
};

constexpr int COMMAND_LINE_OK = 0;
constexpr int COMMAND_LINE_OUTPUT_FAILED = 1;
constexpr int COMMAND_LINE_BAD_ARGUMENT = 2;

command_line_request read_command_line(int argc, char** argv);

// Each writes its text and gives the exit status.
int print_usage();
int print_version();
int print_rejected_argument(const command_line_request& request);
