/*
 * Operates a dialog through simulated keys and clicks. Positions come from the dialog's template
 * and are scaled to the window's current size, then translated to screen coordinates for the
 * click. A failed input step or a vanished window throws.
 */
#include "tests/e2e/dialog_input.h"

#include <X11/Xlib.h>

#include <stdexcept>

#include "tests/e2e/x_windows.h"

namespace e2e {

namespace {

// The automatic dialog's template: its size and the controls clicked.
constexpr int automatic_cx = 148;
constexpr int automatic_cy = 110;
constexpr TemplateRect overwrite_radio{15, 43, 91, 10};
constexpr TemplateRect record_radio{16, 31, 87, 10};
constexpr TemplateRect ok_button{3, 8, 40, 14};
constexpr TemplateRect cancel_button{105, 7, 40, 14};
// A radio button takes clicks on its circle and its text, at the left.
constexpr double radio_circle = 0.06;

void checked(const ToolRun& run)
{
    if (!run.ok())
        throw std::runtime_error("xdotool failed: " + run.output);
}

}  // namespace

// fx and fy are fractions of the control from its left and top, while template y counts upwards
// from the bottom, hence the two flips. In a 296 x 220 window with template 148 x 110 the scale is
// 2: x 3, y 8, cx 40, cy 14 at 0.5, 0.5 gives 46 from the left and 220 - 30 = 190 from the top.
std::pair<int, int> control_point(Display* display, XWindow dialog, int template_cx, int template_cy,
                                  const TemplateRect& control, double fx, double fy)
{
    const auto g = window_geometry(display, dialog);
    if (!g)
        throw std::runtime_error("the dialog window is gone");
    const double sx = static_cast<double>(g->width) / template_cx;
    const double sy = static_cast<double>(g->height) / template_cy;
    const double from_left = (control.x + fx * control.cx) * sx;
    const double from_bottom = (control.y + (1.0 - fy) * control.cy) * sy;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, dialog, DefaultRootWindow(display), static_cast<int>(from_left),
                          g->height - static_cast<int>(from_bottom), &x, &y, &child);
    return {x, y};
}

void fill_automatic_dialog(ProgramSession& session, XWindow dialog, const AutomaticRequest& request,
                           AutomaticButton button)
{
    const XInput& input = session.input();
    // The minutes field must have the focus at the start. Selecting everything first makes the
    // typed number replace the old one.
    checked(input.keys(dialog, {"ctrl+a"}));
    checked(input.type_text(dialog, std::to_string(request.minutes)));
    checked(input.keys(dialog, {"Tab", "ctrl+a"}));
    checked(input.type_text(dialog, std::to_string(request.seconds)));

    Display* d = session.display();
    const TemplateRect& radio =
        request.mode == AutomaticMode::record_sequence ? record_radio : overwrite_radio;
    const auto [rx, ry] = control_point(d, dialog, automatic_cx, automatic_cy, radio, radio_circle);
    checked(input.click(rx, ry));
    // The button comes last, after the fields and the mode are set, because it finishes the
    // dialog.
    const auto [bx, by] = control_point(d, dialog, automatic_cx, automatic_cy,
                                        button == AutomaticButton::ok ? ok_button : cancel_button);
    checked(input.click(bx, by));
}

}  // namespace e2e
