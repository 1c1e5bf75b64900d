// Message boxes: a modal box with the text, the caption and its buttons,
// run in a modal loop as dialogs are.
#include <atomic>
#include <vector>

#include <QMessageBox>
#include <QPushButton>

#include "platform/pm/message_queue.h"
#include "platform/pm/modality.h"
#include "platform/pm/pm_seams.h"
#include "platform/pm/window.h"

std::atomic<pm_host::message_box_answerer> pm_host::message_box_answer{nullptr};

namespace {

constexpr ULONG BUTTONS_MASK = 0x000F;
constexpr ULONG ICON_MASK = 0x00F0;

QMessageBox::Icon icon_of(ULONG style)
{
    switch (style & ICON_MASK) {
    case MB_INFORMATION:
        return QMessageBox::Information;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONHAND:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

// A system-modal box holds every window of the program from input; any
// other box its owner and the owner's frame.
std::vector<HWND> held_from_input(HWND owner, ULONG style)
{
    return (style & MB_SYSTEMMODAL) ? pm_host::top_level_windows() : pm_host::owner_and_frame(owner);
}

}  // namespace

ULONG WinMessageBox(HWND, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG, ULONG flStyle)
{
    if (const pm_host::message_box_answerer answer = pm_host::message_box_answer.load(std::memory_order_acquire))
        return answer(pszText, pszCaption, flStyle);
    if (!pm_host::can_create_windows())
        return MBID_ERROR;

    const bool ok_cancel = (flStyle & BUTTONS_MASK) == MB_OKCANCEL;
    QMessageBox box(icon_of(flStyle), pm_host::from_pm_text(pszCaption), pm_host::from_pm_text(pszText),
                    ok_cancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    box.setEscapeButton(ok_cancel ? QMessageBox::Cancel : QMessageBox::Ok);
    // Modal the PM way, as dialogs are, not Qt's (a message box would be
    // application modal): the windows it holds are disabled, whichever
    // window the window manager gives the keyboard to.
    box.setWindowModality(Qt::NonModal);
    bool answered = false;
    QObject::connect(&box, &QMessageBox::finished, [&answered] { answered = true; });
    const pm_host::ModalDisabling disabled(held_from_input(hwndOwner, flStyle));
    box.show();
    if (!pm_host::run_modal_loop([&answered] { return answered; }))
        return MBID_ERROR;
    return box.clickedButton() == box.button(QMessageBox::Cancel) ? MBID_CANCEL : MBID_OK;
}
