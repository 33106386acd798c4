// The pattern mixes: through the stroke's coverage, a repeating pattern anchored to the layer (every lookup
// wraps the layer pixel's own position plus the brush's pattern offset) is painted, erased or set into
// the layer. The pattern is the brush's first tip or the stamp tool's pattern image, as the stroke's
// start chose (a preview always draws the tip).
#include <algorithm>

#include "brush/composite/stroke_composite.h"
#include "brush/didud_brush.h"
#include "core/pixel/blend.h"
#include "core/pixel/blend_channel.h"

namespace vuvo {

namespace {


// A colour composited over opaque white.
TBpp32 OverWhite(TBpp32 p) {
    const int a = p.A();
    auto ch = [a](int v) { return Div255(v * a + 255 * (255 - a)); };
    return MakeBpp32(255, ch(p.R()), ch(p.G()), ch(p.B()));
}

// An unweighted mean, rounded down: pure red gives 85.
int Grey(TBpp32 p) { return (p.R() + p.G() + p.B()) / 3; }

// The usable first tip of a tip set, or null.
const CStrokeMaterial* FirstTip(const CStrokeMaterialMulti* tips) {
    const CStrokeMaterial* tip = tips != nullptr ? tips->SM() : nullptr;
    // Both pictures must have an area, because the mixes read either image or density depending on
    // the brush and the tip, and the lookups wrap around their size.
    if (tip == nullptr || tip->image.width <= 0 || tip->image.height <= 0 || tip->density.width <= 0 ||
        tip->density.height <= 0)
        return nullptr;
    return tip;
}

}  // namespace

bool CDidudBrush::PatternFromTip() const { return patternSource_ == TPatternSource::kTip || drawingPreview_; }

// Builds a pattern colour g for every covered pixel, then lets the coverage c decide how strongly
// it is erased from or mixed into the layer. When the tip is the source but none is usable, the
// layer stays untouched.
void CDidudBrush::PatternBlt32(const CBrushInfo* info, const CDidudBrushUpdateInfo& updateInfo, const NRECT& area) {
    const bool fromTip = PatternFromTip();
    const CStrokeMaterial* tip = fromTip ? FirstTip(tips_) : nullptr;
    if (fromTip && tip == nullptr) return;
    NRECT rect = area;
    rect.Clip(t32_.layer->width, t32_.layer->height);
    if (rect.w <= 0 || rect.h <= 0) return;
    // With this set, the brush colour is painted and the pattern supplies only its alpha;
    // otherwise the pattern's own colours are used.
    const bool foreColour = info->prop.value[0] == 1;
    // The black start colour shows when the pattern is an 8-bit or 1-bit image, as those set
    // nothing but alpha.
    const TBpp32 start = foreColour ? updateInfo.color : MakeBpp32(255, 0, 0, 0);
    const int px = info->patternX, py = info->patternY;
    std::vector<TBpp8> scratch;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const TBpp8* cov = CoverageRow(t32_.strokeA, rect.x, y, rect.w, maskOffsetX_, maskOffsetY_, scratch);
        // The row is addressed by layer x, while the coverage row starts at rect.x and is
        // addressed by i. A row that was obtained must be handed back with CachePop after its
        // pixels are written; a null row is skipped with nothing to return.
        TBpp32* out = t32_.layer->CachePush(rect.x, y, rect.w);
        if (out == nullptr) continue;
        for (int i = 0; i < rect.w; ++i) {
            const int c = cov[i].c;
            if (c == 0) continue;
            const int x = rect.x + i, lx = x + px, ly = y + py;
            TBpp32 g = start;
            auto setAlpha = [&g](int a) { g.c = (g.c & 0x00FFFFFFu) | static_cast<uint32_t>(a) << 24; };
            if (tip != nullptr) {
                if (foreColour)
                    setAlpha(tip->density.PixelGetLoop(lx, ly).c);
                else
                    g = tip->image.PixelGetLoop(lx, ly);
            } else {
                if (texture32_ != nullptr) {
                    const TBpp32 t = texture32_->PixelGetLoop(lx, ly);
                    // Dark parts of the pattern become opaque and light ones clear: black gives
                    // 255, white 0. Laying the pixel over white first makes a transparent one
                    // count as white, so it paints nothing.
                    if (foreColour)
                        setAlpha(255 - Grey(OverWhite(t)));
                    else
                        g = t;
                }
                // The sources are applied in turn, so if several are present the last one's alpha
                // stands.
                if (texture8_ != nullptr) setAlpha(texture8_->PixelGetLoop(lx, ly).c);
                if (texture1_ != nullptr) setAlpha(texture1_->PixelGetLoop(lx, ly).c ? 255 : 0);
            }
            TBpp32& d = out[x];
            if (eraseMode_) {
                // Pattern alpha times coverage, on a scale of 65025. Erasing lowers only the alpha
                // and keeps the colour bytes: 128 * 128 = 16384 takes off 64, so 200 becomes 136.
                // Below 255 the quotient would be 0, so the pixel is left alone.
                const int w = g.A() * c;
                if (w >= 255) {
                    const int a = std::max(0, d.A() - w / 255);
                    d.c = (d.c & 0x00FFFFFFu) | static_cast<uint32_t>(a) << 24;
                }
            } else if (protectAlpha_) {
                PixelSet(&d, &g, static_cast<unsigned char>(c));
            } else {
                PixelSetDA(&d, &g, static_cast<unsigned char>(c));
            }
        }
        t32_.layer->CachePop(out, rect.x, y, rect.w);
    }
}

// Same walk as the 32-bit mix, but the pattern becomes a single value d, where dark means high,
// and a translucent pattern pixel weakens the coverage instead of carrying an alpha of its own.
void CDidudBrush::PatternBlt8(const CBrushInfo* info, const NRECT& area) {
    const bool fromTip = PatternFromTip();
    const CStrokeMaterial* tip = fromTip ? FirstTip(tips_) : nullptr;
    if (fromTip && tip == nullptr) return;
    // The stamp tool without a pattern image has nothing to write.
    if (!fromTip && texture32_ == nullptr && texture8_ == nullptr && texture1_ == nullptr) return;
    NRECT rect = area;
    rect.Clip(t8_.layer->width, t8_.layer->height);
    if (rect.w <= 0 || rect.h <= 0) return;
    const int px = info->patternX, py = info->patternY;
    std::vector<TBpp8> scratch;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const TBpp8* cov = CoverageRow(t8_.strokeA, rect.x, y, rect.w, maskOffsetX_, maskOffsetY_, scratch);
        TBpp8* out = t8_.layer->CachePush(rect.x, y, rect.w);
        if (out == nullptr) continue;
        for (int i = 0; i < rect.w; ++i) {
            // Not const, since translucent pattern pixels lower it below: alpha 100 at coverage
            // 200 leaves 78.
            int c = cov[i].c;
            if (c == 0) continue;
            const int x = rect.x + i, lx = x + px, ly = y + py;
            int d = 0;
            if (tip != nullptr) {
                if (!tip->hasAlpha) {
                    d = tip->density.PixelGetLoop(lx, ly).c;
                } else {
                    const TBpp32 t = tip->image.PixelGetLoop(lx, ly);
                    d = 255 - Grey(t);
                    if (t.A() < 255) c = t.A() * c / 255;
                }
            } else {
                if (texture32_ != nullptr) {
                    const TBpp32 t = texture32_->PixelGetLoop(lx, ly);
                    // A fully transparent pattern pixel leaves the layer as it is, whereas an
                    // opaque white one goes on with d = 0.
                    if (t.A() == 0) continue;
                    if (t.A() == 255) {
                        d = 255 - Grey(t);
                    } else {
                        // Translucency acts twice here, in the value and in the coverage: black at
                        // alpha 128 over white is 127, so d = 128, and a full coverage of 255
                        // drops to 128.
                        d = 255 - Grey(OverWhite(t));
                        c = t.A() * c / 255;
                    }
                }
                if (texture8_ != nullptr) d = texture8_->PixelGetLoop(lx, ly).c;
                if (texture1_ != nullptr) d = texture1_->PixelGetLoop(lx, ly).c ? 255 : 0;
            }
            TBpp8& v = out[x];
            if (eraseMode_) {
                // Subtracts the product scaled back to 0..255 and stops at zero; a product under
                // 255 would subtract nothing.
                if (c * d >= 255) v.c = static_cast<uint8_t>(std::max(0, v.c - c * d / 255));
            } else {
                // Pixels with d = 0 are mixed in as well, so the light parts of the pattern are
                // set into the layer and not skipped.
                const TBpp8 s{static_cast<uint8_t>(d)};
                PixelSet(&v, &s, static_cast<unsigned char>(c));
            }
        }
        t8_.layer->CachePop(out, rect.x, y, rect.w);
    }
}

// The 1-bit mix has no partial strength, so the pattern is cut at half: p tells whether the
// pattern pixel is set, and transparent pixels are left out before that question is asked.
void CDidudBrush::PatternBlt1(const CBrushInfo* info, const NRECT& area) {
    const bool fromTip = PatternFromTip();
    const CStrokeMaterial* tip = fromTip ? FirstTip(tips_) : nullptr;
    if (fromTip && tip == nullptr) return;
    if (!fromTip && texture32_ == nullptr && texture8_ == nullptr && texture1_ == nullptr) return;
    NRECT rect = area;
    rect.Clip(t1_.layer->width, t1_.layer->height);
    if (rect.w <= 0 || rect.h <= 0) return;
    const int px = info->patternX, py = info->patternY;
    std::vector<TBpp8> scratch;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const TBpp8* cov = CoverageRow(t1_.strokeA, rect.x, y, rect.w, maskOffsetX_, maskOffsetY_, scratch);
        TBpp1* out = t1_.layer->CachePush(rect.x, y, rect.w);
        if (out == nullptr) continue;
        // Pixels are packed eight to a byte, lowest bit first, counted from the start of the layer
        // row: x = 13 is bit 5 of byte 1.
        auto* bytes = reinterpret_cast<uint8_t*>(out);
        for (int i = 0; i < rect.w; ++i) {
            const int c = cov[i].c;
            if (c == 0) continue;
            const int x = rect.x + i, lx = x + px, ly = y + py;
            bool p = false;
            if (tip != nullptr) {
                if (!tip->hasAlpha) {
                    p = tip->density.PixelGetLoop(lx, ly).c >= 128;
                } else {
                    const TBpp32 t = tip->image.PixelGetLoop(lx, ly);
                    if (t.A() < 128) continue;
                    // The same as a mean below 128, without a division: three channels of 127 sum
                    // to 381 and count as dark, three of 128 reach 384 and do not.
                    p = t.R() + t.G() + t.B() < 384;
                }
            } else {
                if (texture32_ != nullptr) {
                    const TBpp32 t = texture32_->PixelGetLoop(lx, ly);
                    if (t.A() < 128) continue;
                    p = t.R() + t.G() + t.B() < 384;
                }
                if (texture8_ != nullptr) p = texture8_->PixelGetLoop(lx, ly).c >= 128;
                if (texture1_ != nullptr) p = texture1_->PixelGetLoop(lx, ly).c != 0;
            }
            const uint8_t bit = static_cast<uint8_t>(1u << (x & 7));
            if (eraseMode_) {
                // Erasing needs at least half coverage and a set pattern pixel, while the painting
                // branches below act on any coverage above zero.
                if (p && c >= 128) bytes[x >> 3] = static_cast<uint8_t>(bytes[x >> 3] & ~bit);
            } else if (p) {
                bytes[x >> 3] = static_cast<uint8_t>(bytes[x >> 3] | bit);
            } else {
                // Light pattern pixels clear the bit, so painting replaces what lies under the
                // stroke with the pattern instead of only adding to it.
                bytes[x >> 3] = static_cast<uint8_t>(bytes[x >> 3] & ~bit);
            }
        }
        t1_.layer->CachePop(out, rect.x, y, rect.w);
    }
}

}  // namespace vuvo
