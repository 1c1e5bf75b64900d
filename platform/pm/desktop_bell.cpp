#include "platform/pm/desktop_bell.h"

#include <QApplication>
#include <QMetaObject>

#include "platform/os2/bell.h"

namespace pm_host {
namespace {

// Widgets may only be touched on the GUI thread: the ring is queued there.
void ring_desktop_bell()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr)
        QMetaObject::invokeMethod(app, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

}  // namespace

void install_desktop_bell()
{
    os2_set_bell(ring_desktop_bell);
}

void remove_desktop_bell()
{
    os2_set_bell(nullptr);
}

}  // namespace pm_host
