// Comic effect lines: concentrated lines (CFilterLine, wedges pointing at a focus), burst lines (CFilterUni,
// spikes on an ellipse) and speed lines (CFilterRyusen, parallel streaks). Each line is a triangle, bar or
// diamond filled into whichever of a 32-bit, 8-bit and 1-bit tiled target is set, or a 1-pixel line for a
// quick preview.
//
// Randomness comes from Frand, the calling thread's generator, which the generators never seed: callers
// seed it (srand) with a kept seed before each call, so a preview and the final drawing match. Every line
// draws all its numbers before it is culled, so culling and scale never change which lines are drawn.
// A width of 0 or less, or a density that is not a positive finite number, draws nothing; the line count
// never exceeds kMaxEffectLines.
#pragma once

#include "core/pixel/pixel.h"
#include "core/dialog/progress.h"
#include "core/geometry/rect.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

inline constexpr int kMaxEffectLines = 1 << 20;

struct CFilterLineBase {
    NRECT clip;  // document coordinates; lines wholly beyond one side are not drawn; null: no culling
    bool simpleLines = false;
    CImageTile32* target32 = nullptr;
    CImageTile8* target8 = nullptr;
    CImageTile1* target1 = nullptr;
    TBpp32 color32{0};
    TBpp8 color8{0};
    TBpp1 color1{0};
    CImageTile8* mask = nullptr;  // replaces the area by the bounds of its non-zero pixels
    int offsetX = 0;              // the targets' origin in document coordinates
    int offsetY = 0;
    TProgressCallback callback = nullptr;
    bool antiAlias = true;
    double length = 0.5;
    double width = 10.0;
    double density = 0.5;
    double lengthRandom = 0.1;
    double densityRandom = 0.2;
    double widthRandom = 0.0;
    int waveCount = 0;
    double wavePower = 0.1;
    double wavePhase = 0.0;

    // The distance between the points, stored into *far when larger.
    static void FarLength(double x0, double y0, double x1, double y1, double* far);

protected:
    // The kinds of outline a line is drawn as.
    enum class TShape { kTriangle, kBar, kDiamond };
    struct CLine {
        double px, py, qx, qy;  // P (the end the line starts from) and Q, unscaled target coordinates
        double widthRandom;     // the line's random number for its width
        TShape shape;
        double t = 0.5;         // diamond: where it is widest, from P
    };
    // The area after the mask, and the clip moved into target coordinates.
    bool Prepare(NRECT* area, NRECT* clipOut) const;
    // Culls against clip (null: never), then draws into every target. i and total for the progress.
    void Draw(const CLine& line, const NRECT& clip, double scale, int i, int total) const;
    // The bounded line count, 0 for settings that give no count.
    double LineCount(double n) const;
};

struct CFilterLine : CFilterLineBase {
    double aspect = 0.0;  // -1 .. 1: positive flattens the vertical axis, negative the horizontal one

    void Rasterlize(NRECT* area, double scale, double cx, double cy);
    void Rasterlize(CImageTile32& target, NRECT* area, double scale, double cx, double cy, TBpp32 c);
    void Rasterlize(CImageTile8& target, NRECT* area, double scale, double cx, double cy, TBpp8 c);
    void Rasterlize(CImageTile1& target, NRECT* area, double scale, double cx, double cy, TBpp1 c);
};

struct CFilterUni : CFilterLineBase {
    bool outside = true;
    bool inside = true;
    double center = 0.5;
    double offsetRandom = 0.0;

    void Rasterlize(NRECT* area, double scale, double cx, double cy);
    void Rasterlize(CImageTile32& target, NRECT* area, double scale, double cx, double cy, TBpp32 c);
    void Rasterlize(CImageTile8& target, NRECT* area, double scale, double cx, double cy, TBpp8 c);
    void Rasterlize(CImageTile1& target, NRECT* area, double scale, double cx, double cy, TBpp1 c);
};

struct CFilterRyusen : CFilterLineBase {
    bool taper = true;
    double angle = 0.0;  // radians from +x toward +y

    void Rasterlize(NRECT* area, double scale);
    void Rasterlize(CImageTile32& target, NRECT* area, double scale, TBpp32 c);
    void Rasterlize(CImageTile8& target, NRECT* area, double scale, TBpp8 c);
    void Rasterlize(CImageTile1& target, NRECT* area, double scale, TBpp1 c);
};

}  // namespace vuvo
