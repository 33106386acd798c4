// The primitives behind the painting bs_ functions: where each paints for the script mode (0 straight into
// the layer, 1 coverage into the stroke buffer) and the layer kind, through the selection mask, with
// protect-alpha and erasing.
#include <algorithm>
#include <cmath>

#include "brush/script/script_host.h"
#include "core/blit/blt_info.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/polygon/polygon_tile.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

// Sane and ProgCircle refuse coordinates past this. Two accepted values differ by at most 2.0e7,
// so the widths BoxOf computes fit easily in an int.
constexpr double kMaxCoord = 1.0e7;

// Casting an out-of-range double to int is undefined, so the value is limited to plus or minus
// 2^30 first. The negated test also sends NaN to the lower limit. The cast truncates toward zero:
// 3.7 gives 3 and -3.7 gives -3.
int ClampInt(double v) {
    if (!(v > -1073741824.0)) return -1073741824;
    if (!(v < 1073741824.0)) return 1073741824;
    return static_cast<int>(v);
}

// The comparison is negated so that NaN fails it, as infinity does. An empty list passes, so
// callers have to deal with emptiness themselves.
bool Sane(const std::vector<CVector2<double>>& pts) {
    for (const auto& p : pts)
        if (!(std::fabs(p.x) <= kMaxCoord && std::fabs(p.y) <= kMaxCoord)) return false;
    return true;
}

// Finds the pixel box around the points of all contours. With no points it returns a default
// NRECT, which ProgPolygons recognises through IsNull.
NRECT BoxOf(const std::vector<std::vector<CVector2<double>>>& lists) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const auto& l : lists)
        for (const auto& p : l) {
            // The first point seeds both ends of the range; starting from the zeros above would
            // pull the origin into every box.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    if (!any) return NRECT();
    const int ix = ClampInt(x0), iy = ClampInt(y0);
    // The +1 counts the last pixel: x from 1.5 to 4.2 gives left 1 and width 4 - 1 + 1 = 4, pixels
    // 1 to 4. The margin added next also absorbs the truncation of negative coordinates toward
    // zero.
    NRECT r(ix, iy, ClampInt(x1) - ix + 1, ClampInt(y1) - iy + 1);
    r.Extend(2, 2);
    return r;
}

// Blits from an 8-bit source such as the mask or the coverage image. Only the size of r is used;
// positions come in separately because source and destination may differ by the mask offset.
template <class T>
void BltOp(T* dst, int dx, int dy, CImageTile8* src, int sx, int sy, const NRECT& r, TBltType op, uint8_t opacity,
           typename T::PixelType colour = {}) {
    CBltInfo<typename T::PixelType> b;
    b.operation = op;
    b.opacity = opacity;
    b.color = colour;
    BltTT(&b, dst, dx, dy, src, sx, sy, r.w, r.h);
}

}  // namespace

// Shapes expect to find the scratch images empty. PaintShape and ProgCircle keep to this by
// clearing a scratch image right after blitting it.
void CBrushScriptHost::EmptyWork32() { work32_.Clear(); }
void CBrushScriptHost::EmptyWork8() { work8_.Clear(); }
void CBrushScriptHost::EmptyWork1() { work1_.Clear(); }

// Records painted pixels twice: stampRect covers the current stamp and is reset by DrawProgram,
// while scriptDirty_ gathers areas that TakeBackStroke restores. A primitive that painted without
// calling this could leave pixels behind when a stroke is taken back.
void CBrushScriptHost::AddLuaRect(const NRECT& rect) {
    if (rect.IsNull()) return;
    stampRect.Add(&rect);
    engine_.scriptDirty_.Add(&rect);
}

// One shape, painted by `fill(image, colour, opacity)` into whichever image the mode and layer call for.
template <class Fill32, class Fill8, class Fill1>
static void PaintShape(CDidudBrush& e, int mode, CImageTile32& work32, CImageTile8& work8, CImageTile1& work1,
                       const NRECT& r, TBpp32 colour, uint8_t a, Fill32 fill32, Fill8 fill8, Fill1 fill1,
                       int layer32, int layer8);

// One unusable point drops the whole polygon, with nothing painted and nothing recorded. The three
// lambdas differ only in pixel type; PaintShape calls one of them, with the target, colour and
// opacity it picked.
void CBrushScriptHost::ProgPolygon(std::vector<CVector2<double>>& points, TBpp32 colour, uint8_t a) {
    if (points.empty() || !Sane(points)) return;
    std::vector<std::vector<CVector2<double>>> one{points};
    const NRECT r = BoxOf(one);
    CPolygonInfo info;
    info.antiAliased = info.fourSubRows = antialias;
    auto f32 = [&](CImageTile32* img, TBpp32 c, uint8_t o) {
        // The filler takes a pointer to the settings, so it gets its own copy and the captured
        // info stays as set above.
        CPolygonInfo i = info;
        FillPolygonNZ_(img, points, c, o, &i);
    };
    auto f8 = [&](CImageTile8* img, TBpp8 c, uint8_t o) {
        CPolygonInfo i = info;
        FillPolygonNZ_(img, points, c, o, &i);
    };
    auto f1 = [&](CImageTile1* img, TBpp1 c, uint8_t o) {
        CPolygonInfo i = info;
        FillPolygonNZ_(img, points, c, o, &i);
    };
    PaintShape(engine_, Mode(), work32_, work8_, work1_, r, colour, a, f32, f8, f1, 2, 1);
    AddLuaRect(r);
}

// All contours are checked before any is painted, so a bad one cannot leave half a shape. They go
// to the filler together in one call and share one box.
void CBrushScriptHost::ProgPolygons(std::vector<std::vector<CVector2<double>>>& contours, TBpp32 colour, uint8_t a) {
    for (const auto& c : contours)
        if (!Sane(c)) return;
    const NRECT r = BoxOf(contours);
    // An empty list, or one holding only empty contours, ends here.
    if (r.IsNull()) return;
    CPolygonInfo info;
    info.antiAliased = info.fourSubRows = antialias;
    auto f32 = [&](CImageTile32* img, TBpp32 c, uint8_t o) {
        CPolygonInfo i = info;
        FillPolygon_(img, contours, c, o, &i);
    };
    auto f8 = [&](CImageTile8* img, TBpp8 c, uint8_t o) {
        CPolygonInfo i = info;
        FillPolygon_(img, contours, c, o, &i);
    };
    auto f1 = [&](CImageTile1* img, TBpp1 c, uint8_t o) {
        CPolygonInfo i = info;
        FillPolygon_(img, contours, c, o, &i);
    };
    PaintShape(engine_, Mode(), work32_, work8_, work1_, r, colour, a, f32, f8, f1, 2, 1);
    AddLuaRect(r);
}

void CBrushScriptHost::ProgRect(int x, int y, int w, int h, TBpp32 colour, uint8_t a) {
    x = std::clamp(x, -(1 << 30), 1 << 30);
    y = std::clamp(y, -(1 << 30), 1 << 30);
    // A negative size becomes 0 instead of mirroring the rectangle, and a zero size skips the
    // painting below.
    w = std::clamp(w, 0, 1 << 30);
    h = std::clamp(h, 0, 1 << 30);
    const NRECT r(x, y, w, h);
    auto f32 = [&](CImageTile32* img, TBpp32 c, uint8_t o) {
        CFillInfo<TBpp32> fi{2, o, c};
        img->Fill(&fi, x, y, w, h);
    };
    auto f8 = [&](CImageTile8* img, TBpp8 c, uint8_t o) {
        CFillInfo<TBpp8> fi{2, o, c};
        img->Fill(&fi, x, y, w, h);
    };
    auto f1 = [&](CImageTile1* img, TBpp1 c, uint8_t) {
        // A one-bit pixel cannot hold partial coverage, so the opacity argument is left unnamed
        // and the fill runs at 255.
        CFillInfo<TBpp1> fi{0, 255, c};
        img->Fill(&fi, x, y, w, h);
    };
    if (w > 0 && h > 0) PaintShape(engine_, Mode(), work32_, work8_, work1_, r, colour, a, f32, f8, f1, 2, 1);
    AddLuaRect(r);
}

// The layer and the scratch images share the coordinates of r, while the mask and stroke buffer
// are shifted by the host's offset: with offsetX 100, layer column 5 is mask column 105. Mixing
// the two systems would shift the selection. A shape that needs masking, erasing or alpha
// protection is built in a scratch image and then blitted; otherwise it is filled straight into
// the layer.
template <class Fill32, class Fill8, class Fill1>
static void PaintShape(CDidudBrush& e, int mode, CImageTile32& work32, CImageTile8& work8, CImageTile1& work1,
                       const NRECT& r, TBpp32 colour, uint8_t a, Fill32 fill32, Fill8 fill8, Fill1 fill1, int,
                       int) {
    CBrushScriptHost& host = e.ScriptHost();
    const int ox = host.offsetX, oy = host.offsetY;
    // One-bit layers are handled before the mode is looked at, so for them mode 1 makes no
    // difference here.
    if (e.Bpp() == 1) {
        CImageTile1* layer = host.Layer1();
        if (layer == nullptr) return;
        CImageTile8* mask = host.Mask();
        const bool erase = e.EraseMode();
        const uint8_t bit = erase ? 0 : CBrushInfo::Color1(colour).c;
        // RebuildWork sizes work1 only when a mask or erasing was set at load time, so the width
        // is tested before use.
        if ((mask != nullptr || erase) && work1.width > 0) {
            fill1(&work1, TBpp1{1}, a);
            if (mask != nullptr) {
                CBltInfo<TBpp1> b;
                // The scratch shape is cut down to the selection before it touches the layer.
                b.operation = kBltSubInverse;
                BltTT(&b, &work1, r.x, r.y, mask, r.x + ox, r.y + oy, r.w, r.h);
            }
            CBltInfo<TBpp1> b;
            // The scratch image holds the shape as set bits whatever the colour, so the colour is
            // applied here: bit 1 is OR-ed in, bit 0 takes bits away. Painting with a colour that
            // maps to 0 therefore works like erasing.
            b.operation = bit != 0 ? kBltOr : kBltSub;
            BltTT(&b, layer, r.x, r.y, &work1, r.x, r.y, r.w, r.h);
            // Left uncleared, this shape would be blitted again with the next one whose box
            // overlaps it.
            work1.Clear();
        } else {
            fill1(layer, TBpp1{bit}, a);
        }
        return;
    }
    CImageTile8* mask = host.Mask();
    if (mode == 1) {
        CImageTile8* stroke = host.StrokeBuffer();
        if (stroke == nullptr || work8.width == 0) return;
        // The stroke buffer holds coverage only, so the colour is ignored and the value 255 is
        // laid down at opacity a.
        fill8(&work8, TBpp8{255}, a);
        if (mask != nullptr) BltOp(&work8, r.x, r.y, mask, r.x + ox, r.y + oy, r, kBltSubInverse, 255);
        // Taking the maximum stops overlapping shapes of a stroke from building up: where the
        // buffer holds 180, new coverage of 100 changes nothing and 200 raises it to 200.
        BltOp(stroke, r.x + ox, r.y + oy, &work8, r.x, r.y, r, kBltMaximum, 255);
        work8.Clear();
        return;
    }
    if (e.Bpp() == 32) {
        CImageTile32* layer = host.Layer32();
        if (layer == nullptr) return;
        const bool erase = e.EraseMode(), protect = host.ProtectAlpha();
        if ((mask != nullptr || erase || protect) && work32.width > 0) {
            fill32(&work32, colour, a);
            if (mask != nullptr) {
                CBltInfo<TBpp32> b;
                b.operation = kBltEraseInverse;
                BltTT(&b, &work32, r.x, r.y, mask, r.x + ox, r.y + oy, r.w, r.h);
            }
            CBltInfo<TBpp32> b;
            // Erasing takes precedence over protect-alpha when both are set. The colour and
            // opacity are already in the scratch pixels from the fill above.
            b.operation = erase ? kBltErase : protect ? kBltNormal : kBltNormalDA;
            BltTT(&b, layer, r.x, r.y, &work32, r.x, r.y, r.w, r.h);
            work32.Clear();
        } else {
            fill32(layer, colour, a);
        }
    } else if (e.Bpp() == 8) {
        CImageTile8* layer = host.Layer8();
        if (layer == nullptr) return;
        const bool erase = e.EraseMode();
        const TBpp8 v = CBrushInfo::Color8(colour);
        if ((mask != nullptr || erase) && work8.width > 0) {
            // Unlike the 32-bit path, the scratch image gets full coverage here. The opacity a and
            // the value v come in once, at the final blit; using a here too would apply it twice.
            fill8(&work8, TBpp8{255}, 255);
            if (mask != nullptr) BltOp(&work8, r.x, r.y, mask, r.x + ox, r.y + oy, r, kBltSubInverse, 255);
            BltOp(layer, r.x, r.y, &work8, r.x, r.y, r, erase ? kBltSub : kBltPaint, a, v);
            work8.Clear();
        } else {
            fill8(layer, v, a);
        }
    }
}

// The circle fillers take the mask themselves, so this does not go through PaintShape and needs a
// scratch image only for erasing. A NaN or infinite centre or radius is refused before anything is
// painted or recorded.
void CBrushScriptHost::ProgCircle(double x, double y, double r, TBpp32 colour, uint8_t a, bool solid,
                                  double hardness) {
    if (!(std::fabs(x) <= kMaxCoord && std::fabs(y) <= kMaxCoord && std::isfinite(r))) return;
    const double rr = std::clamp(r, -4000.0, 4000.0);
    // One pixel of margin is kept around the circle: x = 10 and r = 3 give left 6 and width 8,
    // columns 6 to 13.
    const NRECT box(ClampInt(x - rr - 1.0), ClampInt(y - rr - 1.0), ClampInt(2.0 * rr + 2.0), ClampInt(2.0 * rr + 2.0));
    const int ox = offsetX, oy = offsetY;
    // Circles with a radius under 5 get the higher sample setting.
    const int samples = r < 5.0 ? 5 : 4;
    const bool fade = !solid;
    // A NaN or infinite hardness from the script falls back to 1.0 instead of reaching the filler.
    const double power = std::isfinite(hardness) ? hardness : 1.0;
    CDidudBrush& e = engine_;
    CImageTile8* mask = Mask();
    if (e.Bpp() == 1) {
        CImageTile1* layer = Layer1();
        if (layer != nullptr) {
            CCircleInfo<TBpp1> ci;
            ci.color = TBpp1{static_cast<uint8_t>(e.EraseMode() ? 0 : CBrushInfo::Color1(colour).c)};
            ci.opacity = 255;
            // On a one-bit layer the script's antialias setting and opacity are not consulted;
            // both are fixed here.
            ci.antialias = true;
            ci.samples = samples;
            // FillCircle1Fast takes no mask, so it serves only unmasked circles, and of those only
            // the ones with a radius above 10.
            if (r > 10.0 && mask == nullptr)
                FillCircle1Fast(layer, x, y, r, &ci);
            else
                FillCircle1(layer, mask, ox, oy, x, y, r, &ci);
        }
    } else if (Mode() == 1) {
        CImageTile8* stroke = StrokeBuffer();
        if (stroke != nullptr) {
            CCircleInfo<TBpp8> ci;
            ci.color = TBpp8{255};
            ci.opacity = a;
            // Plays the part of kBltMaximum in PaintShape: overlapping circles keep the stronger
            // coverage instead of adding up.
            ci.maximum = true;
            ci.antialias = antialias;
            ci.samples = samples;
            ci.fade = fade;
            ci.fadePower = power;
            // The centre is moved into stroke buffer coordinates, which the mask shares, so the
            // mask offsets are 0. In the layer calls below the centre stays put and the offsets
            // are passed instead.
            FillCircleAA8(stroke, mask, 0, 0, x + ox, y + oy, r, &ci);
        }
    } else if (e.Bpp() == 32) {
        CImageTile32* layer = Layer32();
        if (layer != nullptr) {
            CCircleInfo<TBpp32> ci;
            ci.color = colour;
            ci.opacity = a;
            ci.antialias = antialias;
            ci.samples = samples;
            ci.fade = fade;
            ci.fadePower = power;
            if (e.EraseMode() && work32_.width > 0) {
                // The circle, already limited by the mask, goes into the scratch image, and the
                // blit then takes it out of the layer within box.
                FillCircleAA32(&work32_, mask, ox, oy, x, y, r, &ci);
                CBltInfo<TBpp32> b;
                b.operation = kBltErase;
                BltTT(&b, layer, box.x, box.y, &work32_, box.x, box.y, box.w, box.h);
                work32_.Clear();
            } else {
                ci.compose = !ProtectAlpha();
                FillCircleAA32(layer, mask, ox, oy, x, y, r, &ci);
            }
        }
    } else if (e.Bpp() == 8) {
        CImageTile8* layer = Layer8();
        if (layer != nullptr) {
            CCircleInfo<TBpp8> ci;
            ci.color = CBrushInfo::Color8(colour);
            ci.opacity = a;
            ci.antialias = antialias;
            ci.samples = samples;
            ci.fade = fade;
            ci.fadePower = power;
            if (e.EraseMode() && work8_.width > 0) {
                FillCircleAA8(&work8_, mask, ox, oy, x, y, r, &ci);
                BltOp(layer, box.x, box.y, &work8_, box.x, box.y, box, kBltSub, 255);
                work8_.Clear();
            } else {
                FillCircleAA8(layer, mask, ox, oy, x, y, r, &ci);
            }
        }
    }
    AddLuaRect(box);
}

// The colour parts wrap at 256, so 256 becomes 0. Alpha is scaled by the selection: a = 128 under
// a mask value of 128 gives 128 * 128 / 255 = 64.
void CBrushScriptHost::ProgPixelSet(int x, int y, int r, int g, int b, int a) {
    const NRECT box(x, y, 1, 1);
    CDidudBrush& e = engine_;
    const TBpp32 colour = MakeBpp32(255, r & 255, g & 255, b & 255);
    CImageTile8* mask = Mask();
    // The sums are made in 64 bits because x and y may lie near the limits of int, where adding
    // the offset would overflow.
    const int64_t mx = int64_t{x} + offsetX, my = int64_t{y} + offsetY;
    const bool inInt = mx >= INT32_MIN && mx <= INT32_MAX && my >= INT32_MIN && my <= INT32_MAX;
    // Without a mask the pixel counts as fully selected; a position that does not fit an int
    // counts as unselected.
    const int m = mask == nullptr ? 255 : inInt ? mask->PixelGet(static_cast<int>(mx), static_cast<int>(my)).c : 0;
    const int64_t scaled = int64_t{a} * m / 255;
    if (e.Bpp() == 1) {
        CImageTile1* layer = Layer1();
        // A one-bit pixel is either set or not, so the mask decides at half strength, 128, and a
        // plays no part.
        if (layer != nullptr && (mask == nullptr || m >= 128)) {
            CFillInfo<TBpp1> fi{0, 255, TBpp1{static_cast<uint8_t>(e.EraseMode() ? 0 : CBrushInfo::Color1(colour).c)}};
            layer->Fill(&fi, x, y, 1, 1);
        }
    } else if (scaled > 0) {
        const auto a8 = static_cast<uint8_t>(scaled & 255);
        if (Mode() == 1) {
            CImageTile8* stroke = StrokeBuffer();
            // Follows the maximum rule of PaintShape: the pixel is written only where the buffer
            // holds less than the new coverage.
            if (stroke != nullptr && inInt && stroke->PixelGet(static_cast<int>(mx), static_cast<int>(my)).c < scaled) {
                CFillInfo<TBpp8> fi{0, 255, TBpp8{a8}};
                stroke->Fill(&fi, static_cast<int>(mx), static_cast<int>(my), 1, 1);
            }
        } else if (e.Bpp() == 32 && Layer32() != nullptr) {
            CFillInfo<TBpp32> fi{e.EraseMode() ? 0 : ProtectAlpha() ? 1 : 2, a8,
                                 e.EraseMode() ? TBpp32{0} : colour};
            Layer32()->Fill(&fi, x, y, 1, 1);
        } else if (e.Bpp() == 8 && Layer8() != nullptr) {
            CFillInfo<TBpp8> fi{e.EraseMode() ? 0 : 1, a8, e.EraseMode() ? TBpp8{0} : CBrushInfo::Color8(colour)};
            Layer8()->Fill(&fi, x, y, 1, 1);
        }
    }
    AddLuaRect(box);
}

// Reads the layer itself, so coverage still waiting in the stroke buffer does not show. Outside
// the layer the answer depends on its kind: transparent zero for 32 bits, opaque white for 8 and 1
// bit. With no layer it is zero.
TBpp32 CBrushScriptHost::ProgPixelGet(int x, int y) const {
    const bool outside = x < 0 || y < 0;
    if (engine_.Bpp() == 32 && engine_.t32_.layer != nullptr) {
        const CImageTile32* l = engine_.t32_.layer;
        return outside || x >= l->width || y >= l->height ? TBpp32{0} : l->PixelGet(x, y);
    }
    if (engine_.Bpp() == 8 && engine_.t8_.layer != nullptr) {
        const CImageTile8* l = engine_.t8_.layer;
        if (outside || x >= l->width || y >= l->height) return TBpp32{0xFFFFFFFFu};
        // An 8-bit layer stores the amount of ink, so it is inverted into a grey: 255 reads as
        // black, and 55 gives 200, or 0xFFC8C8C8.
        const uint32_t g = 255u - l->PixelGet(x, y).c;
        return TBpp32{0xFF000000u | g * 0x010101u};
    }
    if (engine_.Bpp() == 1 && engine_.t1_.layer != nullptr) {
        const CImageTile1* l = engine_.t1_.layer;
        if (outside || x >= l->width || y >= l->height) return TBpp32{0xFFFFFFFFu};
        return (l->PixelGet(x, y).c & 1) != 0 ? TBpp32{0xFF000000u} : TBpp32{0xFFFFFFFFu};
    }
    return TBpp32{0};
}

// For 8-bit layers the stored value is itself the alpha: a pixel of 55 reports 55 here, while
// ProgPixelGet shows it as grey 200. Outside the layer the result is 0 for each kind.
int CBrushScriptHost::ProgPixelGetAlpha(int x, int y) const {
    if (x < 0 || y < 0) return 0;
    if (engine_.Bpp() == 32 && engine_.t32_.layer != nullptr) {
        const CImageTile32* l = engine_.t32_.layer;
        return x >= l->width || y >= l->height ? 0 : l->PixelGet(x, y).A();
    }
    if (engine_.Bpp() == 8 && engine_.t8_.layer != nullptr) {
        const CImageTile8* l = engine_.t8_.layer;
        return x >= l->width || y >= l->height ? 0 : l->PixelGet(x, y).c;
    }
    if (engine_.Bpp() == 1 && engine_.t1_.layer != nullptr) {
        const CImageTile1* l = engine_.t1_.layer;
        return x >= l->width || y >= l->height ? 0 : ((l->PixelGet(x, y).c & 1) != 0 ? 255 : 0);
    }
    return 0;
}

}  // namespace vuvo
