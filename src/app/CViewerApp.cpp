#include "CViewerApp.h"

#include "Artwork.h"
#include "CAboutDialog.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "DO_MechDoc.h"
#include "MultiDocTemplate.h"
#include "VW_MechView.h"

#include <QPageSetupDialog>
#include <QPrinter>

CViewerApp::CViewerApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tallyscope"));
    setOrganizationName(QStringLiteral("Quillworks"));
    setWindowIcon(Artwork::applicationIcon());
    bindCommands();
}

CViewerApp::~CViewerApp() { ExitInstance(); }

void CViewerApp::bindCommands()
{
    onCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    onCommand(ID_FILE_NEW, [this] { m_pDocManager->OnFileNew(); });
    onCommand(ID_FILE_OPEN, [this] { m_pDocManager->OnFileOpen(m_pMainWnd); });
    onCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    onCommand(ID_APP_EXIT, [this] {
        if (m_pMainWnd)
            m_pMainWnd->close();
    });
}

bool CViewerApp::InitInstance(const QStringList& commandLine)
{
    registerDocTemplate();
    if (!loadMainFrame())
        return false;
    acceptDroppedFiles();
    if (!processCommandLine(commandLine))
        return false;
    showMainWindow();
    return true;
}

void CViewerApp::registerDocTemplate()
{
    m_pDocManager = std::make_unique<DocManager>();
    MultiDocTemplate::Factories factories{
        [] { return new DO_MechDoc; },
        [] { return new CChildFrame; },
        [](Document* document) -> View* { return new VW_MechView(static_cast<DO_MechDoc*>(document)); },
    };
    // Window title (empty: one frame per document), document name, file-new name, filter
    // name, filter extension, file type id, file type name.
    const QString docString =
        tr("\nTallys\nTallys\nMW2 Mercenaries mech (*.mek)\n.mek\nTallyscope.Document\nMW2 Mercenaries mech");
    m_pDocManager->AddDocTemplate(std::make_unique<MultiDocTemplate>(docString, std::move(factories)));
}

bool CViewerApp::loadMainFrame()
{
    m_pMainWnd = new CMainFrame(this);
    docTemplate()->setMdiArea(m_pMainWnd->mdiArea());
    return true;
}

void CViewerApp::acceptDroppedFiles() { m_pMainWnd->setAcceptDrops(true); }

bool CViewerApp::processCommandLine(const QStringList& commandLine)
{
    // With no switches yet, the first argument that is no option names the file to open.
    for (const QString& argument : commandLine) {
        if (!argument.startsWith(QLatin1Char('-')))
            return OpenDocumentFile(argument) != nullptr;
    }
    return m_pDocManager->OnFileNew() != nullptr;
}

void CViewerApp::showMainWindow()
{
    m_pMainWnd->show();
    m_pMainWnd->commandRouter()->updateActions();
}

void CViewerApp::ExitInstance()
{
    CloseAllDocuments();
    delete m_pMainWnd.data();
    m_pDocManager.reset();
    // Closed documents go by deferred deletion; after the event loop nothing else would run it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Document* CViewerApp::OpenDocumentFile(const QString& path)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

void CViewerApp::CloseAllDocuments()
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments();
}

MultiDocTemplate* CViewerApp::docTemplate() const
{
    return m_pDocManager ? m_pDocManager->firstTemplate() : nullptr;
}

void CViewerApp::OnAppAbout()
{
    CAboutDialog dialog(m_pMainWnd);
    dialog.exec();
}

void CViewerApp::OnFilePrintSetup()
{
    // The choice lasts for the run; nothing prints with it.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(m_pPrinter.get(), m_pMainWnd);
    dialog.setWindowTitle(tr("Print Setup"));
    dialog.exec();
}
