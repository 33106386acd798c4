/*
 * Clips a filter frame's tile range to the image's grid and hands each remaining tile row to
 * RunBands as a band. Within a row, WalkTiles asks select first, then reports progress, then calls
 * visit, so a skipped tile reports nothing.
 */
#include "algorithms/tile_walk.h"

namespace vuvo::filter_detail {

CGridSpan GridSpan(int tx, int ty, int ta, int td, int tilesX, int tilesY) {
    CGridSpan s;
    s.column0 = std::max(tx, 0);
    s.row0 = std::max(ty, 0);
    // The 64-bit sum keeps a huge count from overflowing. With tx -2, ta 5 and 10 tiles across,
    // columns is 3 from column 0; a range wholly outside gives 0.
    s.columns = static_cast<int>(std::max<int64_t>(std::min<int64_t>(int64_t{tx} + ta, tilesX) - s.column0, 0));
    s.rows = static_cast<int>(std::max<int64_t>(std::min<int64_t>(int64_t{ty} + td, tilesY) - s.row0, 0));
    return s;
}

void WalkTiles(const CFilterInfo* info, int tilesX, int tilesY, const std::function<bool(int column, int row)>& select,
               const std::function<void(int column, int row)>& visit) {
    int tx, ty, ta, td;
    GetFilterRange(&info->area, tx, ty, ta, td);
    if (td <= 0 || ta <= 0) return;
    CFilterRun run(info->callback, false);
    const double visits = static_cast<double>(ta) * td;
    // Only the part of the range inside the grid is walked; visits keep their numbers in the whole range.
    const CGridSpan span = GridSpan(tx, ty, ta, td, tilesX, tilesY);
    RunBands(span.rows, nullptr, [&](int b, int worker) {
        const int row = span.row0 + b;
        for (int column = span.column0; column < span.column0 + span.columns; ++column) {
            if (!select(column, row)) continue;
            // In a range of 4 by 2 tiles, the third tile of the second row reports 7 / 8, or 87.5.
            run.Report(worker, (static_cast<double>(row - ty) * ta + (column - tx) + 1) / visits * 100.0);
            visit(column, row);
        }
    });
}

}  // namespace vuvo::filter_detail
