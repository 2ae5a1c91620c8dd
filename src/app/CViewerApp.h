// The application: start-up in its fixed steps, the one document template, and the
// commands that belong to no window (About, New, Open, Print Setup, Exit).
#pragma once

#include "CMainFrame.h"
#include "CommandTarget.h"
#include "DocManager.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

#include <memory>

class Document;
class MultiDocTemplate;
class QPrinter;

class CViewerApp : public QApplication, public CommandTarget {
    Q_OBJECT

public:
    CViewerApp(int& argc, char** argv);
    ~CViewerApp() override;

    static CViewerApp* instance() { return static_cast<CViewerApp*>(QCoreApplication::instance()); }

    // Start-up, step by step. `commandLine` is the program's arguments after its name.
    // False means the program should end (with a failure status).
    bool InitInstance(const QStringList& commandLine);
    // Closes every document and the main window; start-up may then run again.
    void ExitInstance();

    // Opens `path` as a document, or brings the window of the already open one forward.
    Document* OpenDocumentFile(const QString& path);
    void CloseAllDocuments();

    CMainFrame* mainFrame() const { return m_pMainWnd; }
    MultiDocTemplate* docTemplate() const;

    void OnAppAbout();
    void OnFilePrintSetup();

private:
    void registerDocTemplate();
    bool loadMainFrame();
    void acceptDroppedFiles();
    bool processCommandLine(const QStringList& commandLine);
    void showMainWindow();
    void bindCommands();

    std::unique_ptr<DocManager> m_pDocManager;
    QPointer<CMainFrame> m_pMainWnd;
    std::unique_ptr<QPrinter> m_pPrinter;
};
