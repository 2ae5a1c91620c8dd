// The platform tests run with QStandardPaths test mode and, on top of it, with HOME set to
// an empty temporary directory: test mode alone would put every test program, and the
// viewer's tests too, in the same ~/.qttest, where parallel runs see each other's files.
#pragma once

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class IsolatedHome {
public:
    // Before the application object: QSettings fixes its paths on first use.
    IsolatedHome()
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
    }
    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

#define TALLY_ISOLATED_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        IsolatedHome home;                                                                                             \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
