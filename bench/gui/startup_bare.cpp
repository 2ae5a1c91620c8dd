// bench_startup_bare: the reference for the viewer's start-up. A bare Qt program that makes
// its application object and an empty main window as the viewer does, shows it, and ends on
// its first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit;
    QMainWindow window;
    window.resize(900, 680); // the viewer's main window's size
    window.show();
    return app.exec();
}
