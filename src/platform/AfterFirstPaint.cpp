/*
 * Delays a task until a widget has painted once, using an event filter that hands over to a zero
 * timer. The watcher is a child of the widget, so it and any pending timer call go when the widget
 * does.
 */
#include "AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget* widget, std::function<void()> task) : QObject(widget), m_task(std::move(task))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Later paints must not queue the task again.
            watched->removeEventFilter(this);
            // After the paint has been handled and the window flushed.
            QTimer::singleShot(0, this, [this] {
                // Moved to a local so the callable survives if the task destroys the widget, and
                // this watcher with it.
                const std::function<void()> task = std::move(m_task);
                deleteLater();
                task();
            });
        }
        return false;
    }

private:
    std::function<void()> m_task;
};

} // namespace

void runAfterFirstPaint(QWidget* widget, std::function<void()> task) { new FirstPaintWatcher(widget, std::move(task)); }
