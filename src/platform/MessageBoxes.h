// The one way the program shows a message box. Everything goes through show(), so a test
// can put a responder in place of the user and read what would have been shown.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>

namespace MessageBoxes {

struct Message {
    QPointer<QWidget> owner; // null: no owner window
    QString text;
    QString caption;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers a message in place of the user.
using Responder = std::function<QMessageBox::StandardButton(const Message&)>;

// Shows the message modally (or hands it to the responder) and returns the button chosen.
QMessageBox::StandardButton show(const Message& message);

// Installs a responder; an empty one brings back real message boxes. Returns the previous one.
Responder setResponder(Responder responder);

// While one lives, show() keeps each message here instead of showing it (answering Ok), for
// work done where a box of its own must not open: one box's event loop would carry out the
// next such work inside it, and so on without end.
class Collector {
public:
    Collector();
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    QList<Message> messages;

private:
    Collector* m_pPrevious;
};

// Shows the message without waiting for it: the box runs no event loop of its own. While the
// box it opened is still open, a later message is added to it as "and N more" instead, so
// a burst opens one box. A responder answers it as it does show().
void notify(const Message& message);

} // namespace MessageBoxes
