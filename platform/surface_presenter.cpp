// Installation of the surface presenter.
#include "platform/surface_presenter.h"

namespace vuvo {

namespace {
SurfacePresenter* gInstalled = nullptr;
}  // namespace

SurfacePresenter* InstallSurfacePresenter(SurfacePresenter* presenter) {
    SurfacePresenter* previous = gInstalled;
    gInstalled = presenter;
    return previous;
}

// Null, the state before the first installation, selects the headless presenter, which is built on
// the first call and answers false to both present calls.
SurfacePresenter& CurrentSurfacePresenter() {
    static HeadlessSurfacePresenter headless;
    return gInstalled ? *gInstalled : headless;
}

}  // namespace vuvo
