// The program's command-line switches, parsed into a CCommandLineInfo.
//
// An argument that begins with "-" (and, on Windows only, "/") is a switch named by the
// rest of it; on POSIX a leading "/" starts an absolute path, which is a file name. "pt",
// "p" and "dde" must match exactly, the other names ignore case. The first parameter is
// the file name; a later parameter is the printer, driver and port after "pt", and a
// further file to open when the command is Open. A file name with no switch means Open.
//
//   (nothing)                       FileNew: the main window with no document (a viewer
//                                   makes no variant)
//   FILE [FILE...]                  FileOpen
//   -p FILE                         FilePrint: hidden, open, print on the default printer,
//                                   close, end
//   -pt FILE PRINTER DRIVER PORT    FilePrintTo: the same on PRINTER
//   -dde                            FileDDE: hidden, wait for open commands
//   -Embedding, -Automation         accepted, no effect but their flags
//   -Unregister, -Unregserver       AppUnregister: remove file type and settings, end
//   --help, --version               print and end
//   --tree-dir DIR                  the Variant Tree lists DIR for this run (nothing asked
//                                   or stored); also --tree-dir=DIR
//   --                              every later argument is a file name
// `--pdf OUT.pdf FILE...` as the first argument is main()'s, before the application exists.
// Unknown switches are ignored.
//
// Wiring: CViewerApp parses QCoreApplication::arguments() minus the program with
// CommandLine::parse(arguments, CommandLine::nativeSlashSwitches) and prints helpText()
// for --help.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

struct CCommandLineInfo {
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister };

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    bool m_bShowHelp = false;
    bool m_bShowVersion = false;
    // Files after the first, opened too: a desktop launcher passes every selected file.
    QStringList m_moreFileNames;
    QString m_strTreeDirectory;

    bool operator==(const CCommandLineInfo&) const = default;
};

class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
#ifdef Q_OS_WIN
    static constexpr bool nativeSlashSwitches = true;
#else
    static constexpr bool nativeSlashSwitches = false;
#endif

    // The environment variable that names the single-instance socket; --help tells of it.
    static constexpr char socketVariable[] = "TALLYSCOPE_SOCKET";

    // arguments: the command line without the program itself.
    static CCommandLineInfo parse(const QStringList& arguments, bool slashStartsSwitch);
    // The --help text: a usage line and one line per switch, ending in a newline.
    static QString helpText(const QString& programName, bool slashStartsSwitch);
};
