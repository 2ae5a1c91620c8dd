#include "CViewerApp.h"

#include "Artwork.h"
#include "CAboutDialog.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "DO_MechDoc.h"
#include "FilePaths.h"
#include "MessageBoxes.h"
#include "MultiDocTemplate.h"
#include "RecentFileList.h"
#include "ShellFileType.h"
#include "SingleInstance.h"
#include "VW_MechView.h"

#include <QDir>
#include <QFileInfo>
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
    m_bEnded = false;
    m_cmdInfo = CommandLine::parse(commandLine, CommandLine::nativeSlashSwitches);
    loadStdProfileSettings();
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::AppUnregister) {
        // Carried out before the main window exists, so a first start asks nothing.
        unregister();
        m_bEnded = true;
        return true;
    }
    if (!startSingleInstance()) {
        // The running program owns the settings; this one's copy of the list is stale.
        m_bSaveSettings = false;
        m_bEnded = true;
        return true;
    }
    registerDocTemplate();
    if (!loadMainFrame())
        return false;
    acceptDroppedFiles();
    enableShellOpen();
    registerShellFileTypes();
    if (!processShellCommand())
        return false;
    if (!m_bEnded && m_cmdInfo.m_nShellCommand != CCommandLineInfo::FileDDE)
        showMainWindow();
    return true;
}

void CViewerApp::loadStdProfileSettings()
{
    // Qt's dialogs have their platform look already, and the store is fixed by AppSettings
    // (the maker and application keys): steps 1 and 2 need nothing more.
    m_pRecentFileList = std::make_unique<RecentFileList>(m_settings);
    connect(m_pRecentFileList.get(), &RecentFileList::fileChosen, this, &CViewerApp::openRecentFile);
    m_nPreviewPages = m_settings.previewPages();
    m_bSaveSettings = true;
}

QString CViewerApp::instanceServerName() const
{
    if (m_bServerNameSet)
        return m_strServerName;
    const QString fromEnvironment = qEnvironmentVariable("TALLYSCOPE_SOCKET");
    return fromEnvironment.isEmpty() ? SingleInstance::defaultServerName() : fromEnvironment;
}

bool CViewerApp::startSingleInstance()
{
    m_pSingleInstance = std::make_unique<SingleInstance>(instanceServerName());
    const QList<DdeCommand> commands = DdeCommand::fromCommandLine(m_cmdInfo, QDir::currentPath());
    switch (m_pSingleInstance->start(commands)) {
    case SingleInstance::Role::HandedOver:
        m_pSingleInstance.reset();
        return false;
    case SingleInstance::Role::Server:
        connect(m_pSingleInstance.get(), &SingleInstance::commandReceived, this, &CViewerApp::OnShellCommand);
        return true;
    case SingleInstance::Role::Standalone:
        m_pSingleInstance.reset();
        // A hidden program waiting for commands that go to the running one would wait for ever.
        return m_cmdInfo.m_nShellCommand != CCommandLineInfo::FileDDE;
    }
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
    m_pDocManager->setFileOpenedHandler([this](const QString& path) {
        if (m_pRecentFileList)
            m_pRecentFileList->add(path);
    });
}

bool CViewerApp::loadMainFrame()
{
    // The frame makes the Variant Tree, which on a first start asks for its directory now,
    // before anything is shown.
    m_pMainWnd = new CMainFrame(this);
    docTemplate()->setMdiArea(m_pMainWnd->mdiArea());
    return true;
}

VariantTreeStart CViewerApp::variantTreeStart() const
{
    // Absolute, so the root names the directory wherever the program was started from.
    const QString& directory = m_cmdInfo.m_strTreeDirectory;
    return VariantTreeStart{directory.isEmpty() ? QString() : QFileInfo(directory).absoluteFilePath(), m_treePickFile};
}

void CViewerApp::acceptDroppedFiles() { m_pMainWnd->setAcceptDrops(true); }

void CViewerApp::enableShellOpen()
{
    // Commands that came while the tree's first question was up wait until now.
    if (m_pSingleInstance)
        m_pSingleInstance->startDelivering();
}

void CViewerApp::registerShellFileTypes()
{
    ShellFileType(QCoreApplication::applicationFilePath(), Artwork::applicationImage, Artwork::documentImage)
        .registerTypes();
}

bool CViewerApp::processShellCommand()
{
    switch (m_cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        return m_pDocManager->OnFileNew() != nullptr;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(m_cmdInfo.m_strFileName))
            return false;
        // A launcher passes every selected file; one that fails is reported and the rest open.
        for (const QString& path : m_cmdInfo.m_moreFileNames)
            OpenDocumentFile(path);
        return true;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        if (!printFile(m_cmdInfo.m_strFileName))
            return false;
        m_bEnded = true;
        return true;
    case CCommandLineInfo::FileDDE:
        return true;
    case CCommandLineInfo::AppUnregister:
        break;
    }
    return true;
}

bool CViewerApp::printFile(const QString& path)
{
    if (!OpenDocumentFile(path))
        return false;
    // The direct-print command has no handler anywhere: it is sent, and nothing prints.
    m_pMainWnd->commandRouter()->dispatch(ID_FILE_PRINT_DIRECT);
    return true;
}

void CViewerApp::unregister()
{
    ShellFileType(QCoreApplication::applicationFilePath(), Artwork::applicationImage, Artwork::documentImage)
        .unregisterTypes();
    m_settings.removeAll();
    m_bSaveSettings = false;
    if (!m_cmdInfo.m_bRunEmbedded) {
        MessageBoxes::Message message;
        message.text = tr("System registry entries have been removed and the INI file (if any) was deleted.");
        message.caption = tr("Tallyscope");
        message.icon = QMessageBox::Information;
        MessageBoxes::show(message);
    }
}

void CViewerApp::showMainWindow()
{
    m_pMainWnd->show();
    m_pMainWnd->commandRouter()->updateActions();
}

void CViewerApp::bringMainWindowForward()
{
    if (!m_pMainWnd)
        return;
    if (m_pMainWnd->isMinimized())
        m_pMainWnd->setWindowState(m_pMainWnd->windowState() & ~Qt::WindowMinimized);
    if (!m_pMainWnd->isVisible())
        showMainWindow();
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
}

void CViewerApp::OnShellCommand(const DdeCommand& command)
{
    if (!m_pMainWnd)
        return;
    if (command.verb == DdeCommand::Open) {
        bringMainWindowForward();
        OpenDocumentFile(command.path);
        return;
    }
    // Print and print-to: what the print switches do, in this program; a file opened only
    // for it is closed again.
    const bool wasOpen = docTemplate()->findOpenDocument(FilePaths::absolute(command.path)) != nullptr;
    if (!printFile(command.path) || wasOpen)
        return;
    if (Document* document = docTemplate()->findOpenDocument(FilePaths::absolute(command.path)))
        document->OnCloseDocument();
}

void CViewerApp::openRecentFile(const QString& path)
{
    if (!OpenDocumentFile(path) && m_pRecentFileList)
        m_pRecentFileList->remove(path);
}

void CViewerApp::ExitInstance()
{
    CloseAllDocuments();
    delete m_pMainWnd.data();
    m_pDocManager.reset();
    m_pSingleInstance.reset();
    if (m_bSaveSettings) {
        if (m_pRecentFileList)
            m_pRecentFileList->save();
        m_settings.savePreviewPages(m_nPreviewPages);
        m_bSaveSettings = false;
    }
    m_pRecentFileList.reset();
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
