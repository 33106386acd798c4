// CDidudViewDraw: the compositor of the document view. It turns the layer stack into one canvas piece, an
// ordinary CImage32 that shows an image rectangle at one mipmap level, for the window update, the scroll
// cache's cells and the view's tiles. Besides the layers it shows the onion skin, the floating selection
// while it is moved or transformed, the filter preview in place of the active layer, the checkerboard
// under a transparent document and the tint of the selection or of the quick mask.
//
// It follows the engine compositor's stacking rules (folders, pass-through folders, clipping groups and
// masking layers, through the engine's own questions about the stack) but draws every layer from the image
// of the requested level and never resamples: `scale` is always 2^-level.
//
// Threads: a call with slot t (0 .. 11; -1 the calling thread, sharing slot 0) writes only its canvas, the
// row caches t of the tiled images and the slot-t folder and clip buffers of the layers. DrawCanvasMT
// hands twelve bands to the worker pool, each on the slot of the worker running it; the result equals one
// DrawCanvas over the whole canvas byte for byte.
#pragma once

#include <array>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "view/floating/floating_display.h"

namespace vuvo {

class CDidudView;

inline constexpr int kViewBands = 12;
inline constexpr TBpp32 kCheckerLight = Bpp32(0xFFF8F8F8u);
inline constexpr TBpp32 kCheckerDark = Bpp32(0xFFE8E8E8u);
inline constexpr TBpp32 kViewOuterGrey = Bpp32(0xFF707070u);

class CDidudViewDraw {
public:
    explicit CDidudViewDraw(CDidudView* owner) : view(owner) {}
    CDidudViewDraw(const CDidudViewDraw&) = delete;
    CDidudViewDraw& operator=(const CDidudViewDraw&) = delete;

    // rect.x, rect.y: the image point at the canvas's top-left; the canvas has its final size. bandTop is
    // added to the destination y of everything drawn (a band passes -its first row).
    void DrawCanvas(CImage32* canvas, const NRECT& rect, int level, double scale, bool fast, int slot, int bandTop);
    void DrawCanvasMT(CImage32* canvas, const NRECT& rect, int level, double scale, bool fast);
    void DrawLayers(CImage32* canvas, const NRECT& rect, int level, double scale, bool fast, int slot, int bandTop) {
        DrawLayerStack(canvas, rect, level, scale, fast, slot, bandTop, false);
    }
    // The layers as the document stores them, on the calling thread: no onion skin, filter preview,
    // floating part or drag offset, 8-bit layers by density without their screens, vector layers from
    // their navigator images. For previews and thumbnails.
    void DrawStoredLayers(CImage32* canvas, const NRECT& rect, int level, double scale) {
        DrawLayerStack(canvas, rect, level, scale, false, -1, 0, true);
    }
    // The engine's overlay images over a rendered piece.
    void DrawOverlay(CImage32* canvas, const NRECT& rect, int level, double scale);
    // Everything a transformed floating selection needs is computed once, on the calling thread, before
    // workers draw cells or bands of the piece whose top-left is image point (rect.x, rect.y).
    void PrepareFloating(const NRECT& rect, int level, double scale);

    CDidudView* view;
    int sampling = 0;
    std::array<CImage32, kViewBands> bands;

private:
    void DrawLayerStack(CImage32* canvas, const NRECT& rect, int level, double scale, bool fast, int slot,
                        int bandTop, bool stored);

    TFloatingDrawState floating_;
};

}  // namespace vuvo
