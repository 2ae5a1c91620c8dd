// What the printing tests share: printers that are PDF files, running a program, reading a
// PDF's pages back with pdfinfo and pdftotext, what the core says a page must hold, and a rig
// that puts the PDF printers and a message recorder in place for each test.
#pragma once

#include "GuiTestSupport.h"

#include "CodePageVariant.h"
#include "StartViewer.h"
#include "ViewerTestMain.h"

#include "CMainFrame.h"
#include "CViewerApp.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "DO_MechDoc.h"
#include "FileText.h"
#include "MdiChildFrame.h"
#include "MechVariant.h"
#include "MultiDocTemplate.h"
#include "PrintService.h"
#include "PrintedPages.h"
#include "RecordSheet.h"
#include "RecordingSurface.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

inline const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

inline QStringList sampleFiles()
{
    QStringList files;
    for (const QString& name : QDir(kSamples).entryList({"*.mek"}, QDir::Files, QDir::Name))
        files << kSamples + '/' + name;
    return files;
}

// Printers that are PDF files: each job aimed at one goes to a file of its own.
class PdfPrinters : public PrintDestination {
public:
    explicit PdfPrinters(const QString& directory, QStringList names = {"Test PDF", "Second PDF"})
        : m_directory(directory), m_names(std::move(names))
    {
    }

    QStringList printerNames() const override { return m_names; }
    QString defaultPrinterName() const override { return m_names.value(0); }
    void selectPrinter(QPrinter& printer, const QString& name) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = QDir(m_directory).filePath(QStringLiteral("job%1.pdf").arg(jobs.size() + 1));
        printer.setOutputFileName(file);
        jobs.append({name, file});
    }
    bool askToPrint(QPrinter&, QWidget*) override
    {
        ++asked;
        return answer;
    }

    struct Job {
        QString printer;
        QString file;
    };
    QList<Job> jobs; // every printer aimed at, in order
    int asked = 0;
    bool answer = true;

private:
    QString m_directory;
    QStringList m_names;
};

// Runs a program to its end; its standard output as bytes.
inline QByteArray run(const QString& program, const QStringList& arguments, int* status = nullptr,
                      QByteArray* errors = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}

inline int pdfPageCount(const QString& path)
{
    const QString info = QString::fromUtf8(run("pdfinfo", {path}));
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A page's text, each line with its runs of white space made one space.
inline QStringList pdfPageLines(const QString& path, int page)
{
    const QString text = QString::fromUtf8(
        run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"}));
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        lines << line.simplified();
    return lines;
}

inline bool anyLineHolds(const QStringList& lines, const QString& text)
{
    for (const QString& line : lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

// The report's lines as the core draws them, tabs made one space.
inline QStringList reportLines(const QString& path)
{
    DO_MechDoc doc;
    if (!doc.OnOpenDocument(path))
        return {};
    RecordingSurface surface;
    doc.DrawReport(surface);
    QStringList lines;
    for (const RecordedLine& line : surface.lines)
        lines << fromFileText(line.text).simplified();
    return lines;
}

// Each location's box as the core's sheet gives it ("CT", "36 | 9", "IS 23", "max 46"),
// spaces dropped.
inline QStringList armourFigures(const QString& path)
{
    DO_MechDoc doc;
    if (!doc.OnOpenDocument(path))
        return {};
    const RecordSheet sheet = buildRecordSheet(*doc.m_pVariant);
    QStringList figures;
    for (int location = 0; location < kLocationCount; ++location) {
        for (const std::string& line : locationBox(sheet, location).lines)
            figures << QString::fromStdString(line).remove(u' ');
    }
    return figures;
}

// The page's text with all white space dropped.
inline QString pageWithoutSpaces(const QString& pdf, int page)
{
    QString text = pdfPageLines(pdf, page).join(QString());
    text.remove(u' ');
    return text;
}

// Where a list of report lines is missing from the PDF's pages: the first line not found.
inline QString firstMissingLine(const QStringList& lines, const QString& pdf, int firstPage, int lastPage)
{
    QStringList text;
    for (int page = firstPage; page <= lastPage; ++page)
        text << pdfPageLines(pdf, page);
    for (const QString& line : lines) {
        if (!anyLineHolds(text, line))
            return line;
    }
    return {};
}

// The longest report a record gives: 32 weapons and 32 bins, no two of one kind.
inline MekBuilder fullLoadout()
{
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 3;
    mek.heatSinks = 10;
    for (int i = 0; i < 32; ++i) {
        mek.weapons.push_back(100 * (i + 34) + 1);
        mek.ammo.push_back(10000 + 100 * (i + 34));
    }
    mek.variantName = "Full loadout";
    return mek;
}

// Types `path` into the file dialog's name field, as a user would.
inline bool typeFileName(QFileDialog* dialog, const QString& path)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return false;
    edit->setText(path);
    return true;
}

// The viewer and, for each test, a fresh directory, the PDF printers and a message recorder.
class PrintTestRig {
public:
    explicit PrintTestRig(CViewerApp& app) : m_app(app) {}

protected:
    void setUpCase()
    {
        m_app.setQuitOnLastWindowClosed(false);
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
    }
    void setUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        auto printers = std::make_unique<PdfPrinters>(m_dir->path());
        m_printers = printers.get();
        PrintDestination::install(std::move(printers));
        m_messages = std::make_unique<MessageRecorder>();
    }
    void tearDown()
    {
        m_app.ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_messages.reset();
        m_printers = nullptr;
        PrintDestination::install(nullptr);
    }

    CMainFrame* start(const QStringList& commandLine) { return startViewer(m_app, commandLine); }
    QList<QMdiSubWindow*> subWindows() const { return m_app.mainFrame()->mdiArea()->subWindowList(); }
    QAction* command(int id) const { return m_app.mainFrame()->commandRouter()->action(id); }

    CViewerApp& m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
    PdfPrinters* m_printers = nullptr; // installed for every test
    std::unique_ptr<MessageRecorder> m_messages;
};
