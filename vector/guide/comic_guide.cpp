/*
 * Computes a page's crop marks in pixels from sizes held in centimetres, and draws them. Marks
 * derives all positions from the image's centre, and DrawTombo asks it for the lines and doubles
 * each one. The sizes come either from Init, which derives them from the canvas, or from LoadFrom.
 */
#include "vector/guide/comic_guide.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/units.h"
#include "engine/document/core.h"
#include "tiles/draw/line_draw.h"

namespace vuvo {

// A null core leaves the record untouched. Bleed, spread and page gap keep their values too.
void CDidudComicGuide::Init(const CDidudCore* core) {
    if (core == nullptr) return;
    outerWidth = Pixel2Cm(core->width, core->Dpi());
    outerHeight = Pixel2Cm(core->height, core->Dpi());
    innerWidth = std::max(outerWidth - 3.0, 0.1);
    innerHeight = std::max(outerHeight - 3.0, 0.1);
}

std::vector<TCropLine> CDidudComicGuide::Marks(int w, int h, int dpi) const {
    auto px = [dpi](double cm) { return Cm2Pixel(cm, dpi); };
    const double cx = w * 0.5, cy = h * 0.5;
    // W and H include the bleed on both sides: an outer width of 10 with a cut of 0.3 makes 10.6
    // cm. g is half the gap between the pages.
    const double W = px(outerWidth + 2 * cutSize), H = px(outerHeight + 2 * cutSize), B = px(cutSize);
    const double L = px(2.0), g = px(pageGap) / 2;
    // A spread has no bleed at the spine, so one B is taken off each page. With the sizes above
    // and no gap, the left edge lies 5.3 cm from the centre for a single page and 10.3 cm for a
    // spread.
    const double left = spread ? cx - g - W + B : cx - W / 2, right = spread ? cx + g + W - B : cx + W / 2;
    const double top = cy - H / 2, bottom = cy + H / 2;
    std::vector<TCropLine> out;
    auto up = [&](double x) { out.push_back({x, top, x, top - L}); };
    auto down = [&](double x) { out.push_back({x, bottom, x, bottom + L}); };
    auto toLeft = [&](double y) { out.push_back({left, y, left - L, y}); };
    auto toRight = [&](double y) { out.push_back({right, y, right + L, y}); };
    // Corners: the crop box and the trim line B inside it, both ways.
    up(left), up(left + B), toLeft(top), toLeft(top + B);
    up(right), up(right - B), toRight(top), toRight(top + B);
    down(left), down(left + B), toLeft(bottom), toLeft(bottom - B);
    down(right), down(right - B), toRight(bottom), toRight(bottom - B);
    up(cx), down(cx);
    toLeft(cy), toRight(cy);
    if (spread) {
        // Without a gap these would fall on the centre marks already added.
        if (pageGap > 0.0) up(cx + g), down(cx + g), up(cx - g), down(cx - g);
        // The middle of each page's finished width: 10.6 / 2 - 0.3 = 5 cm from the spine.
        const double lc = cx - g - W / 2 + B, rc = cx + g + W / 2 - B;
        up(lc), down(lc), up(rc), down(rc);
    }
    return out;
}

void CDidudComicGuide::DrawTombo(CImageTile32& image, int dpi) const {
    for (const TCropLine& m : Marks(image.width, image.height, dpi)) {
        DrawLine(&image, m.x0, m.y0, m.x1, m.y1, Bpp32(0xFF000000), 255);
        // The second line goes one pixel down for a horizontal mark and one to the right for a
        // vertical one.
        const bool flat = std::fabs(m.x1 - m.x0) > std::fabs(m.y1 - m.y0);
        const double dx = flat ? 0.0 : 1.0, dy = flat ? 1.0 : 0.0;
        DrawLine(&image, m.x0 + dx, m.y0 + dy, m.x1 + dx, m.y1 + dy, Bpp32(0xFF000000), 255);
    }
}

// A plain copy without unit conversion; a new field must be added here and in StoreTo, or it is
// lost on the way.
void CDidudComicGuide::LoadFrom(const CDidudCore& core) {
    visible = core.comicGuideVisible;
    enabled = core.comicGuide;
    spread = core.spread;
    cutSize = core.nuritashi;
    innerWidth = core.innerWidth;
    innerHeight = core.innerHeight;
    outerWidth = core.outerWidth;
    outerHeight = core.outerHeight;
    pageGap = core.spineWidth;
}

void CDidudComicGuide::StoreTo(CDidudCore* core) const {
    if (core == nullptr) return;
    core->comicGuideVisible = visible;
    core->comicGuide = enabled;
    core->spread = spread;
    core->nuritashi = cutSize;
    core->innerWidth = innerWidth;
    core->innerHeight = innerHeight;
    core->outerWidth = outerWidth;
    core->outerHeight = outerHeight;
    core->spineWidth = pageGap;
}

}  // namespace vuvo
