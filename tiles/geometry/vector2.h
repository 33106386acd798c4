// CVector2: a point or a direction in the plane, in image coordinates (x to the right, y downwards), and the
// point list, an ordered growable array of them, that the line, curve and shape code passes around.
//
// The arithmetic helpers below are the few operations the geometry code needs. Normalize divides each
// component by the length, and leaves a zero vector as (0, 0) rather than producing NaN.
#pragma once

#include <cmath>
#include <vector>

namespace vuvo {

template <class T>
struct CVector2 {
    T x{};
    T y{};

    constexpr CVector2() = default;
    constexpr CVector2(T x_, T y_) : x(x_), y(y_) {}

    friend constexpr bool operator==(const CVector2&, const CVector2&) = default;
};

using CPointList = std::vector<CVector2<double>>;

inline constexpr CVector2<double> operator+(CVector2<double> a, CVector2<double> b) { return {a.x + b.x, a.y + b.y}; }
inline constexpr CVector2<double> operator-(CVector2<double> a, CVector2<double> b) { return {a.x - b.x, a.y - b.y}; }
inline constexpr CVector2<double> operator*(CVector2<double> a, double s) { return {a.x * s, a.y * s}; }

inline constexpr double Dot(CVector2<double> a, CVector2<double> b) { return a.x * b.x + a.y * b.y; }
inline double Length(CVector2<double> a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// a / |a|, or (0, 0) for a zero vector.
inline CVector2<double> Normalize(CVector2<double> a) {
    double len = Length(a);
    if (len == 0.0) return {0.0, 0.0};
    return {a.x / len, a.y / len};
}

}  // namespace vuvo
