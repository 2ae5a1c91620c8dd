// A test program's home of its own: QStandardPaths' test mode and, on top of it, HOME set to
// an empty temporary directory. Test mode alone would put every test program in the same
// ~/.qttest, where parallel runs see each other's files. GuiTestMain.h sets it up for every
// GUI test; a main() of its own (one that also runs as a helper program) makes one itself.
#pragma once

#include <QStandardPaths>
#include <QTemporaryDir>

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
