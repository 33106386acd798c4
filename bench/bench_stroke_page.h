// The reference page the stroke-road benchmarks draw on ("B4@600" with its derived images, a quarter of its
// size in the smoke run), made once per process, the layer the stroke goes on, the pen, and the checksum that
// tells a stroke's undo left the layer as it was.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_smoke.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "tests/support/b4_page.h"

namespace vuvo {

inline fixture::CB4Page& StrokeRoadPage() {
    static std::unique_ptr<fixture::CB4Page> page = [] {
        fixture::TB4PageOptions options;
        options.derived = true;
        if (BenchSmoke()) options.scale = 0.25;
        return std::make_unique<fixture::CB4Page>(options);
    }();
    return *page;
}

// Makes the topmost visible 32-bit layer of the page active; without one the benchmark is skipped (false).
inline bool StrokeRoadActivateLayer(benchmark::State& state, CDidudEngine& doc) {
    int slot = -1;
    for (int i = doc.layers.count - 1; i >= 0 && slot < 0; --i)
        if (doc.layers.items[i]->type == kLayer32 && doc.layers.items[i]->visible) slot = i;
    if (slot < 0) {
        state.SkipWithError("the page has no visible 32-bit layer");
        return false;
    }
    doc.SetActive(slot);
    return true;
}

// The control's normal brush as the stroke-road pen: radius r, pressure on opacity only, no correction, in the
// roads' colour.
inline void StrokeRoadPen(CDidudControl& control, double radius) {
    CBrushInfo& pen = *control.BrushNormal();
    pen.SetPen();
    pen.size = 2 * radius;
    pen.pressWidth = false;
    pen.pressTrans = true;
    pen.correction = 0;
    control.SetColor(MakeBpp32(255, 200, 40, 30));
}

// The top-left side x side pixels of a 32-bit layer.
inline uint64_t StrokeRoadLayerSum(const CDidudLayer& layer, int side) {
    uint64_t h = kChecksumSeed;
    std::vector<uint32_t> row(static_cast<size_t>(side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) row[static_cast<size_t>(x)] = layer.image32.PixelGet(x, y).c;
        h = Checksum(row, h);
    }
    return h;
}

}  // namespace vuvo
