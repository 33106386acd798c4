// Stroke-buffer compositing: after the stamps of one call, the touched rectangle of the layer becomes its
// before-stroke copy with the whole stroke laid over it once, by brush type and layer depth. Also the blur
// brush's mix with its blurred copy and the stamp tool's clone mix.
#include <algorithm>
#include <cmath>

#include "algorithms/blur/gauss_blur.h"
#include "brush/composite/stroke_composite.h"
#include "brush/didud_brush.h"
#include "core/blit/blt_row.h"
#include "core/pixel/blend.h"
#include "core/pixel/blend_channel.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

// Wider or taller than this, a script stroke's dirty area is rebuilt cell by cell.
constexpr int kDirtySpan = 1000;

// Builds an 8-bit pass: source32 stays null, which keeps the rule of one source per pass. The pass
// that reads the colour buffer is put together by hand in UpdateBlt.
template <class P>
TStrokePass<P> Pass(CImageTile8* source, TBltType op, P color) {
    TStrokePass<P> pass;
    pass.source8 = source;
    pass.blt.operation = op;
    pass.blt.color = color;
    return pass;
}

}  // namespace

// The blur grows in a straight line from radius / 32 at value 0 to radius / 6 at value 100. Radius
// 96 with value 50 gives (16 - 3) * 0.5 + 3 = 9.5, and the margin becomes 30.5, cut to 30. At most
// one of paint and erase comes out true, and neither does in script mode 0.
void CDidudBrush::BltParam(const CBrushInfo* info, double radius, double* blur, int* margin, bool* paint,
                           bool* erase) const {
    const double v = std::clamp(info->prop.value[0], 0, 100);
    *blur = (radius / 6.0 - radius / 32.0) * v / 100.0 + radius / 32.0;
    *margin = static_cast<int>(3.0 * *blur + 2.0);
    const bool script = type_ == btProgram && scriptMode_ == 1;
    *paint = script && !eraseMode_;
    *erase = script && eraseMode_;
}

// Decides whether the script's dirty cells replace the single rectangle. Either side alone is
// enough and the test is strict: an area 1001 wide and 5 high goes cell by cell, one of 1000 by
// 1000 does not.
bool CDidudBrush::UseDirty(bool paint, bool erase) const {
    if (!paint && !erase) return false;
    NRECT r;
    scriptDirty_.GetRect(&r);
    return !r.IsNull() && (r.w > kDirtySpan || r.h > kDirtySpan);
}

// The branches test the type one after another, but at most one composites in a call: paint and
// erase exclude each other, and the air brush takes the single-buffer pass on density layers and
// the colour pass on colour layers. Types with no branch, such as the bitmap and finger brushes,
// get no rebuild here.
template <class P>
void CDidudBrush::UpdateBlt(const TStrokeTarget<P>& t, const CBrushInfo* info, const CDidudBrushUpdateInfo& updateInfo,
                            const NRECT& rect) {
    constexpr bool kColour = kPixelBits<P> == 32;
    if (!t.Bound()) return;
    // A waiting disc is drawn with its rebuild only by the single-buffer passes below.
    if (type_ != btPen && type_ != btErase) FlushDisc();
    // A size that is not a number passes through both std::max and std::min, because comparisons
    // with it are false; the std::isfinite test at the BltParam call then turns it into radius 0.
    const double radius = std::min(std::max(info->Size(updateInfo.width, 1.0), 0.0), 2.0 * kMaxRadius) * 0.5;
    double blur = 0.0;
    int margin = 0;
    bool paint = false, erase = false;
    BltParam(info, std::isfinite(radius) ? radius : 0.0, &blur, &margin, &paint, &erase);
    // Colour layers paint over or under their alpha; density layers add ink and take it away.
    TBltType op, eraseOp;
    P value, valueBG;
    if constexpr (kColour) {
        op = eraseMode_ ? kBltErase : protectAlpha_ ? kBltNormal : kBltNormalDA;
        eraseOp = kBltErase;
        value = updateInfo.color;
        valueBG = updateInfo.colorBG;
    } else {
        op = eraseMode_ ? kBltSub : kBltPaint;
        eraseOp = kBltSub;
        value = CBrushInfo::Color8(updateInfo.color);
        valueBG = CBrushInfo::Color8(updateInfo.colorBG);
    }
    TCoverageTable<P>* table = nullptr;
    if constexpr (kColour)
        table = &table32_;
    else
        table = &table8_;
    // The offsets turn layer coordinates into buffer coordinates: with offsets (5, -3), layer
    // pixel (10, 20) reads buffer pixel (15, 17).
    const int ox = maskOffsetX_, oy = maskOffsetY_;
    // The air brush paints through the colour buffer on colour layers, through the stroke buffer on others.
    const bool singleBuffer = type_ == btPen || type_ == btDot || paint || (!kColour && type_ == btAir);

    if (singleBuffer) {
        const TStrokePass<P> pass = Pass(t.strokeA, op, value);
        if (UseDirty(paint, erase)) {
            std::vector<NRECT> cells;
            // The cells of this call are still there, since Update empties scriptDirty_ only after
            // the compositing.
            scriptDirty_.GetRects(cells);
            for (const NRECT& cell : cells)
                CompositeStroke(t.layer, t.before, cell, ox, oy, &pass, 1, Shown(t.strokeA), table, rise_);
        } else if (TakeDisc(t.strokeA)) {
            // The waiting disc is not in the buffer yet, so this call has to draw it before
            // rebuilding its rows; a plain CompositeStroke would read the buffer without it.
            CompositeStrokeDisc(t.layer, t.before, rect, ox, oy, pass, Shown(t.strokeA), table, rise_, disc_);
        } else {
            CompositeStroke(t.layer, t.before, rect, ox, oy, &pass, 1, Shown(t.strokeA), table, rise_);
        }
    }
    if (type_ == btErase || type_ == btDotErase || erase) {
        // The eraser types use eraseOp whatever eraseMode_ says, so they erase with the mode off
        // as well.
        const TStrokePass<P> pass = Pass(t.strokeA, eraseOp, value);
        if (TakeDisc(t.strokeA))
            CompositeStrokeDisc(t.layer, t.before, rect, ox, oy, pass, Shown(t.strokeA), table, rise_, disc_);
        else
            CompositeStroke(t.layer, t.before, rect, ox, oy, &pass, 1, Shown(t.strokeA), table, rise_);
    }
    if (type_ == btEdge) {
        // Order matters: the second buffer's background colour goes over the first buffer's paint
        // colour. No coverage record is passed, because a record follows one 8-bit buffer only.
        const TStrokePass<P> passes[2] = {Pass(t.strokeA, op, value), Pass(t.strokeB, op, valueBG)};
        CompositeStroke(t.layer, t.before, rect, ox, oy, passes, 2);
    }
    if constexpr (kColour) {
        if (type_ == btWC || type_ == btAir) {
            TStrokePass<TBpp32> pass;
            // The colour buffer's pixels bring their own colours, so the request's colour is left
            // unset. A 32-bit source also rules out the coverage record.
            pass.source32 = t.color;
            pass.blt.operation = op;
            CompositeStroke(t.layer, t.before, rect, ox, oy, &pass, 1);
        }
        if (type_ == btStamp) {
            // BltStamp blends onto what the layer holds and skips uncovered pixels, so the
            // rectangle must first be put back to the copy. Without that, coverage from earlier
            // calls would be blended in again with every call.
            RestoreRect(t.layer, t.before, rect);
            BltStamp(t.layer, t.before, rect, t.strokeA, info->patternX, info->patternY, ox, oy);
        }
    }
    if (type_ == btBlur) Blur(t.layer, t.before, t.work, rect, blur, margin);
    if (type_ == btPattern) {
        RestoreRect(t.layer, t.before, rect);
        if constexpr (kColour)
            PatternBlt32(info, updateInfo, rect);
        else
            PatternBlt8(info, rect);
    }
}

// Update calls this template from another source file, where its body is not visible, so both
// depths are instantiated here.
template void CDidudBrush::UpdateBlt(const TStrokeTarget32&, const CBrushInfo*, const CDidudBrushUpdateInfo&,
                                     const NRECT&);
template void CDidudBrush::UpdateBlt(const TStrokeTarget8&, const CBrushInfo*, const CDidudBrushUpdateInfo&,
                                     const NRECT&);

// On 1-bit layers only the edge and pattern brushes are composited; for other types nothing
// happens here. Both branches restore the rectangle first, so the result depends on the copy and
// the whole stroke, not on earlier calls.
void CDidudBrush::UpdateBlt1(const CBrushInfo* info, const CDidudBrushUpdateInfo&, const NRECT& rect) {
    if (t1_.layer == nullptr || t1_.before == nullptr) return;
    const int ox = maskOffsetX_, oy = maskOffsetY_;
    if (type_ == btEdge) {
        RestoreRect(t1_.layer, t1_.before, rect);
        CBltInfo<TBpp1> blt;
        blt.operation = eraseMode_ ? kBltSub : kBltOr;
        if (t1_.strokeA != nullptr) BltTT(&blt, t1_.layer, rect.x, rect.y, t1_.strokeA, rect.x + ox, rect.y + oy, rect.w, rect.h);
        // The second buffer is taken away after the first is added, which leaves the first
        // buffer's area without the second's. In erase mode both are subtracted.
        blt.operation = kBltSub;
        if (t1_.strokeB != nullptr) BltTT(&blt, t1_.layer, rect.x, rect.y, t1_.strokeB, rect.x + ox, rect.y + oy, rect.w, rect.h);
    }
    if (type_ == btPattern) {
        RestoreRect(t1_.layer, t1_.before, rect);
        PatternBlt1(info, rect);
    }
}

template <class Tiled>
void CDidudBrush::Blur(Tiled* layer, Tiled* before, Tiled* work, const NRECT& area, double blur, int margin) {
    if (layer == nullptr || before == nullptr || work == nullptr) return;
    NRECT rect = area;
    rect.Clip(std::min(layer->width, before->width), std::min(layer->height, before->height));
    if (rect.w <= 0 || rect.h <= 0) return;
    // Only the parts new to this call are blurred into the work image: the rest was blurred by an earlier
    // call of the stroke, from the same before-copy. The mix below runs over the whole rectangle every
    // time, so coverage a call adds inside the previous call's rectangle shows at once.
    pieces_.clear();
    NRECT common;
    // Update sets lastRect_ only after compositing, so it is still the previous call's rectangle
    // here. If rect lies wholly inside it, pieces_ stays empty and only the mix runs.
    common.GetAnd(&rect, &lastRect_);
    if (lastRect_.IsNull() || !(common == rect)) {
        int kind = 0;
        DifRect(&rect, &lastRect_, pieces_, &kind);
    }
    CBltInfo<typename Tiled::PixelType> copy;
    for (const NRECT& piece : pieces_) {
        if (piece.w <= 0 || piece.h <= 0) continue;
        NRECT grown = piece;
        // The blur near a piece's edge needs the pixels beyond it, so a larger area is blurred and
        // only the piece itself is copied into the work image. Without the margin, seams would
        // show between pieces.
        grown.Extend(margin, margin);
        Tiled temp;
        // The temporary image has the size of the copy so that the same coordinates serve for
        // both. If it cannot be made, the piece is skipped and the work image keeps what it had
        // there.
        if (!temp.Resize(before->width, before->height)) continue;
        BltTT(&copy, &temp, grown.x, grown.y, before, grown.x, grown.y, grown.w, grown.h);
        CFilterInfo filter;
        filter.area = grown;
        GaussBlurBox(&filter, temp, blur);
        BltTT(&copy, work, piece.x, piece.y, &temp, piece.x, piece.y, piece.w, piece.h);
    }
    Blend(rect, layer, work, before, bpp_ == 32 ? t32_.strokeA : t8_.strokeA);
}

template void CDidudBrush::Blur(CImageTile32*, CImageTile32*, CImageTile32*, const NRECT&, double, int);
template void CDidudBrush::Blur(CImageTile8*, CImageTile8*, CImageTile8*, const NRECT&, double, int);

// Mixes copy and blurred copy by coverage k, each channel as (copy * (255 - k) + blurred * k) /
// 255: alpha 200 against 100 at k = 51 gives 180. Pixels with k = 0 are written too, with the
// copy's value, so the rectangle needs no restore beforehand.
void CDidudBrush::Blend(const NRECT& rect, CImageTile32* layer, const CImageTile32* blurred,
                        const CImageTile32* before, const CImageTile8* coverage) const {
    std::vector<TBpp8> scratch;
    auto* cov = const_cast<CImageTile8*>(coverage);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const TBpp8* c = CoverageRow(cov, rect.x, y, rect.w, maskOffsetX_, maskOffsetY_, scratch);
        // The row is indexed by layer column, while the coverage row c starts at 0 for rect.x;
        // hence out[x] beside c[i].
        TBpp32* out = layer->CachePush(rect.x, y, rect.w);
        if (out == nullptr) continue;
        for (int i = 0; i < rect.w; ++i) {
            const int x = rect.x + i;
            const TBpp32 b = before->PixelGet(x, y);
            const int k = c[i].c;
            if (k == 0) {
                out[x] = b;
                continue;
            }
            const TBpp32 w = blurred->PixelGet(x, y);
            const int alpha = protectAlpha_ ? b.A() : Div255(b.A() * (255 - k) + w.A() * k);
            // A fully transparent pixel has no visible colour to mix in, so the blurred colour is
            // taken whole. Mixing a hidden black with a red of 200 at k = 51 would give 40, a dark
            // fringe.
            if (b.A() == 0) {
                out[x] = TBpp32{(w.c & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24};
            } else {
                out[x] = MakeBpp32(alpha, Div255(b.R() * (255 - k) + w.R() * k), Div255(b.G() * (255 - k) + w.G() * k),
                                   Div255(b.B() * (255 - k) + w.B() * k));
            }
        }
        layer->CachePop(out, rect.x, y, rect.w);
    }
}

// The same mix for the single channel of density layers, where alpha protection plays no part:
// copy 100 and blurred 200 at k = 51 give 120.
void CDidudBrush::Blend(const NRECT& rect, CImageTile8* layer, const CImageTile8* blurred, const CImageTile8* before,
                        const CImageTile8* coverage) const {
    std::vector<TBpp8> scratch;
    auto* cov = const_cast<CImageTile8*>(coverage);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const TBpp8* c = CoverageRow(cov, rect.x, y, rect.w, maskOffsetX_, maskOffsetY_, scratch);
        TBpp8* out = layer->CachePush(rect.x, y, rect.w);
        if (out == nullptr) continue;
        for (int i = 0; i < rect.w; ++i) {
            const int x = rect.x + i;
            const int b = before->PixelGet(x, y).c, k = c[i].c;
            out[x].c = static_cast<uint8_t>(k == 0 ? b : Div255(blurred->PixelGet(x, y).c * k + b * (255 - k)));
        }
        layer->CachePop(out, rect.x, y, rect.w);
    }
}

void CDidudBrush::BltStamp(CImageTile32* layer, const CImageTile32* before, const NRECT& area,
                           const CImageTile8* coverage, int sourceX, int sourceY, int offsetX, int offsetY) const {
    if (coverage == nullptr) return;
    NRECT rect = area;
    // Only the layer bounds the written area. The source position may still fall outside the copy
    // and is tested for each pixel below.
    rect.Clip(layer->width, layer->height);
    if (rect.w <= 0 || rect.h <= 0) return;
    std::vector<TBpp8> scratch;
    auto* cov = const_cast<CImageTile8*>(coverage);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const TBpp8* c = CoverageRow(cov, rect.x, y, rect.w, offsetX, offsetY, scratch);
        TBpp32* out = layer->CachePush(rect.x, y, rect.w);
        if (out == nullptr) continue;
        for (int i = 0; i < rect.w; ++i) {
            if (c[i].c == 0) continue;
            const int x = rect.x + i;
            // The sum is made in 64 bits because a large source offset could overflow an int.
            const int64_t sx = int64_t{x} + sourceX, sy = int64_t{y} + sourceY;
            const bool inside = sx >= 0 && sy >= 0 && sx < before->width && sy < before->height;
            // A source outside the copy counts as a transparent pixel and still goes through the
            // blend: x = 10 with sourceX = -30 reads column -20, which is outside.
            const TBpp32 s = inside ? before->PixelGet(static_cast<int>(sx), static_cast<int>(sy)) : TBpp32{0};
            PixelSetDA(&out[x], &s, c[i].c);
        }
        layer->CachePop(out, rect.x, y, rect.w);
    }
}

}  // namespace vuvo
