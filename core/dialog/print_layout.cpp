/*
 * Derives page, margin and printable sizes from a printer's reported values, then fits an image
 * into the printable area. SetCaps must run before PrintMaxRect, which otherwise sees zero sizes
 * and returns a null rectangle.
 */
#include "core/dialog/print_layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vuvo {

namespace {

double PerInch(int length, int dpi) { return dpi > 0 ? static_cast<double>(length) / dpi : 0.0; }

int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

bool CPrintOutInfo::SetCaps(const TPrinterCaps& caps) {
    dpiX = caps.dpiX;
    dpiY = caps.dpiY;
    pageWidth = caps.pageWidth;
    pageHeight = caps.pageHeight;
    pageWidthInch = PerInch(pageWidth, dpiX);
    pageHeightInch = PerInch(pageHeight, dpiY);
    pageWidthCm = pageWidthInch * 2.54;
    pageHeightCm = pageHeightInch * 2.54;
    offsetX = caps.offsetX;
    offsetY = caps.offsetY;
    offsetXInch = PerInch(offsetX, dpiX);
    offsetYInch = PerInch(offsetY, dpiY);
    offsetXCm = offsetXInch * 2.54;
    offsetYCm = offsetYInch * 2.54;
    // A page of 4960 with an offset of 100 leaves 4760. The 64-bit arithmetic keeps extreme values
    // from overflowing before ToInt clamps them.
    printWidth = ToInt(int64_t{pageWidth} - 2 * int64_t{offsetX});
    printHeight = ToInt(int64_t{pageHeight} - 2 * int64_t{offsetY});
    printWidthInch = pageWidthInch - 2.0 * offsetXInch;
    printHeightInch = pageHeightInch - 2.0 * offsetYInch;
    printWidthCm = pageWidthCm - 2.0 * offsetXCm;
    printHeightCm = pageHeightCm - 2.0 * offsetYCm;
    return true;
}

NRECT CPrintOutInfo::PrintMaxRect(int width, int height) const {
    if (width <= 0 || height <= 0 || printWidth <= 0 || printHeight <= 0) return NRECT();
    NRECT fit;
    // Only the fitted size is used; the margin gives the position, so the image is not centred.
    FitRect(printWidth, printHeight, width, height, &fit);
    return NRECT(offsetX, offsetY, fit.w, fit.h);
}

}  // namespace vuvo
