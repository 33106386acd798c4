/*
 * Sends a document's flattened pixels to the printer piece by piece. Both entry points check their
 * arguments, compute the geometry and let its deviceScale choose the path: PrintBands rasterizes
 * and draws one band at a time, while PrintStrips flattens the whole canvas first and then samples
 * it into scaled strips. Both paths count their pieces in the report and stop when the progress
 * callback refuses. PrintDocument_Print begins and ends the job itself; PrintDocument_PrintPage
 * works inside a job that is already open.
 */
#include "ui/main/print/print_document.h"

#include <algorithm>
#include <vector>

#include "core/image/image32.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/settings/progress_glue.h"
#include "tiles/tile/image_tile.h"
#include "toolkit/printer.h"
#include "ui/main/print/print_geometry.h"

namespace vuvo {

namespace {

constexpr uint32_t kPrintWhite = 0xFFFFFFFFu;

// Reads the image as one unbroken run of width * height pixels. The match is exact, alpha
// included, so a nearly white pixel makes the piece count as inked.
bool PrintRowsWhite(const CImage32& image) {
    const TBpp32* p = image.PixelAddressNC(0, 0);
    const size_t n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < n; ++i) {
        if (p[i].c != kPrintWhite) return false;
    }
    return true;
}

// The running count to the progress window; false when the user cancelled there.
bool PrintReportCount(int count) {
    CProgressCallbackInfo info;
    info.kind = kPrintProgressCount;
    info.step = count;
    TProgressCallback callback = DidudCallback();
    return callback == nullptr || callback(info);
}

// Whether the user cancelled while the canvas was being flattened (the flattening itself goes on).
bool gPrintFlattenCancelled = false;

// The rasterizer takes a plain function, so the answer is kept in a file-level flag. Once set, it
// makes each later call answer false, which is why PrintStrips clears it before flattening.
bool PrintFlattenCallback(CProgressCallbackInfo info) {
    TProgressCallback callback = DidudCallback();
    if (callback != nullptr && !callback(info)) gPrintFlattenCancelled = true;
    return !gPrintFlattenCancelled;
}

// The whole stack as it goes out (no drafts, vectors for output), on the background.
CRasterizeOption PrintOption(TBpp32 background) {
    CRasterizeOption opt;
    opt.bgColor = background;
    return opt;
}

// Straight-alpha src over opaque white.
uint32_t PrintOverWhite(TBpp32 s) {
    const uint32_t a = static_cast<uint32_t>(s.A());
    if (a == 255) return s.c;
    if (a == 0) return kPrintWhite;
    const uint32_t na = 255 - a;
    // Adding 127 rounds the division to nearest. Black at alpha 128 gives (0 + 255 * 127 + 127) /
    // 255 = 127.
    const auto mix = [&](uint32_t v) { return (v * a + 255 * na + 127) / 255; };
    return 0xFF000000u | mix(static_cast<uint32_t>(s.R())) << 16 | mix(static_cast<uint32_t>(s.G())) << 8 |
           mix(static_cast<uint32_t>(s.B()));
}

enum class PrintRun { Done, Cancelled };

PrintRun PrintBands(TPrinter& printer, CDidudEngine& engine, const TPrintGeometry& g, TPrintReport& report) {
    const CRasterizeOption opt = PrintOption(Bpp32(kPrintWhite));
    CImage32 band;
    if (!band.Resize(engine.width, kPrintBandHeight)) return PrintRun::Done;
    // A document 300 rows high takes three bands, k = 0, 1 and 2, the last starting at row 256.
    for (int k = 0; kPrintBandHeight * k < engine.height; ++k) {
        engine.Raster()->RasterizeSlice(&band, &opt, k, 0);
        if (PrintRowsWhite(band)) {
            ++report.skipped;
            continue;
        }
        printer.Draw(g.jobX, g.jobY + kPrintBandHeight * k, band);
        ++report.sent;
        if (!PrintReportCount(k + 1)) return PrintRun::Cancelled;
    }
    return PrintRun::Done;
}

PrintRun PrintStrips(TPrinter& printer, CDidudEngine& engine, const CPrintOutInfo& info, const TPrintGeometry& g,
                     TPrintReport& report) {
    // The background is transparent here, so the flattened pixels keep their alpha and
    // PrintOverWhite puts them on white one by one.
    const CRasterizeOption opt = PrintOption(Bpp32(0));
    CImageTile32 flat;
    flat.Resize(engine.width, engine.height);
    gPrintFlattenCancelled = false;
    engine.Raster()->Rasterize(&flat, &opt, 0, engine.height, &PrintFlattenCallback);
    if (gPrintFlattenCancelled) return PrintRun::Cancelled;
    const int stripWidth = std::max(1, info.printWidth);
    CImage32 strip;
    if (!strip.Resize(stripWidth, kPrintStripHeight)) return PrintRun::Done;
    // Which document column each strip column shows; the columns the image leaves out stay white.
    const int x0 = std::clamp(g.jobX, 0, stripWidth);
    const int x1 = std::clamp(g.jobX + g.width, x0, stripWidth);
    std::vector<int> sourceX(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        // The upper limit keeps the division from landing one column past the document at the
        // right edge.
        sourceX[static_cast<size_t>(x - x0)] =
            std::min(engine.width - 1, static_cast<int>((x - g.jobX) / g.scaleX));
    }
    const int strips = std::max(0, info.printHeight) / kPrintStripHeight;
    // The inclusive end covers the partial last strip: 600 printable rows give 600 / 256 = 2, so i
    // runs over 0, 1 and 2.
    for (int i = 0; i <= strips; ++i) {
        strip.Fill(Bpp32(kPrintWhite));
        bool inked = false;
        for (int r = 0; r < kPrintStripHeight; ++r) {
            // Turns a strip row into a row of the scaled image. With i = 1, r = 10 and jobY 100, y
            // is 166, which at scaleY 2 reads document row 83.
            const int y = kPrintStripHeight * i + r - g.jobY;
            if (y < 0 || y >= g.height || x0 == x1) continue;
            const int sy = std::min(engine.height - 1, static_cast<int>(y / g.scaleY));
            const TBpp32* src = flat.CachePush(0, sy, engine.width);
            if (src == nullptr) continue;
            TBpp32* dst = strip.PixelAddressNC(0, r);
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = PrintOverWhite(src[sourceX[static_cast<size_t>(x - x0)]]);
                dst[x].c = c;
                inked |= c != kPrintWhite;
            }
        }
        if (!inked) {
            ++report.skipped;
            continue;
        }
        printer.Draw(0, kPrintStripHeight * i, strip);
        ++report.sent;
        if (!PrintReportCount(i)) return PrintRun::Cancelled;
    }
    return PrintRun::Done;
}

}  // namespace

bool PrintDocument_PrintPage(TPrinter* printer, CDidudEngine* engine, const CPrintOutInfo& info, int position,
                             TPrintReport* report) {
    TPrintReport local;
    TPrintReport& out = report ? *report : local;
    // Cleared before the checks, so a refused call does not leave the counts of an earlier one in
    // the caller's report.
    out = TPrintReport();
    if (printer == nullptr || engine == nullptr || engine->Raster() == nullptr || !printer->Printing()) return false;
    const TPrintGeometry g = PrintGeometry(info, engine->width, engine->height, engine->Dpi(), position);
    if (!g.Valid()) return false;
    out.deviceScale = g.deviceScale;
    out.started = true;
    const PrintRun run =
        g.deviceScale ? PrintBands(*printer, *engine, g, out) : PrintStrips(*printer, *engine, info, g, out);
    out.cancelled = run == PrintRun::Cancelled;
    return !out.cancelled;
}

bool PrintDocument_Print(TPrinter* printer, CDidudEngine* engine, const CPrintOutInfo& info, int position,
                         TPrintReport* report) {
    TPrintReport local;
    TPrintReport& out = report ? *report : local;
    out = TPrintReport();
    if (printer == nullptr || engine == nullptr || engine->Raster() == nullptr) return false;
    const TPrintGeometry g = PrintGeometry(info, engine->width, engine->height, engine->Dpi(), position);
    if (!g.Valid()) return false;
    out.deviceScale = g.deviceScale;
    // Cancellable: a job of many pages' worth of strips must be stoppable.
    CProgressBracket progress(true);
    // The job opens only after the geometry has passed, so a document that cannot print starts
    // nothing at the printer.
    if (!printer->BeginDoc()) return false;
    out.started = true;
    const PrintRun run =
        g.deviceScale ? PrintBands(*printer, *engine, g, out) : PrintStrips(*printer, *engine, info, g, out);
    // A cancelled job is aborted instead of ended, and the report keeps the number of pieces
    // already drawn.
    if (run == PrintRun::Cancelled) {
        out.cancelled = true;
        printer->Abort();
        return false;
    }
    printer->EndDoc();
    return true;
}

}  // namespace vuvo
