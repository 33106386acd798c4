// The line walkers: clip once, then one pixel (two for anti-aliased lines) per step of the major axis,
// handed to a per-target pixel writer.
#include "tiles/draw/line_draw.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/blit/blit_clip.h"
#include "core/geometry/rect.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

namespace {

// A coordinate that cannot lie in any image (and NaN) becomes kOutside, so no conversion overflows; every
// writer drops it.
constexpr int kOutside = INT_MIN;
// The cast drops the fraction toward zero, so -0.9 gives 0 and not -1. The limit of 1e9 also keeps
// the difference of two accepted positions inside an int, which WalkLineAA relies on for Y1 - Y0.
int TruncPos(double v) { return (v > -1e9 && v < 1e9) ? static_cast<int>(v) : kOutside; }

// Aliased walk: n = trunc(end) - trunc(start) + 1 pixels from trunc(start + 0.5), minor rounded by
// trunc(minor + 0.5). plot(x, y) gets image coordinates.
template <class Plot>
bool WalkLine(int width, int height, double x0, double y0, double x1, double y1, Plot plot) {
    const NRECT rect(0, 0, width, height);
    bool swapped = false, xMajor = true;
    // ClipLine's swapped flag goes unused here because one opacity serves the whole line;
    // WalkLineAA needs it. A rejected line is the one case that returns false.
    if (!ClipLine(x0, y0, x1, y1, &rect, &swapped, &xMajor)) return false;
    // From here on x means the major axis, whichever way the line runs; the plot calls below turn
    // the pair back.
    if (!xMajor) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    // A line of a single point has no major extent, so its slope is 0 and the loop plots one
    // pixel.
    const double slope = x1 != x0 ? (y1 - y0) / (x1 - x0) : 0.0;
    // The count comes from the truncated ends but the walk starts at the rounded one: 2.6 to 5.2
    // gives first 2, last 5, start 3, so four pixels at 3, 4, 5 and 6.
    const int first = TruncPos(x0), last = TruncPos(x1), start = TruncPos(x0 + 0.5);
    if (first == kOutside || last == kOutside || start == kOutside) return true;
    const int n = last - first + 1;
    int major = start;
    double minor = y0;
    for (int i = 0; i < n; ++i, ++major, minor += slope) {
        const int m = TruncPos(minor + 0.5);
        // Skips this pixel only; the loop header still advances major and minor, so later pixels
        // keep their places.
        if (m == kOutside) continue;
        if (xMajor)
            plot(major, m);
        else
            plot(m, major);
    }
    return true;
}

// Anti-aliased walk in 16.16: each step draws (major, row) with A * (255 - f) / 255 and (major, row + 1)
// with A * f / 255, f the fraction byte of the minor coordinate and A the opacity at that step. The minor
// position is kept in 64 bits: it is not clipped and may lie far outside.
template <class Plot>
bool WalkLineAA(int width, int height, double x0, double y0, int a0, double x1, double y1, int a1, Plot plot) {
    const NRECT rect(0, 0, width, height);
    bool swapped = false, xMajor = true;
    if (!ClipLine(x0, y0, x1, y1, &rect, &swapped, &xMajor)) return false;
    // The opacities belong to the ends, so they must change places whenever the ends did, or the
    // fade would run backwards.
    if (swapped) std::swap(a0, a1);
    if (!xMajor) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    const int X0 = TruncPos(x0), Y0 = TruncPos(y0), X1 = TruncPos(x1), Y1 = TruncPos(y1);
    if (X0 == kOutside || Y0 == kOutside || X1 == kOutside || Y1 == kOutside) return true;
    const int64_t span = int64_t{X1} - X0;
    // From (0, 0) to (4, 1) dy is 16384. At step 1 f is 64, so with A = 255 the near pixel gets
    // 191 and the far one 64.
    const int64_t dy = span != 0 ? (int64_t{Y1 - Y0} * 65536) / span : 0;
    // The division truncates toward zero, so the running opacity never passes a1 and A stays
    // within 0 .. 255.
    const int64_t da = span != 0 ? (int64_t{a1 - a0} * 65536) / span : 0;
    int64_t y = int64_t{Y0} * 65536, a = int64_t{a0} * 65536;
    int major = X0;
    for (int64_t i = 0; i <= span; ++i, ++major, y += dy, a += da) {
        const int A = static_cast<int>(a >> 16);
        // The shifts floor, so row and fraction agree below zero too: y = -16384 gives row -1 and
        // f = 192, putting most of the weight on row 0.
        const int f = static_cast<int>((y >> 8) & 255);
        const int row = static_cast<int>(y >> 16);
        // Both shares round down, so they can add up to one less than A: A = 100 with f = 128
        // gives 49 and 50.
        const auto near = static_cast<unsigned char>(A * (255 - f) / 255);
        const auto far = static_cast<unsigned char>(A * f / 255);
        if (xMajor) {
            plot(major, row, near);
            plot(major, row + 1, far);
        } else {
            plot(row, major, near);
            plot(row + 1, major, far);
        }
    }
    return true;
}

}  // namespace

bool DrawLine(CImage32* img, double x0, double y0, double x1, double y1, TBpp32 color, unsigned char opacity) {
    return WalkLine(img->width, img->height, x0, y0, x1, y1,
                    [&](int x, int y) { img->PixelSetDA(x, y, color, opacity); });
}

bool DrawLine(CImageTile32* img, double x0, double y0, double x1, double y1, TBpp32 color, unsigned char opacity) {
    return WalkLine(img->width, img->height, x0, y0, x1, y1,
                    [&](int x, int y) { tile_write::SetDA(img, x, y, color, opacity); });
}

bool DrawLine(CImageTile1* img, double x0, double y0, double x1, double y1, TBpp1 color, unsigned char opacity) {
    return WalkLine(img->width, img->height, x0, y0, x1, y1,
                    [&](int x, int y) { tile_write::SetDA(img, x, y, color, opacity); });
}

bool DrawLineAA(CImage32* img, double x0, double y0, unsigned char opacity0, double x1, double y1,
                unsigned char opacity1, TBpp32 color) {
    return WalkLineAA(img->width, img->height, x0, y0, opacity0, x1, y1, opacity1,
                      [&](int x, int y, unsigned char a) { img->PixelSetDA(x, y, color, a); });
}

bool DrawLineAA(CImageTile8* img, double x0, double y0, unsigned char opacity0, double x1, double y1,
                unsigned char opacity1, TBpp8 color) {
    return WalkLineAA(img->width, img->height, x0, y0, opacity0, x1, y1, opacity1,
                      [&](int x, int y, unsigned char a) { tile_write::SetDA(img, x, y, color, a); });
}

bool DrawLineAA(CImageTile32* img, double x0, double y0, unsigned char opacity0, double x1, double y1,
                unsigned char opacity1, TBpp32 color) {
    return WalkLineAA(img->width, img->height, x0, y0, opacity0, x1, y1, opacity1,
                      [&](int x, int y, unsigned char a) { tile_write::SetDA(img, x, y, color, a); });
}

// Makes a thicker line from two anti-aliased ones, the second moved one pixel across the main
// direction; an exact diagonal moves in x. Where they share a row, both are composited onto it.
// The result is that of the second line alone.
bool DrawLineAA2(CImage32* img, double x0, double y0, double x1, double y1, TBpp32 color, unsigned char opacity) {
    DrawLineAA(img, std::trunc(x0), std::trunc(y0), opacity, std::trunc(x1), std::trunc(y1), opacity, color);
    if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
        y0 += 1.0;
        y1 += 1.0;
    } else {
        x0 += 1.0;
        x1 += 1.0;
    }
    return DrawLineAA(img, std::trunc(x0), std::trunc(y0), opacity, std::trunc(x1), std::trunc(y1), opacity, color);
}

bool DrawLineCircle(CImage32* img, int cx, int cy, int r, TBpp32 color, unsigned char opacity) {
    // 3 pi r steps; fewer than one step (radius 0) draws nothing.
    const int64_t n = static_cast<int64_t>(9.42477796076938 * r);
    // A negative radius ends here as well. Otherwise steps are about 2/3 pixel of arc apart: r =
    // 10 gives n = 94.
    if (n <= 0) return true;
    const double step = 1.0 / static_cast<double>(n) * 2 * 3.141592653589793;
    // The half pixel puts the centre in the middle of pixel (cx, cy), so truncation below picks
    // the pixel that contains each point.
    const double ox = cx + 0.5, oy = cy + 0.5;
    int firstX = 0, firstY = 0;
    double prevX = 0.0, prevY = 0.0;
    bool prevSteep = false;
    for (int64_t i = 0; i <= n; ++i) {
        const double theta = static_cast<double>(i) * step;
        const double X = ox + r * std::cos(theta), Y = oy + r * std::sin(theta);
        const int px = TruncPos(X), py = TruncPos(Y);
        const bool steep = std::fabs(Y - prevY) > std::fabs(X - prevX);
        bool draw;
        // There is no previous point yet, so the first pixel is drawn unconditionally.
        if (i == 0) {
            firstX = px;
            firstY = py;
            draw = true;
        } else if (px == firstX && py == firstY) {
            continue;  // back at the starting pixel: neither drawn nor remembered
        } else {
            // Several steps can fall in one pixel, and blending each would darken a translucent
            // outline. A step therefore draws only when it enters a new pixel along its faster
            // axis, or when that axis changes.
            const bool majorMoved = steep ? TruncPos(Y) != TruncPos(prevY) : TruncPos(X) != TruncPos(prevX);
            draw = steep != prevSteep || majorMoved;
        }
        if (draw && px != kOutside && py != kOutside) img->PixelSetDA(px, py, color, opacity);
        // Updated even when nothing was drawn, so each comparison is with the last step that was
        // not skipped as the starting pixel.
        prevX = X;
        prevY = Y;
        prevSteep = steep;
    }
    return true;
}

// Resets coverage and both remembered points but leaves threshold as it was.
void CDrawLineBuffer::Initialize() {
    ClearCoverageX();
    ClearCoverageY();
    firstX = firstY = kNone;
    secondX = secondY = kNone;
}

// sizeof covers the whole row only while coverageX is a true array member, not a pointer.
void CDrawLineBuffer::ClearCoverageX() { std::memset(coverageX, 0, sizeof(coverageX)); }
void CDrawLineBuffer::ClearCoverageY() { std::memset(coverageY, 0, sizeof(coverageY)); }

namespace {
// The row must hold at least 20 entries; the sum is at most 20 * 255 = 5100.
int Sum20(const unsigned char* row) {
    int sum = 0;
    for (int i = 0; i < 20; ++i) sum += row[i];
    return sum;
}
}  // namespace

// Reaching the threshold exactly counts as covered, so a cleared row passes only if threshold is 0
// or less.
bool CDrawLineBuffer::IsCoveredX() const { return Sum20(coverageX) >= threshold; }
bool CDrawLineBuffer::IsCoveredY() const { return Sum20(coverageY) >= threshold; }

}  // namespace vuvo
