// The scan-line fill shared by every reference kind. Seeds are kept in the order found and read from the
// front; each scan appends one seed per stretch of matching pixels in the rows above and below.
#include "algorithms/fill/bucket_fill.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "tiles/draw/flood_seed.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

namespace {

// The pixel of a tiled reference, 0 outside.
template <class Tiled>
struct TiledRef {
    const Tiled& img;
    int width, height;
    explicit TiledRef(const Tiled& r) : img(r), width(r.width), height(r.height) {}
    uint32_t Get(int x, int y) const { return img.PixelGet(x, y).c; }
    bool RowReady(int) const { return true; }
};

// The 8-bit reference read inline: the fill touches each pixel of its region three times.
template <>
struct TiledRef<CImageTile8> {
    const CImageTile8& img;
    int width, height;
    explicit TiledRef(const CImageTile8& r) : img(r), width(r.width), height(r.height) {}
    uint32_t Get(int x, int y) const {
        if (!tile_write::Inside(x, y, width, height)) return 0;
        if (const CImage8* t = img.Tile(x >> 7, y >> 7)) return t->PixelAddressNC(x & 127, y & 127)->c;
        return img.FillValue(x >> 7, y >> 7).c;
    }
    bool RowReady(int) const { return true; }
};

// Compares the whole 32-bit value, so a pixel with a zero top byte is folded to 0: 0x00FFFFFF and
// 0x00000000 then belong to one region, while 0x01FFFFFF stays distinct. Where there is no pixel
// address, the fill value is returned as it is.
struct Transparent32Ref {
    const CImageTile32& img;
    int width, height;
    explicit Transparent32Ref(const CImageTile32& r) : img(r), width(r.width), height(r.height) {}
    uint32_t Get(int x, int y) const {
        TBpp32 fill{};
        const TBpp32* p = img.PixelAddress(x, y, &fill);
        if (p == nullptr) return fill.c;
        return p->c < 0x01000000u ? 0u : p->c;
    }
    bool RowReady(int) const { return true; }
};

// Holds only a reference to the query, which must outlive the scan. The query runs again on every
// pixel read, so its cost per call matters. Get checks the bounds first and so never asks for a
// row outside the image.
struct RowsRef {
    const TBucketRowQuery& row;
    int width, height;
    uint32_t Get(int x, int y) const {
        if (x < 0 || x >= width || y < 0 || y >= height) return 0;
        const TBpp32* r = row(y);
        return r != nullptr ? r[x].c : 0;
    }
    bool RowReady(int y) const { return row(y) != nullptr; }
};

// Works through a queue of seeds, filling each seed's row in both directions. The result doubles
// as the visited map: a seed whose pixel is already non-zero there is dropped, so marks present
// beforehand block seeds too.
template <class Ref>
bool Scan(const Ref& ref, const CImageTile8* bridges, CImageTile8* result, int sx, int sy, TBpp8 value,
          const NRECT* limit) {
    const int w = ref.width, h = ref.height;
    // The order matters: RowReady may call the row query, so the seed must first be known to lie
    // inside.
    if (result == nullptr || value.c == 0 || !tile_write::Inside(sx, sy, w, h) || !ref.RowReady(sy)) return false;
    int lx0 = 0, lx1 = w, ly0 = 0, ly1 = h;
    if (limit != nullptr) {
        lx0 = std::max(lx0, limit->x);
        // The sum is taken in 64 bits, so a limit reaching past the int range is clipped to the
        // reference instead of wrapping.
        lx1 = std::min<int64_t>(lx1, int64_t{limit->x} + limit->w);
        ly0 = std::max(ly0, limit->y);
        // Rows run to L.y + L.h inclusive, one past the rectangle, as the bucket has always filled; the
        // selection that the limit comes from masks that row off when the colour is committed.
        ly1 = std::min<int64_t>(ly1, int64_t{limit->y} + limit->h + 1);
    }
    // A reference has to bind to something; without bridges it binds to the result, and bridge()
    // answers before reading it.
    const TiledRef<CImageTile8> bridgeRef(bridges != nullptr ? *bridges : *result);
    auto bridge = [&](int x, int y) { return bridges != nullptr && bridgeRef.Get(x, y) != 0; };
    auto store = [&](int x, int y) {
        if (tile_write::Inside(x, y, result->width, result->height)) tile_write::Store(result, x, y, value);
    };
    const uint32_t target = ref.Get(sx, sy);
    try {
        std::vector<IPOINT> seeds;
        std::vector<bool> onBridge;
        BucketPushSeedLeak(seeds, sx, sy, onBridge, bridge(sx, sy));
        // The vector grows during the loop, so it is walked by index and each seed is copied out
        // before anything is pushed.
        for (size_t i = 0; i < seeds.size(); ++i) {
            const int x = seeds[i].x, y = seeds[i].y;
            const bool seedOnBridge = onBridge[i];
            if (result->PixelGet(x, y).c != 0) continue;
            // Rows outside the limit are dropped here and not when pushed; columns are held by the
            // scan's own condition.
            if (y < ly0 || y >= ly1) continue;
            for (const int dir : {-1, +1}) {
                // Both directions start at x with fresh flags, so the stretches above and below x
                // can be queued twice; the visited test drops the repeat.
                bool up = true, down = true, inBridge = false;
                for (int k = x; k >= lx0 && k < lx1 && ref.Get(k, y) == target; k += dir) {
                    const bool b = bridge(k, y);
                    if (bridges != nullptr) {
                        // Seeds found on a bridge stay on it; any scan stops at a bridge's far side.
                        if (!b && (seedOnBridge || inBridge)) break;
                        if (b) inBridge = true;
                    }
                    store(k, y);
                    // Outside pixels read as 0, which would match when the target is 0, so the
                    // neighbour rows are tested only inside the reference.
                    if (y > 0) {
                        if (ref.Get(k, y - 1) == target) {
                            // Only the first pixel of a matching stretch is queued. If the row
                            // above matches at columns 3 to 5 and 8, a rightward scan from 3
                            // queues 3 and 8.
                            if (up) {
                                up = false;
                                // The flag describes the pixel scanned, not the one queued. A seed
                                // reached from a bridge but lying in open area therefore stops at
                                // once, which keeps the fill from crossing a bridge vertically.
                                BucketPushSeedLeak(seeds, k, y - 1, onBridge, b);
                            }
                        } else {
                            up = true;
                        }
                    }
                    if (y + 1 < h) {
                        if (ref.Get(k, y + 1) == target) {
                            if (down) {
                                down = false;
                                BucketPushSeedLeak(seeds, k, y + 1, onBridge, b);
                            }
                        } else {
                            down = true;
                        }
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Pixels stored before the memory ran out stay in the result.
        return false;
    }
    return true;
}

}  // namespace

bool FillBucket(const CImageTile8& reference, CImageTile8* result, int x, int y, TBpp8 value, const NRECT* limit) {
    return Scan(TiledRef<CImageTile8>(reference), nullptr, result, x, y, value, limit);
}

bool FillBucket(const CImageTile1& reference, CImageTile8* result, int x, int y, TBpp8 value, const NRECT* limit) {
    return Scan(TiledRef<CImageTile1>(reference), nullptr, result, x, y, value, limit);
}

// Equality covers all 32 bits, so two transparent pixels with different colour bits are different
// regions here.
bool FillBucket(const CImageTile32& reference, CImageTile8* result, int x, int y, TBpp8 value, const NRECT* limit) {
    return Scan(TiledRef<CImageTile32>(reference), nullptr, result, x, y, value, limit);
}

bool FillBucket32(const CImageTile32& reference, CImageTile8* result, int x, int y, TBpp8 value,
                  const NRECT* limit) {
    return Scan(Transparent32Ref(reference), nullptr, result, x, y, value, limit);
}

bool FillBucketRows(int width, int height, const TBucketRowQuery& row, CImageTile8* result, int x, int y,
                    TBpp8 value, const NRECT* limit) {
    // Calling an empty std::function would throw, and Scan catches only std::bad_alloc.
    if (!row) return false;
    return Scan(RowsRef{row, width, height}, nullptr, result, x, y, value, limit);
}

// The bridges do not change what matches; they only decide where a scan stops and which flag its
// seeds carry.
bool FillBucketLeak(const CImageTile8& reference, const CImageTile8& bridges, CImageTile8* result, int x, int y,
                    TBpp8 value, const NRECT* limit) {
    return Scan(TiledRef<CImageTile8>(reference), &bridges, result, x, y, value, limit);
}

}  // namespace vuvo
