/*
 * Turns the argument list into one CCommandLineInfo in a single pass from left to right, and
 * builds the help text. parse() deals with "--" and --tree-dir itself; other switches, less their
 * first character, go to parseSwitch() and non-empty names to parseParameter(). Both write into
 * the same record, so a name is judged by the switches that came before it. Choices that depend on
 * the whole line, such as New becoming Open, wait until the loop has ended.
 */
#include "CommandLine.h"

#include "Product.h"

namespace {

void parseSwitch(CCommandLineInfo& info, const QString& name)
{
    // The shell's switches are compared exactly, the others ignore case.
    const auto is = [&name](const char* other) { return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0; };
    // Only one leading character has been cut off, so "--help" arrives here as "-help", while
    // "-help" arrives as "help" and matches nothing. Each command switch overwrites
    // m_nShellCommand, so the last one given wins.
    if (name == u"pt")
        info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    else if (name == u"p")
        info.m_nShellCommand = CCommandLineInfo::FilePrint;
    else if (name == u"dde")
        info.m_nShellCommand = CCommandLineInfo::FileDDE;
    else if (is("Unregister") || is("Unregserver"))
        info.m_nShellCommand = CCommandLineInfo::AppUnregister;
    else if (is("Embedding"))
        info.m_bRunEmbedded = true;
    else if (is("Automation"))
        info.m_bRunAutomated = true;
    else if (name == u"-help")
        info.m_bShowHelp = true;
    else if (name == u"-version")
        info.m_bShowVersion = true;
}

void parseParameter(CCommandLineInfo& info, const QString& parameter)
{
    // The command is taken as it stands now, not as it will be at the end: in "a.mek b.mek -pt
    // P1", b.mek is stored as a further file before -pt is seen, and P1 then becomes the printer.
    const bool printTo = info.m_nShellCommand == CCommandLineInfo::FilePrintTo;
    // An empty field means a free slot, filled in this order. "-pt a.mek P1 D1 X1" sets file,
    // printer, driver and port; a fifth name after -pt matches no branch and is dropped.
    if (info.m_strFileName.isEmpty())
        info.m_strFileName = parameter;
    else if (printTo && info.m_strPrinterName.isEmpty())
        info.m_strPrinterName = parameter;
    else if (printTo && info.m_strDriverName.isEmpty())
        info.m_strDriverName = parameter;
    else if (printTo && info.m_strPortName.isEmpty())
        info.m_strPortName = parameter;
    else if (!printTo)
        info.m_moreFileNames.append(parameter);
}

} // namespace

CCommandLineInfo CommandLine::parse(const QStringList& arguments, bool slashStartsSwitch)
{
    CCommandLineInfo info;
    bool switchesEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!switchesEnded && argument == u"--") {
            switchesEnded = true;
            continue;
        }
        // Tested ahead of the general switch rule, which would ignore the name and take DIR for a
        // file. The next argument is consumed whatever it looks like, even "-p"; with none left,
        // the directory stays as it was.
        if (!switchesEnded && argument == u"--tree-dir") {
            if (i + 1 < arguments.size())
                info.m_strTreeDirectory = arguments[++i];
            continue;
        }
        if (!switchesEnded && argument.startsWith(u"--tree-dir=")) {
            // sizeof counts the closing NUL, so 12 - 1 = 11 characters are cut: "--tree-dir=/srv"
            // leaves "/srv".
            info.m_strTreeDirectory = argument.mid(qsizetype(sizeof("--tree-dir=") - 1));
            continue;
        }
        // The empty test must precede argument[0]. A lone "-" counts as a switch with an empty
        // name and has no effect.
        const bool isSwitch = !switchesEnded && !argument.isEmpty()
                              && (argument[0] == u'-' || (slashStartsSwitch && argument[0] == u'/'));
        if (isSwitch)
            parseSwitch(info, argument.mid(1));
        else if (!argument.isEmpty())
            parseParameter(info, argument);
    }
    // Has to run before the clearing below: "a.mek b.mek" is still FileNew at this point and would
    // lose b.mek. A command set by a switch is kept, so "-dde a.mek" remains FileDDE.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew && !info.m_strFileName.isEmpty())
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
    // Further files belong to Open only; the other commands take one file.
    if (info.m_nShellCommand != CCommandLineInfo::FileOpen)
        info.m_moreFileNames.clear();
    return info;
}

QString CommandLine::helpText(const QString& programName, bool slashStartsSwitch)
{
    QString text = tr("Usage: %1 [switch] [FILE...]\n").arg(programName);
    text += slashStartsSwitch ? tr("Switches begin with \"-\" or \"/\".\n") : tr("Switches begin with \"-\".\n");
    // QT_TR_NOOP only marks the literals for translation; the lookup is the tr(line) in the loop,
    // which needs exactly the same text.
    const char* const lines[] = {
        QT_TR_NOOP("  FILE...                       open each file in its own window"),
        QT_TR_NOOP(
            "  -p FILE                       print FILE on the default printer without showing a window, and end"),
        QT_TR_NOOP("  -pt FILE PRINTER DRIVER PORT  print FILE on PRINTER (DRIVER and PORT are not needed), and end"),
        QT_TR_NOOP("  -dde                          start hidden and wait for files handed over by the desktop"),
        QT_TR_NOOP("  -Embedding                    accepted; no effect"),
        QT_TR_NOOP("  -Automation                   accepted; no effect"),
        QT_TR_NOOP("  -Unregister                   remove the .mek file type and all settings, and end"),
        QT_TR_NOOP("  -Unregserver                  the same as -Unregister"),
        QT_TR_NOOP("  --tree-dir DIR                list DIR in the Variant Tree for this run only"),
        QT_TR_NOOP("  --pdf OUT.pdf FILE...         (first, alone) write the printed pages of every FILE to OUT.pdf,\n"
                   "                                show nothing, and end"),
        QT_TR_NOOP("  --help                        show this help and end"),
        QT_TR_NOOP("  --version                     show the version and end"),
        QT_TR_NOOP("  --                            take every later argument as a file name"),
    };
    for (const char* line : lines)
        text += tr(line) + u'\n';
    text += tr("Environment:\n");
    // Two spaces and a name padded to 30 put the description in column 32, in line with the
    // switches above.
    text += tr("  %1the socket on which one running %2 takes the files of\n"
               "                                the next starts (default: one of the user's own)\n")
                .arg(QString::fromLatin1(socketVariable).leftJustified(30), Product::name);
    return text;
}
