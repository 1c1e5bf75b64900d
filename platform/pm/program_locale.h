// The program's texts and the numbers it formats read the same in every
// locale: Qt takes the user's locale at start-up (setlocale(LC_ALL, "")),
// which would turn "%5.2f" into "17,58" and the system's error texts into
// the user's language. Only the character set stays the user's, which Qt
// needs for text input and file names.
#pragma once

namespace pm_host {

// Right after the application has been created, before any widget.
void use_program_locale();

}  // namespace pm_host
