// Helpers of the polygon fill tests: point lists from literals and images printed as small grids of
// characters, so that an expected fill reads as a picture.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/image/image32.h"
#include "tiles/geometry/vector2.h"

namespace vuvo::polygon_test {

using Points = std::vector<CVector2<double>>;
using Grid = std::vector<std::string>;

// The rectangle x0 .. x1, y0 .. y1 clockwise on screen from the top-left corner.
inline Points Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A five-pointed star drawn in one stroke (every second tip), so its centre is covered twice.
inline Points Pentagram(double cx, double cy, double r) {
    Points p;
    for (int i = 0; i < 5; ++i) {
        const double a = -std::numbers::pi / 2 + (i * 2 % 5) * 2 * std::numbers::pi / 5;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// '.' alpha 0, '#' alpha 255, '+' anything between.
inline Grid AlphaGrid(const CImage32& img) {
    Grid g;
    for (int y = 0; y < img.height; ++y) {
        std::string row;
        for (int x = 0; x < img.width; ++x) {
            const int a = img.PixelGet(x, y).A();
            row += a == 0 ? '.' : a == 255 ? '#' : '+';
        }
        g.push_back(row);
    }
    return g;
}

inline std::vector<int> AlphaRow(const CImage32& img, int y) {
    std::vector<int> r;
    for (int x = 0; x < img.width; ++x) r.push_back(img.PixelGet(x, y).A());
    return r;
}

// A w x h image of transparent black.
inline CImage32 Clear32(int w, int h) {
    CImage32 img(w, h);
    img.Fill(TBpp32{0});
    return img;
}

}  // namespace vuvo::polygon_test
