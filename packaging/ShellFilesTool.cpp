// tallyscope-shellfiles DIR: writes the desktop entry, the MIME package and the icons of a
// system-wide install under DIR, a directory laid out like /usr/share. The desktop entry
// names the program by its bare name, found on the PATH. The same code writes the user's
// own copies at every start, so the two cannot drift apart.
#include "ShellFileType.h"
#include "Version.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const ShellFileType fileType(QStringLiteral("tallyscope"), QStringLiteral(TALLY_VERSION));
    fileType.writeFiles(directory);
    for (const QString& file : ShellFileType::fileNames(directory)) {
        if (!QFileInfo::exists(file)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
