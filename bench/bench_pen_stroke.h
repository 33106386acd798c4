// The seeded pen stroke the brush and view benchmarks replay: the same points in both, so their figures for
// one stroke can be read side by side.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "brush/didud_brush.h"
#include "core/pixel/pixel.h"
#include "engine/brush_info/brush_info.h"
#include "engine/stroke/brush_stroke.h"
#include "engine/stroke/stroke.h"
#include "platform/random.h"

namespace vuvo {

// A meandering stroke across a side x side canvas: speed 1 .. 7 pixels per sample, a slowly turning heading,
// pressure wandering in 0.3 .. 1, kept 400 pixels from the edges.
inline std::vector<TStrokePoint> SeededPenStroke(int count, int side) {
    CRandom random(20261217);
    auto uniform = [&random] { return random.Next() / 32767.0; };
    std::vector<TStrokePoint> points;
    double x = 600, y = 600, heading = 0.6, turn = 0.0, pressure = 0.5;
    for (int i = 0; i < count; ++i) {
        TStrokePoint p;
        p.x = x;
        p.y = y;
        p.pressure = pressure;
        points.push_back(p);
        turn = std::clamp(turn + (uniform() - 0.5) * 0.02, -0.05, 0.05);
        heading += turn;
        const double speed = 1.0 + 6.0 * uniform();
        x += std::cos(heading) * speed;
        y += std::sin(heading) * speed;
        if (x < 400 || x > side - 400) heading = std::numbers::pi - heading;
        if (y < 400 || y > side - 400) heading = -heading;
        x = std::clamp(x, 400.0, side - 400.0);
        y = std::clamp(y, 400.0, side - 400.0);
        pressure = std::clamp(pressure + (uniform() - 0.5) * 0.08, 0.3, 1.0);
    }
    return points;
}

// The pen those benchmarks stroke with: radius r, pressure on opacity only, painting in colour.
struct TBenchPen {
    CBrushInfo brush;
    CDidudBrushUpdateInfo info;
    CBrushStroke stroke;
    CDidudBrush engine;

    TBenchPen(double radius, TBpp32 colour) {
        brush.SetPen();
        brush.size = 2 * radius;
        brush.pressWidth = false;
        brush.pressTrans = true;
        info.width = brush.size;
        info.color = colour;
        stroke.SetInfo(&brush);
        engine.SetType(btPen);
    }
    TBenchPen(const TBenchPen&) = delete;
    TBenchPen& operator=(const TBenchPen&) = delete;
};

}  // namespace vuvo
