/*
 * Counts paint events of widgets with one exact size, through an application-wide event filter
 * installed by a call queued to the application's thread.
 */
#include "bench/picture_paints.h"

#include <atomic>
#include <ctime>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace bench {
namespace {

std::atomic<std::uint64_t> paints{0};
std::atomic<bool> counting{false};

class PaintCounter : public QObject {
public:
    PaintCounter(int width, int height) : size_(width, height) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->size() == size_)
            paints.fetch_add(1, std::memory_order_relaxed);
        // False passes the event on, so the widget still paints.
        return false;
    }

private:
    QSize size_;
};

constexpr std::uint64_t WAIT_NS = 100'000;

}  // namespace

void count_picture_paints(int width, int height)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [width, height] {
            // Static because the application keeps only a pointer to the filter after this lambda
            // returns.
            static PaintCounter counter(width, height);
            QCoreApplication::instance()->installEventFilter(&counter);
            // Set last, so the waiting caller returns only once the filter is in place.
            counting.store(true);
        },
        Qt::QueuedConnection);
    while (!counting.load()) {
        const timespec pause{0, long(WAIT_NS)};
        nanosleep(&pause, nullptr);
    }
}

std::uint64_t picture_paints()
{
    return paints.load(std::memory_order_relaxed);
}

}  // namespace bench
