// Working the program's dialogs as a user does: keys into the focused
// field, clicks on controls found from the dialog template's layout.
#pragma once

#include "tests/e2e/program_session.h"

namespace e2e {

// A control's place in its dialog template, in dialog units with the origin
// at the lower left, as the template gives it.
struct TemplateRect {
    int x, y, cx, cy;
};

// The screen point at the fractions (fx, fy) across a control, measured
// from its left and its top, in a dialog whose template is cx x cy units.
std::pair<int, int> control_point(Display* display, XWindow dialog, int template_cx, int template_cy,
                                  const TemplateRect& control, double fx = 0.5, double fy = 0.5);

enum class AutomaticMode { overwrite_picture, record_sequence };
enum class AutomaticButton { ok, cancel };
struct AutomaticRequest {
    int minutes, seconds;
    AutomaticMode mode;
};

// Types the interval into the two fields (the minutes field has the focus
// when the dialog opens, Tab leads to the seconds), picks the mode and
// presses the button. Throws when the input cannot be delivered.
void fill_automatic_dialog(ProgramSession& session, XWindow dialog, const AutomaticRequest& request,
                           AutomaticButton button);

}  // namespace e2e
