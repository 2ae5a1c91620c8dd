// tallyscope: the viewer of MW2 Mercenaries mech variants.
#include "CViewerApp.h"
#include "Version.h"

#include <cstdio>
#include <cstring>

namespace {

// Answered before the application object exists, so it needs no display.
bool printVersionIfAsked(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tallyscope (Tallyscope) %s\n", TALLY_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (printVersionIfAsked(argc, argv))
        return 0;

    // The application object needs the command line, so it is made here and not before main.
    CViewerApp app(argc, argv);
    if (!app.InitInstance(app.arguments().mid(1)))
        return 1;
    return app.exec();
}
