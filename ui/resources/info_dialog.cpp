// Dialog 888: the program's name above a frame, and "ok".
#include <iterator>

#include "ui/command_ids.h"
#include "ui/resources/dialog_styles.h"
#include "ui/resources/program_resources.h"

namespace {

// Draws only an outline in the foreground colour; the inside is not filled.
constexpr ULONG FRAME_RECTANGLE_STYLE = WS_VISIBLE | WS_GROUP | SS_FGNDFRAME;

// Everything is centred near x = 79, half the dialog's width of 158: the name at 53 + 52 / 2, the
// frame at 2 + 154 / 2.
constexpr DLGITEM_TEMPLATE items[] = {
    {WC_BUTTON, CTL_INFO_OK, "ok", 58, 4, 40, 14, PUSH_BUTTON_STYLE, nullptr},
    {WC_STATIC, TXT_INFO_NAME, "marvolin/2", 53, 105, 52, 8, LABEL_STYLE, nullptr},
    {WC_STATIC, FRM_INFO, nullptr, 2, 29, 154, 44, FRAME_RECTANGLE_STYLE, nullptr},
};

}  // namespace

const DLG_TEMPLATE info_dialog{
    DLG_INFO, "marvolin/2 info", 79, 9, 158, 125, DIALOG_FRAME_STYLE, FCF_TITLEBAR, items, std::size(items)};
