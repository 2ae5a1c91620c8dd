// Print, Print All, Print Preview and Print Setup through the real commands: menus, toolbar
// and keys, the printed pages read back, and a viewer with no printer installed.
#include "PrintTestSupport.h"

#include <QTest>

// Drives the viewer inside the test process: a test starts it with a command line, triggers a
// command by key, button or id, and then inspects the printers and the message recorder that the
// rig has installed. A print first selects a printer, which records a job and names a PDF for it,
// then asks whether to print, and then draws into that PDF. The test compares the PDF's text with
// the report the core draws for the same file. A modal dialog holds up the command that opens it,
// so a test arranges its answer with whenModalShows() before it triggers the command.
class TestPrintCommands : public QObject, public PrintTestRig {
    Q_OBJECT

public:
    explicit TestPrintCommands(CViewerApp& app) : PrintTestRig(app) {}

private Q_SLOTS:
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void printCommandsFollowTheActiveDocument();
    void printPrintsTheActiveReportOnOnePage();
    void cancelledPrintDialogPrintsNothing();
    void longReportGoesOnOverContinuationPages();
    void printAllPrintsEachDocumentOnceInWindowOrder();
    void printFilesPrintsThoseThatOpen();
    void previewShowsThePages();
    void previewPrintButtonPrintsAsPrintDoes();
    void printSetupPaperIsThePrintsPaper();
    void noPrinterSaysSoAndPrintsNothing();
};

// Follows the commands through their states in one run: no window, an empty document, a document
// with a file, the empty one in front again, and no window once more.
void TestPrintCommands::printCommandsFollowTheActiveDocument()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    // Nothing open, or an empty document (Ctrl+N's): nothing to print or copy.
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_ALL, ID_FILE_EXPORT_PDF, ID_EDIT_COPY})
        QVERIFY2(!command(id)->isEnabled(), qPrintable(command(id)->text()));
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(subWindows().size(), 1);
    // An empty document has a window but nothing in it, so this second pass shows that the
    // commands depend on content and not on there being a window.
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_ALL, ID_FILE_EXPORT_PDF, ID_EDIT_COPY})
        QVERIFY2(!command(id)->isEnabled(), qPrintable(command(id)->text()));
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
    // The first window is the empty one from Ctrl+N. Bringing it forward takes the Edit menu away
    // although atl1.mek is still open.
    static_cast<MdiChildFrame*>(subWindows().first())->activateFrame();
    QCOMPARE(titles(), withoutEdit);
    // A file dropped on the empty window's report gives it something to copy.
    auto* emptyView = subWindows().first()->widget();
    QVERIFY(dropFiles(emptyView, {kSamples + "/awe1.mek"}));
    QCOMPARE(titles(), withEdit);
    QVERIFY(command(ID_EDIT_COPY)->isEnabled());

    m_app.CloseAllDocuments();
    // QTRY_VERIFY processes events while it waits, as a closed window may leave the list only
    // then.
    QTRY_VERIFY(subWindows().isEmpty());
    QCOMPARE(titles(), (QStringList{"&File", "&View", "&Help"}));
    QVERIFY(!command(ID_FILE_PRINT)->isEnabled());
    QVERIFY(!command(ID_EDIT_COPY)->isEnabled());
    QVERIFY(m_printers->jobs.isEmpty());
}

void TestPrintCommands::printPrintsTheActiveReportOnOnePage()
{
    const QString path = kSamples + "/atl1.mek";
    CMainFrame* frame = start({path});
    QVERIFY(frame);

    // The key, the toolbar button and the menu item are one command.
    QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
    // One press must give one dialog and one job. Checking both counts after each step would catch
    // a key or button that fired the command twice.
    QCOMPARE(m_printers->asked, 1);
    QCOMPARE(m_printers->jobs.size(), 1);
    auto* button = qobject_cast<QToolButton*>(frame->toolBar()->widgetForAction(command(ID_FILE_PRINT)));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_printers->asked, 2);
    QCOMPARE(m_printers->jobs.size(), 2);
    QVERIFY(m_messages->messages.isEmpty());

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

void TestPrintCommands::cancelledPrintDialogPrintsNothing()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    m_printers->answer = false;
    command(ID_FILE_PRINT)->trigger();
    QCOMPARE(m_printers->asked, 1);
    // The printer is selected, and the job recorded, before the dialog is answered, so jobs has an
    // entry even after Cancel. That nothing was printed shows in the file not being there.
    QVERIFY(!QFileInfo::exists(m_printers->jobs.first().file));
}

// Checks a long report twice: first the text of the printed PDF, then the layout, worked out again
// with PrintedPages on the same paper so that each page's measurements can be read.
void TestPrintCommands::longReportGoesOnOverContinuationPages()
{
    QTemporaryDir dir;
    const QString path = writeMek(dir, "atl9.mek", fullLoadout());
    QVERIFY(start({path}));
    command(ID_FILE_PRINT)->trigger();

    const QString pdf = m_printers->jobs.first().file;
    const int pages = pdfPageCount(pdf);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    QCOMPARE(firstMissingLine(reportLines(path), pdf, 1, pages), QString());
    QVERIFY(
        anyLineHolds(pdfPageLines(pdf, 2), QStringLiteral("Full loadout \u2014 ATLAS, 100 tons (continued) atl9.mek")));
    // arg() fills both markers with the one number, so for 3 pages this looks for "Page 3 of 3".
    QVERIFY(anyLineHolds(pdfPageLines(pdf, pages), QStringLiteral("Page %1 of %1").arg(pages)));
    // The sheet once, where it fits.
    int sheets = 0;
    for (int page = 1; page <= pages; ++page)
        sheets += pageWithoutSpaces(pdf, page).count("Criticalslots");
    QCOMPARE(sheets, 1);

    // Each page's report lines and sheet end above its foot, on the paper printed on.
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    QPdfWriter writer(&sink);
    // Paper and margins decide where pages break, so they are taken from the application's
    // printer. With others the page count below need not agree with the printed one.
    writer.setPageLayout(m_app.printing().printer().pageLayout());
    QPainter painter(&writer);
    // The source is given this object's address, so variant is declared before laidOut and
    // outlives it.
    MechVariant variant;
    QCOMPARE(variant.Load(QFile::encodeName(path).constData()), 1);
    const PrintedPages laidOut(painter, {PrintSource{"atl9.mek", &variant}});
    QCOMPARE(laidOut.pageCount(), pages);
    // unit is the number of dots in one layout unit. At QPdfWriter's default of 1200 dots an inch,
    // a printable height of 12000 dots comes to 10 * kUnitsPerInch units, and the foot starts
    // kFootHeight above that.
    const double unit = double(writer.logicalDpiY()) / PageLayout::kUnitsPerInch;
    const double footTop = writer.height() / unit - PageLayout::kFootHeight;
    const double scale = laidOut.jobScale().scale;
    for (const PrintedPages::Page& page : laidOut.pages()) {
        // The scale applies to the body and not to the head: a report that ends at 900 with a
        // scale of 0.8 ends at kHeadHeight + 720 on the page.
        const double reportEnd = PageLayout::kHeadHeight + page.reportRect.bottom() * scale;
        const double sheetEnd = PageLayout::kHeadHeight + (page.sheetAt.y() + page.sheetPart.height()) * scale;
        QVERIFY2(reportEnd <= footTop && sheetEnd <= footTop,
                 qPrintable(QStringLiteral("page %1: %2 lines to %3, the sheet to %4, the foot at %5")
                                .arg(page.number)
                                .arg(page.lineCount)
                                .arg(reportEnd)
                                .arg(sheetEnd)
                                .arg(footTop)));
    }
    painter.end();
}

void TestPrintCommands::printAllPrintsEachDocumentOnceInWindowOrder()
{
    CMainFrame* frame = start({kSamples + "/awe1.mek", kSamples + "/atl1.mek"});
    QVERIFY(frame);
    // A second window on the first document, and an empty document: neither prints again.
    subWindows().first()->setFocus();
    // New Window acts on the active window, so awe1.mek's is brought forward first. The four
    // windows are then the two files, the second view of awe1.mek and the empty document.
    static_cast<MdiChildFrame*>(subWindows().first())->activateFrame();
    command(ID_WINDOW_NEW)->trigger();
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(subWindows().size(), 4);

    command(ID_FILE_PRINT_ALL)->trigger();
    QCOMPARE(m_printers->jobs.size(), 1);
    const QString pdf = m_printers->jobs.first().file;
    // The roster, then each document's page in the windows' order.
    QCOMPARE(pdfPageCount(pdf), 3);
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 1), "Roster of 2 variants"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 1), "awe1.mek 2"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 1), "atl1.mek 3"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 2), "awe1.mek"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 2), "Page 2 of 3"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 3), "atl1.mek"));
    QCOMPARE(firstMissingLine(reportLines(kSamples + "/atl1.mek"), pdf, 3, 3), QString());
}

void TestPrintCommands::printFilesPrintsThoseThatOpen()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    const QString missing = m_dir->filePath("gone.mek");
    // As a table's selection prints: files not open, in the order given.
    QVERIFY(m_app.printing().printFiles({kSamples + "/tbr1.mek", missing, kSamples + "/jen1.mek"}, frame));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Unable to open %1: no such file").arg(missing)});
    QCOMPARE(m_printers->jobs.size(), 1);
    const QString pdf = m_printers->jobs.first().file;
    QCOMPARE(pdfPageCount(pdf), 3);
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 1), "tbr1.mek 2"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 1), "jen1.mek 3"));
    QCOMPARE(firstMissingLine(reportLines(kSamples + "/jen1.mek"), pdf, 3, 3), QString());
    // Nothing was opened in a window for it.
    QVERIFY(subWindows().isEmpty());
}

void TestPrintCommands::previewShowsThePages()
{
    QTemporaryDir dir;
    const QString path = writeMek(dir, "atl9.mek", fullLoadout());
    QVERIFY(start({path}));
    // Stays -1 if the dialog has no preview widget. The check for at least 2 pages at the end
    // keeps that from passing by matching pdfPageCount()'s own -1.
    int shownPages = -1;
    QString title;
    QRect shownAt;
    QRect available;
    const auto closer = whenModalShows([&](QWidget* modal) {
        title = modal->windowTitle();
        // The frame is included, as the whole window must fit. On a screen of 1920 by 1080 the
        // least size accepted is 1000 by 800, on one of 800 by 600 it is 720 by 540.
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
    QVERIFY(shownPages >= 2);
}

void TestPrintCommands::previewPrintButtonPrintsAsPrintDoes()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    bool closed = false;
    const auto printer = whenModalShows([&](QWidget* modal) {
        QAction* print = nullptr;
        for (QAction* action : modal->findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("Print"))
                print = action;
        }
        // Without a Print action the dialog is closed at once, since the command below returns
        // only when the dialog has gone. The counts after it then fail.
        if (!print) {
            modal->close();
            return;
        }
        print->trigger();
        // Noted before the fallback close, so that closed tells whether the print itself shut the
        // preview.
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

void TestPrintCommands::printSetupPaperIsThePrintsPaper()
{
    QVERIFY(start({kSamples + "/atl1.mek"}));
    QString chosen;
    const auto setup = whenModalShows([&](QWidget* modal) {
        for (QComboBox* combo : modal->findChildren<QComboBox*>()) {
            // Matched by its beginning, as the entry may go on after the word. findText() gives -1
            // for a box without such an entry.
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
    // A point is 1/72 inch, so Letter's 8.5 by 11 inches are 612 by 792.
    QVERIFY2(info.contains("612 x 792 pts (letter)"), qPrintable(info));
}

void TestPrintCommands::noPrinterSaysSoAndPrintsNothing()
{
    // This takes the place of the destination the rig installed, so the test reads the messages
    // and the directory from here on and leaves m_printers alone.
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
    // Closes tbr1.mek, which leaves one document, so the counts below would show a document that a
    // shell verb had left open.
    command(ID_FILE_CLOSE)->trigger();
    QTRY_COMPARE(m_app.docTemplate()->documents().size(), 1);

    // The shell's verbs say the same and leave no document behind.
    m_app.OnShellCommand({DdeCommand::Print, kSamples + "/awe1.mek", {}, {}, {}});
    QCOMPARE(m_messages->texts().constLast(), QString(noPrinter).replace("atl1.mek", "awe1.mek"));
    QCOMPARE(m_app.docTemplate()->documents().size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());

    // A printer that is not there, by name.
    PrintDestination::install(std::make_unique<PdfPrinters>(m_dir->path()));
    // "Gone" is not among the printers of the new destination. The empty directory afterwards
    // shows that the job was not sent to another printer instead.
    m_app.OnShellCommand({DdeCommand::PrintTo, kSamples + "/awe1.mek", "Gone", "drv", "port"});
    QCOMPARE(m_messages->texts().constLast(),
             QStringLiteral("The printer \"Gone\" is not installed, so awe1.mek was not printed."));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

TALLY_VIEWER_TEST_MAIN(TestPrintCommands)

#include "PrintCommandTest.moc"
