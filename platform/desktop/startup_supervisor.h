// Start-up failures on the screen for a program started from a desktop
// menu, where no one reads standard error.
//
// supervise_startup() splits the process in two before anything else has
// happened. The child returns and runs the program; what it writes on
// standard error until start_up_succeeded() goes through a pipe to the
// parent, which passes it on to its own standard error at once. The parent
// never returns: it waits for the child and ends with the child's exit
// status. When the child ends in failure before start-up has succeeded, the
// parent first shows what it wrote in a message box, the failure before the
// notices that did not stop it, and waits until the user has dismissed it.
// A crash later on is shown too, and told on standard error.
//
// The parent holds no port access (the child obtains it), gives up raised
// privileges at once, passes SIGTERM, SIGHUP, SIGINT and SIGQUIT on to the
// child (or to the box while it is up; a SIGINT typed at the terminal
// reaches the child by itself) and runs no Qt itself: the box is a process
// of its own, so nothing that happens to it can change the exit status.
#pragma once

namespace desktop {

void supervise_startup();

// In the child, for the box: what start-up writes on standard error between
// these two are notices about the settings file named (in the current
// directory), which did not stop it. The box shows the failure first, then
// these notices and the file with its folder. Nothing in a process that is
// not supervised.
void settings_notices_begin(const char* file_name);
void settings_notices_end();

// In the child: the failure that stops start-up lies in that file's
// settings; the box names the file, with its folder, right after it.
void failure_in_settings();

// In the child: start-up is over; standard error goes straight to where it
// went before. Does nothing in a process that is not supervised.
void start_up_succeeded();

}  // namespace desktop
