// Styles shared by the dialog templates.
#pragma once

#include "platform/pm/pmwin.h"

constexpr ULONG DIALOG_FRAME_STYLE = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
constexpr ULONG PUSH_BUTTON_STYLE = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG LABEL_STYLE = WS_VISIBLE | WS_GROUP | SS_TEXT;
