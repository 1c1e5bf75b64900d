#include "platform/pm/action_bar.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace pm_host {
namespace {

// Wide enough for every entry of any action bar on one line.
constexpr int MEASURING_WIDTH = 1 << 14;

// Qt's menu bar selects itself on a lone Alt in some styles, one line at a
// time and without F10; the bar's own selection does it for all its lines.
class LineStyle : public QProxyStyle {
public:
    explicit LineStyle(const QString& base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// One line of the bar: a menu bar that also shows the entry the keyboard
// has highlighted, as it shows an entry whose pull-down is open.
class ActionBarLine : public QMenuBar {
public:
    explicit ActionBarLine(ActionBar* bar) : QMenuBar(bar), bar_(bar) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMenuBar::paintEvent(event);
        QAction* entry = bar_->highlighted_entry();
        if (entry == nullptr || !actions().contains(entry))
            return;
        QPainter painter(this);
        QStyleOptionMenuItem option;
        initStyleOption(&option, entry);
        option.rect = actionGeometry(entry);
        option.state |= QStyle::State_Selected | QStyle::State_Sunken | QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
    }

private:
    ActionBar* bar_;
};

}  // namespace

ActionBar::ActionBar(QWidget* parent)
    : QWidget(parent), line_style_(new LineStyle(QApplication::style()->name())),
      selection_(new ActionBarSelection(this))
{
    line_style_->setParent(this);
    lines_.push_back(make_line());
}

// The lines go before their style does.
ActionBar::~ActionBar()
{
    for (QMenuBar* line : lines_)
        delete line;
}

QMenuBar* ActionBar::make_line()
{
    auto* line = new ActionBarLine(this);
    line->setStyle(line_style_);
    // The menu stays in the window, also where the desktop has a global bar.
    line->setNativeMenuBar(false);
    if (isVisible())
        line->show();
    return line;
}

void ActionBar::add_entry(QAction* entry)
{
    entries_.push_back(entry);
    if (QMenu* pull_down = entry->menu())
        selection_->watch_pull_down(pull_down);
    lay_out(width());
}

QMenuBar* ActionBar::line_of(QAction* entry) const
{
    for (QMenuBar* line : lines_)
        if (line->actions().contains(entry))
            return line;
    return nullptr;
}

void ActionBar::repaint_lines()
{
    for (QMenuBar* line : lines_)
        line->update();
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
    measure->setStyle(line_style_);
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
