// Dialog 1100: the interval of timed pictures in minutes and seconds, and
// whether each picture overwrites the last one or gets the next number.
#include <iterator>

#include "ui/command_ids.h"
#include "ui/resources/dialog_styles.h"
#include "ui/resources/program_resources.h"

namespace {

// SPBS_MASTER gives each spin button its own entry field, so minutes and seconds spin
// independently; SPBS_NUMERICONLY keeps out anything but digits.
constexpr ULONG SPIN_STYLE = WS_VISIBLE | WS_TABSTOP | WS_GROUP | SPBS_MASTER | SPBS_NUMERICONLY;
constexpr ULONG GROUP_BOX_STYLE = WS_VISIBLE | WS_GROUP | SS_GROUPBOX;
// Has no WS_GROUP, so both radio buttons stay in the group that the group box opens and choosing
// one clears the other.
constexpr ULONG RADIO_STYLE = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;

// The order is also the Tab order. Positions count upwards from the bottom left: the group box
// spans 27 to 61 and so encloses the buttons at 43 and 31.
constexpr DLGITEM_TEMPLATE items[] = {
    {WC_SPINBUTTON, CTL_MINUTES, nullptr, 13, 81, 48, 12, SPIN_STYLE, nullptr},
    {WC_SPINBUTTON, CTL_SECONDS, nullptr, 13, 64, 48, 12, SPIN_STYLE, nullptr},
    {WC_STATIC, TXT_MINUTES, "minutes", 75, 82, 37, 8, LABEL_STYLE, nullptr},
    {WC_STATIC, TXT_SECONDS, "seconds", 75, 66, 39, 8, LABEL_STYLE, nullptr},
    {WC_STATIC, TXT_TAKING_PICTURES, "taking pictures every", 19, 94, 110, 11, LABEL_STYLE, nullptr},
    {WC_STATIC, GRP_AUTO_MODE, nullptr, 3, 27, 143, 34, GROUP_BOX_STYLE, nullptr},
    {WC_BUTTON, CTL_OVERWRITE, "overwrite picture", 15, 43, 91, 10, RADIO_STYLE, nullptr},
    {WC_BUTTON, CTL_RECORD_SEQUENCE, "record sequence", 16, 31, 87, 10, RADIO_STYLE, nullptr},
    {WC_BUTTON, CTL_AUTO_OK, "ok", 3, 8, 40, 14, PUSH_BUTTON_STYLE, nullptr},
    {WC_BUTTON, CTL_AUTO_CANCEL, "cancel", 105, 7, 40, 14, PUSH_BUTTON_STYLE, nullptr},
};

}  // namespace

const DLG_TEMPLATE automatic_dialog{
    DLG_AUTOMATIC, "automatic", 131, 24, 148, 110, DIALOG_FRAME_STYLE, FCF_TITLEBAR, items, std::size(items)};
