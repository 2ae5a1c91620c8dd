// The shell's open commands, as text: "[open("PATH")]", "[print("PATH")]" and
// "[printto("PATH","PRINTER","DRIVER","PORT")]". A running Tallyscope receives them from
// a second start (SingleInstance) and, on Windows, names them in its file type.
//
// A message is one or more commands, optionally separated by white space, in UTF-8, at most
// maxMessageSize bytes. The parser is strict and all or nothing: verbs in lower case, no
// white space inside a command, every argument in double quotes, a double quote inside an
// argument written twice (""), no NUL character, and PATH not empty and absolute. A PATH
// that is not valid text (a file name's bytes that are not UTF-8) is sent in the portable
// form of FilePaths, a file: URL with those bytes percent-encoded, "file:///g/atl%E9.mek";
// no absolute path begins "file:", so every other PATH is sent as it is. Anything
// else rejects the whole message, so a hostile or garbled message can only be ignored, and
// a command never asks for more than opening (or printing) one file.
//
// Wiring: the SingleInstance server parses and emits DdeCommand values; the application
// opens each path through OpenDocumentFile (and for Print/PrintTo does what the print
// switches do). fromCommandLine() builds the commands that a second start hands over.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

struct CCommandLineInfo;

struct DdeCommand {
    enum Verb { Open, Print, PrintTo };

    Verb verb = Open;
    QString path;
    QString printer;
    QString driver;
    QString port;

    bool operator==(const DdeCommand&) const = default;

    static constexpr qsizetype maxMessageSize = 1024 * 1024;

    static std::optional<QList<DdeCommand>> parse(QByteArrayView message);
    // The message for commands, in UTF-8. A formatted message always parses back to the
    // same commands, if it fits in maxMessageSize.
    static QByteArray format(const QList<DdeCommand>& commands);
    // What a start with these switches hands to a running instance: Open for every file
    // (relative names made absolute against workingDirectory), Print or PrintTo for the
    // print switches, nothing for the other commands (New, DDE, Unregister).
    static QList<DdeCommand> fromCommandLine(const CCommandLineInfo& info, const QString& workingDirectory);
};
