/*
 * Decides which file an output path really leads to, then writes bytes or printed pages there
 * through QSaveFile. Both writers first call writableOutputPath and stop on its empty result, with
 * the reason already passed to the caller. They open the returned end of the chain rather than the
 * given path, so the name that was judged is the name that is replaced. Nothing takes that name
 * until commit() succeeds.
 */
#include "PdfExport.h"

#include "FilePaths.h"
#include "MekPaths.h"
#include "Product.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Gives the free functions here a tr() whose translation context is PdfExport.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PdfExport)
};

// The kernel's own limit on links followed in one path (MAXSYMLINKS).
constexpr int kMaxLinkHops = 40;

bool isMekName(const QString& file)
{
    const QByteArray name = file.toUtf8();
    return hasMekExtension(std::string_view(name.constData(), std::size_t(name.size())));
}

#ifdef Q_OS_UNIX
QString notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return Texts::tr("it is a directory");
    if (S_ISFIFO(mode))
        return Texts::tr("it is a named pipe (FIFO), not a regular file");
    if (S_ISSOCK(mode))
        return Texts::tr("it is a socket, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Texts::tr("it is a device, not a regular file");
    return Texts::tr("it is not a regular file");
}
#endif
} // namespace

QString writableOutputPath(const QString& path, QString* reason)
{
    // Every refusal goes through here: the empty string is what callers test, and `reason` may be
    // null.
    const auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return QString();
    };
    const QString neverMek = Texts::tr("%1 never writes a .mek file").arg(Product::name);
    // The given name is tested before any link is followed, and the end of the chain again below:
    // a .mek link to a .pdf is refused just as a .pdf link to a .mek is.
    if (isMekName(path))
        return refuse(neverMek);
#ifdef Q_OS_UNIX
    // QSaveFile follows the whole chain of links and replaces the file at its end, so that end
    // is found here, link by link, and judged.
    QByteArray current = FilePaths::toNative(FilePaths::absolute(path));
    // Each pass looks at `current` with lstat, which does not follow a link itself, and either
    // stops there or steps to the link's target.
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(current.constData(), &info) != 0) {
            // A link whose target does not exist also ends here, with `current` as the missing
            // target, which is then the file to create.
            if (errno == ENOENT)
                break; // a new name: QSaveFile tells when its directory is missing
            return refuse(QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (!S_ISLNK(info.st_mode)) {
            if (!S_ISREG(info.st_mode))
                return refuse(notRegularReason(info.st_mode));
            break;
        }
        // `hops` counts the links already followed, so 40 links pass and a 41st is refused; a loop
        // ends the same way.
        if (hops == kMaxLinkHops)
            return refuse(Texts::tr("it is a chain of more than %1 links, or a loop").arg(kMaxLinkHops));
        // readlink cuts a long target short without an error, so the buffer has one byte to spare:
        // filling it means that the link grew after lstat. Some file systems, such as /proc, give
        // a link's size as 0, hence the 4096.
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(current.constData(), target.data(), std::size_t(target.size()));
        if (length < 0)
            return refuse(QString::fromLocal8Bit(std::strerror(errno)));
        if (length >= target.size())
            return refuse(Texts::tr("a link on the way changed while it was read"));
        // readlink writes no terminator; the unused zero bytes must go before the target is joined
        // to a directory.
        target.truncate(qsizetype(length));
        // A relative target is relative to the link's own directory.
        current = target.startsWith('/') ? target : current.left(current.lastIndexOf('/') + 1) + target;
    }
    const QString final = FilePaths::fromNative(current);
    if (isMekName(final))
        return refuse(neverMek);
    return final;
#else
    const QFileInfo info(path);
    const QString final = info.isSymLink() ? info.symLinkTarget() : path;
    if (isMekName(final))
        return refuse(neverMek);
    return final;
#endif
}

QPageLayout defaultPrintLayout()
{
    // Only the US system picks Letter; the British imperial one gets A4 like the metric system.
    const bool letter = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

bool writeOutputFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString target = writableOutputPath(path, error);
    if (target.isEmpty())
        return false;
    QSaveFile file(target);
    // The order matters: a short write stops before commit(), and a QSaveFile destroyed
    // uncommitted drops its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writePagesPdf(const QString& path, const QList<PrintSource>& sources, const QPageLayout& layout, QString* error)
{
    // The end of the chain, so that QSaveFile writes the very file judged here.
    const QString target = writableOutputPath(path, error);
    if (target.isEmpty())
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool painted = false;
    {
        // The writer lives in a block of its own because it writes to `file`: it must be finished
        // and gone before the file is committed or cancelled.
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setCreator(Product::name);
        if (!sources.isEmpty())
            writer.setTitle(sources.constFirst().fileName);
        painted = PrintedPages::print(writer, sources);
    }
    // Painting can fail with no file error set, for example when the painter cannot begin, so a
    // general reason stands in for errorString().
    if (!painted) {
        file.cancelWriting();
        if (error)
            *error =
                file.error() != QFileDevice::NoError ? file.errorString() : Texts::tr("the pages could not be drawn");
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
