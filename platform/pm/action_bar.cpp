#include "platform/pm/action_bar.h"

#include <memory>

#include <QAction>
#include <QMenuBar>
#include <QStyle>

namespace pm_host {
namespace {

// Wide enough for every entry of any action bar on one line.
constexpr int MEASURING_WIDTH = 1 << 14;

}  // namespace

ActionBar::ActionBar(QWidget* parent) : QWidget(parent)
{
    lines_.push_back(make_line());
}

QMenuBar* ActionBar::make_line()
{
    auto* line = new QMenuBar(this);
    // The menu stays in the window, also where the desktop has a global bar.
    line->setNativeMenuBar(false);
    if (isVisible())
        line->show();
    return line;
}

void ActionBar::add_entry(QAction* entry)
{
    entries_.push_back(entry);
    lay_out(width());
}

int ActionBar::line_height() const
{
    return lines_.front()->sizeHint().height();
}

int ActionBar::height_at(int width) const
{
    return static_cast<int>(rows_at(width).size()) * line_height();
}

// A menu bar shows an entry only where all of it lies inside its panel
// frame; on a line of its own the first entry starts where the line's first
// entry starts, and the others keep their distances. Measured on a menu bar
// of the same style with every entry in one long line (a child, so that it
// has the bar's font and style; it is never shown).
std::vector<std::vector<QAction*>> ActionBar::rows_at(int width) const
{
    std::vector<std::vector<QAction*>> rows(1);
    if (entries_.empty())
        return rows;
    auto measure = std::make_unique<QMenuBar>(const_cast<ActionBar*>(this));
    measure->setNativeMenuBar(false);
    measure->resize(MEASURING_WIDTH, line_height());
    for (QAction* entry : entries_)
        measure->addAction(entry);
    const int frame = measure->style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, measure.get());
    const int line_start = measure->actionGeometry(entries_.front()).left();
    const int last_column = width - 1 - frame;
    int row_left = line_start;
    for (QAction* entry : entries_) {
        const QRect r = measure->actionGeometry(entry);
        if (!rows.back().empty() && r.right() - row_left + line_start > last_column) {
            rows.emplace_back();
            row_left = r.left();
        }
        rows.back().push_back(entry);
    }
    return rows;
}

void ActionBar::lay_out(int width)
{
    const std::vector<std::vector<QAction*>> rows = rows_at(width);
    while (lines_.size() < rows.size())
        lines_.push_back(make_line());
    while (lines_.size() > rows.size()) {
        delete lines_.back();
        lines_.pop_back();
    }
    const int height = line_height();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QMenuBar* line = lines_[i];
        const QList<QAction*> wanted(rows[i].begin(), rows[i].end());
        if (line->actions() != wanted) {
            for (QAction* a : line->actions())
                line->removeAction(a);
            line->addActions(wanted);
        }
        line->setGeometry(0, static_cast<int>(i) * height, width, height);
    }
}

void ActionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    lay_out(width());
}

}  // namespace pm_host
