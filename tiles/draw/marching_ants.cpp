// Outline extraction and dot drawing of the marching ants.
#include "tiles/draw/marching_ants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace vuvo {

namespace {

constexpr int kTile = 128;

// Truncation toward zero into the int range; NaN gives 0. Window positions come from doubles that a
// careless zoom or angle could push past any int.
int SatInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(v);
}

inline bool Selected(const TBpp8& p) { return p.c != 0; }

// 0x00BBGGRR to an opaque TBpp32.
TBpp32 FromWindowColour(uint32_t c) {
    return MakeBpp32(255, static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                     static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace

template <class TMask>
void CAnts<TMask>::GetRegion(const TMask* mask) {
    segments.clear();
    width = mask != nullptr ? mask->width : 0;
    height = mask != nullptr ? mask->height : 0;
    if (mask == nullptr) return;
    const NRECT r = mask->AllocatedRect();
    if (r.IsNull()) return;

    // One cell beyond the allocated rectangle on the right and at the bottom, so that the boundary against
    // the next cell is found from that side; cells outside the grid hold no tile and are passed over.
    const int tx0 = r.x / kTile;
    const int ty0 = r.y / kTile;
    const int tx1 = tx0 + r.w / kTile + 1;
    const int ty1 = ty0 + r.h / kTile + 1;
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            const CellLook own = LookAtCell(*mask, tx, ty);
            // A varied tile settles it; the neighbours need not be looked at then.
            const CellLook left = own.varied ? CellLook{} : LookAtCell(*mask, tx - 1, ty);
            const CellLook up = own.varied || left.varied ? CellLook{} : LookAtCell(*mask, tx, ty - 1);
            if (own.varied || left.varied || up.varied) {
                ScanCell(*mask, tx, ty);
            } else if (own.inGrid) {
                // Three uniform cells: the edges they share need no pixel reads. A neighbour outside the
                // grid lies beyond the image border, which the border pass below covers.
                UniformCellEdges(tx, ty, left.inGrid && left.selected != own.selected,
                                 up.inGrid && up.selected != own.selected);
            }
        }
    }

    // The image border: segments on the outer edges of selected border pixels.
    for (int x = 0; x < width; ++x) {
        if (Selected(mask->PixelGet(x, 0))) segments.push_back({x, 0, false});
        if (Selected(mask->PixelGet(x, height - 1))) segments.push_back({x, height, false});
    }
    for (int y = 0; y < height; ++y) {
        if (Selected(mask->PixelGet(0, y))) segments.push_back({0, y, true});
        if (Selected(mask->PixelGet(width - 1, y))) segments.push_back({width, y, true});
    }
}

template <class TMask>
typename CAnts<TMask>::CellLook CAnts<TMask>::LookAtCell(const TMask& mask, int tx, int ty) {
    CellLook look;
    look.inGrid = mask.InGrid(tx, ty);
    if (!look.inGrid) return look;
    if (const auto* tile = mask.Tile(tx, ty)) {
        typename TMask::PixelType v{};
        look.varied = !tile->IsFlat(&v);
        look.selected = Selected(v);
    } else {
        look.selected = Selected(mask.FillValue(tx, ty));
    }
    return look;
}

template <class TMask>
void CAnts<TMask>::UniformCellEdges(int tx, int ty, bool leftDiffers, bool upDiffers) {
    if (!leftDiffers && !upDiffers) return;
    const int bx = tx * kTile;
    const int by = ty * kTile;
    // The cell lies in the grid, so its first column and row are inside the mask.
    const int rows = std::min(kTile, height - by);
    const int cols = std::min(kTile, width - bx);
    // The order of the pixel scan: the left column (its corner pixel vertical before horizontal), then the
    // top row.
    if (leftDiffers) segments.push_back({bx, by, true});
    if (upDiffers) segments.push_back({bx, by, false});
    if (leftDiffers)
        for (int j = 1; j < rows; ++j) segments.push_back({bx, by + j, true});
    if (upDiffers)
        for (int i = 1; i < cols; ++i) segments.push_back({bx + i, by, false});
}

template <class TMask>
void CAnts<TMask>::ScanCell(const TMask& mask, int tx, int ty) {
    const int bx = tx * kTile;
    const int by = ty * kTile;
    // Each pixel against its left and its upper neighbour: a vertical segment before a horizontal one.
    auto compare = [this](int x, int y, bool p, bool leftP, bool upP) {
        if (p != leftP) segments.push_back({x, y, true});
        if (p != upP) segments.push_back({x, y, false});
    };

    // The interior straight from the cell's own tile, for pixels inside the mask only.
    if (const auto* tile = mask.Tile(tx, ty)) {
        const int iEnd = std::min(kTile, width - bx);
        const int jEnd = std::min(kTile, height - by);
        for (int j = 1; j < jEnd; ++j) {
            const TBpp8* row = tile->PixelAddressNC(0, j);
            const TBpp8* above = tile->PixelAddressNC(0, j - 1);
            for (int i = 1; i < iEnd; ++i) {
                compare(bx + i, by + j, Selected(row[i]), Selected(row[i - 1]), Selected(above[i]));
            }
        }
    }
    // The left column and the top row against the neighbouring cells, read through the mask (pixels outside
    // it are 0), which also finds the right and bottom borders from the cell beyond them.
    auto at = [&mask](int x, int y) { return Selected(mask.PixelGet(x, y)); };
    for (int j = 0; j < kTile; ++j) {
        const int x = bx;
        const int y = by + j;
        compare(x, y, at(x, y), at(x - 1, y), at(x, y - 1));
    }
    for (int i = 1; i < kTile; ++i) {
        const int x = bx + i;
        const int y = by;
        compare(x, y, at(x, y), at(x - 1, y), at(x, y - 1));
    }
}

template <class TMask>
void CAnts<TMask>::GetRegionRect(const TMask* mask, int x, int y, int w, int h) {
    segments.clear();
    width = mask != nullptr ? mask->width : 0;
    height = mask != nullptr ? mask->height : 0;
    if (w <= 0 || h <= 0 || w > kAntsMaxRectSide || h > kAntsMaxRectSide) return;
    segments.reserve(2 * static_cast<size_t>(w) + 2 * static_cast<size_t>(h));
    // Positions past the int range wrap, as any int position would.
    auto pos = [](int64_t v) { return static_cast<int>(static_cast<uint32_t>(v)); };
    for (int64_t i = x; i < static_cast<int64_t>(x) + w; ++i) {
        segments.push_back({pos(i), y, false});
        segments.push_back({pos(i), pos(static_cast<int64_t>(y) + h), false});
    }
    for (int64_t j = y; j < static_cast<int64_t>(y) + h; ++j) {
        segments.push_back({x, pos(j), true});
        segments.push_back({pos(static_cast<int64_t>(x) + w), pos(j), true});
    }
}

template <class TMask>
void CAnts<TMask>::PutRegion(CImage32* image, uint32_t phase, uint32_t colour1, uint32_t colour2, int x, int y) {
    Draw(image, phase, FromWindowColour(colour1), FromWindowColour(colour2), x, y);
}

template <class TMask>
void CAnts<TMask>::PutRegionFast(CImageViewWin32* image, uint32_t phase, uint32_t colour1, uint32_t colour2, int x,
                                 int y) {
    Draw(image, phase, Bpp32(colour1), Bpp32(colour2), x, y);
}

template <class TMask>
void CAnts<TMask>::Draw(CImage32* image, uint32_t phase, TBpp32 colour1, TBpp32 colour2, int x, int y) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    if (angle < 0.0) angle += kTwoPi;
    if (angle >= kTwoPi) angle -= kTwoPi;
    if (segments.empty() || image == nullptr) return;

    const int n = SatInt(std::ceil(zoom));
    const int f = SatInt(65536.0 * zoom);
    const int deg = SatInt(angle / std::numbers::pi * 180.0) % 360;
    const bool upright = !(deg >= 45 && deg <= 135) && !(deg >= 225 && deg <= 315);
    const bool rotated = angle != 0.0;
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    const int64_t clipRight = static_cast<int64_t>(clipX) + clipW;
    const int64_t clipBottom = static_cast<int64_t>(clipY) + clipH;

    // Dots outside the image are dropped here, before they could leave the int range.
    auto dot = [&](int64_t dx, int64_t dy, bool vertical) {
        if (dx < 0 || dy < 0 || dx >= image->width || dy >= image->height) return;
        const int64_t along = vertical == upright ? dy : dx;
        const bool second = ((static_cast<uint32_t>(along) + phase) & 4) != 0;
        image->PixelSetNC(static_cast<int>(dx), static_cast<int>(dy), second ? colour2 : colour1);
    };

    for (const TAntsData& s : segments) {
        int64_t u;
        int64_t v;
        if (!rotated && zoom <= 1.0) {
            u = (static_cast<int64_t>(s.x) * f) >> 16;
            v = (static_cast<int64_t>(s.y) * f) >> 16;
        } else if (!rotated) {
            u = SatInt(s.x * zoom);
            v = SatInt(s.y * zoom);
        } else {
            u = SatInt(s.x * zoom * cosA - s.y * zoom * sinA);
            v = SatInt(s.x * zoom * sinA + s.y * zoom * cosA);
        }
        if (mirror) u = -u;
        const int64_t X = static_cast<int64_t>(offsetX) + x + u;
        const int64_t Y = static_cast<int64_t>(y) + offsetY + v;
        if (X < clipX || Y < clipY || X >= clipRight || Y >= clipBottom) continue;

        // The right and bottom borders are drawn one window pixel inside.
        const int k = (s.vertical ? s.x == width : s.y == height) ? -1 : 0;
        if (zoom < 1.0) {
            if (s.vertical) {
                dot(X + k, Y, true);
            } else {
                dot(X, Y + k, false);
            }
            continue;
        }
        // A dot j pixels along the segment is at least j - 2 pixels (in x plus y) from (X, Y); past the
        // image's own extent from there, no further dot can land on it.
        const int64_t reach = std::abs(X) + std::abs(Y) + image->width + image->height + 2;
        const int64_t count = std::min<int64_t>(n, reach);
        for (int64_t j = 0; j < count; ++j) {
            if (!rotated) {
                if (s.vertical) {
                    dot(X + k, Y + j, true);
                } else {
                    dot(X + (mirror ? -j : j), Y + k, false);
                }
                continue;
            }
            const double a = s.vertical ? k : static_cast<double>(j);
            const double b = s.vertical ? static_cast<double>(j) : k;
            int64_t ox = SatInt(a * cosA - b * sinA);
            const int64_t oy = SatInt(a * sinA + b * cosA);
            if (mirror) ox = -ox;
            dot(X + ox, Y + oy, s.vertical);
        }
    }
}

template class CAnts<CImageTile8>;

}  // namespace vuvo
