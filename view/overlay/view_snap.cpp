// The guides of the brush snap rulers: drawn at render scale into the canvas piece (parallel lines, the
// cross lattice, vanishing-point rays, radial lines, concentric circles and the marker) and in window
// pixels for the curve ruler with its control frame.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/blit/blit_clip.h"
#include "engine/document/engine.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_tool.h"
#include "tiles/disc/circle_fill_plain.h"
#include "tiles/draw/line_draw.h"
#include "tiles/geometry/catmull_rom.h"
#include "tiles/geometry/line_geometry.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {

namespace {

constexpr TBpp32 kSnapRed = Bpp32(0xFFFF0000u);
constexpr TBpp32 kSnapWhite = Bpp32(0xFFFFFFFFu);
constexpr double kPi = std::numbers::pi;

using TPoint = CVector2<double>;

// Values outside 0..255 saturate here, where the cast alone would wrap and turn 256 into 0.
unsigned char Alpha(int a) { return static_cast<unsigned char>(std::clamp(a, 0, 255)); }

// A one-pixel line whose pixels follow from its end points alone, never from the image it is cut to: the
// pipeline draws the render-scale guides into pieces of the work image, which must join without seams.
// One pixel per whole step of the major axis, at the floor of the minor coordinate there.
void PlotLine(CImage32* img, double x0, double y0, double x1, double y1, TBpp32 c, unsigned char a) {
    // From (0, 0.5) to (4, 2.5) the slope is 0.5, so the columns 0 to 4 get the rows 0, 1, 1, 2,
    // 2. A line at exactly 45 degrees counts as x-major.
    const double dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double m0 = xMajor ? x0 : y0, m1 = xMajor ? x1 : y1, n0 = xMajor ? y0 : x0;
    // The major difference is zero only when both ends coincide; slope 0 then avoids the division,
    // and a point on a whole coordinate still plots one pixel.
    const double d = xMajor ? dx : dy, slope = d != 0.0 ? (xMajor ? dy : dx) / d : 0.0;
    const int limit = (xMajor ? img->width : img->height) - 1;
    // Only the range of steps is cut to the image. The minor coordinate below is still computed
    // from the uncut start m0, n0, so a piece gets the same pixels as the whole line would.
    const double from = std::max(std::ceil(std::min(m0, m1)), 0.0);
    const double to = std::min(std::floor(std::max(m0, m1)), static_cast<double>(limit));
    // The negated test also returns when a bound is NaN, which must not reach the casts to int in
    // the loop.
    if (!(from <= to)) return;
    for (int m = static_cast<int>(from); m <= static_cast<int>(to); ++m) {
        const double n = std::floor(n0 + (m - m0) * slope);
        // This bounds the value before the cast to int, which is undefined for a double outside
        // int's range. It is not a cut to the image: PixelSetDA still gets minor coordinates such
        // as -1 or ones past the far edge.
        if (n < -1.0 || n > 1e9) continue;
        if (xMajor)
            img->PixelSetDA(m, static_cast<int>(n), c, a);
        else
            img->PixelSetDA(static_cast<int>(n), m, c, a);
    }
}

// A red line with a white twin one pixel lower (mostly horizontal) or one pixel right.
void RedLine(CImage32* img, double x0, double y0, double x1, double y1, int alpha) {
    // The twin is shifted across the line's main direction, because a horizontal line shifted to
    // the right would just cover itself in white. Equal differences take the shift to the right.
    const unsigned char a = Alpha(alpha);
    PlotLine(img, x0, y0, x1, y1, kSnapRed, a);
    if (std::fabs(x1 - x0) > std::fabs(y1 - y0))
        PlotLine(img, x0, y0 + 1, x1, y1 + 1, kSnapWhite, a);
    else
        PlotLine(img, x0 + 1, y0, x1 + 1, y1, kSnapWhite, a);
}

void RedLine(CImage32* img, TPoint a, TPoint b, int alpha) { RedLine(img, a.x, a.y, b.x, b.y, alpha); }

// The same, first cut to clip; nothing when the segment misses it.
void RedLineClipped(CImage32* img, double x0, double y0, double x1, double y1, int alpha, const NRECT* clip) {
    // A null clip draws the whole segment.
    if (clip != nullptr) {
        // ClipLine's two flags go unused, since PlotLine works out the major axis again from the
        // end points.
        bool swapped = false, xMajor = false;
        if (!ClipLine(x0, y0, x1, y1, clip, &swapped, &xMajor)) return;
    }
    RedLine(img, x0, y0, x1, y1, alpha);
}

// Both arms go through RedLine, so the horizontal one has its white twin below and the vertical
// one to its right.
void RedCross(CImage32* img, TPoint p, double half, int alpha) {
    RedLine(img, p.x - half, p.y, p.x + half, p.y, alpha);
    RedLine(img, p.x, p.y - half, p.x, p.y + half, alpha);
}

// The marker: a cross of +-half, a 7 x 7 white square and a 5 x 5 red one inside it, all at alpha 128.
void Marker(CImage32* img, TPoint p, double half) {
    RedCross(img, p, half, 128);
    // Both squares start from the same truncated centre, which keeps the white rim one pixel wide
    // on every side: p.x = 40.7 gives white columns 37 to 43 and red columns 38 to 42. They come
    // after the cross so that they cover its middle.
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    img->Fill(x - 3, y - 3, 7, 7, kSnapWhite, 128);
    img->Fill(x - 2, y - 2, 5, 5, kSnapRed, 128);
}

// The brush rulers' guides show while the view's tool draws along them.
bool ViewSnapGuidesShown(const CDidudView& view) { return view.Tool() != nullptr && view.Tool()->BrushSnappable(); }

// A coordinate of -1 stands for no mark, and one such coordinate is enough to hide the marker.
bool MarkerSet(const CDidudView& view, const CDidudAlign& align) {
    const TPoint m = align.marks[0];
    return view.brushSnapMark && m.x != -1.0 && m.y != -1.0;
}

// Turns v by a radians. With y growing downwards a positive angle looks clockwise on the screen:
// (1, 0) turned by a quarter becomes (0, 1), which points down.
TPoint Turned(TPoint v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// Draws the marker first, for whichever brush ruler is set, and then the guides of that ruler; the
// curve ruler ends in the default case because DrawBrushSnapCurve draws it. Ruler positions are in
// document coordinates and pass through place, while spacings such as 50 or 100 are added after it
// and so are pixels of the target. Drawing can change the ruler: the vanishing-point case writes
// its result back into align.
void CDidudViewAux::DrawBrushSnap(CImage32* image, const NRECT* clip, bool skip) {
    CDidudEngine* e = view->engine;
    if (skip || image == nullptr || e == nullptr || e->align == nullptr || !ViewSnapGuidesShown(*view)) return;
    CDidudAlign& align = *e->align;
    const double cz = view->cz, ox = view->images.overlayOriginX, oy = view->images.overlayOriginY;
    auto place = [&](TPoint p) { return TPoint{p.x * cz + ox, p.y * cz + oy}; };
    if (MarkerSet(*view, align)) Marker(image, place(align.marks[0]), 30.0);

    const double W = e->width, H = e->height, zoom = view->info->zoom;
    const bool editing = align.editing;
    switch (align.Brush()) {
        case kAlignBrushParallel: {
            TPoint c;
            view->GetViewCenter(&c.x, &c.y);
            c = place(c);
            // Half the length of each line: an 800 x 600 document at zoom 0.5 gives 0.5 * 2 * 1400
            // = 1400 pixels to either side of the centre.
            const int L = static_cast<int>(2 * zoom * (W + H));
            const TPoint d{L * std::cos(align.angle), L * std::sin(align.angle)};
            const int alpha = editing ? 196 : 64;
            // Mostly horizontal lines are stacked vertically and the others side by side. The step
            // of 50 is measured along that axis, so the true distance between lines shrinks with
            // the slant, to about 43 pixels at 30 degrees.
            const bool across = std::fabs(d.x) > std::fabs(d.y);
            // A window 900 pixels high gives n = 18, that is 36 lines with shifts from -900 to 850
            // around the view centre.
            const int n = (across ? view->Window()->height : view->Window()->width) / 50;
            for (int k = -n; k < n; ++k) {
                const TPoint shift = across ? TPoint{0.0, 50.0 * k} : TPoint{50.0 * k, 0.0};
                RedLine(image, c + d + shift, c - d + shift, alpha);
            }
            if (editing) {
                const TPoint b = place(snapEdit.base);
                image->Fill(static_cast<int>(b.x - 3), static_cast<int>(b.y - 3), 6, 6, kSnapRed, 196);
            }
            break;
        }
        case kAlignBrushCrisscross: {
            // The lattice keeps its phase in the work image when only a piece of it is drawn here.
            const int lx = -(view->images.overlayTargetX % 100), ly = -(view->images.overlayTargetY % 100);
            // With overlayTargetX at 250, lx is -50 and the vertical lines fall on -50, 50, 150 in
            // the piece, which are 200, 300, 400 in the work image. The counts run past the far
            // edge to make up for the phase.
            for (int k = -1; k <= image->height / 100 + 1; ++k) {
                const double y = ly + 100.0 * k;
                RedLineClipped(image, lx, y, image->width + 100.0 + lx, y, 64, clip);
            }
            for (int k = -1; k <= image->width / 100 + 1; ++k) {
                const double x = lx + 100.0 * k;
                RedLineClipped(image, x, ly, x, image->height + 100.0 + ly, 64, clip);
            }
            break;
        }
        case kAlignBrushVanish: {
            const int count = align.vanishState[0];
            const auto& P = align.vanishPoints;
            const TPoint q = place(snapEdit.pointer);
            // While fewer than four points are set, the guides show the construction. An odd count
            // means a line has been begun, so it stretches from its first point to the pointer; an
            // even count shows a cross where the next line would start. With three points, P[0] to
            // P[1] is drawn complete and P[2] is joined to the pointer.
            if (count >= 0 && count <= 3) {
                if (editing && (count == 0 || count == 2)) RedCross(image, q, 30.0, 196);
                if (count == 1 || count == 3) RedLine(image, q, place(P[static_cast<size_t>(count - 1)]), 196);
                if (count >= 2) RedLine(image, place(P[0]), place(P[1]), 196);
                break;
            }
            if (count != 4) break;
            CLine a, b;
            // The first two points define one line and the last two the other; their crossing is
            // the vanishing point.
            a.Set(&P[0], &P[1]);
            b.Set(&P[2], &P[3]);
            TPoint v;
            if (!a.GetCrossPoint(&b, &v)) {
                align.InitVanish();  // two parallel lines make no vanishing point
                break;
            }
            // The crossing is stored in the ruler here, truncated to whole document pixels, while
            // the rays below keep using the exact v.
            align.vanishState[1] = static_cast<int32_t>(v.x);
            align.vanishState[2] = static_cast<int32_t>(v.y);
            // u1 points from the vanishing point to the middle of the first pair, and u is the
            // mean of that vector and its counterpart for the second pair. The fan is centred on
            // u.
            const TPoint u1 = ((P[0] - v) + (P[1] - v)) * 0.5;
            const TPoint u = (((P[2] - v) + (P[3] - v)) * 0.5 + u1) * 0.5;
            // Half the angle between u and the first line, so i = 2 lands on that line and i = -2
            // mirrors it on the other side of u; these two rays are drawn stronger. If the first
            // line lies 20 degrees from u, the nine rays are 10 degrees apart and span -40 to 40.
            const double step = (Atan3(u1.y, u1.x) - Atan3(u.y, u.x)) / 2;
            const TPoint from = place(v);
            for (int i = -4; i <= 4; ++i)
                RedLine(image, from, place(v + Turned(u, i * step) * 10.0), i == -2 || i == 2 ? 128 : 64);
            break;
        }
        case kAlignBrushRadial: {
            const TPoint c = place(TPoint{static_cast<double>(align.centerX), static_cast<double>(align.centerY)});
            const double R = static_cast<int>(2 * zoom * (W + H));
            const int alpha = editing ? 196 : 96;
            // The 32 rays are 11.25 degrees apart and start 25 pixels out, which keeps the crowded
            // middle free for the small cross.
            for (int k = 0; k < 32; ++k) {
                const double t = 2 * kPi * k / 32;
                const TPoint dir{std::cos(t), std::sin(t)};
                RedLine(image, c + dir * 25.0, c + dir * R, alpha);
            }
            RedCross(image, c, 5.0, alpha);
            break;
        }
        case kAlignBrushCircle: {
            const TPoint c = place(TPoint{static_cast<double>(align.centerX), static_cast<double>(align.centerY)});
            const int sum = e->width + e->height;
            // The spacing is in document pixels and is scaled by zoom below. An 800 x 600 document
            // has the sum 1400, hence a spacing of 100 and 28 circles, the innermost with radius
            // 0.
            const int s = sum < 1000 ? 30 : 100;
            const int circles = 2 * sum / s;
            const int alpha = editing ? 196 : 128;
            for (int i = 0; i < circles; ++i) {
                const double r = i * s * zoom;
                // Circles are drawn as separate dashes. Below a circumference of 768 there is one
                // about every 10 pixels, so r = 50 gets 31 dashes of 8 pixels; larger ones get a
                // fixed 48 dashes of 14 pixels, which lie about 26 pixels apart at r = 200.
                const bool small = 2 * kPi * r < 768;
                const int n = small ? std::max(4, static_cast<int>(2 * kPi * r / 10)) : 48;
                const double h = small ? 4.0 : 7.0;
                for (int j = 0; j < n; ++j) {
                    // The innermost circle is a small cross at the centre.
                    if (i == 0 && j != 0 && j != n / 4) continue;
                    const double t = 2 * kPi * j / n;
                    const TPoint m = c + TPoint{std::cos(t), std::sin(t)} * r;
                    // At radius 0 both remaining dashes are centred on c: with n = 4, j = 0 gives
                    // a vertical one and j = 1 a horizontal one, which together form the cross.
                    const TPoint tangent{-std::sin(t) * h, std::cos(t) * h};
                    const TPoint a = m - tangent, b = m + tangent;
                    RedLineClipped(image, a.x, a.y, b.x, b.y, alpha, clip);
                }
            }
            break;
        }
        default: break;
    }
}

// Draws the marker alone, placed from the vector cache's origin instead of the overlay's. The
// parallel, radial and other guides are left to DrawBrushSnap.
void CDidudViewAux::DrawBrushSnapGPU(CImage32* image, const NRECT* /*clip*/) {
    const CDidudEngine* e = view->engine;
    if (image == nullptr || e == nullptr || e->align == nullptr || !ViewSnapGuidesShown(*view)) return;
    if (!MarkerSet(*view, *e->align)) return;
    const TPoint m = e->align->marks[0];
    const double cz = view->cz;
    // The arm length is divided by mz and truncated to whole pixels, so mz = 2 gives arms of 15.
    Marker(image, TPoint{m.x * cz + view->images.vectorCacheX, m.y * cz + view->images.vectorCacheY},
           static_cast<int>(30 / view->mz));
}

// Works in window pixels through ImageToClient and runs for the curve ruler whatever tool is
// active. Outside editing it also lays out the control frame: the bar, icon and handle rectangles
// in snapEdit are rewritten at each such drawing, so they describe the frame as last drawn.
void CDidudViewAux::DrawBrushSnapCurve(CImage32* image, const NRECT* clip, bool skip) {
    CDidudEngine* e = view->engine;
    if (skip || image == nullptr || e == nullptr || e->align == nullptr) return;
    const CDidudAlign& align = *e->align;
    if (align.Brush() != kAlignBrushCurve) return;
    auto map = [&](TPoint p) {
        TPoint w;
        view->ImageToClient(p.x, p.y, &w.x, &w.y);
        return w;
    };
    const bool editing = align.editing;
    const size_t points = align.curve.size();
    const TPoint q = map(snapEdit.pointer);
    if (editing && points < 2) RedCross(image, q, 30.0, 196);

    // The bounding box of the mapped points, kept as edges so that it can grow from nothing.
    double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    bool boxed = false;
    // The first point sets all four edges; otherwise the initial zeros would pull the window's
    // corner into the box.
    auto widen = [&](TPoint p) {
        if (!boxed) {
            bx0 = bx1 = p.x;
            by0 = by1 = p.y;
            boxed = true;
            return;
        }
        bx0 = std::min(bx0, p.x);
        by0 = std::min(by0, p.y);
        bx1 = std::max(bx1, p.x);
        by1 = std::max(by1, p.y);
    };
    CPointList kept;
    TPoint previous{-1.0, -1.0};
    for (const TPoint& p : align.curve) {
        const TPoint m = map(p);
        widen(m);
        // Drops a point only when it equals the one just before it. A position that returns later
        // stays, so a curve may come back to its start.
        if (m == previous) continue;
        kept.push_back(m);
        previous = m;
    }
    // While editing, the pointer acts as a provisional last point, which previews the curve as it
    // would continue; holding Ctrl leaves it out.
    if (editing && !e->IsCtrlKeyDown()) kept.push_back(q);
    for (const TPoint& k : kept) {
        const int x = static_cast<int>(k.x), y = static_cast<int>(k.y);
        image->Fill(x - 3, y - 3, 6, 6, kSnapWhite, 196);
        image->Fill(x - 2, y - 2, 4, 4, kSnapRed, 196);
    }

    // The record is the strokes' (image pixels): painting leaves it alone.
    if (points < 2) return;
    CPointList line;
    CCatmullRom::CreateStroke(kept, line);
    const int alpha = editing ? 196 : 128;
    // Comparing i + 1 with the size keeps an empty line from wrapping the unsigned size() - 1.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        // The curve can bulge beyond the points it passes through, so its samples widen the box
        // too.
        widen(line[i]);
        RedLineClipped(image, line[i].x, line[i].y, line[i + 1].x, line[i + 1].y, alpha, clip);
    }

    if (!editing) {
        // The box gets a margin of 15 pixels on each side.
        int x = static_cast<int>(bx0) - 15, y = static_cast<int>(by0) - 15;
        int w = static_cast<int>(bx1) - static_cast<int>(bx0) + 30, h = static_cast<int>(by1) - static_cast<int>(by0) + 30;
        // A narrow frame grows evenly on both sides: w = 100 gives grow = 25 and a width of 150.
        // An odd width ends at 149, because the halving rounds down.
        if (w <= 149) {
            const int grow = (150 - w) / 2;
            x -= grow;
            w += 2 * grow;
        }
        image->DrawXLine(x, x + w, y, kSnapRed, 196);
        image->DrawXLine(x, x + w, y + h, kSnapRed, 196);
        image->DrawYLine(x, y, y + h, kSnapRed, 196);
        image->DrawYLine(x + w, y, y + h, kSnapRed, 196);
        image->DrawXLine(x + 1, x + w - 1, y + 1, kSnapWhite, 196);
        image->DrawXLine(x + 1, x + w - 1, y + h - 1, kSnapWhite, 196);
        image->DrawYLine(x + 1, y + 1, y + h - 1, kSnapWhite, 196);
        image->DrawYLine(x + w - 1, y + 1, y + h - 1, kSnapWhite, 196);
        // The bar sits directly on top of the frame and shares its width, so it must be set after
        // the widening above.
        snapEdit.curveBar.Set(x, y - 24, w, 24);
        const NRECT& bar = snapEdit.curveBar;
        image->Fill(bar.x, bar.y, bar.w, bar.h, kSnapRed, 196);
        for (int i = 0; i < 4; ++i) {
            // Three icons start from the left at steps of 22 and the fourth keeps to the right
            // end. In a bar 150 wide they begin at 2, 24, 46 and 128.
            const int ix = i < 3 ? bar.x + 2 + 22 * i : bar.x + bar.w - 22;
            snapEdit.curveIconRects[i].Set(ix, bar.y + 2, 20, 20);
            image->Blt(ix, bar.y + 2, &snapEdit.curveIcons[i]);
        }
        // The handles touch the frame from outside: 0 at the middle of the right side, 1 at the
        // middle of the bottom, 2 at the lower right corner.
        snapEdit.curveHandles[0].Set(x + w, y + h / 2 - 8, 16, 16);
        snapEdit.curveHandles[1].Set(x + w / 2 - 8, y + h, 16, 16);
        snapEdit.curveHandles[2].Set(x + w, y + h, 16, 16);
        for (const NRECT& r : snapEdit.curveHandles) {
            CCircleInfo<TBpp32> disc;
            disc.samples = 5;
            disc.compose = true;
            disc.color = kSnapRed;
            FillCircleAA(image, r.x + 8, r.y + 8, 8, &disc);
            // The white disc of radius 6 over the red one of radius 8 leaves a red ring two pixels
            // wide.
            disc.color = kSnapWhite;
            FillCircleAA(image, r.x + 8, r.y + 8, 6, &disc);
        }
    }

    // A centre that has been set wins; otherwise the mean of the collected points is shown, so
    // (10, 20) and (30, 40) put the cross at (20, 30).
    if (snapEdit.centreMark || (snapEdit.centreShown && snapEdit.centreSet)) {
        TPoint c{0.0, 0.0};
        if (snapEdit.centreSet) {
            c = snapEdit.centre;
        } else if (!snapEdit.centrePoints.empty()) {
            for (const TPoint& p : snapEdit.centrePoints) c = c + p;
            c = c * (1.0 / static_cast<double>(snapEdit.centrePoints.size()));
        }
        RedCross(image, map(c), 30.0, 196);
    }
}

}  // namespace vuvo
