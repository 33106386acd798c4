// The brush preview. Everything it draws with is made and dropped within the call; the preview flag lives in
// the private engine's script host, so it cannot outlast the call or reach a live stroke.
#include "brush/script/brush_preview.h"

#include "brush/didud_brush.h"
#include "brush/script/script_host.h"
#include "platform/random.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

// Draws a four-point sample stroke with a local engine onto local tiled layers, then blends the
// layer over a light checkerboard into the caller's image. The stroke runs left to right around
// the middle row, with pressure rising from 0 to 1 and falling back to 0. A null image or an empty
// one returns at once; a null info still gives the bare checkerboard and an empty string. The
// returned text is filled only for program brushes, from the script host's error.
std::string BrushPreview(const CBrushInfo* info, CImage32* image, uint32_t seed, bool fit, int spread) {
    if (image == nullptr) return {};
    const int w = image->width, h = image->height;
    if (w <= 0 || h <= 0) return {};
    CImageTile8 strokeA, strokeB;
    CImageTile32 layer, before, colour, work;
    for (auto* t : {&strokeA, &strokeB}) t->Resize(w, h);
    for (auto* t : {&layer, &before, &colour, &work}) t->Resize(w, h);
    image->Fill(TBpp32{0xFFFFFFFFu});
    std::string result;
    if (info != nullptr) {
        // The stroke gets a local copy because drawing can write into the brush: the watercolour
        // pick-up mixes into its wc.
        CBrushInfo brush(*info);
        vuvo::srand(seed);
        // Erasing shows only against existing paint, so the layer and its before image both start
        // as the same solid grey.
        if (brush.type == btErase) {
            layer.Fill(TBpp32{0xFFB0B0B0u});
            before.Fill(TBpp32{0xFFB0B0B0u});
        }
        const double m = 0.95 * w;
        if (brush.type == btBlur || brush.type == btFinger) {
            CImage32 checker(w, h);
            // FillChecker takes the period: two cells.
            checker.FillChecker(TBpp32{0xFFFFFFFFu}, TBpp32{0xFF404040u}, 2 * 4);
            CBltInfo<TBpp32> copy;
            BltT(&copy, &layer, 0, 0, &checker, 0, 0, w, h);
            BltT(&copy, &before, 0, 0, &checker, 0, 0, w, h);
        }
        CBrushStroke stroke;
        stroke.SetInfo(&brush);
        CDidudBrush engine;
        engine.UpdateSeed();
        CBrushScriptHost& host = engine.ScriptHost();
        host.SetProgCanvas(w, h, 150, 0.0);
        host.SetPreview(true);
        CDidudBrushUpdateInfo update;
        update.width = brush.Width(1.0);
        update.color = TBpp32{0xFF000000u};
        update.colorBG = TBpp32{0xFFFFFFFFu};
        update.antialias = true;
        // With h = 100 a brush 180 wide is drawn 130 wide; narrower ones keep their size.
        if (fit && update.width > 1.3 * h) update.width = 1.3 * h;
        const int s = spread != 0 ? spread : h / 4;
        const int c = h / 2;
        const double xs[4] = {0.05 * m, 0.4 * m, 0.75 * m, m};
        // With h = 100 and spread 0, c is 50 and s is 25, so the points lie at 50, 25, 62 and 50:
        // up by the full swing, then down by half of it.
        const double ys[4] = {static_cast<double>(c), static_cast<double>(c - s), static_cast<double>(c + s / 2),
                              static_cast<double>(c)};
        const double ps[4] = {0.0, 0.6, 1.0, 0.0};
        for (int i = 0; i < 4; ++i) {
            TStrokePoint p;
            p.x = xs[i];
            p.y = ys[i];
            p.pressure = ps[i];
            stroke.Add(p, 1.0, true, false);
        }
        engine.SetType(brush.type);
        engine.Set32(&stroke, &layer, &before, &strokeA, &strokeB, &colour, nullptr, &work);
        NRECT rect;
        engine.SetDrawingPreview(true);
        engine.Update(&stroke, rect, update, 0, 3);
        engine.SetDrawingPreview(false);
        if (brush.type == btProgram) {
            host.LastProgram(&stroke, update, m, c, 0.0);
            // The text is copied out here because the host belongs to the engine, which is gone at
            // the end of this block.
            result = host.Error();
        }
        host.SetPreview(false);
    }
    // Cells of 5 pixels: a period of 10.
    image->FillChecker(TBpp32{0xFFFFFFFFu}, TBpp32{0xFFE8E8E8u}, 2 * 5, 0, 0);
    CBltInfo<TBpp32> blend;
    blend.operation = kBltNormalDA;
    BltP(&blend, image, 0, 0, &layer, 0, 0, w, h);
    return result;
}

}  // namespace vuvo
