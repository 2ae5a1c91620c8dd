// Starts the viewer as main() does and waits until its main window is active. Null when the
// start failed or the window never became active.
#pragma once

#include "CMainFrame.h"
#include "CViewerApp.h"
#include "GuiTestSupport.h"
#include "WN_VariantTree.h"

#include <QStringList>
#include <QTest>

#include <memory>

inline CMainFrame* startViewer(CViewerApp& app, const QStringList& commandLine)
{
    if (!app.InitInstance(commandLine))
        return nullptr;
    CMainFrame* frame = app.mainFrame();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame))
        return nullptr;
    // The Variant Tree lists its directory after the first paint, in slices.
    WN_VariantTree* tree = frame->variantTree();
    return !tree || QTest::qWaitFor([tree] { return !tree->isListing(); }, 30000) ? frame : nullptr;
}

// The same with a fresh message recorder, for a test that starts the viewer more than once.
inline CMainFrame* startViewer(CViewerApp& app, std::unique_ptr<MessageRecorder>& messages,
                               const QStringList& commandLine)
{
    messages.reset(); // the old recorder hands the boxes back before the new one takes them
    messages = std::make_unique<MessageRecorder>();
    return startViewer(app, commandLine);
}
