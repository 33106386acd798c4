// The three status texts of the canvas: the caption (the pointer's coordinates or the readout of the drag,
// shown in the document window's last status panel), the info line and the hint line of the main window.
// The class only composes them in the current language; the document window copies them after every event.
// Whole numbers are written in decimal; reals with one decimal and a "." separator.
#pragma once

#include <string>

#include "core/pixel/pixel.h"
#include "engine/snap/align.h"
#include "input/key_mode.h"

namespace vuvo {

class CDidudTool;
class CDidudControl;

// What besides the tool the default hint depends on.
struct THintState {
    bool layerLocked = false;   // the active layer is locked
    bool vectorLayer = false;   // the active layer is a vector layer
    bool layerMaterials = false;// the active layer carries materials
    bool viewTurned = false;    // the view is displayed rotated
    int dragZoomDir = 0;        // 0 up/down drags zoom, 1 left/right
    TKeyMode keyMode = KeyNone;
    THeldKeys keys;
    bool rulerSetup = false;    // a brush ruler is being placed
    TDidudAlignBrush ruler = kAlignBrushOff;
};

// What the eyedropper read: the merged colour, and on a raster layer the layer's own value.
struct TSpoitReadout {
    TBpp32 merged{0};
    int layerBpp = 0;           // 32, 8 or 1 on a raster layer, else 0
    TBpp32 layer32{0};
    int layerValue = 0;         // the 8- or 1-bit layer's density
};

// The default hint of the tool in its state.
std::u16string DefaultHint(const CDidudTool& tool, const CDidudControl& control, const THintState& state);

class CDidudCaption {
public:
    std::u16string caption;
    std::u16string info;
    std::u16string hint;

    // The hint of the tool and no info: after a drag readout or a tool change.
    void SetCaptionDefault(const CDidudTool& tool, const CDidudControl& control, const THintState& state);

    // The pointer over the canvas (image px, truncated); the info stays.
    void SetPointer(double x, double y);
    void SetBox(int w, int h);
    void SetMove(int dx, int dy);
    void SetLine(double distance, double degrees);
    void SetRotation(double degrees);
    void SetBrushSize(double size);
    void SetSpoit(const TSpoitReadout& readout);
    void SetPolygon(int points);
    void SetPathWidth(double width);
};

}  // namespace vuvo
