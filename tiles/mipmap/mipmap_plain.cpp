// The chain of plain images: sizing and the whole-level reduction.
#include "tiles/mipmap/mipmap_plain.h"

#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {

template <class TImage, int kCount>
CMipmap<TImage, kCount>::CMipmap() {
    for (TImage*& level : levels) level = new TImage();
}

template <class TImage, int kCount>
CMipmap<TImage, kCount>::~CMipmap() {
    FreeMipmap();
}

template <class TImage, int kCount>
bool CMipmap<TImage, kCount>::Resize() {
    if (base == nullptr) return true;
    for (int k = 1; k <= kCount; ++k) {
        TImage* level = levels[k - 1];
        if (level == nullptr) continue;
        level->Resize(MipmapLevelSize(base->width, k, true), MipmapLevelSize(base->height, k, true));
        // The call inside decltype is never evaluated; it only names the pixel type.
        level->Fill(decltype(level->PixelGetNC(0, 0)){0});
    }
    return true;
}

template <class TImage, int kCount>
void CMipmap<TImage, kCount>::CreateMipmap(TImage* dst, const TImage* src) {
    if (dst == nullptr || src == nullptr) return;
    using Pixel = decltype(dst->PixelGetNC(0, 0));
    dst->Fill(Pixel{0});
    // Blocks that reach past the right or bottom edge read as 0 and are never stored.
    for (int y = 0; y + 1 < src->height; y += 2) {
        // A level can be smaller than half its source, since each is sized from the base: for a
        // base height of 1000, level 3 has 126 rows and level 4 only 62, so the block at y = 124
        // has no row to go to.
        if (y / 2 >= dst->height) break;
        for (int x = 0; x + 1 < src->width && x / 2 < dst->width; x += 2) {
            const Pixel v = src->PixelGetAverage2x2NC(x, y);
            if (v.c != 0) dst->PixelSetNC(x / 2, y / 2, v);
        }
    }
}

template <class TImage, int kCount>
void CMipmap<TImage, kCount>::FreeMipmap() {
    for (TImage*& level : levels) {
        delete level;
        // Nulling the pointer lets the destructor run this again after an explicit call.
        level = nullptr;
    }
}

// The member bodies live in this source file, so each image type in use needs its instantiation
// here.
template class CMipmap<CImage32>;
template class CMipmap<CImage8>;

}  // namespace vuvo
