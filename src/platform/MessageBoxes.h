// The one way the program shows a message box. Everything goes through show(), so a test
// can put a responder in place of the user and read what would have been shown.
#pragma once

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

} // namespace MessageBoxes
