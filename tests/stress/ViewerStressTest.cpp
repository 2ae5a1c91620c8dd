// The viewer driven hard through its real windows: a hundred documents opened and closed,
// files dropped on the main window and on a view, New Window and its frames closed, the
// Variant Tree refilled while its directory changes. Its worth is mostly in the sanitizer
// build of the test command, where any leak or stray access fails the run.
#include "GuiTestSupport.h"
#include "PaneCount.h"
#include "StartViewer.h"
#include "ViewerTestMain.h"

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CViewerApp.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "DO_MechDoc.h"
#include "Document.h"
#include "MdiChildFrame.h"
#include "MultiDocTemplate.h"
#include "VW_MechView.h"
#include "WN_VariantTree.h"
#include "WN_VariantTreeCtrl.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

QStringList samplePaths()
{
    QStringList paths;
    for (const QString& name : QDir(kSamples).entryList({QStringLiteral("*.mek")}, QDir::Files, QDir::Name))
        paths << kSamples + u'/' + name;
    return paths;
}

// `count` distinct copies of the samples in `dir`, named for the sample's chassis.
QStringList copiesOfTheSamples(const QTemporaryDir& dir, int count)
{
    const QStringList samples = samplePaths();
    QStringList copies;
    for (int i = 0; i < count; ++i) {
        const QString& sample = samples[i % samples.size()];
        const QString copy =
            dir.filePath(QFileInfo(sample).baseName() + QStringLiteral("-%1.mek").arg(i, 3, 10, QChar(u'0')));
        if (!QFile::copy(sample, copy))
            return {};
        copies << copy;
    }
    return copies;
}

} // namespace

class TestViewerStress : public QObject {
    Q_OBJECT

public:
    explicit TestViewerStress(CViewerApp& app) : m_app(app) {}

private Q_SLOTS:
    void cleanup();

    void aHundredDocumentsOpenAndClose();
    void oneFileOpenedAndClosedAHundredTimes();
    void dropsOnTheMainWindowAndOnAView();
    void newWindowFramesCloseOneByOne();
    void treeRefilledWhileItsDirectoryChanges();

private:
    CMainFrame* start(const QStringList& commandLine);
    QList<QMdiSubWindow*> children() const { return m_app.mainFrame()->mdiArea()->subWindowList(); }
    QList<Document*> documents() const { return m_app.docTemplate()->documents(); }
    // Closes the child window as its close box would, and lets the deferred deletions run.
    void closeChild(QMdiSubWindow* child);

    CViewerApp& m_app;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestViewerStress::cleanup()
{
    m_app.ExitInstance();
    m_messages.reset();
}

CMainFrame* TestViewerStress::start(const QStringList& commandLine)
{
    return startViewer(m_app, m_messages, commandLine);
}

void TestViewerStress::closeChild(QMdiSubWindow* child)
{
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestViewerStress::aHundredDocumentsOpenAndClose()
{
    QTemporaryDir dir;
    const QStringList files = copiesOfTheSamples(dir, 100);
    QCOMPARE(files.size(), 100);
    CMainFrame* frame = start({});
    QVERIFY(frame);

    for (const QString& path : files) {
        QVERIFY(m_app.OpenDocumentFile(path));
        QCoreApplication::processEvents(); // each window shown and painted
    }
    QCOMPARE(documents().size(), 100);
    QCOMPARE(children().size(), 100);
    QCOMPARE(frame->activeChild()->document()->pathName(), files.last());

    // Closed from the last to the first, each window takes its document with it.
    while (!children().isEmpty()) {
        closeChild(children().last());
        QCOMPARE(documents().size(), children().size());
    }
    QVERIFY(documents().isEmpty());
    QVERIFY(m_messages->messages.isEmpty());
}

void TestViewerStress::oneFileOpenedAndClosedAHundredTimes()
{
    const QString path = kSamples + "/atl1.mek";
    const FileStamp before = FileStamp::of(path);
    QVERIFY(start({path}));
    for (int round = 0; round < 100; ++round) {
        QCOMPARE(children().size(), 1);
        closeChild(children().first());
        QVERIFY(documents().isEmpty());
        QVERIFY(m_app.OpenDocumentFile(path));
        QCoreApplication::processEvents();
    }
    QCOMPARE(documents().size(), 1);
    QCOMPARE(FileStamp::of(path), before);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestViewerStress::dropsOnTheMainWindowAndOnAView()
{
    QTemporaryDir dir;
    const QStringList files = copiesOfTheSamples(dir, 41);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mek")));
    CMainFrame* frame = start({});
    QVERIFY(frame);

    // Three drops of ten on the main window: thirty windows, and dropping them again opens none.
    for (int batch = 0; batch < 3; ++batch)
        QVERIFY(dropFiles(frame->toolBar(), files.mid(batch * 10, 10)));
    QCOMPARE(children().size(), 30);
    QVERIFY(dropFiles(frame->mdiArea()->viewport(), files.mid(0, 30), QPoint(600, 500)));
    QCOMPARE(children().size(), 30);

    // One view takes every file dropped on it in turn, the one that cannot be read too:
    // files that are open nowhere else.
    auto* view = qobject_cast<VW_MechView*>(frame->activeChild()->view()->widget());
    QVERIFY(view);
    DO_MechDoc* document = view->GetDocument();
    for (const QString& path :
         files.mid(30, 10) + QStringList{dir.filePath(QStringLiteral("folder.mek"))} + files.mid(40, 1)) {
        QVERIFY(dropFiles(view->viewport(), {path}));
        view->grab();
    }
    QCOMPARE(view->GetDocument(), document);
    QVERIFY(document->title().endsWith(QFileInfo(files[40]).fileName()));
    // The folder alone is refused, in one box that says why.
    const QString folder = dir.filePath(QStringLiteral("folder.mek"));
    QCOMPARE(m_messages->texts(), QStringList{"Unable to open " + folder + ": it is a folder, not a file"});
    QCOMPARE(children().size(), 30);
}

void TestViewerStress::newWindowFramesCloseOneByOne()
{
    CMainFrame* frame = start({kSamples + "/awe1.mek"});
    QVERIFY(frame);
    Document* document = documents().first();
    for (int i = 0; i < 20; ++i) {
        frame->commandRouter()->action(ID_WINDOW_NEW)->trigger();
        QCoreApplication::processEvents();
    }
    QCOMPARE(children().size(), 21);
    QCOMPARE(document->views().size(), 21);
    QVERIFY(frame->activeChild()->windowTitle().endsWith(QStringLiteral(":21")));

    while (children().size() > 1) {
        closeChild(frame->mdiArea()->activeSubWindow() ? frame->mdiArea()->activeSubWindow() : children().first());
        QCOMPARE(document->views().size(), children().size());
    }
    QCOMPARE(documents(), QList<Document*>{document});
    QVERIFY(!children().first()->windowTitle().contains(u':'));
    closeChild(children().first());
    QVERIFY(documents().isEmpty());
    QVERIFY(m_messages->messages.isEmpty());
}

void TestViewerStress::treeRefilledWhileItsDirectoryChanges()
{
    QTemporaryDir dir;
    const QStringList files = copiesOfTheSamples(dir, 60);
    QVERIFY(start({QStringLiteral("--tree-dir"), dir.path()}));
    WN_VariantTree* pane = m_app.mainFrame()->variantTree();
    QCOMPARE(leafCount(pane), 60);

    // Files go and come between fillings; each filling shows what is there.
    for (int round = 0; round < 30; ++round) {
        QVERIFY(QFile::remove(files[round]));
        if (round % 3 == 0)
            QVERIFY(QFile::copy(kSamples + "/jen1.mek", dir.filePath(QStringLiteral("jen-new-%1.mek").arg(round))));
        pane->FillTree();
        QCoreApplication::processEvents();
        QCOMPARE(leafCount(pane), 60 - (round + 1) + round / 3 + 1);
    }
    // A leaf opens after all that, and the tree keeps no document open by itself.
    pane->treeCtrl()->setCurrentItem(pane->treeCtrl()->topLevelItem(0)->child(0)->child(0));
    pane->OpenSelected();
    QCOMPARE(documents().size(), 1);
    QVERIFY(m_messages->messages.isEmpty());
}

TALLY_VIEWER_TEST_MAIN(TestViewerStress)

#include "ViewerStressTest.moc"
