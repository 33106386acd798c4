#include "algorithms/tile_walk.h"

namespace vuvo::filter_detail {

void WalkTiles(const CFilterInfo* info, int tilesX, int tilesY, const std::function<bool(int column, int row)>& select,
               const std::function<void(int column, int row)>& visit) {
    int tx, ty, ta, td;
    GetFilterRange(&info->area, tx, ty, ta, td);
    if (td <= 0 || ta <= 0) return;
    CFilterRun run(info->callback, false);
    const double visits = static_cast<double>(ta) * td;
    RunBands(td, nullptr, [&](int b, int worker) {
        const int row = ty + b;
        if (row < 0 || row >= tilesY) return;
        for (int i = 0; i < ta; ++i) {
            const int column = tx + i;
            if (column < 0 || column >= tilesX || !select(column, row)) continue;
            run.Report(worker, (static_cast<double>(b) * ta + i + 1) / visits * 100.0);
            visit(column, row);
        }
    });
}

}  // namespace vuvo::filter_detail
