// Button controls (WC_BUTTON): push buttons tell their owner WM_COMMAND;
// radio buttons and check boxes keep a check state and tell WM_CONTROL.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/pm/controls.h"
#include "platform/pm/mnemonic_text.h"

namespace pm_host {
namespace {

// The low four bits of a button's style select its kind. Flags such as BS_DEFAULT and WS_VISIBLE
// are tested on the full style instead.
constexpr ULONG BUTTON_KIND_MASK = 0x000F;

ULONG button_kind(const DLGITEM_TEMPLATE& item)
{
    return item.style & BUTTON_KIND_MASK;
}

// The cast holds because button_proc is given only to windows whose widget make_button built.
QAbstractButton* button_of(HWND hwnd)
{
    return static_cast<QAbstractButton*>(widget_of_window(hwnd));
}

// PM marks a mnemonic with "~" and Qt with "&", so text is converted both ways: "~Options" is kept
// in the widget as "&Options" and read back in PM's form.
const WindowTextAccess BUTTON_TEXT{
    [](QWidget* w) { return QString::fromStdString(pm_mnemonic_text(static_cast<QAbstractButton*>(w)->text())); },
    [](QWidget* w, const QString& text) {
        static_cast<QAbstractButton*>(w)->setText(qt_mnemonic_text(text.toLatin1().constData()));
    },
};

MRESULT button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    QAbstractButton* button = button_of(hwnd);
    switch (msg) {
    case BM_SETCHECK: {
        // The old state has to be read before it is overwritten, as it is the reply. setChecked
        // emits no clicked signal, so the owner is not notified.
        const bool was = button->isChecked();
        button->setChecked(SHORT1FROMMP(mp1) != 0);
        return was ? 1 : 0;
    }
    case BM_QUERYCHECK:
        return button->isChecked() ? 1 : 0;
    case BM_CLICK:
        // click() emits clicked like a user's click, so the owner gets the same WM_COMMAND or
        // WM_CONTROL. On a disabled button it does nothing.
        button->click();
        return 0;
    case BM_SETHILITE:
        button->setDown(SHORT1FROMMP(mp1) != 0);
        return TRUE;
    case BM_QUERYHILITE:
        return button->isDown() ? TRUE : FALSE;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

QAbstractButton* make_button(const DLGITEM_TEMPLATE& item, QWidget* parent)
{
    const QString text = qt_mnemonic_text(item.text);
    switch (button_kind(item)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return new QCheckBox(text, parent);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(text, parent);
        // The dialog groups runs of radio buttons itself.
        radio->setAutoExclusive(false);
        return radio;
    }
    default: {
        auto* push = new QPushButton(text, parent);
        // An auto-default button could take over the default role when it gets the focus; here
        // BS_DEFAULT in the template decides.
        push->setAutoDefault(false);
        push->setDefault((item.style & BS_DEFAULT) != 0);
        return push;
    }
    }
}

}  // namespace

bool is_radio_button(const DLGITEM_TEMPLATE& item)
{
    // Style bits mean different things in each class, so the class is tested before the kind.
    return item.control_class == WC_BUTTON &&
           (button_kind(item) == BS_RADIOBUTTON || button_kind(item) == BS_AUTORADIOBUTTON);
}

HWND create_button(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item)
{
    QAbstractButton* button = make_button(item, dialog_widget);
    const HWND hwnd = add_control(dialog, item, button, button_proc, &BUTTON_TEXT);
    // The handlers keep copies of the handles and the identifier, not a reference to the template
    // item.
    const USHORT id = item.id;
    if (button_kind(item) == BS_PUSHBUTTON) {
        QObject::connect(button, &QAbstractButton::clicked, button, [dialog, id] {
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        });
    } else {
        // Qt changes the check state before it emits clicked, so an owner that sends BM_QUERYCHECK
        // while handling BN_CLICKED gets the new state.
        button->setCheckable(true);
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [hwnd] { notify_owner(hwnd, BN_CLICKED, static_cast<MPARAM>(hwnd)); });
    }
    return hwnd;
}

}  // namespace pm_host
