#include <cmath>

#include "core/blit/blt_info.h"
#include "engine/document/engine.h"
#include "tiles/draw/line_draw.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {

namespace {

constexpr TBpp32 kBlack = Bpp32(0xFF000000u);
constexpr TBpp32 kWhite = Bpp32(0xFFFFFFFFu);
constexpr TBpp32 kGuideBlue = Bpp32(0xFF4080FFu);

}  // namespace

void CDidudViewAux::DrawAnchorLineA(CImage32* image, double x0, double y0, double x1, double y1, int alpha) const {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    view->ImageToClient(x0, y0, &ax, &ay);
    view->ImageToClient(x1, y1, &bx, &by);
    const auto a = static_cast<unsigned char>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    DrawLine(image, ax, ay, bx, by, kBlack, a);
    if (std::fabs(bx - ax) > std::fabs(by - ay))
        DrawLine(image, ax, ay + 1, bx, by + 1, kWhite, a);
    else
        DrawLine(image, ax + 1, ay, bx + 1, by, kWhite, a);
}

void CDidudViewAux::DrawAnchorRect(CImage32* image, double x, double y, bool inverted) const {
    double wx = 0.0, wy = 0.0;
    view->ImageToClient(x, y, &wx, &wy);
    const int ix = static_cast<int>(wx), iy = static_cast<int>(wy);
    CFillInfo<TBpp32> outer, inner;
    outer.color = inverted ? kWhite : kBlack;
    inner.color = inverted ? kBlack : kWhite;
    image->Fill(&outer, ix - 2, iy - 2, 6, 6);
    image->Fill(&inner, ix - 1, iy - 1, 4, 4);
}

void CDidudViewAux::DrawGuide(CImage32* image, bool skip) const {
    const CDidudEngine* e = view->engine;
    if (skip || e == nullptr || image == nullptr) return;
    const double W = e->width, H = e->height;
    for (const TDidudGuide& g : e->guides) {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        if (g.dir == 0) {
            view->ImageToClient(g.pos, -H, &x0, &y0);
            view->ImageToClient(g.pos, 2 * H, &x1, &y1);
        } else {
            view->ImageToClient(-W, g.pos, &x0, &y0);
            view->ImageToClient(2 * W, g.pos, &x1, &y1);
        }
        DrawLine(image, x0, y0, x1, y1, kGuideBlue, 255);
    }
}

void CDidudViewAux::SetMaterialOpIcon(int index, const CImage32& icon) {
    if (index < 0 || index > 4) return;
    materialIcons[index].Copy(icon);
}

void CDidudViewAux::DrawMaterialBar(CImage32* image, double xa, double ya, const bool available[5]) {
    materialBar.Set(static_cast<int>(xa - 60), static_cast<int>(ya + 5), 150, 30);
    CFillInfo<TBpp32> white;
    white.color = kWhite;
    image->Fill(&white, materialBar.x, materialBar.y, materialBar.w, materialBar.h);
    for (int i = 0; i < 5; ++i) {
        CBltInfo<TBpp32> over;
        over.operation = kBltNormal;
        over.opacity = available[i] ? 255 : 64;
        image->Blt(&over, materialBar.x + 30 * i, materialBar.y, &materialIcons[i]);
    }
}

}  // namespace vuvo
