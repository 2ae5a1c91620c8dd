/*
 * Writes the pages through a temporary file that takes the target's place only on commit, so a
 * failed export leaves an existing PDF as it was. The name check runs before anything is opened,
 * and each failure returns false with its text in `error` when the caller passed one.
 */
#include "PdfExport.h"

#include "MekPaths.h"
#include "Product.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PdfExport)
};
} // namespace

QPageLayout defaultPrintLayout()
{
    // Only the US system gets Letter; the British imperial one gets A4 like the metric.
    const bool letter = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

bool writePagesPdf(const QString& path, const QList<PrintSource>& sources, const QPageLayout& layout, QString* error)
{
    const auto isMek = [](const QString& file) {
        const QByteArray name = file.toUtf8();
        return hasMekExtension(std::string_view(name.constData(), std::size_t(name.size())));
    };
    // The file written is the one a link names (QSaveFile writes through links), so a .pdf that
    // links to a .mek is refused too; a dangling link's target is judged by its name.
    const QFileInfo info(path);
    const QString target = !info.isSymLink() ? QString()
                           : info.exists()   ? info.canonicalFilePath()
                                             : info.symLinkTarget();
    if (isMek(path) || isMek(target)) {
        if (error)
            *error = Texts::tr("%1 never writes a .mek file").arg(Product::name);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The inner block destroys the writer before the file is committed or cancelled, so it cannot
    // touch the device afterwards.
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setCreator(Product::name);
        if (!sources.isEmpty())
            writer.setTitle(sources.constFirst().fileName);
        painted = PrintedPages::print(writer, sources);
    }
    if (!painted) {
        // Drops the temporary file. A device error, such as a full disk, explains more than the
        // general message and is preferred.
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
