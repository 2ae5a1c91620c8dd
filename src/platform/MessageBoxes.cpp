/*
 * Routes messages by state kept in function-local statics: the innermost Collector, the responder
 * and the open notice. show() tries the collector, then the responder, then blocks on a real box.
 * notify() passes the collector by and keeps one box that later calls extend.
 */
#include "MessageBoxes.h"

#include <QCoreApplication>

#include <utility>

namespace MessageBoxes {

namespace {
Responder& currentResponder()
{
    static Responder responder;
    return responder;
}

Collector*& currentCollector()
{
    static Collector* collector = nullptr;
    return collector;
}

// The box notify() opened, while it is open, and how many messages were added to it.
struct Notice {
    QPointer<QMessageBox> box;
    int more = 0;
};

Notice& currentNotice()
{
    static Notice notice;
    return notice;
}
} // namespace

// Collectors nest as a stack linked by m_pPrevious, so they must end in reverse order; otherwise
// the destructor could put back a dead pointer.
Collector::Collector() : m_pPrevious(std::exchange(currentCollector(), this)) {}

Collector::~Collector() { currentCollector() = m_pPrevious; }

QMessageBox::StandardButton show(const Message& message)
{
    if (Collector* collector = currentCollector()) {
        collector->messages.append(message);
        return QMessageBox::Ok;
    }
    if (const Responder& responder = currentResponder())
        return responder(message);
    QMessageBox box(message.icon, message.caption, message.text, message.buttons, message.owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void notify(const Message& message)
{
    if (const Responder& responder = currentResponder()) {
        responder(message);
        return;
    }
    Notice& notice = currentNotice();
    if (notice.box && notice.box->isVisible()) {
        // The first message is the box's own text: three in a burst leave more at 2, shown as "and
        // 2 more".
        ++notice.more;
        notice.box->setInformativeText(
            QCoreApplication::translate("MessageBoxes", "and %n more", nullptr, notice.more));
        return;
    }
    // Qt deletes a closed box later, from the event loop, so a hidden one may still exist here; a
    // null pointer is harmless.
    delete notice.box.data();
    auto* box = new QMessageBox(message.icon, message.caption, message.text, message.buttons, message.owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Modal as show()'s boxes are, but without a loop of its own: the program goes on meanwhile.
    box->setWindowModality(Qt::ApplicationModal);
    notice = Notice{box, 0};
    box->show();
}

Responder setResponder(Responder responder)
{
    Responder previous = std::move(currentResponder());
    currentResponder() = std::move(responder);
    return previous;
}

} // namespace MessageBoxes
