// The samples of one pen or mouse stroke and what the brush engine asks of them: filtering while samples
// arrive (hand-shake correction, duplicate and too-dense samples), three-point smoothing, interpolation
// inside a segment, extrapolation past both ends, thinning and the pressure tapers.
//
// Positions are canvas pixels; pressure, azimuth and twist run 0..1 and altitude -1..1 (negative: the
// eraser end). Reads of point k clamp k into 0..n-1. On an empty stroke every read answers a zeroed sample
// (and the interpolations false) instead of touching memory before the first point.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/rect.h"

namespace vuvo {

struct TStrokePoint {
    double x = 0.0;
    double y = 0.0;
    double pressure = 0.0;
    double azimuth = 0.0;
    double altitude = 0.0;
    double twist = 0.0;
    int64_t time = 0;  // NTick milliseconds, stamped by the caller
};
static_assert(sizeof(TStrokePoint) == 56);

void InitStrokePoint(TStrokePoint& p);
// Pressure, azimuth and twist into [0, 1], altitude into [-1, 1].
void ForceStrokePoint(TStrokePoint& p);
// a += b, value by value, time included.
void AddStrokePoint(TStrokePoint& a, const TStrokePoint& b);

class CStroke {
public:
    // Longest hand-shake window kept; larger correction levels are treated as this one.
    static constexpr int kMaxCorrection = 256;

    std::vector<TStrokePoint> rawPoints;  // sliding window of raw samples for the hand-shake correction
    int32_t correction = 0;               // window size N; 0 switches the correction off
    std::vector<TStrokePoint> points;     // accepted samples, oldest first
    TStrokePoint lastInput;               // the last sample handed to Add, before correction
    int64_t timeLimit = 50;               // ms: a sample sooner than this after the last may be dropped
    double distanceLimit = 5.0;           // screen pixels: a sample nearer than this may be dropped
    bool keepDuplicates = false;          // false: a sample exactly on the last point is dropped
    bool bezier = true;                   // GetInterpolate uses Bezier segments rather than lines
    bool smooth = true;                   // the brush engine averages the newest-but-one sample
    // Everything the brush engine changed during the stroke (layer coordinates); the caller's undo step
    // covers it. Emptied by Clear, not copied.
    NRECT rect;

    // Filters and appends one sample; p is corrected in place. zoom (screen pixels per image pixel) makes
    // distanceLimit a distance on screen. True when the sample was appended.
    bool Add(TStrokePoint& p, double zoom, bool force, bool repeatFirst);
    void Clear();
    void Copy(const CStroke* other);

    int Count() const { return static_cast<int>(points.size()); }
    TStrokePoint GetClampPos(int i) const;
    const TStrokePoint* GetClampPosP(int i) const;
    TStrokePoint* GetClampPosP(int i);
    TStrokePoint GetPredictPos(int i) const;

    // Position and pressure at fraction t of the segment from point i to i + 1, and the segment's length.
    bool GetInterpolateLinear(int i, double t, double* x, double* y, double* pressure, double* length) const;
    bool GetInterpolateBezier(int i, double t, double* x, double* y, double* pressure, double* length) const;
    bool GetInterpolateCatmullRom(int i, double t, double* x, double* y, double* pressure, double* length) const;
    bool GetInterpolate(int i, double t, double* x, double* y, double* pressure, double* length) const;

    TStrokePoint GetAverage3(int i) const;
    void SetAverage3(int i);
    void SetAverage3();
    void CutNearPoint(double d);
    void SetIriNuki();
    void SetIriNukiRand();

private:
    void CorrectHandShake(TStrokePoint& p);
    // Clamped index; only for a non-empty stroke.
    int Clamp(int i) const;

    std::vector<TStrokePoint> scratch_;  // reused by the whole-stroke rewrites so they do not allocate
    TStrokePoint empty_;                 // what reads of an empty stroke point at
};

}  // namespace vuvo
