// The dialogs the document-wide commands ask: rasterize options, resolution and canvas size, the free
// rotation, the grid, the selection extent and border, and the dither screen. Each command fills a request,
// the dialog shows it modally and answers its values on OK. A command finds its dialog through the window
// table's row that provides the interface (windows.h); while no such row's window is built the command does
// nothing and its rules keep its action disabled.
#pragma once

#include <string>

namespace vuvo {

class CDidudEngine;
class CImage32;

// ---- Rasterize options ----
struct TRasterizeRequest {
    int bppIndex = 0;              // preselected depth: 0 32-bit colour, 1 8-bit grey
    bool halftoneEnabled = false;  // the ignore-halftone box applies
    bool colorEnabled = false;     // the force-black-or-white box applies
    bool bppLocked = false;        // the depth stays as preselected
};
struct TRasterizeChoice {
    int bppIndex = 0;
    bool forceColor = false;       // layer colours become black or white (read even when disabled)
    bool ignoreHalftone = false;   // (read even when disabled)
    bool resize = false;           // fit the flat image into width x height afterwards
    std::u16string width = u"512";
    std::u16string height = u"512";
};
class IRasterizeOptionDialog {
public:
    virtual ~IRasterizeOptionDialog() = default;
    virtual bool Ask(const TRasterizeRequest& request, TRasterizeChoice* choice) = 0;
};

// ---- Resolution (resample) and canvas size ----
struct TCanvasRequest {
    std::u16string caption;
    CDidudEngine* engine = nullptr;  // the document the dialog measures and previews
    int width = 0;                   // pixels
    int height = 0;
    int dpi = 600;
    // The resolution edit takes input; a layer's scaling shows the document's resolution disabled.
    bool dpiEditable = true;
};
struct TResampleChoice {
    double width = 0.0;  // pixels
    double height = 0.0;
    std::u16string dpiText;  // as typed in the resolution edit
};
struct TResizeChoice {
    double width = 0.0;  // pixels
    double height = 0.0;
    int anchor = 4;      // 0 .. 8, row by row from the top-left
};
class ICanvasResoDialog {
public:
    virtual ~ICanvasResoDialog() = default;
    virtual bool Ask(const TCanvasRequest& request, TResampleChoice* choice) = 0;
};
class ICanvasSizeDialog {
public:
    virtual ~ICanvasSizeDialog() = default;
    virtual bool Ask(const TCanvasRequest& request, TResizeChoice* choice) = 0;
};

// ---- Free rotation of a layer ----
struct TRotateChoice {
    double angle = 0.0;  // radians, counter-clockwise positive (a clockwise turn is negative)
    bool highQuality = true;
};
class IRotateDialog {
public:
    virtual ~IRotateDialog() = default;
    // The square the preview is fitted into.
    virtual int PreviewBoxSize() const = 0;
    // The dialog starts at 0 degrees every time.
    virtual bool Ask(const CImage32& preview, TRotateChoice* choice) = 0;
};

// ---- Grid: the fields the dialog edits in place ----
struct TGridFields {
    int page = 0;  // 0 pixels, 1 centimetres
    std::u16string widthPixel, heightPixel;
    std::u16string widthCm, heightCm;
    int zoom = 8;  // pixel-grid emphasis interval, the up-down control's 2 .. 256
};
class IGridDialog {
public:
    virtual ~IGridDialog() = default;
    virtual bool Ask(TGridFields* fields) = 0;
};

// ---- Selection extent (grow, shrink, blur) and border ----
struct TSelectRequest {
    std::u16string caption;
    int dpi = 600;             // for the length in millimetres the dialog shows
    bool roundEnabled = true;  // the extent dialog's round-corners box applies
};
struct TSelectExtendChoice {
    int pixels = 1;
    bool round = false;
};
struct TSelectBorderChoice {
    int width = 2;
    int position = 0;  // 0 inside, 1 outside, 2 on the boundary line
    bool round = true;
};
class ISelectExtendDialog {
public:
    virtual ~ISelectExtendDialog() = default;
    virtual bool Ask(const TSelectRequest& request, TSelectExtendChoice* choice) = 0;
};
class ISelectBorderDialog {
public:
    virtual ~ISelectBorderDialog() = default;
    virtual bool Ask(const TSelectRequest& request, TSelectBorderChoice* choice) = 0;
};

// ---- The dither screen, re-prepared after a change of resolution ----
class IDitherUpdate {
public:
    virtual ~IDitherUpdate() = default;
    virtual void DitherUpdate(CDidudEngine& engine, bool force) = 0;
};

}  // namespace vuvo
