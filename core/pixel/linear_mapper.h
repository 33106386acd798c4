// A piecewise-linear scale between a slider and a value: a polyline of (position, value) points, read one
// way for the value under a slider coordinate and the other way for the slider coordinate of a value.
// Sliders use it for non-linear scales, fine steps at one end and coarse at the other.
//
// Positions are normalised (0 .. 1 by the callers) and added in ascending order; values ascend too for
// GetPos to be meaningful. Outside the polyline both directions hold to its first or last point.
#pragma once

#include <vector>

namespace vuvo {

class CLinearMapper {
public:
    void Add(double position, double value);
    void Clear();

    // The value at slider coordinate x of a slider scale units long. Without points: x itself.
    double GetValue(double x, int scale) const;
    // The slider coordinate of a value on a slider scale units long. Without points: the value itself.
    double GetPos(double value, int scale) const;

private:
    std::vector<double> positions_;
    std::vector<double> values_;
};

}  // namespace vuvo
