/*
 * Runs a colour picker made of a shade square and either a hue bar or a hue ring. OnResize builds
 * the images; mouse handlers and OnSpoit then move the markers of the active one of two slots, and
 * RefreshView redraws the square for that slot's hue. Clean images are kept apart from the marked
 * copies, so GetColor reads a pixel without a marker on it. UpdateView only puts the prepared
 * pieces together, so a RefreshView has to come before it.
 */
#include "ui/panels/color_palette.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "core/blit/blt_info.h"
#include "core/pixel/blend.h"
#include "core/pixel/color_space.h"
#include "platform/threads.h"
#include "tiles/disc/circle_fill_plain.h"
#include "ui/panels/panel_draw.h"

namespace vuvo {

namespace {

constexpr TBpp32 kPaletteBlack{0xFF000000u};
constexpr TBpp32 kPaletteWhite{0xFFFFFFFFu};

TBpp32 FullHue(double degrees) {
    TBpp32 c = kPaletteBlack;
    HSV2RGB(degrees, 1.0, 1.0, &c);
    // Sets the alpha to 255 whatever HSV2RGB leaves there.
    c.c |= 0xFF000000u;
    return c;
}

// Brings a negative angle into the full turn: -pi / 2 becomes 3 pi / 2, which is 270 degrees.
double PositiveAngle(double a) { return a < 0.0 ? a + 2.0 * std::numbers::pi : a; }

void PaletteRingPixel(TBpp32* out, TBpp8 m, double angle) {
    // Pixels outside the ring keep the transparent fill from OnResize.
    if (m.c == 0) return;
    const TBpp32 c = FullHue(PositiveAngle(angle) * 360.0 / (2.0 * std::numbers::pi));
    out->c = (c.c & 0xFFFFFFu) | (uint32_t{m.c} << 24);
}

// Every pixel the mask covers takes the hue of its angle around the centre (d/2, d/2), the coverage as
// alpha. Row half - k mirrors row half + k, and the arc tangent is odd in y, so one tangent serves both.
// Rows from to (excluded) of the upper half, with their mirrors.
void PaletteRingColours(const CImage8& mask, CImage32* ring, int from, int to) {
    const int d = mask.width;
    const int half = d / 2;
    for (int y = from; y < to && y <= half && y < d; ++y) {
        const int dy = y - half;
        const int mirror = 2 * half - y;
        // With d 200 the centre is row 100: row 1 pairs with 199, while row 0 would pair with 200,
        // outside the image, and is done alone. The centre row has no partner either. With d 201,
        // row 0 pairs with 200.
        const bool paired = dy < 0 && mirror < d;
        const TBpp8* mt = mask.PixelAddressNC(0, y);
        const TBpp8* mb = paired ? mask.PixelAddressNC(0, mirror) : nullptr;
        TBpp32* ot = ring->PixelAddressNC(0, y);
        TBpp32* ob = paired ? ring->PixelAddressNC(0, mirror) : nullptr;
        for (int x = 0; x < d; ++x) {
            const TBpp8 bottom = paired ? mb[x] : TBpp8{0};
            if (mt[x].c == 0 && bottom.c == 0) continue;
            const double t = Atan3(dy, x - half);
            PaletteRingPixel(&ot[x], mt[x], t);
            if (paired) PaletteRingPixel(&ob[x], bottom, -t);
        }
    }
}

}  // namespace

CColorPalette::CColorPalette() = default;
CColorPalette::~CColorPalette() = default;

// Stores the number only; the images and rectangles of the new type are made by OnResize.
void CColorPalette::SetType(int t) { type = std::clamp(t, 0, 1); }

// The width of the ring, a tenth of its diameter but at least 18: 150 gives 18, 240 gives 24.
int CColorPalette::CHW() const { return ring.width < 180 ? 18 : ring.width / 10; }

void CColorPalette::StartMarkers() {
    for (int s = 0; s < 2; ++s) {
        hueY[s] = 0;
        hueAngle[s] = 0.0;
        squareX[s] = 0;
    }
    // Slot 0 starts at the bottom left, which is black, and slot 1 at the top left, which is
    // white. The square must have its size by now.
    squareY[0] = squareMarked.height - 1;
    squareY[1] = 0;
    active = 0;
}

// Needed after the images change size. The inner max keeps the upper limit from falling below 0
// for an empty image, which std::clamp does not allow.
void CColorPalette::ClampMarkers() {
    for (int s = 0; s < 2; ++s) {
        if (type == kPaletteBar) hueY[s] = std::clamp(hueY[s], 0, std::max(hueBar.height - 1, 0));
        squareX[s] = std::clamp(squareX[s], 0, std::max(square.width - 1, 0));
        squareY[s] = std::clamp(squareY[s], 0, std::max(square.height - 1, 0));
    }
}

void CColorPalette::Initialize() {
    draggingSquare = false;
    draggingHue = false;
    StartMarkers();
    RefreshView(true);
}

// Unlike Initialize, this does not end a drag in progress.
void CColorPalette::InitColor() {
    StartMarkers();
    RefreshView(true);
}

// The refresh is full because the other slot may have another hue, and the square holds only one.
void CColorPalette::SwapColor() {
    active = 1 - active;
    RefreshView(true);
}

void CColorPalette::OnResize(int w, int h) {
    if (w < 1 || h < 1) return;
    view.Resize(w, h);
    // At a width of 24 or less only the view is resized; the other images and rectangles keep
    // their former sizes.
    if (w - 24 <= 0) return;
    if (type == kPaletteBar) {
        // The square takes all but 24 pixels, 4 of gap and 20 of bar: a width of 224 gives a
        // square over 0 to 199 and a bar over 204 to 223.
        squareRect.Set(0, 0, w - 24, h);
        hueRect.Set(w - 20, 0, 20, h);
        square.Resize(w - 24, h);
        squareMarked.Resize(w - 24, h);
        hueBar.Resize(20, h);
        hueBarMarked.Resize(20, h);
        for (int i = 0; i < h; ++i) {
            // The hue falls from 360 degrees at the top; with h 360, row 90 holds 270. OnSpoit
            // inverts this mapping.
            const TBpp32 c = FullHue(360.0 - (static_cast<double>(i) / h) * 360.0);
            std::fill_n(hueBar.PixelAddressNC(0, i), 20, c);
        }
    } else {
        const int d = std::min(w, h);
        const int half = d / 2;
        // The ring image first: its width sets the ring width the mask is cut with.
        ring.Resize(d, d);
        ring.Fill(TBpp32{0});
        const int chw = CHW();
        ringMask.Resize(d, d);
        // A square of side r x 1.414 would touch the ring's inner edge, and 2 / 1.43 is just under
        // that. With d 200 the ring is 20 wide, the inner radius 80 and the side 111, so the
        // corners lie about 78.5 from the centre. Tiny sizes would go negative, hence the minimum
        // of 1.
        const int s = std::max(1, static_cast<int>(std::trunc((half - chw) / 1.43 * 2)));
        square.Resize(s, s);
        squareMarked.Resize(s, s);
        squareRect.Set(half - s / 2, half - s / 2, s, s);
        // Bands of rows on the worker pool: each band's discs are cut in an image of its own rows with the
        // centre moved up by whole pixels, which gives the same coverage as one image would.
        const int bands = std::min(half + 1, 8);
        RunWorkers(2 * bands, [&](int band) {
            // Each band ends where the next begins, so the integer division leaves no gap: 200
            // rows in 16 bands start 0, 12, 25. At small sizes a band can be empty, so its image
            // gets at least one row.
            const int y0 = d * band / (2 * bands), y1 = d * (band + 1) / (2 * bands);
            CImage8 rows(d, std::max(y1 - y0, 1));
            rows.Fill(TBpp8{0});
            CCircleInfo<TBpp8> disc;
            disc.color = TBpp8{255};
            FillCircleAA(&rows, half, half - y0, half, &disc);
            // The second disc writes 0 over the middle of the first, which leaves just the ring.
            disc.color = TBpp8{0};
            FillCircleAA(&rows, half, half - y0, half - chw, &disc);
            for (int y = y0; y < y1; ++y) std::copy_n(rows.PixelAddressNC(0, y - y0), d, ringMask.PixelAddressNC(0, y));
        });
        // Comes after the mask is complete, since a band also reads the mirrored rows of the lower
        // half. Each band writes its own rows and their mirrors, so no two bands share a row.
        RunWorkers(bands, [&](int band) {
            PaletteRingColours(ringMask, &ring, (half + 1) * band / bands, (half + 1) * (band + 1) / bands);
        });
    }
    // Type 1 clamps too: a marker left outside a smaller square would read as black.
    ClampMarkers();
    // Until the first press or picked colour, every resize puts the markers back to the start and
    // selects slot 0.
    if (!keepMarkers) StartMarkers();
    RefreshView(true);
}

// Draws the two outer columns first, white to black on the left and the hue to black on the right,
// then fills each row between its two ends. The image must be at least one pixel wide and high.
void CColorPalette::DrawGrad(TBpp32 hue, CImage32& image) {
    const int w = image.width;
    const int h = image.height;
    image.Fill(kPaletteWhite);
    const TBpp32 black = kPaletteBlack;
    for (int i = 0; i < h; ++i) {
        TBpp32* row = image.PixelAddressNC(0, i);
        row[w - 1] = hue;
        // Skipping row 0 also avoids dividing by zero in an image one row high. With h 101, row 50
        // gets 127.
        if (i > 0) {
            const auto a = static_cast<unsigned char>(std::trunc(static_cast<double>(i) / (h - 1) * 255.0));
            PixelSet(&row[0], &black, a);
            PixelSet(&row[w - 1], &black, a);
        }
    }
    std::fill_n(image.PixelAddressNC(0, h - 1), w, black);
    // Matters for an image one pixel wide or high, where the hue or the black row has just covered
    // this corner.
    image.PixelSetNC(0, 0, kPaletteWhite);
    for (int i = 0; i < h; ++i) {
        TBpp32* row = image.PixelAddressNC(0, i);
        const TBpp32 left = row[0];
        const TBpp32 right = row[w - 1];
        for (int x = 1; x <= w - 2; ++x) {
            TBpp32 p = left;
            // The weight stops short of 255: with w 200, column 100 gets 127 and column 198 gets
            // 252. The last column already holds the full colour.
            PixelSet(&p, &right, static_cast<unsigned char>((255 * x) / w));
            row[x] = p;
        }
    }
}

// A black frame around a white one shows up on light and dark shades alike.
void CColorPalette::DrawCurrent(CImage32& image, int x, int y) {
    PanelFrame(&image, x - 4, y - 4, x + 3, y + 3, kPaletteBlack, 255);
    PanelFrame(&image, x - 3, y - 3, x + 2, y + 2, kPaletteWhite, 255);
}

void CColorPalette::RefreshView(bool full) {
    const int s = active;
    if (type == kPaletteBar) {
        // Each bar row has one colour, so any column gives the hue. A move within the square skips
        // this redraw, since the hue is unchanged.
        if (full || draggingHue) DrawGrad(hueBar.PixelGet(0, hueY[s]), square);
        // Copying the clean square first wipes the marker's previous position.
        squareMarked.Copy(square);
        DrawCurrent(squareMarked, squareX[s], squareY[s]);
        hueBarMarked.Copy(hueBar);
        DrawCurrent(hueBarMarked, 2, hueY[s]);
    } else {
        if (full || draggingHue) DrawGrad(HueRadToHue(hueAngle[s]), square);
        squareMarked.Copy(square);
        DrawCurrent(squareMarked, squareX[s], squareY[s]);
    }
}

void CColorPalette::UpdateView(TBpp32 bg) {
    view.Fill(bg);
    if (type == kPaletteBar) {
        view.Blt(squareRect.x, squareRect.y, &squareMarked);
        view.Blt(hueRect.x, hueRect.y, &hueBarMarked);
        return;
    }
    const int d = RingSide();
    const int half = d / 2;
    CBltInfo<TBpp32> over;
    over.operation = kBltNormal;
    // The ring's alpha is its coverage, so its edges blend into `bg`.
    view.Blt(&over, 0, 0, &ring);
    const int side = squareMarked.width;
    view.Blt(half - side / 2, half - side / 2, &squareMarked);
    const double t = hueAngle[active];
    // Puts the marker midway across the ring: with d 200 the ring spans radii 80 to 100 and the
    // marker sits at 90.
    const int rr = half - (d < 180 ? 9 : d / 20);
    DrawCurrent(view, half + static_cast<int>(std::trunc(rr * std::cos(t))),
                half + static_cast<int>(std::trunc(rr * std::sin(t))));
}

void CColorPalette::OnMouseDown(int x, int y, int button) {
    // From now on a resize keeps the markers, clamped to the new sizes.
    keepMarkers = true;
    if (type == kPaletteBar) {
        if (squareRect.Inside(x, y)) draggingSquare = true;
        if (hueRect.Inside(x, y)) draggingHue = true;
    } else {
        if (squareRect.Inside(x, y)) draggingSquare = true;
        const int half = RingSide() / 2;
        const double dist = Distance(static_cast<double>(x - half), static_cast<double>(y - half));
        // With d 200 the ring answers between 81 and 101, both excluded, which is beyond the
        // square's corners.
        if (half - CHW() + 1 < dist && dist < half + 1) draggingHue = true;
    }
    // Handles the press as a first move, so a plain click already places the marker.
    OnMouseMove(x, y, button);
}

void CColorPalette::OnMouseMove(int x, int y, int) {
    const int s = active;
    if (type == kPaletteBar) {
        const int sx = std::clamp(x - squareRect.x, 0, std::max(squareRect.w - 1, 0));
        // Serves the hue bar too, as both rectangles start at y 0 and have the same height.
        const int sy = std::clamp(y - squareRect.y, 0, std::max(squareRect.h - 1, 0));
        if (draggingSquare) {
            squareX[s] = sx;
            squareY[s] = sy;
            RefreshView(false);
        }
        if (draggingHue) {
            hueY[s] = sy;
            RefreshView(true);
        }
        return;
    }
    if (draggingHue) {
        const int half = RingSide() / 2;
        // Only the direction counts, so the drag goes on when the pointer leaves the ring.
        hueAngle[s] = Atan3(y - half, x - half);
        RefreshView(true);
    }
    if (draggingSquare) {
        const int side = square.width;
        // A drag beyond the square sticks to its nearest edge.
        squareX[s] = std::clamp(x - squareRect.x, 0, side - 1);
        squareY[s] = std::clamp(y - squareRect.y, 0, side - 1);
        RefreshView(false);
    }
}

void CColorPalette::OnMouseUp(int, int, int) {
    draggingSquare = false;
    draggingHue = false;
}

TBpp32 CColorPalette::GetColor() const {
    return TBpp32{square.PixelGet(squareX[active], squareY[active]).c | 0xFF000000u};
}

// `best` carries over from earlier calls, so the result is true only if this image beats all of
// them; otherwise x and y are left alone. Among equal distances the first in row order wins.
bool CColorPalette::ScanClosest(const CImage32& work, TBpp32 c, int* best, int* x, int* y) {
    bool found = false;
    for (int j = 0; j < work.height; ++j) {
        const TBpp32* row = work.PixelAddressNC(0, j);
        for (int i = 0; i < work.width; ++i) {
            const int d = Distance(row[i], c);
            if (d < *best) {
                *best = d;
                *x = i;
                *y = j;
                found = true;
            }
        }
    }
    return found;
}

void CColorPalette::OnSpoit(TBpp32 c) {
    keepMarkers = true;
    // Has the size of the square, so a position found in it can be used directly as a marker.
    CImage32 work(square.width, square.height);
    double h = 0, sat = 0, v = 0;
    RGB2HSV(c, &h, &sat, &v);
    const int s = active;
    int best = INT_MAX;
    if (type == kPaletteBar) {
        const int rows = hueRect.h;
        if (rows > 0) {
            // Estimates the bar row, which can be slightly off: with 360 rows, hue 120 gives 239,
            // while row 240 holds exactly 120. Trying two rows either side covers this.
            const int r0 = rows - 1 - static_cast<int>(std::trunc(rows * h / 360.0));
            for (int k = -2; k <= 2; ++k) {
                int r = r0 + k;
                // Hue is circular, so a row past one end of the bar continues at the other: with
                // 360 rows, -2 becomes 358.
                if (r < 0) r += rows;
                if (r >= rows) r -= rows;
                DrawGrad(hueBar.PixelGet(1, r), work);
                // The hue moves only together with a closer match, so the three markers end up
                // describing the same colour.
                if (ScanClosest(work, c, &best, &squareX[s], &squareY[s])) hueY[s] = r;
            }
        }
    } else {
        // A negative hue from RGB2HSV is taken as angle 0.
        hueAngle[s] = h < 0.0 ? 0.0 : Rad(h);
        DrawGrad(HueRadToHue(hueAngle[s]), work);
        ScanClosest(work, c, &best, &squareX[s], &squareY[s]);
    }
    RefreshView(true);
}

// Takes view coordinates and returns the same angle that a hue drag stores.
double CColorPalette::PosToCircleRad(int x, int y) const {
    const int half = RingSide() / 2;
    return Atan3(y - half, x - half);
}

// Goes through a whole pixel, so nearby angles share a hue: with r 100, an angle of 0.005 becomes
// the offset (99, 0) and gives hue 0.
TBpp32 CColorPalette::HueRadToHue(double t) const {
    const int r = RingSide() / 2;
    const int px = static_cast<int>(std::trunc(r * std::cos(t)));
    const int py = static_cast<int>(std::trunc(r * std::sin(t)));
    return FullHue(PositiveAngle(Atan3(py, px)) * 360.0 / (2.0 * std::numbers::pi));
}

// Takes offsets from the centre, not view coordinates as PosToCircleRad does.
TBpp32 CColorPalette::PosToCircleHue(int dx, int dy) const {
    return FullHue(PositiveAngle(Atan3(dy, dx)) * 360.0 / (2.0 * std::numbers::pi));
}

void CColorPalette::DrawForeBG(CImageViewWin32* view, TBpp32 fore, TBpp32 back, int area, int size, bool highlight) {
    const int s = area - size;
    const int g = std::max(size - 1, 1);
    view->Fill(s, s, size, size, back);
    PanelFrame(view, s, s, s + g, s + g, kPaletteBlack, 128);
    // Drawn second so that it covers the overlap: area 40 and size 28 put the back square at 12,
    // and 12 to 27 is shared.
    view->Fill(0, 0, size, size, fore);
    if (highlight) {
        // The inner frame of the two-pixel border: for size 28 it runs from 1 to 26, inside the
        // outer one from 0 to 27.
        const int q = std::max(size - 3, 1) + 1;
        PanelFrame(view, 0, 0, g, g, TBpp32{0xFFFF0000u}, 255);
        PanelFrame(view, 1, 1, q, q, TBpp32{0xFFFF0000u}, 255);
    } else {
        PanelFrame(view, 0, 0, g, g, kPaletteBlack, 128);
    }
}

void CColorPalette::DrawToumei(CImageViewWin32* view, int margin, bool selected) {
    const int w = view->width;
    const int h = view->height;
    const int iw = w - 2 * margin;
    const int ih = h - 2 * margin;
    view->FillChecker(margin, margin, iw, ih, kPaletteWhite, TBpp32{0xFFE0E0E0u}, 8, margin, margin);
    PanelFrame(view, margin, margin, margin + std::max(iw - 1, 1), margin + std::max(ih - 1, 1),
               TBpp32{0xFF808080u}, 255);
    // The border lies on the view's outer two pixels, so a margin of at least 2 keeps it off the
    // checker.
    if (selected) {
        PanelFrame(view, 0, 0, std::max(w - 1, 1), std::max(h - 1, 1), TBpp32{0xFFFF0000u}, 255);
        PanelFrame(view, 1, 1, std::max(w - 3, 1) + 1, std::max(h - 3, 1) + 1, TBpp32{0xFFFF0000u}, 255);
    }
}

}  // namespace vuvo
