// Dialogs: WinDlgBox builds a dialog from its template, runs it modally
// and destroys it; default dialog processing dismisses it.
#include "platform/pm/pmwin.h"

#include <map>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>

#include "platform/pm/controls.h"
#include "platform/pm/dialog_units.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/modality.h"
#include "platform/pm/number_text.h"
#include "platform/pm/pm_seams.h"
#include "platform/pm/resources.h"
#include "platform/pm/system_values.h"
#include "platform/pm/top_level_widget.h"
#include "platform/pm/window.h"
#include "platform/pm/window_pos.h"

// Called by WinDlgBox just before the modal loop starts, after WM_INITDLG and any showing of the
// dialog; an empty hook is skipped.
std::function<void(HWND dialog, ULONG id)> pm_host::dialog_open_hook;

namespace pm_host {
namespace {

// The result stays DID_ERROR if the loop ends without WinDismissDlg, for instance by WM_QUIT.
struct DialogState {
    bool dismissed = false;
    ULONG result = DID_ERROR;
};

// The dialogs that are up, each with its own modal loop.
std::map<HWND, DialogState>& dialogs()
{
    // Dialogs can nest, so several entries may exist at once; adding one to a std::map does not
    // move the others.
    static std::map<HWND, DialogState> table;
    return table;
}

class DialogWidget : public TopLevelWidget {
public:
    using TopLevelWidget::TopLevelWidget;

protected:
    // Esc cancels the dialog, as PM's dialog manager has it.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Escape)
            return TopLevelWidget::keyPressEvent(event);
        // Posted rather than sent, so the dialog procedure runs from the message loop and not
        // inside Qt's key handling.
        WinPostMsg(window_of_widget(this), WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                   MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
    }
};

// Places the dialog by its template: (x, y) is the lower-left corner in the
// parent's coordinates, cx x cy the client area.
void place_dialog(QWidget* widget, HWND parent, const DLG_TEMPLATE& dlg)
{
    const DialogUnits units = dialog_units(widget->font());
    const QSize size(units.x(dlg.cx), units.y(dlg.cy));
    widget->setFixedSize(size);
    POINTL origin{0, 0};
    window_screen_origin(parent, &origin);
    // PM measures y upwards from the bottom of the screen, Qt downwards from the top. On a screen
    // 1080 high, a bottom edge at 100 and a height of 200 put the top at 1080 - 100 - 200 = 780.
    const int bottom = origin.y + units.y(dlg.y);
    widget->move(origin.x + units.x(dlg.x), screen_height() - bottom - size.height());
}

// A spin button passes its focus to the line edit inside it, so focus policy and tab order must be
// set on that inner widget.
QWidget* focus_widget_of(QWidget* control)
{
    return control->focusProxy() != nullptr ? control->focusProxy() : control;
}

// Template order is tab order; only tab stops are reached by Tab.
void set_tab_order(const std::vector<QWidget*>& tab_stops)
{
    // Links each stop to the one before it; a list of none or one needs no link.
    for (std::size_t i = 1; i < tab_stops.size(); ++i)
        QWidget::setTabOrder(tab_stops[i - 1], tab_stops[i]);
}

// Builds the controls; returns the tab stops in template order.
std::vector<QWidget*> create_controls(HWND dialog, QWidget* widget, const DLG_TEMPLATE& dlg)
{
    const DialogUnits units = dialog_units(widget->font());
    const int client_height = units.y(dlg.cy);
    std::vector<QWidget*> tab_stops;
    std::vector<QWidget*> group_boxes;
    QButtonGroup* radio_group = nullptr;
    for (std::size_t i = 0; i < dlg.count; ++i) {
        const DLGITEM_TEMPLATE& item = dlg.items[i];
        QWidget* control = widget_of_window(create_control(dialog, widget, item));
        // An item that yields no widget is skipped and the rest are still built. It does not end a
        // run of radio buttons either.
        if (control == nullptr)
            continue;
        control->setGeometry(dialog_rect(units, item.x, item.y, item.cx, item.cy, client_height));
        QWidget* focus = focus_widget_of(control);
        if (item.style & WS_TABSTOP) {
            focus->setFocusPolicy(Qt::StrongFocus);
            tab_stops.push_back(focus);
        } else if (focus->focusPolicy() != Qt::NoFocus) {
            // Without WS_TABSTOP a control can still be focused by a click but not by Tab. Widgets
            // that take no focus at all, such as labels, stay that way.
            focus->setFocusPolicy(Qt::ClickFocus);
        }
        // A run of radio buttons is one group; WS_GROUP starts another.
        if (!is_radio_button(item)) {
            radio_group = nullptr;
        } else {
            // Radio buttons A and B, a check box, then radio button C give the groups {A, B} and
            // {C}. WS_GROUP on B would split the first into {A} and {B}. A QButtonGroup is
            // exclusive by default, so checking one button clears the others in its group.
            if (radio_group == nullptr || (item.style & WS_GROUP))
                radio_group = new QButtonGroup(widget);
            radio_group->addButton(static_cast<QAbstractButton*>(control));
        }
        if (is_group_box(item))
            group_boxes.push_back(control);
    }
    // Qt stacks later siblings on top, so a box created after its controls would cover them. They
    // are lowered once all the controls exist.
    for (QWidget* box : group_boxes)
        box->lower();
    set_tab_order(tab_stops);
    return tab_stops;
}

HWND create_dialog(HWND parent, HWND owner, PFNWP proc, const DLG_TEMPLATE& dlg)
{
    auto* widget = new DialogWidget(decoration_flags(dlg.frame_flags, Qt::Dialog));
    widget->setWindowTitle(from_pm_text(dlg.title));
    Window record;
    record.kind = WindowKind::dialog;
    record.proc = proc;
    // The desktop is recorded as no parent, while place_dialog still gets the handle the caller
    // passed.
    record.parent = parent == HWND_DESKTOP ? NULLHANDLE : parent;
    record.owner = owner;
    record.id = dlg.id;
    record.style = dlg.style;
    // The dialog needs its handle before the controls are built, because they record it as parent
    // and owner.
    const HWND hwnd = add_top_level_window(std::move(record), widget);
    if (hwnd == NULLHANDLE)
        return NULLHANDLE;
    place_dialog(widget, parent, dlg);
    const std::vector<QWidget*> tab_stops = create_controls(hwnd, widget, dlg);
    // Set before WM_INITDLG is sent, so the dialog procedure can still move the focus elsewhere.
    if (!tab_stops.empty())
        tab_stops.front()->setFocus();
    return hwnd;
}

}  // namespace
}  // namespace pm_host

using namespace pm_host;

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams)
{
    const auto* dlg = static_cast<const DLG_TEMPLATE*>(WinQueryResource(hmod, RT_DIALOG, idDlg));
    if (dlg == nullptr || pfnDlgProc == nullptr || !can_create_windows())
        return DID_ERROR;
    const HWND hwnd = create_dialog(hwndParent, hwndOwner, pfnDlgProc, *dlg);
    if (hwnd == NULLHANDLE)
        return DID_ERROR;
    // The entry must exist before WM_INITDLG, since WinDismissDlg refuses a dialog that has none
    // and the procedure may dismiss it right there.
    dialogs()[hwnd] = DialogState{};
    {
        // The owner and its frame take no input until the dialog has gone,
        // also when its loop ends by WM_QUIT or the dialog is destroyed.
        const ModalDisabling disabled(owner_and_frame(hwndOwner));
        // Sent while the dialog is still hidden, so the procedure can fill in the controls before
        // they are seen.
        WinSendMsg(hwnd, WM_INITDLG, MPVOID, MPFROMP(pCreateParams));
        const auto ended = [hwnd] { return dialogs()[hwnd].dismissed || find_window(hwnd) == nullptr; };
        // A dialog dismissed or destroyed during WM_INITDLG is not shown. Without WS_VISIBLE in
        // the template, showing it is left to the procedure.
        if (!ended() && (dlg->style & WS_VISIBLE))
            widget_of_window(hwnd)->show();
        if (dialog_open_hook && find_window(hwnd) != nullptr)
            dialog_open_hook(hwnd, idDlg);
        run_modal_loop(ended);
    }
    // The result is read before the entry is erased, as operator[] would otherwise create a fresh
    // one. A window destroyed during the loop gives DID_ERROR, even if it had been dismissed
    // before.
    const ULONG result = find_window(hwnd) != nullptr ? dialogs()[hwnd].result : DID_ERROR;
    dialogs().erase(hwnd);
    WinDestroyWindow(hwnd);
    return result;
}

// Only records the result and hides the window. WinDlgBox destroys it once the loop notices, so
// the caller can still read the controls after this returns. A second call replaces the first
// result.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult)
{
    const auto it = dialogs().find(hwndDlg);
    if (it == dialogs().end())
        return FALSE;
    it->second = DialogState{true, usResult};
    if (QWidget* widget = widget_of_window(hwndDlg))
        widget->hide();
    return TRUE;
}

// The command's identifier becomes the result of WinDlgBox: a push button with the identifier
// DID_OK ends the dialog with DID_OK. A procedure that wants to stay open on a command must not
// pass it on to here.
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM)
{
    if (msg == WM_COMMAND)
        WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
    else if (msg == WM_CLOSE)
        WinDismissDlg(hwndDlg, DID_CANCEL);
    return 0;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinSendMsg(WinWindowFromID(hwndDlg, idItem), msg, mp1, mp2);
}

BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned)
{
    const HWND item = WinWindowFromID(hwndDlg, idItem);
    if (item == NULLHANDLE || pResult == nullptr)
        return FALSE;
    // *pResult is written only when the text parses, so after FALSE the caller's variable keeps
    // its value.
    const std::optional<SHORT> value = parse_short(window_text(item), fSigned != FALSE);
    if (!value)
        return FALSE;
    *pResult = *value;
    return TRUE;
}

BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned)
{
    // The same 16 bits are written in either reading: 0xFFFF gives "-1" when signed and "65535"
    // when unsigned.
    const std::string text =
        fSigned ? std::to_string(static_cast<SHORT>(usValue)) : std::to_string(usValue);
    return WinSetWindowText(WinWindowFromID(hwndDlg, idItem), text.c_str());
}
