// CImage64 and the part of the 64-bit tiled image that a layer uses: it is made, possibly sized and
// emptied, and released, but never drawn into, so only those members are made here.
#include "tiles/tile/image_tile64.h"

#include <algorithm>

#include "core/image/image_alloc.h"
#include "tiles/tile/image_tile_impl.h"

namespace vuvo {

// The image starts at 1 x 1 on its own member pixel, so data_[0] exists before any Resize.
CImage64::CImage64() : data_(&inline_), inline_{0} { SetWidthHeight(1, 1, 8.0); }

CImage64::~CImage64() { ReleaseBuffer(); }

void CImage64::ReleaseBuffer() {
    // The inline pixel is part of the object and must never reach NImageFree.
    if (data_ != &inline_ && data_ != nullptr) NImageFree(data_);
    data_ = &inline_;
}

void CImage64::Free() {
    ReleaseBuffer();
    SetWidthHeight(1, 1, 8.0);
}

bool CImage64::Resize(int w, int h) {
    if (w == width && h == height) return true;
    // Releasing first means a failed allocation below leaves a valid 1 x 1 image, but the old
    // pixels are already lost.
    Free();
    w = std::max(w, 1);
    h = std::max(h, 1);
    void* p = NImageMalloc(ImageBufferBytes(w, h, 64));
    if (p == nullptr) return false;
    data_ = static_cast<TBpp64*>(p);
    SetWidthHeight(w, h, 8.0);
    return true;
}

bool CImage64::Copy(const CImage64& src) {
    if (&src == this) return true;
    if (!Resize(src.width, src.height)) return false;
    // Widening before the multiplication keeps the pixel count from overflowing int.
    std::copy(src.data_, src.data_ + static_cast<std::ptrdiff_t>(width) * height, data_);
    return true;
}

void CImage64::Fill(TBpp64 v) { std::fill(data_, data_ + static_cast<std::ptrdiff_t>(width) * height, v); }

bool CImage64::IsFlat(TBpp64* out) const {
    const TBpp64 first = data_[0];
    // The first pixel is stored even when the answer turns out false, so callers must test the
    // answer before using it.
    if (out != nullptr) *out = first;
    const TBpp64* end = data_ + static_cast<std::ptrdiff_t>(width) * height;
    return std::all_of(static_cast<const TBpp64*>(data_), end, [first](TBpp64 v) { return v == first; });
}

using Tile64 = CImageTile<CImage64, 128, TBpp64, TBpp64>;
// Members are instantiated one by one because the row protocol needs TileRow and FillWord, which
// have no CImage64 overload.
template bool Tile64::Resize(int, int);
template void Tile64::Free();
template void Tile64::Clear();
template void Tile64::Fill(TBpp64);
template bool Tile64::AllocateCacheOmp(int);
template void Tile64::TileFree(int, int);
template CImage64* Tile64::TileAlloc(int, int);
template CImage64* Tile64::TileAllocNC(int, int);
template void Tile64::TileAllocPosRect(int, int, int, int);
template void Tile64::Optimize(int, int);
template void Tile64::Optimize(const NRECT*);
template NRECT Tile64::AllocatedRect() const;
// A chunk here is 128 * 64 / 8 = 1024 bytes, so an image 300 pixels wide (3 tile columns plus the
// spare) gets 4096-byte cache rows.
template TBpp64* Tile64::CacheRow(int) const;

}  // namespace vuvo
