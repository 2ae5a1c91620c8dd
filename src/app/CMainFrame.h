// The main window: menu bar, the dockable toolbar, the Variant Tree along the left edge and
// the MDI area in which the child windows live. Files dropped anywhere on it but on a view
// are opened one after another.
#pragma once

#include "AppSettings.h"
#include "CommandTarget.h"
#include "VariantTreeHost.h"

#include <QMainWindow>
#include <QMetaObject>
#include <QToolBar>

#include <vector>

class CChildFrame;
class CViewerApp;
class CommandRouter;
class Document;
class QLabel;
class QMdiArea;
class QMenu;
class CompareWindow;
class QStatusBar;
class VariantTableWindow;
class WN_VariantTree;

class CMainFrame : public QMainWindow, public CommandTarget, public VariantTreeHost {
    Q_OBJECT

public:
    explicit CMainFrame(CViewerApp* app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* mdiArea() const { return m_pMdiArea; }
    // The line the empty area shows, saying how to open a variant; hidden while a window is open.
    QLabel* openHint() const { return m_pOpenHint; }
    QToolBar* toolBar() { return &m_wndToolBar; }
    CommandRouter* commandRouter() const { return m_pRouter; }
    // Null when the pane could not be made.
    WN_VariantTree* variantTree() const { return m_pVariantTree; }
    // View > Theme.
    QMenu* themeMenu() const { return m_pThemeMenu; }

    // The child window whose view commands go to, or null.
    CChildFrame* activeChild() const;
    Document* activeDocument() const;
    // Each open document once, in the order the Window menu lists their windows.
    QList<Document*> documentsInWindowOrder() const;

    // Whether a first start (no window layout saved) opens maximised: when the screen is too
    // narrow for the tree, a report and its whole sheet side by side in a normal window.
    bool firstStartMaximised() const;

    // Opens each file through the application, one after the other.
    void openDroppedFiles(const QStringList& paths);

    // The child windows that show a file, where they stand, for the next start.
    SavedWindows openWindows() const;
    // Opens the saved windows again where they stood. A file that cannot be opened any more
    // is skipped without a box; the result says which and why, one text for each file.
    QStringList reopenWindows(const SavedWindows& saved);

    // A line along the bottom of the window, the status bar's only use: it shows while there
    // is a line to show.
    void showStatusLine(const QString& text);
    void clearStatusLine();
    QLabel* statusLine() const { return m_pStatusLine; }

    // The window comparing file A with file B, brought forward when it is open already;
    // null when a file cannot be opened (the user has been told).
    CompareWindow* openCompareWindow(const QString& pathA, const QString& pathB);
    // The window comparing `paths` (2 to 6 files), one column per file; null when fewer or
    // more, or a file cannot be opened (the user has been told).
    CompareWindow* openCompareWindows(const QStringList& paths);

    // View > Variant Table: the table window, made when there is none, brought forward.
    VariantTableWindow* openVariantTable();
    // The table window, or null.
    VariantTableWindow* variantTable() const;
    // The table window when it is the active child window, or null.
    VariantTableWindow* activeVariantTable() const;

    // The Variant Tree's host: documents through the application, its directory in the
    // settings, and this window as its dialog's owner once it is shown (before, none).
    void openDocumentFile(const QString& path) override;
    QString treeDirectory() override;
    void setTreeDirectory(const QString& directory) override;
    QWidget* dialogParent() override;
    // Compare With Open Variant...: the leaf's file against the active window's variant.
    void addLeafActions(QMenu* menu, const QString& path) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMdiArea();
    void updateOpenHint();
    // The commands, the menus and toolbar that show them (CMainFrameMenus.cpp).
    void createActions();
    void createMenus();
    void createThemeMenu();
    void createToolBar();
    void createVariantTree();
    void bindCommands();

    void updateMenus();
    void updateWindowMenu();
    void updateFrameTitle();
    void onActiveChildChanged();
    std::vector<const CommandTarget*> commandRoute() const;

    void OnWindowNew();
    void OnWindowCompare();

    CViewerApp* m_pApp;
    QMdiArea* m_pMdiArea = nullptr;
    QLabel* m_pOpenHint = nullptr;
    QStatusBar* m_pStatusBar = nullptr;
    QLabel* m_pStatusLine = nullptr;
    QToolBar m_wndToolBar;
    CommandRouter* m_pRouter = nullptr;
    WN_VariantTree* m_pVariantTree = nullptr; // a dock widget of this window, deleted with it

    // The File menu with no document window (menu 128) and with one (menu 129); View,
    // Window and Help are shared.
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pDocFileMenu = nullptr;
    QMenu* m_pEditMenu = nullptr;
    QMenu* m_pViewMenu = nullptr;
    QMenu* m_pWindowMenu = nullptr;
    QMenu* m_pHelpMenu = nullptr;
    QMenu* m_pThemeMenu = nullptr; // in View: System, Light, Dark
    bool m_bDocumentMenus = false;
    bool m_bEditMenu = false;
    bool m_bWindowMenu = false;
    bool m_bMenusBuilt = false;

    QMetaObject::Connection m_activeTitleConnection;
    QMetaObject::Connection m_activeStateConnection;
};
