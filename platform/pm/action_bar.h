// The action bar of a frame: its entries in a row, wrapping onto further
// lines when the frame is too narrow for them all, as PM's action bar does
// (Qt's own menu bar would hide the last entries behind a button instead).
#pragma once

#include <vector>

#include <QList>
#include <QWidget>

class QAction;
class QMenuBar;

namespace pm_host {

class ActionBar : public QWidget {
public:
    explicit ActionBar(QWidget* parent);

    void add_entry(QAction* entry);
    // The entries in template order, whichever line they stand on.
    const QList<QAction*>& entries() const { return entries_; }

    // The height the bar takes at this width: one line per row of entries.
    int height_at(int width) const;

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

    QList<QAction*> entries_;
    std::vector<QMenuBar*> lines_;  // top to bottom
};

}  // namespace pm_host
