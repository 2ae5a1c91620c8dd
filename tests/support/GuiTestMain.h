// How every GUI test's main() sets up its process before the application object exists: a
// home of its own (IsolatedHome: HOME in an empty temporary directory and QStandardPaths'
// test mode), and no printers but those a test makes itself, so that nothing reaches the
// user's settings or paper and parallel tests do not see each other's files.
#pragma once

#include "IsolatedHome.h"

#include <QApplication>
#include <QByteArray>
#include <QTest>

class GuiTestProcess {
public:
    GuiTestProcess()
    {
        // The system's printers through a print server that is not there.
        qputenv("CUPS_SERVER", QByteArray(m_home.path().toLocal8Bit() + "/no-cups.sock"));
    }
    QString homePath() const { return m_home.path(); }

private:
    IsolatedHome m_home;
};

// A QtTest object run in such a process, under a plain application object (QApplication,
// or QCoreApplication for a test without windows), as QtTest's own main() would run it.
template <class Test, class Application = QApplication>
int runGuiTest(int argc, char** argv)
{
    GuiTestProcess process;
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

#define TALLY_GUI_TEST_MAIN(TestClass)                                                                                 \
    int main(int argc, char** argv) { return runGuiTest<TestClass>(argc, argv); }
