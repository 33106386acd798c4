/*
 * Works out where a document lands on the printed page and how that page looks when fitted into a
 * preview surface. PrintGeometry turns document pixels into printer dots; PreviewGeometry then
 * scales the resulting page position and size to the fitted paper, so both share one rounding and
 * centring. The functions keep no state and draw nothing.
 */
#include "ui/main/print/print_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vuvo {

namespace {

int PrintGeometryFloor(double v) {
    // The negated tests also catch NaN, which ends as INT_MIN; casting an out-of-range double to
    // int would be undefined.
    if (!(v > INT_MIN) || !(v < INT_MAX)) return v > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(std::floor(v));
}

}  // namespace

TPrintGeometry PrintGeometry(const CPrintOutInfo& info, int docWidth, int docHeight, int docDpi, int position) {
    TPrintGeometry g;
    if (info.dpiX <= 0 || info.dpiY <= 0 || docDpi <= 0 || docWidth <= 0 || docHeight <= 0) return g;
    g.scaleX = static_cast<double>(info.dpiX) / docDpi;
    g.scaleY = static_cast<double>(info.dpiY) / docDpi;
    g.width = PrintGeometryFloor(docWidth * g.scaleX);
    g.height = PrintGeometryFloor(docHeight * g.scaleY);
    // A side that comes to less than one printer dot rounds down to 0, which empties the whole
    // geometry.
    if (!g.Valid()) return TPrintGeometry();
    g.deviceScale = g.scaleX == 1.0 && g.scaleY == 1.0;
    if (position == kPrintCenter) {
        // An image wider than the printable area gets a negative position: 1000 printable dots and
        // a 1400 dot image give 500 - 700 = -200.
        g.jobX = info.printWidth / 2 - g.width / 2;
        g.jobY = info.printHeight / 2 - g.height / 2;
    }
    g.pageX = g.jobX + info.offsetX;
    g.pageY = g.jobY + info.offsetY;
    return g;
}

TPreviewGeometry PreviewGeometry(const CPrintOutInfo& info, const TPrintGeometry& print, int surfaceWidth,
                                 int surfaceHeight) {
    TPreviewGeometry p;
    if (info.pageWidth <= 0 || info.pageHeight <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0) return p;
    NRECT fit;
    FitRect(surfaceWidth, surfaceHeight, info.pageWidth, info.pageHeight, &fit);
    fit.w = std::max(fit.w, 1);
    fit.h = std::max(fit.h, 1);
    p.paper = NRECT(surfaceWidth / 2 - fit.w / 2, surfaceHeight / 2 - fit.h / 2, fit.w, fit.h);
    p.scaleX = static_cast<double>(fit.w) / info.pageWidth;
    p.scaleY = static_cast<double>(fit.h) / info.pageHeight;
    p.image = NRECT(PrintGeometryFloor(p.scaleX * print.pageX), PrintGeometryFloor(p.scaleY * print.pageY),
                    std::max(1, PrintGeometryFloor(p.scaleX * print.width)),
                    std::max(1, PrintGeometryFloor(p.scaleY * print.height)));
    return p;
}

void OutlineLines(const NRECT& r, TOutlineLine out[4]) {
    // At x = 10 a width of 5 ends at 14, while a width of 1 still ends at 11.
    const int right = r.x + std::max(r.w - 1, 1);
    const int bottom = r.y + std::max(r.h - 1, 1);
    out[0] = {r.x, r.y, right, r.y};
    out[1] = {r.x, bottom, right, bottom};
    out[2] = {r.x, r.y + 1, r.x, bottom - 1};
    out[3] = {right, r.y + 1, right, bottom - 1};
}

}  // namespace vuvo
