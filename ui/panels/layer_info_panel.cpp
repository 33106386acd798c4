// The information panel of a bitmap layer in the object window: rows of 70 pixels with the binarization
// screen (1-bit), the density histogram and the halftone screen (8-bit) or the histograms (32-bit), and
// below them the layer scaled to the panel's width from the smallest mipmap level that is still at least
// that large.
#include <algorithm>
#include <cmath>
#include <string>

#include "algorithms/histogram/histogram.h"
#include "core/blit/blt_info.h"
#include "core/text/string_helpers.h"
#include "engine/layer/layer.h"
#include "engine/text/engine_strings.h"
#include "tiles/draw/line_draw.h"
#include "tiles/screen/dither.h"
#include "tiles/tile/tile_blit.h"
#include "tiles/transform/stretch.h"
#include "ui/panels/object_list_view.h"
#include "ui/panels/panel_draw.h"
#include "ui/panels/panel_text.h"

namespace vuvo {
namespace {

// Both the drawing and InfoRowAt divide the panel by this height, so a change moves the hit areas
// too. The literal text positions (73 is 70 + 3) and thumbnail tops (75 and 145) in
// UpdateViewBitmap are derived from it by hand and have to be changed with it.
constexpr int kInfoRowH = 70;
constexpr TBpp32 kInfoBlack{0xFF000000u};
constexpr TBpp32 kInfoWhite{0xFFFFFFFFu};
constexpr TBpp32 kInfoRed{0xFFFF0000u};

void InfoRowFrame(CImage32* view, int y0) {
    const int w1 = std::max(view->width - 1, 1);
    PanelFrame(view, 0, y0, w1, y0 + kInfoRowH - 1, kInfoBlack, 128);
}

// Two nested one-pixel frames make the hover border two pixels thick. The inner one starts at x 1,
// so its right edge is held at 2 or more even when the view is only a few pixels wide.
void InfoHoverFrame(CImage32* view, int y0) {
    const int w1 = std::max(view->width - 1, 1);
    const int w2 = view->width - 3 > 0 ? view->width - 2 : 2;
    PanelFrame(view, 0, y0, w1, y0 + kInfoRowH - 1, kInfoRed, 96);
    PanelFrame(view, 1, y0 + 1, w2, y0 + kInfoRowH - 2, kInfoRed, 96);
}

void InfoCentreMark(CImage32* view, int y0) {
    DrawLine(view, view->width / 2, y0, view->width / 2, y0 + 35, Bpp32(0xFF0000FFu), 32);
}

// The histogram work image stretched over a (W - 2) x 68 panel at (1, y0 + 1).
void InfoHistogramRow(CImage32* view, const CImage32& work, int y0) {
    // Two pixels are taken off both sides of the row so that the frame drawn at its border does
    // not cover histogram columns.
    CImage32 panel(std::max(view->width - 2, 1), kInfoRowH - 2);
    panel.BltStr(&work);
    view->Blt(1, y0 + 1, &panel);
}

// The layer's base image or reduced level, scaled to width x height.
bool InfoScaledThumb(const CDidudLayer& layer, int level, int width, CImage32* out32, CImage8* out8) {
    // The height follows the source's proportions and is cut to whole pixels: a 400 x 300 source
    // at width 200 gives 150. Very flat layers would come out as 0, hence the minimum of 1. A
    // missing level or an empty source returns false before the output is resized.
    if (layer.type == kLayer32) {
        const CImageTile32* src = level == 0 ? &layer.image32 : layer.mipmap32.Level(level);
        if (src == nullptr || src->width < 1) return false;
        const int h = static_cast<int>(double(width) / src->width * src->height);
        out32->Resize(width, std::max(h, 1));
        return Stretch32(out32, src, 0, 0, out32->width, out32->height, kStretchAverage, nullptr);
    }
    if (layer.type == kLayer8) {
        const CImageTile8* src = level == 0 ? &layer.image8 : layer.mipmap8.Level(level);
        if (src == nullptr || src->width < 1) return false;
        const int h = static_cast<int>(double(width) / src->width * src->height);
        out8->Resize(width, std::max(h, 1));
        return Stretch8(out8, src, 0, 0, out8->width, out8->height, kStretchAverage, nullptr);
    }
    // Only the base image of a 1-bit layer is really 1-bit. Its reduced levels are 8-bit, so level
    // 0 goes through Stretch1to8 and the others through Stretch8, and both fill out8.
    if (level == 0) {
        const CImageTile1& src = layer.image1;
        if (src.width < 1) return false;
        const int h = static_cast<int>(double(width) / src.width * src.height);
        out8->Resize(width, std::max(h, 1));
        // Averaging has nothing to average when a small layer is enlarged, so the nearest pixel is
        // taken there and the hard edges of the 1-bit image stay visible.
        const TStretchType type = width > src.width ? kStretchNearest : kStretchAverage;
        return Stretch1to8(out8, &src, 0, 0, out8->width, out8->height, type, nullptr);
    }
    const CImageTile8* src = layer.mipmap1.Level(level);
    if (src == nullptr || src->width < 1) return false;
    const int h = static_cast<int>(double(width) / src->width * src->height);
    out8->Resize(width, std::max(h, 1));
    return Stretch8(out8, src, 0, 0, out8->width, out8->height, kStretchAverage, nullptr);
}

std::u16string InfoNumber(int v) { return IntToStringN(v); }

}  // namespace

// Halves the layer until it fits into width x 1.5 width and returns the level just before that.
// For 1000 x 800 at width 200, k = 3 gives 125 x 100, the first that fits, so the result is level
// 2 (250 x 200). A layer that does not fit even at 1/128 gives -1.
int CDidudViewObject::InfoThumbLevel(int w, int h, int width) {
    for (int k = 1; k <= 7; ++k)
        if (std::ldexp(double(w), -k) <= width && std::ldexp(double(h), -k) <= static_cast<int>(1.5 * width))
            return k - 1;
    return -1;
}

int CDidudViewObject::InfoRowAt(int type, int x, int y, int width) {
    // Negative y has to be refused before the division, because -5 / 70 is 0 in C++ and would
    // count as the first row.
    if (x < 0 || x >= width || y < 0) return -1;
    // These counts must match the rows UpdateViewBitmap draws. For an 8-bit layer y = 75 is row 1,
    // while y = 145 divides to 2 and yields -1, as it lies on the thumbnail.
    const int rows = type == kLayer1 ? 1 : (type == kLayer8 || type == kLayer32) ? 2 : 0;
    const int r = y / kInfoRowH;
    return r < rows ? r : -1;
}

void CDidudViewObject::DrawHalftonePreview(CImage32* image, int x, int y, int w, int h, const CDidudLayer* layer) {
    // The ramp runs from (x, y) to (x + w, h), clamped beyond both ends.
    const double vx = w, vy = h - y;
    // A pixel's place on the ramp is its offset projected on the ramp's vector and divided by the
    // squared length. With y and h both 70, as UpdateViewBitmap passes them, the vector is (w, 0)
    // and the ramp is purely horizontal.
    const double len2 = vx * vx + vy * vy;
    const bool screened = layer != nullptr && layer->halftoneType != kHalftoneNone;
    for (int py = std::max(y, 0); py < std::min(y + h, image->height); ++py) {
        TBpp32* row = image->PixelAddressNC(0, py);
        for (int px = std::max(x, 0); px < std::min(x + w, image->width); ++px) {
            const double t = len2 > 0 ? std::clamp(((px - x) * vx + (py - y) * vy) / len2, 0.0, 1.0) : 0.0;
            // White at the start, black at the end. At t = 0.5, 127.5 rounds to 128, so v is 127
            // and the multiplication below spreads it to the grey 0x7F7F7F; the matching screen
            // density is 128.
            const int v = 255 - static_cast<int>(std::lround(t * 255));
            TBpp32 c = Bpp32(0xFF000000u | static_cast<uint32_t>(v * 0x010101));
            if (screened) {
                const int density = 255 - v;
                // The screen is sampled at view coordinates, not relative to (x, y), so the
                // pattern keeps its phase wherever the ramp is placed. Only the lowest bit of the
                // result decides between black and white.
                c = (layer->halftone.DitherPixel(px, py, density).c & 1) != 0 ? kInfoBlack : kInfoWhite;
            }
            row[px] = c;
        }
    }
}

// Draws the rows for the layer's type first, then the thumbnail five pixels below the last one. It
// does not clear the view, and a null layer or a type without bitmap data leaves it untouched.
void CDidudViewObject::UpdateViewBitmap(CDidudLayer* layer, const CDither* dither) {
    if (layer == nullptr) return;
    const int W = view.width;
    int thumbY = 0;
    if (layer->type == kLayer1) {
        CImage32 panel(std::max(W - 2, 1), kInfoRowH - 2);
        panel.Fill(kInfoWhite);
        std::u16string title = S(42);
        if (dither != nullptr && dither->Type() == kDitherHalftone)
            title += u" (" + InfoNumber(dither->Lines()) + u"L)";
        PanelText(&panel, title, 5, 5, 12, kInfoBlack);
        CImage32 strip(std::max(W - 10, 1), 40);
        strip.Fill(kInfoWhite);
        // Each column stands for one density, rising from 0 at the left: on a 200-pixel strip
        // column 100 tests 127. Without a dither the strip stays white.
        for (int y = 0; y < strip.height && dither != nullptr; ++y)
            for (int x = 0; x < strip.width; ++x)
                if (dither->Exists(x, y, static_cast<uint8_t>(static_cast<int>(double(x) / strip.width * 255))))
                    strip.PixelSet(x, y, kInfoBlack);
        PanelFrame(&strip, 0, 0, std::max(strip.width - 1, 1), std::max(strip.height - 1, 1), kInfoBlack, 128);
        panel.Blt(4, 24, &strip);
        view.Blt(0, 0, &panel);
        // The hover frame has to come after the copy of the panel, which covers the same row and
        // would overwrite it.
        if (hoverRow1 == 0) InfoHoverFrame(&view, 0);
        thumbY = 75;
    } else if (layer->type == kLayer8 || layer->type == kLayer32) {
        // One column per density value, 256 in all; InfoHistogramRow then stretches it to the
        // panel's width.
        CImage32 work(256, kInfoRowH);
        DrawHistogram(layer->histAll.data(), &work, 1.0, Bpp32(0xFFA0A0A0u), 0, 255);
        InfoHistogramRow(&view, work, 0);
        InfoCentreMark(&view, 0);
        InfoRowFrame(&view, 0);
        PanelText(&view, u"Histogram", 3, 3, 11, kInfoBlack);
        const int* hover = layer->type == kLayer8 ? &hoverRow8 : &hoverRow32;
        if (layer->type == kLayer8) {
            if (*hover == 0) InfoHoverFrame(&view, 0);
            DrawHalftonePreview(&view, 0, kInfoRowH, W, kInfoRowH, layer);
            std::u16string text = u"Halftone";
            // The screened cases leave the bracket open, and the line count below closes it, as in
            // "Halftone / Circle (60L)". Case 0 has no bracket and skips that step.
            switch (layer->halftoneType) {
                case 0: text += u" / None"; break;
                case 1: text += u" / Circle ("; break;
                case 2: text += u" / XLine ("; break;
                default: text += u" / YLine ("; break;
            }
            if (layer->halftoneType != 0) {
                text += InfoNumber(layer->halftoneLine) + u"L)";
                // A nearly opaque white band goes under the label, which would be hard to read on
                // the dots of the screen.
                view.Fill(0, kInfoRowH, W, 16, kInfoWhite, 220);
            }
            PanelText(&view, text, 3, 73, 11, kInfoBlack);
            InfoRowFrame(&view, kInfoRowH);
            if (*hover == 1) InfoHoverFrame(&view, kInfoRowH);
        } else {
            DrawHistogram(layer->histR.data(), layer->histG.data(), layer->histB.data(), &work, 1.0, 0, 255);
            InfoHistogramRow(&view, work, kInfoRowH);
            InfoCentreMark(&view, kInfoRowH);
            InfoRowFrame(&view, kInfoRowH);
            PanelText(&view, u"Histogram (RGB)", 3, 73, 11, kInfoWhite);
            if (*hover == 0) InfoHoverFrame(&view, 0);
            if (*hover == 1) InfoHoverFrame(&view, kInfoRowH);
        }
        thumbY = 145;
    } else {
        return;
    }
    // The thumbnail.
    const int bw = layer->type == kLayer32  ? layer->image32.width
                   : layer->type == kLayer8 ? layer->image8.width
                                            : layer->image1.width;
    const int bh = layer->type == kLayer32  ? layer->image32.height
                   : layer->type == kLayer8 ? layer->image8.height
                                            : layer->image1.height;
    int level = InfoThumbLevel(bw, bh, W);
    // A 1-bit layer too large for the deepest level tested is reduced straight from its base
    // image. Other types get no thumbnail in that case.
    if (level < 0 && layer->type == kLayer1) level = 0;
    if (level < 0 || W < 1) return;
    CImage32 scaled32;
    CImage8 scaled8;
    if (!InfoScaledThumb(*layer, level, W, &scaled32, &scaled8)) return;
    CBltInfo<TBpp32> info;
    info.operation = kBltNormal;
    if (layer->type == kLayer32) {
        // The checker goes down first, so it shows through wherever the layer is transparent.
        view.FillChecker(0, thumbY, scaled32.width, scaled32.height, Bpp32(0xFFF8F8F8u), Bpp32(0xFFE8E8E8u), 8, 0, 0);
        view.Blt(&info, 0, thumbY, &scaled32);
    } else {
        view.FillChecker(0, thumbY, scaled8.width, scaled8.height, Bpp32(0xFFF8F8F8u), Bpp32(0xFFE8E8E8u), 8, 0, 0);
        // The scaled 8-bit image holds no colour of its own, so it is painted in black here,
        // whatever colour the layer has in the document.
        info.color = kInfoBlack;
        BltPP(&info, &view, 0, thumbY, &scaled8, 0, 0, scaled8.width, scaled8.height);
    }
}

}  // namespace vuvo
