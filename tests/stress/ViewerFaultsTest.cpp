// Faults met through the viewer's own windows: a listed file that changes before it is
// opened, entries that are no plain files, odd and long names, a very full directory, loops,
// and a settings store that is damaged or cannot be written. Each must end in "Unable to
// open" or in nothing at all, and the run may write nothing but the program's own settings
// and its file-type entries.
#include "GuiTestSupport.h"
#include "PaneCount.h"
#include "StartViewer.h"
#include "StressSupport.h"
#include "ViewerTestMain.h"

#include "AppSettings.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CViewerApp.h"
#include "Document.h"
#include "MultiDocTemplate.h"
#include "ShellFileType.h"
#include "WN_VariantTree.h"
#include "WN_VariantTreeCtrl.h"

#include <QMdiArea>
#include <QTest>
#include <QTreeWidgetItem>

#include <atomic>
#include <climits>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

QTreeWidgetItem* leafNamed(WN_VariantTree* pane, const QString& fileName)
{
    const QTreeWidgetItem* root = pane->treeCtrl()->topLevelItem(0);
    for (int n = 0; root && n < root->childCount(); ++n) {
        for (int i = 0; i < root->child(n)->childCount(); ++i) {
            QTreeWidgetItem* leaf = root->child(n)->child(i);
            if (leaf->text(0).endsWith(QStringLiteral("(%1)").arg(fileName)))
                return leaf;
        }
    }
    return nullptr;
}

// The tree shows file names with ASCII letters in lower case, and only those.
QString asciiLower(QString text)
{
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

// While it lives, gives `fifo` a writer whenever someone holds it open for reading, so that
// a test that would hang on it fails instead. waited() says whether anyone did: a writer's
// open without waiting succeeds only then.
class FifoUnblocker {
public:
    explicit FifoUnblocker(const QString& fifo) : m_fifo(QFile::encodeName(fifo))
    {
        m_thread = std::thread([this] {
            while (!m_done) {
                const int writer = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK);
                struct stat info;
                if (writer >= 0 && ::fstat(writer, &info) == 0 && S_ISFIFO(info.st_mode))
                    m_waited = true;
                if (writer >= 0)
                    ::close(writer);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoUnblocker()
    {
        m_done = true;
        m_thread.join();
    }
    bool waited() const { return m_waited; }

private:
    QByteArray m_fifo;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_waited{false};
    std::thread m_thread;
};

using Change = std::function<bool(const QString& path)>;

// Known fault: Document::OnOpenDocument opens the file with QFile before the reader looks at
// it, and that open waits for a writer when the file is a FIFO. It goes once the document
// refuses what is not a plain file before opening it; then these checks pass (and QtTest
// reports the unexpected pass as a failure, so the marks must go too).

} // namespace

Q_DECLARE_METATYPE(Change)

class TestViewerFaults : public QObject {
    Q_OBJECT

public:
    explicit TestViewerFaults(CViewerApp& app) : m_app(app), m_home(QDir::homePath()) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listedFileChangesBeforeItIsOpened_data();
    void listedFileChangesBeforeItIsOpened();
    void entriesThatAreNoPlainFilesAreRefusedEveryWay();
    void oddAndLongNamesOpenAndTitleTheWindow_data();
    void oddAndLongNamesOpenAndTitleTheWindow();
    void pathPastTheLimitIsRefused();
    void tenThousandFilesAreAllInTheTree();
    void loopsAsTheTreeDirectoryListNothing();
    void damagedOrUnwritableSettingsStartWithDefaults_data();
    void damagedOrUnwritableSettingsStartWithDefaults();

private:
    CMainFrame* start(const QStringList& commandLine);
    WN_VariantTree* pane() const { return m_app.mainFrame()->variantTree(); }
    QList<Document*> documents() const { return m_app.docTemplate()->documents(); }
    // The paths under HOME the program may write: its settings and its file-type entries.
    bool mayWrite(const QString& relativeToHome) const;
    // Every path under HOME whose entry differs between the two stamps, and that may not.
    QStringList forbiddenWrites(const TreeStamp& before, const TreeStamp& after) const;

    CViewerApp& m_app;
    QString m_home;
    TreeStamp m_homeBefore;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestViewerFaults::initTestCase()
{
    m_app.options().pickTreeFile = [](QWidget*, const QString&, const QString&) { return QString(); };
}

void TestViewerFaults::init()
{
    m_app.settings().removeAll();
    m_homeBefore = TreeStamp::of(m_home.toStdString());
}

void TestViewerFaults::cleanup()
{
    m_app.ExitInstance();
    m_messages.reset();
    const QStringList forbidden = forbiddenWrites(m_homeBefore, TreeStamp::of(m_home.toStdString()));
    QVERIFY2(forbidden.isEmpty(), qPrintable(forbidden.join(u' ')));
}

CMainFrame* TestViewerFaults::start(const QStringList& commandLine)
{
    return startViewer(m_app, m_messages, commandLine);
}

bool TestViewerFaults::mayWrite(const QString& relativeToHome) const
{
    const QDir home(m_home);
    const QString path = QDir::cleanPath(home.filePath(relativeToHome));
    const QString settings = AppSettings().location();
    const QString data = ShellFileType::userDataDirectory();
    // The store, QSettings' lock and temporary files beside it, and the folders above it.
    if (path.startsWith(settings) || settings.startsWith(path + u'/'))
        return true;
    QStringList entries = ShellFileType::fileNames(data);
    entries << ShellFileType::stampFile(data) << ShellFileType::mimeAppsFile();
    for (const QString& own : entries) {
        if (path == own || own.startsWith(path + u'/'))
            return true;
    }
    // The desktop databases that are remade after the file type changed.
    for (const QString& database : {QStringLiteral("/mime/"), QStringLiteral("/applications/mimeinfo.cache")}) {
        if (path.startsWith(data + database) || (data + database).startsWith(path + u'/'))
            return true;
    }
    return false;
}

QStringList TestViewerFaults::forbiddenWrites(const TreeStamp& before, const TreeStamp& after) const
{
    QStringList forbidden;
    for (const std::string& path : before.differences(after)) {
        if (!mayWrite(QString::fromStdString(path)))
            forbidden << QString::fromStdString(path);
    }
    return forbidden;
}

void TestViewerFaults::listedFileChangesBeforeItIsOpened_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("title");  // of the window that opens, "" when none may
    QTest::addColumn<QString>("reason"); // the refusal's, when none opens
    const auto replaceWith = [](const QString& sample) {
        return [sample](const QString& path) { return QFile::remove(path) && QFile::copy(kSamples + sample, path); };
    };
    QTest::newRow("deleted") << Change([](const QString& p) { return QFile::remove(p); }) << QString()
                             << "no such file";
    QTest::newRow("replaced by another variant")
        << Change(replaceWith("/jen1.mek")) << QStringLiteral("Jenner JR7-D - atl1.mek") << QString();
    QTest::newRow("replaced by a directory")
        << Change([](const QString& p) { return QFile::remove(p) && QDir().mkdir(p); }) << QString()
        << "it is a folder, not a file";
    QTest::newRow("replaced by a dangling link")
        << Change([](const QString& p) { return QFile::remove(p) && QFile::link(p + ".gone", p); }) << QString()
        << "no such file";
    QTest::newRow("replaced by a FIFO") << Change([](const QString& p) {
        return QFile::remove(p) && mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
    }) << QString() << "it is not a plain file";
    QTest::newRow("cut short of a variant") << Change([](const QString& p) { return QFile::resize(p, 30); })
                                            << QString() << "it ends after 30 bytes; a variant needs at least 344";
    QTest::newRow("cut after its locations")
        << Change([](const QString& p) { return QFile::resize(p, 344); }) << QStringLiteral(" - atl1.mek") << QString();
}

void TestViewerFaults::listedFileChangesBeforeItIsOpened()
{
    QFETCH(Change, change);
    QFETCH(QString, title);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", dir.filePath("atl1.mek")));
    QVERIFY(QFile::copy(kSamples + "/awe1.mek", dir.filePath("awe1.mek")));
    QVERIFY(start({QStringLiteral("--tree-dir"), dir.path()}));
    QTreeWidgetItem* leaf = leafNamed(pane(), "atl1.mek");
    QVERIFY(leaf);
    const QString path = dir.filePath("atl1.mek");
    QVERIFY(change(path));
    const TreeStamp fixtures = TreeStamp::of(dir.path().toStdString());

    pane()->treeCtrl()->setCurrentItem(leaf);
    {
        FifoUnblocker unblocker(path);
        pane()->OpenSelected();
        QVERIFY2(!unblocker.waited(), "opening waited for a writer");
    }
    if (title.isEmpty()) {
        QVERIFY(documents().isEmpty());
        QCOMPARE(m_messages->texts(), QStringList{"Unable to open " + path + ": " + reason});
    } else {
        QCOMPARE(documents().size(), 1);
        QCOMPARE(m_app.mainFrame()->activeChild()->windowTitle(), title);
        QVERIFY(m_messages->messages.isEmpty());
    }
    // The neighbour opens as before, and nothing in the directory was touched.
    pane()->treeCtrl()->setCurrentItem(leafNamed(pane(), "awe1.mek"));
    pane()->OpenSelected();
    QCOMPARE(m_app.mainFrame()->activeChild()->windowTitle(), QStringLiteral("Awesome AWS-8Q - awe1.mek"));
    QVERIFY(TreeStamp::of(dir.path().toStdString()) == fixtures);
}

void TestViewerFaults::entriesThatAreNoPlainFilesAreRefusedEveryWay()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("atl1.mek"));
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath("awe1.mek")).constData(), 0600) == 0);
    const TreeStamp fixtures = TreeStamp::of(dir.path().toStdString());
    CMainFrame* frame = start({QStringLiteral("--tree-dir"), dir.path()});
    QVERIFY(frame);
    QCOMPARE(leafCount(pane()), 2);

    const std::pair<QString, QString> entries[] = {
        {QStringLiteral("atl1.mek"), QStringLiteral("it is a folder, not a file")},
        {QStringLiteral("awe1.mek"), QStringLiteral("it is not a plain file")}};
    for (const auto& [name, reason] : entries) {
        const QString path = dir.filePath(name);
        FifoUnblocker unblocker(dir.filePath("awe1.mek"));
        // By the Open road, by a drop on the main window, and from the tree.
        m_messages->messages.clear();
        QVERIFY(!m_app.OpenDocumentFile(path));
        QVERIFY(dropFiles(frame->toolBar(), {path}));
        pane()->treeCtrl()->setCurrentItem(leafNamed(pane(), name));
        pane()->OpenSelected();
        QVERIFY2(!unblocker.waited(), qPrintable(name + " made the viewer wait for a writer"));
        QCOMPARE(m_messages->texts(), QStringList(3, "Unable to open " + path + ": " + reason));
        QVERIFY(documents().isEmpty());
    }
    // Nor may such a file be the one of a start: the program ends at once.
    m_app.ExitInstance();
    QVERIFY(!start({dir.filePath("atl1.mek")}));
    QVERIFY(TreeStamp::of(dir.path().toStdString()) == fixtures);
}

void TestViewerFaults::oddAndLongNamesOpenAndTitleTheWindow_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    QTest::newRow("spaces") << QStringLiteral("with  spaces ") << QStringLiteral(" atl with spaces.mek");
    QTest::newRow("UTF-8") << QString::fromUtf8("\xc3\x9c"
                                                "bersicht \xe6\x97\xa5\xe6\x9c\xac")
                           << QString::fromUtf8("atl-\xc3\x84tlas-\xe2\x82\xac.mek");
    QTest::newRow("a longest file name") << QString() << "atl" + QString(NAME_MAX - 7, u'x') + ".mek";
    QTest::newRow("a longest directory name") << QString(NAME_MAX, u'D') << QStringLiteral("atl1.mek");
    QTest::newRow("brackets and a leading dash") << QStringLiteral("-d (c) [d]") << QStringLiteral("-atl (copy).mek");
}

void TestViewerFaults::oddAndLongNamesOpenAndTitleTheWindow()
{
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString folder = directory.isEmpty() ? dir.path() : dir.filePath(directory);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u'/' + file;
    QVERIFY(QFile::copy(kSamples + "/atl1.mek", path));
    const QString title = "Atlas AS7-D - " + file;

    // From the command line, then from the tree of its folder.
    QVERIFY(start({QStringLiteral("--tree-dir"), folder, path}));
    QCOMPARE(m_app.mainFrame()->activeChild()->windowTitle(), title);
    QTreeWidgetItem* leaf = leafNamed(pane(), asciiLower(file));
    QVERIFY(leaf);
    m_app.CloseAllDocuments();
    pane()->treeCtrl()->setCurrentItem(leaf);
    pane()->OpenSelected();
    QCOMPARE(documents().size(), 1);
    QCOMPARE(m_app.mainFrame()->activeChild()->windowTitle(), title);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestViewerFaults::pathPastTheLimitIsRefused()
{
    // A folder chain of NAME_MAX components past PATH_MAX, made with the *at() calls.
    QTemporaryDir dir;
    DeepDirectory deep(dir.path().toStdString(), NAME_MAX, PATH_MAX / (NAME_MAX + 1) + 1);
    QVERIFY(deep.ok());
    MekBuilder mek;
    mek.variantName = "Too deep";
    QVERIFY(deep.write("atl1.mek", mek.bytes()));
    const QString path = QString::fromStdString(deep.path()) + "/atl1.mek";
    QVERIFY(path.size() > PATH_MAX);

    QVERIFY(start({QStringLiteral("--tree-dir"), QString::fromStdString(deep.path())}));
    QCOMPARE(leafCount(pane()), 0);
    QVERIFY(!m_app.OpenDocumentFile(path));
    QCOMPARE(m_messages->texts().last(), "Unable to open " + path + ": file name too long");
    QVERIFY(documents().isEmpty());
}

void TestViewerFaults::tenThousandFilesAreAllInTheTree()
{
    QTemporaryDir dir;
    MekBuilder mek;
    for (int i = 0; i < 10000; ++i) {
        mek.variantName = "V" + std::to_string(i);
        QVERIFY(!writeMek(dir, QStringLiteral("%1%2.mek").arg(i % 2 ? "atl" : "awe").arg(i), mek).isEmpty());
    }
    QVERIFY(start({QStringLiteral("--tree-dir"), dir.path()}));
    QCOMPARE(leafCount(pane()), 10000);
    QTreeWidgetItem* leaf = leafNamed(pane(), "atl9999.mek");
    QVERIFY(leaf);
    QCOMPARE(leaf->text(0), QStringLiteral("V9999 (atl9999.mek)"));
    pane()->treeCtrl()->setCurrentItem(leaf);
    pane()->OpenSelected();
    QCOMPARE(m_app.mainFrame()->activeChild()->windowTitle(), QStringLiteral("V9999 - atl9999.mek"));
}

void TestViewerFaults::loopsAsTheTreeDirectoryListNothing()
{
    QTemporaryDir dir;
    QVERIFY(QFile::link(dir.filePath("loop"), dir.filePath("loop")));
    QVERIFY(QFile::link(dir.filePath("b"), dir.filePath("a")));
    QVERIFY(QFile::link(dir.filePath("a"), dir.filePath("b")));
    for (const QString& loop : {QStringLiteral("loop"), QStringLiteral("a")}) {
        QVERIFY(start({QStringLiteral("--tree-dir"), dir.filePath(loop)}));
        QCOMPARE(pane()->treeCtrl()->topLevelItem(0)->childCount(), 0);
        QVERIFY(!m_app.OpenDocumentFile(dir.filePath(loop) + "/atl1.mek"));
        QVERIFY(documents().isEmpty());
        m_app.ExitInstance();
    }
}

void TestViewerFaults::damagedOrUnwritableSettingsStartWithDefaults_data()
{
    // Each writes the store's place as the case says; the path given is the store's.
    QTest::addColumn<Change>("damage");
    const auto contents = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile file(path);
            return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
                   && file.write(bytes) == bytes.size();
        };
    };
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("random bytes") << Change(contents(noise));
    QTest::newRow("values of the wrong kind")
        << Change(contents("[Settings]\nPreviewPages=many\nCurMekDir=/no/such/directory/\n"
                           "[Recent File List]\nFile1=\nFile2=/no/such/file.mek\nFile3=\x01\x02\nFile9=x\n"));
    QTest::newRow("cut inside a section name") << Change(contents("[Settings]\nCurMekDir=/tmp/\n[Recent Fi"));
    QTest::newRow("one line of a megabyte") << Change(contents(QByteArray(1 << 20, 'x')));
    QTest::newRow("a directory in its place") << Change([](const QString& path) { return QDir().mkpath(path); });
    QTest::newRow("its folder is a file") << Change([](const QString& path) {
        const QString folder = QFileInfo(path).path();
        QFile file(folder);
        return QDir().mkpath(QFileInfo(folder).path()) && file.open(QIODevice::WriteOnly);
    });
    QTest::newRow("read-only") << Change([contents](const QString& path) {
        return contents("[Settings]\nPreviewPages=0\n")(path) && QFile::setPermissions(path, QFile::ReadOwner);
    });
}

void TestViewerFaults::damagedOrUnwritableSettingsStartWithDefaults()
{
    QFETCH(Change, damage);
    const QString store = AppSettings().location();
    QVERIFY(damage(store));
    m_homeBefore = TreeStamp::of(m_home.toStdString());

    // A start with a file, a second file (which goes to the recent-file list), and the end,
    // which saves the settings: no message at any step.
    CMainFrame* frame = start({kSamples + "/atl1.mek"});
    QVERIFY(frame);
    QCOMPARE(m_app.mainFrame()->activeChild()->windowTitle(), QStringLiteral("Atlas AS7-D - atl1.mek"));
    QVERIFY(m_app.OpenDocumentFile(kSamples + "/awe1.mek"));
    QCOMPARE(m_app.previewPages(), 0);
    QCOMPARE(documents().size(), 2);
    m_app.ExitInstance();
    QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->texts().join(u'\n')));

    // The next start with it runs just as well.
    QVERIFY(start({}));
    QVERIFY(m_messages->messages.isEmpty());
    m_app.ExitInstance();

    // Leave the place as the next case expects to find it.
    QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner);
    if (QFileInfo(store).isDir())
        QDir(store).removeRecursively();
    if (QFileInfo(QFileInfo(store).path()).isFile())
        QFile::remove(QFileInfo(store).path());
}

TALLY_VIEWER_TEST_MAIN(TestViewerFaults, .listSamples = false)

#include "ViewerFaultsTest.moc"
