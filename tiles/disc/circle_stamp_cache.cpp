#include "tiles/disc/circle_stamp_cache.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tiles/disc/circle_raster.h"

namespace vuvo {

namespace {

// What a disc's values depend on: the radius, what is drawn (its colour aside), and where the centre lies
// against the box corner on the eighth-pixel lattice and on the sample lattice, both ways.
struct CStampKey {
    CCircleInfo<TBpp32> info;
    double r = 0.0;
    int64_t dx8 = 0, dy8 = 0, dxN = 0, dyN = 0;
    friend bool operator==(const CStampKey&, const CStampKey&) = default;
};

constexpr uint16_t kUnwritten = 0xFFFF;

struct CStamp {
    CStampKey key;
    bool valid = false;
    int side = 0;
    std::vector<uint16_t> values;  // side x side, row by row: the value written, or kUnwritten
};

struct CStampCache {
    std::array<CStamp, 256> slots;
    CImageTile32 scratch;
};

size_t StampSlot(const CStampKey& k) {
    uint64_t bits;
    std::memcpy(&bits, &k.r, sizeof bits);
    uint64_t h = bits ^ (bits >> 29);
    for (int64_t v : {k.dx8, k.dy8, k.dxN, k.dyN}) h = (h ^ static_cast<uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 56);
}

// Draws the disc in opaque white onto the transparent scratch: a written pixel is white with its value as
// alpha, an unwritten one stays 0. The scratch is left transparent again.
bool RecordStamp(CStampCache& cache, const CImageTile32& dst, double x, double y, double r,
                 const CCircleInfo<TBpp32>& info, int ix, int iy, int side, TDrawDisc32 record, CStamp* stamp) {
    CImageTile32& scratch = cache.scratch;
    if ((scratch.width != dst.width || scratch.height != dst.height) && !scratch.Resize(dst.width, dst.height))
        return false;
    CCircleInfo<TBpp32> white = info;
    white.color = TBpp32{0xFFFFFFFFu};
    const bool drawn = record(&scratch, x, y, r, &white);
    bool complete = drawn;
    stamp->values.assign(static_cast<size_t>(side) * side, kUnwritten);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const uint32_t p = scratch.PixelGet(ix + i, iy + j).c;
            if ((p & 0x00FFFFFFu) == 0x00FFFFFFu)
                stamp->values[static_cast<size_t>(j) * side + i] = static_cast<uint16_t>(p >> 24);
            else if (p != 0)
                complete = false;
        }
    for (int row = iy / 128; row <= (iy + side - 1) / 128; ++row)
        for (int column = ix / 128; column <= (ix + side - 1) / 128; ++column) {
            if (scratch.Tile(column, row) == nullptr) complete = false;  // a tile it could not allocate
            scratch.TileFree(column, row);
        }
    stamp->side = side;
    return complete;
}

}  // namespace

bool StampDisc32Cached(CImageTile32* dst, const CImageTile8* mask, double x, double y, double r,
                       const CCircleInfo<TBpp32>& info, const TClipFillInfo& box, TDrawDisc32 record) {
    if (!(r < kStampCacheRadius) || mask != nullptr || info.dither || !info.compose) return false;
    if (!(x - r >= 0.0 && y - r >= 0.0)) return false;
    const int ix = static_cast<int>(x - r), iy = static_cast<int>(y - r), side = static_cast<int>(2.0 * r + 2.0);
    if (box.x != ix || box.y != iy || box.w != side || box.h != side) return false;
    const int n = std::clamp(info.samples, 1, kCircleMaxSamples);
    CStampKey key;
    key.info = info;
    key.info.color = TBpp32{0};
    key.r = r;
    key.dx8 = static_cast<int64_t>(8.0 * x) - 8 * int64_t{ix};
    key.dy8 = static_cast<int64_t>(8.0 * y) - 8 * int64_t{iy};
    key.dxN = static_cast<int64_t>(x * n) - n * int64_t{ix};
    key.dyN = static_cast<int64_t>(y * n) - n * int64_t{iy};

    thread_local std::unique_ptr<CStampCache> cache;
    if (!cache) cache = std::make_unique<CStampCache>();
    CStamp& stamp = cache->slots[StampSlot(key)];
    if (!stamp.valid || !(stamp.key == key)) {
        stamp.valid = false;
        if (!RecordStamp(*cache, *dst, x, y, r, info, ix, iy, side, record, &stamp)) return false;
        stamp.key = key;
        stamp.valid = true;
    }

    // The rasteriser's walk: each row of the box takes the tiles of its 128-pixel runs in turn, and a tile
    // that cannot be allocated ends the row.
    const TBpp32 colour = info.color;
    const uint16_t* values = stamp.values.data();
    for (int j = 0; j < side; ++j, values += side) {
        const int y0 = iy + j;
        const int tileRow = y0 / 128, local = y0 & 127;
        for (int column = ix / 128; column * 128 < ix + side; ++column) {
            CImage32* tile = dst->TileAlloc(column, tileRow);
            if (tile == nullptr) break;
            TBpp32* row = tile->PixelAddressNC(0, local);
            const int base = column * 128;
            const int a = std::max(ix, base), b = std::min(ix + side, base + 128);
            for (int px = a; px < b; ++px) {
                const uint16_t v = values[px - ix];
                if (v != kUnwritten) row[px - base] = BlendDisc32(row[px - base], colour, v);
            }
        }
    }
    return true;
}

}  // namespace vuvo
