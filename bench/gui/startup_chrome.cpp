// bench_startup_chrome: the second reference for the viewer's start-up. A plain Qt program
// that builds the viewer's chrome and nothing of its own: the menu bar with the same menus,
// the toolbar with its three icons, the window icons, an empty dock on the left as wide as
// the Variant Tree, and an MDI area with one child window showing one line of text. It shows
// the window and ends on its first paint.
#include "FirstPaint.h"

#include "Artwork.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit;
    QMainWindow window;

    auto* mdi = new QMdiArea(&window);
    window.setCentralWidget(mdi);

    auto action = [&](const char* text, QKeySequence key = {}, QIcon icon = {}) {
        auto* a = new QAction(icon, QString::fromLatin1(text), &window);
        a->setShortcut(key);
        a->setToolTip(QString::fromLatin1(text));
        window.addAction(a);
        return a;
    };
    QAction* open = action("&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), Artwork::openIcon());
    QAction* print = action("&Print...", QKeySequence(Qt::CTRL | Qt::Key_P), Artwork::printIcon());
    QAction* about = action("&About Tallyscope...", {}, Artwork::aboutIcon());
    action("&New", QKeySequence(Qt::CTRL | Qt::Key_N));

    // The menus the viewer shows while a document window is open.
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(open);
    file->addAction(action("&Close"));
    file->addSeparator();
    file->addAction(action("&Export as PDF..."));
    file->addSeparator();
    file->addAction(print);
    file->addAction(action("Print Pre&view"));
    file->addAction(action("Print &All..."));
    file->addAction(action("P&rint Setup..."));
    file->addSeparator();
    file->addAction(action("Recent File"));
    file->addSeparator();
    file->addAction(action("E&xit"));
    window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(action("&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)));
    QMenu* view = window.menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(action("&Toolbar"));
    view->addAction(action("&Record Sheet"));
    QMenu* windows = window.menuBar()->addMenu(QStringLiteral("&Window"));
    for (const char* text : {"&New Window", "&Cascade", "&Tile", "&Arrange Icons", "Co&mpare..."})
        windows->addAction(action(text));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(about);

    auto* toolBar = new QToolBar(QStringLiteral("Toolbar"), &window);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->addAction(open);
    toolBar->addSeparator();
    toolBar->addAction(print);
    toolBar->addSeparator();
    toolBar->addAction(about);
    window.addToolBar(Qt::TopToolBarArea, toolBar);

    auto* dock = new QDockWidget(QStringLiteral("Variant Tree"), &window);
    dock->setWidget(new QWidget(dock));
    dock->setFixedWidth(300); // the Variant Tree's width
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);

    auto* text = new QLabel(QStringLiteral("CHASSIS: ATLAS"));
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QMdiSubWindow* child = mdi->addSubWindow(text);
    child->setWindowTitle(QStringLiteral("Atlas AS7-D - atl1.mek"));
    child->setWindowIcon(Artwork::documentIcon());
    child->resize(590, 505); // about the viewer's first child window
    child->show();

    window.setWindowIcon(Artwork::applicationIcon());
    window.setWindowTitle(QStringLiteral("Tallyscope - Atlas AS7-D - atl1.mek"));
    window.resize(900, 680); // the viewer's main window's size
    window.show();
    return app.exec();
}
