// Message boxes: who answers them. With an answerer set, WinMessageBox
// hands each box to it instead of showing it, and returns its answer.
#pragma once

#include "platform/pm/pmwin.h"

namespace pm_host {

using message_box_answerer = ULONG (*)(PCSZ text, PCSZ caption, ULONG style);
void set_message_box_answerer(message_box_answerer answerer);  // nullptr: the user answers

}  // namespace pm_host
