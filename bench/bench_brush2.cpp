// Milliseconds per drawn stamp of the brushes that paint with image tips, watercolour or the pixels already
// on the layer: bitmap, scatter, watercolour (round, bitmap, scatter), finger, clone stamp and blur, at
// radius 20 and 100 on a 2048 x 2048 32-bit layer; and finger and blur at radius 50 on a 2048 and an
// 8192 layer, whose ms per stamp must be within 20 % of each other (no per-stamp cost grows with the layer).
//
// Each iteration draws a seeded 160-point stroke (one incremental Update per point, as the input handler
// drives it) across a 1024 x 1024 textured patch in the layer's top-left corner; the rest of the layer is
// empty tiles. A stamp counts when the drawer draws it (the engine's spacing rule per brush kind, followed
// through the stamp observer). ms_per_stamp = time of the strokes / stamps drawn.
//
// Gate: before timing, two strokes drawn from the same start with the same seed must leave the same
// checksum over the patch (the seeded scatter replays), and the stroke must change the patch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_checksum.h"
#include "brush/didud_brush.h"
#include "platform/random.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPatch = 1024;
constexpr int kPoints = 160;

struct Doc {
    CImageTile32 layer, before, color, work;
    CImageTile8 strokeA, strokeB;
    CBrushInfo brush;
    CBrushStroke stroke;
    CDidudBrushUpdateInfo info;
    CDidudBrush engine;
    CStrokeMaterialMulti tips;
    CImage32 tipImage;

    explicit Doc(int side) {
        for (auto* t : {&layer, &before, &color, &work}) t->Resize(side, side);
        for (auto* t : {&strokeA, &strokeB}) t->Resize(side, side);
        // A soft-edged round tip of 64 pixels.
        tipImage.Resize(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
                tipImage.PixelSetNC(x, y, MakeBpp32(d < 1.0 ? static_cast<int>(255 * (1.0 - d * d)) : 0, 20, 40, 60));
            }
        tips.Set(&tipImage, 0);
        engine.SetTipSet(&tips);
        stroke.SetInfo(&brush);
        stroke.bezier = false;
        stroke.smooth = false;
        brush.pressWidth = false;
        // The textured patch: 16-pixel checks of two colours with a gradient.
        CFillInfo<TBpp32> f;
        for (int y = 0; y < kPatch; y += 16)
            for (int x = 0; x < kPatch; x += 16) {
                const int v = ((x ^ y) >> 4 & 1) ? 230 : 30;
                f.color = MakeBpp32(255, v, (x * 255) / kPatch, (y * 255) / kPatch);
                layer.Fill(&f, x, y, 16, 16);
            }
        before.Copy(layer);
    }

    // The layer back to the patch, the stroke buffers empty.
    void Reset() {
        layer.Copy(before);
        strokeA.Clear();
        strokeB.Clear();
        color.Clear();
    }
};

double Spacing(TBrushType type, const CBrushInfo& brush) {
    switch (type) {
        case btBitmap:
        case btBitmapWC: return 2.0 * brush.prop.value[0] / 100.0;
        case btScatter:
        case btScatterWC: return 0.02;
        case btFinger: return 0.05;
        case btBlur: return 0.2;
        default: return 0.15;  // watercolour, stamp
    }
}

// One seeded stroke; answers the stamps drawn.
int Stroke(Doc& doc, TBrushType type, double radius, uint32_t seed) {
    doc.brush.SetType(type);
    doc.brush.size = 2.0 * radius;
    doc.brush.scatterPhase = 0.0;
    doc.brush.patternX = 37;
    doc.brush.patternY = -21;
    doc.info.width = 2.0 * radius;
    doc.engine.SetType(type);
    doc.engine.SetSeed(seed);
    doc.stroke.Clear();
    const double spacing = Spacing(type, doc.brush);
    int drawn = 0;
    bool first = true;
    double lastX = 0.0, lastY = 0.0;
    doc.engine.SetStampObserver([&](const CDidudBrushParam& p, double) {
        if (first || std::hypot(p.x - lastX, p.y - lastY) / p.radius >= spacing) {
            ++drawn;
            first = false;
            lastX = p.x;
            lastY = p.y;
        }
    });
    CRandom random(seed);
    double x = 200, y = 200, heading = 0.5;
    for (int i = 0; i < kPoints + 3; ++i) {
        TStrokePoint sp;
        sp.x = x;
        sp.y = y;
        sp.pressure = 1.0;
        doc.stroke.points.push_back(sp);
        if (i < kPoints) {
            heading += (random.Next() / 32767.0 - 0.5) * 0.2;
            x += std::cos(heading) * 4.0;
            y += std::sin(heading) * 4.0;
        }
        doc.engine.Set32(&doc.stroke, &doc.layer, &doc.before, &doc.strokeA, &doc.strokeB, &doc.color, nullptr,
                         &doc.work);
        NRECT r;
        doc.engine.Update(&doc.stroke, r, doc.info, true);
    }
    doc.engine.SetStampObserver({});
    return drawn;
}

uint64_t PatchSum(const CImageTile32& layer) {
    uint64_t h = kChecksumSeed;
    std::vector<TBpp32> row(kPatch);
    for (int y = 0; y < kPatch; ++y) {
        for (int x = 0; x < kPatch; ++x) row[x] = layer.PixelGet(x, y);
        h = Checksum(row, h);
    }
    return h;
}

void BM_Brush(benchmark::State& state, TBrushType type, int side) {
    const double radius = static_cast<double>(state.range(0));
    auto doc = std::make_unique<Doc>(side);
    const uint64_t untouched = PatchSum(doc->layer);
    Stroke(*doc, type, radius, 7);
    const uint64_t once = PatchSum(doc->layer);
    doc->Reset();
    Stroke(*doc, type, radius, 7);
    if (once != PatchSum(doc->layer) || once == untouched) {
        state.SkipWithError("the stroke does not replay or does not paint");
        return;
    }
    double seconds = 0.0;
    int64_t stamps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc->Reset();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        stamps += Stroke(*doc, type, radius, 7);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["ms_per_stamp"] = stamps > 0 ? seconds * 1000.0 / static_cast<double>(stamps) : 0.0;
    state.counters["stamps"] = static_cast<double>(stamps) / static_cast<double>(state.iterations());
}

#define KIND(name, type)                                                                          \
    BENCHMARK_CAPTURE(BM_Brush, name##_2048, type, 2048)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)
KIND(bitmap, btBitmap);
KIND(scatter, btScatter);
KIND(watercolour, btWC);
KIND(watercolour_bitmap, btBitmapWC);
KIND(watercolour_scatter, btScatterWC);
KIND(finger, btFinger);
KIND(stamp, btStamp);
KIND(blur, btBlur);

// Layer size must not matter.
BENCHMARK_CAPTURE(BM_Brush, finger_2048, btFinger, 2048)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Brush, finger_8192, btFinger, 8192)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Brush, blur_2048, btBlur, 2048)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Brush, blur_8192, btBlur, 8192)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
