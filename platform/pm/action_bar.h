// The action bar of a frame: its entries in a row, wrapping onto further
// lines when the frame is too narrow for them all, as PM's action bar does
// (Qt's own menu bar would hide the last entries behind a button instead).
// F10 and a lone Alt select it from the keyboard (action_bar_selection.h).
#pragma once

#include <vector>

#include <QList>
#include <QWidget>

#include "platform/pm/action_bar_selection.h"

class QAction;
class QMenuBar;
class QStyle;

namespace pm_host {

class ActionBar : public QWidget {
public:
    explicit ActionBar(QWidget* parent);
    ~ActionBar() override;

    void add_entry(QAction* entry);
    // The entries in template order, whichever line they stand on.
    const QList<QAction*>& entries() const { return entries_; }

    // The height the bar takes at this width: one line per row of entries.
    int height_at(int width) const;

    // Selects the bar from the keyboard: the first entry highlighted.
    void select_first_entry() { selection_->select_first_entry(); }
    // The entry the keyboard has highlighted in the bar, or nullptr.
    QAction* highlighted_entry() const { return selection_->highlighted_entry(); }
    // The line the entry stands on, or nullptr.
    QMenuBar* line_of(QAction* entry) const;
    void repaint_lines();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int line_height() const;
    // For each line, the entries on it, at this width.
    std::vector<std::vector<QAction*>> rows_at(int width) const;
    // Spreads the entries over as many lines (each a menu bar of its own)
    // as the width needs.
    void lay_out(int width);
    QMenuBar* make_line();

    QStyle* line_style_;  // the application's, without Qt's own Alt navigation
    ActionBarSelection* selection_;
    QList<QAction*> entries_;
    std::vector<QMenuBar*> lines_;  // top to bottom
};

}  // namespace pm_host
