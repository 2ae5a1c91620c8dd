#include "CommandTarget.h"

const CommandHandler* CommandTarget::findHandler(int id) const
{
    const auto found = m_handlers.find(id);
    return found == m_handlers.end() ? nullptr : &found->second;
}

void CommandTarget::onCommand(int id, std::function<void()> run, std::function<bool()> checked)
{
    m_handlers[id] = CommandHandler{std::move(run), std::move(checked)};
}
