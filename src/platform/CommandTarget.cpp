/*
 * Keeps one handler per command id, where registering an id again replaces the earlier handler,
 * and reports a handler only while its enabled test, if it has one, holds.
 */
#include "CommandTarget.h"

const CommandHandler* CommandTarget::findHandler(int id) const
{
    const auto found = m_handlers.find(id);
    if (found == m_handlers.end())
        return nullptr;
    const CommandHandler& handler = found->second;
    // Points into m_handlers, so it must not outlive this target.
    return handler.enabled && !handler.enabled() ? nullptr : &handler;
}

void CommandTarget::onCommand(int id, std::function<void()> run, std::function<bool()> checked)
{
    m_handlers[id] = CommandHandler{std::move(run), std::move(checked), {}};
}

void CommandTarget::onCommandWhen(int id, std::function<bool()> enabled, std::function<void()> run)
{
    m_handlers[id] = CommandHandler{std::move(run), {}, std::move(enabled)};
}
