// The main window's commands: the actions made from one table, the menus and toolbar that
// show them, and what each command does in this window.
#include "CMainFrame.h"

#include "Artwork.h"
#include "CViewerApp.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "CopyAsText.h"
#include "DO_MechDoc.h"
#include "MdiArrange.h"
#include "MdiChildFrame.h"
#include "PrintService.h"
#include "Product.h"
#include "RecentFileList.h"
#include "ReportClipboard.h"
#include "Theme.h"
#include "VariantTableWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The commands the menus, toolbar and keys offer. `strings` is the command string: a prompt
// (which only a status bar would show), a line break, and the tooltip.
struct CommandEntry {
    // The key each action is filed under in the router. Menus, toolbar and the bound handlers all
    // name a command by this id.
    int id;
    // Only marked for translation here; createActions() passes it to tr() at run time. The context
    // "CMainFrame" has to stay the class whose tr() reads it, or the lookup misses.
    const char* text;
    const char* strings;
    // Copy lists one key here, and createActions() gives it a second afterwards.
    QKeyCombination key;
    // A function, not an icon: the table sits at namespace scope and is ready before main, when
    // there is no application object yet for pixmaps to rely on. Null leaves the action without an
    // icon.
    QIcon (*icon)();
};

// A default QKeyCombination holds Qt::Key_unknown without modifiers, so it equals none of the real
// keys in the table.
constexpr QKeyCombination kNoKey{};

// Rows may stand in any order, since menus and toolbar fetch their actions by id. A command shown
// there needs a row here first, because the actions are made from these rows.
const CommandEntry kCommands[] = {
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("CMainFrame", "&New"),
     QT_TRANSLATE_NOOP("CMainFrame", "Start a new, empty document\nNew"), Qt::CTRL | Qt::Key_N, nullptr},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("CMainFrame", "&Open..."),
     QT_TRANSLATE_NOOP("CMainFrame", "Open an existing document\nOpen"), Qt::CTRL | Qt::Key_O, &Artwork::openIcon},
    {ID_FILE_CLOSE, QT_TRANSLATE_NOOP("CMainFrame", "&Close"),
     QT_TRANSLATE_NOOP("CMainFrame", "Close the active document and all its windows\nClose"), kNoKey, nullptr},
    {ID_FILE_PRINT, QT_TRANSLATE_NOOP("CMainFrame", "&Print..."),
     QT_TRANSLATE_NOOP("CMainFrame", "Print the active document\nPrint"), Qt::CTRL | Qt::Key_P, &Artwork::printIcon},
    {ID_FILE_PRINT_PREVIEW, QT_TRANSLATE_NOOP("CMainFrame", "Print Pre&view"),
     QT_TRANSLATE_NOOP("CMainFrame", "Show the pages as they would be printed\nPrint Preview"), kNoKey, nullptr},
    {ID_FILE_PRINT_ALL, QT_TRANSLATE_NOOP("CMainFrame", "Print &All..."),
     QT_TRANSLATE_NOOP("CMainFrame", "Print every open document once, in the Window menu's order\nPrint All"), kNoKey,
     nullptr},
    {ID_FILE_EXPORT_PDF, QT_TRANSLATE_NOOP("CMainFrame", "Export as P&DF..."),
     QT_TRANSLATE_NOOP("CMainFrame", "Write the active document's printed pages to a PDF file\nExport as PDF"), kNoKey,
     nullptr},
    {ID_FILE_EXPORT_CSV, QT_TRANSLATE_NOOP("CMainFrame", "Export &Table as CSV..."),
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Write the Variant Table's shown rows and columns to a CSV file for a spreadsheet\nExport Table "
                       "as CSV"),
     kNoKey, nullptr},
    {ID_EDIT_COPY, QT_TRANSLATE_NOOP("CMainFrame", "&Copy"),
     QT_TRANSLATE_NOOP("CMainFrame", "Copy the report and the record sheet as text\nCopy"), Qt::CTRL | Qt::Key_C,
     nullptr},
    {ID_EDIT_COPY_AS_MARKDOWN, QT_TRANSLATE_NOOP("CMainFrame", "&Markdown"),
     QT_TRANSLATE_NOOP("CMainFrame", "Copy the report and the record sheet's tables as Markdown\nCopy As Markdown"),
     kNoKey, nullptr},
    {ID_EDIT_COPY_AS_BBCODE, QT_TRANSLATE_NOOP("CMainFrame", "&BBCode"),
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Copy the report and the record sheet's tables as BBCode for a forum\nCopy As BBCode"),
     kNoKey, nullptr},
    {ID_FILE_PRINT_SETUP, QT_TRANSLATE_NOOP("CMainFrame", "P&rint Setup..."),
     QT_TRANSLATE_NOOP("CMainFrame", "Choose the paper and page settings\nPrint Setup"), kNoKey, nullptr},
    {ID_FILE_MRU_FILE1, QT_TRANSLATE_NOOP("CMainFrame", "Recent File"),
     QT_TRANSLATE_NOOP("CMainFrame", "Open this document"), kNoKey, nullptr},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("CMainFrame", "E&xit"),
     QT_TRANSLATE_NOOP("CMainFrame", "Close every window and quit\nExit"), kNoKey, nullptr},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("CMainFrame", "&Toolbar"),
     QT_TRANSLATE_NOOP("CMainFrame", "Show or hide the toolbar\nToolbar"), kNoKey, nullptr},
    {ID_VIEW_RECORD_SHEET, QT_TRANSLATE_NOOP("CMainFrame", "Record &Sheet"),
     QT_TRANSLATE_NOOP("CMainFrame", "Show or hide the record sheet beside the report\nRecord Sheet"), kNoKey, nullptr},
    {ID_VIEW_REOPEN_WINDOWS, QT_TRANSLATE_NOOP("CMainFrame", "Reopen &Windows at Start"),
     QT_TRANSLATE_NOOP("CMainFrame",
                       "Open the windows of the last exit again at a start without files\nReopen Windows at Start"),
     kNoKey, nullptr},
    {ID_VIEW_VARIANT_TABLE, QT_TRANSLATE_NOOP("CMainFrame", "Variant T&able"),
     QT_TRANSLATE_NOOP("CMainFrame",
                       "List the Variant Tree's directory as a table, one row per variant\nVariant Table"),
     kNoKey, nullptr},
    {ID_WINDOW_NEW, QT_TRANSLATE_NOOP("CMainFrame", "&New Window"),
     QT_TRANSLATE_NOOP("CMainFrame", "Open another window on the active document\nNew Window"), kNoKey, nullptr},
    {ID_WINDOW_CASCADE, QT_TRANSLATE_NOOP("CMainFrame", "&Cascade"),
     QT_TRANSLATE_NOOP("CMainFrame", "Arrange the windows so that they overlap\nCascade"), kNoKey, nullptr},
    {ID_WINDOW_TILE_HORZ, QT_TRANSLATE_NOOP("CMainFrame", "&Tile"),
     QT_TRANSLATE_NOOP("CMainFrame", "Arrange the windows one above the other without overlap\nTile"), kNoKey, nullptr},
    {ID_WINDOW_ARRANGE, QT_TRANSLATE_NOOP("CMainFrame", "&Arrange Icons"),
     QT_TRANSLATE_NOOP("CMainFrame", "Line up the minimised windows along the bottom\nArrange Icons"), kNoKey, nullptr},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("CMainFrame", "&About %1..."), // %1: the program's name
     QT_TRANSLATE_NOOP("CMainFrame", "Show what this program is and its version\nAbout"), kNoKey, &Artwork::aboutIcon},
};

} // namespace

// Has to run before createMenus() and createToolBar(), which take their actions from the router
// filled here.
void CMainFrame::createActions()
{
    // The router gets a function, not a finished route, so commandRoute() is evaluated when the
    // router calls it and can follow a change of active window.
    m_pRouter = new CommandRouter([this] { return commandRoute(); }, this);
    for (const CommandEntry& entry : kCommands) {
        QString text = tr(entry.text);
        // QString::arg() logs a warning for a text without a place marker, so only a text that has
        // one, such as "&About %1...", goes through it.
        if (text.contains(QLatin1String("%1")))
            text = text.arg(Product::name);
        // One action per command, shared by every menu and the toolbar. Enabling or ticking it in
        // one place therefore shows in all of them.
        auto* action = new QAction(text, this);
        const QString strings = tr(entry.strings);
        // "Print the active document\nPrint" splits into the status tip "Print the active
        // document" and the tooltip "Print". "Open this document" has no break: indexOf() gives
        // -1, left(-1) returns the whole string, and no tooltip is set, so Qt falls back to the
        // action's text.
        const qsizetype lineBreak = strings.indexOf(QLatin1Char('\n'));
        action->setStatusTip(strings.left(lineBreak));
        if (lineBreak >= 0)
            action->setToolTip(strings.mid(lineBreak + 1));
        if (entry.key != kNoKey)
            action->setShortcut(QKeySequence(entry.key));
        if (entry.icon)
            action->setIcon(entry.icon());
        // Every action lives on the window too, so its keys work whichever menu is shown
        // (New has keys and no menu item).
        addAction(action);
        m_pRouter->addAction(entry.id, action);
    }
    // setShortcuts() replaces the key set from the table instead of adding to it, so Ctrl+C has to
    // be repeated beside Ctrl+Insert.
    m_pRouter->action(ID_EDIT_COPY)
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
}

// Builds each menu once, with the window as its parent. None is on the menu bar yet: updateMenus()
// picks which ones show and can take them off again without destroying them.
void CMainFrame::createMenus()
{
    auto command = [this](int id) { return m_pRouter->action(id); };

    // The File menu for when no document window is active, so it has no Close, Print or PDF
    // entries.
    m_pFileMenu = new QMenu(tr("&File"), this);
    m_pFileMenu->addAction(command(ID_FILE_OPEN));
    m_pFileMenu->addSeparator();
    // In both File menus, because this command depends on an active variant table and not on a
    // document.
    m_pFileMenu->addAction(command(ID_FILE_EXPORT_CSV));
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(command(ID_FILE_PRINT_SETUP));
    m_pFileMenu->addSeparator();
    // The recent files take the place of this placeholder.
    m_pFileMenu->addAction(command(ID_FILE_MRU_FILE1));
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(command(ID_APP_EXIT));

    // Takes the place of the plain File menu while a document window is active. Both have the same
    // title, so the bar looks unchanged until it is opened.
    m_pDocFileMenu = new QMenu(tr("&File"), this);
    m_pDocFileMenu->addAction(command(ID_FILE_OPEN));
    m_pDocFileMenu->addAction(command(ID_FILE_CLOSE));
    m_pDocFileMenu->addSeparator();
    m_pDocFileMenu->addAction(command(ID_FILE_EXPORT_PDF));
    m_pDocFileMenu->addAction(command(ID_FILE_EXPORT_CSV));
    m_pDocFileMenu->addSeparator();
    m_pDocFileMenu->addAction(command(ID_FILE_PRINT));
    m_pDocFileMenu->addAction(command(ID_FILE_PRINT_PREVIEW));
    m_pDocFileMenu->addAction(command(ID_FILE_PRINT_ALL));
    m_pDocFileMenu->addAction(command(ID_FILE_PRINT_SETUP));
    m_pDocFileMenu->addSeparator();
    m_pDocFileMenu->addAction(command(ID_FILE_MRU_FILE1));
    m_pDocFileMenu->addSeparator();
    m_pDocFileMenu->addAction(command(ID_APP_EXIT));

    // Only a document window has something to copy.
    m_pEditMenu = new QMenu(tr("&Edit"), this);
    m_pEditMenu->addAction(command(ID_EDIT_COPY));
    QMenu* copyAs = m_pEditMenu->addMenu(tr("Copy &As"));
    copyAs->addAction(command(ID_EDIT_COPY_AS_MARKDOWN));
    copyAs->addAction(command(ID_EDIT_COPY_AS_BBCODE));
    // The loop at the end connects only the top-level menus; this submenu needs a connection of
    // its own to refresh its entries as it opens.
    connect(copyAs, &QMenu::aboutToShow, m_pRouter, &CommandRouter::updateActions);

    m_pViewMenu = new QMenu(tr("&View"), this);
    m_pViewMenu->addAction(command(ID_VIEW_TOOLBAR));
    m_pViewMenu->addAction(command(ID_VIEW_RECORD_SHEET));
    m_pViewMenu->addAction(command(ID_VIEW_REOPEN_WINDOWS));
    // Called at this point because it appends its submenu to the View menu: the call's place
    // decides the submenu's place, and m_pViewMenu must exist.
    createThemeMenu();
    m_pViewMenu->addSeparator();
    m_pViewMenu->addAction(command(ID_VIEW_VARIANT_TABLE));

    m_pWindowMenu = new QMenu(tr("&Window"), this);
    // Left empty here and filled at each opening. Slots run in the order they were connected, so
    // the list is rebuilt before the router's update connected below.
    connect(m_pWindowMenu, &QMenu::aboutToShow, this, &CMainFrame::updateWindowMenu);

    m_pHelpMenu = new QMenu(tr("&Help"), this);
    m_pHelpMenu->addAction(command(ID_APP_ABOUT));

    // The list may be null, and the placeholder then stays as it is. CViewerApp::InitInstance()
    // makes the list before it creates this window, so a normal start has one.
    if (RecentFileList* recent = m_pApp->recentFileList()) {
        recent->attachMenu(m_pFileMenu, command(ID_FILE_MRU_FILE1));
        recent->attachMenu(m_pDocFileMenu, command(ID_FILE_MRU_FILE1));
    }

    // Enabled and ticked states are worked out as a menu opens, so a change made since the last
    // opening is picked up then.
    for (QMenu* menu : {m_pFileMenu, m_pDocFileMenu, m_pEditMenu, m_pViewMenu, m_pWindowMenu, m_pHelpMenu})
        connect(menu, &QMenu::aboutToShow, m_pRouter, &CommandRouter::updateActions);
}

// The theme entries are not router commands: each calls the application directly, and the menu
// sets its own tick.
void CMainFrame::createThemeMenu()
{
    m_pThemeMenu = m_pViewMenu->addMenu(tr("T&heme"));
    auto* group = new QActionGroup(m_pThemeMenu);
    group->setExclusive(true);
    for (ThemeChoice choice : Theme::kChoices) {
        QAction* action = m_pThemeMenu->addAction(Theme::menuText(choice));
        action->setCheckable(true);
        // The stored name is what the handler below compares with the current theme to find the
        // entry to tick.
        action->setData(Theme::settingName(choice));
        group->addAction(action);
        // Uses triggered, which setChecked() does not emit, so ticking an entry as the menu opens
        // cannot apply and save the theme again.
        connect(action, &QAction::triggered, this, [this, choice] { m_pApp->setTheme(choice); });
    }
    // The tick is read from Theme at each opening, since the theme set at the start is applied
    // without going through these actions.
    connect(m_pThemeMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* action : m_pThemeMenu->actions())
            action->setChecked(action->data().toString() == Theme::settingName(Theme::current()));
    });
}

void CMainFrame::createToolBar()
{
    m_wndToolBar.setWindowTitle(tr("Toolbar"));
    // QMainWindow's saveState() and restoreState() know a toolbar by its object name. With another
    // name, the position saved by an earlier run would no longer be found.
    m_wndToolBar.setObjectName(QStringLiteral("toolbar"));
    m_wndToolBar.setIconSize(QSize(16, 16));
    m_wndToolBar.setAllowedAreas(Qt::AllToolBarAreas);
    m_wndToolBar.setMovable(true);
    m_wndToolBar.setFloatable(true);
    m_wndToolBar.addAction(m_pRouter->action(ID_FILE_OPEN));
    m_wndToolBar.addSeparator();
    m_wndToolBar.addAction(m_pRouter->action(ID_FILE_PRINT));
    m_wndToolBar.addSeparator();
    m_wndToolBar.addAction(m_pRouter->action(ID_APP_ABOUT));
    addToolBar(Qt::TopToolBarArea, &m_wndToolBar);
}

// Binds the commands that need this window. New, Open, Print Setup, Exit, About and Reopen Windows
// are bound in CViewerApp::bindCommands() instead. For onCommandWhen() the condition comes first,
// then the action.
void CMainFrame::bindCommands()
{
    onCommand(ID_WINDOW_NEW, [this] { OnWindowNew(); });
    onCommand(ID_WINDOW_CASCADE, [this] { MdiArrange::cascade(m_pMdiArea); });
    onCommand(ID_WINDOW_TILE_HORZ, [this] { MdiArrange::tileHorizontally(m_pMdiArea); });
    onCommand(ID_WINDOW_ARRANGE, [this] { MdiArrange::arrangeIcons(m_pMdiArea); });
    // Asks isHidden(), not isVisible(): a toolbar in a window not yet shown is invisible without
    // having been hidden, and would lose its tick. The last function supplies that tick.
    onCommand(
        ID_VIEW_TOOLBAR, [this] { m_wndToolBar.setVisible(m_wndToolBar.isHidden()); },
        [this] { return !m_wndToolBar.isHidden(); });

    onCommand(ID_VIEW_VARIANT_TABLE, [this] { openVariantTable(); });
    // The action uses the table's pointer without a test of its own; the condition before it
    // covers the case of no active table.
    onCommandWhen(
        ID_FILE_EXPORT_CSV, [this] { return activeVariantTable() != nullptr; },
        [this] { activeVariantTable()->exportCsv(); });

    // Printing and copying: the active document, or every open one once for Print All.
    const auto activePrintable = [this] { return PrintService::isPrintable(activeDocument()); };
    // The document is looked up when the command runs, not when it is bound. The braces make a
    // list of one, so Print and Print All share the same print() call.
    onCommandWhen(ID_FILE_PRINT, activePrintable, [this] { m_pApp->printing().print({activeDocument()}, this); });
    onCommandWhen(ID_FILE_PRINT_PREVIEW, activePrintable,
                  [this] { m_pApp->printing().preview({activeDocument()}, this); });
    onCommandWhen(ID_FILE_EXPORT_PDF, activePrintable,
                  [this] { m_pApp->printing().exportPdf(activeDocument(), this); });
    // Needs one printable source among all open documents, whichever window is active.
    onCommandWhen(
        ID_FILE_PRINT_ALL, [this] { return !PrintService::sourcesOf(documentsInWindowOrder()).isEmpty(); },
        [this] { m_pApp->printing().print(documentsInWindowOrder(), this); });
    // The copy commands share their condition with the Edit menu in updateMenus(); change both
    // together, or the menu could appear with its entries disabled. The cast gives null for a
    // document of another class.
    onCommandWhen(ID_EDIT_COPY, activePrintable,
                  [this] { copyToClipboard(qobject_cast<const DO_MechDoc*>(activeDocument())); });
    onCommandWhen(ID_EDIT_COPY_AS_MARKDOWN, activePrintable, [this] {
        copyAsToClipboard(qobject_cast<const DO_MechDoc*>(activeDocument()), TextFormat::Markdown);
    });
    onCommandWhen(ID_EDIT_COPY_AS_BBCODE, activePrintable,
                  [this] { copyAsToClipboard(qobject_cast<const DO_MechDoc*>(activeDocument()), TextFormat::BBCode); });
}

// Chooses the menus on the bar from three facts about the windows. With only windowMenu true, as
// when a window without a document is active, the bar reads File, View, Window, Help.
void CMainFrame::updateMenus()
{
    const bool documentMenus = activeChild() != nullptr;
    // Edit has only Copy and Copy As: it is there while the active window has something to copy.
    const bool editMenu = PrintService::isPrintable(activeDocument());
    // Window arranges and lists every window in the area, a table's or a compare's too.
    const bool windowMenu = !m_pMdiArea->subWindowList().isEmpty();
    // Switching between two documents of the same kind changes none of the three, so the bar is
    // left alone. m_bMenusBuilt makes the first call build it even if the facts match the members'
    // starting values.
    if (m_bMenusBuilt && documentMenus == m_bDocumentMenus && editMenu == m_bEditMenu && windowMenu == m_bWindowMenu)
        return;
    m_bMenusBuilt = true;
    m_bDocumentMenus = documentMenus;
    m_bEditMenu = editMenu;
    m_bWindowMenu = windowMenu;

    QMenuBar* bar = menuBar();
    // Takes the menus off the bar without deleting them, as they belong to the window.
    bar->clear();
    bar->addMenu(documentMenus ? m_pDocFileMenu : m_pFileMenu);
    if (editMenu)
        bar->addMenu(m_pEditMenu);
    bar->addMenu(m_pViewMenu);
    if (windowMenu)
        bar->addMenu(m_pWindowMenu);
    bar->addMenu(m_pHelpMenu);
}

void CMainFrame::updateWindowMenu()
{
    // Deletes the entries the menu itself owns, which are Compare and the window list of the last
    // opening. The router's actions belong to the main window and survive to be added again.
    m_pWindowMenu->clear();
    // clear() removes actions but not the group made for them, so without this each opening would
    // leave one more group behind.
    qDeleteAll(m_pWindowMenu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
    for (int id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        m_pWindowMenu->addAction(m_pRouter->action(id));
    m_pWindowMenu->addSeparator();
    // Made anew at each opening, since it is no router command and clear() has just deleted the
    // last one.
    m_pWindowMenu->addAction(tr("Co&mpare..."), this, &CMainFrame::OnWindowCompare);

    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    m_pWindowMenu->addSeparator();
    // The current window stays known even while another program has the focus, when
    // activeSubWindow() could be null.
    const QMdiSubWindow* current = m_pMdiArea->currentSubWindow();
    // Only the active window carries a mark; an unchecked checkable entry would show an
    // empty box.
    auto* group = new QActionGroup(m_pWindowMenu);
    // In an exclusive group, choosing the entry that is already ticked does not untick it.
    group->setExclusive(true);
    // The list comes in order of creation, so numbers do not move as windows are activated;
    // closing a window moves the later ones up by one.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows.at(i);
        // Keys 1 to 9 only: a tenth "&1" would share the first window's key.
        const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1);
        // Doubling makes "A & B" into "A && B", which the menu shows with a single ampersand
        // instead of taking it for a key mark. The number goes in front afterwards, so its own
        // mark stays: "&1 A && B" for the first window and "10 A && B" for the tenth.
        QString title = window->windowTitle();
        title.replace(u'&', QStringLiteral("&&"));
        QAction* entry = m_pWindowMenu->addAction(number + title);
        group->addAction(entry);
        entry->setCheckable(window == current);
        entry->setChecked(window == current);
        // With the window as context object, the connection ends when the window is destroyed, so
        // an entry still in the menu cannot call into a deleted one.
        connect(entry, &QAction::triggered, window, [window] {
            if (auto* frame = qobject_cast<MdiChildFrame*>(window))
                frame->activateFrame();
        });
    }
}
