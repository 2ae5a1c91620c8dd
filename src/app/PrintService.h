// Printing, print preview, page set-up and PDF export of the open documents, and the shell's
// print verbs. One printer set-up lasts for the run: Print Setup's paper and margins are the
// ones Print, Print Preview, Export as PDF and the print verbs use.
#pragma once

#include "PrintedPages.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Document;
class QPrinter;
class QWidget;

// Where printed pages go: the system's printers through Qt Print Support. A test puts a
// destination in place that writes Qt's PDF output, so no test can reach a real printer.
class PrintDestination {
public:
    virtual ~PrintDestination() = default;

    // The installed printers; empty when there is none.
    virtual QStringList printerNames() const;
    virtual QString defaultPrinterName() const;
    // Aims `printer` at the installed printer called `name`.
    virtual void selectPrinter(QPrinter& printer, const QString& name);
    // The print dialog: true when the user chose to print.
    virtual bool askToPrint(QPrinter& printer, QWidget* parent);

    // The destination every print goes to; the system's printers unless one was installed.
    static PrintDestination& current();
    // Installs `destination` (null: the system's printers again) and returns the one before.
    static std::unique_ptr<PrintDestination> install(std::unique_ptr<PrintDestination> destination);
};

class PrintService {
    Q_DECLARE_TR_FUNCTIONS(PrintService)

public:
    PrintService();
    ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    // A document holds something to print: a variant read from its file.
    static bool isPrintable(const Document* document);
    // The printable ones of `documents`, each once, in the order given.
    static QList<PrintSource> sourcesOf(const QList<Document*>& documents);

    // The print dialog on the run's printer, then the documents' pages. With no printer
    // installed the user is told so and nothing is printed. False when nothing printed.
    bool print(const QList<Document*>& documents, QWidget* parent);
    // Qt's preview dialog showing the pages; its Print button prints as print() does.
    void preview(const QList<Document*>& documents, QWidget* parent);
    // The page set-up dialog: paper, orientation and margins for the rest of the run.
    void setup(QWidget* parent);
    // Asks for a .pdf name and writes the document's pages there. False when nothing was
    // written (cancelled or failed; a failure is reported).
    bool exportPdf(Document* document, QWidget* parent);
    // What the shell's print verbs do: prints without a dialog on the named printer, or the
    // default one when `printerName` is empty. Says so when there is no such printer.
    bool printDirect(Document* document, const QString& printerName);

    // Variants that need not be open, as a table of them selects them: Print and Export as
    // PDF of the files in `paths`, in that order (a roster first when there are several).
    // A file that cannot be opened is named in one box and the others are printed.
    bool printFiles(const QStringList& paths, QWidget* parent);
    bool exportPdfFiles(const QStringList& paths, QWidget* parent);

    // The run's printer, made on first use.
    QPrinter& printer();

    // What a Save As question for an output file asks.
    struct OutputQuestion {
        QString title;      // the dialog's and the replace question's caption
        QString nameFilter; // "PDF files (*.pdf)"
        QString suffix;     // added to a name typed without one
        QString suggested;  // the path offered first
    };
    // Asks for a file to write until the user cancels (empty) or picks one that may be
    // written (writableOutputPath) and, when it exists, agrees to replace it.
    static QString askOutputPath(const OutputQuestion& question, QWidget* parent);
    // "Unable to write PATH: REASON" in the program's error box.
    static void showWriteError(QWidget* parent, const QString& path, const QString& reason);

private:
    bool printSources(const QList<PrintSource>& sources, QWidget* parent);
    bool exportSources(const QList<PrintSource>& sources, const QString& suggested, QWidget* parent);
    bool printOn(QPrinter& printer, const QList<PrintSource>& sources, QWidget* parent);
    bool reportNoPrinter(const QList<PrintSource>& sources, QWidget* parent, const QString& printerName = {});

    std::unique_ptr<QPrinter> m_pPrinter;
};
