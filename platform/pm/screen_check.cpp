/*
 * Judges from the primary screen's colour depth whether windows can be painted, and reports a
 * negative answer on standard error once per process.
 */
#include "platform/pm/screen_check.h"

#include <atomic>
#include <cstdio>

#include <QGuiApplication>
#include <QScreen>

#include "platform/pm/display_connection.h"

namespace pm_host {
namespace {

constexpr int MIN_PAINTED_DEPTH = 15;

std::atomic<bool> told{false};

}  // namespace

bool screen_shows_windows()
{
    // No application object and no primary screen both end as depth 0, which fails the test below
    // like any shallow screen.
    const QScreen* screen = QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    const int depth = screen != nullptr ? screen->depth() : 0;
    if (depth >= MIN_PAINTED_DEPTH)
        return true;
    // exchange() hands back the old value, so even with several threads asking, just one of them
    // prints.
    if (!told.exchange(true)) {
        if (screen == nullptr)
            std::fprintf(stderr, "marvolin2: %s has no screen to show windows on\n", display_description().c_str());
        else
            std::fprintf(stderr,
                         "marvolin2: cannot show windows on %s: its screen has %d bits per pixel, and %d or "
                         "more (TrueColor) are needed\n",
                         display_description().c_str(), depth, MIN_PAINTED_DEPTH);
    }
    return false;
}

}  // namespace pm_host
