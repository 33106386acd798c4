// Rebuilding a tiled level from the level above it, per pixel with the store rule or per tile quadrant.
#include "tiles/mipmap/mipmap_build.h"

#include <algorithm>

#include "core/blit/blit_clip.h"
#include "tiles/mipmap/mipmap_reduce.h"

namespace vuvo {

namespace {

constexpr int kT = kMipmapTile;
constexpr int kQ = kMipmapQuadrant;

inline void Quadrant(const TBpp32* src, TBpp32* dst, TBpp32 fill) { BltMipmap32(src, dst, fill); }
inline void Quadrant(const TBpp8* src, TBpp8* dst, TBpp8 fill) { BltMipmap8(src, dst, fill); }
inline void Quadrant(const TBpp1* src, TBpp8* dst, TBpp8 fill) { BltMipmap1(src, dst, fill); }

// How the tiles of a source kind reduce: Pixels gives a tile's first row (rows of kT pixels), Block the
// reduction of the block at (tx, ty) of those rows, Fill the level value of a fill value, Flat whether a
// tile is uniform and its level value.
template <class TSrc>
struct Source {
    using Tile = typename TSrc::TileType;
    using P = typename TSrc::PixelType;
    static const P* Pixels(const Tile* t) { return t->PixelAddressNC(0, 0); }
    static P Block(const P* pixels, int tx, int ty) { return MipmapReduce(pixels + ty * kT + tx, kT); }
    static P Fill(typename TSrc::FillType f) { return f; }
    static bool Flat(const Tile* t, P* v) { return t->IsFlat(v); }
};

// Bits become grey coverage: a block by its count of set bits, a fill value or a uniform tile by its bit.
template <>
struct Source<CImageTile1> {
    using Tile = CImage1;
    static constexpr int kRowBytes = kT / 8;
    static const TBpp1* Pixels(const Tile* t) { return t->PixelAddressY(0); }
    static TBpp8 Block(const TBpp1* rows, int tx, int ty) {
        return MipmapReduceBits(rows + ty * kRowBytes, rows + (ty + 1) * kRowBytes, tx);
    }
    static TBpp8 Fill(TBpp8 f) { return MipmapBitFill(f); }
    static bool Flat(const Tile* t, TBpp8* v) {
        TBpp1 bit{0};
        if (!t->IsFlat(&bit)) return false;
        *v = MipmapBitFill(TBpp8{bit.c});
        return true;
    }
};

// Whether a 64 x 64 quadrant of a level tile holds a pixel other than 0.
template <class P>
bool AnyNonZero(const P* quadrant) {
    decltype(P{}.c) bits = 0;
    for (int j = 0; j < kQ; ++j)
        for (int i = 0; i < kQ; ++i) bits |= quadrant[j * kT + i].c;
    return bits != 0;
}

template <class TDst>
typename TDst::PixelType* TilePixels(typename TDst::TileType* t) {
    return t->PixelAddressNC(0, 0);
}

// The 64 x 64 block that source cell (c, r) reduces to, set to v through the level's own fill (clipped).
template <class TDst>
void FillBlock(TDst* dst, int c, int r, typename TDst::PixelType v) {
    CFillInfo<typename TDst::PixelType> info;
    info.operation = 0;
    info.opacity = 255;
    info.color = v;
    dst->Fill(&info, kQ * c, kQ * r, kQ, kQ);
}

// Store rule for one destination pixel: skipped outside dst, written into a present tile, and making a
// tile only when the value differs from the absent cell's fill value.
template <class TDst>
void StorePixel(TDst* dst, int x, int y, typename TDst::PixelType a) {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(dst->width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(dst->height))
        return;
    typename TDst::FillType fill{};
    if (auto* p = dst->PixelAddress(x, y, &fill)) {
        *p = a;
        return;
    }
    if (a == fill) return;
    if (auto* t = dst->TileAllocNC(x / kT, y / kT)) TilePixels<TDst>(t)[(y % kT) * kT + x % kT] = a;
}

// Every block reduction of the tile of source cell (c, r) by the store rule. The 64 x 64 block lies in
// one destination cell, so the cell is looked up once.
template <class TDst, class TSrc>
void StoreTile(TDst* dst, const typename TSrc::PixelType* pixels, int c, int r, bool skipZero) {
    using S = Source<TSrc>;
    const int x0 = kQ * c, y0 = kQ * r;
    const int nx = std::min(kQ, dst->width - x0), ny = std::min(kQ, dst->height - y0);
    if (nx <= 0 || ny <= 0) return;
    const int dc = x0 / kT, dr = y0 / kT;
    const int offset = (y0 % kT) * kT + x0 % kT;
    auto* tile = dst->Tile(dc, dr);
    const auto fill = dst->FillValue(dc, dr);
    auto* d = tile != nullptr ? TilePixels<TDst>(tile) + offset : nullptr;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const auto a = S::Block(pixels, 2 * i, 2 * j);
            if (skipZero && a.c == 0) continue;
            if (d == nullptr) {
                if (a == fill) continue;
                tile = dst->TileAllocNC(dc, dr);
                if (tile == nullptr) return;
                d = TilePixels<TDst>(tile) + offset;
            }
            d[j * kT + i] = a;
        }
}

}  // namespace

template <class TDst, class TSrc>
void MipmapCreateLevel(TDst* dst, const TSrc* src, bool useFills) {
    using S = Source<TSrc>;
    using P = typename TDst::PixelType;
    if (dst == nullptr || src == nullptr) return;
    dst->Clear();
    // One level tile at a time from its four source cells, each pixel written once: a tile made for a
    // quadrant and filled first would be written twice, which costs as much as the reduction itself.
    for (int dr = 0; dr < dst->TilesY(); ++dr)
        for (int dc = 0; dc < dst->TilesX(); ++dc) {
            // Per quadrant: the source tile to reduce, or else the block value; its size inside dst.
            const typename TSrc::TileType* tiles[4] = {};
            P values[4] = {};
            int nx[4] = {}, ny[4] = {};
            bool needed = false;
            for (int q = 0; q < 4; ++q) {
                const int c = 2 * dc + (q & 1), r = 2 * dr + (q >> 1);
                nx[q] = std::min(kQ, dst->width - kQ * c);
                ny[q] = std::min(kQ, dst->height - kQ * r);
                if (c >= src->TilesX() || r >= src->TilesY() || nx[q] <= 0 || ny[q] <= 0) {
                    nx[q] = ny[q] = 0;
                    continue;
                }
                const auto* tile = src->Tile(c, r);
                if (tile == nullptr) {
                    if (useFills) values[q] = S::Fill(src->FillValue(c, r));
                } else if (!S::Flat(tile, &values[q])) {
                    tiles[q] = tile;
                }
                needed = needed || tiles[q] != nullptr || values[q].c != 0;
            }
            if (!needed) continue;
            auto* tile = dst->TileAllocUnfilled(dc, dr);
            if (tile == nullptr) continue;
            P* d = TilePixels<TDst>(tile);
            bool any = false;
            for (int q = 0; q < 4; ++q) {
                P* out = d + (q >> 1) * kQ * kT + (q & 1) * kQ;
                if (tiles[q] != nullptr && nx[q] == kQ && ny[q] == kQ) {
                    Quadrant(S::Pixels(tiles[q]), out, P{});
                    if (!any) any = AnyNonZero(out);
                    continue;
                }
                // Pixels past the level's edge stay 0, as in a cleared level.
                for (int j = 0; j < kQ; ++j) {
                    P* row = out + j * kT;
                    const int n = j < ny[q] ? nx[q] : 0;
                    if (tiles[q] != nullptr) {
                        for (int i = 0; i < n; ++i) row[i] = S::Block(S::Pixels(tiles[q]), 2 * i, 2 * j);
                        if (!any) any = std::any_of(row, row + n, [](P a) { return a.c != 0; });
                    } else {
                        std::fill(row, row + n, values[q]);
                        any = any || (n > 0 && values[q].c != 0);
                    }
                    std::fill(row + n, row + kQ, P{});
                }
            }
            // Only zeros: the cell stays absent, as the cleared level had it.
            if (!any) dst->TileFree(dc, dr);
        }
}

template <class TDst, class TSrc>
void MipmapCreateRect(TDst* dst, const TSrc* src, int x, int y, int w, int h) {
    using S = Source<TSrc>;
    if (dst == nullptr || src == nullptr) return;
    const TClipSize size{src->width, src->height};
    TClipFillInfo r{x, y, w, h};
    if (!ClipFillInfo(&size, &r)) return;
    // An odd corner would put the block's second column or row in the next tile.
    r.w += r.x & 1;
    r.x &= ~1;
    r.h += r.y & 1;
    r.y &= ~1;
    const int w2 = std::max(r.w, 2), h2 = std::max(r.h, 2);
    if (w2 + h2 >= 2 * kT) {
        NRECT cells(r.x, r.y, w2, h2);
        cells.Align(kT);
        cells.Div(kT);
        for (int row = cells.y; row < cells.y + cells.h; ++row)
            for (int c = cells.x; c < cells.x + cells.w; ++c) {
                // Outside the grid a cell has no tile and the default fill.
                const auto* tile = src->Tile(c, row);
                typename TDst::PixelType v{};
                if (tile == nullptr)
                    v = S::Fill(src->FillValue(c, row));
                else if (!S::Flat(tile, &v)) {
                    StoreTile<TDst, TSrc>(dst, S::Pixels(tile), c, row, false);
                    continue;
                }
                FillBlock(dst, c, row, v);
            }
        return;
    }
    for (int yy = r.y; yy < r.y + h2; yy += 2)
        for (int xx = r.x; xx < r.x + w2; xx += 2) {
            typename TDst::PixelType a{};
            if (xx < src->width && yy < src->height) {
                const auto* tile = src->Tile(xx / kT, yy / kT);
                a = tile != nullptr ? S::Block(S::Pixels(tile), xx % kT, yy % kT)
                                    : S::Fill(src->FillValue(xx / kT, yy / kT));
            }
            StorePixel(dst, xx / 2, yy / 2, a);
        }
}

template <class TDst, class TSrc>
void MipmapBuildLevel(TDst* dst, const TSrc* src, bool useFills) {
    using S = Source<TSrc>;
    using P = typename TDst::PixelType;
    if (dst == nullptr || src == nullptr) return;
    for (int r = 0; r < dst->TilesY(); ++r)
        for (int c = 0; c < dst->TilesX(); ++c) {
            const typename TSrc::TileType* tiles[4];
            P fills[4];
            bool any = false;
            for (int q = 0; q < 4; ++q) {
                const int sc = 2 * c + (q & 1), sr = 2 * r + (q >> 1);
                tiles[q] = src->Tile(sc, sr);
                fills[q] = useFills ? S::Fill(src->FillValue(sc, sr)) : P{};
                any = any || tiles[q] != nullptr || fills[q].c != 0;
            }
            if (!any) {
                dst->TileFree(c, r);
                dst->SetFillValue(c, r, dst->DefaultFill());
                continue;
            }
            // The four quadrants cover the tile: a new one needs no fill first.
            auto* tile = dst->TileAllocUnfilled(c, r);
            if (tile == nullptr) continue;
            P* d = TilePixels<TDst>(tile);
            for (int q = 0; q < 4; ++q)
                Quadrant(tiles[q] != nullptr ? S::Pixels(tiles[q]) : nullptr, d + (q >> 1) * kQ * kT + (q & 1) * kQ,
                         fills[q]);
        }
}

template <class TDst, class TSrc>
void MipmapBuildCells(TDst* dst, const TSrc* src, int c0, int r0, int c1, int r1) {
    using S = Source<TSrc>;
    if (dst == nullptr || src == nullptr) return;
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, src->TilesX() - 1);
    r1 = std::min(r1, src->TilesY() - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const auto* tile = src->Tile(c, r);
            const auto fill = S::Fill(src->FillValue(c, r));
            // A destination cell held as a fill value other than 0 must be rewritten as well, or it would
            // keep showing what the base no longer holds.
            typename TDst::FillType held{};
            if (tile == nullptr && fill.c == 0 && dst->PixelAddress(kQ * c, kQ * r, &held) == nullptr && held.c == 0)
                continue;
            auto* out = dst->TileAlloc(c / 2, r / 2);
            if (out == nullptr) continue;
            auto* quadrant = TilePixels<TDst>(out) + (r & 1) * kQ * kT + (c & 1) * kQ;
            Quadrant(tile != nullptr ? S::Pixels(tile) : nullptr, quadrant, fill);
        }
}

template void MipmapCreateLevel(CImageTile32*, const CImageTile32*, bool);
template void MipmapCreateLevel(CImageTile8*, const CImageTile8*, bool);
template void MipmapCreateLevel(CImageTile8*, const CImageTile1*, bool);
template void MipmapCreateRect(CImageTile32*, const CImageTile32*, int, int, int, int);
template void MipmapCreateRect(CImageTile8*, const CImageTile8*, int, int, int, int);
template void MipmapCreateRect(CImageTile8*, const CImageTile1*, int, int, int, int);
template void MipmapBuildLevel(CImageTile32*, const CImageTile32*, bool);
template void MipmapBuildLevel(CImageTile8*, const CImageTile8*, bool);
template void MipmapBuildLevel(CImageTile8*, const CImageTile1*, bool);
template void MipmapBuildCells(CImageTile32*, const CImageTile32*, int, int, int, int);
template void MipmapBuildCells(CImageTile8*, const CImageTile8*, int, int, int, int);

}  // namespace vuvo
