// Ends the program once its main window has been painted for the first time, so that the
// program's whole run, timed from outside, is its start-up. The end comes after the event
// that carried the paint (the window system's expose, which paints every child and flushes
// the window) has been handled, and skips every destructor: both start-up programs stop at
// the same point in the same way.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>

class QuitAfterFirstPaint : public QObject {
public:
    QuitAfterFirstPaint() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched)) {
            m_painted = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fflush(nullptr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_painted = false;
};
