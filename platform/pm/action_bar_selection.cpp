#include "platform/pm/action_bar_selection.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "platform/pm/action_bar.h"

namespace pm_host {
namespace {

constexpr int LEFT = -1;
constexpr int RIGHT = 1;

// The first (or last) item of a pull-down that can be chosen.
QAction* end_item(const QMenu* pull_down, bool last)
{
    const QList<QAction*> items = pull_down->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction* item = items[last ? items.size() - 1 - i : i];
        if (!item->isSeparator() && item->isEnabled() && item->isVisible())
            return item;
    }
    return nullptr;
}

// Keys that change nothing on their own.
bool is_modifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

}  // namespace

ActionBarSelection::ActionBarSelection(ActionBar* bar) : QObject(bar), bar_(bar)
{
    bar->installEventFilter(this);
}

void ActionBarSelection::watch_pull_down(QMenu* pull_down)
{
    pull_down->installEventFilter(this);
}

void ActionBarSelection::select_first_entry()
{
    if (entry_count() > 0)
        highlight(0);
}

QAction* ActionBarSelection::highlighted_entry() const
{
    return state_ == State::bar ? entry(index_) : nullptr;
}

bool ActionBarSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bar_)
        return bar_event(event);
    if (auto* pull_down = qobject_cast<QMenu*>(watched))
        return pull_down_event(pull_down, event);
    return false;
}

bool ActionBarSelection::bar_event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return state_ == State::bar && bar_key(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        if (state_ != State::bar)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && alt_alone_)
            end();
        // The release of a key the bar took (or of the one that selected it).
        return true;
    }
    case QEvent::ShortcutOverride:
        // Alt+letter: a mnemonic, no lone Alt.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            alt_alone_ = false;
        return false;
    case QEvent::FocusOut:
        // A pull-down opening takes no focus; anything else ends the
        // selection (a click into the window, another window activated).
        if (state_ == State::bar && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            end();
        return false;
    default:
        return false;
    }
}

bool ActionBarSelection::bar_key(QKeyEvent* key)
{
    const int k = key->key();
    if (k != Qt::Key_Alt)
        alt_alone_ = false;
    switch (k) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        move_on(index_, k == Qt::Key_Left ? LEFT : RIGHT);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (entry(index_)->menu() != nullptr)
            open(index_, k == Qt::Key_Up);
        else if (k == Qt::Key_Return || k == Qt::Key_Enter)
            choose(index_);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F10:
        end();
        return true;
    case Qt::Key_Alt:
        if (!key->isAutoRepeat())
            alt_alone_ = true;
        return true;
    default:
        break;
    }
    if (is_modifier(k))
        return true;
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        const int i = index_of_mnemonic(k);
        if (i >= 0) {
            if (entry(i)->menu() != nullptr)
                open(i, false);
            else
                choose(i);
            return true;
        }
    }
    // Any other key ends the selection and goes where the keys went before.
    QPointer<QWidget> back = focus_before_;
    end();
    if (back == nullptr || back == bar_)
        return false;
    QCoreApplication::sendEvent(back, key);
    return true;
}

bool ActionBarSelection::pull_down_event(QMenu* pull_down, QEvent* event)
{
    const int index = index_of(pull_down);
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Opened by the selection, a click or a mnemonic: the keys come back
        // to where they went before it, once it is done.
        if (state_ == State::none) {
            QWidget* focus = QApplication::focusWidget();
            focus_before_ = focus != bar_ ? focus : nullptr;
        }
        state_ = State::pulled_down;
        index_ = index;
        escaping_ = moving_on_ = false;
        repaint_bar();
        return false;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            escaping_ = true;  // the pull-down closes itself
            return false;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const QAction* item = pull_down->activeAction();
            const bool opens_more = item != nullptr && item->menu() != nullptr;
            const bool right = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right;
            if (right && opens_more)
                return false;  // into the item's own pull-down
            move_on(index, right ? RIGHT : LEFT);
            return true;
        }
        case Qt::Key_F10:
            pull_down->hide();
            return true;
        default:
            return false;
        }
    case QEvent::Hide:
        if (state_ != State::pulled_down || index != index_)
            return false;
        if (moving_on_)
            moving_on_ = false;  // the neighbour takes over
        else if (escaping_)
            highlight(index);
        else
            end();  // an item chosen, a click elsewhere, Alt or F10
        return false;
    default:
        return false;
    }
}

void ActionBarSelection::highlight(int index)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != bar_) {
        if (focus != nullptr && state_ == State::none)
            focus_before_ = focus;
        bar_->setFocus(Qt::MenuBarFocusReason);
    }
    state_ = State::bar;
    index_ = index;
    alt_alone_ = escaping_ = opening_ = false;
    repaint_bar();
}

// Through the entry's own line of the bar, as a click opens it: the
// pull-down goes where the click's would, and the entry shows pressed.
void ActionBarSelection::open(int index, bool last_item)
{
    QAction* e = entry(index);
    QMenu* pull_down = e->menu();
    QMenuBar* line = bar_->line_of(e);
    if (pull_down == nullptr || line == nullptr)
        return;
    state_ = State::pulled_down;
    index_ = index;
    repaint_bar();
    line->setActiveAction(e);
    if (pull_down->isVisible())
        pull_down->setActiveAction(end_item(pull_down, last_item));
}

void ActionBarSelection::choose(int index)
{
    QAction* e = entry(index);
    end();
    e->trigger();
}

// From a pull-down, the arrows open the pull-downs they come to, also
// after passing an entry that has none.
void ActionBarSelection::move_on(int index, int step)
{
    const int count = entry_count();
    const int next = (index + step + count) % count;
    const bool opening = state_ == State::pulled_down || opening_;
    if (state_ == State::pulled_down) {
        moving_on_ = true;
        entry(index)->menu()->hide();
        moving_on_ = false;
    }
    if (opening && entry(next)->menu() != nullptr) {
        open(next, false);
        return;
    }
    highlight(next);
    opening_ = opening;
}

void ActionBarSelection::end()
{
    const bool had_focus = bar_->hasFocus();
    const QPointer<QWidget> back = focus_before_;
    state_ = State::none;
    focus_before_ = nullptr;
    alt_alone_ = escaping_ = moving_on_ = opening_ = false;
    repaint_bar();
    if (!had_focus)
        return;
    if (back != nullptr)
        back->setFocus(Qt::MenuBarFocusReason);
    else
        bar_->window()->setFocus(Qt::MenuBarFocusReason);
}

int ActionBarSelection::entry_count() const
{
    return static_cast<int>(bar_->entries().size());
}

QAction* ActionBarSelection::entry(int index) const
{
    return bar_->entries().at(index);
}

int ActionBarSelection::index_of(const QMenu* pull_down) const
{
    const QList<QAction*>& entries = bar_->entries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i]->menu() == pull_down)
            return static_cast<int>(i);
    return -1;
}

int ActionBarSelection::index_of_mnemonic(int key) const
{
    const QList<QAction*>& entries = bar_->entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(entries[i]->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key)
            return static_cast<int>(i);
    }
    return -1;
}

void ActionBarSelection::repaint_bar()
{
    bar_->repaint_lines();
}

}  // namespace pm_host
