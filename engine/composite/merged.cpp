/*
 * Keeps a tiled copy of the flattened canvas current, and holds the overlay images with their own
 * mipmaps. A change is added to the dirty rectangle and clears the flags of the tiles it meets; a
 * later build rasterizes a tile whose flag is false and refreshes the mipmap levels above it.
 * OnResize has to come before any of this, because it sizes the flags, which are indexed by column
 * plus row times tiles across.
 */
#include "engine/composite/merged.h"

#include <algorithm>

#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "tiles/draw/line_draw.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

// ---- Merged-image cache -----------------------------------------------------------------------------------

CDidudEngineMerged::CDidudEngineMerged(CDidudEngine* e) : engine(e) { mipmaps.base = &merged; }

void CDidudEngineMerged::OnResize(int w, int h) {
    merged.Resize(w, h);
    // The levels and the flags both depend on the size of merged, so it is resized first.
    mipmaps.Resize();
    valid.assign(static_cast<size_t>(merged.TilesX()) * static_cast<size_t>(merged.TilesY()), false);
}

void CDidudEngineMerged::AddDirty() {
    const NRECT all(0, 0, engine->width, engine->height);
    dirty.Add(&all);
    UpdateMerged();
    if (immediate) BuildMergedAll();
}

void CDidudEngineMerged::AddDirty(int x, int y, int w, int h, bool build) {
    const NRECT r(x, y, w, h);
    // An empty rectangle marks nothing, yet tiles left invalid earlier are still built below when
    // immediate is set.
    if (w > 0 && h > 0) dirty.Add(&r);
    UpdateMerged(x, y, w, h);
    if (build && immediate) BuildMergedAll();
}

void CDidudEngineMerged::UpdateMerged(int x, int y, int w, int h) {
    if (!enabled || w <= 0 || h <= 0) return;
    NRECT r(x, y, w, h);
    // Turns pixels into tile units: x 100 with width 60 reaches pixel 159, so columns 0 and 1 are
    // invalidated. The loops clamp to the grid because a rectangle may reach past the canvas.
    r.Align(128);
    r.Div(128);
    const int across = TilesAcross(), down = merged.TilesY();
    for (int row = std::max(r.y, 0); row < std::min(r.y + r.h, down); ++row)
        for (int col = std::max(r.x, 0); col < std::min(r.x + r.w, across); ++col)
            valid[static_cast<size_t>(col + row * across)] = false;
}

void CDidudEngineMerged::UpdateMerged() { std::fill(valid.begin(), valid.end(), false); }

bool CDidudEngineMerged::MergedReady() const {
    return enabled && std::all_of(valid.begin(), valid.end(), [](bool v) { return v; });
}

void CDidudEngineMerged::BuildMerged(int col, int row) {
    const size_t i = static_cast<size_t>(col + row * TilesAcross());
    if (col < 0 || row < 0 || i >= valid.size()) return;
    // Set before the work, so a tile whose buffer cannot be allocated still counts as done and
    // BuildMergedAll ends instead of retrying it forever.
    valid[i] = true;
    CImage32 tile;
    if (!tile.Resize(128, 128)) return;
    CRasterizeOption opt;
    opt.includeDraft = true;
    opt.screenVector = true;
    engine->raster->RasterizeTile(&tile, &opt, col, row);
    if (!merged.InGrid(col, row)) return;
    // The old pixels go first: kBltOr would mix the new ones into them, and a tile that comes out
    // fully transparent stays unallocated.
    merged.TileFree(col, row);
    merged.SetFillValue(col, row, merged.DefaultFill());
    if (!tile.IsFlat(Bpp32(0))) {
        if (CImage32* t = merged.TileAllocNC(col, row)) {
            CBltInfo<TBpp32> info;
            info.operation = kBltOr;
            t->Blt(&info, 0, 0, &tile);
            if (debugFrame) {
                // Marks the rebuilt tiles for whoever times the cache.
                const TBpp32 green = Bpp32(0xFF008000u);
                for (int k = 0; k < 128; ++k) {
                    t->PixelSet(k, 0, green, 128);
                    t->PixelSet(k, 127, green, 128);
                    // Starts at 1 and ends at 126 so that the half-opaque green is not blended
                    // twice on the corners.
                    if (k >= 1 && k <= 126) t->PixelSet(0, k, green, 128), t->PixelSet(127, k, green, 128);
                }
            }
        }
    }
    // Needed for an empty tile too, or the levels would keep showing its former content.
    mipmaps.Update(128 * col, 128 * row, 128, 128, CMipmapTile32::kLevelCount);
}

bool CDidudEngineMerged::BuildMerged(int* percent) {
    if (percent) *percent = 100;
    if (!enabled) return true;
    const auto it = std::find(valid.begin(), valid.end(), false);
    if (it == valid.end()) return true;
    const int i = static_cast<int>(it - valid.begin());
    BuildMerged(i % TilesAcross(), i / TilesAcross());
    // The share counts the tiles before the one just built: index 50 of 200 gives 25.
    if (percent) *percent = static_cast<int>(static_cast<float>(i) / static_cast<float>(valid.size()) * 100.0f);
    return false;
}

void CDidudEngineMerged::BuildMergedAll() {
    int percent = 0;
    while (enabled && !BuildMerged(&percent)) {
    }
}

int64_t CDidudEngineMerged::Size() const {
    return kTileBytes32 * (merged.AllocatedTileCount() + AllocatedLevelTileCount(mipmaps));
}

// ---- Overlay images ---------------------------------------------------------------------------------------

COverlayImage::COverlayImage() { mipmap.base = &image; }

void COverlayImage::Set(const CImage32* source) {
    if (source == nullptr) return;
    image.Copy(*source);
    mipmap.Resize();
    mipmap.Update(0, 0, image.width, image.height, CMipmapTile32::kLevelCount);
}

void COverlayImage::Copy(const COverlayImage* other) {
    if (other == nullptr || other == this) return;
    image.Copy(other->image);
    mipmap.Resize();
    mipmap.Update(0, 0, image.width, image.height, CMipmapTile32::kLevelCount);
    x = other->x;
    y = other->y;
}

COverlayImage* CDidudEngineOverlay::AddOverlay() {
    if (count >= kMaxOverlays) return nullptr;
    images[count] = std::make_unique<COverlayImage>();
    return images[count++].get();
}

COverlayImage* CDidudEngineOverlay::AddOverlay(const CImage32* image) {
    COverlayImage* o = AddOverlay();
    if (o) o->Set(image);
    return o;
}

// Destroys the images, so pointers handed out by AddOverlay or Overlay dangle afterwards.
int CDidudEngineOverlay::ClearOverlay() {
    const int n = count;
    for (auto& s : images) s.reset();
    count = 0;
    return n;
}

COverlayImage* CDidudEngineOverlay::Overlay(int i) const { return i >= 0 && i < count ? images[i].get() : nullptr; }

}  // namespace vuvo
