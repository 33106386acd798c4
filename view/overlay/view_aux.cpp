/*
 * Turns document measures, in pixels or centimetres, into overlay lines. Grid lines are placed
 * with view->cz and the overlay origin, whereas the comic guide lays out its boxes and marks in
 * unturned window coordinates around GetCenter and leaves the rotation to DrawRotLine. Both rulers
 * take their ticks and labels from RulerStep, whose memory of the last tick and label is carried
 * by the caller through one outward pass from zero. UpdateRuler repaints rulerH and rulerV
 * completely, at the size ResizeRulers gave them.
 */
#include "view/overlay/view_aux.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/geometry/units.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "tiles/draw/line_draw.h"
#include "vector/text/text_render.h"
#include "view/view.h"

namespace vuvo {

namespace {

constexpr TBpp32 kAuxBlack = Bpp32(0xFF000000u);
constexpr TBpp32 kAuxWhite = Bpp32(0xFFFFFFFFu);
constexpr TBpp32 kBlue = Bpp32(0xFF0000FFu);
constexpr TBpp32 kRed = Bpp32(0xFFFF0000u);

// The range is half open: with x = 10 and w = 5, columns 10 to 14 pass, so neighbouring clip
// rectangles never both claim a line.
bool InColumns(const NRECT* clip, int x) { return x >= clip->x && x < clip->x + clip->w; }
bool InRows(const NRECT* clip, int y) { return y >= clip->y && y < clip->y + clip->h; }

// One grid column: tested against the clip rectangle and the image; pixel-grid columns get a white twin.
void GridColumn(CImage32* img, const NRECT* clip, int x, int y0, int y1, TBpp32 c, unsigned char a, bool twin) {
    // The tests look at x alone; the white twin at x + 1 simply follows its black line.
    if (!InColumns(clip, x) || x < 0 || x > img->width) return;
    img->DrawYLine(x, y0, y1, c, a);
    if (twin) img->DrawYLine(x + 1, y0, y1, kAuxWhite, a);
}

void GridRow(CImage32* img, const NRECT* clip, int y, int x0, int x1, TBpp32 c, unsigned char a, bool twin) {
    if (!InRows(clip, y) || y < 0 || y > img->height) return;
    img->DrawXLine(x0, x1, y, c, a);
    if (twin) img->DrawXLine(x0, x1, y + 1, kAuxWhite, a);
}

unsigned char PixelGridAlpha(int k, int period) {
    if (period > 0 && k % (period * period) == 0) return 112;
    if (period > 0 && k % period == 0) return 64;
    return 32;
}

}  // namespace

void CDidudViewAux::DrawGrid(CImage32* image, const NRECT* clip) const {
    const CDidudEngine* e = view->engine;
    if (e == nullptr || image == nullptr || clip == nullptr) return;
    const CDidudSystem& sys = *e->system;
    // With skipGrid set, the grid gives way while a snap ruler is active.
    if (sys.skipGrid && e->align != nullptr && e->align->Brush() != kAlignBrushOff) return;
    // From zoom 6 the pixel grid, if enabled, takes the place of the configured grid, and it
    // appears even when that grid is switched off.
    const bool pixelGrid = view->info->zoom >= 6.0 && sys.gridZoomEnabled;
    if (!sys.grid.shown && !pixelGrid) return;

    const int W = e->width, H = e->height;
    const double cz = view->cz, ox = view->images.overlayOriginX, oy = view->images.overlayOriginY;
    // Lines run from edge to edge of the canvas as it lies in the image, not over the whole image.
    const int top = static_cast<int>(oy), bottom = static_cast<int>(static_cast<int>(H * cz) + oy);
    const int left = static_cast<int>(ox), right = static_cast<int>(static_cast<int>(W * cz) + ox);

    if (pixelGrid || sys.grid.unit == 0) {
        const int sx = pixelGrid ? 1 : sys.grid.spacingX, sy = pixelGrid ? 1 : sys.grid.spacingY;
        // Spacings of 0 or less are refused here, before the loops below divide by them.
        if (sx <= 0 || sy <= 0) return;
        const TBpp32 c = pixelGrid ? kAuxBlack : kBlue;
        auto alpha = [&](int k) -> unsigned char {
            if (pixelGrid) return PixelGridAlpha(k, sys.gridZoom);
            return k % 10 == 0 ? 64 : 32;
        };
        for (int k = 1; k <= W / sx; ++k) {
            const int x = static_cast<int>(std::floor(sx * cz * k + ox));
            GridColumn(image, clip, x, top, bottom, c, alpha(k), pixelGrid);
        }
        for (int k = 1; k <= H / sy; ++k) {
            const int y = static_cast<int>(std::floor(sy * cz * k + oy));
            GridRow(image, clip, y, left, right, c, alpha(k), pixelGrid);
        }
        return;
    }

    const int dpi = e->Dpi();
    const double cmX = sys.grid.spacingCmX, cmY = sys.grid.spacingCmY;
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // spacings.
    if (!(cmX > 0.0) || !(cmY > 0.0)) return;
    const int nx = static_cast<int>(Pixel2Cm(W, dpi) / cmX), ny = static_cast<int>(Pixel2Cm(H, dpi) / cmY);
    const double px = Cm2Pixel(cmX, dpi) * cz, py = Cm2Pixel(cmY, dpi) * cz;
    // Millimetre lines need a spacing of exactly 1 cm both ways and more than 100 pixels to the
    // centimetre: where a centimetre is 100 image pixels, the zoom must be above 1.
    if (view->info->zoom * Cm2Pixel(cmX, dpi) > 100.0 && cmX == 1.0 && cmY == 1.0) {
        auto mmAlpha = [](int k) -> unsigned char { return k % 5 == 0 && k % 10 != 0 ? 48 : 32; };
        // nx has lost its fraction, so the loop runs ten millimetres further: a canvas of 12.4 cm
        // gives nx = 12 and lines up to 130 mm, which covers the last 4 mm.
        for (int k = 1; k <= nx * 10 + 10; ++k)
            GridColumn(image, clip, static_cast<int>(std::floor(px * k / 10 + ox)), top, bottom, kBlue, mmAlpha(k),
                       false);
        for (int k = 1; k <= ny * 10 + 10; ++k)
            GridRow(image, clip, static_cast<int>(std::floor(py * k / 10 + oy)), left, right, kBlue, mmAlpha(k),
                    false);
    }
    for (int k = 1; k <= nx; ++k)
        GridColumn(image, clip, static_cast<int>(std::floor(px * k + ox)), top, bottom, kBlue, 64, false);
    for (int k = 1; k <= ny; ++k)
        GridRow(image, clip, static_cast<int>(std::floor(py * k + oy)), left, right, kBlue, 64, false);
}

// ---- Comic guide ----------------------------------------------------------------------------------------------

void CDidudViewAux::GetCenter(double* x, double* y) const {
    view->ImageToClient(view->CanvasWidth() * 0.5, view->CanvasHeight() * 0.5, x, y);
}

void CDidudViewAux::DrawRotLine(CImage32* image, double x0, double y0, double x1, double y1, TBpp32 colour,
                                unsigned char alpha, bool thick) const {
    double cx = 0.0, cy = 0.0;
    GetCenter(&cx, &cy);
    // The sign follows the mirror so that the guide turns the same way as the picture. At a rot of
    // a quarter turn, a point 10 pixels right of the centre lands 10 above it, or 10 below it when
    // mirrored.
    const double a = view->info->UseMirror() ? view->info->rot : -view->info->rot;
    const double c = std::cos(a), s = std::sin(a);
    auto turn = [&](double x, double y, double* tx, double* ty) {
        *tx = std::ceil(cx + (x - cx) * c - (y - cy) * s) - 1.0;
        *ty = std::ceil(cy + (x - cx) * s + (y - cy) * c) - 1.0;
    };
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    turn(x0, y0, &ax, &ay);
    turn(x1, y1, &bx, &by);
    DrawLine(image, ax, ay, bx, by, colour, alpha);
    if (!thick) return;
    if (std::fabs(bx - ax) > std::fabs(by - ay))
        DrawLine(image, ax, ay + 1, bx, by + 1, colour, alpha);
    else
        DrawLine(image, ax + 1, ay, bx + 1, by, colour, alpha);
}

void CDidudViewAux::DrawCenterBox(CImage32* image, double cx, double cy, double wCm, double hCm) const {
    // A view without an engine has no resolution of its own, so 350 stands in for it here.
    const int dpi = view->engine != nullptr ? view->engine->Dpi() : 350;
    const double z = view->info->zoom;
    const double a = Cm2Pixel(wCm, dpi) * z * 0.5, b = Cm2Pixel(hCm, dpi) * z * 0.5;
    const TBpp32 c = ComicColor();
    const unsigned char al = ComicAlpha();
    DrawRotLine(image, cx - a, cy - b, cx + a, cy - b, c, al, false);
    DrawRotLine(image, cx - a, cy + b, cx + a, cy + b, c, al, false);
    DrawRotLine(image, cx - a, cy - b, cx - a, cy + b, c, al, false);
    DrawRotLine(image, cx + a, cy - b, cx + a, cy + b, c, al, false);
}

void CDidudViewAux::DrawCenterBox(CImage32* image, double wCm, double hCm) const {
    double cx = 0.0, cy = 0.0;
    GetCenter(&cx, &cy);
    DrawCenterBox(image, cx, cy, wCm, hCm);
}

void CDidudViewAux::Centre(CImage32* image, double x, double y) const {
    // Each arm is half a centimetre of the document, scaled by the zoom. Unlike DrawCenterBox this
    // has no fallback resolution, so the caller must make sure view->engine is set, as
    // DrawComicTemplate does.
    const double r = Cm2Pixel(0.5 * view->info->zoom, view->engine->Dpi());
    DrawRotLine(image, x - r, y, x + r, y, ComicColor(), ComicAlpha(), false);
    DrawRotLine(image, x, y - r, x, y + r, ComicColor(), ComicAlpha(), false);
}

void CDidudViewAux::DrawComicTemplate(CImage32* image) const {
    const CDidudEngine* e = view->engine;
    if (e == nullptr || image == nullptr) return;
    double cx = 0.0, cy = 0.0;
    GetCenter(&cx, &cy);
    const double z = view->info->zoom, B = e->nuritashi;
    const int dpi = e->Dpi();
    const double ow = e->outerWidth, oh = e->outerHeight, iw = e->innerWidth, ih = e->innerHeight;
    if (!e->spread) {
        // B is added on both sides, hence twice in each dimension. An inner box without a positive
        // size is left out.
        DrawCenterBox(image, cx, cy, ow + 2 * B, oh + 2 * B);
        DrawCenterBox(image, cx, cy, ow, oh);
        if (iw > 0.0 && ih > 0.0) DrawCenterBox(image, cx, cy, iw, ih);
        Centre(image, cx, cy);
    } else {
        const double sw = e->spineWidth;
        if (sw > 0.0) DrawCenterBox(image, cx, cy, sw, oh);
        const double half = Cm2Pixel(B, dpi) * z / 2;
        // The page centres lie half a page plus half a spine to either side: with ow = 18 and sw =
        // 2 they are 10 cm left and right of the canvas centre.
        const double xl = cx - Cm2Pixel((ow + sw) / 2, dpi) * z;
        const double xr = xl + Cm2Pixel(ow + sw, dpi) * z;
        for (int page = 0; page < 2; ++page) {
            const double px = page == 0 ? xl : xr;
            // In a spread B is added at the outer side of a page but not towards the spine. With
            // ow = 18 and B = 0.3 the box is 18.3 cm wide and moved out by 0.15, so it reaches 9.3
            // cm outwards and 9 cm inwards from the page centre.
            DrawCenterBox(image, page == 0 ? px - half : px + half, cy, ow + B, oh + 2 * B);
            DrawCenterBox(image, px, cy, ow, oh);
            if (iw > 0.0 && ih > 0.0) DrawCenterBox(image, px, cy, iw, ih);
            Centre(image, px, cy);
        }
    }
    DrawTombo(image);
}

// A corner mark at bleed-box corner (x, y); (sx, sy) point away from the box.
void CDidudViewAux::CornerMark(CImage32* image, double x, double y, double sx, double sy, double len,
                               double e) const {
    DrawRotLine(image, x, y, x, y + sy * len, kAuxBlack, 255, true);
    // The second line of each pair lies e inside the first. For a left corner at x = 100 with sx =
    // -1 and e = 12 it is at 112, in line with the edge of the outer page box.
    DrawRotLine(image, x - sx * e, y, x - sx * e, y + sy * len, kAuxBlack, 255, true);
    DrawRotLine(image, x, y, x + sx * len, y, kAuxBlack, 255, true);
    DrawRotLine(image, x, y - sy * e, x + sx * len, y - sy * e, kAuxBlack, 255, true);
}

void CDidudViewAux::DrawTombo(CImage32* image) const {
    const CDidudEngine* e = view->engine;
    if (e == nullptr || image == nullptr) return;
    double cx = 0.0, cy = 0.0;
    GetCenter(&cx, &cy);
    const int dpi = e->Dpi();
    const double z = view->info->zoom, B = e->nuritashi;
    // Marks are a twentieth of width plus height, but at most 2 cm of the document: 2000 x 3000
    // pixels at zoom 1 allow up to 250 pixels.
    const double L = std::min((e->width + e->height) * z / 20, Cm2Pixel(2.0, dpi) * z);
    const double E = Cm2Pixel(B, dpi) * z;
    // D and R are half the width and height of one page with B on both sides, measured from that
    // page's centre; E is B in window pixels.
    const double D = Cm2Pixel(e->outerWidth + 2 * B, dpi) * z / 2;
    const double R = Cm2Pixel(e->outerHeight + 2 * B, dpi) * z / 2;
    auto up = [&](double x) { DrawRotLine(image, x, cy - R, x, cy - R - L, kAuxBlack, 255, true); };
    auto down = [&](double x) { DrawRotLine(image, x, cy + R, x, cy + R + L, kAuxBlack, 255, true); };
    auto leftMark = [&](double x) { DrawRotLine(image, x, cy, x - L, cy, kAuxBlack, 255, true); };
    auto rightMark = [&](double x) { DrawRotLine(image, x, cy, x + L, cy, kAuxBlack, 255, true); };
    if (!e->spread) {
        CornerMark(image, cx - D, cy - R, -1, -1, L, E);
        CornerMark(image, cx + D, cy - R, 1, -1, L, E);
        CornerMark(image, cx - D, cy + R, -1, 1, L, E);
        CornerMark(image, cx + D, cy + R, 1, 1, L, E);
        up(cx);
        down(cx);
        leftMark(cx - D);
        rightMark(cx + D);
        return;
    }
    const double sw = e->spineWidth, ow = e->outerWidth;
    // These mark the middle of the spread; a spine with a width also gets marks at its two edges.
    up(cx);
    down(cx);
    if (sw > 0.0) {
        const double h = Cm2Pixel(sw / 2, dpi) * z;
        up(cx + h);
        down(cx + h);
        up(cx - h);
        down(cx - h);
    }
    const double xl = cx - Cm2Pixel((ow + sw) / 2, dpi) * z;
    const double xr = xl + Cm2Pixel(ow + sw, dpi) * z;
    // Each page gets corner marks on its outer side only, as its inner side faces the spine.
    CornerMark(image, xl - D, cy - R, -1, -1, L, E);
    CornerMark(image, xl - D, cy + R, -1, 1, L, E);
    up(xl);
    down(xl);
    leftMark(xl - D);
    CornerMark(image, xr + D, cy - R, 1, -1, L, E);
    CornerMark(image, xr + D, cy + R, 1, 1, L, E);
    up(xr);
    down(xr);
    rightMark(xr + D);
}

// ---- Rulers -----------------------------------------------------------------------------------------------------

namespace {

struct TRulerStep {
    bool tick = false;
    bool label = false;
    int top = 0;
    bool second = false;
};

// The shared stepping rule of both rulers: whether position p of millimetre j gets a tick and a label.
TRulerStep RulerStep(int j, int p, int u, double s, int* lastLabel, int* lastTick) {
    // Must be called with j rising from 0, since both distances are measured from the last
    // accepted position. u is in millimetres like j, and s is pixels per centimetre. With u = 10
    // and s = 20, 0 is labelled, 10 is skipped because 20 pixels is not more than 20, and 20 is
    // labelled at 40 pixels.
    TRulerStep r;
    r.label = j % u == 0 && (j == 0 || std::abs(p - *lastLabel) > 20);
    if (r.label && s >= 12) *lastLabel = p;
    // Below 50 pixels per centimetre only whole centimetres can get a tick. From 50 on a
    // millimetre is at least 5 pixels wide and passes the gap of 4.
    r.tick = j == 0 || ((j % u == 0 || std::abs(p - *lastTick) > 4) && (s >= 50 || j % 10 == 0));
    if (r.tick) {
        *lastTick = p;
        // A tick ends at the ruler's inner edge, so a smaller top means a longer one: centimetres
        // are longest, then half centimetres, then millimetres.
        r.top = j % 10 == 0 ? 4 : j % 5 == 0 ? 9 : 14;
        r.second = j % (10 * u) == 0;
    }
    r.label = r.label && s >= 12;
    return r;
}

void RulerLabel(CImage32* img, int j, int x, int y, TBpp32 colour) {
    char buf[16];
    // j is in millimetres and the label shows centimetres, so 120 prints 12. to_chars writes no
    // terminator, so the text is built from the range up to res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, j / 10);
    std::u16string text(buf, res.ptr);
    CTextRender r;
    r.SetCharSize(12);
    r.SetBold(j == 0);
    r.SetColor(colour);
    CTextDC dc(img);
    NRECT rect;
    r.DrawString(&dc, text, x, y, &rect, true);
}

}  // namespace

void CDidudViewAux::DrawRulerH(CImage32* img, double originX, double s, int n, int u, bool mirror) {
    const TBpp32 fg = mirror ? kAuxWhite : kAuxBlack;
    // One pass runs outward from zero on each side, with fresh last positions, so the spacing of
    // labels is the same both ways. j counts distance, and numbers left of zero therefore carry no
    // minus sign. A mirrored view swaps the directions of the passes.
    for (int pass = 1; pass >= -1; pass -= 2) {
        int lastLabel = -9999999, lastTick = -9999999;
        const double dir = (mirror ? -pass : pass) * s;
        for (int j = 0; j <= n; ++j) {
            const int x = static_cast<int>(std::floor(originX + dir * j / 10));
            // Positions only move further from the window from here on.
            if ((dir > 0 && x > img->width + 21) || (dir < 0 && x < -21)) break;
            const TRulerStep st = RulerStep(j, x, u, s, &lastLabel, &lastTick);
            if (st.tick) {
                img->DrawYLine(x, st.top, 19, fg, 255);
                if (st.second) img->DrawYLine(x + 1, st.top, 19, fg, 255);
            }
            // The margin of 20 keeps a label whose start lies outside the window but whose digits
            // may reach into it.
            if (st.label && x >= -20 && x < img->width + 20) RulerLabel(img, j, x + 2, 1, fg);
        }
    }
}

void CDidudViewAux::DrawRulerV(CImage32* img, double originY, double s, int n, int u) {
    for (int pass = 1; pass >= -1; pass -= 2) {
        int lastLabel = -9999999, lastTick = -9999999;
        // No mirror case here: mirroring changes the horizontal ruler alone.
        const double dir = pass * s;
        for (int j = 0; j <= n; ++j) {
            const int y = static_cast<int>(std::floor(originY + dir * j / 10));
            if ((dir > 0 && y > img->height + 21) || (dir < 0 && y < -21)) break;
            const TRulerStep st = RulerStep(j, y, u, s, &lastLabel, &lastTick);
            if (st.tick) {
                img->DrawXLine(st.top, 19, y, kAuxBlack, 255);
                if (st.second) img->DrawXLine(st.top, 19, y + 1, kAuxBlack, 255);
            }
            if (st.label && y >= -20 && y < img->height + 20) RulerLabel(img, j, 1, y + 2, kAuxBlack);
        }
    }
}

void CDidudViewAux::ResizeRulers(int w, int h) {
    // UpdateRuler and the tick code use 18, 19 and 20 as literal positions, so a change of
    // kRulerSize has to be carried over to them.
    rulerH.Resize(w, kRulerSize);
    rulerV.Resize(kRulerSize, h);
}

void CDidudViewAux::UpdateRuler() {
    CImage32& h = rulerH;
    CImage32& v = rulerV;
    const bool mirror = view->info->UseMirror();
    // Both images are filled before the early return, so blanked rulers or a view without an
    // engine show plain strips rather than old ticks.
    h.Fill(mirror ? kAuxBlack : kAuxWhite);
    v.Fill(kAuxWhite);
    const CDidudEngine* e = view->engine;
    if (rulerBlank != 0 || e == nullptr) return;
    const TBpp32 fg = mirror ? kAuxWhite : kAuxBlack;
    h.DrawXLine(0, h.width, 19, fg, 255);
    h.DrawXLine(0, h.width, 18, fg, 255);
    v.DrawYLine(19, 0, v.height, kAuxBlack, 255);
    v.DrawYLine(18, 0, v.height, kAuxBlack, 255);

    double ox = 0.0, oy = 0.0;
    view->ImageToClient(0.0, 0.0, &ox, &oy);
    const int dpi = e->Dpi();
    const double s = Cm2Pixel(1.0, dpi) * view->info->zoom;
    auto count = [&](int size) {
        // Ten times the pixel count, converted to centimetres, is the canvas length in
        // millimetres: 2000 pixels at 254 dpi give 200.
        int n = static_cast<int>(Pixel2Cm(size * 10.0, dpi));
        if (view->info->UseRM()) n = static_cast<int>(n * 1.5);
        return n;
    };
    // The label unit grows with the canvas to keep numbers apart: 200 mm is labelled by the
    // centimetre, 1500 mm by ten centimetres and 12000 mm by the metre.
    auto unit = [](int n) { return n <= 999 ? 10 : n <= 9999 ? 100 : 1000; };
    const int nw = count(e->width), nh = count(e->height);
    DrawRulerH(&h, ox, s, nw, unit(nw), mirror);
    DrawRulerV(&v, oy, s, nh, unit(nh));
    // The pointer marks come last and half transparent, so the ticks beneath them stay readable.
    h.DrawYLine(view->PointerX(), 0, 20, mirror ? kAuxWhite : kRed, 128);
    v.DrawXLine(0, 20, view->PointerY(), kRed, 128);
}

}  // namespace vuvo
