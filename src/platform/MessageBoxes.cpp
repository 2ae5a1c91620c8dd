/*
 * Puts each message either to the installed responder or, when there is none, to a modal
 * QMessageBox.
 */
#include "MessageBoxes.h"

namespace MessageBoxes {

namespace {
Responder& currentResponder()
{
    // Starts empty, which tests false in show(), so real boxes are the default.
    static Responder responder;
    return responder;
}
} // namespace

QMessageBox::StandardButton show(const Message& message)
{
    if (const Responder& responder = currentResponder())
        return responder(message);
    QMessageBox box(message.icon, message.caption, message.text, message.buttons, message.owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

Responder setResponder(Responder responder)
{
    Responder previous = std::move(currentResponder());
    currentResponder() = std::move(responder);
    return previous;
}

} // namespace MessageBoxes
