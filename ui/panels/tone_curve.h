// CToneCurve: the curve editor of the tone-curve filter dialog, on a 256 x 256 graph the host owns. Four
// curves (master, red, green, blue), each a CToneCurveData: control points in ascending x, the smooth path
// through them and the 256-entry table the filter applies.
//
// Curve coordinates: x the input level (0 .. 255, left to right), y the output level (0 .. 255, bottom to
// top); level v is drawn on row 255 - v. The host converts its pointer positions before calling.
#pragma once

#include <array>

#include "core/image/image32.h"
#include "tiles/geometry/bezier_path.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

// A press or a point this close to the path or a point touches it.
inline constexpr double kToneCurveReach = 7.0;

class CToneCurveData {
public:
    CToneCurveData() { Init(); }

    void Init();
    void Copy(const CToneCurveData* src);
    // Rebuilds the path and the table from the points.
    void UpdateCurve();
    bool OnVertex(int x, int y, int* index) const;
    bool OnLine(int x, int y, int* segment, double* t) const;
    const std::array<double, 256>& Curve() const { return table; }
    double Curve(int i) const { return i >= 0 && i <= 255 ? table[i] : 0.0; }

    CPointList points;
    std::array<double, 256> table{};
    CBezierPath path;
};

class CToneCurve {
public:
    CToneCurve() = default;

    void Init();
    // Buttons: 1 left, anything else right.
    void OnMouseDown(int x, int y, int button);
    void OnMouseMove(int x, int y, int button);
    void OnMouseUp(int, int, int) { dragging = false; }
    void Draw(CImage32* image) const;
    CToneCurveData& Active() { return curves[ActiveChannel()]; }

    std::array<CToneCurveData, 4> curves;
    bool dragging = false;
    int dragIndex = 0;
    int channel = 0;

private:
    int ActiveChannel() const { return channel >= 0 && channel < 4 ? channel : 0; }
};

}  // namespace vuvo
