// Something that handles commands. Views, documents, frames and the application each keep a
// table of the commands they handle; the router asks them in turn.
#pragma once

#include <functional>
#include <map>

struct CommandHandler {
    std::function<void()> run;
    // When set, the command's menu item and button carry a check mark while this is true.
    std::function<bool()> checked;
    // When set and false, the target passes the command on down the route, and with no
    // other handler it is disabled (a document with nothing to print, say).
    std::function<bool()> enabled;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // The handler of `id`, or null when this target does not handle it.
    const CommandHandler* findHandler(int id) const;

protected:
    void onCommand(int id, std::function<void()> run, std::function<bool()> checked = {});
    void onCommandWhen(int id, std::function<bool()> enabled, std::function<void()> run);

private:
    std::map<int, CommandHandler> m_handlers;
};
