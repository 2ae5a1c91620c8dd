// The main() of the tests that drive the whole viewer: the process as every GUI test's
// (GuiTestMain.h), the application as main() makes it, and a start that asks nothing: no
// second program is looked for or served, the application stays when its last window
// closes, and the Variant Tree lists the samples unless the test wants a first start.
#pragma once

#include "GuiTestMain.h"

#include "CViewerApp.h"

#include <QString>
#include <QTest>

struct ViewerTestSetup {
    bool listSamples = true; // false: no directory stored, as on a first start
};

// Runs `Test`, constructed with the application.
template <class Test>
int runViewerTest(int argc, char** argv, ViewerTestSetup setup = {})
{
    GuiTestProcess process;
    CViewerApp app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    app.options().serverName = QString();
    if (setup.listSamples)
        app.settings().setCurMekDir(QStringLiteral(TALLY_SAMPLES_DIR "/"));
    Test test(app);
    return QTest::qExec(&test, argc, argv);
}

#define TALLY_VIEWER_TEST_MAIN(TestClass, ...)                                                                         \
    int main(int argc, char** argv) { return runViewerTest<TestClass>(argc, argv, ViewerTestSetup{__VA_ARGS__}); }
