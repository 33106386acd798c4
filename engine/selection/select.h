// CDidudSelect: a document's selection: an 8-bit canvas-sized mask in 128-pixel tiles (0 not selected,
// 255 fully, values between partly), seven reduced levels for drawing it at small zoom, a grey thumbnail
// fitted into 50 x 50, the marching-ants outline and an edit stamp.
//
// Nothing here draws into the mask. The tool operations write its pixels through the tiled-image routines,
// then call exactly one of the OnUpdate operations and Edit, so that the levels, thumbnail and outline
// follow the mask.
#pragma once

#include <cstdint>

#include "core/image/image8.h"
#include "core/dialog/progress.h"
#include "core/geometry/rect.h"
#include "tiles/tile/image_tile.h"
#include "tiles/draw/marching_ants.h"
#include "tiles/mipmap/mipmap_tile.h"

namespace vuvo {

class CDidudEngine;

enum TSelectType : int32_t {
    kSelectNone = 0,
    kSelectRect = 1,   // a plain axis-aligned rectangle
    kSelectShape = 2,  // any other shape or combination
    kSelectAll = 3,    // the whole canvas: uniform 255 cells, no tile
};

inline constexpr int kSelectThumbSide = 50;

class CDidudSelect {
public:
    CDidudSelect();
    ~CDidudSelect();
    CDidudSelect(const CDidudSelect&) = delete;
    CDidudSelect& operator=(const CDidudSelect&) = delete;

    // Owner, mask, outline, levels, thumbnail and type; not the edit stamp.
    void Copy(const CDidudSelect* source);
    // Exchanges mask, levels, thumbnail, outline, type and edit stamp with other, without copying, so that
    // a selection restored by undo keeps its address (and its mask's). Each keeps its owner.
    void SwapContent(CDidudSelect& other) noexcept;
    // Scales the selection to w x h (each side clamped to the canvas limits).
    void Resample(int w, int h, TProgressCallback progress);
    // Crops to the canvas rectangle r, whose corner becomes the new origin; sides clamped likewise.
    void Trim(const NRECT* r);

    // Sizes the mask to w x h (emptied) with its levels, and the thumbnail to the new aspect, cleared.
    void Initialize(int w, int h);

    void OnUpdate();
    void OnUpdate(int x, int y, int w, int h);
    void OnUpdateNew(int x, int y, int w, int h);
    void OnUpdateClear();
    void OnUpdateFill();
    // Empties the mask, the levels and the outline, and sets the type to none; thumbnail and stamp stay.
    void Clear();

    void ResizeThumb();
    void UpdateThumb();
    void UpdateThumb(int x, int y, int w, int h);
    void ClearThumb() { thumb.Fill(TBpp8{0}); }

    void Edit();
    bool IsEdited() const { return edited; }
    void SetEdited(bool value) { edited = value; }
    uint64_t EditTime() const { return editTime; }

    // Bytes of the allocated tiles of the mask and its levels.
    int64_t Size() const;

    CDidudEngine* owner = nullptr;
    CImageTile8 mask;
    CMipmapTile8 mipmap;
    CImage8 thumb;
    CAnts<CImageTile8> ants;
    int32_t selectType = kSelectNone;
    bool edited = false;
    uint64_t editTime = 0;

private:
    void AfterResize();
};

// Whether a selection selects anything: its mask has an allocated tile or a cell whose uniform value is
// not 0 (select all leaves only such cells). Commands that act on "the selection" (cut, crop, the
// selection commands) ask this; false for none.
inline bool SelectHasContent(const CDidudSelect* select) { return select != nullptr && select->mask.HasContent(); }

}  // namespace vuvo
