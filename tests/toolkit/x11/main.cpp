// The toolkit's checks under a real X server (Xvfb): mapping, focus, the keyboard map and auto-repeat,
// which the offscreen platform never meets.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "toolkit/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    testing::InitGoogleTest(&argc, argv);
    // --output-dir=<folder>: where the screen grabs are kept.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--output-dir=")) qputenv("PIMOLA_TEST_OUTPUT_DIR", arg.mid(13));
    }
    // Listing the tests needs no display.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return RUN_ALL_TESTS();
    vuvo::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
