#include "PdfTool.h"

#include "MechVariant.h"
#include "PdfExport.h"
#include "SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void say(const QString& text) { std::fputs((text + u'\n').toLocal8Bit().constData(), stderr); }

int usage(const QString& problem)
{
    say(QStringLiteral("tallyscope: %1\nUsage: tallyscope --pdf OUT.pdf FILE...").arg(problem));
    return 2;
}

} // namespace

bool isPdfCommand(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], "--pdf") == 0; }

int pdfToolMain(int argc, char** argv)
{
    // Nothing is shown, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's start-up looks into the runtime directory (for a Wayland socket) and, with
    // XDG_RUNTIME_DIR unset, warns on stderr and falls back to one it makes under /tmp. The
    // user's own private directory, the one the viewer's socket lives in, answers it quietly.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = SingleInstance::privateDirectory();
        if (!runtime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    if (argc < 4)
        return usage(argc < 3 ? QStringLiteral("'--pdf' needs an output file and at least one .mek file")
                              : QStringLiteral("no .mek file given"));

    // Qt takes its own switches (-platform, ...) out of argv here.
    QGuiApplication app(argc, argv);
    // After OUT.pdf only files: any other switch is a mistake, not a file name ("--" ends them).
    std::vector<const char*> paths;
    bool switchesEnded = false;
    for (int i = 3; i < argc; ++i) {
        if (!switchesEnded && std::strcmp(argv[i], "--") == 0)
            switchesEnded = true;
        else if (!switchesEnded && argv[i][0] == '-' && argv[i][1] != '\0')
            return usage(QStringLiteral("unknown switch '%1' among the files").arg(QString::fromLocal8Bit(argv[i])));
        else
            paths.push_back(argv[i]);
    }
    if (paths.empty())
        return usage(QStringLiteral("no .mek file given"));

    int status = 0;
    std::vector<std::unique_ptr<MechVariant>> variants;
    QList<PrintSource> sources;
    for (const char* argument : paths) {
        const std::string path = argument;
        auto variant = std::make_unique<MechVariant>();
        // The viewer's open rule: a name that does not end in ".mek" is refused unread.
        if (variant->Open(path.c_str()) != 1) {
            say(QString::fromStdString(
                unableToOpenMessage(QString::fromLocal8Bit(argument).toStdString(), variant->m_refusal)));
            status = 1;
            continue;
        }
        sources << PrintSource{QFileInfo(QString::fromLocal8Bit(argument)).fileName(), variant.get()};
        variants.push_back(std::move(variant));
    }
    if (sources.isEmpty())
        return 1;

    QString reason;
    const QString outputPath = QString::fromLocal8Bit(argv[2]);
    if (!writePagesPdf(outputPath, sources, defaultPrintLayout(), &reason)) {
        say(QStringLiteral("Unable to write %1: %2").arg(outputPath, reason));
        return 1;
    }
    return status;
}
