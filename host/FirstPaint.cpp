/*
 * Watches the events of the whole application for the paint of a visible window other than the
 * given one, then runs a callback once and deletes itself, with a timer that does the same when no
 * such paint comes in time.
 */
#include "FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class PaintWatcher : public QObject
{
public:
    PaintWatcher(const QWidget *besides, std::function<void()> then, int limitMs)
        : Besides_(besides), Then_(std::move(then))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(limitMs, this, [this] { Fire(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget *window = static_cast<QWidget *>(watched)->window();
            if (window != Besides_ && window->isVisible())
                // The rest of this paint pass runs first.
                QTimer::singleShot(0, this, [this] { Fire(); });
        }
        return false;
    }

private:
    void Fire()
    {
        // Each matching paint queues a call and the limit timer adds another; the first to arrive
        // runs the callback.
        if (Fired_)
            return;
        Fired_ = true;
        qApp->removeEventFilter(this);
        const auto then = std::move(Then_);
        deleteLater();
        then();
    }

    const QWidget *Besides_;
    std::function<void()> Then_;
    bool Fired_ = false;
};

} // namespace

void WhenPainted(const QWidget *besides, std::function<void()> then, int limitMs)
{
    new PaintWatcher(besides, std::move(then), limitMs);
}
