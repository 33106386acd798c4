/*
 * Writes the document to picture formats by three roads. SaveSingleLayer hands the active layer to
 * a writer of its own depth, trimmed to the canvas first if it does not match it. SavePsdExport
 * passes on either the layered document or a temporary one-image document rasterized from it.
 * SaveFlattened settles transparency and quality, has RenderImage ask the user and composite the
 * canvas, then picks a writer. All three report through TSaveResult, where Cancelled keeps a
 * refused dialog apart from a failed write.
 */
#include "ui/main/files/export_render.h"

#include <algorithm>
#include <cstdlib>

#include "core/dialog/dialog.h"
#include "core/geometry/rect.h"
#include "core/text/text_encoding.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/progress_glue.h"
#include "engine/settings/ui_helpers.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/png_codec.h"
#include "fileformats/psd/psd_writer.h"
#include "fileformats/tiff_codec.h"
#include "platform/ui_services.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/languages/message_tables.h"
#include "ui/main/files/save_rules.h"
#include "view/preview/view_preview.h"

namespace vuvo {

namespace {

// Builds a canvas-sized image from the active layer's tiles without touching single pixels. The
// layer offset is taken in whole tiles of 128: with ofsx 256, source column 0 lands in column 2.
// Without an active layer the result is a cleared canvas.
template <class TTile>
void ExportRenderTrim(const CDidudEngine& engine, const TTile& source, TTile* out) {
    out->Resize(engine.width, engine.height);
    out->Clear();
    const CDidudLayer* layer = engine.ActiveLayer();
    if (!layer) return;
    const int dc = layer->ofsx / 128, dr = layer->ofsy / 128;
    for (int r = 0; r < source.TilesY(); ++r) {
        for (int c = 0; c < source.TilesX(); ++c) {
            // Tiles outside the canvas are dropped: with ofsx -128, source column 0 would go to
            // column -1 and is skipped, while column 1 lands in column 0.
            if (!out->InGrid(dc + c, dr + r)) continue;
            out->CopyTile(dc + c, dr + r, &source, c, r);
        }
    }
}

// A wait cursor for the life of a scope.
struct ExportRenderWaitCursor {
    ExportRenderWaitCursor() : previous(CurrentUiServices().ShowWaitCursor()) {}
    ~ExportRenderWaitCursor() { CurrentUiServices().RestoreCursor(previous); }
    HCURSOR previous;
};

// Whether some pixel of the layer's image, or the canvas around it, is not opaque.
bool ExportRenderHasTransparency(const CDidudEngine& engine, const CDidudLayer& layer) {
    // A layer that is shifted or of another size counts as transparent without a look at its
    // pixels, since the canvas may show around it.
    if (!LayerAligned(engine, layer)) return true;
    const CImageTile32& img = layer.image32;
    for (int r = 0; r < img.TilesY(); ++r) {
        // Edge tiles count only as far as the picture reaches: a width of 300 gives columns of
        // 128, 128 and 44 pixels. What lies beyond in the last tile must not decide the answer.
        const int rows = std::min(128, img.height - r * 128);
        for (int c = 0; c < img.TilesX(); ++c) {
            const CImage32* tile = img.Tile(c, r);
            // A tile without pixels of its own is one uniform colour, so the alpha of its fill
            // value answers for the whole tile.
            if (!tile) {
                if (img.FillValue(c, r).A() < 255) return true;
                continue;
            }
            const int cols = std::min(128, img.width - c * 128);
            for (int y = 0; y < rows; ++y) {
                // Alpha is the top byte of c: 0xFF102030 is opaque, 0x80102030 is not and ends the
                // search at once.
                const TBpp32* p = tile->PixelAddressNC(0, y);
                for (int x = 0; x < cols; ++x)
                    if ((p[x].c >> 24) != 0xFF) return true;
            }
        }
    }
    return false;
}

// With transparency the layers are composited over colour 0, which leaves uncovered areas clear;
// otherwise the document's background colour fills them.
CRasterizeOption ExportRenderFlatOption(const CDidudEngine& engine, bool transparency) {
    CRasterizeOption opt;
    opt.bgColor = transparency ? Bpp32(0) : engine.bgColor;
    return opt;
}

}  // namespace

// True when the layer covers the canvas exactly, so its image can be written as it is. The size
// comes from the image that belongs to the layer's type; any type other than kLayer8 and kLayer1
// is measured by image32.
bool LayerAligned(const CDidudEngine& engine, const CDidudLayer& layer) {
    const int w = layer.type == kLayer8 ? layer.image8.width : layer.type == kLayer1 ? layer.image1.width : layer.image32.width;
    const int h = layer.type == kLayer8 ? layer.image8.height : layer.type == kLayer1 ? layer.image1.height : layer.image32.height;
    return layer.ofsx == 0 && layer.ofsy == 0 && w == engine.width && h == engine.height;
}

// The static empty image gives the reference something to bind to when no layer is active, and no
// layer image is copied to pass it on. The same holds for the two depths below.
void TrimLayer32(const CDidudEngine& engine, CImageTile32* out) {
    static const CImageTile32 none;
    ExportRenderTrim(engine, engine.ActiveLayer() ? engine.ActiveLayer()->image32 : none, out);
}
void TrimLayer8(const CDidudEngine& engine, CImageTile8* out) {
    static const CImageTile8 none;
    ExportRenderTrim(engine, engine.ActiveLayer() ? engine.ActiveLayer()->image8 : none, out);
}
void TrimLayer1(const CDidudEngine& engine, CImageTile1* out) {
    static const CImageTile1 none;
    ExportRenderTrim(engine, engine.ActiveLayer() ? engine.ActiveLayer()->image1 : none, out);
}

// Writes only the active layer, in its own depth. The writer follows from the extension and the
// layer type; a pair that matches no branch leaves ok false and comes back as Failed, as does any
// layer kind other than the three handled here.
TSaveResult SaveSingleLayer(CDidudEngine& engine, const std::u16string& path, const std::u16string& ext) {
    CDidudLayer* layer = engine.ActiveLayer();
    if (!layer) return TSaveResult::Failed;
    const TSaveWriter writer = SingleLayerWriter(ext, layer->type);
    CProgressBracket progress(false);
    const TProgressCallback cb = DidudCallback();
    const bool aligned = LayerAligned(engine, *layer);
    const int dpi = engine.Dpi();
    bool ok = false;
    if (layer->type == kLayer32) {
        // Stays empty for an aligned layer, which is written straight from the document; only a
        // misaligned one costs a trimmed copy.
        CImageTile32 trimmed;
        if (!aligned) TrimLayer32(engine, &trimmed);
        const CImageTile32& src = aligned ? layer->image32 : trimmed;
        if (writer == TSaveWriter::Bitmap24) ok = SaveBitmap24(src, path, dpi, cb);
        if (writer == TSaveWriter::Tiff24) ok = SaveTiff24(src, dpi, path, cb);
    } else if (layer->type == kLayer8) {
        CImageTile8 trimmed;
        if (!aligned) TrimLayer8(engine, &trimmed);
        const CImageTile8& src = aligned ? layer->image8 : trimmed;
        if (writer == TSaveWriter::Bitmap8) ok = SaveBitmap8(src, path, dpi, cb);
        if (writer == TSaveWriter::Tiff8) ok = SaveTiff8(src, dpi, path, cb);
        if (writer == TSaveWriter::Png8) ok = SavePng8(path, src, cb);
    } else if (layer->type == kLayer1) {
        CImageTile1 trimmed;
        if (!aligned) TrimLayer1(engine, &trimmed);
        const CImageTile1& src = aligned ? layer->image1 : trimmed;
        if (writer == TSaveWriter::Bitmap1) ok = SaveBitmap1(src, path, dpi, cb);
        if (writer == TSaveWriter::Tiff1) ok = SaveTiff1(src, dpi, path, cb);
        if (writer == TSaveWriter::Png1) ok = SavePng1(path, src, cb);
    }
    return ok ? TSaveResult::Saved : TSaveResult::Failed;
}

// Fits SaveJpegStream to the callback that SavePSD takes, with the quality fixed at 90 whatever
// was chosen for JPEG exports.
bool SaveJpegCallback(const CImage32& image, unsigned char** data, int* length) {
    return SaveJpegStream(image, 90, data, length);
}

TPSDRequest PSDRequestFor(const CDidudEngine& engine) {
    TPSDRequest request;
    request.usedColor = engine.UsedColor();
    request.includeHalftone = engine.IncludeHalftone();
    request.colouredLayers = engine.IncludeColoredLayer();
    request.severalLayers = engine.layers.count > 1;
    return request;
}

// Without combining, the document goes to the writer with its layers. With combining, it is
// rasterized into one gray or colour image, and a temporary document holding just that image is
// written; the open document keeps its layers.
TSaveResult SavePsdExport(CDidudEngine& engine, const std::u16string& path) {
    // These values stand when there is no dialog: compressed, in colour, and combined as soon as
    // the document has more than one layer.
    bool compress = true, color = false, halftone = false, combine = engine.layers.count > 1, ignoreText = false;
    bool gray = false;
    if (TFormPSDOption* dialog = FormPSDOption) {
        TPSDChoice choice;
        if (!dialog->Ask(PSDRequestFor(engine), &choice)) return TSaveResult::Cancelled;
        compress = choice.compress;
        color = choice.forceColor;
        halftone = choice.ignoreHalftone;
        combine = choice.combine;
        ignoreText = choice.ignoreText;
        gray = choice.bppIndex == 1;
    }
    CProgressBracket progress(false);
    const TProgressCallback cb = DidudCallback();
    NRECT fit;
    FitRect(112, 112, engine.width, engine.height, &fit);
    CImage32 thumb;
    const bool haveThumb = thumb.Resize(std::max(1, fit.w), std::max(1, fit.h));
    // Drawn from the open document, not the flattened one, so the choices about text and halftone
    // do not reach the thumbnail. If its memory cannot be had, the file is written without one.
    if (haveThumb) DrawThumbnail(&engine, &thumb);
    CSavePSDInfo info;
    info.compress = compress;
    // Here the colour and halftone choices travel in info, for the writer to apply. On the
    // combined road they go into the raster options instead, and info carries only the
    // compression. Gray and ignoreText matter only when combining.
    if (!combine) {
        info.forceBlackWhite = color;
        info.ignoreHalftone = halftone;
        return SavePSD(path, &engine, info, haveThumb ? &thumb : nullptr, &SaveJpegCallback, cb) ? TSaveResult::Saved
                                                                                                    : TSaveResult::Failed;
    }
    CRasterizeOption opt;
    // A document shown on a checkerboard is flattened over colour 0, so its empty areas stay
    // transparent.
    opt.bgColor = engine.checkerBG ? Bpp32(0) : engine.bgColor;
    opt.forceBlackWhite = color;
    opt.ignoreHalftone = halftone;
    opt.skipText = ignoreText;
    CDidudEngine flat(engine.align, engine.system);
    bool made = false;
    if (gray) {
        CImageTile8 image;
        // Each step runs only if the one before succeeded, so a failed allocation or raster pass
        // leaves made false and no file is begun.
        made = image.Resize(engine.width, engine.height) &&
               engine.Raster()->Rasterize(&image, &opt, 0, engine.height, cb) && flat.SetImage(image);
    } else {
        CImageTile32 image;
        made = image.Resize(engine.width, engine.height) &&
               engine.Raster()->Rasterize(&image, &opt, 0, engine.height, cb) && flat.SetImage(image);
    }
    if (!made) return TSaveResult::Failed;
    // The temporary document was built from align and system alone, so the resolution has to be
    // carried over by hand.
    flat.SetDpi(engine.Dpi());
    return SavePSD(path, &flat, info, haveThumb ? &thumb : nullptr, &SaveJpegCallback, cb) ? TSaveResult::Saved
                                                                                         : TSaveResult::Failed;
}

// Sets the output size and asks for alpha and quality where there is something to ask. On entry
// chosen and quality hold the proposed values; they change only when the dialog is accepted. False
// means that the user cancelled.
bool ExportDialog(const CDidudEngine& engine, int* width, int* height, bool offered, bool* chosen, int* quality) {
    *width = engine.width;
    *height = engine.height;
    ForceResolution(*width, *height);
    // Quality 0 marks a format without a quality setting. If alpha is not on offer either, the
    // dialog is skipped and the proposed values stand.
    if (*quality == 0 && !offered) return true;
    TFormExport* dialog = FormExport;
    if (!dialog) return true;
    TExportRequest request;
    request.alpha = *chosen;
    request.alphaOffered = offered;
    request.quality = *quality;
    request.width = engine.width;
    request.height = engine.height;
    TExportChoice choice;
    if (!dialog->Ask(request, &choice)) return false;
    *chosen = choice.alpha;
    *quality = choice.quality;
    return true;
}

// Memory for a picture at 4 bytes a pixel, in whole megabytes rounded down. The sides are widened
// before multiplying: 30000 by 30000 is 3,600,000,000 bytes, too many for a 32-bit int, and gives
// 3433.
int64_t RenderMegabytes(int width, int height) {
    return static_cast<int64_t>(width) * static_cast<int64_t>(height) * 4 / 1048576;
}

// Asks, allocates, then composites the whole canvas into one contiguous image, as the JPEG writer
// needs. False covers both a cancelled dialog and missing memory; the latter has already been
// reported to the user, and the caller treats both as Cancelled.
bool RenderImage(CDidudEngine& engine, CImage32* image, bool offered, bool* chosen, int* quality) {
    int w = 0, h = 0;
    if (!ExportDialog(engine, &w, &h, offered, chosen, quality)) return false;
    bool allocated = false;
    {
        // The inner scope puts the old cursor back before the memory warning below can open.
        ExportRenderWaitCursor wait;
        allocated = image->Resize(w, h) && image->width == w && image->height == h;
    }
    if (!allocated) {
        ShowDialog(nullptr, ChildStr(0) + u"\n\n" + utf8_to_unicode(std::to_string(RenderMegabytes(w, h))) + u" MB",
                   kDialogWarning, kDialogOk);
        return false;
    }
    CProgressBracket progress(false);
    const CRasterizeOption opt = ExportRenderFlatOption(engine, *chosen);
    engine.Raster()->Rasterize(image, &opt, DidudCallback());
    return true;
}

// The tiled counterpart for the other formats, with the same return values. It rasterizes the rows
// from 0 to the canvas height.
bool RenderImage(CDidudEngine& engine, CImageTile32* image, bool offered, bool* chosen, int* quality) {
    int w = 0, h = 0;
    if (!ExportDialog(engine, &w, &h, offered, chosen, quality)) return false;
    if (!image->Resize(w, h)) {
        // The tables of the tiles could not be had: say so rather than write an empty picture.
        ShowDialog(nullptr, ChildStr(0) + u"\n\n" + utf8_to_unicode(std::to_string(RenderMegabytes(w, h))) + u" MB",
                   kDialogWarning, kDialogOk);
        return false;
    }
    CProgressBracket progress(false);
    const CRasterizeOption opt = ExportRenderFlatOption(engine, *chosen);
    engine.Raster()->Rasterize(image, &opt, 0, engine.height, DidudCallback());
    return true;
}

// Exports the composited canvas. The quality behind jpegQuality is read for JPEG alone, where it
// is the dialog's starting value and receives the final choice.
TSaveResult SaveFlattened(CDidudEngine& engine, const std::u16string& path, const std::u16string& ext,
                          int* jpegQuality) {
    // Alpha is on offer only for PNG, and only when the document has a checkerboard background
    // instead of a solid one.
    bool offered = ext == u".png" && engine.checkerBG;
    bool chosen = offered;
    const bool jpeg = ext == u".jpg" || ext == u".jpeg";
    int quality = jpeg ? *jpegQuality : 0;
    if (engine.layers.count == 1) {
        const CDidudLayer* layer = engine.LayerAt(0);
        if (layer && layer->type == kLayer32) {
            // A single opaque layer that fills the canvas has no transparency to keep, so the
            // question is dropped and the PNG is written without a dialog.
            if (offered && !ExportRenderHasTransparency(engine, *layer)) offered = chosen = false;
        } else {
            // For a single layer of another kind alpha starts switched off, but a PNG that offers
            // it still asks.
            chosen = false;
        }
    } else if (engine.layers.count > 1) {
        // Flattening several layers needs the user's consent first; any answer but OK ends the
        // export before anything is rendered.
        if (ShowDialog(nullptr, ChildStr(2), kDialogInformation, kDialogOkCancel) != kAnswerOk) return TSaveResult::Cancelled;
    }
    if (jpeg) {
        CImage32 image;
        if (!RenderImage(engine, &image, offered, &chosen, &quality)) return TSaveResult::Cancelled;
        bool ok = false;
        {
            ExportRenderWaitCursor wait;
            // JPEG has no alpha channel, so the picture is combined with opaque white before it is
            // encoded.
            image.Filter(kFilterOver, Bpp32(0xFFFFFFFFu));
            ok = SaveJpeg(image, path, quality);
        }
        // The choice is kept for the caller only after a successful write; a cancelled or failed
        // export leaves the old quality.
        if (ok) *jpegQuality = quality;
        return ok ? TSaveResult::Saved : TSaveResult::Failed;
    }
    CImageTile32 image;
    if (!RenderImage(engine, &image, offered, &chosen, &quality)) return TSaveResult::Cancelled;
    CProgressBracket progress(false);
    const TProgressCallback cb = DidudCallback();
    bool ok = false;
    // The final alpha choice helps pick the writer, so this must come after RenderImage, which may
    // change it. A writer not listed here leaves ok false and the export reports Failed.
    switch (FlattenedWriter(ext, chosen)) {
    case TSaveWriter::Bitmap24: ok = SaveBitmap24(image, path, engine.Dpi(), cb); break;
    case TSaveWriter::Tiff24: ok = SaveTiff24(image, engine.Dpi(), path, cb); break;
    case TSaveWriter::Png32: ok = SavePng32(path, image, cb); break;
    case TSaveWriter::Png24: ok = SavePng24(path, image, cb); break;
    default: break;
    }
    return ok ? TSaveResult::Saved : TSaveResult::Failed;
}

}  // namespace vuvo
