// Dialog 299: three sliders for brightness, contrast and white balance, and
// the "ok" and "TakeAPic" buttons.
#include <iterator>

#include "ui/command_ids.h"
#include "ui/resources/dialog_styles.h"
#include "ui/resources/program_resources.h"

namespace {

// 255 increments: arm positions 0 to 254.
constexpr USHORT SLIDER_INCREMENTS = 255;
// A spacing of 0 lets the slider work out the distance between increments from its own width. The
// second scale has no increments.
constexpr SLDCDATA slider_data{sizeof(SLDCDATA), SLIDER_INCREMENTS, 0, 0, 0};

// The arm snaps to an increment, so it rests on a whole position; home is at the left, so
// positions grow to the right.
constexpr ULONG SLIDER_STYLE = WS_VISIBLE | WS_TABSTOP | WS_GROUP | SLS_SNAPTOINCREMENT | SLS_RIBBONSTRIP |
                               SLS_HORIZONTAL | SLS_HOMELEFT;
constexpr ULONG SLIDER_LABEL_STYLE = LABEL_STYLE | DT_LEFT | DT_TOP;

// The sliders start at different x but all end at 256, as in 72 + 184 and 69 + 187. Their rows are
// 16 apart, exactly their height, so a taller slider would overlap the next.
constexpr DLGITEM_TEMPLATE items[] = {
    {WC_SLIDER, CTL_BRIGHTNESS, nullptr, 72, 62, 184, 16, SLIDER_STYLE, &slider_data},
    {WC_SLIDER, CTL_CONTRAST, nullptr, 71, 46, 185, 16, SLIDER_STYLE, &slider_data},
    {WC_SLIDER, CTL_WHITEBAL, nullptr, 69, 30, 187, 16, SLIDER_STYLE, &slider_data},
    {WC_STATIC, TXT_BRIGHTNESS, "brightness", 5, 66, 58, 8, SLIDER_LABEL_STYLE, nullptr},
    {WC_STATIC, TXT_CONTRAST, "contrast", 5, 50, 64, 8, SLIDER_LABEL_STYLE, nullptr},
    {WC_STATIC, TXT_WHITEBAL, "whitebalance", 5, 34, 65, 8, SLIDER_LABEL_STYLE, nullptr},
    {WC_BUTTON, CTL_SETTINGS_OK, "ok", 4, 5, 40, 14, PUSH_BUTTON_STYLE, nullptr},
    {WC_BUTTON, CTL_TAKE_A_PIC, "TakeAPic", 47, 5, 60, 14, PUSH_BUTTON_STYLE, nullptr},
};

}  // namespace

const DLG_TEMPLATE image_settings_dialog{
    DLG_IMAGE_SETTINGS, "image settings", 38, 45, 262, 89, DIALOG_FRAME_STYLE,
    FCF_TITLEBAR | FCF_SYSMENU, items, std::size(items)};
