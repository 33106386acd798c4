/*
 * Blurs tiled images along straight lines: motion blur averages samples along one fixed direction,
 * radial blur along the line from each pixel to a centre. Both walk the tiles that have content
 * nearby, sum alpha-weighted samples of a source image, divide, and store each row through the
 * mask. Motion shares one list of offsets among all pixels and so can add whole rows at once,
 * while radial works out its line for each pixel. Because tiles read their neighbours while other
 * tiles are written, source and destination have to be separate, and the in-place forms copy the
 * image first.
 */
#include "algorithms/blur/motion_blur.h"

#include <cmath>
#include <functional>
#include <vector>

#include "algorithms/blur/blur_kernels.h"
#include "algorithms/filter_detail.h"
#include "algorithms/tile_walk.h"

namespace vuvo {

using filter_detail::CClip;

namespace {

// Sums of the samples of one pixel, and how a sample is read.
template <class P>
struct CSample;

// Colour is multiplied by alpha so that a transparent pixel adds nothing to the colour sums. The
// largest product is 255 * 255 = 65025, which still fits a uint16_t.
template <>
struct CSample<TBpp32> {
    static constexpr int kLanes = 4;  // alpha, alpha * red, alpha * green, alpha * blue
    static void Lanes(TBpp32 p, uint16_t* o) {
        const int a = p.A();
        o[0] = static_cast<uint16_t>(a);
        o[1] = static_cast<uint16_t>(a * p.R());
        o[2] = static_cast<uint16_t>(a * p.G());
        o[3] = static_cast<uint16_t>(a * p.B());
    }
};
// One channel has no alpha to weight by, so the value itself is the lane.
template <>
struct CSample<TBpp8> {
    static constexpr int kLanes = 1;
    static void Lanes(TBpp8 p, uint16_t* o) { o[0] = p.c; }
};

// The pixel of the sums: n samples counted; last is the last sample taken and whether it counted.
TBpp32 MotionResult(int64_t n, const int64_t* s, TBpp32 last, bool lastCounted) {
    // No sample counted, so there is nothing to divide by.
    if (n == 0) return TBpp32{0};
    // All counted samples are transparent. The result is transparent too but keeps the last
    // sample's colour, so that colour stored under zero alpha is not lost.
    if (s[0] == 0) return lastCounted ? TBpp32{last.c & 0x00FFFFFFu} : TBpp32{0};
    // Alpha is averaged over the counted samples but colour over the alpha sum. An opaque red of
    // 200 and a transparent pixel give n = 2, alpha 127 and red still 200.
    return MakeBpp32(static_cast<int>(s[0] / n), static_cast<int>(s[1] / s[0]), static_cast<int>(s[2] / s[0]),
                     static_cast<int>(s[3] / s[0]));
}
// A plain average, rounded down; the last sample plays no part.
TBpp8 MotionResult(int64_t n, const int64_t* s, TBpp8, bool) {
    return TBpp8{static_cast<uint8_t>(n == 0 ? 0 : s[0] / n)};
}
// The averages of MotionResult, but a run of transparent samples becomes plain 0, without a kept
// colour.
TBpp32 RadialResult(int64_t n, const int64_t* s, TBpp32) {
    if (n == 0 || s[0] == 0) return TBpp32{0};
    return MakeBpp32(static_cast<int>(s[0] / n), static_cast<int>(s[1] / s[0]), static_cast<int>(s[2] / s[0]),
                     static_cast<int>(s[3] / s[0]));
}
TBpp8 RadialResult(int64_t n, const int64_t* s, TBpp8) {
    return TBpp8{static_cast<uint8_t>(n == 0 ? 0 : s[0] / n)};
}

// Puts blurred v over source s at mask value m, each channel by itself; colour is not weighted by
// alpha here.
TBpp32 Mix(TBpp32 v, TBpp32 s, int m) {
    return MakeBpp32(BlendMix(v.A(), s.A(), m), BlendMix(v.R(), s.R(), m), BlendMix(v.G(), s.G(), m),
                     BlendMix(v.B(), s.B(), m));
}
TBpp8 Mix(TBpp8 v, TBpp8 s, int m) { return TBpp8{static_cast<uint8_t>(BlendMix(v.c, s.c, m))}; }

// Whether a cell of the source holds something a sample may count: a tile or a non-zero fill.
template <class Tiled>
bool CellCounts(const Tiled& s, int column, int row) {
    // InGrid comes first so that the other two are asked about cells inside the grid alone. A tile
    // that exists counts even where its pixels are zero: they enter the divisor and thin the
    // result, while pixels of an empty cell are left out of it.
    return s.InGrid(column, row) && (s.Tile(column, row) != nullptr || s.FillValue(column, row).c != 0);
}

// The shared walk: tiles of the range with content within `reach` cells, each tile's pixels computed by
// value(x, y) and stored through the mask. Tile rows are the bands.
template <class Tiled, class Tile>
void WalkBlurTiles(const CFilterInfo* info, const Tiled& src, Tiled& dst, int reach, Tile tile) {
    // tx and ty are the first tile of the range, ta and td its columns and rows. Whole tiles are
    // handed on, not cut to the area's edges.
    int tx, ty, ta, td;
    GetFilterRange(&info->area, tx, ty, ta, td);
    if (td <= 0 || ta <= 0) return;
    filter_detail::CFilterRun run(info->callback, false);
    const double visits = static_cast<double>(ta) * td;
    // Cells with content counted over the grid, so that the test of a square of cells costs four reads.
    const int gx = src.TilesX(), gy = src.TilesY();
    // One extra row and column of zeros lets the recurrence below and the lookups run without
    // border cases.
    std::vector<int> counted(static_cast<size_t>(gx + 1) * (gy + 1), 0);
    // at(c, r) is the number of cells with content in columns below c and rows below r.
    auto at = [&](int c, int r) -> int& { return counted[static_cast<size_t>(r) * (gx + 1) + c]; };
    for (int r = 0; r < gy; ++r)
        for (int c = 0; c < gx; ++c) at(c + 1, r + 1) = CellCounts(src, c, r) + at(c, r + 1) + at(c + 1, r) - at(c, r);
    // Tests the square of 2 * reach + 1 cells around a tile, with half-open ends clamped to the
    // grid. For reach 1 at column 0, row 0 the columns run from 0 up to but not including 2, and
    // the rows likewise.
    auto anyNear = [&](int column, int row) {
        const int c0 = std::clamp(column - reach, 0, gx), c1 = std::clamp(column + reach + 1, 0, gx);
        const int r0 = std::clamp(row - reach, 0, gy), r1 = std::clamp(row + reach + 1, 0, gy);
        return at(c1, r1) - at(c0, r1) - at(c1, r0) + at(c0, r0) > 0;
    };
    const filter_detail::CGridSpan span = filter_detail::GridSpan(tx, ty, ta, td, gx, gy);
    // Each band writes its own row of tiles and reads src, which stays unchanged, so bands need no
    // locking among themselves.
    filter_detail::RunBands(span.rows, nullptr, [&](int b, int worker) {
        const int row = span.row0 + b;
        for (int column = span.column0; column < span.column0 + span.columns; ++column) {
            // With no content in reach every sample would go uncounted. The tile is skipped, and
            // dst keeps what it held there.
            if (!anyNear(column, row)) continue;
            // The percentage comes from the tile's place in the range, not from a tally of
            // finished tiles: with 4 columns and 2 rows, the first tile of the second row reports
            // 5 / 8, or 62.5. Skipped tiles thus leave no gap in the scale.
            run.Report(worker, (static_cast<double>(row - ty) * ta + (column - tx) + 1) / visits * 100.0);
            tile(column, row, dst, worker);
        }
    });
}

// Stores row values out[0 .. n) at x0 of row y through the mask (source values for the mix).
template <class Tiled>
void StoreThroughMask(const CFilterInfo* info, const Tiled& src, Tiled& dst, int y, int x0, int x1,
                      typename Tiled::PixelType* out, uint8_t* m, typename Tiled::PixelType* orig) {
    // The mix goes against src, so earlier pixels of dst never enter the result. It changes out in
    // place, which means callers must fill out afresh for each row; m and orig need room for x1 -
    // x0 entries.
    if (info->mask != nullptr) {
        filter_detail::LoadMaskSpan(info, y, x0, x1, m);
        filter_detail::LoadSpan(src, y, x0, x1, orig);
        for (int i = 0; i < x1 - x0; ++i)
            if (m[i] != 255) out[i] = Mix(out[i], orig[i], m[i]);
    }
    filter_detail::StoreSpan(dst, y, x0, x1, out);
}

// ---- Motion ---------------------------------------------------------------------------------------------

struct COffset {
    // mult is how many steps of the line landed on this same whole-pixel offset.
    int dx, dy, mult;
};

// The distinct sample offsets of j = -c .. c with how often each occurs, and the offset of j = +c.
std::vector<COffset> MotionOffsets(int c, int stepX, int stepY, COffset* last) {
    std::vector<COffset> out;
    // j is 64 bits wide because up to 1e6 steps of 32768 exceed an int.
    for (int64_t j = -c; j <= c; ++j) {
        // Steps are fixed point with 16 fraction bits, and the shift rounds down, also for
        // negatives. With c = 2, stepX = 32768 and stepY = 0, dx runs -1, -1, 0, 0, 1, which gives
        // three offsets with mult 2, 2 and 1.
        const int dx = static_cast<int>((j * stepX) >> 16), dy = static_cast<int>((j * stepY) >> 16);
        // Looking at the previous entry is enough: dx and dy each move in one direction as j
        // grows, so equal pairs are always neighbours.
        if (!out.empty() && out.back().dx == dx && out.back().dy == dy)
            ++out.back().mult;
        else
            out.push_back({dx, dy, 1});
        if (j == c) *last = {dx, dy, 1};
    }
    return out;
}

// The source premultiplied over a window in planes: counts (1 where a sample counts) and the lanes.
template <class Tiled>
struct CWindow {
    using P = typename Tiled::PixelType;
    static constexpr int L = CSample<P>::kLanes;
    // The corner may be negative, since a window can stick out past the image.
    int x0 = 0, y0 = 0, w = 0, h = 0;
    // Kept as 0 or 1 in the same type as the lanes, so one accumulating routine serves both.
    std::vector<uint16_t> counts;
    std::vector<uint16_t> lanes[L];
    std::vector<P> pixels;  // the raw pixels (for the colour of a last transparent sample)
    std::vector<P> row;

    // Zeroes the planes, then copies in the part that lies inside the image and in cells with
    // content. Everything else stays at count 0, so the summing loops need no bounds tests.
    void Load(const Tiled& s, int wx0, int wy0, int ww, int wh) {
        x0 = wx0, y0 = wy0, w = ww, h = wh;
        const size_t n = static_cast<size_t>(w) * h;
        counts.assign(n, 0);
        for (auto& l : lanes) l.assign(n, 0);
        pixels.assign(n, P{0});
        row.resize(w);
        // The right edge is added in 64 bits before being cut to the image width.
        const int cx0 = std::max(x0, 0), cx1 = static_cast<int>(std::min<int64_t>(int64_t{x0} + w, s.width));
        if (cx0 >= cx1) return;
        for (int j = 0; j < h; ++j) {
            const int y = y0 + j;
            if (y < 0 || y >= s.height) continue;
            filter_detail::LoadSpan(s, y, cx0, cx1, row.data());
            const size_t base = static_cast<size_t>(j) * w + (cx0 - x0);
            // Goes from one tile border to the next, so CellCounts is asked once for each cell
            // crossed rather than for each pixel. From x = 100 the first stretch ends at 128 and
            // the next at 256.
            for (int x = cx0; x < cx1;) {
                const int end = std::min(cx1, ((x >> 7) + 1) << 7);
                const bool counted = CellCounts(s, x >> 7, y >> 7);
                if (counted)
                    for (int k = x; k < end; ++k) {
                        const size_t at = base + (k - cx0);
                        const P p = row[k - cx0];
                        counts[at] = 1;
                        pixels[at] = p;
                        uint16_t v[L];
                        CSample<P>::Lanes(p, v);
                        for (int l = 0; l < L; ++l) lanes[l][at] = v[l];
                    }
                x = end;
            }
        }
    }
};

// The buffers of one worker, kept from tile to tile so that the window is not allocated again for each.
template <class Tiled>
struct CMotionScratch {
    using P = typename Tiled::PixelType;
    CWindow<Tiled> win;
    // n and sums are the 32-bit partial sums of one row; wide takes them over when they are
    // folded.
    std::vector<int32_t> n, sums;
    std::vector<int64_t> wide;
    std::vector<P> out, orig;
    std::vector<uint8_t> m;
};

// Cuts the tile into blocks, loads for each the source window that all offsets can reach, and then
// adds, for every offset, a whole shifted row of the window to the row's sums. scratch must belong
// to the calling worker alone.
template <class Tiled>
void MotionTile(const CFilterInfo* info, const Tiled& src, Tiled& dst, int column, int row,
                const std::vector<COffset>& offsets, COffset last, bool lastNever, int block,
                CMotionScratch<Tiled>& scratch) {
    using P = typename Tiled::PixelType;
    constexpr int L = CSample<P>::kLanes;
    // The ranges start at 0, so the window contains the block itself even when the offsets lie to
    // one side or the list is empty.
    int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
    for (const COffset& o : offsets) {
        minDx = std::min(minDx, o.dx), maxDx = std::max(maxDx, o.dx);
        minDy = std::min(minDy, o.dy), maxDy = std::max(maxDy, o.dy);
    }
    // A tile is 128 pixels square; tiles at the right and bottom edges are cut to the image.
    const int tx0 = column << 7, ty0 = row << 7;
    const int tx1 = std::min(src.width, tx0 + 128), ty1 = std::min(src.height, ty0 + 128);
    CWindow<Tiled>& win = scratch.win;
    std::vector<int32_t>& n = scratch.n;
    std::vector<int32_t>& sums = scratch.sums;
    std::vector<int64_t>& wide = scratch.wide;  // counts, then the lanes
    std::vector<P>& out = scratch.out;
    std::vector<P>& orig = scratch.orig;
    std::vector<uint8_t>& m = scratch.m;
    n.resize(block);
    sums.resize(static_cast<size_t>(block) * L);
    wide.resize(static_cast<size_t>(block) * (L + 1));
    out.resize(block);
    orig.resize(block);
    m.resize(block);
    for (int by = ty0; by < ty1; by += block)
        for (int bx = tx0; bx < tx1; bx += block) {
            const int bw = std::min(block, tx1 - bx), bh = std::min(block, ty1 - by);
            // A block 128 wide at bx = 128 with dx from -10 to 9 needs 147 columns, starting at
            // 118.
            win.Load(src, bx + minDx, by + minDy, bw + maxDx - minDx, bh + maxDy - minDy);
            for (int y = by; y < by + bh; ++y) {
                std::fill(wide.begin(), wide.end(), 0);
                // 32-bit partial sums, folded into 64 bits before 16384 samples could overflow them.
                int pending = 0;
                auto fold = [&] {
                    for (int i = 0; i < bw; ++i) wide[i] += n[i];
                    for (int l = 0; l < L; ++l)
                        for (int i = 0; i < bw; ++i)
                            wide[static_cast<size_t>(l + 1) * block + i] += sums[static_cast<size_t>(l) * block + i];
                    std::fill(n.begin(), n.end(), 0);
                    std::fill(sums.begin(), sums.end(), 0);
                    pending = 0;
                };
                std::fill(n.begin(), n.end(), 0);
                std::fill(sums.begin(), sums.end(), 0);
                for (const COffset& o : offsets) {
                    // 16384 samples of at most 65025 add up to 1065369600, below the int limit. A
                    // single mult cannot pass the limit by itself, because the longer of the two
                    // steps leaves a pixel after at most three samples.
                    if (pending + o.mult > 16384) fold();
                    pending += o.mult;
                    // Index of the window pixel that this offset pairs with x = bx. The window
                    // spans the extreme offsets, so the bw entries from here stay inside its row.
                    const size_t at = static_cast<size_t>(y + o.dy - win.y0) * win.w + (bx + o.dx - win.x0);
                    const int k = o.mult;
                    // The counts get the same weight as the lanes, which keeps the later division
                    // a true average.
                    blur_detail::AccumulateWeighted(n.data(), &win.counts[at], k, bw);
                    for (int l = 0; l < L; ++l)
                        blur_detail::AccumulateWeighted(&sums[static_cast<size_t>(l) * block], &win.lanes[l][at], k, bw);
                }
                // Brings in what has gathered since the last fold; the results below are read from
                // wide alone.
                fold();
                const size_t lastAt = static_cast<size_t>(y + last.dy - win.y0) * win.w + (bx + last.dx - win.x0);
                for (int i = 0; i < bw; ++i) {
                    int64_t s[L];
                    for (int l = 0; l < L; ++l) s[l] = wide[static_cast<size_t>(l + 1) * block + i];
                    // If the last sample falls outside the image from every pixel, there is no
                    // colour to keep and a zero pixel stands in for it.
                    out[i] = lastNever ? MotionResult(wide[i], s, P{0}, false)
                                       : MotionResult(wide[i], s, win.pixels[lastAt + i], win.counts[lastAt + i] != 0);
                }
                StoreThroughMask(info, src, dst, y, bx, bx + bw, out.data(), m.data(), orig.data());
            }
        }
}

// The same sums read sample by sample from the source, for windows too large to gather.
template <class Tiled>
void MotionTileDirect(const CFilterInfo* info, const Tiled& src, Tiled& dst, int column, int row,
                      const std::vector<COffset>& offsets, COffset last, bool lastNever) {
    using P = typename Tiled::PixelType;
    constexpr int L = CSample<P>::kLanes;
    const int tx0 = column << 7, ty0 = row << 7;
    const int tx1 = std::min(src.width, tx0 + 128), ty1 = std::min(src.height, ty0 + 128);
    // The unsigned casts turn a negative coordinate into a huge one, so one comparison covers both
    // ends. CellCounts is asked after that, and callers use PixelGet once this has said yes.
    auto counts = [&](int x, int y) {
        return static_cast<unsigned>(x) < static_cast<unsigned>(src.width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(src.height) && CellCounts(src, x >> 7, y >> 7);
    };
    P out[128], orig[128];
    uint8_t m[128];
    for (int y = ty0; y < ty1; ++y) {
        for (int x = tx0; x < tx1; ++x) {
            // Summed in 64 bits from the start, so no folding is needed here.
            int64_t n = 0, s[L] = {};
            for (const COffset& o : offsets) {
                if (!counts(x + o.dx, y + o.dy)) continue;
                uint16_t v[L];
                CSample<P>::Lanes(src.PixelGet(x + o.dx, y + o.dy), v);
                n += o.mult;
                for (int l = 0; l < L; ++l) s[l] += int64_t{o.mult} * v[l];
            }
            const bool lastCounts = !lastNever && counts(x + last.dx, y + last.dy);
            out[x - tx0] = MotionResult(n, s, lastCounts ? src.PixelGet(x + last.dx, y + last.dy) : P{0}, lastCounts);
        }
        StoreThroughMask(info, src, dst, y, tx0, tx1, out, m, orig);
    }
}

// Every processed pixel becomes 0 (through the mask): a negative length or the radial flag.
template <class Tiled>
void ClearTile(const CFilterInfo* info, const Tiled& src, Tiled& dst, int column, int row) {
    using P = typename Tiled::PixelType;
    const int tx0 = column << 7, ty0 = row << 7;
    const int tx1 = std::min(src.width, tx0 + 128), ty1 = std::min(src.height, ty0 + 128);
    P out[128], orig[128];
    uint8_t m[128];
    for (int y = ty0; y < ty1; ++y) {
        // Refilled for each row because StoreThroughMask mixes source values into out.
        std::fill(out, out + (tx1 - tx0), P{0});
        StoreThroughMask(info, src, dst, y, tx0, tx1, out, m, orig);
    }
}

// Turns length and angle into a list of offsets, drops those that can never hit the image, picks a
// block size or direct sampling, and walks the tiles. It answers true in each case, including the
// ones that change nothing.
template <class Tiled>
bool MotionT(const CFilterInfo* info, const Tiled& src, Tiled& dst, double length, double angle) {
    if (!std::isfinite(length) || !std::isfinite(angle)) return true;
    // The clamp keeps the cast defined. Truncation goes towards zero, so a length of -0.3 gives c
    // = 0 and copies each pixel from itself, while -0.5 gives -1 and clears.
    const double twice = std::clamp(2.0 * length, -1.0, 1e6);
    const int c = static_cast<int>(twice);
    const int reach = MotionBlurTileRadius(length);
    if (c < 0) {
        WalkBlurTiles(info, src, dst, reach,
                      [&](int column, int row, Tiled& d, int) { ClearTile(info, src, d, column, row); });
        return true;
    }
    // Each step is half a pixel, which is why c is twice the length. Length 10 at angle 0 gives c
    // = 20 and stepX = 32768: 41 samples with dx from -10 to 10.
    const int stepX = static_cast<int>(std::cos(angle) * 65536 * 0.5);
    const int stepY = static_cast<int>(std::sin(angle) * 65536 * 0.5);
    COffset last{};
    std::vector<COffset> offsets = MotionOffsets(c, stepX, stepY, &last);
    // An offset as long as the image never lands inside it from any pixel: such samples never count.
    auto never = [&](const COffset& o) { return std::abs(o.dx) >= src.width || std::abs(o.dy) >= src.height; };
    // Has to be settled before last is reset below.
    const bool lastNever = never(last);
    // Besides saving work, this bounds the window: the offsets left are shorter than the image.
    std::erase_if(offsets, never);
    // MotionTile computes an index from last in any case, and the zero offset keeps that index
    // within the window.
    if (lastNever) last = COffset{0, 0, 0};
    int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
    for (const COffset& o : offsets) {
        minDx = std::min(minDx, o.dx), maxDx = std::max(maxDx, o.dx);
        minDy = std::min(minDy, o.dy), maxDy = std::max(maxDy, o.dy);
    }
    // Blocks small enough that a window of the source stays about a megapixel; a direction whose window
    // stays far larger even for small blocks samples the source pixel by pixel instead.
    const int64_t spanX = maxDx - minDx, spanY = maxDy - minDy;
    int block = 128;
    while (block > 16 && (block + spanX) * (block + spanY) > (1 << 20)) block /= 2;
    // With both spans at 2000 the block shrinks to 16 and the window is 2016 * 2016 = 4064256,
    // just under the limit of 4194304, so it is still gathered. Spans of 2100 give 4477456 and are
    // sampled directly.
    const bool direct = (block + spanX) * (block + spanY) > (int64_t{1} << 22);
    // One scratch for each worker number. The index is not checked, so worker numbers have to stay
    // below kImageTileCacheCount.
    std::vector<CMotionScratch<Tiled>> scratch(kImageTileCacheCount);
    WalkBlurTiles(info, src, dst, reach, [&](int column, int row, Tiled& d, int worker) {
        if (direct)
            MotionTileDirect(info, src, d, column, row, offsets, last, lastNever);
        else
            MotionTile(info, src, d, column, row, offsets, last, lastNever, block, scratch[worker]);
    });
    return true;
}

// ---- Radial ---------------------------------------------------------------------------------------------

template <class Tiled>
bool RadialT(const CFilterInfo* info, const Tiled& src, Tiled& dst, double strength, int cx, int cy, int flag,
             bool cap) {
    using P = typename Tiled::PixelType;
    constexpr int L = CSample<P>::kLanes;
    if (!std::isfinite(strength)) return true;
    // Squared as doubles, so large sides do not overflow.
    const double diag = std::sqrt(static_cast<double>(src.width) * src.width + static_cast<double>(src.height) * src.height);
    int reach = strength >= 256.0 ? 3 : (strength >= 128.0 ? 2 : 1);
    // While f stays within 1, samples reach about strength pixels to either side. The first rule
    // gives at most 3 tiles; this one takes over for larger values: 512 needs 512 / 128 + 1 = 5.
    reach = std::max<int>(reach, static_cast<int>(std::min(std::max(strength, 0.0), 1e6) / 128.0) + 1);
    if (flag != 0) {
        WalkBlurTiles(info, src, dst, reach,
                      [&](int column, int row, Tiled& d, int) { ClearTile(info, src, d, column, row); });
        return true;
    }
    WalkBlurTiles(info, src, dst, reach, [&](int column, int row, Tiled& d, int) {
        const int tx0 = column << 7, ty0 = row << 7;
        const int tx1 = std::min(src.width, tx0 + 128), ty1 = std::min(src.height, ty0 + 128);
        P out[128], orig[128];
        uint8_t m[128];
        for (int y = ty0; y < ty1; ++y) {
            for (int x = tx0; x < tx1; ++x) {
                const double dx = x - cx, dy = y - cy;
                const double dist = std::sqrt(dx * dx + dy * dy);
                // At the centre there is no direction. With e = 0 the loop below still runs once,
                // for j = 0, so the pixel samples itself.
                int e = 0, stepX = 0, stepY = 0;
                if (dist > 0.0 && diag > 0.0) {
                    // The distance as a share of the image diagonal. It can pass 1 when the centre
                    // lies outside the image, and cap decides whether it is held there.
                    const double f = cap ? std::min(1.0, dist / diag) : dist / diag;
                    // Beyond twice the diagonal every sample lies outside the image.
                    e = static_cast<int>(std::min(f * 2.0 * strength, 2.0 * diag + 4.0));
                    // The unit direction scaled to half a pixel in 16-bit fixed point. With
                    // strength 20 at half the diagonal, e is 20 and the samples reach about 10
                    // pixels each way.
                    stepX = static_cast<int>(dx / dist * 65536 * 0.5);
                    stepY = static_cast<int>(dy / dist * 65536 * 0.5);
                }
                int64_t n = 0;
                int64_t s[L] = {};
                for (int64_t j = -e; j <= e; ++j) {
                    const int sx = x + static_cast<int>((j * stepX) >> 16), sy = y + static_cast<int>((j * stepY) >> 16);
                    // Same bounds test as in MotionTileDirect. Samples outside the image or in
                    // empty cells do not enter n, so edges are not darkened by them.
                    if (static_cast<unsigned>(sx) >= static_cast<unsigned>(src.width) ||
                        static_cast<unsigned>(sy) >= static_cast<unsigned>(src.height) || !CellCounts(src, sx >> 7, sy >> 7))
                        continue;
                    uint16_t v[L];
                    CSample<P>::Lanes(src.PixelGet(sx, sy), v);
                    ++n;
                    for (int l = 0; l < L; ++l) s[l] += v[l];
                }
                out[x - tx0] = RadialResult(n, s, P{0});
            }
            StoreThroughMask(info, src, d, y, tx0, tx1, out, m, orig);
        }
    });
    return true;
}

// Hands run an unchanged copy to read from while it writes the image. If the copy fails, run is
// not called and the image stays as it was.
template <class Tiled>
bool InPlace(Tiled& image, const std::function<bool(const Tiled&)>& run) {
    Tiled copy;
    if (!copy.Copy(image)) return false;
    return run(copy);
}

}  // namespace

// How many tiles away content can still affect a tile. The clamp has to match the one in MotionT,
// or the walk would skip tiles that samples reach.
int MotionBlurTileRadius(double length) {
    const double twice = std::clamp(2.0 * length, -1.0, 1e6);
    const int c = static_cast<int>(twice);
    const int steps = c > 255 ? 3 : (c > 127 ? 2 : 1);
    // Samples reach at most c / 2 + 1 pixels; a tile is then at most that many pixels from the content.
    const int reach = c < 0 ? 0 : (c / 2 + 1 + 127) / 128;
    // The larger value wins: length 200 gives c = 400, steps 3 and reach 2, so 3; length 500 gives
    // c = 1000 and reach 4, so 4. The answer is at least 1, also for a negative length.
    return std::max(steps, reach);
}

bool MotionBlur(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double length, double angle) {
    return MotionT(info, src, dst, length, angle);
}
bool MotionBlur(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double length, double angle) {
    return MotionT(info, src, dst, length, angle);
}
bool MotionBlur(const CFilterInfo* info, CImageTile32& image, double length, double angle) {
    return InPlace<CImageTile32>(image, [&](const CImageTile32& copy) { return MotionT(info, copy, image, length, angle); });
}
bool MotionBlur(const CFilterInfo* info, CImageTile8& image, double length, double angle) {
    return InPlace<CImageTile8>(image, [&](const CImageTile8& copy) { return MotionT(info, copy, image, length, angle); });
}

// The 32-bit form holds the distance share at 1, so pixels further from the centre than the
// diagonal get no longer line.
bool RadialBlur(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double strength, int cx, int cy,
                int flag) {
    return RadialT(info, src, dst, strength, cx, cy, flag, true);
}
// The 8-bit form leaves the share uncapped. The two formats differ in line length when a centre
// outside the image is further from a pixel than the diagonal.
bool RadialBlur(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double strength, int cx, int cy,
                int flag) {
    return RadialT(info, src, dst, strength, cx, cy, flag, false);
}
bool RadialBlur(const CFilterInfo* info, CImageTile32& image, double strength, int cx, int cy, int flag) {
    return InPlace<CImageTile32>(
        image, [&](const CImageTile32& copy) { return RadialT(info, copy, image, strength, cx, cy, flag, true); });
}
bool RadialBlur(const CFilterInfo* info, CImageTile8& image, double strength, int cx, int cy, int flag) {
    return InPlace<CImageTile8>(
        image, [&](const CImageTile8& copy) { return RadialT(info, copy, image, strength, cx, cy, flag, false); });
}

}  // namespace vuvo
