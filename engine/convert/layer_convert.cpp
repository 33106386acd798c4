// Changing a layer's kind between 1-bit ink, 8-bit ink density and 32-bit colour, and the in-place
// rewrites of the active layer's pixels.
#include <algorithm>

#include "core/pixel/blend.h"
#include "engine/convert/convert_cells.h"
#include "engine/document/engine.h"
#include "engine/material/material.h"
#include "engine/update/halftone_render.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

using convert_detail::ConvertCells;

namespace {

// Moves a layer's pixels between its 1-bit, 8-bit and 32-bit images, and rewrites the active
// layer's pixels in place. The three kind changes share one course: set the new type, size the new
// image from the old one, run ConvertCells over it, then clear the old image and its mipmap. The
// in-place rewrites keep the layer's kind and do nothing unless the active layer is of the kind
// they work on. Each entry point tests its layer before raising the engine's busy flag and lowers
// it as its last step, with UpdateCopy, then the layer's OnUpdate, run in between once the pixels
// are final.
constexpr TBpp32 kOpaqueWhite = Bpp32(0xFFFFFFFF);
constexpr TBpp32 kOpaqueBlack = Bpp32(0xFF000000);

// The image's own compositing of a colour onto a transparent pixel.
TBpp32 OntoClear(TBpp32 color, uint8_t coverage) {
    // A 1 x 1 image is used so that the pixel goes through the image's own PixelSetDA; the
    // explicit 0 gives the blend a transparent pixel to start from.
    CImage32 pixel;
    pixel.Resize(1, 1);
    pixel.PixelSetNC(0, 0, Bpp32(0));
    pixel.PixelSetDA(0, 0, color, coverage);
    return pixel.PixelGetNC(0, 0);
}

// Runs one value through the image filter on a 1 x 1 image, so an empty cell's fill gets the same
// arithmetic as the pixels of a cell that has a tile.
TBpp32 Filtered(TBpp32 v, TFilterType filter, TBpp32 color) {
    CImage32 pixel;
    pixel.Resize(1, 1);
    pixel.PixelSetNC(0, 0, v);
    pixel.Filter(filter, color);
    return pixel.PixelGetNC(0, 0);
}

// Ink of a colour pixel over white: the luminance of the composite below 128.
TBpp1 InkOverWhite(TBpp32 p) {
    // A fully transparent pixel is no ink, whatever colour is left in its other channels. For the
    // rest, coverage counts as well as colour: opaque black has luminance 0 and gives 1, while
    // black at alpha 64 comes out near 191 over white and gives 0.
    if (p.A() == 0) return Bpp1(0);
    TBpp32 paper = kOpaqueWhite;
    PixelSetDA(&paper, &p, 255);
    return Bpp1(ARGB2Y(paper) < 128 ? 1 : 0);
}

// A 32-bit layer's pixels through a filter of the image: tiles in place, empty cells by their fill value.
void FilterColour(CDidudLayer* layer, TFilterType filter, TBpp32 color, TProgressCallback progress) {
    CImageTile32& image = layer->image32;
    for (int r = 0; r < image.TilesY(); ++r) {
        for (int c = 0; c < image.TilesX(); ++c) {
            if (CImage32* tile = image.Tile(c, r)) {
                tile->Filter(filter, color);
                continue;
            }
            TBpp32 v = Filtered(image.FillValue(c, r), filter, color);
            // Colour left under zero alpha would make the value non-zero, and ConvertCells skips a
            // cell without a tile only when its whole fill value is 0.
            if (v.A() == 0) v = Bpp32(0);  // a transparent cell stays an empty one
            image.SetFillValue(c, r, v);
        }
        CallbackStep(progress, r, image.TilesY());
    }
    // Filtering can leave a tile in one single colour, so the whole image is optimized once all
    // cells are done.
    const NRECT all(0, 0, image.width, image.height);
    image.Optimize(&all);
}

}  // namespace

void CDidudEngine::ConvertLayerTo1bpp(CDidudLayer* layer, TProgressCallback progress) {
    if (layer == nullptr || layer->type == kLayer1) return;
    busy = true;
    // The type is overwritten on the next line, so the former kind is kept to choose which image
    // holds the source pixels.
    const int32_t former = layer->type;
    layer->type = kLayer1;
    if (former == kLayer32) {
        layer->image1.Resize(layer->image32.width, layer->image32.height);
        ConvertCells(layer->image32, &layer->image1, false, [](int, int, TBpp32 p) { return InkOverWhite(p); },
                     progress);
        layer->image32.Clear();
        layer->mipmap32.Clear();
    } else if (former == kLayer8) {
        layer->image1.Resize(layer->image8.width, layer->image8.height);
        if (layer->halftoneType != kHalftoneNone) {
            // Sampled at the screen's phase, as the dots are drawn, so that the bits are the dots the layer
            // showed whatever its offset.
            int sx = 0, sy = 0;
            GetHalftoneOffset(layer->halftone, layer->ofsx, layer->ofsy, &sx, &sy);
            const CHalftoneData& screen = layer->halftone;
            // The result depends on the pixel's position, hence true: a cell that is one even
            // density without a tile must still be screened pixel by pixel, since a single
            // converted fill would make it all ink or all blank. Density 0 skips the screen and
            // stays blank.
            ConvertCells(layer->image8, &layer->image1, true,
                         [&](int x, int y, TBpp8 v) {
                             return Bpp1(v.c != 0 ? screen.DitherPixel(x + sx, y + sy, v.c).c & 1 : 0);
                         },
                         progress);
        } else {
            // Without a screen the density is cut at the middle: 127 becomes blank and 128 becomes
            // ink.
            ConvertCells(layer->image8, &layer->image1, false,
                         [](int, int, TBpp8 v) { return Bpp1(v.c >= 128 ? 1 : 0); }, progress);
        }
        layer->image8.Clear();
        layer->mipmap8.Clear();
    }
    UpdateCopy();
    layer->mipmap1.Resize();
    layer->OnUpdate();
    if (layer->materials != nullptr) {
        layer->materials->Convert1bpp();
        layer->materials->Update();
    }
    busy = false;
}

void CDidudEngine::ConvertLayerTo8bpp(CDidudLayer* layer, bool applyColor, TProgressCallback progress) {
    if (layer == nullptr || layer->type == kLayer8) return;
    busy = true;
    const int32_t former = layer->type;
    layer->type = kLayer8;
    if (former == kLayer32) {
        layer->image8.Resize(layer->image32.width, layer->image32.height);
        ConvertCells(layer->image32, &layer->image8, false,
                     [](int, int, TBpp32 p) {
                         // Darkness scaled by alpha, in whole numbers: luminance 55 at alpha 128
                         // gives 200 * 128 / 255 = 100. White gives 0 at any alpha, so white paint
                         // and empty areas can't be told apart afterwards.
                         const int d = 255 - ARGB2Y(p);
                         return Bpp8(static_cast<uint8_t>(p.A() == 0 ? 0 : d * p.A() / 255));
                     },
                     progress);
        layer->image32.Clear();
        layer->mipmap32.Clear();
    } else if (former == kLayer1) {
        layer->image8.Resize(layer->image1.width, layer->image1.height);
        uint8_t density = 255;
        if (applyColor) {
            // The colour's darkness moves into the pixels, so a colour of luminance 55 stores ink
            // as 200. It must be read before the colour is set to black on the next line; with
            // black left in place, the darkness isn't counted twice. Without applyColor, ink is
            // stored as 255 and the layer keeps its colour.
            density = static_cast<uint8_t>(255 - ARGB2Y(layer->color));
            layer->color = kOpaqueBlack;
        }
        ConvertCells(layer->image1, &layer->image8, false,
                     [density](int, int, TBpp1 b) { return Bpp8(b.c != 0 ? density : 0); }, progress);
        layer->image1.Clear();
        layer->mipmap1.Clear();
    }
    UpdateCopy();
    layer->mipmap8.Resize();
    layer->OnUpdate();
    if (layer->materials != nullptr) {
        layer->materials->Convert8bpp();
        layer->materials->Update();
    }
    busy = false;
}

void CDidudEngine::ConvertLayerTo32bpp(CDidudLayer* layer, TProgressCallback progress) {
    if (layer == nullptr || layer->type == kLayer32) return;
    busy = true;
    const int32_t former = layer->type;
    layer->type = kLayer32;
    const TBpp32 color = layer->color;
    if (former == kLayer8) {
        layer->image32.Resize(layer->image8.width, layer->image8.height);
        // The layer's single colour is written into every inked pixel, with the density as its
        // coverage. Density 0 gives a plain 0, so blank cells stay without tiles.
        ConvertCells(layer->image8, &layer->image32, false,
                     [color](int, int, TBpp8 v) { return v.c != 0 ? OntoClear(color, v.c) : Bpp32(0); }, progress);
        layer->image8.Clear();
        layer->mipmap8.Clear();
    } else if (former == kLayer1) {
        layer->image32.Resize(layer->image1.width, layer->image1.height);
        // Ink takes the layer colour as it stands, its alpha included, with no blending.
        ConvertCells(layer->image1, &layer->image32, false,
                     [color](int, int, TBpp1 b) { return b.c != 0 ? color : Bpp32(0); }, progress);
        layer->image1.Clear();
        layer->mipmap1.Clear();
    } else if (former == kLayerText) {
        CImageTile32 text;
        // The text image is both source and target here, so it is copied aside before Initialize
        // sets the layer up at canvas size; the copy is then drawn at the text's offset. If the
        // copy fails, the layer's image is left alone.
        if (text.Copy(layer->image32)) {
            layer->Initialize(width, height);
            CBltInfo<TBpp32> over;
            over.operation = kBltNormalDA;
            layer->image32.Blt(&over, layer->tofsx, layer->tofsy, &text, 0, 0, text.width, text.height);
            layer->ResizeThumb();
        }
    }
    UpdateCopy();
    layer->mipmap32.Resize();
    layer->OnUpdate();
    busy = false;
}

void CDidudEngine::ConvertLayerDisableAlpha(TProgressCallback progress) {
    CDidudLayer* layer = ActiveLayer();
    if (layer == nullptr || layer->type != kLayer32) return;
    busy = true;
    // Empty cells are filtered through their fill value too, so the change reaches the parts of
    // the layer that have no tiles.
    FilterColour(layer, kFilterOver, kOpaqueWhite, progress);
    UpdateCopy();
    layer->mipmap32.Resize();
    layer->OnUpdate();
    busy = false;
}

void CDidudEngine::ConvertLayerBright(TBpp32 color, TProgressCallback progress) {
    CDidudLayer* layer = ActiveLayer();
    if (layer == nullptr || layer->type != kLayer32) return;
    busy = true;
    FilterColour(layer, kFilterAlphaFromDark, color, progress);
    UpdateCopy();
    layer->mipmap32.Resize();
    layer->OnUpdate();
    busy = false;
}

void CDidudEngine::ConvertFixHalftone(TProgressCallback progress) {
    CDidudLayer* layer = ActiveLayer();
    if (layer == nullptr || layer->type != kLayer8) return;
    busy = true;
    int sx = 0, sy = 0;
    GetHalftoneOffset(layer->halftone, layer->ofsx, layer->ofsy, &sx, &sy);
    const CHalftoneData& screen = layer->halftone;
    // The image is rewritten from itself, and ConvertCells needs an empty destination, so the
    // densities are read from a copy.
    CImageTile8 densities;
    if (densities.Copy(layer->image8)) {
        layer->image8.Clear();
        ConvertCells(densities, &layer->image8, true,
                     [&](int x, int y, TBpp8 v) {
                         if (v.c == 0) return Bpp8(0);
                         // Dots are stored at full density and gaps at 0, so the pattern is held
                         // by the pixels themselves and no longer needs the screen.
                         return Bpp8((screen.DitherPixel(x + sx, y + sy, v.c).c & 1) != 0 ? 255 : 0);
                     },
                     progress);
    }
    UpdateCopy();
    // The screen is switched off only after the walk, because the conversion reads it through a
    // reference into the layer.
    layer->SetHalftone(kHalftoneNone, layer->halftoneLine, true);
    layer->OnUpdate();
    busy = false;
}

}  // namespace vuvo
