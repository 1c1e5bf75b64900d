/*
 * Sorts the program's arguments into one request and prints the answers that end the program
 * early. read_command_line only classifies: it prints nothing and returns a command_line_request
 * whose action tells the caller how to go on. The print functions return an exit status instead of
 * exiting, so ending the program is left to their caller. Text that was asked for goes to standard
 * output and is flushed and checked before success is reported; a refusal goes to standard error.
 * The request points into argv and copies no text.
 */
#include "command_line.h"

#include <cstdio>
#include <cstring>

#ifndef MARVOLIN2_VERSION
#error "the build gives the program's version as MARVOLIN2_VERSION"
#endif

namespace {

// The usage text and the hints in print_rejected_argument spell this name out, so a change here
// must be made there too.
constexpr const char* PROGRAM_NAME = "marvolin2";

constexpr const char* HELP_OPTION = "--help";
constexpr const char* SHORT_HELP_OPTION = "-h";
constexpr const char* VERSION_OPTION = "--version";
constexpr const char* DESKTOP_OPTION = "--desktop";

// Goes out through fputs, so the "%f" in it is printed as it stands. The defaults it names are
// plain text with no tie to the constants in core/camera_record.cpp; a new default has to be
// changed in both.
constexpr const char* USAGE_TEXT =
    "usage: marvolin2 [--desktop]\n"
    "       marvolin2 --help | -h | --version\n"
    "\n"
    "Live viewer and picture recorder for the greyscale QuickCam on a PC printer\n"
    "port. It reads marvolin2.conf in the current directory, finds the camera,\n"
    "sends it its settings and shows its frames in a window, the frame rate in\n"
    "the title.\n"
    "\n"
    "Options:\n"
    "  --desktop    show a start-up failure in a message box as well as on\n"
    "               standard error (the desktop entry starts the program so)\n"
    "  -h, --help   show this text and end\n"
    "  --version    show the name and version and end\n"
    "\n"
    "The configuration file marvolin2.conf, in the current directory, read once\n"
    "at start-up: one key and its value a line, a '#' as the very first\n"
    "character makes a comment. Without the file the program says it cannot\n"
    "open it and goes on with the defaults shown:\n"
    "  port 0        printer port 0x378, 0x278 or 0x3BC; 0 probes all three\n"
    "  width 160     80, 160 or 320, with height 60, 120 or 240\n"
    "  height 120\n"
    "  bpp 4         bits per pixel: 4 (16 greys) or 6 (64 greys)\n"
    "  brightness 135, contrast 200, whitebal 128   0 to 255\n"
    "  exposure 50   accepted, no effect\n"
    "  beep 1        the bell for every picture; 0: quiet\n"
    "  video_format mp4        mp4 (H.264), webm (VP9) or mkv (FFV1, lossless)\n"
    "  timelapse_interval 0    seconds between a time-lapse's frames; 0: every\n"
    "                          frame at its own time\n"
    "  timelapse_fps 25        frames per second a time-lapse plays at\n"
    "\n"
    "Keys in the window (also in the Options menu):\n"
    "  F1 window size 1:1        F5 take one picture\n"
    "  F2 image settings         F6 start or stop a sequence\n"
    "  F3 exit                   F7 timed pictures; again: stop them\n"
    "  F4 edit marvolin2.conf (takes effect at the next start)\n"
    "  F8 start or stop a video (the menu item Video shows a check mark meanwhile)\n"
    "\n"
    "Pictures are binary PGM files in the current directory: qcam.pbm (F5, and\n"
    "timed pictures that overwrite), qcam.0.pbm, qcam.1.pbm, ... (a sequence,\n"
    "and numbered timed pictures). Each picture beeps unless beep is 0. Videos go\n"
    "there too, as qcam-YYYYMMDD-HHMMSS.mp4 (or .webm, .mkv), named after their\n"
    "start.\n"
    "\n"
    "Port access, chosen by the environment variable FASTIO:\n"
    "  auto or unset  ppdev if a /dev/parportN at a printer port can be opened,\n"
    "                 else direct\n"
    "  ppdev          /dev/parportN; needs access to it (the group lp)\n"
    "  direct         ioperm and port instructions; x86, needs root or\n"
    "                 CAP_SYS_RAWIO\n"
    "  sim[,key=value...]  the simulated camera: camera=0x378|0x278|0x3BC|none,\n"
    "                 bidir=1|0, scene=live|ramp, pace=real|fast, ack=N (status\n"
    "                 reads before each acknowledge), unplug=N[.F] (after N\n"
    "                 frames), replug=S (seconds later), log=PATH, seed=N\n"
    "\n"
    "Other settings in the environment:\n"
    "  MARVOLIN2_EDITOR    the editor F4 starts, a command with its arguments as\n"
    "                      in a desktop entry's Exec line; the file goes last or\n"
    "                      at %f (default: xdg-open)\n"
    "  MARVOLIN2_PIPEWIRE  0: offer the picture to no other program; 1 or unset:\n"
    "                      offer it as the PipeWire camera marvolin2\n"
    "  DISPLAY, WAYLAND_DISPLAY  the screen the window goes to\n"
    "\n"
    "More in the manual page marvolin2(1).\n";

// Compares the whole argument, case included: "--Help" or "--help=x" does not match and is refused
// as unknown.
bool is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

// Standard output may be a full disk or a closed pipe: say so, and fail.
int finish_output()
{
    // Buffered output may fail only at this flush, and ferror still knows of an earlier failed
    // write when the flush has nothing left to send.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write to standard output\n", PROGRAM_NAME);
        return COMMAND_LINE_OUTPUT_FAILED;
    }
    return COMMAND_LINE_OK;
}

// read_command_line turns whatever passes here and is not --version into SHOW_USAGE, so a new
// option of this kind needs its own choice there.
bool answers(const char* argument)
{
    return is(argument, HELP_OPTION) || is(argument, SHORT_HELP_OPTION) || is(argument, VERSION_OPTION);
}

}  // namespace

// Arguments are taken in order: the first one that answers (help, version)
// or that is not known decides. One that answers stands alone: with any
// other argument beside it, that other one is refused.
command_line_request read_command_line(int argc, char** argv)
{
    command_line_request request{RUN_PROGRAM, false, nullptr, nullptr};
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (answers(argument)) {
            // argc counts the program's name, so more than 2 means another argument is present;
            // "--help --help" is refused too.
            if (argc > 2) {
                request.action = REJECT_ARGUMENT;
                // For "--help foo", i is 1 and argv[2], "foo", is refused; for "--desktop --help",
                // i is 2 and argv[1], "--desktop", is. Both places exist because argc is above 2.
                request.rejected = argv[i == 1 ? 2 : 1];
                request.beside = argument;
                return request;
            }
            request.action = is(argument, VERSION_OPTION) ? SHOW_VERSION : SHOW_USAGE;
            return request;
        }
        if (is(argument, DESKTOP_OPTION)) {
            // The scan goes on, since a later argument may still be refused; the flag then stays
            // set in the rejected request.
            request.desktop = true;
            continue;
        }
        // beside stays null here, which picks the other wording in print_rejected_argument. For
        // "foo --help" the scan ends at "foo" and never reaches --help.
        request.action = REJECT_ARGUMENT;
        request.rejected = argument;
        return request;
    }
    return request;
}

int print_usage()
{
    std::fputs(USAGE_TEXT, stdout);
    return finish_output();
}

int print_version()
{
    std::printf("%s %s\n", PROGRAM_NAME, MARVOLIN2_VERSION);
    return finish_output();
}

// Needs a request with REJECT_ARGUMENT, as rejected is null otherwise. An empty argument has no
// leading '-', so it is called unexpected, not an unknown option.
int print_rejected_argument(const command_line_request& request)
{
    const char* argument = request.rejected;
    if (request.beside != nullptr)
        std::fprintf(stderr, "%s: %s takes no other argument, not '%s' (marvolin2 --help lists the options)\n",
                     PROGRAM_NAME, request.beside, argument);
    else
        std::fprintf(stderr, "%s: %s '%s' (marvolin2 --help lists the options)\n", PROGRAM_NAME,
                     argument[0] == '-' ? "unknown option" : "unexpected argument", argument);
    return COMMAND_LINE_BAD_ARGUMENT;
}
