/*
 * Builds, copies, swaps and measures a layer, and answers questions about what it holds. Code that
 * depends on the pixel format goes through DispatchByLayerKind, which hands a lambda the image and
 * chain of the layer's kind; kinds it does not handle keep the value set before the call. A full
 * copy takes properties first, because the type they bring decides which images follow. Mipmap
 * chains point at images inside the same object, so images are sized before their chains, and a
 * swap exchanges levels but not bases. Per-thread compositing buffers are looked up through the
 * document pointer, and a layer without one gets null or false.
 */
#include "engine/layer/layer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/composite/raster.h"
#include "engine/document/core.h"
#include "engine/layer/layer_kind.h"
#include "engine/material/material.h"
#include "engine/settings/system.h"
#include "platform/clock.h"

namespace vuvo {

// The 4.0 makes the product a double, so a large image cannot overflow int: 32760 x 32760 gives
// 4,292,870,400 bytes, beyond 32 bits.
int64_t PlainImageBytes(const CImageBase& image) {
    return static_cast<int64_t>(image.width * 4.0 * image.height);
}

CDidudLayer::CDidudLayer() : text(CurrentVectorServices().NewText()) {
    // The text pointer is filled for every kind of layer, because CopyProp dereferences it on both
    // sides without a test.
    if (!text) text = std::make_unique<CPlainTextContent>();
    mipmap32.base = &image32;
    mipmap8.base = &image8;
    mipmap1.base = &image1;
    wcMipmap.base = &wcImage;
    ResizeMipmaps();
}

// Defined here and not in the header, where CDidudLayerOverlay is only declared: the unique_ptr
// that owns the materials needs the complete type to delete it.
CDidudLayer::~CDidudLayer() = default;

void CDidudLayer::ResizeMipmaps() {
    mipmap32.Resize();
    mipmap8.Resize();
    mipmap1.Resize();
    wcMipmap.Resize();
}

// All three images and the watercolour images get one size whatever the type. The chains come last
// because their bases are the images resized just before.
void CDidudLayer::InitializeOnMove(int width, int height) {
    width = ClampCanvasSide(width);
    height = ClampCanvasSide(height);
    layerWidth = width;
    layerHeight = height;
    image32.Resize(width, height);
    image8.Resize(width, height);
    image1.Resize(width, height);
    wcWork1.Resize(width, height);
    wcWork2.Resize(width, height);
    wcImage.Resize(width, height);
    ResizeMipmaps();
}

void CDidudLayer::Initialize(int width, int height) { InitializeOnMove(width, height); }

// The nominal width is only the starting value; a kind with an image overwrites it. A bitmap layer
// therefore reports its real image even when layerWidth has not been brought up to date.
int CDidudLayer::Width() const {
    int w = layerWidth;
    DispatchByLayerKind(*this, [&](auto kind) { w = kind.Image(*this).width; }, TTextLayers::kAs32);
    return w;
}

int CDidudLayer::Height() const {
    int h = layerHeight;
    DispatchByLayerKind(*this, [&](auto kind) { h = kind.Image(*this).height; }, TTextLayers::kAs32);
    return h;
}

// Only the nominal sides change places. The images are untouched, so Width() and Height() of a
// bitmap layer answer as before.
void CDidudLayer::SwapWidthHeight() { std::swap(layerWidth, layerHeight); }

bool CDidudLayer::Base() const {
    // Tested before the flags, so a pass-through folder counts as a base even when clipping or
    // masking is set on it.
    if (type == kLayerFolder && mode == kModeThrough) return true;
    return !clipping && !masking;
}

void CDidudLayer::Edit() {
    edited = true;
    editTime = NTick();
}

void CDidudLayer::SetEffectWcPixel(int px) { wcEdgePx = std::clamp(px, 1, 10); }

// The type and line count are stored before the test for no screen, so they are kept even when the
// screen is cleared. A request for 3 lines is stored as 5.
void CDidudLayer::SetHalftone(int32_t halftoneKind, int lines, bool resizeDots) {
    if (type != kLayer8) return;
    halftoneType = halftoneKind;
    halftoneLine = std::max(lines, 5);
    if (halftoneType == kHalftoneNone) {
        halftone.Clear();
        return;
    }
    // A layer not yet in a document has no resolution to ask for and uses the default.
    const int dpi = engine ? engine->Dpi() : kDefaultDpi;
    halftone.Create(static_cast<THalftoneType>(halftoneType), halftoneLine, dpi);
    // The dots mirror the density image pixel for pixel, so image1 follows the size image8 has at
    // this moment; a caller about to replace image8 must call again afterwards.
    if (resizeDots) {
        image1.Resize(image8.width, image8.height);
        mipmap1.Resize();
    }
}

void CDidudLayer::CopyVectors(const CDidudLayer* source, CDidudCore* owner) {
    vectors.clear();
    for (int i = 0; i < source->vectors.count; ++i) {
        CVectorEntry* entry = vectors.add(i);
        // Stops at the first object that cannot be added, leaving a shorter but usable list; the
        // steps below allow for that.
        if (entry == nullptr) break;
        entry->object->Copy(*source->vectors.items[i]->object, owner);
    }
    for (int i = 0; i < vectors.count && i < vectors.flags.count; ++i) *vectors.flags.items[i] = source->vectors.selected(i);
    // Keeps the current index inside the copied list: if the source's is 4 but only 3 objects were
    // copied, it becomes 2. An empty list gives 0.
    vectors.current = std::clamp(source->vectors.current, 0, std::max(vectors.count - 1, 0));
    vectors.select_adjust();
}

void CDidudLayer::CopyProp(const CDidudLayer* source, CDidudCore* owner) {
    // Set before the self-copy test, so copying a layer onto itself still moves it to the new
    // owner. SetHalftone below also reads the resolution through it.
    engine = owner;
    if (source == this) return;
    Prop() = source->Prop();
    type = source->type;
    id = source->id;
    group = source->group;
    parentId = source->parentId;
    folderOpen = source->folderOpen;
    objectScroll = source->objectScroll;
    // Takes the size the source reports, which for a bitmap or text layer is that of its image,
    // not its stored nominal size.
    layerWidth = source->Width();
    layerHeight = source->Height();
    turnFrame = source->turnFrame;  // the images that go with it travel beside (undo snapshots, copies)
    // Needs type and engine already set. It sizes the dots to this layer's own image8, since
    // pixels are not copied here; Copy repeats the call once they are.
    if (type == kLayer8) SetHalftone(source->halftoneType, source->halftoneLine, true);
    if (type == kLayerVector) CopyVectors(source, owner);
    if (type == kLayerText) {
        text->Copy(*source->text);
        tofsx = source->tofsx;
        tofsy = source->tofsy;
    }
    thumb32.Copy(source->thumb32);
    thumb8.Copy(source->thumb8);
}

void CDidudLayer::Copy(const CDidudLayer* source, CDidudCore* owner) {
    // Must come first: the switch below tests this layer's type, which is the source's only after
    // this call.
    CopyProp(source, owner);
    if (source == this) return;
    switch (type) {
        case kLayer32:
            // Sizes every image, the watercolour ones included, before the pixels arrive.
            InitializeOnMove(source->image32.width, source->image32.height);
            image32.Copy(source->image32);
            mipmap32.Copy(source->mipmap32);
            break;
        case kLayer8:
            image8.Copy(source->image8);
            mipmap8.Copy(source->mipmap8);
            // Second call after the one in CopyProp: image8 now has the source's size, and the dot
            // image has to match it.
            SetHalftone(halftoneType, halftoneLine, true);
            break;
        case kLayer1:
            image1.Copy(source->image1);
            mipmap1.Copy(source->mipmap1);
            break;
        case kLayerText:
            image32.Copy(source->image32);
            mipmap32.Copy(source->mipmap32);
            break;
        default: break;
    }
    CopyMaterials(source);
    // Counted anew from the copied content, because CopyProp leaves the histograms out.
    UpdateHistogram();
}

void CDidudLayer::CopyMaterials(const CDidudLayer* source) {
    if (source == this) return;
    // A source overlay that exists but holds nothing is treated like none, so the copy ends with a
    // null pointer.
    if (source->materials == nullptr || !source->materials->Exists()) {
        materials.reset();
        return;
    }
    // An overlay already present is reused. If a new one cannot be allocated, the pointer stays
    // null and the copy is skipped.
    if (materials == nullptr) materials.reset(new (std::nothrow) CDidudLayerOverlay());
    if (materials != nullptr) materials->Copy(*source->materials);
}

// Every field but engine has to be exchanged here. One added to the class and forgotten here would
// stay behind when undo restores a layer.
void CDidudLayer::SwapContent(CDidudLayer& other) noexcept {
    if (&other == this) return;
    using std::swap;
    swap(Prop(), other.Prop());
    swap(type, other.type);
    swap(id, other.id);
    swap(group, other.group);
    swap(parentId, other.parentId);
    swap(folderOpen, other.folderOpen);
    thumb32.Swap(other.thumb32);
    thumb8.Swap(other.thumb8);
    navi.Swap(other.navi);
    swap(image32, other.image32);
    swap(image8, other.image8);
    swap(image1, other.image1);
    vectors.swap(other.vectors);
    swap(text, other.text);
    swap(tofsx, other.tofsx);
    swap(tofsy, other.tofsy);
    swap(vectorCount, other.vectorCount);
    halftone.Swap(other.halftone);
    swap(layerWidth, other.layerWidth);
    swap(layerHeight, other.layerHeight);
    swap(turnFrame, other.turnFrame);
    swap(histAll, other.histAll);
    swap(histR, other.histR);
    swap(histG, other.histG);
    swap(histB, other.histB);
    swap(edited, other.edited);
    swap(editTime, other.editTime);
    // The chains keep their bases (this layer's own images, swapped above).
    mipmap32.SwapLevels(other.mipmap32);
    mipmap8.SwapLevels(other.mipmap8);
    mipmap1.SwapLevels(other.mipmap1);
    swap(wcWork1, other.wcWork1);
    swap(wcWork2, other.wcWork2);
    swap(wcImage, other.wcImage);
    wcMipmap.SwapLevels(other.wcMipmap);
    vectorCache.Swap(other.vectorCache);
    swap(objectScroll, other.objectScroll);
    swap(materials, other.materials);
    swap(wcEmpty, other.wcEmpty);
}

// Tells whether a property change alters derived pixels. Changes to other properties, such as
// opacity or blend mode, answer false.
bool LayerPropRefreshNeeded(int32_t layerType, const TDidudLayerProp& from, const TDidudLayerProp& to) {
    if (from.effect != to.effect || from.wcEdgePx != to.wcEdgePx || from.wcEdgeAlpha != to.wcEdgeAlpha) return true;
    if (from.aa != to.aa) return true;
    if (layerType != kLayer8) return false;
    if (from.halftoneType != to.halftoneType || from.halftoneLine != to.halftoneLine) return true;
    // With a screen on, the layer's offset counts as a change to the dots. Moving ofsx from 0 to
    // 128 answers true then, and false without a screen.
    return to.halftoneType != kHalftoneNone && (from.ofsx != to.ofsx || from.ofsy != to.ofsy);
}

bool CDidudLayer::Movable() const {
    if (locked) return false;
    bool content = false;
    // The dispatcher answers true when it handled the kind, so a bitmap layer returns here and
    // needs content to be movable. The switch sees the rest: unlocked text and folder layers
    // always move.
    if (DispatchByLayerKind(*this, [&](auto kind) { content = kind.Image(*this).HasContent(); })) return content;
    switch (type) {
        case kLayerVector:
            for (int i = 0; i < vectors.count; ++i) {
                const CVectorObject& o = *vectors.items[i]->object;
                // One selected object that is both visible and movable is enough.
                if (vectors.selected(i) && o.Visible() && o.Movable()) return true;
            }
            return false;
        default: return true;
    }
}

bool CDidudLayer::Rotable() const {
    if (locked || type != kLayerVector) return false;
    for (int i = 0; i < vectors.count; ++i)
        if (vectors.selected(i) && vectors.items[i]->object->Rotable()) return true;
    return false;
}

bool CDidudLayer::PixelExists() const {
    // The answer for kinds the dispatcher passes over: false for a vector layer, true for text and
    // folders.
    bool exists = type != kLayerVector;
    DispatchByLayerKind(*this, [&](auto kind) { exists = kind.Image(*this).HasAnyTile(); });
    return exists;
}

// The entry keeps ownership, so the pointer is valid only until the object is deleted.
CVectorObject* CDidudLayer::Vector(int i) const {
    CVectorEntry* e = vectors.get(i);
    return e ? e->object.get() : nullptr;
}

bool CDidudLayer::VectorVisible() const {
    if (type != kLayerVector) return false;
    for (int i = 0; i < vectors.count; ++i)
        if (vectors.items[i]->object->Visible()) return true;
    return false;
}

void CDidudLayer::VectorDelete(const std::vector<CVectorObject*>& objects) {
    for (CVectorObject* o : objects) {
        for (int i = 0; i < vectors.count; ++i) {
            // Listed pointers are only compared, never followed, so one that is stale or listed
            // twice does no harm.
            if (vectors.items[i]->object.get() != o) continue;
            vectors.erase(i);
            // The flag goes at the same index as its object; otherwise the flags of later objects
            // would shift by one.
            vectors.flags.erase(i);
            break;
        }
    }
    vectors.select_adjust();
}

void CDidudLayer::VectorDelete() {
    if (type != kLayerVector) return;
    // Collected before anything is erased, since erasing moves later objects to lower indexes.
    std::vector<CVectorObject*> chosen;
    for (int i = 0; i < vectors.count; ++i)
        if (vectors.selected(i)) chosen.push_back(vectors.items[i]->object.get());
    VectorDelete(chosen);
}

bool CDidudLayer::SelectedVectorType(int32_t* out) const {
    if (type != kLayerVector) return false;
    bool first = true;
    int32_t kind = 0;
    for (int i = 0; i < vectors.count; ++i) {
        if (!vectors.selected(i)) continue;
        const int32_t k = vectors.items[i]->object->Kind();
        if (first) {
            kind = k;
            first = false;
        } else if (k != kind) {
            return false;
        }
    }
    if (!first) *out = kind;
    return true;
}

// With two or more objects selected, the new one goes just above the topmost: 1 and 4 selected
// gives 5. Otherwise it follows the current object, so current 2 gives 3, and an empty list gives
// 0.
int CDidudLayer::VectorAddIndex() const {
    int selectedCount = 0, top = -1;
    for (int i = 0; i < vectors.count; ++i)
        if (vectors.selected(i)) {
            ++selectedCount;
            top = i;
        }
    if (selectedCount >= 2) return top + 1;
    return vectors.count == 0 ? 0 : vectors.current + 1;
}

void CDidudLayer::VectorSelect(const std::vector<int>& indexes) {
    if (type != kLayerVector) return;
    for (int i = 0; i < vectors.flags.count; ++i) *vectors.flags.items[i] = false;
    for (int i : indexes)
        if (i >= 0 && i < vectors.flags.count) *vectors.flags.items[i] = true;
    vectors.select_adjust();
}

int64_t CDidudLayer::Size() const {
    int64_t bytes = image1.AllocatedTileCount() * kTileBytes1 + image8.AllocatedTileCount() * kTileBytes8 +
                    image32.AllocatedTileCount() * kTileBytes32;
    // Levels of the 1-bit chain are counted at the 8-bit tile cost, unlike image1 itself.
    bytes += AllocatedLevelTileCount(mipmap32) * kTileBytes32 + AllocatedLevelTileCount(mipmap8) * kTileBytes8 +
             AllocatedLevelTileCount(mipmap1) * kTileBytes8;
    bytes += PlainImageBytes(vectorCache);
    if (type == kLayerVector)
        for (int i = 0; i < vectors.count; ++i) bytes += vectors.items[i]->object->Size();
    // Without a compositor to ask, each of the 12 thread slots is counted at a fixed size.
    bytes += engine != nullptr && engine->compositeScratch != nullptr ? engine->compositeScratch->Bytes(this)
                                                                       : kLayerThreadSlots * kUnmadeScratchBytes;
    bytes += (wcWork1.AllocatedTileCount() + wcWork2.AllocatedTileCount()) * kTileBytes8;
    bytes += (wcImage.AllocatedTileCount() + AllocatedLevelTileCount(wcMipmap)) * kTileBytes32;
    return bytes;
}

int64_t CDidudLayer::SizeView() const {
    int64_t kb = 0;
    DispatchByLayerKind(*this, [&](auto kind) {
        // The tile size is turned into kilobytes before multiplying, so 10 tiles of 65536 bytes
        // count 640. Level tiles are summed in bytes first and divided once.
        kb = kind.kTileBytes / 1024 * kind.Image(*this).AllocatedTileCount() +
             kind.kLevelTileBytes * AllocatedLevelTileCount(kind.Mipmap(*this)) / 1024;
    });
    // Pinned pictures are image data the layer shows too, whatever its kind.
    if (materials && materials->Exists()) kb += materials->Size() / 1024;
    return kb;
}

TLayerCompositeScratch* CDidudLayer::Scratch(int slot) {
    // The slot -1 that BufferSlot gives for a thread above 11 ends here as null.
    if (slot < 0 || engine == nullptr || engine->compositeScratch == nullptr) return nullptr;
    return engine->compositeScratch->Of(this, slot);
}

const TLayerCompositeScratch* CDidudLayer::FoundScratch(int slot) const {
    if (engine == nullptr || engine->compositeScratch == nullptr) return nullptr;
    // The slot is not tested here because the callers pass it through FlagSlot, which yields 0 to
    // 11.
    return engine->compositeScratch->Find(this, slot);
}

CImage32* CDidudLayer::FolderBuffer(int t) {
    TLayerCompositeScratch* s = Scratch(BufferSlot(t));
    return s ? &s->folderBuffer : nullptr;
}

CImage32* CDidudLayer::ClipBuffer(int t) {
    TLayerCompositeScratch* s = Scratch(BufferSlot(t));
    return s ? &s->clipBuffer : nullptr;
}

NRECT* CDidudLayer::DirtyRect(int t) {
    TLayerCompositeScratch* s = Scratch(BufferSlot(t));
    return s ? &s->dirtyRect : nullptr;
}

// Flags fold a bad thread number onto slot 0 where buffers refuse it: for t = 12 this writes slot
// 0, while FolderBuffer(12) is null.
void CDidudLayer::SetFirstFolder(bool v, int t) {
    if (TLayerCompositeScratch* s = Scratch(FlagSlot(t))) s->firstFolder = v;
}

void CDidudLayer::SetFirstClip(bool v, int t) {
    if (TLayerCompositeScratch* s = Scratch(FlagSlot(t))) s->firstClip = v;
}

bool CDidudLayer::FirstFolder(int t) const {
    const TLayerCompositeScratch* s = FoundScratch(FlagSlot(t));
    return s && s->firstFolder;
}

bool CDidudLayer::FirstClip(int t) const {
    const TLayerCompositeScratch* s = FoundScratch(FlagSlot(t));
    return s && s->firstClip;
}

void CDidudLayer::ResizeThumb() {
    const int side = engine && engine->system ? engine->system->LayerThumb() : kDefaultLayerThumb;
    int w = 1, h = 1;
    if (type == kLayerVector || type == kLayerFolder) w = layerWidth, h = layerHeight;
    DispatchByLayerKind(
        *this, [&](auto kind) { w = kind.Image(*this).width, h = kind.Image(*this).height; }, TTextLayers::kAs32);
    NRECT fit;
    // Sides are raised to at least 1, so an image of no size still gives the fit a valid aspect.
    FitRect(side, side, std::max(w, 1), std::max(h, 1), &fit);
    thumb32.Resize(fit.w, fit.h);
    thumb8.Resize(fit.w, fit.h);
}

void CDidudLayer::ClearThumb() {
    thumb32.Fill(Bpp32(0));
    thumb8.Fill(TBpp8{0});
}

}  // namespace vuvo
