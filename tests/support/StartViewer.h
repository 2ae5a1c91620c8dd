// Starts the viewer as main() does and waits until its main window is active. Null when the
// start failed or the window never became active.
#pragma once

#include "CMainFrame.h"
#include "CViewerApp.h"
#include "GuiTestSupport.h"

#include <QStringList>
#include <QTest>

#include <memory>

inline CMainFrame* startViewer(CViewerApp& app, const QStringList& commandLine)
{
    if (!app.InitInstance(commandLine))
        return nullptr;
    CMainFrame* frame = app.mainFrame();
    frame->activateWindow();
    return QTest::qWaitForWindowActive(frame) ? frame : nullptr;
}

// The same with a fresh message recorder, for a test that starts the viewer more than once.
inline CMainFrame* startViewer(CViewerApp& app, std::unique_ptr<MessageRecorder>& messages,
                               const QStringList& commandLine)
{
    messages.reset(); // the old recorder hands the boxes back before the new one takes them
    messages = std::make_unique<MessageRecorder>();
    return startViewer(app, commandLine);
}
