/*
 * Replaces each block of a grid with one value, the mean of the source pixels in it, on 32-bit and
 * 8-bit tiled images. Both public overloads go to MosaicT, which works through the blocks in
 * chunks of block rows. For each chunk a first parallel pass sums pixels with Add and turns the
 * sums into a table with Value; a second pass then spreads that table over the destination rows
 * and applies the mask. The passes share only the table and, for whole-block masking, one flag per
 * block.
 */
#include "algorithms/effect/mosaic.h"

#include <vector>

#include "algorithms/filter_detail.h"

namespace vuvo {

namespace {

// Running totals for one block. They are 64-bit because a block of 65536 x 65536 pixels can bring
// a colour sum to about 2^48 (2^32 pixels times 255 * 255).
struct CBlockSums {
    int64_t n = 0, a = 0, r = 0, g = 0, b = 0;
    int64_t mask = 0;  // sum of the mask values over the block (whole-block option)
};

// Colours are summed times their alpha, so a transparent pixel adds nothing to the colour but
// still counts in n, which lowers the mean alpha.
void Add(CBlockSums& s, TBpp32 p) {
    const int a = p.A();
    s.a += a;
    s.r += a * p.R();
    s.g += a * p.G();
    s.b += a * p.B();
}
void Add(CBlockSums& s, TBpp8 p) { s.a += p.c; }

// Alpha is divided by the pixel count, colours by the alpha sum. An opaque pixel with R = 200
// beside a fully transparent one gives alpha 255 / 2 = 127 and R = 51000 / 255 = 200, not 100. The
// zero test guards both divisions; the unnamed parameter only selects the overload.
TBpp32 Value(const CBlockSums& s, TBpp32) {
    if (s.a == 0 || s.n == 0) return TBpp32{0};
    return MakeBpp32(static_cast<int>(s.a / s.n), static_cast<int>(s.r / s.a), static_cast<int>(s.g / s.a),
                     static_cast<int>(s.b / s.a));
}
// The 8-bit sum sits in a without weighting, so this is the plain mean, rounded down.
TBpp8 Value(const CBlockSums& s, TBpp8) { return TBpp8{static_cast<uint8_t>(s.n == 0 ? 0 : s.a / s.n)}; }

TBpp32 MosaicMix(TBpp32 v, TBpp32 s, int m) {
    return MakeBpp32(BlendMix(v.A(), s.A(), m), BlendMix(v.R(), s.R(), m), BlendMix(v.G(), s.G(), m),
                     BlendMix(v.B(), s.B(), m));
}
TBpp8 MosaicMix(TBpp8 v, TBpp8 s, int m) { return TBpp8{static_cast<uint8_t>(BlendMix(v.c, s.c, m))}; }

template <class Tiled>
bool MosaicT(const CFilterInfo* info, const Tiled& src, Tiled& dst, int bw, int bh, int option) {
    using P = typename Tiled::PixelType;
    if (bw < 1 || bh < 1 || bw > kMosaicMaxBlock || bh > kMosaicMaxBlock) return false;
    const NRECT& a = info->area;
    // Steps back to a multiple of the block size: y = 10 with bh = 8 gives 8. The remainder of a
    // negative y is negative or zero, so y = -5 with bh = 4 gives -4, and firstRow = 1 then skips
    // to 0.
    const int64_t r0 = a.y - (a.y % bh), c0 = a.x - (a.x % bw);
    const int64_t rEnd = int64_t{a.y} + bh + a.h, cEnd = int64_t{a.x} + bw + a.w;
    if (r0 >= rEnd || c0 >= cEnd) return true;
    // The blocks that hold pixels of the image: start at or after 0, before the image's edge.
    const int64_t firstRow = r0 < 0 ? (-r0 + bh - 1) / bh : 0, firstCol = c0 < 0 ? (-c0 + bw - 1) / bw : 0;
    const int64_t rowsAll = (rEnd - r0 + bh - 1) / bh, colsAll = (cEnd - c0 + bw - 1) / bw;
    const int64_t rowsIn = std::min<int64_t>(rowsAll, (src.height - r0 + bh - 1) / bh);
    const int64_t colsIn = std::min<int64_t>(colsAll, (src.width - c0 + bw - 1) / bw);
    const int rows = static_cast<int>(std::max<int64_t>(rowsIn - firstRow, 0));
    const int cols = static_cast<int>(std::max<int64_t>(colsIn - firstCol, 0));
    if (rows == 0 || cols == 0) return true;
    const int bx0 = static_cast<int>(c0 + firstCol * bw), by0 = static_cast<int>(r0 + firstRow * bh);
    // The image may cut the last blocks; n counts only pixels inside it, so a cut block averages
    // just those.
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{bx0} + int64_t{cols} * bw, src.width));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{by0} + int64_t{rows} * bh, src.height));
    const bool wholeBlocks = info->mask != nullptr && option != 0;

    // Chunks of block rows, one after the other: first the block values, one band per block row; then the
    // rows are written, one band per tile row, so that no two workers make the same tile. Chunks keep the
    // value table small whatever the block size.
    const int chunk = static_cast<int>(std::clamp<int64_t>((int64_t{1} << 22) / cols, 1, rows));
    std::vector<P> values(static_cast<size_t>(chunk) * cols);
    // Bytes rather than std::vector<bool>, whose packed bits would make workers on neighbouring
    // block rows write to the same memory.
    std::vector<uint8_t> selected(wholeBlocks ? values.size() : 0);
    filter_detail::CFilterRun run(info->callback, false);
    std::atomic<int> done{0};
    for (int first = 0; first < rows; first += chunk) {
        const int count = std::min(chunk, rows - first);
        filter_detail::RunBands(count, nullptr, [&](int k, int worker) {
            std::vector<CBlockSums> sums(cols);
            std::vector<P> row(x1 - bx0);
            std::vector<uint8_t> m(wholeBlocks ? static_cast<size_t>(cols) * bw : 0);
            const int y0 = by0 + (first + k) * bh;
            for (int64_t yy = y0; yy < int64_t{y0} + bh; ++yy) {
                const int y = static_cast<int>(yy);
                if (y < src.height) {
                    filter_detail::LoadSpan(src, y, bx0, x1, row.data());
                    for (int x = bx0; x < x1; ++x) {
                        CBlockSums& s = sums[(x - bx0) / bw];
                        ++s.n;
                        Add(s, row[x - bx0]);
                    }
                }
                if (wholeBlocks) {
                    // The mask is read over the full block, even past the image's edge, because
                    // its mean is taken over bw * bh. That division rounds down: an 8 x 8 block is
                    // selected once its mask sum reaches 64.
                    filter_detail::LoadMaskSpan(info, y, bx0, bx0 + cols * bw, m.data());
                    for (int i = 0; i < cols * bw; ++i) sums[i / bw].mask += m[i];
                }
            }
            for (int bc = 0; bc < cols; ++bc) {
                values[static_cast<size_t>(k) * cols + bc] = Value(sums[bc], P{});
                if (wholeBlocks)
                    selected[static_cast<size_t>(k) * cols + bc] = sums[bc].mask / (int64_t{bw} * bh) != 0;
            }
            // The counter outlives the chunk, so progress rises once to 100 over all block rows.
            const int d = done.fetch_add(1) + 1;
            run.Report(worker, 100.0 * d / rows);
        });

        const int ya0 = by0 + first * bh;
        const int yb0 = static_cast<int>(std::min<int64_t>(int64_t{ya0} + int64_t{count} * bh, y1));
        if (ya0 >= yb0) continue;
        // Tile rows are 128 pixels high: pixel rows 100 to 299 touch tile rows 0 to 2 and give
        // three bands.
        const int t0 = ya0 >> 7, tiles = ((yb0 - 1) >> 7) - t0 + 1;
        filter_detail::RunBands(tiles, nullptr, [&](int b, int) {
            const int n = x1 - bx0;
            std::vector<P> out(n), orig(n);
            std::vector<uint8_t> m(n);
            const int ya = std::max(ya0, (t0 + b) << 7), yb = std::min(yb0, (t0 + b + 1) << 7);
            for (int y = ya; y < std::min(yb, dst.height); ++y) {
                const size_t k = static_cast<size_t>((y - ya0) / bh);
                const P* v = &values[k * cols];
                // bx0 is a multiple of bw, so i / bw is the block column.
                for (int i = 0; i < n; ++i) out[i] = v[i / bw];
                if (info->mask != nullptr) {
                    filter_detail::LoadSpan(src, y, bx0, x1, orig.data());
                    if (wholeBlocks) {
                        const uint8_t* sel = &selected[k * cols];
                        for (int i = 0; i < n; ++i)
                            if (!sel[i / bw]) out[i] = orig[i];
                    } else {
                        filter_detail::LoadMaskSpan(info, y, bx0, x1, m.data());
                        for (int i = 0; i < n; ++i)
                            if (m[i] != 255) out[i] = MosaicMix(out[i], orig[i], m[i]);
                    }
                }
                // The destination may be smaller than the source; what lies past its edges is
                // dropped.
                if (bx0 < dst.width) filter_detail::StoreSpan(dst, y, bx0, std::min(x1, dst.width), out.data());
            }
        });
    }
    return true;
}

}  // namespace

bool Mosaic(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int bw, int bh, int option) {
    return MosaicT(info, src, dst, bw, bh, option);
}
bool Mosaic(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, int bw, int bh, int option) {
    return MosaicT(info, src, dst, bw, bh, option);
}

}  // namespace vuvo
