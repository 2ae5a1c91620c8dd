/*
 * Ties QActions to command ids and finds the handler anew at each trigger and update, by calling
 * m_route for the targets of that moment. updateActions() and dispatch() share findHandler(), so
 * an action is enabled by the same search that would run it. Enabled states and check marks change
 * only in updateActions(), which dispatch() calls after a handler has run.
 */
#include "CommandRouter.h"

#include <QAction>
#include <QPointer>

CommandRouter::CommandRouter(Route route, QObject* parent) : QObject(parent), m_route(std::move(route)) {}

// Keeps a bare pointer that updateActions() later dereferences, so the action must outlive its use
// here.
void CommandRouter::addAction(int id, QAction* action)
{
    m_actions[id] = action;
    connect(action, &QAction::triggered, this, [this, id] { dispatch(id); });
}

QAction* CommandRouter::action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

std::vector<int> CommandRouter::commandIds() const
{
    std::vector<int> ids;
    for (const auto& [id, action] : m_actions)
        ids.push_back(id);
    return ids;
}

void CommandRouter::updateActions()
{
    for (const auto& [id, action] : m_actions) {
        const CommandHandler* handler = findHandler(id);
        action->setEnabled(handler != nullptr);
        const bool checkable = handler && handler->checked;
        action->setCheckable(checkable);
        // Qt flips a checkable action's mark on a click; this sets it back to what checked()
        // reports. setChecked() does not emit triggered, so nothing is dispatched again.
        if (checkable)
            action->setChecked(handler->checked());
    }
}

bool CommandRouter::dispatch(int id)
{
    const CommandHandler* handler = findHandler(id);
    if (!handler)
        return false;
    // The handler may change the route or end the window that owns this router (Exit), so
    // the handler is copied first and the router checked afterwards.
    const std::function<void()> run = handler->run;
    const QPointer<CommandRouter> alive(this);
    run();
    if (alive)
        updateActions();
    return true;
}

const CommandHandler* CommandRouter::findHandler(int id) const
{
    for (const CommandTarget* target : m_route()) {
        if (const CommandHandler* handler = target->findHandler(id))
            return handler;
    }
    return nullptr;
}
