// Command routing: the first target on the route that handles a command runs it, and a
// command that no target handles is disabled in menu, toolbar and keys alike.
#include "CommandRouter.h"
#include "GuiTestMain.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

namespace {

// Gives the tests a target whose handlers are chosen at run time, so the same class can play view,
// application or frame.
class Target : public CommandTarget {
public:
    // Appends to the log instead of replacing it, so two handlers running for one command would
    // show up as "viewapp". The log is held by pointer and must outlive the target's use.
    void handle(int id, QString* log, const QString& name)
    {
        onCommand(id, [log, name] { *log += name; });
    }
    // The first lambda runs the command by flipping the caller's bool; the second reports that
    // bool as the check mark.
    void handleChecked(int id, bool* state)
    {
        onCommand(
            id, [state] { *state = !*state; }, [state] { return *state; });
    }
};

constexpr int kCommand = 100;

} // namespace

class TestCommandRouter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstHandlerOnTheRouteRuns_data();
    void firstHandlerOnTheRouteRuns();
    void unhandledCommandIsDisabledEverywhere();
    void checkMarkFollowsTheHandler();
};

void TestCommandRouter::firstHandlerOnTheRouteRuns_data()
{
    QTest::addColumn<bool>("viewHandles");
    QTest::addColumn<bool>("appHandles");
    QTest::addColumn<QString>("ran");
    QTest::newRow("view only") << true << false << "view";
    QTest::newRow("application only") << false << true << "app";
    QTest::newRow("both: the view is asked first") << true << true << "view";
    // An empty name means that no target runs. The test derives the expected enabled state and the
    // result of dispatch() from it.
    QTest::newRow("neither") << false << false << "";
}

void TestCommandRouter::firstHandlerOnTheRouteRuns()
{
    QFETCH(bool, viewHandles);
    QFETCH(bool, appHandles);
    QFETCH(QString, ran);
    QString log;
    Target view;
    Target app;
    if (viewHandles)
        view.handle(kCommand, &log, QStringLiteral("view"));
    if (appHandles)
        app.handle(kCommand, &log, QStringLiteral("app"));
    // The route is a function returning the targets in the order they are asked, here the view
    // before the application. It captures by reference, so both must outlive the router's use.
    CommandRouter router([&] { return std::vector<const CommandTarget*>{&view, &app}; });
    QAction action;
    router.addAction(kCommand, &action);
    router.updateActions();

    QCOMPARE(action.isEnabled(), !ran.isEmpty());
    QCOMPARE(router.dispatch(kCommand), !ran.isEmpty());
    QCOMPARE(log, ran);
}

void TestCommandRouter::unhandledCommandIsDisabledEverywhere()
{
    QString log;
    Target frame;
    CommandRouter router([&] { return std::vector<const CommandTarget*>{&frame}; });
    QMainWindow window;
    auto* action = new QAction(QStringLiteral("&Print..."), &window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    window.addAction(action);
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&File"));
    menu->addAction(action);
    QToolBar* toolBar = window.addToolBar(QStringLiteral("Toolbar"));
    toolBar->addAction(action);
    router.addAction(kCommand, action);
    window.show();
    window.activateWindow();
    // Shortcuts work only in an active window. Without this wait, the count of 0 below could come
    // from a key press that reached nothing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy triggered(action, &QAction::triggered);

    router.updateActions();
    QVERIFY(!action->isEnabled());
    // The tool button is a widget of its own, so its state is checked separately from that of the
    // action.
    QVERIFY(!toolBar->widgetForAction(action)->isEnabled());
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);

    // The same key works as soon as some target handles the command.
    frame.handle(kCommand, &log, QStringLiteral("printed"));
    // Asks the route again: the target gained its handler after the action was added and after the
    // previous update.
    router.updateActions();
    QVERIFY(toolBar->widgetForAction(action)->isEnabled());
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(log, QStringLiteral("printed"));
}

void TestCommandRouter::checkMarkFollowsTheHandler()
{
    bool shown = true;
    Target frame;
    frame.handleChecked(kCommand, &shown);
    CommandRouter router([&] { return std::vector<const CommandTarget*>{&frame}; });
    QAction action;
    router.addAction(kCommand, &action);
    router.updateActions();
    // The action was never made checkable here; updateActions() has to do that on finding a
    // handler that reports a checked state.
    QVERIFY(action.isCheckable());
    QVERIFY(action.isChecked());

    // A checkable QAction flips its own mark when triggered, and the handler flips the bool. Both
    // go from true to false and must agree without another updateActions().
    action.trigger();
    QVERIFY(!shown);
    QVERIFY(!action.isChecked());
}

TALLY_GUI_TEST_MAIN(TestCommandRouter)
#include "CommandRouterTest.moc"
