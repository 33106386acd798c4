/*
 * Paints one tick of the selection outline over the picture of a document view. OnAnts first sorts
 * out the cases with nothing to draw, then writes the view's clip, zoom, angle and mirror into the
 * outline object held by the selection, and at last composes picture and outline in an off-screen
 * image. The image the picture is taken from is only read, so the next tick does not find old ants
 * in it.
 */
#include "view/ants/view_ants.h"

#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "engine/settings/system.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {

bool CDidudViewAnts::OnAnts(HWND window, int phase, int x, int y, bool force, bool onViewCache) {
    antsByImage = 0;
    CDidudEngine* e = view->engine;
    if (e == nullptr) return false;
    CDidudSelect* select = e->ActiveSelect();
    if (select == nullptr) return false;
    const CDidudSystem& sys = *e->system;
    CAnts<CImageTile8>& ants = select->ants;
    if (!sys.antsShown || ants.segments.empty() || view->floating->TransformMode()) return false;
    if (sys.selectPen) return false;
    // An outline exists but the setting hides it: the answer is true although nothing is painted,
    // and antsByImage stays 0.
    if (sys.selectView != 1 && sys.selectView != 3 && !force) return true;

    double cx = 0.0;
    double cy = 0.0;
    view->ImageToClient(x, y, &cx, &cy);
    const int w = view->ClientWidth();
    const int h = view->ClientHeight();
    if (sys.rulerShow) {
        ants.clipX = ants.clipY = kRulerSize;
        ants.clipW = w - kRulerSize;
        ants.clipH = h - kRulerSize;
    } else {
        ants.clipX = ants.clipY = 0;
        ants.clipW = w;
        ants.clipH = h;
    }
    // The position goes in as cx and cy below, so the outline's own offset is zeroed.
    ants.offsetX = ants.offsetY = 0;
    ants.angle = -view->info->rot;
    ants.zoom = view->info->zoom;
    ants.mirror = view->info->mirrorX != 1.0;

    antsByImage = 1;
    const CImageViewWin32& under = onViewCache ? *view->ViewCache() : *view->Window();
    if (!onViewCache && ants.segments.size() > static_cast<size_t>(kAntsLongOutline)) {
        // Long outlines leave the view cache holding the picture with the ants until the next update.
        view->ViewCache()->Copy(under);
        ants.PutRegionFast(view->ViewCache(), static_cast<uint32_t>(phase), 0xFFFFFFFFu, 0xFF000000u,
                           static_cast<int>(cx), static_cast<int>(cy));
        view->ViewCache()->Display(window, 0, 0);
        return true;
    }
    scratch.Copy(under);
    ants.PutRegionFast(&scratch, static_cast<uint32_t>(phase), 0xFFFFFFFFu, 0xFF000000u, static_cast<int>(cx),
                       static_cast<int>(cy));
    scratch.Display(window, 0, 0);
    return true;
}

}  // namespace vuvo
