// Merging a layer into the one below it.
#include <algorithm>
#include <utility>

#include "engine/document/engine.h"
#include "engine/material/material.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

// The operation an upper layer is drawn with: masking decides over clipping, clipping over the mode.
TBltType MergeOperation(const CDidudLayer& upper) {
    if (upper.masking) return upper.maskingType == 0 ? kBltErase : kBltEraseInverse;
    return upper.clipping ? upper.ClipOp() : upper.MergeOp();
}

bool ClipsOrMasks(const CDidudLayer& layer) { return layer.clipping || layer.masking; }

// The pairs of kinds one layer can be drawn into: what the merge table holds.
bool DrawableOnto(int32_t upper, int32_t lower) {
    switch (upper) {
        case kLayer32: return lower == kLayer32;
        case kLayer8: return lower == kLayer8 || lower == kLayer32;
        case kLayer1: return lower == kLayer1 || lower == kLayer8 || lower == kLayer32;
        default: return false;
    }
}

// The upper 32-bit layer as it shows: its effect image when only it has the watercolour edge, with its
// materials composited on. work receives a copy when one is needed; null when memory ran out.
CImageTile32* ColourSource(CDidudLayer& upper, const CDidudLayer& lower, CImageTile32* work) {
    CImageTile32* source = upper.EffectTypeWc() && !lower.EffectTypeWc() ? &upper.wcImage : &upper.image32;
    if (upper.materials == nullptr || !upper.materials->Exists()) return source;
    if (!work->Copy(*source)) return nullptr;
    CBltInfo<TBpp32> over;
    over.operation = kBltNormalDA;
    CImageTile32& rendered = upper.materials->image;
    if (!work->Blt(&over, -upper.ofsx, -upper.ofsy, &rendered, 0, 0, rendered.width, rendered.height)) return nullptr;
    return work;
}

// The ink of a 1-bit or 8-bit layer drawn in its colour onto a transparent 32-bit image of its size.
template <class TInk>
bool Colourize(const CDidudLayer& upper, TInk* ink, CImageTile32* out) {
    if (!out->Resize(ink->width, ink->height)) return false;
    CBltInfo<TBpp32> paint;
    paint.operation = kBltNormalDA;
    paint.color = upper.color;
    return BltTT(&paint, out, 0, 0, ink, 0, 0, ink->width, ink->height);
}

}  // namespace

bool CDidudEngine::CanCombineLayer() const {
    const int i = ActiveIndex();
    const CDidudLayer* upper = LayerAt(i);
    const CDidudLayer* lower = LayerAt(i - 1);
    if (upper == nullptr || lower == nullptr) return false;
    if (upper->parentId != lower->parentId || upper->locked || lower->locked) return false;
    if (!DrawableOnto(upper->type, lower->type)) return false;
    if (lower->type != kLayer32 && upper->mode != lower->mode) return false;
    if (upper->type == kLayer32) return !ClipsOrMasks(*upper) || !ClipsOrMasks(*lower);
    return lower->type == kLayer32 || !ClipsOrMasks(*upper);
}

bool CDidudEngine::CombineLower(int index) {
    CDidudLayer* upper = LayerAt(index);
    CDidudLayer* lower = LayerAt(index - 1);
    if (upper == nullptr || lower == nullptr) return false;
    // Checked here and not only by the commands: a pair that cannot be drawn would lose the upper layer.
    if (!DrawableOnto(upper->type, lower->type)) return false;
    const int dx = upper->ofsx - lower->ofsx, dy = upper->ofsy - lower->ofsy;
    CBltInfo<TBpp32> blend;
    blend.operation = MergeOperation(*upper);
    blend.opacity = upper->alpha;
    // Drawn into a copy of the lower image that replaces it only when everything went through: a merge that
    // runs out of memory leaves both layers as they were.
    CImageTile32 work, merged32;
    CImageTile8 merged8;
    CImageTile1 merged1;
    bool ok = false;
    switch (upper->type) {
        case kLayer32: {
            CImageTile32* source = ColourSource(*upper, *lower, &work);
            ok = source != nullptr && merged32.Copy(lower->image32) &&
                 merged32.Blt(&blend, dx, dy, source, 0, 0, source->width, source->height);
            break;
        }
        case kLayer8:
            if (lower->type == kLayer8) {
                CBltInfo<TBpp8> paint;
                paint.operation = kBltPaint;
                paint.color = Bpp8(255);
                paint.opacity = upper->alpha;
                ok = merged8.Copy(lower->image8) &&
                     merged8.Blt(&paint, dx, dy, &upper->image8, 0, 0, upper->image8.width, upper->image8.height);
            } else {
                ok = Colourize(*upper, &upper->image8, &work) && merged32.Copy(lower->image32) &&
                     merged32.Blt(&blend, dx, dy, &work, 0, 0, work.width, work.height);
            }
            break;
        default:  // 1-bit: the bits at full strength whatever the opacity, except onto colour
            if (lower->type == kLayer1) {
                CBltInfo<TBpp1> bits;
                bits.operation = kBltOr;
                ok = merged1.Copy(lower->image1) &&
                     merged1.Blt(&bits, dx, dy, &upper->image1, 0, 0, upper->image1.width, upper->image1.height);
            } else if (lower->type == kLayer8) {
                CBltInfo<TBpp8> bits;
                bits.operation = kBltOr;
                ok = merged8.Copy(lower->image8) && BltTT(&bits, &merged8, dx, dy, &upper->image1, 0, 0,
                                                          upper->image1.width, upper->image1.height);
            } else {
                ok = Colourize(*upper, &upper->image1, &work) && merged32.Copy(lower->image32) &&
                     merged32.Blt(&blend, dx, dy, &work, 0, 0, work.width, work.height);
            }
            break;
    }
    if (!ok) return false;
    switch (lower->type) {
        case kLayer32: lower->image32 = std::move(merged32); break;
        case kLayer8: lower->image8 = std::move(merged8); break;
        default: lower->image1 = std::move(merged1); break;
    }
    lower->OnUpdate();
    RemoveLayer(index);
    if (layers.count > 0) SetActive(index - 1);
    Edit();
    return true;
}

bool CDidudEngine::CanCombineFolder() const {
    const int a = ActiveIndex();
    const CDidudLayer* folder = LayerAt(a);
    if (folder == nullptr || layers.count > kMaxLayers - 1 || !folder->TypeFolder()) return false;
    return !BelongLayers(a).empty();
}

}  // namespace vuvo
