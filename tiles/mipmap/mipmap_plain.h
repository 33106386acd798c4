// CMipmap: the mipmap chain of a plain image (CImage32 or CImage8), used for the stroke materials of the
// brush engine, which are small enough to stay untiled.
//
// The owner sets `base` to its image and calls Resize after every size change of the base; the chain owns
// the seven reduced levels. Level k + 1 is rebuilt from level k with CreateMipmap.
#pragma once

#include "tiles/mipmap/mipmap_reduce.h"

namespace vuvo {

template <class TImage, int kCount = kMipmapLevels>
class CMipmap {
public:
    CMipmap();
    ~CMipmap();
    CMipmap(const CMipmap&) = delete;
    CMipmap& operator=(const CMipmap&) = delete;

    // Level 0 is the base, 1..kCount the reduced images; null outside that range or after FreeMipmap.
    TImage* Level(int k) const { return k == 0 ? base : k >= 1 && k <= kCount ? levels[k - 1] : nullptr; }

    // Sizes every level from the base (odd sizes rounded up) and sets it to 0; does nothing without a base.
    // Always true.
    bool Resize();
    // Rebuilds dst from src: dst becomes 0, then every 2 x 2 block of src that lies wholly inside it and
    // reduces to something other than 0 is stored at half its position. Nothing when either is null.
    void CreateMipmap(TImage* dst, const TImage* src);
    // Deletes the levels; the pointers become null.
    void FreeMipmap();

    TImage* base = nullptr;  // not owned
    TImage* levels[kCount];  // owned: levels 1..kCount
};

}  // namespace vuvo
