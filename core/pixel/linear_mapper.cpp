// The slider scale polyline: interpolation in either direction between its points.
#include "core/pixel/linear_mapper.h"

#include <cstddef>

namespace vuvo {

namespace {

// Interpolates `to` at `at` along `from`, holding to the ends. The segment is the last one (from the
// second-to-last point back) whose start is at most `at`; its end is then above `at`, so the divisor is
// never 0. A NaN finds no segment and gives the first point.
double Interpolate(const std::vector<double>& from, const std::vector<double>& to, double at) {
    const std::size_t n = from.size();
    if (at >= from[n - 1]) return to[n - 1];
    if (at < from[0]) return to[0];
    for (std::size_t i = n - 1; i-- > 0;) {
        if (from[i] <= at) return to[i] + (to[i + 1] - to[i]) * (at - from[i]) / (from[i + 1] - from[i]);
    }
    return to[0];
}

}  // namespace

void CLinearMapper::Add(double position, double value) {
    positions_.push_back(position);
    values_.push_back(value);
}

void CLinearMapper::Clear() {
    positions_.clear();
    values_.clear();
}

double CLinearMapper::GetValue(double x, int scale) const {
    if (positions_.empty()) return x;
    return Interpolate(positions_, values_, x / scale);
}

double CLinearMapper::GetPos(double value, int scale) const {
    if (values_.empty()) return value;
    return Interpolate(values_, positions_, value) * scale;
}

}  // namespace vuvo
