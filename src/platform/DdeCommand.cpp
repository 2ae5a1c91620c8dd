/*
 * Converts lists of DdeCommand to message text and back, and builds such a list from parsed
 * switches. parse() checks the size, decodes the bytes and gives the text to Parser, whose methods
 * share the position m_pos and move it past what they accept. A failure in one command discards
 * those already read. format() writes the forms that Parser reads, doubling the quotes that
 * takeQuoted() halves, and paths are made portable on the way out and turned back on the way in.
 */
#include "DdeCommand.h"

#include "CommandLine.h"
#include "FilePaths.h"

#include <QDir>
#include <QStringDecoder>

namespace {

struct VerbSpelling {
    DdeCommand::Verb verb;
    QStringView name;
    int argumentCount;
};

// The spellings must agree with those format() writes. argumentCount is an exact count, and
// nextCommand() relies on the 4 of printto when it indexes arguments 1 to 3.
constexpr VerbSpelling verbs[] = {
    {DdeCommand::Open, u"open", 1},
    {DdeCommand::Print, u"print", 1},
    {DdeCommand::PrintTo, u"printto", 4},
};

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Reads the commands of one message from left to right; every step fails on the first
// character that does not belong.
class Parser {
public:
    // Only a view is kept, so the text must outlive the parser; DdeCommand::parse() holds it in a
    // local.
    explicit Parser(QStringView text) : m_text(text) {}

    std::optional<QList<DdeCommand>> commands()
    {
        QList<DdeCommand> result;
        skipSpace();
        // The body runs before the end is tested, so a message of nothing but white space fails
        // for want of a "[".
        do {
            std::optional<DdeCommand> command = nextCommand();
            if (!command)
                return std::nullopt;
            result.append(*command);
            skipSpace();
        } while (m_pos < m_text.size());
        return result;
    }

private:
    std::optional<DdeCommand> nextCommand()
    {
        if (!take(u'['))
            return std::nullopt;
        const VerbSpelling* verb = takeVerb();
        if (!verb || !take(u'('))
            return std::nullopt;
        QStringList arguments;
        // At least one argument is read, so "[open()]" fails at the missing quote.
        do {
            std::optional<QString> argument = takeQuoted();
            if (!argument)
                return std::nullopt;
            arguments.append(*argument);
        } while (take(u','));
        // The count is settled before any argument is indexed below.
        if (!take(u')') || !take(u']') || arguments.size() != verb->argumentCount)
            return std::nullopt;
        // Must come before the absolute test, which a path still in its file: URL form would not
        // pass.
        arguments[0] = FilePaths::fromPortable(arguments[0]);
        if (arguments[0].isEmpty() || !QDir::isAbsolutePath(arguments[0]))
            return std::nullopt;

        DdeCommand command;
        command.verb = verb->verb;
        command.path = arguments[0];
        if (verb->verb == DdeCommand::PrintTo) {
            command.printer = arguments[1];
            command.driver = arguments[2];
            command.port = arguments[3];
        }
        return command;
    }

    const VerbSpelling* takeVerb()
    {
        const qsizetype start = m_pos;
        // Takes the whole run of letters before comparing, so "printto" is never read as "print"
        // with "to" left over. "Open" yields an empty name and matches no verb.
        while (m_pos < m_text.size() && m_text[m_pos] >= u'a' && m_text[m_pos] <= u'z')
            ++m_pos;
        const QStringView name = m_text.sliced(start, m_pos - start);
        for (const VerbSpelling& verb : verbs) {
            if (name == verb.name)
                return &verb;
        }
        return nullptr;
    }

    // "text", with "" standing for one quote inside.
    std::optional<QString> takeQuoted()
    {
        if (!take(u'"'))
            return std::nullopt;
        QString value;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == u'"') {
                // A second quote right behind the first is content, otherwise the first one closed
                // the argument. For "a""b" the middle pair adds one quote and the last quote ends
                // it, giving a"b.
                if (!take(u'"'))
                    return value;
                value += u'"';
            } else if (c == QChar::Null) {
                return std::nullopt;
            } else {
                value += c;
            }
        }
        // The text ended before a closing quote.
        return std::nullopt;
    }

    // Leaves m_pos alone on a mismatch, so callers can use it both for a required character and to
    // probe for an optional one such as the comma.
    bool take(QChar c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

QString quoted(const QString& argument)
{
    QString text = argument;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

} // namespace

std::optional<QList<DdeCommand>> DdeCommand::parse(QByteArrayView message)
{
    // Measured in bytes and before decoding, so an oversized message costs no conversion. Exactly
    // maxMessageSize bytes still pass.
    if (message.isEmpty() || message.size() > maxMessageSize)
        return std::nullopt;
    // A byte-order mark is kept, so that it is rejected like any other stray character.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(message);
    // Stateless decoding also counts a character cut off at the end of the message as an error,
    // instead of waiting for more bytes.
    if (decoder.hasError())
        return std::nullopt;
    return Parser(text).commands();
}

QByteArray DdeCommand::format(const QList<DdeCommand>& commands)
{
    QString text;
    for (const DdeCommand& command : commands) {
        switch (command.verb) {
        case Open:
            text += QStringLiteral("[open(%1)]").arg(quoted(FilePaths::toPortable(command.path)));
            break;
        case Print:
            text += QStringLiteral("[print(%1)]").arg(quoted(FilePaths::toPortable(command.path)));
            break;
        case PrintTo:
            // One arg() call with four values replaces all markers in a single pass. Chained calls
            // would also replace a "%2" that is part of a path or printer name.
            text += QStringLiteral("[printto(%1,%2,%3,%4)]")
                        .arg(quoted(FilePaths::toPortable(command.path)), quoted(command.printer),
                             quoted(command.driver), quoted(command.port));
            break;
        }
    }
    return text.toUtf8();
}

QList<DdeCommand> DdeCommand::fromCommandLine(const CCommandLineInfo& info, const QString& workingDirectory)
{
    const auto command = [&workingDirectory](Verb verb, const QString& file) {
        DdeCommand result;
        result.verb = verb;
        // Resolved on the sending side, because the receiver may have another working directory
        // and parse() rejects relative paths.
        result.path = FilePaths::absolute(file, workingDirectory);
        return result;
    };
    QList<DdeCommand> commands;
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileOpen:
        // Needs no empty test, as CommandLine::parse() chooses FileOpen only when there is a file
        // name. The print switches can stand without one, and then yield no command.
        commands.append(command(Open, info.m_strFileName));
        for (const QString& file : info.m_moreFileNames)
            commands.append(command(Open, file));
        break;
    case CCommandLineInfo::FilePrint:
        if (!info.m_strFileName.isEmpty())
            commands.append(command(Print, info.m_strFileName));
        break;
    case CCommandLineInfo::FilePrintTo:
        if (!info.m_strFileName.isEmpty()) {
            DdeCommand printTo = command(PrintTo, info.m_strFileName);
            printTo.printer = info.m_strPrinterName;
            printTo.driver = info.m_strDriverName;
            printTo.port = info.m_strPortName;
            commands.append(printTo);
        }
        break;
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::AppUnregister:
        break;
    }
    return commands;
}
