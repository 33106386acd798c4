/*
 * Composes the active document into one flat tile image and passes it to a new child window, the
 * clipboard or the document itself. RenderBase asks for the options and runs RenderFlatten for the
 * chosen depth; its return code tells the three commands which of their two images was filled. The
 * active document is changed only by EditLayerCombine, which pushes its undo step after the
 * flattening has succeeded and before the layers are replaced.
 */
#include "ui/main/document/document_render.h"

#include <algorithm>
#include <type_traits>

#include "core/geometry/rect.h"
#include "core/image/image8.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/settings/progress_glue.h"
#include "engine/settings/system.h"
#include "engine/settings/ui_helpers.h"
#include "platform/wait_cursor.h"
#include "tiles/tile/clipboard_image.h"
#include "tiles/tile/tile_blit.h"
#include "tiles/transform/stretch.h"
#include "ui/devtools/debug_log.h"
#include "ui/main/child_form.h"
#include "ui/main/document/document_common.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

// Time marks for the debug log, passed over when that window does not exist. Each call is paired
// with RenderEndProc around one rasterize call.
void RenderBeginProc() {
    if (FormDebugLog) FormDebugLog->BeginProc();
}
void RenderEndProc(const char* label) {
    if (FormDebugLog) FormDebugLog->EndProc(label);
}

// The box a flattened image is fitted into; nothing when either text is not a number.
bool RenderFitSize(const TRasterizeChoice& choice, int imageW, int imageH, int* w, int* h) {
    // Both texts are parsed before anything is written, so on false w and h keep their values and
    // the caller leaves the image unscaled.
    const std::optional<int> bw = DocumentInteger(choice.width), bh = DocumentInteger(choice.height);
    if (!bw || !bh) return false;
    int boxW = *bw, boxH = *bh;
    // Adjusts the typed box in place, so the fit below works with the bounded size.
    ForceResolution(boxW, boxH);
    NRECT fit;
    FitRect(boxW, boxH, imageW, imageH, &fit);
    *w = std::max(1, fit.w);
    *h = std::max(1, fit.h);
    return true;
}

// The flattening of one depth: TTiles the result's kind. With a selection only the bands that meet its
// rows are composed, then cut to its exact bounds and masked.
template <class TTiles, class P>
void RenderFlatten(CDidudEngine& doc, const CRasterizeOption& opt, const TRasterizeChoice& choice, TTiles& out,
                   TBltType maskOp, const char* partLabel) {
    CDidudSelect* select = doc.ActiveSelect();
    // A selection whose mask has no tile counts as no selection, and the whole canvas is
    // flattened.
    if (select && select->mask.HasAnyTile()) {
        const NRECT r = select->mask.AllocatedRectDetail();
        TTiles work;
        // The work image has the size of the canvas so that its coordinates match the document's.
        // For a 100 x 50 selection at (200, 300), 50 rows from row 300 are composed, and the block
        // at (200, 300) is then copied to (0, 0) of a 100 x 50 result.
        work.Resize(doc.width, doc.height);
        RenderBeginProc();
        doc.Raster()->Rasterize(&work, &opt, r.y, r.h, DidudCallback());
        RenderEndProc(partLabel);
        out.Resize(std::max(1, r.w), std::max(1, r.h));
        CBltInfo<P> copy;
        copy.operation = kBltCopy;
        BltTT(&copy, &out, 0, 0, &work, r.x, r.y, r.w, r.h);
        // The copy took a rectangle while the selection can have another shape, so a second pass
        // applies the mask. The caller chooses the operation because it differs between grey and
        // colour.
        CBltInfo<P> mask;
        mask.operation = maskOp;
        BltTT(&mask, &out, 0, 0, &select->mask, r.x, r.y, r.w, r.h);
    } else {
        out.Resize(doc.width, doc.height);
        RenderBeginProc();
        // RasterizeFast has a separate target parameter for each depth. The choice is made at
        // compile time because the other branch would pass a pointer of the wrong image type.
        if constexpr (std::is_same_v<TTiles, CImageTile32>) {
            RasterizeFast(&out, nullptr, &doc, &opt, DidudCallback());
        } else {
            RasterizeFast(nullptr, &out, &doc, &opt, DidudCallback());
        }
        RenderEndProc("RasterizeMT 32: ");
    }
    int w = 0, h = 0;
    if (!choice.resize || !RenderFitSize(choice, out.width, out.height, &w, &h)) return;
    TTiles fitted;
    // When the scaled image cannot be made, the result stays at its full size.
    if (!fitted.Resize(w, h)) return;
    if constexpr (std::is_same_v<TTiles, CImageTile32>) {
        Stretch32(&fitted, &out, 0, 0, w, h, kStretchAverage, nullptr);
    } else {
        Stretch8(&fitted, &out, 0, 0, w, h, kStretchAverage, nullptr);
    }
    // Stretching reads out while it writes, so it needs its own target, which replaces out only
    // when finished.
    out = std::move(fitted);
}

}  // namespace

int RenderBase(CImageTile32& image32, CImageTile8& image8, int* dpi) {
    TMDIChild* child = ActiveDocument();
    if (!child) return kRenderNone;
    CDidudEngine& doc = *child->Engine();
    if (dpi) *dpi = doc.Dpi();
    IRasterizeOptionDialog* dialog = Windows().Get<IRasterizeOptionDialog>();
    if (!dialog) return kRenderNone;
    TRasterizeRequest request;
    request.bppIndex = doc.UsedColor() == 8 ? 1 : 0;
    request.halftoneEnabled = doc.IncludeHalftone();
    request.colorEnabled = doc.IncludeColoredLayer();
    TRasterizeChoice choice;
    if (!dialog->Ask(request, &choice)) return kRenderNone;
    // Opened only after the dialog is answered; its scope covers the flattening on both return
    // paths.
    const CProgressBracket progress(false);
    CRasterizeOption opt;
    // With the checker background the flattening gets an all-zero pixel instead of the document's
    // colour.
    opt.bgColor = doc.checkerBG ? Bpp32(0) : doc.bgColor;
    opt.forceBlackWhite = choice.forceColor;
    opt.ignoreHalftone = choice.ignoreHalftone;
    // Only index 1 selects grey; other values fall through to 32-bit colour.
    if (choice.bppIndex == 1) {
        RenderFlatten<CImageTile8, TBpp8>(doc, opt, choice, image8, kBltSubInverse, "Rasterize Part 8: ");
        return kRender8;
    }
    RenderFlatten<CImageTile32, TBpp32>(doc, opt, choice, image32, kBltEraseInverse, "Rasterize Part 32: ");
    return kRender32;
}

void RenderNew() {
    CImageTile32 image32;
    CImageTile8 image8;
    int dpi = 600;
    const int result = RenderBase(image32, image8, &dpi);
    if (result == kRender8) {
        CImage8 plain;
        // CreateNewChild is given a plain image, so the tiles are exported into one of the same
        // size. Grey goes in as the second argument, colour as the first.
        plain.Resize(image8.width, image8.height);
        image8.Export(&plain);
        CreateNewChild(nullptr, &plain, nullptr, dpi);
    } else if (result == kRender32) {
        CImage32 plain;
        plain.Resize(image32.width, image32.height);
        image32.Export(&plain);
        CreateNewChild(&plain, nullptr, nullptr, dpi);
    }
    if (result != kRenderNone && MainForm) MainForm->RefreshAll();
}

void RenderCopy() {
    CImageTile32 image32;
    CImageTile8 image8;
    int dpi = 600;
    const int result = RenderBase(image32, image8, &dpi);
    if (result == kRenderNone) return;
    // Starts after RenderBase, so the wait cursor does not cover the options dialog.
    const CWaitCursor wait;
    if (result == kRender8) {
        SetClipboard(&image8);
    } else {
        SetClipboard(&image32);
    }
}

void EditLayerCombine() {
    CImageTile32 image32;
    CImageTile8 image8;
    int dpi = 600;
    const int result = RenderBase(image32, image8, &dpi);
    if (result == kRenderNone) return;
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    CDidudEngine& doc = *child->Engine();
    const CWaitCursor wait;
    // Must come before SetImage, which replaces the layers this step has to bring back. A
    // cancelled dialog has already returned, so it leaves no step.
    child->Undo.PushUndoCore(doc, "Combine Layers");
    CDidudSystem* system = MainForm ? &MainForm->system : nullptr;
    // Held off while the document is replaced and its windows are refreshed. A return added before
    // the end of the function would leave it off.
    if (system) system->antsShown = false;
    if (result == kRender8) {
        doc.SetImage(image8);
    } else {
        doc.SetImage(image32);
    }
    AfterEditXXX(child, false);
    if (system) system->antsShown = true;
}

}  // namespace vuvo
