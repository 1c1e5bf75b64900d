#include "platform/pm/client_widget.h"

#include <QPaintEvent>
#include <QPainter>

namespace pm_host {

ClientWidget::ClientWidget(QWidget* parent) : QWidget(parent)
{
    // Whoever paints covers every pixel: Qt fills no background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void ClientWidget::set_drawn_outside_qt(bool on)
{
    if (drawn_outside_qt_ == on)
        return;
    drawn_outside_qt_ = on;
    if (on)
        setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen, on);
    setAttribute(Qt::WA_NoSystemBackground, on);
    update();
}

// Qt asks a widget that paints on screen for its engine; there is none here,
// the surface belongs to the outside renderer.
QPaintEngine* ClientWidget::paintEngine() const
{
    return drawn_outside_qt_ ? nullptr : QWidget::paintEngine();
}

// Black where no picture has been drawn yet.
void ClientWidget::paintEvent(QPaintEvent* event)
{
    if (drawn_outside_qt_)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
}

}  // namespace pm_host
