// The action bar selected from the keyboard, as F10 or a lone Alt selects
// it in PM: the first entry is highlighted and the bar takes the keys. Left
// and Right move along the entries (across the bar's lines, round at the
// ends), Down, Up and Enter open the highlighted entry's pull-down (or
// choose an entry that has none), a letter opens or chooses the entry it
// is the mnemonic of; in a pull-down Left and Right go on to the
// neighbouring entries and open their pull-downs, and Escape goes back to
// the bar. Escape, F10 or a
// lone Alt in the bar, a click elsewhere, or any other key (which then goes
// on to the window) ends the selection, and the keys go where they went.
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

namespace pm_host {

class ActionBar;

class ActionBarSelection : public QObject {
public:
    explicit ActionBarSelection(ActionBar* bar);

    // Follows this entry's pull-down however it is opened (by the
    // selection, a click, an Alt+letter mnemonic), so that Escape there
    // comes back to the bar and Left and Right go on along it.
    void watch_pull_down(QMenu* pull_down);

    // F10 or a lone Alt: the first entry highlighted, the keys to the bar.
    void select_first_entry();
    // The entry highlighted in the bar; nullptr while the bar is not
    // selected or a pull-down is open.
    QAction* highlighted_entry() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { none, bar, pulled_down };

    // The bar's own keys and focus.
    bool bar_event(QEvent* event);
    bool bar_key(QKeyEvent* key);
    // The keys and the showing and hiding of an entry's pull-down.
    bool pull_down_event(QMenu* pull_down, QEvent* event);

    void highlight(int index);
    void open(int index, bool last_item);
    void choose(int index);
    // Left or Right from the entry at index, in the bar or in a pull-down.
    void move_on(int index, int step);
    void end();
    int entry_count() const;
    QAction* entry(int index) const;
    int index_of(const QMenu* pull_down) const;
    // The entry whose mnemonic is this key (Qt::Key_O for "~Options"), or -1.
    int index_of_mnemonic(int key) const;
    void repaint_bar();

    ActionBar* bar_;
    State state_ = State::none;
    int index_ = 0;
    QPointer<QWidget> focus_before_;  // gets the keys back when the selection ends
    bool escaping_ = false;           // the open pull-down closes on Escape
    bool moving_on_ = false;          // the open pull-down closes for its neighbour
    bool opening_ = false;            // the arrows open the pull-downs they come to
    bool alt_alone_ = false;          // Alt is down in the bar, with nothing else since
};

}  // namespace pm_host
