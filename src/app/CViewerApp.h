// The application: start-up in its fixed steps, the settings and recent-file list, the
// command line, the hand-over of files to a program already running, the desktop's file
// type, the one document template, and the commands that belong to no window (About, New,
// Open, Print Setup, Exit).
#pragma once

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CommandLine.h"
#include "CommandTarget.h"
#include "DdeCommand.h"
#include "DocManager.h"
#include "PrintService.h"
#include "Theme.h"
#include "WN_VariantTree.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class Document;
class MultiDocTemplate;
class RecentFileList;
class SingleInstance;

// What a test (or a benchmark) may set in place of the real thing. The options are kept
// from one start-up to the next.
struct ViewerOptions {
    // The single-instance socket (Linux) or pipe (Windows); an empty name: no server at all.
    // Unset: the environment's CommandLine::socketVariable, else the user's own socket.
    std::optional<QString> serverName;
    // The Variant Tree's directory question; empty: the file dialog.
    PickFileDialog pickTreeFile;
    // How long a -dde start waits, hidden, for its first command before it ends.
    std::chrono::milliseconds ddeWait = std::chrono::seconds(60);
};

class CViewerApp : public QApplication, public CommandTarget {
    Q_OBJECT

public:
    CViewerApp(int& argc, char** argv);
    ~CViewerApp() override;

    static CViewerApp* instance() { return static_cast<CViewerApp*>(QCoreApplication::instance()); }

    // Start-up, step by step. `commandLine` is the program's arguments after its name.
    // False means the program should end (with a failure status); true with hasEnded()
    // means the command line is carried out and the program ends with status 0 (print
    // switches, Unregister, files handed over to the running program).
    bool InitInstance(const QStringList& commandLine);
    bool hasEnded() const { return m_bEnded; }
    // The desktop file-type check and the recent-file list's entries for the files the start
    // opened wait for the first paint (or the exit, in a start that never paints); true
    // until they are done.
    bool shellFileTypesPending() const { return m_bShellTypesPending; }
    // Closes every document and the main window, saves the settings (not after Unregister)
    // and lets go of the clipboard; start-up may then run again.
    void ExitInstance();

    // Opens `path` as a document, or brings the window of the already open one forward.
    Document* OpenDocumentFile(const QString& path);
    void CloseAllDocuments();

    CMainFrame* mainFrame() const { return m_pMainWnd; }
    MultiDocTemplate* docTemplate() const;

    void OnAppAbout();
    void OnFilePrintSetup();

    RecentFileList* recentFileList() const { return m_pRecentFileList.get(); }
    int previewPages() const { return m_nPreviewPages; }
    AppSettings& settings() { return m_settings; }
    PrintService& printing() { return m_printing; }
    // How the main frame starts its Variant Tree: the --tree-dir directory and the dialog.
    VariantTreeStart variantTreeStart() const;
    // The server of this run, or null (no other program to serve, or none running).
    SingleInstance* singleInstance() const { return m_pSingleInstance.get(); }

    ViewerOptions& options() { return m_options; }

    // Keeps the main window's place and size, and its toolbar's and pane's, for the next
    // start; only from a program that owns the settings and showed the window. The program
    // that serves the display keeps its child windows too (View > Reopen Windows at Start).
    // Once a start: the window closing leaves its area empty, which must not be kept.
    void saveWindowLayout();

    // View > Theme: gives the application the theme and keeps the choice for the next start.
    void setTheme(ThemeChoice choice);

    // A command from a second start: brings the main window forward and opens the file.
    void OnShellCommand(const DdeCommand& command);

private:
    void loadStdProfileSettings();
    bool startSingleInstance();
    void applyTheme();
    void registerDocTemplate();
    void loadMainFrame();
    void askTreeDirectory();
    void acceptDroppedFiles();
    void enableShellOpen();
    void registerShellFileTypes();
    void registerShellFileTypesNow();
    void addHeldRecentFiles();
    bool processShellCommand();
    void reopenWindows();
    void showMainWindow();
    void bindCommands();
    void waitForDdeCommands();
    void releaseClipboard();
    void endDdeWait();

    void unregister();
    // Opens the file (unless open), prints it without a dialog and closes it again if it was
    // opened for this only. False when it could not be opened or nothing was printed.
    bool printFile(const QString& path, const QString& printerName);
    void bringMainWindowForward();
    void openRecentFile(const QString& path);
    QString instanceServerName() const;

    AppSettings m_settings;
    CCommandLineInfo m_cmdInfo;
    std::unique_ptr<RecentFileList> m_pRecentFileList;
    int m_nPreviewPages = 0;
    bool m_bSaveSettings = false;
    bool m_bEnded = false;
    bool m_bShellTypesPending = false;
    bool m_bStarting = false;      // in InitInstance
    QStringList m_heldRecentFiles; // the start's files, for the recent-file list
    std::unique_ptr<SingleInstance> m_pSingleInstance;
    ViewerOptions m_options;
    bool m_bMainWindowShown = false;
    bool m_bServing = false;   // this program listens for the display's later starts
    bool m_bReopening = false; // in reopenWindows
    QTimer m_ddeWait;

    std::unique_ptr<DocManager> m_pDocManager;
    QPointer<CMainFrame> m_pMainWnd;
    PrintService m_printing;
};
