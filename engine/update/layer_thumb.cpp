// Thumbnails and the views the compositor reads. Rectangle refreshes of large layers sample the
// quarter-size mipmap level, so a stroke's thumbnail update reads a sixteenth of the pixels.
#include <algorithm>

#include "engine/document/core.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_kind.h"
#include "tiles/tile/tile_blit.h"
#include "tiles/transform/stretch.h"

namespace vuvo {

namespace {

constexpr TStretchType kThumbStretch = kStretchAverage;

// The thumbnail rectangle that shows (x, y, w, h) of a source w0 x h0 in a thumbnail tw x th.
struct TThumbArea {
    int x, y, w, h;
};

// Positions and sizes are truncated, and the added 1 keeps a small change from vanishing: 5 pixels
// of a 1000 wide source in a 100 wide thumbnail scale to 0.5, which becomes 1. A whole-source
// request can therefore come out one pixel larger than the thumbnail. The source size must not be
// 0, which the callers check.
TThumbArea ScaleArea(int tw, int th, int sw, int sh, int x, int y, int w, int h) {
    const double sx = static_cast<double>(tw) / sw, sy = static_cast<double>(th) / sh;
    return {static_cast<int>(x * sx), static_cast<int>(y * sy), static_cast<int>(w * sx) + 1,
            static_cast<int>(h * sy) + 1};
}

}  // namespace

void CDidudLayer::UpdateThumb() { UpdateThumb(&thumb32, &thumb8); }

void CDidudLayer::UpdateThumb(int x, int y, int w, int h) { UpdateThumb(&thumb32, &thumb8, x, y, w, h); }

// Layers with a pixel image are refreshed through the rectangle overload, with the whole image as
// the rectangle. A vector layer has no such image and is scaled from navi instead, so navi has to
// be rendered before this is called.
void CDidudLayer::UpdateThumb(CImage32* colour, CImage8* density) {
    const auto whole = [&](auto kind) {
        UpdateThumb(colour, density, 0, 0, kind.Image(*this).width, kind.Image(*this).height);
    };
    if (DispatchByLayerKind(*this, whole, TTextLayers::kAs32)) return;
    if (type != kLayerVector || colour == nullptr || navi.width <= 0 || navi.height <= 0) return;
    const TThumbArea a =
        ScaleArea(colour->width, colour->height, navi.width, navi.height, 0, 0, navi.width, navi.height);
    Stretch32(colour, &navi, 0, 0, a.w, a.h, kThumbStretch, nullptr);
}

// The rectangle is in full-size layer pixels. A vector layer falls to the default case and keeps
// its thumbnail, as only the whole refresh handles it.
void CDidudLayer::UpdateThumb(CImage32* colour, CImage8* density, int x, int y, int w, int h) {
    // The same rectangle in the coordinates of mipmap level 2. A width of 3 becomes 0 here, but
    // ScaleArea still makes it one thumbnail pixel.
    const int x4 = x / 4, y4 = y / 4, w4 = w / 4, h4 = h / 4;
    switch (type) {
        case kLayerText: {
            if (colour == nullptr || image32.width <= 0 || image32.height <= 0) return;
            const TThumbArea a = ScaleArea(colour->width, colour->height, image32.width, image32.height, x, y, w, h);
            Stretch32(colour, &image32, a.x, a.y, a.w, a.h, kThumbStretch, nullptr);
            return;
        }
        case kLayer32: {
            if (colour == nullptr || image32.width <= 0 || image32.height <= 0) return;
            const CImageTile32* quarter = mipmap32.Level(2);
            // The quarter level serves only while it is wider than the thumbnail, so that the
            // thumbnail is not enlarged from a smaller picture. For a thumbnail 100 wide, a 2000
            // pixel layer reads its 500 pixel level, while a 300 pixel layer, whose level is 75,
            // reads the full image. The mipmaps must be brought up to date before the thumbnail.
            if (quarter != nullptr && quarter->width > colour->width) {
                const TThumbArea a =
                    ScaleArea(colour->width, colour->height, quarter->width, quarter->height, x4, y4, w4, h4);
                Stretch32(colour, quarter, a.x, a.y, a.w, a.h, kThumbStretch, nullptr);
            } else {
                const TThumbArea a = ScaleArea(colour->width, colour->height, image32.width, image32.height, x, y, w, h);
                Stretch32(colour, &image32, a.x, a.y, a.w, a.h, kThumbStretch, nullptr);
            }
            return;
        }
        case kLayer8: {
            if (density == nullptr || image8.width <= 0 || image8.height <= 0) return;
            const CImageTile8* quarter = mipmap8.Level(2);
            if (quarter != nullptr && quarter->width > density->width) {
                const TThumbArea a =
                    ScaleArea(density->width, density->height, quarter->width, quarter->height, x4, y4, w4, h4);
                Stretch8(density, quarter, a.x, a.y, a.w, a.h, kThumbStretch, nullptr);
            } else {
                const TThumbArea a = ScaleArea(density->width, density->height, image8.width, image8.height, x, y, w, h);
                Stretch8(density, &image8, a.x, a.y, a.w, a.h, kThumbStretch, nullptr);
            }
            return;
        }
        case kLayer1: {
            if (density == nullptr || image1.width <= 0 || image1.height <= 0) return;
            // The levels above a 1-bit image hold 8-bit density, so they take the ordinary 8-bit
            // stretch. Only the full-size fallback has to read bits, through Stretch1to8.
            const CImageTile8* quarter = mipmap1.Level(2);
            if (quarter != nullptr && quarter->width > density->width) {
                const TThumbArea a =
                    ScaleArea(density->width, density->height, quarter->width, quarter->height, x4, y4, w4, h4);
                Stretch8(density, quarter, a.x, a.y, a.w, a.h, kThumbStretch, nullptr);
            } else {
                const TThumbArea a = ScaleArea(density->width, density->height, image1.width, image1.height, x, y, w, h);
                Stretch1to8(density, &image1, a.x, a.y, a.w, a.h, kThumbStretch, nullptr);
            }
            return;
        }
        default: return;
    }
}

// Picks the picture to show at a mipmap level, 0 being full size. With an effect set, both the
// image and its levels come from the watercolour set, so the two are not mixed. A level out of
// range gives null, and the result points into the layer, which keeps ownership.
CImageTile32* CDidudLayer::Img32View(int level) {
    if (level == 0) return effect != 0 ? &wcImage : &image32;
    if (level < 1 || level > CMipmapTile32::kLevelCount) return nullptr;
    return effect != 0 ? wcMipmap.Level(level) : mipmap32.Level(level);
}

void CDidudLayer::UpdateNavi() { UpdateNavi(&navi); }

// Clears the target, draws the objects and then scales the result into thumb32. The thumbnail is
// overwritten even when the target is not navi.
void CDidudLayer::UpdateNavi(CImage32* target) {
    if (type != kLayerVector || target == nullptr || target->width <= 0 || target->height <= 0) return;
    target->Fill(Bpp32(0));
    RenderObjects(target);
    const TThumbArea a =
        ScaleArea(thumb32.width, thumb32.height, target->width, target->height, 0, 0, target->width, target->height);
    Stretch32(&thumb32, target, 0, 0, a.w, a.h, kThumbStretch, nullptr);
}

namespace {

constexpr int kRenderBand = 256;

}  // namespace

void CDidudLayer::RenderObjects(CImage32* target) {
    if (type != kLayerVector || target == nullptr || engine == nullptr) return;
    TVectorRenderRequest request;
    // Objects are placed in canvas coordinates, so a target 200 wide for a 2000 wide canvas draws
    // at 0.1. The lower limit of 1 avoids a division by zero.
    request.scaleX = static_cast<double>(target->width) / std::max(engine->width, 1);
    request.scaleY = static_cast<double>(target->height) / std::max(engine->height, 1);
    request.aa = aa;
    // List order is drawing order, so reordering the list can change the picture.
    for (int i = 0; i < vectors.count; ++i) {
        const CVectorObject& object = *vectors.items[i]->object;
        if (object.Visible()) object.Render(target, request);
    }
}

// Draws through one canvas-wide strip of kRenderBand rows, so the temporary memory does not grow
// with the canvas height. Nothing to draw counts as success; false means that the strip could not
// be allocated. The target is not cleared here, so earlier content takes part in the blend.
bool CDidudLayer::RenderObjects(CImageTile32* target, TProgressCallback progress) {
    if (type != kLayerVector || target == nullptr || engine == nullptr) return true;
    const int canvasW = std::max(engine->width, 1), canvasH = std::max(engine->height, 1);
    CImage32 band;
    if (!band.Resize(canvasW, kRenderBand)) return false;
    TVectorRenderRequest request;
    request.scaleX = static_cast<double>(target->width) / canvasW;
    request.scaleY = static_cast<double>(target->height) / canvasH;
    request.aa = aa;
    CBltInfo<TBpp32> info;
    info.operation = kBltOr;
    info.opacity = 255;
    // Progress is reported, but drawing objects cannot be cancelled halfway.
    const int last = canvasH / kRenderBand;
    for (int k = 0; k <= last; ++k) {
        // The strip is reused, so without this clearing the objects of one band would appear again
        // in the next.
        band.Fill(Bpp32(0));
        // Shifts the drawing up so that the band's first canvas row lands on strip row 0. A canvas
        // 600 high has bands 0 to 2, and band 2 uses -512.
        request.offsetY = -static_cast<double>(kRenderBand) * k;
        for (int i = 0; i < vectors.count; ++i) {
            const CVectorObject& object = *vectors.items[i]->object;
            if (object.Visible()) object.Render(&band, request);
        }
        BltT(&info, target, 0, kRenderBand * k, &band, 0, 0, band.width, band.height);
        CallbackStep(progress, k, last);
    }
    NRECT all(0, 0, target->width, target->height);
    target->Optimize(&all);
    return true;
}

void CDidudLayer::UpdateNaviClear() { navi.Fill(Bpp32(0)); }

// Crops the layer to the bounds of its allocated pixels and draws that part into out. It returns
// false for a layer kind the dispatch does not handle, for empty bounds or when out cannot be
// resized; out is untouched in the first two cases.
bool CDidudLayer::GetMultiBrushImage(CImage32& out) {
    NRECT bounds;
    if (!DispatchByLayerKind(*this, [&](auto kind) { bounds = kind.Image(*this).AllocatedRectDetail(); })) return false;
    if (bounds.IsNull() || bounds.w <= 0 || bounds.h <= 0) return false;
    if (!out.Resize(bounds.w, bounds.h)) return false;
    out.Fill(Bpp32(0));
    CBltInfo<TBpp32> info;
    info.operation = kBltNormalDA;
    info.opacity = 255;
    info.color = Bpp32(0xFF000000);
    DispatchByLayerKind(*this, [&](auto kind) {
        auto& image = kind.Image(*this);
        // The negative offset moves the crop's corner to the origin: with bounds.x at 300, image
        // column 300 lands in column 0 of out.
        BltAnyway(&info, &out, -bounds.x, -bounds.y, &image, 0, 0, image.width, image.height);
    });
    return true;
}

}  // namespace vuvo
