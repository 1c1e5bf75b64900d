#include "platform/pm/desktop_bell.h"

#include <memory>

#include <QApplication>

#include "platform/os2/bell.h"
#include "platform/pm/wake_channel.h"

namespace pm_host {
namespace {

// Widgets may only be touched on the GUI thread: a ring wakes it there.
// Signalling the channel is one system call and allocates nothing, so a
// picture a frame rings no allocation on the capture thread; rings that
// come faster than the GUI thread wakes sound as one.
std::unique_ptr<WakeChannel> channel;

void ring_desktop_bell()
{
    if (channel)
        channel->signal();
}

}  // namespace

void install_desktop_bell()
{
    channel = std::make_unique<WakeChannel>([] { QApplication::beep(); });
    os2_set_bell(ring_desktop_bell);
}

void remove_desktop_bell()
{
    os2_set_bell(nullptr);
    channel.reset();
}

}  // namespace pm_host
