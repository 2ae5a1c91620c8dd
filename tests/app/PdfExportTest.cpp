// File > Export as PDF...: the pages written, and every name it refuses keeping every file as
// it was.
#include "PrintTestSupport.h"

#include <QTest>

// Drives the viewer's PDF export through its real file dialog and judges the result by what is on
// disk. The dialog is modal and blocks the call that opens it, so each test arranges the answering
// code first, then starts the export, and checks files, page counts and recorded messages once the
// call returns. The two success tests read the PDF's text back. The table-driven test takes a
// snapshot of a directory beforehand and compares it afterwards.
class TestPdfExport : public QObject, public PrintTestRig {
    Q_OBJECT

public:
    explicit TestPdfExport(CViewerApp& app) : PrintTestRig(app) {}

private Q_SLOTS:
    void initTestCase() { setUpCase(); }
    // Qt Test runs init and cleanup around each data row as well as each plain test, so no row of
    // the refusal table inherits the rig state of the row before.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void exportWritesThePages();
    void exportOfFilesWritesThemAfterARoster();
    void exportRefusalsKeepEveryFile_data();
    void exportRefusalsKeepEveryFile();
};

void TestPdfExport::exportWritesThePages()
{
    QVERIFY(start({kSamples + "/tbr1.mek"}));
    const QString target = m_dir->filePath("tbr1.pdf");
    QString offeredName;
    QStringList filters;
    // Must be in place before the trigger below, which returns only when the dialog has closed. A
    // QVERIFY that fails in here leaves just the lambda, so the values are captured and compared
    // afterwards.
    const auto answer = whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        offeredName = dialog->selectedFiles().value(0);
        filters = dialog->nameFilters();
        // Typed without its suffix, which the dialog adds.
        QVERIFY(typeFileName(dialog, m_dir->filePath("tbr1")));
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the cast still runs the file dialog's own handling of the typed name.
        static_cast<QDialog*>(dialog)->accept();
    });
    command(ID_FILE_EXPORT_PDF)->trigger();
    QCOMPARE(QFileInfo(offeredName).fileName(), QStringLiteral("tbr1.pdf"));
    QCOMPARE(filters, QStringList{"PDF files (*.pdf)"});
    QVERIFY(m_messages->messages.isEmpty());
    QCOMPARE(pdfPageCount(target), 1);
    // An empty string is the pass: no report line was found missing.
    QCOMPARE(firstMissingLine(reportLines(kSamples + "/tbr1.mek"), target, 1, 1), QString());
    // Nothing but the PDF: no temporary file left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"tbr1.pdf"});
    QVERIFY(m_printers->jobs.isEmpty());
}

void TestPdfExport::exportOfFilesWritesThemAfterARoster()
{
    CMainFrame* frame = start({});
    QVERIFY(frame);
    QString offeredName;
    const auto answer = whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        offeredName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        QVERIFY(typeFileName(dialog, m_dir->filePath("two.pdf")));
        static_cast<QDialog*>(dialog)->accept();
    });
    // As a table's selection exports: files not open, in the order given.
    QVERIFY(m_app.printing().exportPdfFiles({kSamples + "/jen1.mek", kSamples + "/awe1.mek"}, frame));
    QCOMPARE(offeredName, QStringLiteral("variants.pdf"));
    const QString pdf = m_dir->filePath("two.pdf");
    // One roster page plus one page for each file: jen1 on page 2 and awe1 on page 3, which are
    // the numbers the roster lines below must show.
    QCOMPARE(pdfPageCount(pdf), 3);
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 1), "jen1.mek 2"));
    QVERIFY(anyLineHolds(pdfPageLines(pdf, 1), "awe1.mek 3"));
    QCOMPARE(firstMissingLine(reportLines(kSamples + "/awe1.mek"), pdf, 3, 3), QString());
    QVERIFY(m_messages->messages.isEmpty());
}

void TestPdfExport::exportRefusalsKeepEveryFile_data()
{
    QTest::addColumn<QString>("name");    // relative to the test directory; empty: cancel
    QTest::addColumn<int>("answer");      // to the question whether to replace
    QTest::addColumn<QString>("message"); // the first message shown; %1 the full path
    QTest::addColumn<bool>("written");

    QTest::newRow("cancel") << QString() << int(QMessageBox::Yes) << QString() << false;
    // plain.txt is a regular file, so nothing can be created beneath it. The expected text stops
    // after the colon because only the start of the message is compared, leaving the reason open.
    QTest::newRow("a directory under a regular file")
        << "plain.txt/atl1.pdf" << int(QMessageBox::Yes) << "Unable to write %1: " << false;
    QTest::newRow("a .mek name") << "old.mek" << int(QMessageBox::Yes)
                                 << "Unable to write %1: Tallyscope never writes a .mek file" << false;
    QTest::newRow("an upper-case .MEK name")
        << "old.MEK" << int(QMessageBox::Yes) << "Unable to write %1: Tallyscope never writes a .mek file" << false;
    // The typed name ends in .pdf, so this refusal depends on where the link leads, not on the
    // suffix.
    QTest::newRow("a .pdf name that links to a .mek")
        << "linked.pdf" << int(QMessageBox::Yes) << "Unable to write %1: Tallyscope never writes a .mek file" << false;
    QTest::newRow("a FIFO") << "pipe.pdf" << int(QMessageBox::Yes)
                            << "Unable to write %1: it is a named pipe (FIFO), not a regular file" << false;
    QTest::newRow("an existing file, not replaced")
        << "old.pdf" << int(QMessageBox::No) << "old.pdf already exists.\nDo you want to replace it?" << false;
    // Differs from the row above only in the answer, and is the one row where a file may change.
    QTest::newRow("an existing file, replaced")
        << "old.pdf" << int(QMessageBox::Yes) << "old.pdf already exists.\nDo you want to replace it?" << true;
}

// Runs one export per row in a directory of its own, then checks the first message and that the
// files are unchanged, apart from old.pdf where the row says it is written.
void TestPdfExport::exportRefusalsKeepEveryFile()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, written);

    QTemporaryDir dir;
    for (const QString existing : {"plain.txt", "old.pdf", "old.mek", "old.MEK"}) {
        QFile file(dir.filePath(existing));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file holds its own name, such as "kept old.pdf", so no two have the same contents.
        file.write("kept " + existing.toUtf8());
    }
    QVERIFY(QFile::link(dir.filePath("old.mek"), dir.filePath("linked.pdf")));
    // Not among the files listed (nor read: opening a FIFO waits for a writer).
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.pdf")).constData(), 0600), 0);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    QList<FileStamp> stamps;
    for (const QString& file : before)
        stamps << FileStamp::of(dir.filePath(file));

    QVERIFY(start({kSamples + "/atl1.mek"}));
    m_messages.reset();
    // The old recorder is destroyed by the reset above before this one is built. Assigning alone
    // would construct the new one while the old still existed.
    m_messages = std::make_unique<MessageRecorder>(QMessageBox::StandardButton(answer));
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    // A refusal brings the dialog back; the second time round it is cancelled.
    int dialogs = 0;
    QTimer answering;
    answering.setInterval(10);
    // A repeating timer, since a row may need several answers: it fires inside the dialog's own
    // event loop, and a modal window that is not a file dialog is closed so the export cannot hang
    // on it.
    connect(&answering, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            if (modal)
                modal->close();
            return;
        }
        ++dialogs;
        // For "cancel" the path is empty, so even the first dialog is rejected.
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
        // For "old.mek" the %1 becomes the full path in the test directory; the replace questions
        // hold no %1 and stay as they are.
        QVERIFY2(texts.first().startsWith(QString(message).replace("%1", path)), qPrintable(texts.first()));
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (written && before[i] == name)
            continue;
        QCOMPARE(FileStamp::of(dir.filePath(before[i])), stamps[i]);
    }
    // Equal lists mean no listed file was added or lost, which the stamps alone would not show for
    // additions.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    struct stat pipe {};
    // The FIFO is missing from the list above, so it is checked by itself. lstat neither opens it
    // nor follows a link put in its place.
    QCOMPARE(::lstat(QFile::encodeName(dir.filePath("pipe.pdf")).constData(), &pipe), 0);
    QVERIFY(S_ISFIFO(pipe.st_mode));
    if (written)
        QCOMPARE(pdfPageCount(path), 1);
}

TALLY_VIEWER_TEST_MAIN(TestPdfExport)

#include "PdfExportTest.moc"
