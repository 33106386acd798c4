/*
 * Paints a two-point gradient through a mask into 32-bit, 8-bit or 1-bit tiled images. The
 * DrawGrad overloads share DrawGradT, while DrawGrad1 turns the ramp into dots with a CDither
 * screen. Both take ramp values from CGradValue and hand a row function to GradRows, which clips
 * the area, spreads the rows over workers and puts the image back after a stop. Points that
 * CGradValue refuses give false; an unsupported shape or a null rect paints nothing and gives
 * true.
 */
#include "algorithms/effect/gradation.h"

#include <vector>

#include "algorithms/filter_detail.h"

namespace vuvo {

namespace {

bool KnownShape(TGradationType type, TGradationFill fill) {
    return (type == kGradationLinear || type == kGradationCircle || type == kGradationCircle2) &&
           (fill == kGradationForeBack || fill == kGradationFore);
}

// The painted value of a pixel at ramp value p: fill 0 mixes the two, fill 1 is the first colour.
TBpp32 Painted(TBpp32 c1, TBpp32 c2, int p, TGradationFill fill) {
    // Ramp value 0 leaves the first colour and 255 gives full weight to the second. In the other
    // fill the ramp acts through the opacity computed in DrawGradT instead.
    if (fill != kGradationForeBack) return c1;
    TBpp32 c = c1;
    PixelSet(&c, &c2, static_cast<unsigned char>(p));
    return c;
}
TBpp8 Painted(TBpp8 d1, TBpp8 d2, int p, TGradationFill fill) {
    if (fill != kGradationForeBack) return d1;
    return TBpp8{static_cast<uint8_t>(BlendMix(d2.c, d1.c, p))};
}

void Paint(CImage32* tile, int x, int y, TBpp32 c, int o, bool protect) {
    if (protect)
        tile->PixelSet(x, y, c, static_cast<unsigned char>(o));
    else
        tile->PixelSetDA(x, y, c, static_cast<unsigned char>(o));
}
// The unnamed flag only keeps the signature equal to the 32-bit one, so that DrawGradT can call
// either; protect makes no difference to how an 8-bit pixel is set.
void Paint(CImage8* tile, int x, int y, TBpp8 c, int o, bool) { tile->PixelSet(x, y, c, static_cast<unsigned char>(o)); }

// Rows of the area on the workers (tile-row bands, so no two make the same tile); each row's ramp values
// come from CGradValue, each pixel is painted into its tile.
template <class Tiled, class Row>
bool GradRows(Tiled& image, const NRECT& area, TProgressCallback callback, Row row) {
    const filter_detail::CClip c = filter_detail::ClipArea(area, image.width, image.height);
    if (c.Empty()) return true;
    // A stop restores the layer from this copy.
    Tiled backup;
    // The copy is made only when there is a callback. If it fails, the call ends before a pixel
    // has changed.
    if (callback != nullptr && !backup.Copy(image)) return false;
    filter_detail::CFilterRun run(callback, true);
    std::atomic<int> done{0};
    // Tiles are 128 pixels high. Rows 100 to 299 give t0 = 0 and (299 >> 7) + 1 = 3 bands:
    // 100-127, 128-255 and 256-299.
    const int t0 = c.y0 >> 7, tiles = ((c.y1 - 1) >> 7) - t0 + 1;
    const bool finished = filter_detail::RunBands(tiles, &run, [&](int b, int worker) {
        // One buffer per band, because bands run at the same time and each row overwrites it.
        std::vector<unsigned char> values(c.W());
        const int ya = std::max(c.y0, (t0 + b) << 7), yb = std::min(c.y1, (t0 + b + 1) << 7);
        for (int y = ya; y < yb; ++y) {
            if (run.Cancelled()) return;
            row(y, c.x0, c.x1, values.data());
            // Bands advance in no fixed order, so progress counts finished rows rather than using
            // y.
            const int d = done.fetch_add(1) + 1;
            run.Report(worker, 100.0 * d / c.H());
        }
    });
    if (!finished) {
        // Bands may have painted some rows before they noticed the stop; this undoes them.
        image.Copy(backup);
        return false;
    }
    return true;
}

template <class Tiled>
bool DrawGradT(Tiled& image, const CImageTile8* mask, const NRECT* rect, int x1, int y1,
               typename Tiled::PixelType c1, int x2, int y2, typename Tiled::PixelType c2, int maskX, int maskY,
               TGradationType type, TGradationWrap wrap, TGradationFill fill, bool protect,
               TProgressCallback callback) {
    CGradValue grad;
    if (!grad.Set(x1, y1, x2, y2, type, wrap)) return false;
    if (!KnownShape(type, fill) || rect == nullptr) return true;
    NRECT area = *rect;
    if (protect) {
        // With protect the work is limited to the bounds of the allocated tiles; an image without
        // overlap there is left as it is and counts as success.
        const NRECT allocated = image.AllocatedRect();
        area.GetAnd(rect, &allocated);
        if (area.IsNull()) return true;
    }
    CFilterInfo maskInfo;
    maskInfo.mask = const_cast<CImageTile8*>(mask);
    maskInfo.maskOffsetX = maskX;
    maskInfo.maskOffsetY = maskY;
    return GradRows(image, area, callback, [&](int y, int xa, int xb, unsigned char* values) {
        std::vector<uint8_t> m(xb - xa);
        if (!filter_detail::LoadMaskSpan(&maskInfo, y, xa, xb, m.data())) return;
        grad.Row(xa, y, xb - xa, values);
        for (int x = xa; x < xb; ++x) {
            const int mv = m[x - xa];
            if (mv == 0) continue;
            const int p = values[x - xa];
            // In the one-colour fill the ramp fades the mask value: mv = 128 and p = 100 give 128
            // * 155 / 255 = 77, and p = 255 paints nothing.
            const int o = fill == kGradationForeBack ? mv : mv * (255 - p) / 255;
            if (o == 0) continue;
            const auto colour = Painted(c1, c2, p, fill);
            auto* tile = image.Tile(x >> 7, y >> 7);
            if (tile == nullptr) {
                // An absent tile already reads as its fill value, so painting that same colour
                // would only allocate memory.
                if (colour.c == image.FillValue(x >> 7, y >> 7).c) continue;
                tile = image.TileAllocNC(x >> 7, y >> 7);
                // A failed allocation leaves this pixel unpainted without changing the result of
                // the call.
                if (tile == nullptr) continue;
            }
            Paint(tile, x & 127, y & 127, colour, o, protect);
        }
    });
}

}  // namespace

// The unnamed bytes after each colour are ignored; opacity comes from the mask and the ramp alone.
bool DrawGrad(CImageTile32& image, const CImageTile8* mask, const NRECT* rect, int x1, int y1, TBpp32 c1,
              unsigned char, int x2, int y2, TBpp32 c2, unsigned char, int maskX, int maskY, TGradationType type,
              TGradationWrap wrap, TGradationFill fill, bool protect, TProgressCallback callback) {
    return DrawGradT(image, mask, rect, x1, y1, c1, x2, y2, c2, maskX, maskY, type, wrap, fill, protect, callback);
}

bool DrawGrad(CImageTile8& image, const CImageTile8* mask, const NRECT* rect, int x1, int y1, TBpp8 d1,
              unsigned char, int x2, int y2, TBpp8 d2, unsigned char, int maskX, int maskY, TGradationType type,
              TGradationWrap wrap, TGradationFill fill, bool protect, TProgressCallback callback) {
    return DrawGradT(image, mask, rect, x1, y1, d1, x2, y2, d2, maskX, maskY, type, wrap, fill, protect, callback);
}

bool DrawGrad1(CImageTile1& image, const CImageTile8* mask, const NRECT* rect, int x1, int y1, unsigned char d1,
               int x2, int y2, unsigned char d2, int maskX, int maskY, TGradationType type, TGradationWrap wrap,
               TGradationFill fill, const CDither* screen, TProgressCallback callback) {
    CGradValue grad;
    if (!grad.Set(x1, y1, x2, y2, type, wrap)) return false;
    if (!KnownShape(type, fill) || rect == nullptr || screen == nullptr) return true;
    CFilterInfo maskInfo;
    maskInfo.mask = const_cast<CImageTile8*>(mask);
    maskInfo.maskOffsetX = maskX;
    maskInfo.maskOffsetY = maskY;
    return GradRows(image, *rect, callback, [&](int y, int xa, int xb, unsigned char* values) {
        std::vector<uint8_t> m(xb - xa);
        if (!filter_detail::LoadMaskSpan(&maskInfo, y, xa, xb, m.data())) return;
        grad.Row(xa, y, xb - xa, values);
        for (int x = xa; x < xb; ++x) {
            // A 1-bit pixel cannot be partly covered, so the mask acts as a threshold: 127 leaves
            // the pixel, 128 paints it.
            if (m[x - xa] < 128) continue;
            const int p = values[x - xa];
            bool bit;
            if (fill == kGradationForeBack) {
                // The difference is computed as int and may be negative: d1 = 200, d2 = 50 and p =
                // 51 give 200 - 30 = 170. The screen is asked at image coordinates, so its pattern
                // does not shift with the rect.
                const auto density = static_cast<uint8_t>(d1 + p * (d2 - d1) / 255);
                bit = screen->Exists(x, y, density);
            } else {
                const auto density = static_cast<uint8_t>((255 - p) * d1 / 255);
                // This fill only adds dots, and pixels already set stay set, whereas the
                // two-colour fill above also clears them.
                bit = (image.PixelGet(x, y).c & 1) != 0 || screen->Exists(x, y, density);
            }
            filter_detail::StorePixel(image, x, y, TBpp1{static_cast<uint8_t>(bit ? 1 : 0)});
        }
    });
}

}  // namespace vuvo
