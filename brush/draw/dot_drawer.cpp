// The dot pen and dot eraser: each segment is drawn once, exactly between its two input points, as a line
// of opaque size x size blocks 0.2 pixel apart; pressure and radius play no part.
#include <algorithm>
#include <cmath>

#include "brush/didud_brush.h"
#include "brush/draw/dot_line.h"
#include "core/blit/blit_clip.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

namespace {

// A segment of the stroke becomes a run of overlapping blocks here. DrawDot reads both ends from
// the stroke into param, picks the target by bit depth and calls a DrawLineDot overload; both
// overloads forward to one template, so 8-bit and 1-bit targets share the same walk. For 32-bit
// and 8-bit layers the target is the coverage image strokeA, while a 1-bit layer is written
// directly.
template <class Tiled, class V>
bool DrawLineDotT(Tiled* image, double x1, double y1, double x2, double y2, int size, V value, int opacity,
                  const CImageTile8* mask, int maskX, int maskY) {
    if (image == nullptr) return false;
    const double limit = CDidudBrush::kMaxCoordinate;
    // The negated test also rejects NaN, for which every comparison is false.
    for (double v : {x1, y1, x2, y2})
        if (!(std::fabs(v) <= limit)) return false;
    const NRECT bounds(0, 0, image->width, image->height);
    bool swapped = false, xMajor = true;
    if (!ClipLine(x1, y1, x2, y2, &bounds, &swapped, &xMajor)) return false;
    size = std::clamp(size, 1, 3);
    opacity = std::clamp(opacity, 0, 255);
    const double ddx = x2 - x1, ddy = y2 - y1;
    double m = std::sqrt(ddx * ddx + ddy * ddy);
    // A zero-length segment would divide by zero. With 0.1 both steps become 0, the end test holds
    // at once and exactly one block is painted.
    if (m == 0.0) m = 0.1;
    // A unit vector divided by five: from (0, 0) to (3, 4), m is 5 and the step is (0.12, 0.16),
    // which is 0.2 pixel long.
    const double sx = ddx / m / 5.0, sy = ddy / m / 5.0;
    double x = x1, y = y1;
    for (;;) {
        const int bx = static_cast<int>(x), by = static_cast<int>(y);
        for (int j = 0; j < size; ++j) {
            for (int i = 0; i < size; ++i) {
                const int px = bx + i, py = by + j;
                // Clipping bounds the line, not the block, which can reach size - 1 pixels past
                // the right or bottom edge.
                if (!tile_write::Inside(px, py, image->width, image->height)) continue;
                int a = opacity;
                if (mask != nullptr) {
                    const int mv = mask->PixelGet(px + maskX, py + maskY).c;
                    // Division by 255, rounded down, using shifts: 100 * 128 = 12800 gives (12800
                    // + 50 + 1) >> 8 = 50, and 255 * 255 gives 255.
                    a = (mv * opacity + ((mv * opacity + 1) >> 8) + 1) >> 8;
                }
                if (a == 0) continue;
                tile_write::SetDA(image, px, py, value, static_cast<unsigned char>(a));
            }
        }
        x += sx;
        y += sy;
        // Tested after painting, so even the shortest segment leaves a block. The step's sign
        // picks the comparison, as the walk may run either way along the major axis.
        const bool passed = xMajor ? (sx >= 0 ? x >= x2 : x <= x2) : (sy >= 0 ? y >= y2 : y <= y2);
        if (passed) break;
    }
    return true;
}

}  // namespace

bool DrawLineDot(CImageTile8* image, double x1, double y1, double x2, double y2, int size, TBpp8 value, int opacity,
                 const CImageTile8* mask, int maskX, int maskY) {
    return DrawLineDotT(image, x1, y1, x2, y2, size, value, opacity, mask, maskX, maskY);
}

bool DrawLineDot(CImageTile1* image, double x1, double y1, double x2, double y2, int size, TBpp1 value, int opacity,
                 const CImageTile8* mask, int maskX, int maskY) {
    return DrawLineDotT(image, x1, y1, x2, y2, size, value, opacity, mask, maskX, maskY);
}

void CDidudBrush::DrawDot(CDidudBrushParam& param, int index, bool& drawn) {
    if (type_ != btDot && type_ != btDotErase) return;
    param.ownRect = true;
    const CBrushStroke* stroke = param.stroke;
    double p = 1.0, length = 0.0;
    // The first end's pressure and length are discarded; param receives those of the second end.
    if (!stroke->GetInterpolateLinear(index, 0.0, &param.x1, &param.y1, &p, &length)) return;
    if (!stroke->GetInterpolateLinear(index + 1, 0.0, &param.x2, &param.y2, &param.pressureOut, &param.lengthOut))
        return;
    for (double v : {param.x1, param.y1, param.x2, param.y2}) {
        if (!(std::fabs(v) <= kMaxCoordinate)) {
            // Corners the rectangle cannot hold: report the stamp's own position instead.
            param.x1 = param.x2 = param.x;
            param.y1 = param.y2 = param.y;
            return;
        }
    }
    const int size = std::clamp(stroke->Info()->dotSize, 1, 3);
    const double ox = maskOffsetX_, oy = maskOffsetY_;
    if (bpp_ == 32 && t32_.strokeA != nullptr) {
        // The offsets move the line into strokeA's coordinates, which the mask shares, so the mask
        // offsets are 0.
        DrawLineDot(t32_.strokeA, param.x1 + ox, param.y1 + oy, param.x2 + ox, param.y2 + oy, size, TBpp8{255}, 255,
                    t32_.mask, 0, 0);
        drawn = true;
    } else if (bpp_ == 8 && t8_.strokeA != nullptr) {
        DrawLineDot(t8_.strokeA, param.x1 + ox, param.y1 + oy, param.x2 + ox, param.y2 + oy, size, TBpp8{255}, 255,
                    t8_.mask, 0, 0);
        drawn = true;
    } else if (bpp_ == 1 && t1_.layer != nullptr) {
        TBpp1 bit = CBrushInfo::Color1(param.info->color);
        if (eraseMode_ || type_ == btDotErase) bit = TBpp1{0};
        // Here the line stays in layer coordinates and the offsets apply only to mask reads. At
        // opacity 255 the coverage equals the mask value.
        DrawLineDot(t1_.layer, param.x1, param.y1, param.x2, param.y2, size, bit, 255, t1_.mask, maskOffsetX_,
                    maskOffsetY_);
        drawn = true;
    }
}

}  // namespace vuvo
