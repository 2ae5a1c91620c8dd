/*
 * Turns open documents, or files read from disk, into lists of PrintSource and sends them to a
 * printer, a preview or a PDF. Both kinds of input meet in printSources() and exportSources(), so
 * the checks and messages are the same for each. Questions about printers go through the
 * destination that PrintDestination::current() returns. The service's own QPrinter carries the
 * page layout from one call to the next: set-up and preview work on it, direct printing copies its
 * layout and export reads it. A PrintSource only points at its variant, so the document or the
 * OpenedFiles behind it must outlive the call that prints it.
 */
#include "PrintService.h"

#include "DO_MechDoc.h"
#include "FileDialogs.h"
#include "MechVariant.h"
#include "MessageBoxes.h"
#include "PdfExport.h"
#include "Product.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace {

// The preview opens where a page can be read, as file dialogs open where their columns can:
// at the size it was last left at in this run (at first most of the screen), never smaller
// than this, and within the screen, leaving room for the window's frame.
constexpr QSize minimumPreviewSize{1000, 800};
// Invalid until a preview has been closed, which is how sizePreview() knows the first one of the
// run.
QSize lastPreviewSize;

void sizePreview(QDialog& dialog, QWidget* parent)
{
    // With neither a parent nor a primary screen there is nothing to measure, and the dialog keeps
    // its own size.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    const QSize first = available * 0.9;
    // The screen's bound comes last so that it wins over the minimum. With 1024x768 available, the
    // first size 922x691 is raised to 1000x800 and then cut to 973x730.
    dialog.resize((lastPreviewSize.isValid() ? lastPreviewSize : first)
                      .expandedTo(minimumPreviewSize)
                      .boundedTo(available * 0.95));
}

// Hands out the holder itself, so install() can replace what current() reads. Null stands for the
// system's printers.
std::unique_ptr<PrintDestination>& installedDestination()
{
    static std::unique_ptr<PrintDestination> destination;
    return destination;
}

QString namesOf(const QList<PrintSource>& sources)
{
    QStringList names;
    for (const PrintSource& source : sources)
        names << source.fileName;
    return names.join(QStringLiteral(", "));
}

void showError(QWidget* parent, const QString& text)
{
    MessageBoxes::show({parent, text, Product::errorCaption(), QMessageBox::Ok, QMessageBox::NoIcon});
}

} // namespace

QStringList PrintDestination::printerNames() const { return QPrinterInfo::availablePrinterNames(); }

QString PrintDestination::defaultPrinterName() const { return QPrinterInfo::defaultPrinterName(); }

void PrintDestination::selectPrinter(QPrinter& printer, const QString& name)
{
    // Switching to native output can make Qt pick a printer by itself, so the name is set after
    // it.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
}

bool PrintDestination::askToPrint(QPrinter& printer, QWidget* parent)
{
    // The dialog works on the caller's printer, so what the user picks there stays set on the
    // run's printer for the next print.
    QPrintDialog dialog(&printer, parent);
    // Pages go to a file through Export as PDF only, which never writes a .mek and never
    // leaves half a file; every page is printed.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

// The reference is good until install() hands an installed destination back and its new owner
// drops it. The service therefore asks again in each call instead of keeping it.
PrintDestination& PrintDestination::current()
{
    static PrintDestination system;
    PrintDestination* installed = installedDestination().get();
    return installed ? *installed : system;
}

std::unique_ptr<PrintDestination> PrintDestination::install(std::unique_ptr<PrintDestination> destination)
{
    // The old destination is moved out first; assigning over it would destroy what has to be
    // returned.
    std::unique_ptr<PrintDestination> previous = std::move(installedDestination());
    installedDestination() = std::move(destination);
    return previous;
}

// Defined here, where QPrinter is a complete type: the header only declares it, and the unique_ptr
// needs the full class to delete it.
PrintService::PrintService() = default;

PrintService::~PrintService() = default;

bool PrintService::isPrintable(const Document* document)
{
    // The cast gives null for a null document as well as for one of another class, so both count
    // as not printable.
    const auto* doc = qobject_cast<const DO_MechDoc*>(document);
    // A file that failed to load leaves its window without a file behind it.
    return doc && doc->m_pVariant && doc->m_pVariant->m_pRecord && !doc->pathName().isEmpty();
}

QList<PrintSource> PrintService::sourcesOf(const QList<Document*>& documents)
{
    QList<PrintSource> sources;
    QList<const Document*> seen;
    for (Document* document : documents) {
        if (!isPrintable(document) || seen.contains(document))
            continue;
        seen << document;
        // isPrintable() has already proved the class, so a static cast is enough.
        auto* doc = static_cast<DO_MechDoc*>(document);
        sources << PrintSource{QFileInfo(doc->pathName()).fileName(), doc->m_pVariant.get()};
    }
    return sources;
}

// The default layout is set only when the printer is made. Setting it on later calls would undo
// what the user chose in Print Setup.
QPrinter& PrintService::printer()
{
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_pPrinter->setPageLayout(defaultPrintLayout());
        m_pPrinter->setCreator(Product::name);
    }
    return *m_pPrinter;
}

// Returns true when the caller must stop, after telling the user why. An empty `printerName` asks
// only that some printer exists; a given one must be in the list. After false, the list has at
// least one name.
bool PrintService::reportNoPrinter(const QList<PrintSource>& sources, QWidget* parent, const QString& printerName)
{
    PrintDestination& destination = PrintDestination::current();
    const QStringList installed = destination.printerNames();
    if (!installed.isEmpty() && (printerName.isEmpty() || installed.contains(printerName)))
        return false;
    const QString what = namesOf(sources);
    const bool several = sources.size() > 1;
    if (installed.isEmpty())
        showError(parent, (several ? tr("No printer is installed, so %1 were not printed. File > Export as PDF... "
                                        "writes the pages to a file instead.")
                                   : tr("No printer is installed, so %1 was not printed. File > Export as PDF... "
                                        "writes the pages to a file instead."))
                              .arg(what));
    else
        showError(parent, (several ? tr("The printer \"%1\" is not installed, so %2 were not printed.")
                                   : tr("The printer \"%1\" is not installed, so %2 was not printed."))
                              .arg(printerName, what));
    return true;
}

bool PrintService::printOn(QPrinter& printer, const QList<PrintSource>& sources, QWidget* parent)
{
    // Set before the painting starts, because the job takes its title from it at that point.
    printer.setDocName(namesOf(sources));
    if (PrintedPages::print(printer, sources))
        return true;
    // Both texts go into one arg() call: chained, a file name containing "%2" would have the
    // printer's name put into it.
    showError(parent, tr("Unable to print %1 on %2.").arg(namesOf(sources), printer.printerName()));
    return false;
}

bool PrintService::print(const QList<Document*>& documents, QWidget* parent)
{
    return printSources(sourcesOf(documents), parent);
}

bool PrintService::printSources(const QList<PrintSource>& sources, QWidget* parent)
{
    // Nothing printable ends quietly, without a box, since the emptiness test comes first. Past
    // this line a printer is known to exist, which constFirst() below relies on.
    if (sources.isEmpty() || reportNoPrinter(sources, parent))
        return false;
    PrintDestination& destination = PrintDestination::current();
    QPrinter& job = printer();
    // The printer chosen earlier in the run is kept while it is still installed. Otherwise the
    // default takes its place, or the first of the list when no default is set.
    if (!destination.printerNames().contains(job.printerName())) {
        const QString fallback = destination.defaultPrinterName();
        destination.selectPrinter(job, fallback.isEmpty() ? destination.printerNames().constFirst() : fallback);
    }
    if (!destination.askToPrint(job, parent))
        return false;
    return printOn(job, sources, parent);
}

bool PrintService::printDirect(Document* document, const QString& printerName)
{
    // A null or unprintable document gives an empty list here and ends the call without a message.
    const QList<PrintSource> sources = sourcesOf({document});
    if (sources.isEmpty() || reportNoPrinter(sources, nullptr, printerName))
        return false;
    PrintDestination& destination = PrintDestination::current();
    // The given name has passed reportNoPrinter(); an empty one becomes the default printer, then
    // the first installed.
    QString name = printerName.isEmpty() ? destination.defaultPrinterName() : printerName;
    if (name.isEmpty())
        name = destination.printerNames().constFirst();
    // A printer of its own, so the job leaves the dialog's choice alone; the paper is the run's.
    QPrinter job(QPrinter::HighResolution);
    job.setPageLayout(printer().pageLayout());
    job.setCreator(Product::name);
    destination.selectPrinter(job, name);
    return printOn(job, sources, nullptr);
}

void PrintService::preview(const QList<Document*>& documents, QWidget* parent)
{
    const QList<PrintSource> sources = sourcesOf(documents);
    if (sources.isEmpty())
        return;
    QPrintPreviewDialog dialog(&printer(), parent);
    dialog.setWindowTitle(tr("Print Preview - %1").arg(namesOf(sources)));
    // The signal comes again whenever the preview has to be laid out anew, so the pages are
    // painted afresh each time. Capturing `sources` by reference works because exec() returns
    // before the list goes out of scope.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&sources](QPrinter* target) { PrintedPages::print(*target, sources); });
    // The dialog's own Print button would print through a dialog that can write any file;
    // it prints as File > Print does instead.
    for (QAction* action : dialog.findChildren<QAction*>()) {
        // Found by its label, looked up in the dialog class's own translation context so that it
        // also matches when Qt's texts are translated.
        if (action->text() == QPrintPreviewDialog::tr("Print")) {
            // Drops the dialog's own handler before ours is connected; with both in place one
            // click would start two prints. A cancelled or failed print leaves the preview open.
            action->disconnect();
            QObject::connect(action, &QAction::triggered, &dialog, [this, &dialog, documents] {
                if (print(documents, &dialog))
                    dialog.accept();
            });
        }
    }
    sizePreview(dialog, parent);
    dialog.exec();
    lastPreviewSize = dialog.size();
}

void PrintService::setup(QWidget* parent)
{
    // The choices are stored in the run's printer by the dialog, so its result needs no handling.
    QPageSetupDialog dialog(&printer(), parent);
    dialog.setWindowTitle(tr("Print Setup"));
    dialog.exec();
}

bool PrintService::exportPdf(Document* document, QWidget* parent)
{
    const QList<PrintSource> sources = sourcesOf({document});
    if (sources.isEmpty())
        return false;
    // A non-empty list proves the document is not null and has a path. Only the last suffix is
    // replaced: "a.b.mek" suggests "a.b.pdf" in the same directory.
    const QFileInfo source(document->pathName());
    return exportSources(sources, source.absoluteDir().filePath(source.completeBaseName() + QStringLiteral(".pdf")),
                         parent);
}

QString PrintService::askOutputPath(const OutputQuestion& question, QWidget* parent)
{
    // Carried from one round to the next, so after a refusal or a No the dialog opens again at the
    // name just tried.
    QString chosen = question.suggested;
    for (;;) {
        QFileDialog dialog(parent, question.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(question.nameFilter);
        dialog.setDefaultSuffix(question.suffix);
        // Asked below, through the program's own message box.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDirectory(QFileInfo(chosen).absolutePath());
        dialog.selectFile(QFileInfo(chosen).fileName());
        if (FileDialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        chosen = dialog.selectedFiles().constFirst();

        // Judged before asking to replace it: a .mek name, a FIFO, a device or a link to a .mek
        // is refused.
        QString refusal;
        // `target` serves only the two tests below; the caller gets the path as the user chose it.
        const QString target = writableOutputPath(chosen, &refusal);
        if (target.isEmpty()) {
            showError(parent, tr("Unable to write %1: %2").arg(chosen, refusal));
            continue;
        }
        if (QFileInfo::exists(target)) {
            const QMessageBox::StandardButton answer = MessageBoxes::show(
                {parent, tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(chosen).fileName()),
                 question.title, QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning});
            // No means another name, not giving up: only cancelling the dialog ends the loop
            // without a path.
            if (answer != QMessageBox::Yes)
                continue;
        }
        return chosen;
    }
}

void PrintService::showWriteError(QWidget* parent, const QString& path, const QString& reason)
{
    showError(parent, tr("Unable to write %1: %2").arg(path, reason));
}

bool PrintService::exportSources(const QList<PrintSource>& sources, const QString& suggested, QWidget* parent)
{
    const QString chosen =
        askOutputPath({tr("Export as PDF"), tr("PDF files (*.pdf)"), QStringLiteral("pdf"), suggested}, parent);
    if (chosen.isEmpty())
        return false;

    QString reason;
    // Only the layout of the run's printer is used, so export works with no printer installed.
    if (!writePagesPdf(chosen, sources, printer().pageLayout(), &reason)) {
        showWriteError(parent, chosen, reason);
        return false;
    }
    return true;
}

namespace {

// The files of `paths` opened for printing, each once; those that cannot be opened are
// named in one box.
struct OpenedFiles {
    // Owns the variants that `sources` points to. They live on the heap, so the pointers stay good
    // when the struct or the vector moves.
    std::vector<std::unique_ptr<MechVariant>> variants;
    QList<PrintSource> sources;
};

OpenedFiles openFiles(const QStringList& paths, QWidget* parent)
{
    OpenedFiles opened;
    QStringList refused;
    for (const QString& path : paths) {
        auto variant = std::make_unique<MechVariant>();
        if (variant->Open(QFile::encodeName(path).constData()) != 1) {
            refused << QString::fromStdString(unableToOpenMessage(path.toStdString(), variant->m_refusal));
            continue;
        }
        // The pointer is taken before the move, which empties `variant` but leaves the object
        // where it is.
        opened.sources << PrintSource{QFileInfo(path).fileName(), variant.get()};
        opened.variants.push_back(std::move(variant));
    }
    if (!refused.isEmpty())
        showError(parent, refused.join(u'\n'));
    return opened;
}

} // namespace

bool PrintService::printFiles(const QStringList& paths, QWidget* parent)
{
    // Kept in a local until printSources() returns, because the pages are painted from its
    // variants.
    const OpenedFiles opened = openFiles(paths, parent);
    return printSources(opened.sources, parent);
}

bool PrintService::exportPdfFiles(const QStringList& paths, QWidget* parent)
{
    const OpenedFiles opened = openFiles(paths, parent);
    if (opened.sources.isEmpty())
        return false;
    // At least one source was opened, so `paths` has a first entry. Its directory is where the
    // dialog starts.
    const QFileInfo first(paths.constFirst());
    const QString name =
        opened.sources.size() > 1 ? tr("variants.pdf") : first.completeBaseName() + QStringLiteral(".pdf");
    return exportSources(opened.sources, first.absoluteDir().filePath(name), parent);
}
