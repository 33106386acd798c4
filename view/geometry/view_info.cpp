/*
 * Holds the zoom, offset, rotation and mirror of a view and does the arithmetic on them. Zoom
 * steps search the view's zoom table, which must be in ascending order, while MipInfo and
 * DisplayScaleSplit divide a zoom into a scale to render at and a scale left to apply. The point
 * maps read the canvas and window sizes from the owner at each call, so nothing has to be
 * refreshed after a resize.
 */
#include "view/geometry/view_info.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "view/view.h"

namespace vuvo {

TCzMz DisplayScaleSplit(double mipScale, double mipRest, double zoom) {
    if (zoom <= 1.0) return {mipScale, mipRest};
    double cz = 128.0;
    for (double p = 2.0; p <= 64.0; p *= 2.0)
        if (p >= zoom) {
            cz = p;
            break;
        }
    // The two factors multiply back to the zoom: 3 gives 4 and 0.75, and 100 gives 128 and
    // 0.78125.
    return {cz, zoom / cz};
}

CDidudViewInfo::CDidudViewInfo(CDidudView* owner) : view(owner) {}

void CDidudViewInfo::Copy(const CDidudViewInfo* source) {
    zoom = source->zoom;
    viewX = source->viewX;
    viewY = source->viewY;
    rot = source->rot;
    mirrorX = source->mirrorX;
    mirrorY = source->mirrorY;
}

void CDidudViewInfo::SetZoom(double z) {
    const std::vector<double>& t = view->ZoomTable();
    // With an empty table there are no limits to clamp to, so the zoom stays as it was.
    if (t.empty()) return;
    zoom = std::clamp(z, t.front(), t.back());
}

int CDidudViewInfo::Scan(bool* exact) const {
    const std::vector<double>& t = view->ZoomTable();
    int k = 0;
    *exact = false;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        if (t[i] == zoom) {
            *exact = true;
            return i;
        }
        // Keeps the last smaller entry, which is the nearest one below only because the table
        // ascends.
        if (t[i] < zoom) k = i;
    }
    return k;
}

void CDidudViewInfo::ZoomIn() {
    const std::vector<double>& t = view->ZoomTable();
    if (t.empty()) return;
    bool exact = false;
    // With entries 0.5, 1 and 2, a zoom of 1.5 scans to index 1 and steps to 2; at the last entry
    // the min holds it there.
    const int k = std::min(Scan(&exact) + 1, static_cast<int>(t.size()) - 1);
    zoom = t[k];
}

void CDidudViewInfo::ZoomOut() {
    const std::vector<double>& t = view->ZoomTable();
    if (t.empty()) return;
    bool exact = false;
    int k = Scan(&exact);
    // Between two entries Scan already gives the lower one, so only an exact match steps back:
    // with 0.5, 1 and 2, a zoom of 1.5 goes to 1, and 1 goes to 0.5.
    if (exact) --k;
    zoom = t[std::clamp(k, 0, static_cast<int>(t.size()) - 1)];
}

double CDidudViewInfo::ZoomNearest(double z, int* index, bool* exact) const {
    const std::vector<double>& t = view->ZoomTable();
    *index = 0;
    *exact = false;
    if (t.empty()) return z;
    for (int i = 0; i < static_cast<int>(t.size()); ++i)
        if (t[i] <= z) *index = i;
    *exact = t[*index] == z;
    return t[*index];
}

double CDidudViewInfo::ZoomConstant(int index) const {
    const std::vector<double>& t = view->ZoomTable();
    if (t.empty()) return 1.0;
    return t[std::clamp(index, 0, static_cast<int>(t.size()) - 1)];
}

TMipInfo CDidudViewInfo::MipInfo() const {
    TMipInfo m;
    // Above half size the full image is used and the whole zoom is left as the rest.
    if (zoom > 0.5) {
        m.rest = zoom;
        return m;
    }
    double scale = 0.5;
    for (int level = 1; level <= 6; ++level, scale *= 0.5)
        if (zoom > scale * 0.5) {
            m.scale = scale;
            m.rest = zoom / scale;
            m.level = level;
            return m;
        }
    // Reached at 1/128 and below; scale and rest keep their default of 1, so callers must check
    // the level before using them.
    m.level = -1;
    return m;
}

// The inverse of ImageToClient, and it needs a zoom other than zero. With a canvas 1000 wide, a
// window 800 wide, zoom 2 and no offset, x = 600 maps to 500 + 200 / 2 = 600.
void CDidudViewInfo::ClientToImage(double x, double y, double* ix, double* iy) const {
    *ix = view->CanvasWidth() * 0.5 + (x - view->ClientWidth() * 0.5 - viewX) / zoom;
    *iy = view->CanvasHeight() * 0.5 + (y - view->ClientHeight() * 0.5 - viewY) / zoom;
}

void CDidudViewInfo::ImageToClient(double ix, double iy, double* x, double* y) const {
    *x = (ix - view->CanvasWidth() * 0.5) * zoom + view->ClientWidth() * 0.5 + viewX;
    *y = (iy - view->CanvasHeight() * 0.5) * zoom + view->ClientHeight() * 0.5 + viewY;
}

void CDidudViewInfo::ImageToCanvas(double ix, double iy, double* cx, double* cy) const {
    ImageToCanvas(viewX, viewY, ix, iy, cx, cy);
}

void CDidudViewInfo::ImageToCanvas(double ofsX, double ofsY, double ix, double iy, double* cx, double* cy) const {
    *cx = ix * zoom;
    *cy = iy * zoom;
    if (ofsX < 0) *cx += ofsX;
    if (ofsY < 0) *cy += ofsY;
}

void CDidudViewInfo::AlignView() {
    if (zoom >= 1.0) return;
    viewX = std::trunc(viewX);
    viewY = std::trunc(viewY);
}

void CDidudViewInfo::AddViewOnWindow(double dx, double dy) {
    const double c = std::cos(rot), s = std::sin(rot);
    // The mirror signs apply before the rotation: with rot 0 and mirrorX -1, a drag of 5 to the
    // right lowers viewX by 5.
    viewX += dx * mirrorX * c - dy * mirrorY * s;
    viewY += dx * mirrorX * s + dy * mirrorY * c;
}

void CDidudViewInfo::SetRot(double r) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    // Adding first lets the second test catch a tiny negative angle that rounds up to exactly 2
    // pi.
    if (r < 0) r += kTwoPi;
    if (r >= kTwoPi) r -= kTwoPi;
    rot = r;
}

}  // namespace vuvo
