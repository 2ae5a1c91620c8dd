// The document template and the application's OpenDocumentFile: documents, frames and views
// made together, titles, one document per file, and nothing left behind by a failed open.
#include "CommandIds.h"
#include "DocManager.h"
#include "Document.h"
#include "GuiTestMain.h"
#include "MdiChildFrame.h"
#include "MessageBoxes.h"
#include "MultiDocTemplate.h"
#include "View.h"

#include <QFile>
#include <QMdiArea>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Refuses any file whose name begins with "refused"; notes whether a frame of its own was on
// screen while it opened.
class FakeDocument : public Document {
public:
    bool OnOpenDocument(const QString& path) override
    {
        ++openCount;
        // Frames may already exist while the file is being read, but they should still be hidden.
        // A view without a frame counts as not visible.
        for (View* view : views())
            frameVisibleDuringOpen |= view->frame() && view->frame()->isVisible();
        // Refusal depends on the name alone, so a file can exist on disk and still fail to open.
        return !QFileInfo(path).fileName().startsWith(QLatin1String("refused"));
    }
    int openCount = 0;
    bool frameVisibleDuringOpen = false;
};

// Is the widget and the View in one object, which is why widget() returns the object itself.
class FakeView : public QWidget, public View {
public:
    explicit FakeView(Document* document) : View(document) {}
    QWidget* widget() override { return this; }
};

QStringList captions(const QMdiArea& area)
{
    QStringList all;
    // The default order of subWindowList() is the order of creation, so expected captions do not
    // change with the active window.
    for (QMdiSubWindow* window : area.subWindowList())
        all << window->windowTitle();
    return all;
}

// processEvents() does not by itself destroy objects waiting after deleteLater(). Sending the
// deferred deletes explicitly does so at once, letting a test check that an object is gone.
void processDeferredDeletes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestDocTemplate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newDocumentsAreNumberedFromOne();
    void openedDocumentIsTitledWithItsFileName();
    void sameFileOpensOnce_data();
    void sameFileOpensOnce();
    void failedOpenLeavesNoWindowOrDocument();
    void secondWindowsAreNumbered();
    void closeCommandClosesEveryWindowOfTheDocument();

private:
    FakeDocument* openFile(const QString& name);

    std::unique_ptr<QMdiArea> m_area;
    std::unique_ptr<DocManager> m_manager;
    // Not owned: the template belongs to m_manager and the pointer is valid only while that
    // exists.
    MultiDocTemplate* m_template = nullptr;
    // Becomes null when the document is destroyed, which is how a test sees the deletion.
    QPointer<FakeDocument> m_lastMade;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocTemplate::init()
{
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(640, 480);
    // The area has to be on screen, as a frame inside a hidden area would not count as visible and
    // the check for early showing would prove nothing.
    m_area->show();
    m_manager = std::make_unique<DocManager>();
    // The document factory also records what it makes in m_lastMade. A failed open returns no
    // pointer, so this is the test's way to reach the refused document.
    MultiDocTemplate::Factories factories{
        [this] { return m_lastMade = new FakeDocument; },
        [] { return new MdiChildFrame; },
        [](Document* document) -> View* { return new FakeView(document); },
    };
    auto docTemplate = std::make_unique<MultiDocTemplate>(QStringLiteral("\nTallys\nTallys\nF (*.f)\n.f\nT.Doc\nT"),
                                                          std::move(factories));
    // The plain pointer is taken before the unique_ptr is moved into the manager below.
    m_template = docTemplate.get();
    m_template->setMdiArea(m_area.get());
    m_manager->AddDocTemplate(std::move(docTemplate));
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestDocTemplate::cleanup()
{
    // The template was given a bare pointer to the area, so the manager goes first, while the area
    // still exists. Deletions still waiting are then carried out, so they do not reach into the
    // next test.
    m_manager.reset();
    m_area.reset();
    processDeferredDeletes();
}

FakeDocument* TestDocTemplate::openFile(const QString& name)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.close();
    // The cast is valid because the factory above makes nothing but FakeDocument. A null result of
    // a failed open stays null.
    return static_cast<FakeDocument*>(m_manager->OpenDocumentFile(path));
}

void TestDocTemplate::newDocumentsAreNumberedFromOne()
{
    QVERIFY(m_manager->OnFileNew());
    // Opened between the two new documents to show that it does not use up the number 2.
    QVERIFY(openFile(QStringLiteral("a.f")));
    Document* second = m_manager->OnFileNew();
    QVERIFY(second);

    // An opened file takes no number.
    QCOMPARE(captions(*m_area), (QStringList{"Tallys1", "a.f", "Tallys2"}));
    QCOMPARE(m_area->currentSubWindow(), second->views().first()->frame());
}

void TestDocTemplate::openedDocumentIsTitledWithItsFileName()
{
    FakeDocument* document = openFile(QStringLiteral("variant.f"));
    QVERIFY(document);
    QCOMPARE(document->title(), QStringLiteral("variant.f"));
    QCOMPARE(document->pathName(), m_dir->filePath(QStringLiteral("variant.f")));
    QCOMPARE(captions(*m_area), QStringList{"variant.f"});
}

void TestDocTemplate::sameFileOpensOnce_data()
{
    QTest::addColumn<QString>("again");
    QTest::newRow("same path") << "a.f";
    QTest::newRow("through ..") << "sub/../a.f";
    QTest::newRow("through a link") << "link.f";
}

void TestDocTemplate::sameFileOpensOnce()
{
    QFETCH(QString, again);
    // The row "sub/../a.f" passes through this directory, which must exist for the path to resolve
    // on disk.
    QDir(m_dir->path()).mkdir(QStringLiteral("sub"));
    FakeDocument* first = openFile(QStringLiteral("a.f"));
    QVERIFY(first);
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("a.f")), m_dir->filePath(QStringLiteral("link.f"))));
    // Makes another window the current one, so that the last check shows the first document being
    // brought back to the front.
    Document* other = openFile(QStringLiteral("b.f"));
    QCOMPARE(m_area->currentSubWindow(), other->views().first()->frame());

    Document* found = m_manager->OpenDocumentFile(m_dir->filePath(again));

    QCOMPARE(found, first);
    // Still 1: the document was found by its file and not read again.
    QCOMPARE(first->openCount, 1);
    QCOMPARE(m_template->documents().size(), 2);
    QCOMPARE(m_area->subWindowList().size(), 2);
    QCOMPARE(m_area->currentSubWindow(), first->views().first()->frame());
}

void TestDocTemplate::failedOpenLeavesNoWindowOrDocument()
{
    QVERIFY(!openFile(QStringLiteral("refused.f")));
    QPointer<FakeDocument> refused = m_lastMade;

    // The refused document still exists here, though the area and the template no longer list it;
    // its deletion is deferred until the events are processed below.
    QVERIFY(refused);
    QCOMPARE(refused->openCount, 1);
    QVERIFY(!refused->frameVisibleDuringOpen);
    QVERIFY(m_area->subWindowList().isEmpty());
    QVERIFY(m_template->documents().isEmpty());
    processDeferredDeletes();
    QVERIFY(!refused);

    // The failure used up no number.
    QCOMPARE(m_manager->OnFileNew()->title(), QStringLiteral("Tallys1"));
}

void TestDocTemplate::secondWindowsAreNumbered()
{
    Document* document = openFile(QStringLiteral("a.f"));
    MdiChildFrame* second = m_template->CreateNewFrame(document);
    // Frames are made in two steps: CreateNewFrame() builds one for the document, and
    // InitialUpdateFrame() completes it, after which it is the current window.
    m_template->InitialUpdateFrame(second);
    QCOMPARE(captions(*m_area), (QStringList{"a.f:1", "a.f:2"}));
    QCOMPARE(m_area->currentSubWindow(), second);

    // A new title reaches both windows, and each keeps its number.
    document->SetTitle(QStringLiteral("renamed"));
    QCOMPARE(captions(*m_area), (QStringList{"renamed:1", "renamed:2"}));

    // With one window left the number is dropped: "renamed:1" becomes plain "renamed". The
    // document itself lives on with its remaining view.
    delete second;
    QCOMPARE(captions(*m_area), QStringList{"renamed"});
    QCOMPARE(document->views().size(), 1);
}

void TestDocTemplate::closeCommandClosesEveryWindowOfTheDocument()
{
    Document* closing = openFile(QStringLiteral("a.f"));
    m_template->InitialUpdateFrame(m_template->CreateNewFrame(closing));
    QVERIFY(openFile(QStringLiteral("b.f")));
    QPointer<Document> watch(closing);

    // The handler is taken from the document and run directly, so no router or menu is involved.
    const CommandHandler* close = closing->findHandler(ID_FILE_CLOSE);
    QVERIFY(close);
    close->run();

    // Waits with the event loop running, since the document need not be gone by the time the
    // handler returns.
    QTRY_VERIFY(!watch);
    QCOMPARE(captions(*m_area), QStringList{"b.f"});
    QCOMPARE(m_template->documents().size(), 1);
}

TALLY_GUI_TEST_MAIN(TestDocTemplate)
#include "DocTemplateTest.moc"
