/*
 * Turns density tiles into 1-bit dot tiles in two stages. RenderHalftone first walks the touched
 * cells on the calling thread, releasing blank ones, allocating the others and queueing a job for
 * each that got its tile. It then runs the jobs in batches on the workers, where
 * UpdateHalftoneTile dithers one tile per call. The order matters, since the workers look tiles up
 * and do not create them.
 */
#include "engine/update/halftone_render.h"

#include <algorithm>
#include <cstdint>

#include "platform/threads.h"

namespace vuvo {

namespace {

// Tile side in pixels. It has to stay a multiple of 8, because a row is written as whole bytes.
constexpr int kSide = 128;

// The phase along one axis: 0 for a non-negative offset, else P - (-offset mod P), 0 when that is P.
int Phase(int offset, int period) {
    if (offset >= 0 || period <= 0) return 0;
    // Widened to 64 bits so that negating the smallest int cannot overflow. With offset -10 and
    // period 8, r is 2 and the phase 6; with offset -16, r is 0 and so is the phase.
    const int r = static_cast<int>((-static_cast<int64_t>(offset)) % period);
    return r == 0 ? 0 : period - r;
}

// The source pointer is borrowed from the density image, which must stay unchanged until the
// render ends.
struct THalftoneJob {
    int column;
    int row;
    const CImage8* source;
    TBpp8 fill;
};

}  // namespace

std::vector<int> HalftoneBatches(int count, int batch) {
    std::vector<int> sizes;
    // A batch below 1 would keep the loop from advancing. A count of 0 gives an empty list.
    if (batch < 1) batch = 1;
    for (int done = 0; done < count; done += batch) sizes.push_back(std::min(batch, count - done));
    return sizes;
}

void GetHalftoneOffset(const CHalftoneData& screen, int ofsx, int ofsy, int* sx, int* sy) {
    const int doubled = screen.Type() == kHalftoneCircle ? 2 : 1;
    *sx = Phase(ofsx, screen.CellWidth() * doubled);
    *sy = Phase(ofsy, screen.CellHeight() * doubled);
}

void UpdateHalftoneTile(const CHalftoneData& screen, CImageTile1* dots, const CImage8* source, TBpp8 fill, int column,
                        int row, int ofsx, int ofsy) {
    int sx = 0, sy = 0;
    GetHalftoneOffset(screen, ofsx, ofsy, &sx, &sy);
    CImage1* tile = dots->Tile(column, row);
    if (tile == nullptr) return;
    // Positions run on across tiles, so the pattern has no seam at a tile edge: with sx 13, column
    // 2 starts at 269.
    const int baseX = sx + kSide * column, baseY = sy + kSide * row;
    for (int y = 0; y < kSide; ++y) {
        TBpp1* out = tile->PixelAddressY(y);
        const TBpp8* in = source ? source->PixelAddressNC(0, y) : nullptr;
        for (int byte = 0; byte < kSide / 8; ++byte) {
            uint8_t bits = 0;
            for (int b = 0; b < 8; ++b) {
                const int x = byte * 8 + b;
                const int v = in ? in[x].c : fill.c;
                // The leftmost pixel of a byte goes into its lowest bit, so x = 10 is bit 2 of
                // byte 1.
                bits |= static_cast<uint8_t>((screen.DitherPixel(baseX + x, baseY + y, v).c & 1) << b);
            }
            out[byte].c = bits;
        }
    }
}

bool RenderHalftone(const CHalftoneData& screen, CImageTile1* dots, const CImageTile8* density, int x, int y, int w,
                    int h, int ofsx, int ofsy, int workers, THalftoneRenderStats* stats) {
    THalftoneRenderStats local;
    THalftoneRenderStats& s = stats ? *stats : local;
    s = THalftoneRenderStats{};
    NRECT r(x, y, w, h);
    r.Clip(dots->width, dots->height);
    // A rectangle wholly outside the dot image counts as success, with the stats already reset.
    if (r.w <= 0 || r.h <= 0) return true;
    r.Align(kSide);
    // Widening to whole tiles can reach past the image, so the cell range is limited to the grid
    // again. A rectangle from x 100 to 160 covers columns 0 and 1.
    const int c0 = std::max(r.x / kSide, 0), r0 = std::max(r.y / kSide, 0);
    const int c1 = std::min((r.x + r.w) / kSide, dots->TilesX()), r1 = std::min((r.y + r.h) / kSide, dots->TilesY());

    std::vector<THalftoneJob> jobs;
    for (int row = r0; row < r1; ++row)
        for (int column = c0; column < c1; ++column) {
            const CImage8* source = density->Tile(column, row);
            const TBpp8 fill = density->FillValue(column, row);
            if (source == nullptr && fill.c == 0) {
                dots->TileFree(column, row);
                dots->SetFillValue(column, row, dots->DefaultFill());
                ++s.released;
                continue;
            }
            if (dots->TileAlloc(column, row) == nullptr) {
                // Left empty rather than stale: the next whole render fills it in.
                dots->SetFillValue(column, row, dots->DefaultFill());
                s.allocationFailed = true;
                continue;
            }
            jobs.push_back({column, row, source, fill});
        }

    const int shares = std::clamp(workers, 1, kHalftoneBatch);
    size_t first = 0;
    for (int size : HalftoneBatches(static_cast<int>(jobs.size()))) {
        const THalftoneJob* batch = jobs.data() + first;
        // As few shares as give the same number of rounds: 12 tiles on 8 workers take two rounds either way.
        const int rounds = (size + shares - 1) / shares;
        const int n = (size + rounds - 1) / rounds;
        RunWorkers(n, [&](int index) {
            // Each worker steps by n, so no two share a tile: with 12 tiles and n = 6, worker 0
            // takes jobs 0 and 6.
            for (int k = index; k < size; k += n) {
                const THalftoneJob& job = batch[k];
                UpdateHalftoneTile(screen, dots, job.source, job.fill, job.column, job.row, ofsx, ofsy);
            }
        });
        s.batches.push_back(size);
        first += static_cast<size_t>(size);
    }
    s.tiles = static_cast<int>(jobs.size());
    return !s.allocationFailed;
}

}  // namespace vuvo
