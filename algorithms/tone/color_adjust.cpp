/*
 * Recolours 32-bit pixels one at a time. Factories such as HsvAdjust turn the settings into a
 * function from old to new colour, MakeAdjust wraps it with its mask and transparency rules, and
 * ApplyPlain or ApplyTiled runs the result over one image or over the tiles of a frame. Line
 * extraction and the channel mixer skip CAdjust and work on the tile walk directly, because they
 * change alpha as well. No pixel depends on its neighbours, so tile rows can be worked on in any
 * order.
 */
#include "algorithms/tone/color_adjust.h"

#include <cmath>

#include "algorithms/tile_walk.h"
#include "core/pixel/blend.h"
#include "core/pixel/color_space.h"

namespace vuvo {

namespace {

// How a masked pixel takes the adjusted colour.
enum class TMaskRule { kCoverage, kLinear };

// An adjustment: Adjust(p) gives the new colour (alpha kept); plainSkipsClear says whether the plain form
// leaves transparent pixels alone. Equal neighbours reuse the previous result.
template <class Fn>
struct CAdjust {
    Fn fn;
    TMaskRule rule;
    bool plainSkipsClear;
    // Needed besides lastIn, which starts as 0: without it a first pixel of 0 would count as
    // already adjusted and get lastOut's initial 0.
    bool cached = false;
    TBpp32 lastIn{0}, lastOut{0};

    // The cache holds one pair, which pays off in runs of equal colour. It also means that fn must
    // depend on p alone, and that an adjuster must not be shared between threads.
    TBpp32 Adjust(TBpp32 p) {
        if (cached && p == lastIn) return lastOut;
        lastIn = p;
        lastOut = fn(p);
        cached = true;
        return lastOut;
    }
    void Plain(TBpp32& p) {
        if (plainSkipsClear && p.A() == 0) return;
        p = Adjust(p);
    }
    void Masked(TBpp32& p, int m) {
        // Holds whatever plainSkipsClear says, so a filter that recolours transparent pixels in
        // its plain form still leaves them alone under a mask.
        if (p.A() == 0) return;
        const TBpp32 n = Adjust(p);
        // The two rules part on translucent pixels. At m 255 a pixel of alpha 128 moves only about
        // half way to n under kCoverage, since n's own alpha weighs in, but becomes n entirely
        // under kLinear.
        if (rule == TMaskRule::kCoverage) {
            PixelSet(&p, &n, static_cast<unsigned char>(m));
            return;
        }
        if (m == 255) {
            p = n;
            return;
        }
        // Alpha is taken from p unmixed, so only the colour channels move.
        p = MakeBpp32(p.A(), BlendMix(n.R(), p.R(), m), BlendMix(n.G(), p.G(), m), BlendMix(n.B(), p.B(), m));
    }
};

template <class Fn>
CAdjust<Fn> MakeAdjust(Fn fn, TMaskRule rule, bool plainSkipsClear) {
    return CAdjust<Fn>{fn, rule, plainSkipsClear};
}

// The adjuster comes by value, so its cache lives for this one call and the caller's copy stays as
// it was.
template <class A>
void ApplyPlain(CImage32* image, A adjust) {
    for (int y = 0; y < image->height; ++y) {
        TBpp32* p = image->PixelAddressNC(0, y);
        for (int x = 0; x < image->width; ++x) adjust.Plain(p[x]);
    }
}

template <class A>
void ApplyPlain(CImage32* image, const CImage8* mask, A adjust) {
    for (int y = 0; y < image->height; ++y) {
        TBpp32* p = image->PixelAddressNC(0, y);
        for (int x = 0; x < image->width; ++x) {
            // The mask is read at the image's own coordinates, so it has to cover the full width
            // and height of the image.
            const int m = mask->PixelGet(x, y).c;
            if (m != 0) adjust.Masked(p[x], m);
        }
    }
}

// The tiled form: tiles with content, fetched (made) with TileAlloc; each band has its own adjuster.
template <class A>
void ApplyTiled(const CFilterInfo* info, CImageTile32* image, const A& prototype) {
    filter_detail::WalkTiles(
        info, image->TilesX(), image->TilesY(),
        [&](int column, int row) { return image->CellHasContent(column, row); },
        [&](int column, int row) {
            CImage32* tile = image->TileAlloc(column, row);
            if (tile == nullptr) return;
            // Copied for each tile because Adjust writes to its cache and visits may run on
            // several workers at once; the shared prototype is only read.
            A adjust = prototype;
            if (info->mask == nullptr) {
                // Without a mask the whole tile is recoloured, over its own width and height; the
                // masked path below stops at the image's edge.
                ApplyPlain(tile, adjust);
                return;
            }
            filter_detail::ForMaskedPixels(info, *image, column, row,
                                           [&](TBpp32& p, int m, int, int) { adjust.Masked(p, m); });
        });
}

// ---- The adjustments --------------------------------------------------------------------------------

int ClampFactor(double f) {
    // Written as a negated comparison so that NaN also ends up as 0, along with negative factors.
    if (!(f > 0.0)) return 0;
    // Factors are kept in thousandths, so 1.5 becomes 1500. The cap of 2.0e9 stays below the
    // largest int, which makes the cast valid even for infinity.
    return static_cast<int>(std::min(f * 1000.0, 2.0e9));
}

auto HsvAdjust(double hue, double saturation, double value) {
    // The shift in tenths of a degree, brought into 0 .. 3599 for any hue.
    int shift = 0;
    // An infinite or NaN hue leaves the shift at 0, so saturation and value still apply.
    if (std::isfinite(hue)) {
        // Reducing by 360 before scaling keeps the number small enough for an int. A hue of -30
        // gives -300 here and 3300 after the correction below; 750 gives 300.
        const double tenths = std::trunc(std::fmod(hue, 360.0) * 10.0);
        shift = static_cast<int>(tenths);
        if (shift < 0) shift += 3600;
        if (shift >= 3600) shift -= 3600;
    }
    // 64-bit because the products below outgrow an int: a saturation of 1000 times the capped
    // factor is 2e12.
    const int64_t satK = ClampFactor(saturation), valK = ClampFactor(value);
    return [=](TBpp32 p) {
        int h, s, v;
        RGB2HSV_INT(p, &h, &s, &v);
        // A hue of -1 is a marker, not an angle, and goes on to HSV2RGB_INT unshifted; adding the
        // shift would turn it into an ordinary hue.
        if (h != -1) {
            h += shift;
            if (h >= 3600) h -= 3600;
        }
        const int64_t ss = s * satK, vv = v * valK;
        // Saturation runs to 1000 and value to 255, and the limits are the largest products that
        // still divide down to those. With a factor of 1.5, a value of 100 gives 150000 and so
        // 150, while 200 gives 300000 and is held at 255. Testing before the cast keeps large
        // products from being cut off.
        const int s2 = ss > 1000999 ? 1000 : static_cast<int>(ss / 1000);
        const int v2 = vv > 255999 ? 255 : static_cast<int>(vv / 1000);
        TBpp32 out = p;
        HSV2RGB_INT(h, s2, v2, &out);
        return out;
    };
}

auto BalanceAdjust(const TColorBalance& cb) {
    // p is a copy, so ColorBalance can edit it in place and the adjuster still sees the old pixel
    // as its key.
    return [cb](TBpp32 p) {
        ColorBalance(p, cb);
        return p;
    };
}

TBpp32 Grey(TBpp32 p, int g) { return MakeBpp32(p.A(), g, g, g); }
auto MonoYAdjust() {
    return [](TBpp32 p) { return Grey(p, ARGB2Y(p)); };
}
auto MonoRGBAdjust() {
    // The division drops the remainder: 10, 11 and 11 give 10.
    return [](TBpp32 p) { return Grey(p, (p.R() + p.G() + p.B()) / 3); };
}

}  // namespace

void FilterHSV(const CFilterInfo* info, CImageTile32* image, double hue, double saturation, double value) {
    // The false lets the unmasked form recolour transparent pixels too; the balance and grey
    // filters pass true and leave them alone.
    ApplyTiled(info, image, MakeAdjust(HsvAdjust(hue, saturation, value), TMaskRule::kCoverage, false));
}
void FilterHSV(CImage32* image, double hue, double saturation, double value) {
    ApplyPlain(image, MakeAdjust(HsvAdjust(hue, saturation, value), TMaskRule::kCoverage, false));
}
void FilterHSV(CImage32* image, const CImage8* mask, double hue, double saturation, double value) {
    ApplyPlain(image, mask, MakeAdjust(HsvAdjust(hue, saturation, value), TMaskRule::kCoverage, false));
}

void ColorBalance(TBpp32& pixel, const TColorBalance& cb) {
    const int l = ARGB2L(pixel);
    if (l < 2 || l > 253) return;
    // The weight peaks at 128 for lightness 128 and falls evenly to both sides: 64 gives 64, 2
    // gives 2 and 253 gives 3. It is measured once, before the first push, so the pushes do not
    // alter each other's weight.
    const int w = 128 - std::abs(l - 128);
    const struct {
        int strength;
        uint32_t colour;
    } pushes[] = {{cb.red, 0xFFFF0000u},  {cb.yellow, 0xFFFFFF00u}, {cb.green, 0xFF00FF00u},
                  {cb.cyan, 0xFF00FFFFu}, {cb.blue, 0xFF0000FFu},   {cb.magenta, 0xFFFF00FFu}};
    // Each push works on the result of the one before, so the order of the table affects the
    // outcome when several strengths are set.
    for (const auto& push : pushes) {
        if (push.strength <= 0) continue;
        // The shift divides by 512, so at full weight the opacity is a quarter of the strength:
        // 100 * 128 >> 9 is 25, and at weight 64 it is 12. Strengths up to 1023 keep the result
        // within a byte.
        const auto o = static_cast<unsigned char>((static_cast<int64_t>(push.strength) * w) >> 9);
        const TBpp32 c{push.colour};
        switch (cb.mode) {
            case 0: PixelSet(&pixel, &c, o); break;
            case 1: PixelSetAdd(&pixel, &c, o); break;
            case 2: PixelSetSub(&pixel, &c, o); break;
            default: break;
        }
    }
}

void FilterBalance(const CFilterInfo* info, CImageTile32* image, TColorBalance cb) {
    ApplyTiled(info, image, MakeAdjust(BalanceAdjust(cb), TMaskRule::kCoverage, true));
}
void FilterBalance(CImage32* image, TColorBalance cb) {
    ApplyPlain(image, MakeAdjust(BalanceAdjust(cb), TMaskRule::kCoverage, true));
}
void FilterBalance(CImage32* image, const CImage8* mask, TColorBalance cb) {
    ApplyPlain(image, mask, MakeAdjust(BalanceAdjust(cb), TMaskRule::kCoverage, true));
}

void FilterMonoY(const CFilterInfo* info, CImageTile32* image) {
    // The linear rule lets a fully selected translucent pixel turn completely grey; coverage would
    // leave some of its colour behind.
    ApplyTiled(info, image, MakeAdjust(MonoYAdjust(), TMaskRule::kLinear, true));
}
void FilterMonoY(CImage32* image) { ApplyPlain(image, MakeAdjust(MonoYAdjust(), TMaskRule::kLinear, true)); }
void FilterMonoY(CImage32* image, const CImage8* mask) {
    ApplyPlain(image, mask, MakeAdjust(MonoYAdjust(), TMaskRule::kLinear, true));
}
void FilterMonoRGB(const CFilterInfo* info, CImageTile32* image) {
    ApplyTiled(info, image, MakeAdjust(MonoRGBAdjust(), TMaskRule::kLinear, true));
}
void FilterMonoRGB(CImage32* image) { ApplyPlain(image, MakeAdjust(MonoRGBAdjust(), TMaskRule::kLinear, true)); }
void FilterMonoRGB(CImage32* image, const CImage8* mask) {
    ApplyPlain(image, mask, MakeAdjust(MonoRGBAdjust(), TMaskRule::kLinear, true));
}

void FilterExtractingLines(const CFilterInfo* info, const TLevelTableInfo* level, CImageTile32* image) {
    unsigned char t[256];
    // One table serves all three channels, so the levels act on them alike before the luminance is
    // taken.
    MakeLevelTable(t, level);
    // The callback is cleared on a copy, which leaves the caller's frame untouched.
    CFilterInfo quiet = *info;
    quiet.callback = nullptr;
    filter_detail::WalkTiles(
        &quiet, image->TilesX(), image->TilesY(),
        [&](int column, int row) { return image->CellHasContent(column, row); },
        [&](int column, int row) {
            if (image->TileAlloc(column, row) == nullptr) return;
            auto extract = [&](TBpp32& p, int m) {
                // Pixels that are not fully opaque keep their colour and alpha. The mask acts as a
                // switch here, without partial effect: 127 leaves the pixel, 128 converts it.
                if (p.A() != 255 || m < 128) return;
                const TBpp32 mapped = MakeBpp32(255, t[p.R()], t[p.G()], t[p.B()]);
                // Dark colours give dense lines and light ones fade out: a luminance of 200 leaves
                // alpha 55, which is the pixel 0x37000000.
                p = TBpp32{static_cast<uint32_t>(255 - ARGB2Y(mapped)) << 24};
            };
            filter_detail::ForMaskedPixels(&quiet, *image, column, row,
                                           [&](TBpp32& p, int m, int, int) { extract(p, m); });
        });
}

namespace {

// own is the channel's old value, which an unlisted source number passes through. For red 90,
// green 120 and blue 30, source 10 gives 80 and source 11 gives 175.
int Source(TBpp32 p, int source, int own) {
    const int grey = (p.R() + p.G() + p.B()) / 3;
    switch (source) {
        case 0: return p.A();
        case 1: return p.R();
        case 2: return p.G();
        case 3: return p.B();
        case 4: return 255 - p.A();
        case 5: return 255 - p.R();
        case 6: return 255 - p.G();
        case 7: return 255 - p.B();
        case 8: return 0;
        case 9: return 255;
        case 10: return grey;
        case 11: return 255 - grey;
        default: return own;
    }
}

}  // namespace

void FilterARGB(const CFilterInfo* info, CImageTile32* image, int a, int r, int g, int b) {
    // With alpha taken from alpha or from zero, an empty pixel stays transparent, so empty cells
    // can be skipped. Other sources may make it visible: 4 and 9 both turn alpha 0 into 255.
    const bool lightsEmpty = a != 0 && a != 8;
    filter_detail::WalkTiles(
        info, image->TilesX(), image->TilesY(),
        [&](int column, int row) { return lightsEmpty || image->CellHasContent(column, row); },
        [&](int column, int row) {
            // Has to be read before TileAlloc, which makes the missing tile.
            const bool wasAbsent = image->Tile(column, row) == nullptr;
            if (image->TileAlloc(column, row) == nullptr) return;
            filter_detail::ForMaskedPixels(info, *image, column, row, [&](TBpp32& p, int m, int, int) {
                // All four channels are read from the old pixel before p is written, so sources
                // can be swapped: r 3 with b 1 exchanges red and blue.
                const TBpp32 n = MakeBpp32(Source(p, a, p.A()), Source(p, r, p.R()), Source(p, g, p.G()),
                                           Source(p, b, p.B()));
                if (m == 255) {
                    p = n;
                    return;
                }
                p = MakeBpp32(BlendMix(n.A(), p.A(), m), BlendMix(n.R(), p.R(), m), BlendMix(n.G(), p.G(), m),
                              BlendMix(n.B(), p.B(), m));
            });
            // Stored as by the tiled store: a cell that stays uniform needs no tile.
            if (wasAbsent) image->Optimize(column, row);
        });
}

}  // namespace vuvo
