// The host of a panel view in tests: a form with a vertical scroll bar, the window surface the view is
// displayed on (a presenter that copies what is presented into an image), and scripted key state.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/image/image32.h"
#include "platform/scripted_ui_services.h"
#include "platform/surface_presenter.h"
#include "toolkit/form.h"
#include "toolkit/scrollbar.h"

namespace vuvo::panel_test {

// Copies every block presented on the one window it knows into `surface`, clipped.
class SurfaceRecorder : public SurfacePresenter {
public:
    SurfaceRecorder(HWND window, int w, int h) : window_(window), surface(w, h) { surface.Fill(TBpp32{0}); }
    bool PresentOnWindow(HWND window, int x, int y, const TPresentedPixels& pixels) override {
        if (window != window_) return false;
        ++presents;
        lastX = x;
        lastY = y;
        for (int j = 0; j < pixels.h; ++j)
            for (int i = 0; i < pixels.w; ++i) {
                TBpp32 p;
                std::memcpy(&p, pixels.bits + static_cast<size_t>(j) * pixels.stride + 4 * i, 4);
                surface.PixelSet(x + i, y + j, p);
            }
        return true;
    }
    bool PresentOnCanvas(HDC, int, int, const TPresentedPixels&) override { return false; }

    HWND window_;
    CImage32 surface;
    int presents = 0;
    int lastX = -1;
    int lastY = -1;
};

enum : uint16_t { kVkShift = 16, kVkCtrl = 17, kVkAlt = 18 };

class PanelHost {
public:
    // Any distinct non-null value serves as the window's handle: the recorder only compares it.
    HWND Window() const { return reinterpret_cast<HWND>(const_cast<int*>(&windowTag_)); }
    void HoldKeys(bool shift, bool ctrl, bool alt) {
        keys.SetKeyDown(kVkShift, shift);
        keys.SetKeyDown(kVkCtrl, ctrl);
        keys.SetKeyDown(kVkAlt, alt);
    }

    int windowTag_ = 0;
    TForm form{nullptr};
    TScrollBar* bar = [this] {
        auto* b = new TScrollBar(&form);
        b->SetKind(sbVertical);
        return b;
    }();
    ScriptedUiServices keys;
    ScopedUiServices scopedKeys{&keys};
    SurfaceRecorder recorder{Window(), 400, 900};
    ScopedSurfacePresenter scopedRecorder{&recorder};
};

}  // namespace vuvo::panel_test
