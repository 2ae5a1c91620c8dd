// bench_startup_viewer FILE: the viewer's start-up with one document, to its first painted
// main window. It is the viewer's main() with one addition, the end on the first paint.
#include "FirstPaint.h"

#include "CViewerApp.h"

int main(int argc, char** argv)
{
    CViewerApp app(argc, argv);
    QuitAfterFirstPaint quit;
    if (!app.InitInstance(app.arguments().mid(1)))
        return 1;
    return app.exec();
}
