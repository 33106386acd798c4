// Pictures that only the toolkit can produce: bitmap resources of the program and the pixels of a
// window's drawing surface. The engine asks for them through CurrentBitmapServices(); the application
// installs the Qt implementation at start-up with one InstallBitmapServices call. Until then a headless
// default answers every request with false and writes nothing, so callers fail cleanly without a display.
//
// Pixels are handed over as rows of 32-bit top-down BGRA (the byte order of TBpp32 and of Qt's
// Format_ARGB32), `stride` bytes apart.
#pragma once

#include <cstdint>

#include "platform/service_slot.h"
#include "platform/window_handle.h"

namespace vuvo {

// Opaque handle of the module that holds resources. The toolkit defines what it points at; the engine
// only passes it on.
struct TModuleHandle;
using HINSTANCE = TModuleHandle*;

class BitmapServices {
public:
    virtual ~BitmapServices() = default;
    // The bitmap resource `id` of `module` scaled to width x height, written into the rows at `pixels`.
    // False, pixels untouched, when there is no such resource.
    virtual bool LoadBitmapResource(HINSTANCE module, uint16_t id, int width, int height, uint8_t* pixels,
                                    int stride) = 0;
    // The width x height area at (0, 0) of the surface, written into the rows at `pixels`. False, pixels
    // untouched, when the surface cannot be read.
    virtual bool CaptureSurface(HDC dc, int width, int height, uint8_t* pixels, int stride) = 0;
};

class HeadlessBitmapServices : public BitmapServices {
public:
    bool LoadBitmapResource(HINSTANCE, uint16_t, int, int, uint8_t*, int) override { return false; }
    bool CaptureSurface(HDC, int, int, uint8_t*, int) override { return false; }
};

using BitmapServicesSlot = ServiceSlot<BitmapServices, HeadlessBitmapServices>;

// Makes services (not owned; they must outlive their installation) the ones the engine calls, and answers
// the ones installed before (null for the headless default); null puts the headless default back.
inline BitmapServices* InstallBitmapServices(BitmapServices* services) {
    return BitmapServicesSlot::Install(services);
}
inline BitmapServices& CurrentBitmapServices() { return BitmapServicesSlot::Get(); }

using ScopedBitmapServices = BitmapServicesSlot::Scoped;

}  // namespace vuvo
