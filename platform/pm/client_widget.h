// The Qt side of a frame's client window: opaque, black where nothing else
// draws, and able to hand its whole surface to a renderer outside Qt (the
// DIVE blitter drawing into its native window from another thread).
#pragma once

#include <QWidget>

namespace pm_host {

class ClientWidget : public QWidget {
public:
    explicit ClientWidget(QWidget* parent);

    // On the GUI thread. On: the widget gets a native window of its own, Qt
    // never paints into it nor flushes its back buffer over it, and its paint
    // events are left to the outside renderer. Off again: Qt paints it.
    void set_drawn_outside_qt(bool on);

    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawn_outside_qt_ = false;
};

}  // namespace pm_host
