#include "CViewerApp.h"

#include "AfterFirstPaint.h"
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
#include "Product.h"
#include "RecentFileList.h"
#include "ShellFileType.h"
#include "SingleInstance.h"
#include "VW_MechView.h"
#include "Version.h"

#include <QClipboard>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>

CViewerApp::CViewerApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(Product::name);
    setOrganizationName(Product::maker);
    setWindowIcon(Artwork::applicationIcon());
    bindCommands();
    m_ddeWait.setSingleShot(true);
    connect(&m_ddeWait, &QTimer::timeout, this, &CViewerApp::endDdeWait);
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
    // As stored now: another program may have turned it since.
    onCommand(
        ID_VIEW_REOPEN_WINDOWS, [this] { m_settings.setReopenWindows(!m_settings.reopenWindows()); },
        [this] { return m_settings.reopenWindows(); });
}

bool CViewerApp::InitInstance(const QStringList& commandLine)
{
    // Files opened until this returns are the start's own (see registerShellFileTypes).
    m_bStarting = true;
    const auto started = qScopeGuard([this] { m_bStarting = false; });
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
    applyTheme();
    registerDocTemplate();
    loadMainFrame();
    askTreeDirectory();
    acceptDroppedFiles();
    enableShellOpen();
    registerShellFileTypes();
    if (!processShellCommand())
        return false;
    reopenWindows();
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileDDE)
        waitForDdeCommands();
    else if (!m_bEnded)
        showMainWindow();
    return true;
}

void CViewerApp::loadStdProfileSettings()
{
    // Qt's dialogs have their platform look already, and AppSettings fixes the store.
    m_pRecentFileList = std::make_unique<RecentFileList>(m_settings);
    connect(m_pRecentFileList.get(), &RecentFileList::fileChosen, this, &CViewerApp::openRecentFile);
    m_nPreviewPages = m_settings.previewPages();
    m_bSaveSettings = true;
}

QString CViewerApp::instanceServerName() const
{
    if (m_options.serverName)
        return *m_options.serverName;
    const QString fromEnvironment = qEnvironmentVariable(CommandLine::socketVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // One program per user, display and settings: a start on another display, or with other
    // settings, is a program of its own. Main has made DISPLAY say what Qt's -display said.
    const QString display = SingleInstance::displayOf(
        QGuiApplication::platformName(), qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"));
    if (display.isEmpty())
        return QString();
    const QString settings = QFileInfo(m_settings.location()).absolutePath();
    return SingleInstance::defaultServerName(SingleInstance::instanceKey(display, settings));
}

bool CViewerApp::startSingleInstance()
{
    m_pSingleInstance = std::make_unique<SingleInstance>(instanceServerName());
    const QList<DdeCommand> commands = DdeCommand::fromCommandLine(m_cmdInfo, FilePaths::currentDirectory());
    m_bServing = false;
    switch (m_pSingleInstance->start(commands)) {
    case SingleInstance::Role::HandedOver:
        m_pSingleInstance.reset();
        return false;
    case SingleInstance::Role::Server:
        connect(m_pSingleInstance.get(), &SingleInstance::commandReceived, this, &CViewerApp::OnShellCommand);
        m_bServing = true;
        return true;
    case SingleInstance::Role::Standalone:
        m_pSingleInstance.reset();
        // A hidden program waiting for commands that go to the running one would wait for ever.
        return m_cmdInfo.m_nShellCommand != CCommandLineInfo::FileDDE;
    }
    return true;
}

void CViewerApp::applyTheme()
{
    // The platform's look needs nothing done; a theme of ours is there before any window.
    const ThemeChoice choice = Theme::fromSettingName(m_settings.theme());
    if (choice != Theme::current())
        Theme::apply(choice);
}

void CViewerApp::setTheme(ThemeChoice choice)
{
    Theme::apply(choice);
    m_settings.setTheme(Theme::settingName(choice));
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
        tr("\nTallys\nTallys\nMW2 Mercenaries mech (*.mek)\n.mek\n%1\nMW2 Mercenaries mech").arg(Product::typeId);
    m_pDocManager->AddDocTemplate(std::make_unique<MultiDocTemplate>(docString, std::move(factories)));
    m_pDocManager->setFileOpenedHandler([this](const QString& path) {
        // Reopened windows were on the list already, in the order the user left it.
        if (m_bReopening)
            return;
        // The start's own files join the list after the first paint; any later file
        // joins at once, after them.
        if (m_bStarting) {
            m_heldRecentFiles << path;
            return;
        }
        addHeldRecentFiles();
        if (m_pRecentFileList)
            m_pRecentFileList->add(path);
        // What the start could not reopen matters no more once the user opens a file.
        if (m_pMainWnd)
            m_pMainWnd->clearStatusLine();
    });
}

void CViewerApp::loadMainFrame()
{
    m_pMainWnd = new CMainFrame(this);
    docTemplate()->setMdiArea(m_pMainWnd->mdiArea());
}

void CViewerApp::askTreeDirectory()
{
    // Before anything is shown or opened, even when the command line names a file. A print
    // verb shows no window, and a -dde start waits hidden for the desktop's file (a dialog
    // would hold its wait open and then stand before the file): both leave the question to
    // the next start.
    const auto command = m_cmdInfo.m_nShellCommand;
    if (command == CCommandLineInfo::FilePrint || command == CCommandLineInfo::FilePrintTo
        || command == CCommandLineInfo::FileDDE)
        return;
    if (WN_VariantTree* tree = m_pMainWnd->variantTree())
        tree->AskFirstDirectory();
}

VariantTreeStart CViewerApp::variantTreeStart() const
{
    // Absolute, so the root names the directory wherever the program was started from.
    const QString& directory = m_cmdInfo.m_strTreeDirectory;
    return VariantTreeStart{FilePaths::absolute(directory), m_options.pickTreeFile};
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
    // The file-type check reads the installed entries and compares them, and writing the
    // recent-file list syncs the settings to disk: both wait until the window is up, so that
    // the start is not kept waiting for them. A start that never paints does them at exit.
    m_bShellTypesPending = true;
    runAfterFirstPaint(m_pMainWnd, [this] { registerShellFileTypesNow(); });
}

void CViewerApp::registerShellFileTypesNow()
{
    addHeldRecentFiles();
    if (!std::exchange(m_bShellTypesPending, false))
        return;
    ShellFileType(QCoreApplication::applicationFilePath(), QStringLiteral(TALLY_VERSION)).registerTypes();
}

void CViewerApp::addHeldRecentFiles()
{
    for (const QString& path : std::exchange(m_heldRecentFiles, {}))
        if (m_pRecentFileList)
            m_pRecentFileList->add(path);
}

bool CViewerApp::processShellCommand()
{
    switch (m_cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A viewer makes no variant: a start without files opens no new document. The next
        // step may reopen the last exit's windows; with none, the empty area says how to open one.
        return true;
    case CCommandLineInfo::FileOpen: {
        // A launcher passes every selected file; one that fails is reported and the rest open.
        bool anyOpened = OpenDocumentFile(m_cmdInfo.m_strFileName) != nullptr;
        for (const QString& path : m_cmdInfo.m_moreFileNames)
            anyOpened = OpenDocumentFile(path) != nullptr || anyOpened;
        // With nothing open there is nothing to show, unless the tree was asked for too.
        return anyOpened || !m_cmdInfo.m_strTreeDirectory.isEmpty();
    }
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        if (!printFile(m_cmdInfo.m_strFileName, m_cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo
                                                    ? m_cmdInfo.m_strPrinterName
                                                    : QString()))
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

void CViewerApp::reopenWindows()
{
    // Only in place of a start without files, and only in the program that serves the
    // display: a second program beside it would show the same windows twice.
    if (m_cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew || !m_bServing || !m_settings.reopenWindows())
        return;
    m_bReopening = true;
    const QStringList refused = m_pMainWnd->reopenWindows(m_settings.openWindows());
    m_bReopening = false;
    if (!refused.isEmpty())
        m_pMainWnd->showStatusLine(refused.join(QStringLiteral(" \u2014 ")));
}

bool CViewerApp::printFile(const QString& path, const QString& printerName)
{
    MultiDocTemplate* docs = docTemplate();
    const bool wasOpen = docs && docs->findOpenDocument(FilePaths::absolute(path)) != nullptr;
    Document* document = OpenDocumentFile(path);
    if (!document)
        return false;
    const bool printed = m_printing.printDirect(document, printerName);
    if (!wasOpen)
        document->OnCloseDocument();
    return printed;
}

void CViewerApp::unregister()
{
    ShellFileType(QCoreApplication::applicationFilePath(), QStringLiteral(TALLY_VERSION)).unregisterTypes();
    m_settings.removeAll();
    m_bSaveSettings = false;
    if (!m_cmdInfo.m_bRunEmbedded) {
        MessageBoxes::Message message;
#ifdef Q_OS_WIN
        message.text = tr("System registry entries have been removed and the INI file (if any) was deleted.");
#else
        message.text = tr("The file-type entries and the settings file have been removed.");
#endif
        message.caption = Product::name;
        message.icon = QMessageBox::Information;
        MessageBoxes::show(message);
    }
}

void CViewerApp::showMainWindow()
{
    if (!m_bMainWindowShown) {
        // Qt moves a window whose screen is gone onto one that is there.
        if (!m_pMainWnd->restoreGeometry(m_settings.windowGeometry()) && m_pMainWnd->firstStartMaximised())
            m_pMainWnd->setWindowState(m_pMainWnd->windowState() | Qt::WindowMaximized);
        m_pMainWnd->restoreState(m_settings.windowState());
        m_bMainWindowShown = true;
    }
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

void CViewerApp::saveWindowLayout()
{
    if (!m_bSaveSettings || !std::exchange(m_bMainWindowShown, false) || !m_pMainWnd)
        return;
    m_settings.setWindowLayout(m_pMainWnd->saveGeometry(), m_pMainWnd->saveState());
    // With the option off nothing is kept that no start would use.
    if (m_bServing)
        m_settings.setOpenWindows(m_settings.reopenWindows() ? m_pMainWnd->openWindows() : SavedWindows{});
}

void CViewerApp::waitForDdeCommands() { m_ddeWait.start(m_options.ddeWait); }

void CViewerApp::endDdeWait()
{
    const double seconds = std::chrono::duration<double>(m_options.ddeWait).count();
    qWarning().noquote() << tr("tallyscope -dde: no file was handed over within %1 s; ending.").arg(seconds);
    // Nothing was done: the settings stay as the program that owns them left them.
    m_bSaveSettings = false;
    m_bEnded = true;
    ExitInstance();
    QCoreApplication::exit(0);
}

void CViewerApp::OnShellCommand(const DdeCommand& command)
{
    if (!m_pMainWnd)
        return;
    m_ddeWait.stop();
    // A failure is told in a box that waits for nobody: a modal box's own event loop would
    // read the socket and carry out the next hand-over inside it, box within box, until
    // the stack ran out. A burst of failures shares the one box that is open.
    MessageBoxes::Collector failures;
    if (command.verb == DdeCommand::Open) {
        bringMainWindowForward();
        OpenDocumentFile(command.path);
    } else {
        // Print and print-to: what the print switches do, without showing the window.
        printFile(command.path, command.verb == DdeCommand::PrintTo ? command.printer : QString());
    }
    if (failures.messages.isEmpty())
        return;
    // One hand-over, one entry: its messages (why, then which) read as one.
    MessageBoxes::Message told = failures.messages.constLast();
    QStringList texts;
    for (const MessageBoxes::Message& message : std::as_const(failures.messages))
        if (!texts.contains(message.text))
            texts << message.text;
    told.text = texts.join(u'\n');
    if (!told.owner)
        told.owner = m_pMainWnd;
    MessageBoxes::notify(told);
}

void CViewerApp::openRecentFile(const QString& path)
{
    if (!OpenDocumentFile(path) && m_pRecentFileList)
        m_pRecentFileList->remove(path);
}

void CViewerApp::ExitInstance()
{
    // A start that never painted (printing, waiting hidden for commands) registers now.
    registerShellFileTypesNow();
    m_ddeWait.stop();
    saveWindowLayout();
    m_bMainWindowShown = false;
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
    releaseClipboard();
}

void CViewerApp::releaseClipboard()
{
    // On X, Qt's teardown asks a running clipboard manager to save what this program still
    // owns and then waits up to five seconds for an answer that some managers never send.
    // Those that keep a history took the copy when it was made and put it back as soon as
    // the clipboard is left empty; without a manager the copy would go with the program.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard())
        clipboard->clear(QClipboard::Clipboard);
    if (clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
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

MultiDocTemplate* CViewerApp::docTemplate() const { return m_pDocManager ? m_pDocManager->firstTemplate() : nullptr; }

void CViewerApp::OnAppAbout()
{
    CAboutDialog dialog(m_pMainWnd);
    dialog.exec();
}

void CViewerApp::OnFilePrintSetup() { m_printing.setup(m_pMainWnd); }
