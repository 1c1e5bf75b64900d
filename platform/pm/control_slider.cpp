// Slider controls (WC_SLIDER): a horizontal QSlider with one position per
// increment of the primary scale.
#include <algorithm>

#include <QSignalBlocker>
#include <QSlider>

#include "platform/pm/controls.h"

namespace pm_host {
namespace {

// Without control data: the scale PM's slider has by default.
constexpr int DEFAULT_INCREMENTS = 100;

QSlider* slider_of(HWND hwnd)
{
    return static_cast<QSlider*>(widget_of_window(hwnd));
}

// The arm position, counted in increments; other units are not kept.
bool counts_increments(MPARAM mp1)
{
    return SHORT1FROMMP(mp1) == SMA_SLIDERARMPOSITION && SHORT2FROMMP(mp1) == SMA_INCREMENTVALUE;
}

MRESULT slider_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    QSlider* slider = slider_of(hwnd);
    switch (msg) {
    case SLM_SETSLIDERINFO:
        if (!counts_increments(mp1))
            return FALSE;
        {
            // Setting the arm is not the user moving it: no notification.
            const QSignalBlocker quiet(slider);
            slider->setValue(static_cast<int>(static_cast<LONG>(LONGFROMMP(mp2))));
        }
        return TRUE;
    case SLM_QUERYSLIDERINFO:
        return counts_increments(mp1) ? MRFROMLONG(static_cast<ULONG>(slider->value())) : 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

HWND create_slider(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item)
{
    auto* slider = new QSlider(Qt::Horizontal, dialog_widget);
    const int increments = item.slider != nullptr ? item.slider->usScale1Increments : DEFAULT_INCREMENTS;
    slider->setRange(0, std::max(0, increments - 1));
    slider->setTracking(true);
    const HWND hwnd = add_control(dialog, item, slider, slider_proc, nullptr);
    // While the arm is dragged it tracks; once it rests (released, or moved
    // by a key or a click beside it) the position has changed.
    QObject::connect(slider, &QSlider::valueChanged, slider, [hwnd, slider](int position) {
        notify_owner(hwnd, slider->isSliderDown() ? SLN_SLIDERTRACK : SLN_CHANGE,
                     MPFROMLONG(static_cast<ULONG>(position)));
    });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [hwnd, slider] {
        notify_owner(hwnd, SLN_CHANGE, MPFROMLONG(static_cast<ULONG>(slider->value())));
    });
    return hwnd;
}

}  // namespace pm_host
