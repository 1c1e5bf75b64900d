// Static controls (WC_STATIC): text, group boxes and frame rectangles.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "platform/pm/controls.h"

namespace pm_host {
namespace {

// The low seven bits of the style select the kind of static control.
constexpr ULONG STATIC_KIND_MASK = 0x007F;

ULONG static_kind(const DLGITEM_TEMPLATE& item)
{
    return item.style & STATIC_KIND_MASK;
}

const WindowTextAccess LABEL_TEXT{
    [](QWidget* w) { return static_cast<QLabel*>(w)->text(); },
    [](QWidget* w, const QString& text) { static_cast<QLabel*>(w)->setText(text); },
};

const WindowTextAccess GROUP_BOX_TEXT{
    [](QWidget* w) { return static_cast<QGroupBox*>(w)->title(); },
    [](QWidget* w, const QString& text) { static_cast<QGroupBox*>(w)->setTitle(text); },
};

// Static controls have no messages of their own; their text is reached through the
// WindowTextAccess given to add_control.
MRESULT static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// The dialog uses this to find the boxes it must put beneath the other controls. The class is
// tested first, since the same style bits mean something else in other classes.
bool is_group_box(const DLGITEM_TEMPLATE& item)
{
    return item.control_class == WC_STATIC && static_kind(item) == SS_GROUPBOX;
}

HWND create_static(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item)
{
    const QString text = from_pm_text(item.text);
    switch (static_kind(item)) {
    case SS_GROUPBOX:
        return add_control(dialog, item, new QGroupBox(text, dialog_widget), static_proc, &GROUP_BOX_TEXT);
    case SS_FGNDFRAME: {
        auto* frame = new QFrame(dialog_widget);
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        // A frame rectangle shows no text, so it has no text access.
        return add_control(dialog, item, frame, static_proc, nullptr);
    }
    // Kinds without a case of their own become text labels.
    default: {
        auto* label = new QLabel(text, dialog_widget);
        // Otherwise Qt would guess the format and render text that looks like markup, such as
        // "<b>", as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return add_control(dialog, item, label, static_proc, &LABEL_TEXT);
    }
    }
}

}  // namespace pm_host
