/*
 * Renders reduced pictures of a document or of one layer. A preview scale is split into a mipmap
 * level and a remaining factor, and the stored layers are drawn from that level when the factor is
 * exactly 1. Thumbnails reuse this path: they borrow the engine's preview buffers, average the
 * result down or up to the wanted size and then put the old preview back. The layer preview is
 * separate: it copies the window picture into the view cache, looks for a level that fits, and
 * blends the layer over it with frames before displaying the cache.
 */
#include "view/preview/view_preview.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/composite/band_blit.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "tiles/transform/stretch.h"
#include "view/draw/view_draw.h"
#include "view/view.h"

namespace vuvo {

// A scale of 0.25 gives level 2 and rest 1, while 0.3 gives level 1 and rest 0.6. Level 6 takes
// whatever is smaller, so 0.01 leaves a rest of 0.64.
void PreviewLevel(double s, int* level, double* rest) {
    *level = 0;
    *rest = s;
    if (s > 0.5) return;
    for (int i = 1; i <= 6; ++i)
        if (s > std::pow(0.5, i + 1) || i == 6) {
            *level = i;
            *rest = s / std::pow(0.5, i);
            return;
        }
}

void DrawPreview(CDidudView* view, CImage32* dst, double s, TBpp32 background) {
    CDidudEngine* e = view != nullptr ? view->engine : nullptr;
    if (e == nullptr || dst == nullptr) return;
    // With the checker setting the layers are drawn onto a transparent picture and the background
    // is merged in at the end; otherwise they are composited straight onto the background.
    dst->Fill(e->checkerBG ? Bpp32(0) : background);
    int level = 0;
    double rest = 1.0;
    PreviewLevel(s, &level, &rest);
    // The exact comparison works because dividing a power of two by a power of two has no rounding
    // error. For other scales dst keeps the background alone.
    if (rest == 1.0)
        view->draw->DrawStoredLayers(dst, NRECT(0, 0, e->width, e->height), level, s);
    if (e->checkerBG) dst->MergeColor(background);
}

void DrawThumbnail(CDidudEngine* engine, CImage32* dst) {
    if (engine == nullptr || dst == nullptr || dst->width < 1 || dst->height < 1) return;
    auto view = std::make_unique<CDidudView>();
    view->Initialize(engine);
    CImage32 kept;
    // The old preview must be copied before ResizePreview changes the buffers. Without one, or if
    // the copy fails, the preview is set to 1 x 1 afterwards.
    const bool hadPreview = engine->preview != nullptr && kept.Copy(*engine->preview);
    const int keptW = hadPreview ? kept.width : 1, keptH = hadPreview ? kept.height : 1;
    const TBpp32 background = engine->checkerBG ? Bpp32(0xFFFFFFFFu) : engine->bgColor;
    engine->ResizePreview(dst->width, dst->height);
    if (engine->previewSmall != nullptr) {
        DrawPreview(view.get(), engine->previewSmall.get(), engine->previewScale, background);
        Stretch32(dst, engine->previewSmall.get(), 0, 0, dst->width, dst->height, kStretchAverage, nullptr);
    }
    // The size has to be restored first, then the saved pixels are copied back.
    engine->ResizePreview(keptW, keptH);
    if (hadPreview && engine->preview != nullptr) engine->preview->Copy(kept);
}

// For a 3000 x 2000 image in a 1000 x 700 window, level 1 (1500 x 1000) is too large and level 2
// (750 x 500) fits, placed at (125, 100). The halving rounds up, so a side never falls below 1.
// When nothing fits, level and place are left untouched.
bool LayerPreviewPlace(int windowW, int windowH, int imageW, int imageH, int* level, NRECT* place) {
    int w = imageW, h = imageH;
    for (int i = 0; i <= 6; ++i) {
        if (w < windowW && h < windowH) {
            *level = i;
            place->Set(windowW / 2 - w / 2, windowH / 2 - h / 2, w, h);
            return true;
        }
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
    return false;
}

}  // namespace vuvo

namespace vuvo {

namespace {

// Both ends are inclusive and are cut to the image, so a frame may hang over its edges.
void HLine(CImage32* img, int x0, int x1, int y, TBpp32 c, unsigned char a) {
    if (y < 0 || y >= img->height) return;
    for (int x = std::max(x0, 0); x <= std::min(x1, img->width - 1); ++x) img->PixelSet(x, y, c, a);
}

void VLine(CImage32* img, int x, int y0, int y1, TBpp32 c, unsigned char a) {
    if (x < 0 || x >= img->width) return;
    for (int y = std::max(y0, 0); y <= std::min(y1, img->height - 1); ++y) img->PixelSet(x, y, c, a);
}

// A frame from (x0, y0) to (x1, y1): top and bottom over the full width, the sides between them.
void Frame(CImage32* img, int x0, int y0, int x1, int y1, TBpp32 c, unsigned char a) {
    HLine(img, x0, x1, y0, c, a);
    HLine(img, x0, x1, y1, c, a);
    // The sides leave out the first and last row, which keeps a translucent frame from setting its
    // corner pixels twice.
    VLine(img, x0, y0 + 1, y1 - 1, c, a);
    VLine(img, x1, y0 + 1, y1 - 1, c, a);
}

}  // namespace

void DisplayLayerPreview(HWND wnd, CDidudView* view, int index) {
    CImage32* out = view->ViewCache();
    out->Copy(*view->Window());
    CDidudEngine* engine = view->engine;
    if (engine == nullptr || index < 0 || index >= engine->layers.count) return;
    CDidudLayer* layer = engine->LayerAt(index);
    if (layer == nullptr) return;
    const int W = out->width, H = out->height;
    // The first level that lies below the window in both directions; a missing level ends the search.
    CImageTile32* img32 = nullptr;
    CImageTile8* img8 = nullptr;
    CImageTile1* img1 = nullptr;
    // At most one of the three pointers is set when the loop ends. A level that is too large
    // clears them again, so if even level 6 does not fit, all stay null and only the window
    // picture is shown.
    for (int i = 0; i <= 6; ++i) {
        int w = 0, h = 0;
        if (layer->type == kLayer32) {
            img32 = layer->Img32View(i);
            if (img32 == nullptr) break;
            w = img32->width;
            h = img32->height;
        } else if (layer->type == kLayer8 || (layer->type == kLayer1 && i > 0)) {
            // A 1-bit layer has its own pixels only at level 0; its reduced levels are 8-bit
            // images, so they take this branch.
            img8 = layer->type == kLayer1 ? layer->mipmap1.Level(i) : i == 0 ? &layer->image8 : layer->mipmap8.Level(i);
            if (img8 == nullptr) break;
            w = img8->width;
            h = img8->height;
        } else if (layer->type == kLayer1) {
            img1 = &layer->image1;
            w = img1->width;
            h = img1->height;
        } else {
            break;
        }
        if (w < W && h < H) break;
        img32 = nullptr;
        img8 = nullptr;
        img1 = nullptr;
    }
    // A vector layer's visible objects, drawn at the canvas aspect within 70 % of the window.
    CImage32 objects;
    const bool vector = layer->type == kLayerVector;
    if (vector) {
        NRECT fit;
        // The lower limit of 1 keeps an empty canvas from giving FitRect a side of zero.
        FitRect(static_cast<int>(W * 0.7), static_cast<int>(H * 0.7), std::max(engine->width, 1),
                std::max(engine->height, 1), &fit);
        if (fit.w < 1 || fit.h < 1 || !objects.Resize(fit.w, fit.h)) {
            view->ViewCache()->Display(wnd, 0, 0);
            return;
        }
        objects.Fill(Bpp32(0));
        layer->RenderObjects(&objects);
    }
    if (img32 == nullptr && img8 == nullptr && img1 == nullptr && !vector) {
        view->ViewCache()->Display(wnd, 0, 0);
        return;
    }
    const int w = vector ? objects.width : img32 ? img32->width : img8 ? img8->width : img1->width;
    const int h = vector ? objects.height : img32 ? img32->height : img8 ? img8->height : img1->height;
    const int x0 = W / 2 - w / 2, y0 = H / 2 - h / 2;
    // An almost opaque white ground, 240 of 255, goes beneath the layer, so its transparent parts
    // show white with a trace of the window.
    CFillInfo<TBpp32> white;
    white.operation = 1;
    white.opacity = 240;
    white.color = Bpp32(0xFFFFFFFFu);
    out->Fill(&white, x0, y0, w, h);
    CBltInfo<TBpp32> rec;
    rec.operation = kBltNormal;
    rec.opacity = 255;
    rec.color = Bpp32(0xFF000000u);
    rec.cacheIndex = -1;
    if (img32) BandBlt(&rec, out, x0, y0, img32);
    if (img8) BandBlt(&rec, out, x0, y0, img8);
    if (img1) BandBlt(&rec, out, x0, y0, img1);
    if (vector) out->Blt(&rec, x0, y0, &objects);
    // The frame's far edge is inclusive, hence w - 1; the minimum of 1 keeps the two sides apart
    // for a layer one pixel wide.
    Frame(out, x0, y0, x0 + std::max(w - 1, 1), y0 + std::max(h - 1, 1), Bpp32(0xFF000000u), 192);
    if (engine->LayerAt(engine->layers.current) == layer) {
        const TBpp32 red = Bpp32(0xFFFF0000u);
        // Each red frame lies one pixel further in: for w = 100 the black one spans offsets 0 to
        // 99, these 1 to 98 and 2 to 97.
        Frame(out, x0 + 1, y0 + 1, x0 + 1 + std::max(w - 3, 1), y0 + 1 + std::max(h - 3, 1), red, 96);
        Frame(out, x0 + 2, y0 + 2, x0 + 2 + std::max(w - 5, 1), y0 + 2 + std::max(h - 5, 1), red, 96);
    }
    view->ViewCache()->Display(wnd, 0, 0);
}

}  // namespace vuvo
