/*
 * Turns a range of page numbers into image files, one per exported page. Both exporters take the
 * same path: the range becomes page indexes, ExportPageSelected filters them, SetExportCore fills
 * a fresh engine, the page number is added if wanted, and the raster is written under a name built
 * from the page number. The PSD path wraps the flat image in a second engine for the writer, while
 * the web path may cut it to the template frame and then scales it. Page indexes and page numbers
 * differ by the project's pageBegin; files and failures go by number.
 */
#include "ui/projects/project_export.h"

#include <algorithm>
#include <memory>

#include "core/blit/blt_info.h"
#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "core/geometry/units.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/settings/progress_glue.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/png_codec.h"
#include "fileformats/psd/psd_writer.h"
#include "tiles/transform/stretch.h"
#include "ui/main/files/export_render.h"
#include "ui/projects/page_numbers.h"
#include "ui/projects/project_view.h"
#include "view/preview/view_preview.h"

namespace vuvo {
namespace {

constexpr int kWebMaxBox = 5000;

// The tests add up: 7 passes all three and gives "0007", 42 passes two and gives "0042", and 12345
// passes none and keeps its five digits.
std::u16string ExportName(int64_t n, const char16_t* ext) {
    std::u16string name;
    if (n <= 9) name += u'0';
    if (n < 100) name += u'0';
    if (n < 1000) name += u'0';
    return name + utf8_to_unicode(std::to_string(n)) + ext;
}

// A document shown on a checkerboard has no background colour of its own to use, so it is laid on
// white.
CRasterizeOption ExportRasterOptions(const CDidudEngine& engine, bool forceColor, bool ignoreHalftone, bool skipText) {
    CRasterizeOption opt;
    opt.bgColor = engine.checkerBG ? TBpp32{0xFFFFFFFFu} : engine.bgColor;
    opt.forceBlackWhite = forceColor;
    opt.ignoreHalftone = ignoreHalftone;
    opt.skipText = skipText;
    return opt;
}

// The candidate pages of a range of page numbers, in order.
std::vector<int> ExportIndexes(const CDidudProjectView& project, int64_t from, int64_t to) {
    std::vector<int> indexes;
    for (int64_t n = from; n <= to; ++n) {
        // Numbers outside the project are passed over, not reported. With pageBegin 3 and ten
        // pages, the range 1 to 5 yields indexes 0, 1 and 2; a range whose end lies before its
        // start yields none.
        const int64_t i = n - project.pageBegin;
        if (i >= 0 && i < project.PageNum()) indexes.push_back(static_cast<int>(i));
    }
    return indexes;
}

}  // namespace

std::u16string ExportPSDName(int64_t n) { return ExportName(n, u".psd"); }
std::u16string ExportPNGName(int64_t n) { return ExportName(n, u".png"); }
std::u16string ExportJpegName(int64_t n) { return ExportName(n, u".jpg"); }

bool ExportPageSelected(const CDidudProjectView& project, int i, bool exportEmpty) {
    const CDidudPage* page = project.Page(i);
    if (!page) return false;
    // The spread flag sits on the page that holds the document, so the partner is recognised by
    // its neighbour's flag. A page with no neighbour gives null here and goes on to the next test.
    const CDidudPage* other = project.Page(project.NeighborIndex(i));
    if (other && other->spread) return false;
    return exportEmpty || page->Exists();
}

// On false both exporters skip the page without adding it to the failures, so only rendering and
// writing errors are listed.
bool SetExportCore(const CDidudProjectView& project, CDidudEngine* engine, const CDidudPage* page,
                   const CFontList* fonts) {
    if (!engine || !page) return false;
    if (!page->Exists()) return engine->Initialize(project.PixelWidth(), project.PixelHeight(), 0);
    std::u16string ext = GetFileExt(page->fileName);
    ToLower(ext);
    // A page that is no native document is left out as one that fails to load.
    if (ext != u".pmp") return false;
    // The page stores a name relative to the project file's folder, so the path follows the
    // project when it is moved.
    const std::u16string path = GetFileFolder(project.projectPath) + page->fileName;
    CPMIOpenInfo info;
    return OpenPMPProject(engine, path, fonts, &info, DidudCallback());
}

// The folder is joined to the name as it stands, so it must end with a separator. For web both
// extensions are tested because the chosen format is not passed in.
bool ExportWouldOverwrite(const CDidudProjectView& project, const std::u16string& folder, bool psd, bool web) {
    for (int i = 0; i < project.PageNum(); ++i) {
        const int64_t n = project.PageNumber(i);
        if (psd && IsFileExists(folder + ExportPSDName(n))) return true;
        if (web && (IsFileExists(folder + ExportPNGName(n)) || IsFileExists(folder + ExportJpegName(n)))) return true;
    }
    return false;
}

// Answers an index, not a page number. 0 can also mean that no page has a document or that there
// are no pages.
int FirstExistPage(const CDidudProjectView& project) {
    for (int i = 0; i < project.PageNum(); ++i) {
        if (project.Page(i)->Exists()) return i;
    }
    return 0;
}

TExportFailures ExportProjectPSD(const CDidudProjectView& project, const std::u16string& folder,
                                 const TProjectPSDOptions& options, const TProjectExportContext& context) {
    TExportFailures failed;
    for (const int i : ExportIndexes(project, options.from, options.to)) {
        if (!ExportPageSelected(project, i, context.exportEmpty)) continue;
        const CDidudPage* page = project.Page(i);
        auto engine = std::make_unique<CDidudEngine>(context.align, context.system);
        if (!SetExportCore(project, engine.get(), page, context.fonts)) continue;
        const int64_t n = project.PageNumber(i);
        const std::u16string path = folder + ExportPSDName(n);
        // The thumbnail shows the page without its number.
        NRECT fit;
        // A page of 1000 by 2000 pixels gets a thumbnail of 56 by 112; a side scaled below one
        // pixel is held at 1.
        FitRect(112, 112, engine->width, engine->height, &fit);
        CImage32 thumb;
        const bool haveThumb = thumb.Resize(std::max(1, fit.w), std::max(1, fit.h));
        if (haveThumb) DrawThumbnail(engine.get(), &thumb);
        CSavePSDInfo info;
        info.compress = options.compress;
        // Must come after the thumbnail is drawn and before rasterizing, because it changes the
        // loaded engine that both read.
        if (project.nombre) SetNombre(project, page, engine.get(), i, context.fonts);
        const CRasterizeOption opt =
            ExportRasterOptions(*engine, options.forceColor, options.ignoreHalftone, options.ignoreText);
        // The writer takes an engine, so the composed image is put into one of its own; only the
        // flat result reaches the file, not the page's layers.
        CDidudEngine flat(context.align, context.system);
        bool made = false;
        if (options.gray) {
            CImageTile8 image;
            made = image.Resize(engine->width, engine->height) &&
                   engine->Raster()->Rasterize(&image, &opt, 0, engine->height, DidudCallback()) && flat.SetImage(image);
        } else {
            CImageTile32 image;
            made = image.Resize(engine->width, engine->height) &&
                   engine->Raster()->Rasterize(&image, &opt, 0, engine->height, DidudCallback()) && flat.SetImage(image);
        }
        // The new engine knows nothing of the page's resolution, so it is carried over for the
        // file.
        if (made) flat.SetDpi(engine->Dpi());
        // A thumbnail that could not be allocated is left out and does not fail the page.
        if (!made || !SavePSD(path, &flat, info, haveThumb ? &thumb : nullptr, &SaveJpegCallback, DidudCallback())) {
            failed.push_back(n);
        }
    }
    return failed;
}

NRECT WebCutSize(const CDidudPage& page, int dpi) {
    const TComicTemplate& t = page.comicTemplate;
    // An open template with an outer width of 10 cm and a cut size of 0.5 cm gives a frame 20.5 cm
    // wide; a closed one gives 10 cm.
    const double cm = t.open ? 2.0 * t.outerWidth + t.cutSize : t.outerWidth;
    const auto side = [dpi](double value) {
        const double px = Cm2Pixel(value, dpi);
        // Written as a negated test so that NaN, which fails every comparison, also becomes 1. The
        // upper limit below is applied before the cast, so the value fits an int.
        if (!(px >= 1.0)) return 1;
        return static_cast<int>(std::min<double>(px, kProjectMaxPixelSide));
    };
    return NRECT(0, 0, side(cm), side(t.outerHeight));
}

// False only when the output cannot be allocated.
bool FlattenTiles(const CImageTile32& tiles, CImage32* out) {
    if (!out->Resize(tiles.width, tiles.height)) return false;
    constexpr int kSize = CImageTile32::kTileSize;
    for (int r = 0; r < tiles.TilesY(); ++r) {
        for (int c = 0; c < tiles.TilesX(); ++c) {
            if (const CImage32* tile = tiles.Tile(c, r)) {
                out->Blt(c * kSize, r * kSize, tile);
            } else {
                // A uniform tile holds no pixels: its value stands for all of them.
                out->Fill(c * kSize, r * kSize, kSize, kSize, tiles.FillValue(c, r));
            }
        }
    }
    return true;
}

namespace {

// The page rasterized at its depth into work: cut to the template's frame (centred on it) or whole.
template <class Tiled>
bool WebRasterize(CDidudEngine& engine, const CRasterizeOption& opt, const CDidudPage& page, bool cut, Tiled* work,
                  int* factor) {
    *factor = 1;
    // A page without a template is exported whole even when the cut is asked for.
    if (cut && page.hasComicTemplate) {
        const NRECT frame = WebCutSize(page, engine.Dpi());
        Tiled whole;
        if (!whole.Resize(engine.width, engine.height) ||
            !engine.Raster()->Rasterize(&whole, &opt, 0, engine.height, DidudCallback()) ||
            !work->Resize(frame.w, frame.h)) {
            return false;
        }
        // The work image is reused from page to page, and a frame larger than the page leaves a
        // border the copy does not reach. The fill clears both.
        work->Fill(typename Tiled::FillType{0});
        CBltInfo<typename Tiled::PixelType> info;
        info.operation = kBltCopy;
        info.opacity = 255;
        // Lines up the two centres. With a frame 2000 wide and a page 3000 wide the offset is 1000
        // - 1500 = -500, so 500 pixels fall away on each side.
        work->Blt(&info, frame.w / 2 - engine.width / 2, frame.h / 2 - engine.height / 2, &whole, 0, 0, engine.width,
                  engine.height);
        // An open template shows two pages side by side, so the caller doubles the box width to
        // keep each at the scale of a single page: a 512 by 512 box becomes 1024 by 512.
        if (page.comicTemplate.open) *factor = 2;
        return true;
    }
    if (!work->Resize(engine.width, engine.height)) return false;
    work->Fill(typename Tiled::FillType{0});
    return engine.Raster()->Rasterize(work, &opt, 0, engine.height, DidudCallback());
}

}  // namespace

TExportFailures ExportProjectWeb(const CDidudProjectView& project, const std::u16string& folder,
                                 const TProjectWebOptions& options, const TProjectExportContext& context) {
    TExportFailures failed;
    const int W = std::clamp(options.width, 1, kWebMaxBox), H = std::clamp(options.height, 1, kWebMaxBox);
    // JPEG takes the 32-bit path even when grey is asked for.
    const bool gray = options.gray && !options.jpeg;
    CImageTile8 work8;
    CImageTile32 work32;
    for (const int i : ExportIndexes(project, options.from, options.to)) {
        if (!ExportPageSelected(project, i, context.exportEmpty)) continue;
        const CDidudPage* page = project.Page(i);
        auto engine = std::make_unique<CDidudEngine>(context.align, context.system);
        if (!SetExportCore(project, engine.get(), page, context.fonts)) continue;
        const int64_t n = project.PageNumber(i);
        const std::u16string path = folder + (options.jpeg ? ExportJpegName(n) : ExportPNGName(n));
        // Here the number needs both the project's setting and the export's own option; the PSD
        // export looks at the project's alone.
        if (project.nombre && options.nombre) SetNombre(project, page, engine.get(), i, context.fonts);
        const CRasterizeOption opt = ExportRasterOptions(*engine, options.ignoreLayerColor, options.ignoreHalftone, false);
        int factor = 1;
        bool ok = false;
        if (gray) {
            if (WebRasterize(*engine, opt, *page, options.cut, &work8, &factor)) {
                NRECT fit;
                FitRect(factor * W, H, work8.width, work8.height, &fit);
                CImageTile8 out;
                ok = out.Resize(std::max(fit.w, 1), std::max(fit.h, 1)) &&
                     Stretch8(&out, &work8, 0, 0, out.width, out.height, kStretchAverage, nullptr) &&
                     SavePng8(path, out, nullptr);
            }
        } else if (WebRasterize(*engine, opt, *page, options.cut, &work32, &factor)) {
            NRECT fit;
            FitRect(factor * W, H, work32.width, work32.height, &fit);
            CImageTile32 out;
            ok = out.Resize(std::max(fit.w, 1), std::max(fit.h, 1)) &&
                 Stretch32(&out, &work32, 0, 0, out.width, out.height, kStretchAverage, nullptr);
            // The JPEG writer takes a plain image, so the tiles are joined first; PNG is written
            // from the tiles directly.
            if (ok && options.jpeg) {
                CImage32 plain;
                ok = FlattenTiles(out, &plain) && SaveJpeg(plain, path, 95);
            } else if (ok) {
                ok = SavePng32(path, out, nullptr);
            }
        }
        // Collects a failure from any step after loading, be it rasterizing, allocating, scaling
        // or writing, and the loop goes on.
        if (!ok) failed.push_back(n);
    }
    return failed;
}

}  // namespace vuvo
