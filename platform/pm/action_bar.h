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
    // The lines now shown, top to bottom, each a menu bar of its own.
    const std::vector<QMenuBar*>& lines() const { return lines_; }

    // The height of one line.
    int line_height() const;
    // The height the bar takes at this width: one line per row of entries.
    int height_at(int width) const;
    // Spreads the entries over as many lines as the width needs.
    void lay_out(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return height_at(width); }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // For each line, the entries on it, at this width.
    std::vector<std::vector<QAction*>> rows_at(int width) const;
    QMenuBar* make_line();

    QList<QAction*> entries_;
    std::vector<QMenuBar*> lines_;
};

}  // namespace pm_host
