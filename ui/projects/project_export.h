// The project export: every page of the open project loaded in turn into an engine of its own (never a
// document window), its page number laid over it, composed into one flat image and written as a PSD file
// or as a PNG or JPEG fitted to a box, one page in memory at a time. The project and the open documents
// are not changed. A page that cannot be loaded is passed over; a page whose file cannot be written is
// named among the failures, and the export goes on with the next page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudAlign;
class CDidudEngine;
class CDidudPage;
class CDidudProjectView;
class CDidudSystem;
class CFontList;

// "0001.psd": the page number with a "0" for each of n <= 9, n < 100, n < 1000, then the extension
// (negative numbers keep their sign after the zeros).
std::u16string ExportPSDName(int64_t n);
std::u16string ExportPNGName(int64_t n);
std::u16string ExportJpegName(int64_t n);

// What every export shares: where engines come from and the installed fonts.
struct TProjectExportContext {
    CDidudAlign* align = nullptr;
    CDidudSystem* system = nullptr;
    const CFontList* fonts = nullptr;
    bool exportEmpty = false;  // pages without a document become blank pages of the project's size
};

// Page i is exported: not the partner of a spread (its neighbour's document holds it), and with a
// document unless empty pages are exported.
bool ExportPageSelected(const CDidudProjectView& project, int i, bool exportEmpty);
// The page's document read into engine (".pmp" only; another extension reads nothing and answers true),
// or a blank document of the project's page size for a page without one.
bool SetExportCore(const CDidudProjectView& project, CDidudEngine* engine, const CDidudPage* page,
                   const CFontList* fonts);
// Some page of the project (whatever range is chosen) has a file of one of the names in folder.
bool ExportWouldOverwrite(const CDidudProjectView& project, const std::u16string& folder, bool psd, bool web);
// The first page with a document, else 0.
int FirstExistPage(const CDidudProjectView& project);

struct TProjectPSDOptions {
    bool compress = true;
    bool gray = true;  // 8-bit grey, else 32-bit colour
    bool forceColor = true;
    bool ignoreHalftone = false;
    bool ignoreText = false;
    int64_t from = 1;  // page numbers, both included
    int64_t to = 0;
};

struct TProjectWebOptions {
    int width = 512;  // the box, 1 .. 5000
    int height = 512;
    bool gray = true;
    bool jpeg = false;
    bool cut = true;
    bool nombre = false;
    bool ignoreHalftone = true;
    bool ignoreLayerColor = true;
    int64_t from = 1;
    int64_t to = 0;
};

// The numbers of the pages whose file was not written.
using TExportFailures = std::vector<int64_t>;

TExportFailures ExportProjectPSD(const CDidudProjectView& project, const std::u16string& folder,
                                 const TProjectPSDOptions& options, const TProjectExportContext& context);
TExportFailures ExportProjectWeb(const CDidudProjectView& project, const std::u16string& folder,
                                 const TProjectWebOptions& options, const TProjectExportContext& context);

// The cut frame of a page's template at dpi (both sides of a two-page template, the bleed between), each side
// held to 1 .. 32760 pixels.
NRECT WebCutSize(const CDidudPage& page, int dpi);
// A tiled image in one plain image: absent tiles take their uniform value.
bool FlattenTiles(const CImageTile32& tiles, CImage32* out);

}  // namespace vuvo
