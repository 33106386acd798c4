#include "view/preview/view_preview.h"

#include <cmath>
#include <memory>

#include "engine/document/engine.h"
#include "tiles/transform/stretch.h"
#include "view/draw/view_draw.h"
#include "view/view.h"

namespace vuvo {

void PreviewLevel(double s, int* level, double* rest) {
    *level = 0;
    *rest = s;
    if (s > 0.5) return;
    for (int i = 1; i <= 6; ++i)
        if (s > std::pow(0.5, i + 1) || i == 6) {
            *level = i;
            *rest = s / std::pow(0.5, i);
            return;
        }
}

void DrawPreview(CDidudView* view, CImage32* dst, double s, TBpp32 background) {
    CDidudEngine* e = view != nullptr ? view->engine : nullptr;
    if (e == nullptr || dst == nullptr) return;
    dst->Fill(e->checkerBG ? Bpp32(0) : background);
    int level = 0;
    double rest = 1.0;
    PreviewLevel(s, &level, &rest);
    if (rest == 1.0)
        view->draw->DrawLayers(dst, NRECT(0, 0, e->width, e->height), level, s, false, -1, 0);
    if (e->checkerBG) dst->MergeColor(background);
}

void DrawThumbnail(CDidudEngine* engine, CImage32* dst) {
    if (engine == nullptr || dst == nullptr || dst->width < 1 || dst->height < 1) return;
    auto view = std::make_unique<CDidudView>();
    view->Initialize(engine);
    CImage32 kept;
    const bool hadPreview = engine->preview != nullptr && kept.Copy(*engine->preview);
    const int keptW = hadPreview ? kept.width : 1, keptH = hadPreview ? kept.height : 1;
    const TBpp32 background = engine->checkerBG ? Bpp32(0xFFFFFFFFu) : engine->bgColor;
    engine->ResizePreview(dst->width, dst->height);
    if (engine->previewSmall != nullptr) {
        DrawPreview(view.get(), engine->previewSmall.get(), engine->previewScale, background);
        Stretch32(dst, engine->previewSmall.get(), 0, 0, dst->width, dst->height, kStretchAverage, nullptr);
    }
    engine->ResizePreview(keptW, keptH);
    if (hadPreview && engine->preview != nullptr) engine->preview->Copy(kept);
}

bool LayerPreviewPlace(int windowW, int windowH, int imageW, int imageH, int* level, NRECT* place) {
    int w = imageW, h = imageH;
    for (int i = 0; i <= 6; ++i) {
        if (w < windowW && h < windowH) {
            *level = i;
            place->Set(windowW / 2 - w / 2, windowH / 2 - h / 2, w, h);
            return true;
        }
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
    return false;
}

}  // namespace vuvo
