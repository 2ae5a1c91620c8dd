// Commands as QActions, routed to the first target on the route that handles them (active
// view, its document, its frame, the main frame, the application). An action whose command
// no target handles is disabled, and since menu item, toolbar button and shortcut are the
// same QAction, it is disabled in all three at once.
#pragma once

#include "CommandTarget.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

class QAction;

class CommandRouter : public QObject {
    Q_OBJECT

public:
    using Route = std::function<std::vector<const CommandTarget*>()>;

    explicit CommandRouter(Route route, QObject* parent = nullptr);

    // Binds `action` to command `id`: triggering it dispatches the command.
    void addAction(int id, QAction* action);
    QAction* action(int id) const;
    std::vector<int> commandIds() const;

    // Enables the actions that have a handler on the current route and sets check marks.
    void updateActions();

    // Runs the first handler on the route. False when no target handles the command.
    bool dispatch(int id);

private:
    const CommandHandler* findHandler(int id) const;

    Route m_route;
    std::map<int, QAction*> m_actions;
};
