// Printing, preview, PDF export and Copy through the real commands: menus, toolbar and keys,
// the shell's print verbs and `tallyscope --pdf`. Every print goes through a destination
// that writes Qt's PDF output to files, so no test reaches a real printer; the pages are read
// back with pdfinfo and pdftotext.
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
#include <QScopeGuard>
#include <QScreen>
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

namespace {

// Tests printing from end to end by putting PDF files in the place of printers. The helpers come
// first: a print destination that records each selection, a runner for outside programs, readers
// that turn a PDF page into comparable lines, and functions that work out the expected lines
// straight from a .mek file. A test then starts the viewer or the command-line program, makes it
// print, export or copy, and looks for the expected lines in the result. The destination, the
// message recorder and the directory are renewed round each test, while the one application object
// is shared, so a test that changes its settings has to put them back.
const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

// Sorted by name, so repeated calls give the same order. The PDF test relies on this to match a
// page with its file, and the Copy test to know which file was opened last.
QStringList sampleFiles()
{
    QStringList files;
    for (const QString& name : QDir(kSamples).entryList({"*.mek"}, QDir::Files, QDir::Name))
        files << kSamples + '/' + name;
    return files;
}

// Printers that are PDF files: each job aimed at one goes to a file of its own.
class PdfPrinters : public PrintDestination {
public:
    // An empty list of names plays a system without printers. The two default names let a test
    // tell the default printer from one chosen by name.
    explicit PdfPrinters(const QString& directory, QStringList names = {"Test PDF", "Second PDF"})
        : m_directory(directory), m_names(std::move(names))
    {
    }

    QStringList printerNames() const override { return m_names; }
    // The first name is the default. value(0) gives an empty string when there are no names, where
    // at(0) would be out of range.
    QString defaultPrinterName() const override { return m_names.value(0); }
    // Turns the QPrinter into a PDF writer with a file of its own. The number is taken before the
    // append, so the first job is job1.pdf and the second job2.pdf. The job is recorded at
    // selection, so it is listed even if the dialog is then cancelled and its file is not written.
    void selectPrinter(QPrinter& printer, const QString& name) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = QDir(m_directory).filePath(QStringLiteral("job%1.pdf").arg(jobs.size() + 1));
        printer.setOutputFileName(file);
        jobs.append({name, file});
    }
    // Takes the place of the print dialog and returns at once, without opening a window. The count
    // lets a test check that a print did ask, or that a shell verb did not.
    bool askToPrint(QPrinter&, QWidget*) override
    {
        ++asked;
        return answer;
    }

    // The printer's name as it was asked for and the full path of the PDF meant for it. The path
    // is a plan and no proof: the file is there only after something was printed.
    struct Job {
        QString printer;
        QString file;
    };
    QList<Job> jobs; // every printer aimed at, in order
    int asked = 0;
    // False plays the user's Cancel. A test sets it before it triggers the command.
    bool answer = true;

private:
    QString m_directory;
    QStringList m_names;
};

// Runs a program to its end; its standard output as bytes.
QByteArray run(const QString& program, const QStringList& arguments, int* status = nullptr,
               QByteArray* errors = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // Waits for up to 60 seconds. QProcess takes in both output streams meanwhile, so a program
    // that writes a lot to one of them is not held up by a full pipe.
    process.waitForFinished(60000);
    // A program ended by a signal gives -1, which cannot be mistaken for the exit codes 0, 1 and 2
    // that the tests expect.
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}

// Takes the count from pdfinfo's output, where a line such as "Pages:   3" gives 3. A missing file
// or one that is not a PDF has no such line and gives -1, the value the failure table uses for an
// output that was not written.
int pdfPageCount(const QString& path)
{
    const QString info = QString::fromUtf8(run("pdfinfo", {path}));
    // Multiline mode lets ^ match at the start of each line, as the count is not on pdfinfo's
    // first line. Being static, the expression is built once and used again by later calls.
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A page's text, each line with its runs of white space made one space.
QStringList pdfPageLines(const QString& path, int page)
{
    // The same number as first and last page limits the text to that page, counted from 1. With
    // -layout, items side by side on the paper stay on one line, and the last argument sends the
    // text to standard output.
    const QString text = QString::fromUtf8(
        run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"}));
    QStringList lines;
    // simplified() trims the ends as well, which also removes the form feed that pdftotext puts
    // after a page.
    for (const QString& line : text.split(u'\n'))
        lines << line.simplified();
    return lines;
}

// Looks inside one line at a time, so a text broken over two lines is not found. The match is by
// part, so a file name is found in a line that holds more than the name.
bool anyLineHolds(const QStringList& lines, const QString& text)
{
    for (const QString& line : lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

// The report's lines as the core draws them, tabs made one space.
QStringList reportLines(const QString& path)
{
    // The file is opened again in a document of its own, outside the application's windows, so the
    // expected lines do not depend on the state of the window under test.
    DO_MechDoc doc;
    if (!doc.OnOpenDocument(path))
        return {};
    RecordingSurface surface;
    doc.DrawReport(surface);
    QStringList lines;
    // Brought to the same form as pdfPageLines() gives, one space between words and none at the
    // ends, so that the two can be compared.
    for (const RecordedLine& line : surface.lines)
        lines << fromFileText(line.text).simplified();
    return lines;
}

// Each location's armour as the sheet's diagram prints it, "front | rear", spaces dropped.
QStringList armourFigures(const QString& path)
{
    DO_MechDoc doc;
    if (!doc.OnOpenDocument(path))
        return {};
    QStringList figures;
    // Figures of 47 and 14 become "47|14", which is also what pageWithoutSpaces() makes of "47 |
    // 14" on the sheet.
    for (const MekLocation& location : doc.m_pVariant->m_pRecord->locations)
        figures << QStringLiteral("%1|%2").arg(location.armorA).arg(location.armorB);
    return figures;
}

// The page's text with all white space dropped.
QString pageWithoutSpaces(const QString& pdf, int page)
{
    // The lines are joined with nothing between them, so a label that is split between
    // neighbouring lines can still be found as one word. pdfPageLines() has already turned other
    // white space into plain spaces, so removing those is enough.
    QString text = pdfPageLines(pdf, page).join(QString());
    text.remove(u' ');
    return text;
}

// Where a list of report lines is missing from the PDF's pages: the first line not found.
QString firstMissingLine(const QStringList& lines, const QString& pdf, int firstPage, int lastPage)
{
    // The pages are put together first, so a line may be on whichever page of the range; order and
    // repeats are not checked. An empty result means nothing is missing, which is also the answer
    // for an empty list of lines.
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
MekBuilder fullLoadout()
{
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 3;
    mek.heatSinks = 10;
    // The numbers do not repeat: for i from 0 to 31 the weapons run from 3401 to 6501 and the ammo
    // from 13400 to 16500, both in steps of 100.
    for (int i = 0; i < 32; ++i) {
        mek.weapons.push_back(100 * (i + 34) + 1);
        mek.ammo.push_back(10000 + 100 * (i + 34));
    }
    mek.variantName = "Full loadout";
    return mek;
}

// Types `path` into the file dialog's name field, as a user would.
bool typeFileName(QFileDialog* dialog, const QString& path)
{
    // This is the object name Qt gives the field in its own file dialog. A native dialog has no
    // such child, and the result is then false.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return false;
    edit->setText(path);
    return true;
}

} // namespace

// One object and one application serve the whole run, so what a test leaves in m_app reaches the
// next one. init() and cleanup() run round each test and each table row and renew the rest.
class TestPrint : public QObject {
    Q_OBJECT

public:
    explicit TestPrint(CViewerApp& app) : m_app(app) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void printCommandsFollowTheActiveDocument();
    void printPrintsTheActiveReportOnOnePage();
    void cancelledPrintDialogPrintsNothing();
    void longReportGoesOnOverContinuationPages();
    void printAllPrintsEachDocumentOnceInWindowOrder();
    void previewShowsThePages();
    void previewPrintButtonPrintsAsPrintDoes();
    void printSetupPaperIsThePrintsPaper();
    void printVerbsPrintHiddenAndClose_data();
    void printVerbsPrintHiddenAndClose();
    void printVerbOnAFirstStartAsksNothing();
    void shellPrintOfAnOpenFileKeepsIt();
    void noPrinterSaysSoAndPrintsNothing();
    void noPrinterOnTheSystemEndsThePrintSwitch();
    void exportWritesThePages();
    void exportRefusalsKeepEveryFile_data();
    void exportRefusalsKeepEveryFile();
    void copyPutsReportAndSheetOnTheClipboard();
    void pdfProgramWritesEveryFile();
    void pdfShowsTheNameInTheGamesCodePage();
    void pdfProgramFailures_data();
    void pdfProgramFailures();
    void pdfProgramWritesOnlyARegularFileOrANewName_data();
    void pdfProgramWritesOnlyARegularFileOrANewName();
    void startsWithoutADisplay_data();
    void startsWithoutADisplay();

private:
    CMainFrame* start(const QStringList& commandLine);
    // Sub-windows in the order they were created, which is subWindowList()'s default, so first()
    // stays the oldest window whichever one is active.
    QList<QMdiSubWindow*> children() const { return m_app.mainFrame()->mdiArea()->subWindowList(); }
    // Finds a command by its id through the main frame, so it can be used once the frame exists.
    // Triggering the action takes the same way as the menu item.
    QAction* command(int id) const { return m_app.mainFrame()->commandRouter()->action(id); }

    CViewerApp& m_app;
    // Replaced in init(), which also deletes the previous directory and what a test wrote there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Not owned: the object belongs to PrintDestination once installed. A test that installs
    // another destination must not look here for its jobs.
    PdfPrinters* m_printers = nullptr; // installed for every test
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestPrint::initTestCase()
{
    // The tests close windows again and again in one process, and by default Qt quits when the
    // last one has closed.
    m_app.setQuitOnLastWindowClosed(false);
    // Stops the run at the start, as the page readers would otherwise give empty text and the
    // failures would point at the printing.
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
}

void TestPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    auto printers = std::make_unique<PdfPrinters>(m_dir->path());
    // The plain pointer has to be taken before the move on the next line, after which printers is
    // empty.
    m_printers = printers.get();
    PrintDestination::install(std::move(printers));
    m_messages = std::make_unique<MessageRecorder>();
}

void TestPrint::cleanup()
{
    // The viewer is shut down first, while the recorder and the PDF destination are still in
    // place, so a message or print during the shutdown would still meet them.
    m_app.ExitInstance();
    // No event loop runs here to carry out pending deleteLater() calls, so they are delivered by
    // hand before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_messages.reset();
    // Cleared before the destination is taken out, so the member does not keep the address of an
    // object that may be gone.
    m_printers = nullptr;
    PrintDestination::install(nullptr);
}

CMainFrame* TestPrint::start(const QStringList& commandLine) { return startViewer(m_app, commandLine); }

// Takes the viewer from no window through an empty and a filled document and back, and checks at
// each stop which commands are enabled and which menus are shown. Nothing is printed on the way,
// as the last line confirms.
void TestPrint::printCommandsFollowTheActiveDocument()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    // Nothing open, or an empty document (Ctrl+N's): nothing to print or copy.
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_ALL, ID_FILE_EXPORT_PDF, ID_EDIT_COPY})
        QVERIFY2(!command(id)->isEnabled(), qPrintable(command(id)->text()));
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(children().size(), 1);
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_ALL, ID_FILE_EXPORT_PDF, ID_EDIT_COPY})
        QVERIFY2(!command(id)->isEnabled(), qPrintable(command(id)->text()));
    // The button is looked at apart from its action, since it is the widget that the user sees
    // greyed.
    QVERIFY(!frame->toolBar()->widgetForAction(command(ID_FILE_PRINT))->isEnabled());

    QVERIFY(m_app.OpenDocumentFile(kSamples + "/atl1.mek"));
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_ALL, ID_FILE_EXPORT_PDF, ID_EDIT_COPY})
        QVERIFY2(command(id)->isEnabled(), qPrintable(command(id)->text()));
    QVERIFY(frame->toolBar()->widgetForAction(command(ID_FILE_PRINT))->isEnabled());
    QCOMPARE(command(ID_EDIT_COPY)->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}));

    // The Edit menu is there while the active window has something to copy.
    const auto titles = [frame] {
        QStringList all;
        for (QAction* action : frame->menuBar()->actions())
            all << action->text();
        return all;
    };
    const QStringList withEdit{"&File", "&Edit", "&View", "&Window", "&Help"};
    const QStringList withoutEdit{"&File", "&View", "&Window", "&Help"};
    QCOMPARE(titles(), withEdit);
    // children() starts with the window made by Ctrl+N, the empty one, so this switches from a
    // document with content to one without.
    static_cast<MdiChildFrame*>(children().first())->activateFrame();
    QCOMPARE(titles(), withoutEdit);
    // A file dropped on the empty window's report gives it something to copy.
    auto* emptyView = children().first()->widget();
    QVERIFY(dropFiles(emptyView, {kSamples + "/awe1.mek"}));
    QCOMPARE(titles(), withEdit);
    QVERIFY(command(ID_EDIT_COPY)->isEnabled());

    m_app.CloseAllDocuments();
    // The windows may go only when events are processed, so the check is repeated for a while
    // before it fails.
    QTRY_VERIFY(children().isEmpty());
    QCOMPARE(titles(), (QStringList{"&File", "&View", "&Help"}));
    QVERIFY(!command(ID_FILE_PRINT)->isEnabled());
    QVERIFY(!command(ID_EDIT_COPY)->isEnabled());
    QVERIFY(m_printers->jobs.isEmpty());
}

void TestPrint::printPrintsTheActiveReportOnOnePage()
{
    const QString path = kSamples + "/atl1.mek";
    CMainFrame* frame = start({path});
    QVERIFY(frame);

    // The key, the toolbar button and the menu item are one command.
    QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_printers->asked, 1);
    QCOMPARE(m_printers->jobs.size(), 1);
    // Takes the widget the toolbar made for the Print action, so the click goes the way a user's
    // does and not through trigger().
    auto* button = qobject_cast<QToolButton*>(frame->toolBar()->widgetForAction(command(ID_FILE_PRINT)));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_printers->asked, 2);
    QCOMPARE(m_printers->jobs.size(), 2);
    QVERIFY(m_messages->messages.isEmpty());

    // The first job came from the key and is checked in full; for the button's job the page count
    // is enough.
    const QString pdf = m_printers->jobs.first().file;
    QCOMPARE(pdfPageCount(pdf), 1);
    QCOMPARE(pdfPageCount(m_printers->jobs.last().file), 1);
    const QStringList page = pdfPageLines(pdf, 1);
    QVERIFY(anyLineHolds(page, "atl1.mek"));
    QVERIFY(anyLineHolds(page, "Page 1 of 1 Tallyscope"));
    QCOMPARE(firstMissingLine(reportLines(path), pdf, 1, 1), QString());
    for (const QString& armour : armourFigures(path))
        QVERIFY2(pageWithoutSpaces(pdf, 1).contains(armour), qPrintable(armour));
}

void TestPrint::cancelledPrintDialogPrintsNothing()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    // The destination now answers the print question with Cancel. A job is recorded all the same,
    // since the printer is selected before the question, so the file has to be checked and not the
    // list.
    m_printers->answer = false;
    command(ID_FILE_PRINT)->trigger();
    QCOMPARE(m_printers->asked, 1);
    QVERIFY(!QFileInfo::exists(m_printers->jobs.first().file));
}

void TestPrint::longReportGoesOnOverContinuationPages()
{
    QTemporaryDir dir;
    const QString path = writeMek(dir, "atl9.mek", fullLoadout());
    QVERIFY(start({path}));
    command(ID_FILE_PRINT)->trigger();

    const QString pdf = m_printers->jobs.first().file;
    const int pages = pdfPageCount(pdf);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    // The lines may be spread over the whole PDF, so the range runs from the first page to the
    // last.
    QCOMPARE(firstMissingLine(reportLines(path), pdf, 1, pages), QString());
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 2), "atl9.mek (continued)"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, pages), QStringLiteral("Page %1 of %1").arg(pages)));
    // The sheet once, where it fits.
    int sheets = 0;
    // Counts the slot table's heading over the pages: 0 would mean that the sheet was dropped, 2
    // that it was repeated on a continuation page.
    for (int page = 1; page <= pages; ++page)
        sheets += pageWithoutSpaces(pdf, page).count("Criticalslots");
    QCOMPARE(sheets, 1);

    // Each page's report lines end above its foot, on the paper printed on.
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    QPdfWriter writer(&sink);
    // Uses the paper and margins of the application's printer, since these decide how many lines
    // fit and so whether the page count can agree with the PDF's.
    writer.setPageLayout(m_app.printing().printer().pageLayout());
    // PrintedPages measures through an active painter. Sink, writer and painter are declared in
    // this order so that they are destroyed in reverse, also when a failed check returns early.
    QPainter painter(&writer);
    MechVariant variant;
    QCOMPARE(variant.Load(QFile::encodeName(path).constData()), 1);
    const PrintedPages laidOut(painter, {PrintSource{"atl9.mek", &variant}});
    QCOMPARE(laidOut.pageCount(), pages);
    // Dots per layout unit. At QPdfWriter's default of 1200 dots an inch, a printable height of
    // 12000 dots is 10 * kUnitsPerInch units.
    const double scale = double(writer.logicalDpiY()) / PrintedPages::kUnitsPerInch;
    // The conversion to int rounds down, which places the foot a fraction of a unit too high at
    // most and so makes the check stricter.
    const int footerTop = int(writer.height() / scale) - PrintedPages::kFooterHeight;
    for (const PrintedPages::Page& page : laidOut.pages())
        QVERIFY2(PrintedPages::kHeaderHeight + page.reportRect.bottom() < footerTop,
                 qPrintable(QStringLiteral("page %1: %2 lines to %3, the foot at %4")
                                .arg(page.number)
                                .arg(page.lineCount)
                                .arg(PrintedPages::kHeaderHeight + page.reportRect.bottom())
                                .arg(footerTop)));
    painter.end();
}

void TestPrint::printAllPrintsEachDocumentOnceInWindowOrder()
{
    CMainFrame* frame = start({kSamples + "/awe1.mek", kSamples + "/atl1.mek"});
    QVERIFY(frame);
    // A second window on the first document, and an empty document: neither prints again.
    children().first()->setFocus();
    // Window > New Window copies the active window, and atl1.mek was opened last, so awe1.mek has
    // to be activated first.
    static_cast<MdiChildFrame*>(children().first())->activateFrame();
    command(ID_WINDOW_NEW)->trigger();
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(children().size(), 4);

    command(ID_FILE_PRINT_ALL)->trigger();
    QCOMPARE(m_printers->jobs.size(), 1);
    const QString pdf = m_printers->jobs.first().file;
    // Four windows give two pages: the second view of awe1.mek adds none, nor does the empty
    // document. awe1.mek comes first, as its window does.
    QCOMPARE(pdfPageCount(pdf), 2);
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 1), "awe1.mek"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 1), "Page 1 of 2"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 2), "atl1.mek"));
    QCOMPARE(firstMissingLine(reportLines(kSamples + "/atl1.mek"), pdf, 2, 2), QString());
}

void TestPrint::previewShowsThePages()
{
    QTemporaryDir dir;
    const QString path = writeMek(dir, "atl9.mek", fullLoadout());
    QVERIFY(start({path}));
    int shownPages = -1;
    QString title;
    QRect shownAt;
    QRect available;
    // Has to be set up before the command, which does not return until the preview has been
    // closed. The handler therefore copies what it needs out of the dialog and then closes it.
    const auto closer = whenModalShows([&](QWidget* modal) {
        title = modal->windowTitle();
        shownAt = modal->frameGeometry();
        available = modal->screen()->availableGeometry();
        if (auto* preview = modal->findChild<QPrintPreviewWidget*>())
            shownPages = preview->pageCount();
        modal->close();
    });
    command(ID_FILE_PRINT_PREVIEW)->trigger();
    QCOMPARE(title, QStringLiteral("Print Preview - atl9.mek"));
    QVERIFY(m_printers->jobs.isEmpty());
    // Large enough to read a page (at least 1000 by 800, or nearly all of a smaller screen),
    // and all of it on the screen.
    QVERIFY2(shownAt.width() >= qMin(1000, available.width() * 9 / 10)
                 && shownAt.height() >= qMin(800, available.height() * 9 / 10),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(shownAt.width())
                            .arg(shownAt.height())
                            .arg(available.width())
                            .arg(available.height())));
    QVERIFY(available.contains(shownAt));

    // The same pages as printing gives.
    command(ID_FILE_PRINT)->trigger();
    QCOMPARE(shownPages, pdfPageCount(m_printers->jobs.last().file));
    // Rules out that both counts are -1, which they would be if the preview widget and the printed
    // file were missing, and makes sure the comparison covers continuation pages.
    QVERIFY(shownPages >= 2);
}

void TestPrint::previewPrintButtonPrintsAsPrintDoes()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    bool closed = false;
    const auto printer = whenModalShows([&](QWidget* modal) {
        QAction* print = nullptr;
        for (QAction* action : modal->findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("Print"))
                print = action;
        }
        // Closes the dialog if its Print action cannot be found, so that the test fails on the
        // counts below and does not hang in the dialog.
        if (!print) {
            modal->close();
            return;
        }
        print->trigger();
        // Read straight after the print and before the fallback close, so a preview that stays
        // open is noticed.
        closed = !modal->isVisible();
        if (!closed)
            modal->close();
    });
    command(ID_FILE_PRINT_PREVIEW)->trigger();
    // Through the program's own print: its destination, its dialog, and the preview closes.
    QCOMPARE(m_printers->asked, 1);
    QCOMPARE(m_printers->jobs.size(), 1);
    QCOMPARE(firstMissingLine(reportLines(kSamples + "/atl1.mek"), m_printers->jobs.first().file, 1, 1), QString());
    QVERIFY(closed);
}

void TestPrint::printSetupPaperIsThePrintsPaper()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    QString chosen;
    const auto setup = whenModalShows([&](QWidget* modal) {
        // The dialog's boxes are searched by their entries, so the test does not depend on an
        // object name or a position. chosen stays empty if none of them offers Letter.
        for (QComboBox* combo : modal->findChildren<QComboBox*>()) {
            const int letter = combo->findText(QStringLiteral("Letter"), Qt::MatchStartsWith);
            if (letter >= 0) {
                combo->setCurrentIndex(letter);
                chosen = combo->currentText();
            }
        }
        static_cast<QDialog*>(modal)->accept();
    });
    command(ID_FILE_PRINT_SETUP)->trigger();
    QVERIFY2(!chosen.isEmpty(), "the set-up dialog offers Letter");

    command(ID_FILE_PRINT)->trigger();
    const QString info = QString::fromUtf8(run("pdfinfo", {m_printers->jobs.last().file}));
    // pdfinfo gives sizes in points of 1/72 inch: 8.5 * 72 = 612 and 11 * 72 = 792.
    QVERIFY2(info.contains("612 x 792 pts (letter)"), qPrintable(info));
}

// The first switch takes just the file; the second takes file, printer, driver and port. The
// printer's name is the part that the test follows to the recorded job.
void TestPrint::printVerbsPrintHiddenAndClose_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printer");
    const QString atl1 = kSamples + "/atl1.mek";
    QTest::newRow("p: the default printer") << QStringList{"-p", atl1} << "Test PDF";
    QTest::newRow("pt: the named printer") << QStringList{"-pt", atl1, "Second PDF", "drv", "LPT1"} << "Second PDF";
}

void TestPrint::printVerbsPrintHiddenAndClose()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printer);
    // InitInstance() is called with the switch itself. The printing is done when it returns, so
    // the job can be checked at once, and hasEnded() tells that the viewer will not go on running.
    QVERIFY(m_app.InitInstance(arguments));
    QVERIFY(m_app.hasEnded());
    QVERIFY(!m_app.mainFrame()->isVisible());
    QCOMPARE(m_printers->asked, 0);
    QCOMPARE(m_printers->jobs.size(), 1);
    QCOMPARE(m_printers->jobs.first().printer, printer);
    QCOMPARE(firstMissingLine(reportLines(kSamples + "/atl1.mek"), m_printers->jobs.first().file, 1, 1), QString());
    // Opened for the print only, so closed again.
    QVERIFY(m_app.docTemplate()->documents().isEmpty());
    QVERIFY(m_messages->messages.isEmpty());
}

void TestPrint::printVerbOnAFirstStartAsksNothing()
{
    // No directory chosen yet: a normal start would ask for one before showing anything.
    m_app.settings().removeAll();
    int asked = 0;
    // Takes the place of the question for a directory and counts how often it is put. The empty
    // string it returns is the answer of a user who chose nothing.
    m_app.options().pickTreeFile = [&asked](QWidget*, const QString&, const QString&) {
        ++asked;
        return QString();
    };
    // The application is shared with the later tests, so the settings and the hook are restored on
    // each way out, a failed check included. The guard is declared after asked, so the hook that
    // refers to asked is removed while asked still exists.
    const auto restore = qScopeGuard([this] {
        m_app.options().pickTreeFile = {};
        m_app.settings().setCurMekDir(kSamples + '/');
    });
    QVERIFY(m_app.InitInstance({"-p", kSamples + "/atl1.mek"}));
    QVERIFY(m_app.hasEnded());
    QCOMPARE(asked, 0);
    QCOMPARE(m_printers->jobs.size(), 1);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestPrint::shellPrintOfAnOpenFileKeepsIt()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    // The first request names a file that is open in a window, the second one that is not. That
    // difference is what the document count below is about.
    m_app.OnShellCommand({DdeCommand::Print, kSamples + "/atl1.mek", {}, {}, {}});
    m_app.OnShellCommand({DdeCommand::PrintTo, kSamples + "/awe1.mek", "Second PDF", "drv", "port"});
    QCOMPARE(m_printers->jobs.size(), 2);
    QCOMPARE(m_printers->jobs.at(1).printer, QStringLiteral("Second PDF"));
    QVERIFY(anyLineHolds(pdfPageLines(m_printers->jobs.at(1).file, 1), "awe1.mek"));
    // The file that was open stays open; the one opened for printing is closed.
    QCOMPARE(m_app.docTemplate()->documents().size(), 1);
    QCOMPARE(m_app.docTemplate()->documents().first()->pathName(), kSamples + "/atl1.mek");
    // The shell's verbs print without putting the print question.
    QCOMPARE(m_printers->asked, 0);
}

void TestPrint::noPrinterSaysSoAndPrintsNothing()
{
    // Replaces the destination from init() with one that has no printers. m_printers does not
    // follow, so the test goes by the messages and the files in the directory.
    PrintDestination::install(std::make_unique<PdfPrinters>(m_dir->path(), QStringList{}));
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    const QString noPrinter = QStringLiteral("No printer is installed, so atl1.mek was not printed. File > Export as "
                                             "PDF... writes the pages to a file instead.");

    QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_messages->texts(), QStringList{noPrinter});
    QCOMPARE(m_messages->messages.first().caption, QStringLiteral("Tallyscope error"));
    // Print All: one box that names every document.
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/tbr1.mek"));
    command(ID_FILE_PRINT_ALL)->trigger();
    QCOMPARE(m_messages->texts().size(), 2);
    QCOMPARE(m_messages->texts().constLast(), QStringLiteral("No printer is installed, so atl1.mek, tbr1.mek were not "
                                                             "printed. File > Export as PDF... writes the pages to a "
                                                             "file instead."));
    // Back to one document, so that the same count after the shell's verb shows that awe1.mek was
    // closed again.
    command(ID_FILE_CLOSE)->trigger();
    QTRY_COMPARE(m_app.docTemplate()->documents().size(), 1);

    // The shell's verbs say the same and leave no document behind.
    m_app.OnShellCommand({DdeCommand::Print, kSamples + "/awe1.mek", {}, {}, {}});
    QCOMPARE(m_messages->texts().constLast(), QString(noPrinter).replace("atl1.mek", "awe1.mek"));
    QCOMPARE(m_app.docTemplate()->documents().size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());

    // A printer that is not there, by name.
    PrintDestination::install(std::make_unique<PdfPrinters>(m_dir->path()));
    // The printer is looked up by name among the two defaults and not found. The message names it,
    // and no PDF appears, so the default printer was not used in its place.
    m_app.OnShellCommand({DdeCommand::PrintTo, kSamples + "/awe1.mek", "Gone", "drv", "port"});
    QCOMPARE(m_messages->texts().constLast(),
             QStringLiteral("The printer \"Gone\" is not installed, so awe1.mek was not printed."));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestPrint::noPrinterOnTheSystemEndsThePrintSwitch()
{
    // The system's own printers, through a print server that is not there.
    PrintDestination::install(nullptr);
    // With nothing installed, current() stands for the system's own printers. If the machine has
    // some, the test ends here, before a job could reach them.
    if (!PrintDestination::current().printerNames().isEmpty())
        QSKIP("this machine has printers installed; the test never prints on a real one");
    QElapsedTimer clock;
    clock.start();
    // Here InitInstance() returns false, while a print that worked returns true. There must be one
    // message and no window or document left.
    QVERIFY(!m_app.InitInstance({"-p", kSamples + "/atl1.mek"}));
    QVERIFY(!m_app.mainFrame()->isVisible());
    QCOMPARE(m_messages->messages.size(), 1);
    QVERIFY(m_messages->texts().first().startsWith("No printer is installed, so atl1.mek was not printed."));
    QVERIFY(m_app.docTemplate()->documents().isEmpty());
    // The time is written to the log and not checked, so a slow machine does not fail the test.
    qInfo("the print switch with no printer took %lld ms", clock.elapsed());
}

void TestPrint::exportWritesThePages()
{
    QVERIFY(start({kSamples + "/tbr1.mek"}));
    const QString target = m_dir->filePath("tbr1.pdf");
    QString offeredName;
    QStringList filters;
    const auto answer = whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // Read before a name is typed, so this is the name the program suggests. value(0) also
        // copes with an empty selection.
        offeredName = dialog->selectedFiles().value(0);
        filters = dialog->nameFilters();
        // Typed without its suffix, which the dialog adds.
        QVERIFY(typeFileName(dialog, m_dir->filePath("tbr1")));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. As it is
        // virtual, the file dialog's own version still runs, and that one deals with the suffix.
        static_cast<QDialog*>(dialog)->accept();
    });
    command(ID_FILE_EXPORT_PDF)->trigger();
    QCOMPARE(QFileInfo(offeredName).fileName(), QStringLiteral("tbr1.pdf"));
    QCOMPARE(filters, QStringList{"PDF files (*.pdf)"});
    QVERIFY(m_messages->messages.isEmpty());
    // The name typed was tbr1, so a PDF found at tbr1.pdf also shows that the suffix was added.
    QCOMPARE(pdfPageCount(target), 1);
    QCOMPARE(firstMissingLine(reportLines(kSamples + "/tbr1.mek"), target, 1, 1), QString());
    // Nothing but the PDF: no temporary file left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"tbr1.pdf"});
    QVERIFY(m_printers->jobs.isEmpty());
}

void TestPrint::exportRefusalsKeepEveryFile_data()
{
    QTest::addColumn<QString>("name");    // relative to the test directory; empty: cancel
    QTest::addColumn<int>("answer");      // to the question whether to replace
    QTest::addColumn<QString>("message"); // the first message shown; %1 the full path
    QTest::addColumn<bool>("written");

    // An empty name makes the test reject the first dialog. An empty message means that no box may
    // appear at all.
    QTest::newRow("cancel") << QString() << int(QMessageBox::Yes) << QString() << false;
    QTest::newRow("a directory under a regular file")
        << "plain.txt/atl1.pdf" << int(QMessageBox::Yes) << "Unable to write %1: " << false;
    QTest::newRow("a .mek name") << "old.mek" << int(QMessageBox::Yes)
                                 << "Tallyscope never writes a .mek file. Choose a name ending in .pdf." << false;
    // Differs from the row above in letter case alone, so the suffix has to be compared without
    // regard to case.
    QTest::newRow("an upper-case .MEK name")
        << "old.MEK" << int(QMessageBox::Yes) << "Tallyscope never writes a .mek file. Choose a name ending in .pdf."
        << false;
    // The name ends in .pdf, but the file behind it is old.mek, so looking at the name is not
    // enough and the link has to be followed.
    QTest::newRow("a .pdf name that links to a .mek")
        << "linked.pdf" << int(QMessageBox::Yes) << "Unable to write %1: Tallyscope never writes a .mek file" << false;
    QTest::newRow("a FIFO") << "pipe.pdf" << int(QMessageBox::Yes)
                            << "Unable to write %1: it is a named pipe (FIFO), not a regular file" << false;
    QTest::newRow("an existing file, not replaced")
        << "old.pdf" << int(QMessageBox::No) << "old.pdf already exists.\nDo you want to replace it?" << false;
    QTest::newRow("an existing file, replaced")
        << "old.pdf" << int(QMessageBox::Yes) << "old.pdf already exists.\nDo you want to replace it?" << true;
}

// Tries to export over or beside existing files and then checks that these are as they were. It
// uses a directory of its own, which starts with four files, a link to one of them and a FIFO.
void TestPrint::exportRefusalsKeepEveryFile()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, written);

    QTemporaryDir dir;
    // Each file holds its own name, so no two have the same content. old.mek and old.MEK are
    // separate files only where the file system tells upper from lower case.
    for (const QString existing : {"plain.txt", "old.pdf", "old.mek", "old.MEK"}) {
        QFile file(dir.filePath(existing));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept " + existing.toUtf8());
    }
    QVERIFY(QFile::link(dir.filePath("old.mek"), dir.filePath("linked.pdf")));
    // Not among the files listed (nor read: opening a FIFO waits for a writer).
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.pdf")).constData(), 0600), 0);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    // One stamp for each name in before, at the same index, which the comparison loop at the end
    // relies on. The link counts as a file here, because its target is one.
    QList<FileStamp> stamps;
    for (const QString& file : before)
        stamps << FileStamp::of(dir.filePath(file));

    QVERIFY(start({kSamples + "/atl1.mek"}));
    // The old recorder has to go first: with a plain assignment the new one would be built while
    // the old one still stood, and the old one would be taken down last.
    m_messages.reset();
    m_messages = std::make_unique<MessageRecorder>(QMessageBox::StandardButton(answer));
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    // A refusal brings the dialog back; the second time round it is cancelled.
    int dialogs = 0;
    // The command below does not return while a dialog is open, so the answers come from a timer
    // that the dialogs' own event loops keep running.
    QTimer answering;
    answering.setInterval(10);
    connect(&answering, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // A modal window that is not a file dialog is closed, so that an unexpected box cannot
        // hold up the test.
        if (!dialog) {
            if (modal)
                modal->close();
            return;
        }
        ++dialogs;
        // Types the name once. When a refusal brings the dialog back, dialogs is 2 and the dialog
        // is rejected, which ends the command.
        if (dialogs == 1 && !path.isEmpty()) {
            QVERIFY(typeFileName(dialog, path));
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
    });
    answering.start();
    command(ID_FILE_EXPORT_PDF)->trigger();

    const QStringList texts = m_messages->texts();
    if (message.isEmpty()) {
        QVERIFY(texts.isEmpty());
    } else {
        QVERIFY(!texts.isEmpty());
        // The message is compared by its beginning, so a row can leave out the system's reason
        // after "Unable to write".
        QVERIFY2(texts.first().startsWith(QString(message).replace("%1", path)), qPrintable(texts.first()));
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        // The one file that a row may change is the one it agreed to replace; the others must keep
        // their stamps even then.
        if (written && before[i] == name)
            continue;
        QCOMPARE(FileStamp::of(dir.filePath(before[i])), stamps[i]);
    }
    // The list of names must be the same in the replaced case too, since old.pdf was there before.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    struct stat pipe {};
    QCOMPARE(::lstat(QFile::encodeName(dir.filePath("pipe.pdf")).constData(), &pipe), 0);
    // The FIFO is missing from the list above, so its survival is checked by type.
    QVERIFY(S_ISFIFO(pipe.st_mode));
    if (written)
        QCOMPARE(pdfPageCount(path), 1);
}

// Checks both forms that Copy puts on the clipboard: the plain text against the report program's
// output, and the HTML by parsing it. The files are opened one after the other without closing, so
// the active window changes with each.
void TestPrint::copyPutsReportAndSheetOnTheClipboard()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString codePageFile = writeMek(*m_dir, QStringLiteral("atl9.mek"), codepage::variant());
    // The file with code page characters goes first and the samples follow, which makes the last
    // sample the active document after the loop.
    for (const QString& path : QStringList{codePageFile} + sampleFiles()) {
        QVERIFY(m_app.OpenDocumentFile(path));
        clipboard->clear();
        // Both keys copy; the second one's result is checked.
        QTest::keyClick(frame, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!clipboard->text().isEmpty());
        // Emptied again, so that what is compared below can come from Ctrl+Insert alone.
        clipboard->clear();
        QTest::keyClick(frame, Qt::Key_Insert, Qt::ControlModifier);

        int status = -1;
        const QByteArray report = run(QStringLiteral(TALLYSCOPE_REPORT_PROGRAM), {path}, &status);
        QCOMPARE(status, 0);
        const QByteArray sheet = run(QStringLiteral(TALLYSCOPE_REPORT_PROGRAM), {"--sheet", path}, &status);
        QCOMPARE(status, 0);
        // The text must equal the report, one newline and the sheet, byte for byte after decoding
        // as UTF-8. The command-line program is thus the measure for Copy.
        QCOMPARE(clipboard->text(), QString::fromUtf8(report + '\n' + sheet));
        if (path == codePageFile) {
            QVERIFY(clipboard->text().contains(QString::fromStdString(codepage::kTerminalName + " (50 TONS):")));
            QVERIFY(clipboard->mimeData()->html().contains(QString::fromStdString(codepage::kName + " - atl9.mek")));
        }

        // The rich flavour parses, and its table holds every slot as the sheet names it.
        const QMimeData* mime = clipboard->mimeData();
        QVERIFY(mime->hasHtml());
        // An XML reader is strict: an unclosed tag or an unescaped & in the HTML shows up as an
        // error after the loop.
        QXmlStreamReader html(mime->html());
        QStringList cells;
        int tables = 0;
        int pres = 0;
        while (!html.atEnd()) {
            html.readNext();
            // readElementText() moves on to the cell's end tag and by default raises an error on a
            // nested element, so a cell has to hold plain text.
            if (html.isStartElement() && html.name() == u"td")
                cells << html.readElementText();
            else if (html.isStartElement() && html.name() == u"table")
                ++tables;
            else if (html.isStartElement() && html.name() == u"pre")
                ++pres;
        }
        QVERIFY2(!html.hasError(), qPrintable(path + ": " + html.errorString()));
        QCOMPARE(tables, 1);
        QCOMPARE(pres, 1);
        // Three rows of figures and at least the head's six slots, eight locations each.
        QVERIFY(cells.size() >= 8 * (3 + 6));
        QVERIFY(cells.size() % 8 == 0);
    }
    // Copy is the active window's: the last sample's.
    QCOMPARE(m_app.mainFrame()->activeDocument()->pathName(), sampleFiles().constLast());

    // A title with the characters HTML reserves comes out as it is shown.
    const QString marked = m_dir->filePath("A&B <x>.mek");
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", marked));
    QVERIFY(m_app.OpenDocumentFile(marked));
    QTest::keyClick(frame, Qt::Key_C, Qt::ControlModifier);
    QXmlStreamReader html(clipboard->mimeData()->html());
    QString heading;
    while (!html.atEnd()) {
        html.readNext();
        if (html.isStartElement() && html.name() == u"h3")
            heading = html.readElementText();
    }
    QVERIFY2(!html.hasError(), qPrintable(html.errorString()));
    QCOMPARE(heading, QStringLiteral("Atlas AS7-D - A&B <x>.mek"));
}

void TestPrint::pdfProgramWritesEveryFile()
{
    const QString out = m_dir->filePath("all.pdf");
    const QStringList files = sampleFiles();
    int status = -1;
    run(QStringLiteral(TALLYSCOPE_PROGRAM), QStringList{"--pdf", out} + files, &status);
    QCOMPARE(status, 0);
    QCOMPARE(pdfPageCount(out), int(files.size()));
    // One page a file, counted from 1, so page 1 belongs to files[0] and the foot gives the number
    // of files as the total.
    for (int page = 1; page <= files.size(); ++page) {
        const QString file = files[page - 1];
        QVERIFY(anyLineHolds(pdfPageLines(out, page), QFileInfo(file).fileName()));
        QVERIFY(anyLineHolds(pdfPageLines(out, page), QStringLiteral("Page %1 of %2").arg(page).arg(files.size())));
        // The range is a single page, so a report that ran on to the next one would be caught
        // here.
        QCOMPARE(firstMissingLine(reportLines(file), out, page, page), QString());
        // The record sheet on the same page: every location's armour, and the slot table.
        const QString text = pageWithoutSpaces(out, page);
        for (const QString& armour : armourFigures(file))
            QVERIFY2(text.contains(armour), qPrintable(file + ": " + armour));
        QVERIFY(text.contains("Criticalslots"));
    }
}

void TestPrint::pdfShowsTheNameInTheGamesCodePage()
{
    const QString file = writeMek(*m_dir, QStringLiteral("atl9.mek"), codepage::variant());
    const QString out = m_dir->filePath("name.pdf");
    int status = -1;
    run(QStringLiteral(TALLYSCOPE_PROGRAM), {"--pdf", out, file}, &status);
    QCOMPARE(status, 0);
    // Text extraction gives no character for the five bytes the code page leaves unassigned.
    const QString name = QString::fromStdString(codepage::kShownName).remove(u' ');
    const QString text = pageWithoutSpaces(out, 1);
    // The report prints the name, a space and "(50 TONS):". With the spaces dropped on both sides,
    // line breaks and gaps in the extracted text do not matter.
    QVERIFY2(text.contains(name + QStringLiteral("(50TONS):")), qPrintable(text));
}

// Status 2 is for a command line that is refused as a whole, 1 for a run in which a file could not
// be read or written. A run can end with 1 and still leave a PDF, as the first row shows.
void TestPrint::pdfProgramFailures_data()
{
    QTest::addColumn<QStringList>("arguments"); // %1 the output, %2 a missing .mek
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("pages"); // in the output; -1 none written
    QTest::addColumn<QString>("error");

    const QString atl1 = kSamples + "/atl1.mek";
    QTest::newRow("a missing file: the rest written")
        << QStringList{"--pdf", "%1", "%2", atl1} << 1 << 1 << "Unable to open %2: no such file\n";
    QTest::newRow("no file opened: nothing written")
        << QStringList{"--pdf", "%1", "%2"} << 1 << -1 << "Unable to open %2: no such file\n";
    QTest::newRow("no file given") << QStringList{"--pdf", "%1"} << 2 << -1 << "tallyscope: no .mek file given";
    QTest::newRow("no output given") << QStringList{"--pdf"} << 2 << -1 << "tallyscope: '--pdf' needs";
    // The marker becomes the path of out.pdf, so the name asked for is out.pdf.mek.
    QTest::newRow("a .mek output") << QStringList{"--pdf", "%1.mek", atl1} << 2 << -1 << "tallyscope: will not write";
    QTest::newRow("a switch among the files") << QStringList{"--pdf", "%1", atl1, "--sheet"} << 2 << -1
                                              << "tallyscope: unknown switch '--sheet' among the files";
    QTest::newRow("after --, a file") << QStringList{"--pdf", "%1", "--", "-x.mek", atl1} << 1 << 1
                                      << "Unable to open -x.mek: no such file\n";
    QTest::newRow("- alone is a file, not a switch")
        << QStringList{"--pdf", "%1", "-"} << 1 << -1 << "Unable to open -: not a .mek file\n";
    // %3 is the regular file plain.txt, so a path below it cannot be created.
    QTest::newRow("an output under a regular file")
        << QStringList{"--pdf", "%3/out.pdf", atl1} << 1 << -1 << "Unable to write %3/out.pdf: ";
}

void TestPrint::pdfProgramFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(int, pages);
    QFETCH(QString, error);

    const QString out = m_dir->filePath("out.pdf");
    const QString missing = m_dir->filePath("gone.mek");
    const QString plain = m_dir->filePath("plain.txt");
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Works on the fetched copy of the row. An argument without a marker passes through unchanged.
    for (QString& argument : arguments)
        argument.replace("%1", out).replace("%2", missing).replace("%3", plain);

    int exitStatus = -1;
    QByteArray errors;
    run(QStringLiteral(TALLYSCOPE_PROGRAM), arguments, &exitStatus, &errors);
    QCOMPARE(exitStatus, status);
    // The rows' error texts use the markers for the missing file and the plain file, so these are
    // the two that are filled in.
    QVERIFY2(QString::fromLocal8Bit(errors).contains(QString(error).replace("%2", missing).replace("%3", plain)),
             errors.constData());
    QCOMPARE(pdfPageCount(out), pages);
    QCOMPARE(QFileInfo::exists(out + ".mek"), false);
    // Only what was there and the finished PDF, never a temporary file.
    QStringList expected{"plain.txt"};
    // The listing is sorted by name, hence out.pdf in front of plain.txt.
    if (pages > 0)
        expected.prepend("out.pdf");
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), expected);
}

void TestPrint::pdfProgramWritesOnlyARegularFileOrANewName_data()
{
    // Each row lays out the test directory, then runs `tallyscope --pdf out.pdf atl1.mek`.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error"); // empty: none, and the PDF is where `written` says
    QTest::addColumn<QString>("written");

    QTest::newRow("a FIFO is refused, not replaced")
        << "fifo" << 1 << "Unable to write %1: it is a named pipe (FIFO), not a regular file" << QString();
    QTest::newRow("a socket is refused") << "socket" << 1 << "Unable to write %1: it is a socket, not a regular file"
                                         << QString();
    QTest::newRow("a directory is refused") << "directory" << 1 << "Unable to write %1: it is a directory" << QString();
    QTest::newRow("two links on to a .mek that is not there: refused, nothing made")
        << "two hops to a new .mek" << 1 << "Unable to write %1: Tallyscope never writes a .mek file" << QString();
    QTest::newRow("a loop of links is refused")
        << "loop" << 1 << "Unable to write %1: it is a chain of more than 40 links, or a loop" << QString();
    QTest::newRow("two links on to a new .pdf: written there, the links kept")
        << "two hops to a new pdf" << 0 << QString() << "sub/final.pdf";
    QTest::newRow("a link to a regular file: written there") << "link to a pdf" << 0 << QString() << "old.pdf";
}

// Sets something up at out.pdf, runs the program on that name and checks that the directory entry
// is still the same one. Where the write is allowed, the PDF must be at the end of the links.
void TestPrint::pdfProgramWritesOnlyARegularFileOrANewName()
{
    QFETCH(QString, layout);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(QString, written);

    QDir dir(m_dir->path());
    const QString out = dir.filePath("out.pdf");
    const QByteArray outBytes = QFile::encodeName(out);
    // The link's text as given: relative targets are the links' own directory's.
    const auto link = [&dir](const char* target, const QString& name) {
        return ::symlink(target, QFile::encodeName(dir.filePath(name)).constData()) == 0;
    };
    int listener = -1;
    // Closes the socket on each way out, a failed check included. For the other layouts listener
    // stays -1 and nothing is closed.
    const auto closeListener = qScopeGuard([&listener] {
        if (listener >= 0)
            ::close(listener);
    });
    if (layout == "fifo") {
        QCOMPARE(::mkfifo(outBytes.constData(), 0600), 0);
    } else if (layout == "socket") {
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A socket's path has a small fixed limit. The strict comparison keeps one byte free for
        // the closing zero, already there from the initialisation.
        QVERIFY(outBytes.size() < qsizetype(sizeof(address.sun_path)));
        std::memcpy(address.sun_path, outBytes.constData(), std::size_t(outBytes.size()));
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    } else if (layout == "directory") {
        QVERIFY(dir.mkdir("out.pdf"));
    } else if (layout == "two hops to a new .mek") {
        QVERIFY(link("hop2.pdf", "out.pdf"));
        QVERIFY(link("victim.mek", "hop2.pdf"));
    } else if (layout == "loop") {
        QVERIFY(link("hop2.pdf", "out.pdf"));
        QVERIFY(link("out.pdf", "hop2.pdf"));
    } else if (layout == "two hops to a new pdf") {
        // The directory must exist beforehand, as the link's target is a new file in it. From
        // out.pdf the way leads over hop2.pdf to sub/final.pdf.
        QVERIFY(dir.mkdir("sub"));
        QVERIFY(link("hop2.pdf", "out.pdf"));
        QVERIFY(link("sub/final.pdf", "hop2.pdf"));
    } else if (layout == "link to a pdf") {
        QFile old(dir.filePath("old.pdf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(link("old.pdf", "out.pdf"));
    }
    struct stat before {};
    // Looks at the entry without following links, so the loop can be examined as well. It also
    // fails if a layout's name matched no branch and out.pdf was not made.
    QCOMPARE(::lstat(outBytes.constData(), &before), 0);

    int exitStatus = -1;
    QByteArray errors;
    run(QStringLiteral(TALLYSCOPE_PROGRAM), {"--pdf", out, kSamples + "/atl1.mek"}, &exitStatus, &errors);
    QCOMPARE(exitStatus, status);
    if (error.isEmpty())
        QCOMPARE(errors, QByteArray());
    else
        QVERIFY2(QString::fromLocal8Bit(errors).contains(QString(error).arg(out)), errors.constData());
    // What the name was it stays: the same kind of file (a link stays a link), and no .mek.
    struct stat after {};
    QCOMPARE(::lstat(outBytes.constData(), &after), 0);
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    // The same inode means the same entry: a finished file renamed on to out.pdf would have passed
    // for it by name but brought a new inode.
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(!QFileInfo::exists(dir.filePath("victim.mek")));
    // A dangling link does not count as existing, so it is asked for separately.
    QVERIFY(!QFileInfo(dir.filePath("victim.mek")).isSymLink());
    if (!written.isEmpty())
        QCOMPARE(pdfPageCount(dir.filePath(written)), 1);
}

// An empty display means that none is named in the environment. The row with --pdf in the wrong
// place is given twice, with and without a display, and must end the same way, so the order of the
// arguments is judged before the display matters.
void TestPrint::startsWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments"); // %1 the output
    QTest::addColumn<QString>("display");       // DISPLAY; empty: unset, as are the others
    QTest::addColumn<int>("status");            // -1: ended by a signal
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("written");

    const QString atl1 = kSamples + "/atl1.mek";
    const QString noDisplay = "tallyscope: no display to open a window on; `tallyscope --pdf OUT.pdf FILE...` and "
                              "`tallyscope-report` need none\n";
    const QString pdfFirst = "tallyscope: '--pdf' must come first: tallyscope --pdf OUT.pdf FILE...\n";
    QTest::newRow("the viewer: said, exit 2") << QStringList{atl1} << "" << 2 << noDisplay << false;
    QTest::newRow("the PDF tool needs none") << QStringList{"--pdf", "%1", atl1} << "" << 0 << "" << true;
    QTest::newRow("--help needs none") << QStringList{"--help"} << "" << 0 << "" << false;
    QTest::newRow("--pdf after a file: the rule") << QStringList{atl1, "--pdf", "%1"} << "" << 2 << pdfFirst << false;
    QTest::newRow("--pdf after a file, with a display: the rule too")
        << QStringList{atl1, "--pdf", "%1"} << ":65533" << 2 << pdfFirst << false;
    QTest::newRow("after --, a file named --pdf is no switch")
        << QStringList{"--", "--pdf", "%1"} << "" << 2 << noDisplay << false;
    QTest::newRow("a display that cannot be reached: Qt's own message")
        << QStringList{atl1} << ":65533" << -1 << "could not connect to display" << false;
}

void TestPrint::startsWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(bool, written);

    const QString out = m_dir->filePath("out.pdf");
    for (QString& argument : arguments)
        argument.replace("%1", out);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No runtime directory either, as under su or cron: Qt's start-up must not warn of it.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(variable);
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    // run() hands its own environment on to the child, so the process is set up here by hand.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TALLYSCOPE_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, status);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // Qt's message is matched as a part, since more may stand round it. In the other rows the text
    // must be equal, so a stray warning on standard error fails the test.
    if (status == -1)
        QVERIFY2(errors.contains(error), qPrintable(errors));
    else
        QCOMPARE(errors, error);
    QCOMPARE(QFileInfo::exists(out), written);
}

// The test object needs a CViewerApp for its constructor. QTEST_MAIN would build it without
// arguments, so the project's own macro is used.
TALLY_VIEWER_TEST_MAIN(TestPrint)

#include "PrintTest.moc"
