// A comic template's picture: blue guide frames for the screen and black crop marks that belong to the
// artwork. The template is centred on the canvas; every end point is truncated before the thick lines'
// one-pixel offsets are added.
#include <algorithm>

#include "core/geometry/units.h"
#include "engine/document/core.h"
#include "tiles/draw/line_draw.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {

constexpr TBpp32 kGuideBlue = Bpp32(0xFF0040FF);
constexpr TBpp32 kMarkBlack = Bpp32(0xFF000000);

int I(double v) { return static_cast<int>(v); }

// Draws a frame two pixels thick as two nested rectangles. With the centre (50, 50), a = 20 and b
// = 10, the inner one runs from (40, 45) to (59, 54) and the outer one from (39, 44) to (60, 55).
// The max calls keep the far edges from falling before the near ones when a size truncates to 0.
void Box(CImage32* image, double xc, double yc, double a, double b) {
    const int N = I(a), M = I(b), x0 = I(xc - a / 2), y0 = I(yc - b / 2);
    const int r = x0 + std::max(N - 1, 1), s = y0 + std::max(M - 1, 1);
    DrawLine(image, x0, y0, r, y0, kGuideBlue, 96);
    DrawLine(image, x0, s, r, s, kGuideBlue, 96);
    DrawLine(image, x0, y0 + 1, x0, s - 1, kGuideBlue, 96);
    DrawLine(image, r, y0 + 1, r, s - 1, kGuideBlue, 96);
    const int R = x0 + std::max(N + 1, 1) - 1, S = y0 + std::max(M + 1, 1) - 1;
    DrawLine(image, x0 - 1, y0 - 1, R, y0 - 1, kGuideBlue, 96);
    DrawLine(image, x0 - 1, S, R, S, kGuideBlue, 96);
    DrawLine(image, x0 - 1, y0, x0 - 1, S - 1, kGuideBlue, 96);
    DrawLine(image, R, y0, R, S - 1, kGuideBlue, 96);
}

// Each arm is two pixels thick, the second line lying above or to the left of the first.
void Cross(CImage32* image, double xc, double yc, double C) {
    const int y = I(yc), x = I(xc);
    DrawLine(image, I(xc - C), y, I(xc + C), y, kGuideBlue, 96);
    DrawLine(image, I(xc - C), y - 1, I(xc + C), y - 1, kGuideBlue, 96);
    DrawLine(image, x, I(yc - C), x, I(yc + C), kGuideBlue, 96);
    DrawLine(image, x - 1, I(yc - C), x - 1, I(yc + C), kGuideBlue, 96);
}

// A vertical mark at x from y0 to y1, a horizontal one at y from x0 to x1: three lines each.
void MarkV(CImage32* image, double x, double y0, double y1) {
    DrawLineY3(image, I(x), I(y0), I(x), I(y1), kMarkBlack, 255);
}
void MarkH(CImage32* image, double y, double x0, double x1) {
    DrawLineX3(image, I(x0), I(y), I(x1), I(y), kMarkBlack, 255);
}

}  // namespace

// Converts the template's centimetres to document pixels and then scales them to the view. Without
// a core there is no resolution or canvas to centre on, so nothing is drawn.
void CDidudVector::PaintComic(CImage32* image, const CRenderVectorInfo* info) const {
    if (core == nullptr) return;
    const TComicTemplate& t = prop.comic;
    const int D = core->Dpi();
    auto px = [D](double cm) { return Cm2Pixel(cm, D); };
    const double sx = info->scaleX, sy = info->scaleY;
    const double cx = info->originX + 0.5 * core->width * sx, cy = info->originY + 0.5 * core->height * sy;
    const double ow = px(t.outerWidth) * sx, oh = px(t.outerHeight) * sy, c = px(t.cutSize) * sx;
    const double K = px(t.openOffset) * sx, L = px(2.0) * sx, C = px(1.0) * sx;

    double centres[2] = {cx, cx};
    const int pages = t.open ? 2 : 1;
    // K is pushed in on both sides of the spine, so the pages lie 2 * K apart. With ow = 1000 and
    // K = 50 the centres are 550 left and right of cx, and the inner page edges 50 from it.
    if (t.open) {
        centres[0] = cx - ow / 2 - K;
        centres[1] = cx + ow / 2 + K;
    }
    // The blue frames are left out of output; the black marks below are drawn either way.
    if (!info->forOutput)
        for (int p = 0; p < pages; ++p) {
            Box(image, centres[p], cy, px(t.innerWidth) * sx, px(t.innerHeight) * sy);
            Box(image, centres[p], cy, ow, oh);
            Box(image, centres[p], cy, px(t.outerWidth + 2 * t.cutSize) * sx, px(t.outerHeight + 2 * t.cutSize) * sy);
            Cross(image, centres[p], cy, C);
        }

    // The outer edges of the bleed. With the numbers above and c = 30, left is cx - 1080 for an
    // open template and cx - 530 for a single page.
    const double left = t.open ? cx - ow - K - c : cx - ow / 2 - c;
    const double right = t.open ? cx + ow + K + c : cx + ow / 2 + c;
    const double top = cy - oh / 2 - c, bottom = cy + oh / 2 + c;
    // X and Y are the bleed corner, Xt and Yt the trim lines c further in, and the signs of dx and
    // dy point away from the page.
    struct Corner {
        double X, Xt, Y, Yt, dx, dy;
    };
    const Corner corners[4] = {{left, left + c, top, top + c, -L, -L},
                               {right, right - c, top, top + c, L, -L},
                               {left, left + c, bottom, bottom - c, -L, L},
                               {right, right - c, bottom, bottom - c, L, L}};
    // Four marks per corner, a bleed and a trim one in each direction. All start at the bleed edge
    // and run outwards, so none crosses the artwork.
    for (const Corner& k : corners) {
        MarkV(image, k.X, k.Y, k.Y + k.dy);
        MarkH(image, k.Y, k.X, k.X + k.dx);
        MarkV(image, k.Xt, k.Y, k.Y + k.dy);
        MarkH(image, k.Yt, k.X, k.X + k.dx);
    }
    if (!t.open) {
        MarkV(image, I(cx), top, top - L);
        MarkV(image, I(cx), bottom, bottom + L);
        MarkH(image, I(cy), left, left - L);
        MarkH(image, I(cy), right, right + L);
    } else {
        MarkH(image, I(cy), left, left - L);
        MarkH(image, I(cy), right, right + L);
        // An open template has its vertical centre marks at the middle of each page, and none at
        // the spine.
        for (double x : centres) {
            MarkV(image, x, top, top - L);
            MarkV(image, x, bottom, bottom + L);
        }
    }
}

}  // namespace vuvo
