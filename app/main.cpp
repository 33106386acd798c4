// pimola+: starts the main window, or with --tour runs the command-line tour of the engine (the only mode
// of a build without the toolkit).
#include <cstring>

#include "app/tour.h"
#if PIMOLA_WITH_GUI
#include "ui/main/startup/startup.h"
#endif

int main(int argc, char** argv) {
    [[maybe_unused]] bool tour = false;
    for (int i = 1; i < argc; ++i) tour = tour || std::strcmp(argv[i], "--tour") == 0;
#if PIMOLA_WITH_GUI
    if (!tour) return vuvo::RunPimola(argc, argv);
#endif
    return vuvo::RunTour();
}
