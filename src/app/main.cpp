// tallyscope: the viewer of MW2 Mercenaries mech variants.
#include "CViewerApp.h"
#include "CommandLine.h"
#include "FilePaths.h"
#include "PdfTool.h"
#include "Product.h"
#include "Version.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

// The arguments after the program's name. On POSIX every byte of a file name is kept, which
// Qt's own list would turn into U+FFFD when it is not UTF-8.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
#ifdef Q_OS_WIN
        arguments << QString::fromLocal8Bit(argv[i]);
#else
        arguments << FilePaths::fromNative(QByteArrayView(argv[i]));
#endif
    }
    return arguments;
}

// --help and --version are answered before the application object exists, so they need
// no display. True when one was answered.
bool answeredBeforeStart(int argc, char** argv)
{
    const CCommandLineInfo info = CommandLine::parse(argumentsOf(argc, argv), CommandLine::nativeSlashSwitches);
    if (info.m_bShowHelp) {
        const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
        std::fputs(CommandLine::helpText(program, CommandLine::nativeSlashSwitches).toLocal8Bit().constData(), stdout);
        return true;
    }
    if (info.m_bShowVersion) {
        std::printf("tallyscope (%s) %s\n", Product::name.data(), TALLY_VERSION);
        return true;
    }
    return false;
}

// "--pdf" picks the PDF tool only as the first argument; anywhere else (before "--") it
// would be read as a file name by the viewer. True when it stands there.
bool misplacedPdfSwitch(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--pdf") == 0)
            return true;
    }
    return false;
}

// Whether the viewer has somewhere to open its window: a display in the environment or on
// the command line (Qt's -display), or a platform named. Without, Qt would abort.
bool hasWindowPlace(int argc, char** argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        // Qt takes its switches with one dash or two.
        const char* name = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 1 : argv[i];
        if (std::strcmp(name, "-platform") == 0 || std::strcmp(name, "-display") == 0)
            return true;
    }
    return false;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

// Qt's -display switch names the X display the windows go to; DISPLAY is made to say the
// same, so that what reads it (the single-instance key) agrees with Qt.
void displaySwitchToEnvironment(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return;
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0) {
            qputenv("DISPLAY", argv[i + 1]);
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 0 && answeredBeforeStart(argc, argv))
        return 0;
    // Pages to a file, without the viewer's windows, settings or single instance.
    if (isPdfCommand(argc, argv))
        return pdfToolMain(argc, argv);
    if (misplacedPdfSwitch(argc, argv)) {
        std::fputs("tallyscope: '--pdf' must come first: tallyscope --pdf OUT.pdf FILE...\n", stderr);
        return 2;
    }
    if (!hasWindowPlace(argc, argv)) {
        std::fputs("tallyscope: no display to open a window on; `tallyscope --pdf OUT.pdf FILE...` and "
                   "`tallyscope-report` need none\n",
                   stderr);
        return 2;
    }

    displaySwitchToEnvironment(argc, argv);
    // The application object needs the command line, so it is made here and not before main.
    CViewerApp app(argc, argv);
#ifdef Q_OS_WIN
    const QStringList arguments = app.arguments().mid(1); // from the wide command line
#else
    // The application has taken its own switches (-platform, ...) out of argc and argv.
    const QStringList arguments = argumentsOf(argc, argv);
#endif
    if (!app.InitInstance(arguments))
        return 1;
    if (app.hasEnded())
        return 0;
    return app.exec();
}
