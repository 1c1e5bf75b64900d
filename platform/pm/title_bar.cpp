/*
 * Paints a frame's title bar and turns mouse input on it into moving, minimising, maximising,
 * restoring or closing the top-level window. Painting and hit testing share the rectangles of the
 * system menu and the buttons, computed afresh from the creation flags and the current size, so
 * what is drawn is also what reacts. A press on a button is only remembered in pressed_, and the
 * release decides whether it acts. Title, icon and window state are read from window() when
 * needed, so there is no copy here to keep in step.
 */
#include "platform/pm/title_bar.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <qdrawutil.h>

namespace pm_host {
namespace {

// Above and below the title's line.
constexpr int TEXT_MARGIN = 3;
// Between the system menu and the title.
constexpr int TEXT_INDENT = 3;
// The system menu's icon within its square.
constexpr int ICON_MARGIN = 2;
constexpr int BUTTON_BEVEL = 1;

// The system menu's entries.
constexpr const char* RESTORE_TEXT = "&Restore";
constexpr const char* MINIMISE_TEXT = "Mi&nimize";
constexpr const char* MAXIMISE_TEXT = "Ma&ximize";
constexpr const char* CLOSE_TEXT = "&Close";

}  // namespace

TitleBar::TitleBar(ULONG frame_flags, QWidget* frame) : QWidget(frame), flags_(frame_flags)
{
    // A click on the bar leaves the keyboard focus where it is.
    setFocusPolicy(Qt::NoFocus);
}

int TitleBar::bar_height() const
{
    // A font height of 16 gives a bar of 16 + 2 * 3 = 22.
    return fontMetrics().height() + 2 * TEXT_MARGIN;
}

QRect TitleBar::system_menu_rect() const
{
    // A null rectangle means the part is absent: callers test isNull(), and contains() is false
    // for every point.
    return (flags_ & FCF_SYSMENU) ? QRect(0, 0, height(), height()) : QRect();
}

// The buttons are squares at the right end: maximise last, minimise before it.
QRect TitleBar::button_rect(Part button) const
{
    const bool minimise = flags_ & FCF_MINBUTTON;
    const bool maximise = flags_ & FCF_MAXBUTTON;
    // In a bar 200 wide and 20 high with both buttons, maximise starts at x = 180 and minimise at
    // 160. Without a maximise button, minimise moves up to 180.
    int right = width();
    if (maximise) {
        right -= height();
        if (button == Part::maximise)
            return QRect(right, 0, height(), height());
    }
    if (minimise && button == Part::minimise)
        return QRect(right - height(), 0, height(), height());
    // Reached for a button the flags do not ask for, and for a part that is no button.
    return QRect();
}

QRect TitleBar::title_rect() const
{
    const QRect menu = system_menu_rect();
    // QRect::right() is the last column inside, hence the + 1: a menu square 20 wide ends at 19,
    // and the title starts at 20 + 3 = 23.
    const int left = (menu.isNull() ? 0 : menu.right() + 1) + TEXT_INDENT;
    int right = width();
    for (const Part button : {Part::minimise, Part::maximise}) {
        const QRect r = button_rect(button);
        if (!r.isNull())
            right = std::min(right, r.left());
    }
    // In a very narrow frame the buttons can reach left of the title's start; the width then stays
    // at 0 instead of turning negative.
    return QRect(left, 0, std::max(0, right - left), height());
}

QString TitleBar::shown_title() const
{
    // Elided to the width of the rectangle that paintEvent draws into, so the text fits between
    // the system menu and the buttons.
    return fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, title_rect().width());
}

TitleBar::Colours TitleBar::colours() const
{
    if (window()->isActiveWindow())
        return {palette().color(QPalette::Active, QPalette::Highlight),
                palette().color(QPalette::Active, QPalette::HighlightedText)};
    return {palette().color(QPalette::Inactive, QPalette::Mid),
            palette().color(QPalette::Inactive, QPalette::WindowText)};
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Colours c = colours();
    painter.fillRect(rect(), c.background);
    const QRect menu = system_menu_rect();
    if (!menu.isNull()) {
        const QIcon icon = window()->windowIcon();
        if (!icon.isNull())
            icon.paint(&painter, menu.adjusted(ICON_MARGIN, ICON_MARGIN, -ICON_MARGIN, -ICON_MARGIN));
    }
    painter.setPen(c.text);
    painter.drawText(title_rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown_title());
    for (const Part button : {Part::minimise, Part::maximise})
        if (!button_rect(button).isNull())
            paint_button(painter, button);
}

// PM's glyphs: a small square for minimise, a large one for maximise, and
// two overlapping ones for restore (the maximise button of a maximised frame).
void TitleBar::paint_button(QPainter& painter, Part button) const
{
    const QRect r = button_rect(button);
    const QBrush face = palette().button();
    qDrawShadePanel(&painter, r, palette(), pressed_ == button, BUTTON_BEVEL, &face);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setBrush(Qt::NoBrush);
    // The glyphs scale with the button: a height of 20 gives a unit of 4, and the floor of 2 keeps
    // them visible in a very low bar.
    const int unit = std::max(2, r.height() / 5);
    const QPoint centre = r.center();
    if (button == Part::minimise) {
        painter.drawRect(QRect(centre.x() - unit / 2, r.bottom() - 2 * unit, unit, unit));
    } else if (window()->isMaximized()) {
        painter.drawRect(QRect(centre.x() - unit, centre.y() - 3 * unit / 2, 2 * unit, 2 * unit));
        // Half a unit further left and lower than the first square: with a unit of 4, both are 8
        // wide and 2 pixels apart each way.
        painter.drawRect(QRect(centre.x() - 3 * unit / 2, centre.y() - unit, 2 * unit, 2 * unit));
    } else {
        // drawRect() puts the right and bottom lines one pixel beyond the rectangle, so the extra
        // 1 keeps the margins equal on all sides.
        const QRect square = r.adjusted(unit, unit, -unit - 1, -unit - 1);
        painter.drawRect(square);
        // Doubles the top edge of the square.
        painter.drawLine(square.left(), square.top() + 1, square.right(), square.top() + 1);
    }
}

TitleBar::Part TitleBar::part_at(QPoint point) const
{
    // The menu and the buttons are tested first, because the title is whatever else lies inside
    // the bar, including the indent before the text.
    if (system_menu_rect().contains(point))
        return Part::system_menu;
    for (const Part button : {Part::minimise, Part::maximise})
        if (button_rect(button).contains(point))
            return button;
    return rect().contains(point) ? Part::title : Part::none;
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Part part = part_at(event->position().toPoint());
    if (part == Part::title) {
        // The handle is null until the frame has a native window, and then there is nothing to
        // move.
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
    } else if (part == Part::system_menu) {
        open_system_menu();
    } else if (part != Part::none) {
        pressed_ = part;
        update();
    }
}

// A button acts when it is released over it, as a push button does.
void TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    // pressed_ is cleared before any test, so the button is drawn raised again even when the
    // release lands elsewhere. A press on the title or the system menu leaves it at none, so
    // neither action below runs for those.
    const Part pressed = pressed_;
    pressed_ = Part::none;
    update();
    if (event->button() != Qt::LeftButton || pressed != part_at(event->position().toPoint()))
        return;
    if (pressed == Part::minimise)
        window()->showMinimized();
    else if (pressed == Part::maximise)
        toggle_maximised();
}

// A double click on the system menu closes the window, on the title it
// maximises or restores it.
void TitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends a double click in place of the second press. Parts without a double-click action
    // treat it as a press, so two quick clicks on a button count as two.
    const Part part = part_at(event->position().toPoint());
    if (part == Part::system_menu)
        window()->close();
    else if (part == Part::title && (flags_ & FCF_MAXBUTTON))
        toggle_maximised();
    else
        mousePressEvent(event);
}

void TitleBar::toggle_maximised()
{
    if (window()->isMaximized())
        window()->showNormal();
    else
        window()->showMaximized();
}

// A pop-up, as the action bar's menus are: the PM thread's loop goes on.
void TitleBar::open_system_menu()
{
    QWidget* frame = window();
    const bool minimised = frame->isMinimized();
    const bool maximised = frame->isMaximized();
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu must outlive this call. It deletes itself when closed,
    // or goes with the bar as its child.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QString::fromLatin1(RESTORE_TEXT), frame, &QWidget::showNormal)->setEnabled(minimised || maximised);
    if (flags_ & FCF_MINBUTTON)
        menu->addAction(QString::fromLatin1(MINIMISE_TEXT), frame, &QWidget::showMinimized)->setEnabled(!minimised);
    if (flags_ & FCF_MAXBUTTON)
        menu->addAction(QString::fromLatin1(MAXIMISE_TEXT), frame, &QWidget::showMaximized)->setEnabled(!maximised);
    menu->addSeparator();
    // Closing asks the window procedure (WM_CLOSE), as the frame's close does.
    menu->addAction(QString::fromLatin1(CLOSE_TEXT), frame, &QWidget::close);
    // bottomLeft() is still inside the square, so one pixel further down places the menu directly
    // below it.
    menu->popup(mapToGlobal(system_menu_rect().bottomLeft() + QPoint(0, 1)));
}

}  // namespace pm_host
