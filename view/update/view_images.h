// The window-sized images a view draws a window update into, and where the overlays land in them. The
// update pipeline writes them; the overlay painter, the marching ants and the previews read them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/image/image32.h"
#include "core/image/image_view.h"

namespace vuvo {

struct CDidudViewImages {
    // The window image, window-sized; what is shown.
    std::unique_ptr<CImageViewWin32> window = std::make_unique<CImageViewWin32>();
    // The visible area at render scale, before it is turned into the window.
    std::unique_ptr<CImage32> work = std::make_unique<CImage32>();
    // The last finished window image: the base of the brush-size circle and the curve-ruler guide drawn
    // without a redraw.
    std::unique_ptr<CImageViewWin32> viewCache = std::make_unique<CImageViewWin32>();
    // The rendered piece of the canvas (the compositor's output).
    CImage32 canvas;
    // CPU updates: the image position of the vector-layer caches' top-left corner; tile updates: the
    // window position of the canvas origin, where that path's snap marker is drawn.
    int vectorCacheX = 0;
    int vectorCacheY = 0;
    // Where the image origin lies in the image the grid and snap overlays are drawn into, in render-scale
    // pixels.
    double overlayOriginX = 0.0;
    double overlayOriginY = 0.0;
    // The offset of that overlay image inside the work image.
    int overlayTargetX = 0;
    int overlayTargetY = 0;

    // Bytes held by the four images.
    int64_t Size() const {
        auto bytes = [](const CImage32& img) { return int64_t{4} * img.width * img.height; };
        return bytes(*viewCache) + bytes(*work) + bytes(*window) + bytes(canvas);
    }
    // Down to 1 x 1 each, while a save needs the memory.
    void Shrink() {
        window->Resize(1, 1);
        viewCache->Resize(1, 1);
        work->Resize(1, 1);
        canvas.Resize(1, 1);
    }
};

}  // namespace vuvo
