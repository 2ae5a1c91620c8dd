// What the single-instance command fuzz target asserts about one input, shared with the test
// that replays its kept inputs. Each check returns nullptr when the input behaved, otherwise
// what went wrong.
#pragma once

#include "CommandLine.h"
#include "DdeCommand.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ddechecks {

inline bool holdsNul(const QString& text) { return text.contains(QChar::Null); }

// The input as a message from a second start: either rejected whole, or commands that each
// name one absolute file, and that format back to a message parsing to the same commands.
inline const char* checkMessage(QByteArrayView message)
{
    const std::optional<QList<DdeCommand>> parsed = DdeCommand::parse(message);
    if (!parsed)
        return nullptr;
    if (message.isEmpty() || message.size() > DdeCommand::maxMessageSize)
        return "a message of a size out of bounds was taken";
    if (parsed->isEmpty())
        return "a message was taken with no command in it";
    for (const DdeCommand& command : *parsed) {
        if (command.path.isEmpty() || !QDir::isAbsolutePath(command.path))
            return "a command names no absolute path";
        if (holdsNul(command.path) || holdsNul(command.printer) || holdsNul(command.driver) || holdsNul(command.port))
            return "a command holds a NUL character";
        if (command.verb != DdeCommand::PrintTo
            && (!command.printer.isEmpty() || !command.driver.isEmpty() || !command.port.isEmpty()))
            return "an open or print command carries printer fields";
    }
    const QByteArray formatted = DdeCommand::format(*parsed);
    if (formatted.size() <= DdeCommand::maxMessageSize) {
        const std::optional<QList<DdeCommand>> again = DdeCommand::parse(formatted);
        if (!again || *again != *parsed)
            return "a taken message does not format back to the same commands";
        if (DdeCommand::format(*again) != formatted)
            return "formatting the same commands twice gave different messages";
    }
    return nullptr;
}

// The input as the command line of a second start (arguments split at NUL bytes): what it
// hands over must parse back, command for command, in the running program.
inline const char* checkHandOver(QByteArrayView input)
{
    QStringList arguments;
    for (const QByteArray& argument : QByteArray(input.data(), input.size()).split('\0'))
        arguments.append(QString::fromUtf8(argument));
    const CCommandLineInfo info = CommandLine::parse(arguments, false);
    const QList<DdeCommand> commands = DdeCommand::fromCommandLine(info, QStringLiteral("/home/user/mek"));
    if (commands.isEmpty())
        return nullptr;
    const QByteArray message = DdeCommand::format(commands);
    if (message.size() > DdeCommand::maxMessageSize)
        return nullptr;
    for (const DdeCommand& command : commands) {
        // A name the shell could never pass (it holds a NUL) may be refused; nothing else.
        if (holdsNul(command.path) || holdsNul(command.printer) || holdsNul(command.driver) || holdsNul(command.port))
            return nullptr;
    }
    const std::optional<QList<DdeCommand>> received = DdeCommand::parse(message);
    if (!received)
        return "the running program refuses what a second start hands over";
    if (*received != commands)
        return "the running program receives other commands than were handed over";
    return nullptr;
}

inline const char* checkInput(const uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const char* fault = checkMessage(input))
        return fault;
    return checkHandOver(input);
}

} // namespace ddechecks
