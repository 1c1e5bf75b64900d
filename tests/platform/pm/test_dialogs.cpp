#include "test_dialogs.h"

#include <iterator>

#include "platform/pm/resources.h"
#include "tests/hooks/pm_test_hooks.h"

namespace pm_testing {
namespace {

constexpr ULONG TAB = WS_VISIBLE | WS_TABSTOP;
constexpr ULONG TEXT = WS_VISIBLE | WS_GROUP | SS_TEXT;
constexpr ULONG RADIO = TAB | BS_AUTORADIOBUTTON;
constexpr SLDCDATA SLIDER_DATA{sizeof(SLDCDATA), 255, 0, 0, 0};

constexpr DLGITEM_TEMPLATE test_items[] = {
    {WC_SLIDER, SLIDER, nullptr, 72, 62, 120, 16, TAB | WS_GROUP | SLS_SNAPTOINCREMENT, &SLIDER_DATA},
    {WC_STATIC, LABEL, "brightness", 5, 66, 58, 8, TEXT, nullptr},
    {WC_SPINBUTTON, MINUTES, nullptr, 13, 40, 48, 12, TAB | WS_GROUP | SPBS_MASTER | SPBS_NUMERICONLY, nullptr},
    {WC_SPINBUTTON, SECONDS, nullptr, 13, 25, 48, 12, TAB | WS_GROUP | SPBS_MASTER | SPBS_NUMERICONLY, nullptr},
    {WC_STATIC, GROUP_BOX, "mode", 100, 0, 100, 40, WS_VISIBLE | WS_GROUP | SS_GROUPBOX, nullptr},
    {WC_BUTTON, OVERWRITE, "overwrite", 105, 20, 80, 10, RADIO, nullptr},
    {WC_BUTTON, SEQUENCE, "sequence", 105, 8, 80, 10, RADIO, nullptr},
    {WC_BUTTON, OK_BUTTON, "~ok", 4, 5, 40, 14, TAB | BS_PUSHBUTTON, nullptr},
    {WC_BUTTON, LEFT_RADIO, "l", 50, 5, 20, 10, RADIO, nullptr},
    {WC_BUTTON, RIGHT_RADIO, "r", 75, 5, 20, 10, RADIO, nullptr},
    {WC_STATIC, FRAME_RECT, nullptr, 2, 90, 20, 10, WS_VISIBLE | WS_GROUP | SS_FGNDFRAME, nullptr},
    {WC_STATIC, CORNER_LABEL, "corner", 150, 90, 50, 10, TEXT, nullptr},
};
constexpr ULONG DIALOG_STYLE = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr DLG_TEMPLATE test_dialog{TEST_DIALOG,    "test dialog",           10,
                                   20,             TEST_DIALOG_CX,          TEST_DIALOG_CY,
                                   DIALOG_STYLE,   FCF_TITLEBAR | FCF_SYSMENU, test_items,
                                   std::size(test_items)};

constexpr DLGITEM_TEMPLATE plain_items[] = {
    {WC_BUTTON, PLAIN_OK, "ok", 58, 4, 40, 14, TAB | BS_PUSHBUTTON, nullptr},
};
constexpr DLG_TEMPLATE plain_dialog{
    PLAIN_DIALOG, "plain", 79, 9, 158, 125, DIALOG_STYLE, FCF_TITLEBAR, plain_items, std::size(plain_items)};

constexpr RESOURCE_ENTRY entries[] = {
    {RT_DIALOG, TEST_DIALOG, &test_dialog},
    {RT_DIALOG, PLAIN_DIALOG, &plain_dialog},
};
const RESOURCE_REGISTRATION registration(entries, std::size(entries));

}  // namespace

const ItemPlace& item_place(USHORT id)
{
    static std::vector<ItemPlace> places = [] {
        std::vector<ItemPlace> p;
        for (const DLGITEM_TEMPLATE& item : test_items)
            p.push_back({item.id, item.x, item.y, item.cx, item.cy});
        return p;
    }();
    for (const ItemPlace& p : places) {
        if (p.id == id)
            return p;
    }
    ADD_FAILURE() << "no item " << id;
    return places.front();
}

MRESULT record_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    seen().push_back({hwnd, msg, mp1, mp2, 0});
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

ULONG run_dialog(ULONG id, const std::function<void(HWND)>& act, HWND owner, PVOID params)
{
    pm_test::on_dialog_open([&act](HWND dialog, ULONG) {
        act(dialog);
        WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DISMISSED_BY_TEST), MPVOID);
    });
    const ULONG result = WinDlgBox(HWND_DESKTOP, owner, record_dialog_proc, NULLHANDLE, id, params);
    pm_test::on_dialog_open({});
    return result;
}

}  // namespace pm_testing
