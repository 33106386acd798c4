// CMipmapTile2: rebuilding the grey levels of a 1-bit image.
#include "tiles/mipmap/mipmap_tile2.h"

namespace vuvo {

bool CMipmapTile2::Update(int x, int y, int w, int h, int n) {
    return ForEachUpdateStep(x, y, w, h, n, [this](int i, const NRECT& r) {
        // r counts pixels of the level being read, not the one written.
        if (i == 0)
            CreateMipmapFirst(Level(1), base, r.x, r.y, r.w, r.h);
        else
            CreateMipmap(Level(i + 1), Level(i), r.x, r.y, r.w, r.h);
    });
}

bool CMipmapTile2::Update() {
    if (base == nullptr) return false;
    // Order matters: step i reads level i, which step i - 1 has just rebuilt.
    for (int i = 0; i < kLevelCount; ++i) Update(i);
    return true;
}

bool CMipmapTile2::Update(int i) {
    if (base == nullptr) return false;
    if (i == 0)
        CreateMipmapFirst(Level(1), base);
    else if (i > 0 && i < kLevelCount)
        CreateMipmap(Level(i + 1), Level(i));
    // An index out of range also ends here, so true only tells that a base exists.
    return true;
}

}  // namespace vuvo
