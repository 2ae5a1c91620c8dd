// Starts the viewer for one stress test with a fresh message recorder, and waits until its
// main window is active. Null when the start failed or the window never became active.
#pragma once

#include "CMainFrame.h"
#include "CViewerApp.h"
#include "GuiTestSupport.h"

#include <QStringList>
#include <QTest>

#include <memory>

inline CMainFrame* startViewer(CViewerApp& app, std::unique_ptr<MessageRecorder>& messages,
                               const QStringList& commandLine)
{
    messages.reset(); // the old recorder hands the boxes back before the new one takes them
    messages = std::make_unique<MessageRecorder>();
    if (!app.InitInstance(commandLine))
        return nullptr;
    CMainFrame* frame = app.mainFrame();
    frame->activateWindow();
    return QTest::qWaitForWindowActive(frame) ? frame : nullptr;
}
