// The discs the seeded pen stroke draws, and the same discs drawn bare: the anchor that compares a stroke's
// stamp rate with its own stamps (keep the maximum, the sampling grid stepped across the motion, opacity by
// pressure) instead of a fixed 5 x 5 stamp re-drawn in one place.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_pen_stroke.h"
#include "brush/draw/fast_disc.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// One drawn stamp as the pen asks for it.
struct TPenDisc {
    double x = 0, y = 0, r = 0;
    int opacity = 255, resolution = 5, stepX = 1, stepY = 1;
    double fastRadius = 10.0;
    bool antialias = true, dither = false;
};

// Records the drawn stamps from the engine's stamp observer (the drawers draw a stamp when it is the first or
// lies 0.1 r or more from the last one).
inline void RecordPenDiscs(CDidudBrush& engine, std::vector<TPenDisc>* discs) {
    engine.SetStampObserver([&engine, discs](const CDidudBrushParam& p, double) {
        if (!engine.FirstStamp() && p.distance / p.radius < 0.1) return;
        TPenDisc d;
        d.x = p.x;
        d.y = p.y;
        d.r = p.radius;
        d.opacity = p.opacity;
        d.resolution = p.resolution;
        d.stepX = p.stepX;
        d.stepY = p.stepY;
        d.fastRadius = p.fastRadius;
        d.antialias = p.info->antialias;
        d.dither = p.info->dither;
        discs->push_back(d);
    });
}

// The stamps of the seeded pen stroke at radius r (8-bit layer of side x side, one Update per point), and
// the checksum of the coverage buffer the stroke left (as a plain image), which drawing the stamps alone
// onto an empty buffer must give again.
struct TPenDiscs {
    std::vector<TPenDisc> discs;
    uint64_t coverage = 0;
};
inline TPenDiscs SeededPenDiscs(double radius, int points, int side) {
    CImageTile8 layer, before, work, strokeA, strokeB;
    for (auto* t : {&layer, &before, &work, &strokeA, &strokeB})
        if (!t->Resize(side, side)) return {};
    const std::vector<TStrokePoint> stroke = SeededPenStroke(points, side);
    TBenchPen pen(radius, MakeBpp32(255, 30, 40, 200));
    pen.stroke.bezier = true;
    pen.stroke.smooth = true;
    std::vector<TPenDisc> discs;
    RecordPenDiscs(pen.engine, &discs);
    for (int i = 0; i < points + 3; ++i) {
        pen.stroke.points.push_back(stroke[static_cast<size_t>(std::min(i, points - 1))]);
        pen.engine.Set8(&pen.stroke, &layer, &before, &strokeA, &strokeB, nullptr, &work);
        NRECT rect;
        pen.engine.Update(&pen.stroke, rect, pen.info, true);
    }
    pen.engine.SetStampObserver(nullptr);
    return {std::move(discs), ChecksumAsPlain(strokeA)};
}

// Draws the discs in order into the buffer as the pen's coverage fill does (no selection); answers the
// seconds it took.
inline double DrawPenDiscs(const std::vector<TPenDisc>& discs, CImageTile8* buffer) {
    const auto start = std::chrono::steady_clock::now();
    for (const TPenDisc& d : discs) {
        CCircleInfo<TBpp8> ci;
        ci.color = TBpp8{255};
        ci.opacity = static_cast<uint8_t>(std::clamp(d.opacity, 0, 255));
        ci.maximum = true;
        ci.antialias = d.antialias;
        ci.samples = d.resolution;
        ci.sampleStepX = d.stepX;
        ci.sampleStepY = d.stepY;
        ci.unite = false;
        ci.dither = d.dither;
        if (d.r > d.fastRadius && !d.dither && !d.antialias)
            FillCircle8Fast(buffer, d.x, d.y, d.r, &ci);
        else
            FillCircleAA8_Auto(buffer, nullptr, 0, 0, d.x, d.y, d.r, &ci);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Bare stamps per second of the discs, each pass on an emptied buffer (its tiles made anew, as a stroke
// makes them), over at least minSeconds of drawing.
inline double PenDiscRate(const std::vector<TPenDisc>& discs, CImageTile8* buffer, double minSeconds) {
    if (discs.empty()) return 0.0;
    double drawing = 0.0;
    int64_t stamps = 0;
    while (drawing < minSeconds) {
        buffer->Clear();
        drawing += DrawPenDiscs(discs, buffer);
        stamps += static_cast<int64_t>(discs.size());
    }
    return static_cast<double>(stamps) / drawing;
}

}  // namespace vuvo
