// Installation of the bitmap services.
#include "platform/bitmap_resource.h"

namespace vuvo {

namespace {
BitmapServices* gInstalled = nullptr;
}  // namespace

BitmapServices* InstallBitmapServices(BitmapServices* services) {
    BitmapServices* previous = gInstalled;
    gInstalled = services;
    return previous;
}

BitmapServices& CurrentBitmapServices() {
    // The default is built on the first call, even when a service is installed, and answers
    // whenever gInstalled is null.
    static HeadlessBitmapServices headless;
    return gInstalled ? *gInstalled : headless;
}

}  // namespace vuvo
