/*
 * Moves, places, turns, scales, trims and rotates a single layer, whose bitmap lies on the canvas
 * at ofsx, ofsy. LayerMove sets the content aside, lets FitAxis choose a new offset and side,
 * resizes the layer's images and pastes the content back; LayerPlace does the same for a given
 * rectangle, and LayerTurn is built from both. LayerResample, LayerTrim and LayerRotate redraw the
 * bitmap and end in LayerAfterResize, which brings the other images and the thumbnail to the new
 * size. Text layers shift through tofsx and tofsy, and vector layers through their objects.
 */
#include "engine/geometry/layer_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "engine/document/canvas_size.h"
#include "engine/document/core.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_kind.h"
#include "engine/material/material.h"
#include "tiles/geometry/vector2.h"
#include "tiles/transform/rot_blit.h"
#include "tiles/transform/rotate.h"
#include "tiles/transform/stretch.h"

namespace vuvo {

namespace {

// The step FitAxis rounds layer offsets down to, and LayerIsOffsetAligned tests them against.
constexpr int kGrid = 128;

// Calls f with the layer's bitmap (32-bit, 8-bit or 1-bit); false for other kinds.
template <class F>
bool WithBitmap(CDidudLayer* layer, F f) {
    // The result of f is dropped, so callers carry failures out through a captured variable.
    return DispatchByLayerKind(*layer, [&](auto kind) { f(kind.Image(*layer)); });
}

template <class T>
void OptimizeAll(T& image) {
    const NRECT all(0, 0, image.width, image.height);
    image.Optimize(&all);
}

template <class T>
bool FitTo(T& image, int w, int h) {
    // A matching size counts as success without touching the image.
    return (image.width == w && image.height == h) || image.Resize(w, h);
}

// The images a layer's kind does not draw from take the size of the one it does, so that all three stay
// alike (an 8-bit layer's dots are redrawn by its refresh).
bool FitUnusedImages(CDidudLayer* layer) {
    const int w = layer->Width(), h = layer->Height();
    switch (layer->type) {
        case kLayer32:
        case kLayerText: {
            // Kept in a variable so that the second image is fitted even if the first one fails.
            const bool first = FitTo(layer->image8, w, h);
            return FitTo(layer->image1, w, h) && first;
        }
        case kLayer8: {
            const bool first = FitTo(layer->image32, w, h);
            return FitTo(layer->image1, w, h) && first;
        }
        case kLayer1: {
            const bool first = FitTo(layer->image32, w, h);
            return FitTo(layer->image8, w, h) && first;
        }
        default: return true;
    }
}

template <class T>
CBltInfo<typename T::PixelType> Request(TBltType operation) {
    CBltInfo<typename T::PixelType> info;
    info.operation = operation;
    info.opacity = 255;
    return info;
}

// Half away from zero.
int RoundAway(double v) {
    // 2.4 gives 2, 2.5 gives 3 and -2.5 gives -3.
    double t = std::trunc(v);
    if (std::fabs(v - t) >= 0.5) t += v < 0 ? -1.0 : 1.0;
    // Converting a double outside the int range is undefined, so the value is held inside it
    // first.
    return static_cast<int>(std::clamp(t, -2147483647.0, 2147483647.0));
}

// One axis of a move: the new (non-positive, grid-aligned) offset, where the content lands inside the new
// image, and the new image side.
struct TAxisFit {
    int offset;
    int at;
    int side;
};

// n is where the content starts on the canvas. With n = -100, length 300 and canvas 1000, pad is
// 28, so offset is -128, at is 28 and side is 1128. offset + at equals n whatever the padding, so
// the content stays where it was put, and the image reaches at least to the canvas's far edge.
TAxisFit FitAxis(int n, int length, int canvas) {
    const int m = std::min(n, 0);
    const int rest = std::abs(m) % kGrid;
    const int pad = rest == 0 ? 0 : kGrid - rest;
    TAxisFit fit;
    fit.offset = m - pad;
    fit.at = pad + std::max(n, 0);
    // Content that ends inside the canvas needs the image no further than the canvas edge.
    // Otherwise the side also has to hold the content: n = 900 and length 300 on a canvas of 1000
    // give 1200. The sums are made in 64 bits so that they can't overflow.
    if (int64_t{n} + length + pad < canvas)
        fit.side = canvas - fit.offset;
    else
        fit.side = static_cast<int>(std::max<int64_t>(int64_t{canvas} - fit.offset, int64_t{length} + pad + std::abs(n)));
    return fit;
}

// The largest side a move gives a layer image. Content moved further off the canvas than that is lost: the
// layer is emptied to the canvas.
constexpr int kMoveMaxSide = 1 << 17;

// What InitializeOnMove does, without holding the sides to the canvas limit: a layer on a canvas of the
// largest size that is moved left must grow past it to keep the content right of the canvas edge.
// False when some image could not be allocated (every one is still tried).
bool SizeImages(CDidudLayer* layer, int w, int h) {
    // A new size makes the remembered frame stale, so LayerTurn has to store its own after its
    // last resize.
    layer->turnFrame = NRECT();
    layer->layerWidth = w;
    layer->layerHeight = h;
    bool ok = layer->image32.Resize(w, h);
    ok = layer->image8.Resize(w, h) && ok;
    ok = layer->image1.Resize(w, h) && ok;
    ok = layer->wcWork1.Resize(w, h) && ok;
    ok = layer->wcWork2.Resize(w, h) && ok;
    ok = layer->wcImage.Resize(w, h) && ok;
    // The mipmaps are given no size, so they come after the images have theirs.
    ok = layer->mipmap32.Resize() && ok;
    ok = layer->mipmap8.Resize() && ok;
    ok = layer->mipmap1.Resize() && ok;
    ok = layer->wcMipmap.Resize() && ok;
    return ok;
}

// The content's new canvas position, kept far inside the int range: a wild move (a damaged undo record)
// loses the content off the canvas instead of overflowing.
int ContentPosition(int at, int delta, int offset) {
    constexpr int64_t kLimit = int64_t{1} << 24;
    // The sum is made in 64 bits. A position held at either limit gives a side far above
    // kMoveMaxSide, so LayerMove then empties the layer.
    return static_cast<int>(std::clamp<int64_t>(int64_t{at} + delta + offset, -kLimit, kLimit));
}

}  // namespace

double LayerMovingX(const CDidudLayer& layer) {
    // With shift down, the smaller of the two movements reads as zero: (10, -30) becomes (0, -30).
    // Equal movements both stay. The stored values aren't changed, so letting go of shift brings
    // the full movement back.
    const bool shift = layer.engine != nullptr && layer.engine->IsShiftKeyDown();
    if (shift && std::fabs(layer.movingY) > std::fabs(layer.movingX)) return 0.0;
    return layer.movingX;
}

double LayerMovingY(const CDidudLayer& layer) {
    const bool shift = layer.engine != nullptr && layer.engine->IsShiftKeyDown();
    if (shift && std::fabs(layer.movingX) > std::fabs(layer.movingY)) return 0.0;
    return layer.movingY;
}

void LayerSetMoving(CDidudLayer* layer, double x, double y) {
    layer->movingX = x;
    layer->movingY = y;
}

void LayerAddMoving(CDidudLayer* layer, double dx, double dy) {
    // The raw movement adds up here; the shift lock is applied when it is read.
    layer->movingX += dx;
    layer->movingY += dy;
}

// The mean of the region centres of the selected objects that can be rotated: (10, 20) and (30,
// 40) give (20, 30) and the answer 2. With none, the answer is 0 and the centre (0, 0) means
// nothing, so callers should look at the count first.
int LayerVectorCenter(const CDidudLayer& layer, double* x, double* y) {
    *x = *y = 0.0;
    if (!layer.TypeVector()) return 0;
    int n = 0;
    for (int i = 0; i < layer.vectors.count; ++i) {
        const CVectorObject* object = layer.Vector(i);
        if (object == nullptr || !layer.vectors.selected(i) || !object->Rotable()) continue;
        double cx = 0.0, cy = 0.0;
        object->RegionCenter(&cx, &cy);
        *x += cx;
        *y += cy;
        ++n;
    }
    if (n > 0) {
        *x /= n;
        *y /= n;
    }
    return n;
}

// Selected objects turn about one shared centre, and the same angle is added to their own. Unlike
// LayerVectorCenter, this doesn't ask whether an object is rotable.
void LayerAddRoting(CDidudLayer* layer, double angle, double cx, double cy) {
    if (!layer->TypeVector()) return;
    for (int i = 0; i < layer->vectors.count; ++i) {
        CVectorObject* object = layer->Vector(i);
        if (object == nullptr || !layer->vectors.selected(i)) continue;
        object->AddRoting(angle, cx, cy);
        object->AddAngle(angle);
    }
}

// LayerMove leaves offsets that pass this test. LayerPlace takes its offsets as given and
// LayerResample scales them, so theirs may not.
bool LayerIsOffsetAligned(const CDidudLayer& layer) {
    return std::abs(layer.ofsx) % kGrid == 0 && std::abs(layer.ofsy) % kGrid == 0;
}

// A move by (0, 0) is useful too: it fits the image anew to its content and the canvas, with the
// offset back on the grid. A layer that is neither text nor bitmap, or has no engine, is left
// alone and answers true.
bool LayerMove(CDidudLayer* layer, int dx, int dy) {
    if (layer->type == kLayerText) {
        layer->tofsx += dx;
        layer->tofsy += dy;
        return true;
    }
    if (!layer->TypeBitmap() || layer->engine == nullptr) return true;
    const int canvasW = layer->engine->width, canvasH = layer->engine->height;
    bool ok = true;
    WithBitmap(layer, [&](auto& image) {
        using T = std::remove_reference_t<decltype(image)>;
        const NRECT r = image.AllocatedRectDetail();
        // An empty layer has nothing to move, so it goes back to the canvas size at offset zero.
        if (r.IsNull() || r.w <= 0 || r.h <= 0) {
            ok = SizeImages(layer, ClampCanvasSide(canvasW), ClampCanvasSide(canvasH));
            layer->ofsx = layer->ofsy = 0;
            return;
        }
        // Only the content's rectangle is kept aside: a layer far larger than the canvas never costs more
        // than its content and the canvas.
        T content;
        auto orInto = Request<T>(kBltOr);
        // This must happen before SizeImages, which resizes the very image the content is read
        // from. If it fails, the layer hasn't been changed yet.
        if (!content.Resize(r.w, r.h) || !content.Blt(&orInto, 0, 0, &image, r.x, r.y, r.w, r.h)) {
            ok = false;
            return;
        }
        // Position in the image plus offset plus step gives the canvas position: r.x = 40, ofsx =
        // -128 and dx = -20 give -108, which FitAxis turns into offset -128 and position 20.
        const TAxisFit fx = FitAxis(ContentPosition(r.x, dx, layer->ofsx), r.w, canvasW);
        const TAxisFit fy = FitAxis(ContentPosition(r.y, dy, layer->ofsy), r.h, canvasH);
        if (fx.side > kMoveMaxSide || fy.side > kMoveMaxSide) {
            ok = SizeImages(layer, ClampCanvasSide(canvasW), ClampCanvasSide(canvasH));
            layer->ofsx = layer->ofsy = 0;
            return;
        }
        ok = SizeImages(layer, fx.side, fy.side);
        // An OR paste merges with what is there, so it relies on the image being empty after its
        // resize.
        ok = image.Blt(&orInto, fx.at, fy.at, &content, 0, 0, r.w, r.h) && ok;
        OptimizeAll(image);
        layer->ofsx = fx.offset;
        layer->ofsy = fy.offset;
        layer->OnUpdate();
    });
    return ok;
}

NRECT LayerPlacement(const CDidudLayer& layer) { return NRECT(layer.ofsx, layer.ofsy, layer.Width(), layer.Height()); }

// Gives the bitmap exactly this rectangle on the canvas, with its content first shifted by dx, dy.
// Content outside the rectangle is cut off, and sides below 1 or above kMoveMaxSide are refused.
bool LayerPlace(CDidudLayer* layer, const NRECT& placement, int dx, int dy) {
    if (!layer->TypeBitmap()) return true;
    if (placement.w < 1 || placement.h < 1 || placement.w > kMoveMaxSide || placement.h > kMoveMaxSide) return false;
    if (dx == 0 && dy == 0 && LayerPlacement(*layer) == placement) return true;
    if (dx != 0 || dy != 0) {
        // A move that LayerMove would refuse to fit (the content flung too far) loses the content as it
        // does there.
        bool fits = true;
        WithBitmap(layer, [&](auto& image) {
            const NRECT r = image.AllocatedRectDetail();
            // Without content there is nothing to lose, so fits stays true.
            if (r.IsNull() || r.w <= 0 || r.h <= 0 || layer->engine == nullptr) return;
            const TAxisFit fx = FitAxis(ContentPosition(r.x, dx, layer->ofsx), r.w, layer->engine->width);
            const TAxisFit fy = FitAxis(ContentPosition(r.y, dy, layer->ofsy), r.h, layer->engine->height);
            fits = fx.side <= kMoveMaxSide && fy.side <= kMoveMaxSide;
        });
        if (!fits) {
            // LayerMove uses up the shift and empties the layer, so the inner LayerPlace runs with
            // no shift and can't come back here.
            const bool ok = LayerMove(layer, dx, dy) && LayerPlace(layer, placement);
            layer->OnUpdate();
            return ok;
        }
    }
    bool ok = true;
    WithBitmap(layer, [&](auto& image) {
        using T = std::remove_reference_t<decltype(image)>;
        const NRECT r = image.AllocatedRectDetail();
        const bool empty = r.IsNull() || r.w <= 0 || r.h <= 0;
        T content;
        auto orInto = Request<T>(kBltOr);
        if (!empty && (!content.Resize(r.w, r.h) || !content.Blt(&orInto, 0, 0, &image, r.x, r.y, r.w, r.h))) {
            ok = false;
            return;
        }
        // The content's canvas position less the placement's corner is its place in the new image:
        // 40 - 128 with a corner at -256 gives 168.
        const int64_t x = int64_t{r.x} + layer->ofsx + dx - placement.x;
        const int64_t y = int64_t{r.y} + layer->ofsy + dy - placement.y;
        ok = SizeImages(layer, placement.w, placement.h);
        // Pastes only if some of the content overlaps the new image. The same test keeps x and y
        // small enough for the casts to int.
        if (!empty && x > -r.w && y > -r.h && x < placement.w && y < placement.h)
            ok = image.Blt(&orInto, static_cast<int>(x), static_cast<int>(y), &content, 0, 0, r.w, r.h) && ok;
        OptimizeAll(image);
        layer->ofsx = placement.x;
        layer->ofsy = placement.y;
        layer->OnUpdate();
    });
    return ok;
}

bool LayerTurn(CDidudLayer* layer, int turn, TProgressCallback progress) {
    if (!layer->TypeBitmap() || turn < kLayerTurnRight || turn > kLayerTurn180) return true;
    // A copy, since LayerPlace and LayerMove both clear turnFrame.
    NRECT frame = LayerPlacement(*layer);
    WithBitmap(layer, [&](auto& image) {
        const NRECT r = image.AllocatedRectDetail();
        // Moved from image to canvas coordinates, which are those of the remembered frame.
        const NRECT content(r.x + layer->ofsx, r.y + layer->ofsy, r.w, r.h);
        const NRECT& last = layer->turnFrame;
        // After a turn, LayerMove may widen the image to cover the canvas. Going back to the last
        // frame while the content still lies in it makes repeated turns work on the same
        // rectangle, not on the widened one.
        if (last.w > 0 && last.h > 0 && (r.IsNull() || last.Inside(&content))) frame = last;
    });
    // The content lies inside the frame: placing the image there drops nothing.
    bool ok = frame == LayerPlacement(*layer) || LayerPlace(layer, frame);
    WithBitmap(layer, [&](auto& image) {
        std::remove_reference_t<decltype(image)> work;
        if (turn == kLayerTurnRight) ok = RotRightTile(&image, &work, progress) && ok;
        if (turn == kLayerTurnLeft) ok = RotLeftTile(&image, &work, progress) && ok;
        if (turn == kLayerTurn180) ok = Rot180Tile(&image, &work, progress) && ok;
    });
    // The other two images of the layer follow the turned one's size before the re-fit reads them.
    ok = LayerMove(layer, 0, 0) && ok;
    // Set last, because the re-fit clears it. A quarter turn keeps the corner and exchanges the
    // sides: (0, 0, 1000, 800) is remembered as (0, 0, 800, 1000).
    layer->turnFrame = turn == kLayerTurn180 ? frame : NRECT(frame.x, frame.y, frame.h, frame.w);
    return ok;
}

// w and h only decide whether a re-fit is needed; the size that comes out is LayerMove's choice.
void LayerAdjustSize(CDidudLayer* layer, int w, int h) {
    if (layer->Width() == w && layer->Height() == h && layer->ofsx == 0 && layer->ofsy == 0) return;
    LayerMove(layer, 0, 0);
    layer->OnUpdate();
}

// Brings what goes with the drawn image to size, but not that image itself, so callers resize it
// first and pass its size. For a folder the canvas size replaces w and h.
bool LayerAfterResize(CDidudLayer* layer, int w, int h) {
    if (layer->TypeFolder() && layer->engine != nullptr) {
        w = layer->engine->width;
        h = layer->engine->height;
    }
    layer->turnFrame = NRECT();
    layer->layerWidth = w;
    layer->layerHeight = h;
    bool ok = FitUnusedImages(layer);
    ok = layer->wcWork1.Resize(w, h) && ok;
    ok = layer->wcWork2.Resize(w, h) && ok;
    ok = layer->wcImage.Resize(w, h) && ok;
    ok = layer->wcMipmap.Resize() && ok;
    switch (layer->type) {
        case kLayer32:
        case kLayerText: ok = layer->mipmap32.Resize() && ok; break;
        case kLayer8:
            ok = layer->mipmap8.Resize() && ok;
            // The settings are unchanged; they are applied again because the 1-bit image may just
            // have been resized.
            layer->SetHalftone(layer->halftoneType, layer->halftoneLine, true);
            break;
        case kLayer1: ok = layer->mipmap1.Resize() && ok; break;
        default: break;
    }
    layer->ResizeThumb();
    layer->OnUpdate();
    return ok;
}

// With exact, the image takes the scaled size; otherwise it is at least as large as before, with
// the scaled picture in its top left corner. Scaling 1000 by 800 by 0.5 gives 500 by 400 in the
// first case and keeps 1000 by 800 in the second.
void LayerResample(CDidudLayer* layer, double sx, double sy, bool exact, TProgressCallback progress) {
    int newW = layer->Width(), newH = layer->Height();
    const bool bitmap = WithBitmap(layer, [&](auto& image) {
        using T = std::remove_reference_t<decltype(image)>;
        const int w = image.width, h = image.height;
        T source;
        // Giving up here leaves newW and newH at the old size, which LayerAfterResize then
        // receives.
        if (!source.Copy(image)) return;
        const int nw = std::max(1, RoundAway(w * sx)), nh = std::max(1, RoundAway(h * sy));
        const NRECT r = source.AllocatedRect();
        // Taken from the rounded sides, not from sx and sy, so that the cells match the real
        // image: 3 pixels at 0.5 round to 2, a ratio of 2/3.
        const double rx = static_cast<double>(nw) / w, ry = static_cast<double>(nh) / h;
        // Only the allocated cells are resampled; the rest of the result stays empty.
        auto stretch = [&](T* target) {
            if (r.IsNull()) return;
            const int x = static_cast<int>(std::floor(r.x * rx)), y = static_cast<int>(std::floor(r.y * ry));
            // One more pixel makes up for the rounding down. With r.x and r.w at 128 and a ratio
            // of 0.3, x is 38 and sw is 39, reaching 77 where the true edge is 76.8.
            const int sw = static_cast<int>(std::floor(r.w * rx)) + 1, sh = static_cast<int>(std::floor(r.h * ry)) + 1;
            if constexpr (std::is_same_v<T, CImageTile32>)
                Stretch32(target, &source, x, y, sw, sh, kStretchAverage, progress);
            else if constexpr (std::is_same_v<T, CImageTile8>)
                Stretch8(target, &source, x, y, sw, sh, kStretchAverage, progress);
            else
                Stretch1(target, &source, x, y, sw, sh, progress);
        };
        if (exact) {
            if (!image.Resize(nw, nh)) return;
            stretch(&image);
        } else {
            T scaled;
            if (!scaled.Resize(nw, nh)) return;
            stretch(&scaled);
            if (!image.Resize(std::max(nw, w), std::max(nh, h))) return;
            auto copy = Request<T>(kBltCopy);
            image.Blt(&copy, 0, 0, &scaled, 0, 0, nw, nh);
        }
        OptimizeAll(image);
        // The cast cuts toward zero, so -128 at 0.3 becomes -38 and may leave the grid.
        layer->ofsx = static_cast<int>(layer->ofsx * sx);
        layer->ofsy = static_cast<int>(layer->ofsy * sy);
        newW = image.width;
        newH = image.height;
    });
    if (layer->type == kLayerText) {
        layer->tofsx = static_cast<int>(layer->tofsx * sx);
        layer->tofsy = static_cast<int>(layer->tofsy * sy);
    }
    for (int i = 0; i < layer->vectors.count; ++i)
        if (CVectorObject* object = layer->Vector(i)) object->Resample(sx, sy, false);
    if (layer->materials != nullptr) layer->materials->Resolution(sx, sy);
    // A vector layer's stored size follows the scaled canvas, so that its thumbnail keeps the canvas
    // aspect; a text layer keeps its rendering's size until the text is drawn again.
    if (!bitmap && layer->TypeVector()) {
        // layerWidth and layerHeight still hold the old size here; LayerAfterResize replaces them
        // below.
        newW = std::max(1, RoundAway(layer->layerWidth * sx));
        newH = std::max(1, RoundAway(layer->layerHeight * sy));
    }
    LayerAfterResize(layer, newW, newH);
}

void LayerResampleVector(CDidudLayer* layer, double sx, double sy, bool selectedOnly, bool inPlace) {
    for (int i = 0; i < layer->vectors.count; ++i) {
        CVectorObject* object = layer->Vector(i);
        if (object == nullptr || (selectedOnly && !layer->vectors.selected(i))) continue;
        object->Resample(sx, sy, inPlace);
    }
    // The layer's own size and offset stay as they are; this scales objects, not the canvas.
    layer->OnUpdate();
}

void LayerTrim(CDidudLayer* layer, const NRECT& r) {
    // An offset of -128 and r.x = 100 put the old image at -228 in the new one; a negative r.x
    // moves it right and leaves an empty margin.
    const int dx = layer->ofsx - r.x, dy = layer->ofsy - r.y;
    WithBitmap(layer, [&](auto& image) {
        using T = std::remove_reference_t<decltype(image)>;
        T source;
        if (!source.Copy(image)) return;
        if (!image.Resize(r.w, r.h)) return;
        auto copy = Request<T>(kBltCopy);
        image.Blt(&copy, dx, dy, &source, 0, 0, source.width, source.height);
        OptimizeAll(image);
        // Reset only once the pixels have been drawn again, since the old offset is now part of
        // where they lie.
        layer->ofsx = layer->ofsy = 0;
    });
    if (layer->type == kLayerText) {
        layer->tofsx -= r.x;
        layer->tofsy -= r.y;
    }
    for (int i = 0; i < layer->vectors.count; ++i) {
        if (CVectorObject* object = layer->Vector(i)) {
            object->MoveOffset(-r.x, -r.y);
            object->ResizeThumb();
            object->UpdateThumb();
        }
    }
    if (layer->materials != nullptr) layer->materials->Trim(-r.x, -r.y, r.w, r.h);
    LayerAfterResize(layer, r.w, r.h);
}

void LayerRotate(CDidudLayer* layer, double angle, bool smooth, TProgressCallback progress) {
    if (layer->TypeVector()) return;
    constexpr double kPi = 3.14159265358979323846;
    // Quarter and half turns need no smoothing. The comparison is exact, so an angle even slightly
    // off keeps the caller's choice.
    if (angle == kPi / 2 || angle == -kPi / 2 || angle == kPi || angle == -kPi) smooth = false;
    const int w0 = layer->Width(), h0 = layer->Height();
    const NRECT box(0, 0, w0, h0);
    double rw = 0.0, rh = 0.0;
    MinRotRect(&box, angle, &rw, &rh);
    // Leaves a margin of 2 pixels on each side of the turned box.
    rw += 4.0;
    rh += 4.0;
    const int newW = static_cast<int>(std::floor(rw)), newH = static_cast<int>(std::floor(rh));
    WithBitmap(layer, [&](auto& image) {
        using T = std::remove_reference_t<decltype(image)>;
        T source;
        if (!source.Copy(image)) return;
        if (!image.Resize(newW, newH)) return;
        const CVector2<double> unit(1.0, 1.0);
        BltRotSlow(&image, &source, angle, 1.0, smooth, &unit, 0, 0, newW, newH, source.width / 2, source.height / 2,
                   progress);
        OptimizeAll(image);
    });
    // Half the growth is taken off the offset so that the centre stays put. If a 100 by 50 layer
    // turns into a box of 54 by 104, x moves by +23 and y by -27.
    layer->ofsx -= static_cast<int>((rw - w0) * 0.5);
    layer->ofsy -= static_cast<int>((rh - h0) * 0.5);
    if (layer->materials != nullptr) {
        layer->materials->Resize(newW, newH);
        layer->materials->Update();
    }
    // The offsets above may be off the grid, and the turned box may not cover the canvas; the
    // re-fit sees to both for a bitmap.
    LayerMove(layer, 0, 0);
    // A bitmap's derived images follow the size the re-fit gave it, not the turned box.
    if (layer->TypeBitmap())
        LayerAfterResize(layer, layer->Width(), layer->Height());
    else
        LayerAfterResize(layer, newW, newH);
}

}  // namespace vuvo
