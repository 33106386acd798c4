/*
 * Builds a layered page whose content depends only on its size and seed. StackPlan lists rasters
 * and folders from the bottom up, and the constructor turns each entry into a document layer:
 * raster numbers decide type, mode, clipping and opacity, while one random generator supplies
 * colours and strokes. Because all layers share that generator, one draw more or less changes
 * everything built after it.
 */
#include "tests/support/b4_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/random.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/disc/circle_info.h"
#include "tiles/screen/halftone.h"

namespace vuvo::fixture {
namespace {

// One entry of the stack, bottom first: a raster layer (folder -1 unless inside one) or a folder.
struct TEntry {
    bool folder;
    int raster;      // raster number 0 .. 49, or -1 for a folder
    char name;       // folder letter
    char parent;     // letter of the folder holding it, 0 at root
};

// The stack from the bottom: see the header for its shape.
std::vector<TEntry> StackPlan() {
    // A folder's entry follows its contents, so it lies above them, and E with its rasters comes
    // before A's entry because A holds it. The rasters add up as 6+4+5+5+8+4+4+6+8 = 50, and the 5
    // folders make 55 entries.
    std::vector<TEntry> plan;
    int next = 0;
    auto rasters = [&](int n, char parent) {
        for (int i = 0; i < n; ++i) plan.push_back({false, next++, 0, parent});
    };
    rasters(6, 0);
    rasters(4, 'A');
    rasters(5, 'E');
    plan.push_back({true, -1, 'E', 'A'});
    plan.push_back({true, -1, 'A', 0});
    rasters(5, 0);
    rasters(8, 'B');
    plan.push_back({true, -1, 'B', 0});
    rasters(4, 0);
    rasters(4, 'C');
    rasters(6, 'D');
    plan.push_back({true, -1, 'D', 'C'});
    plan.push_back({true, -1, 'C', 0});
    rasters(8, 0);
    return plan;
}

// The pattern repeats every five rasters: one of 32 bits, three of 8 bits, one of 1 bit. The
// halftone raster, 11, leaves remainder 1 and so has 8 bits.
int32_t RasterType(int j) {
    if (j % 5 == 0) return kLayer32;
    if (j % 5 == 4) return kLayer1;
    return kLayer8;
}

// The numbers are tied to the counts in StackPlan: 10 and 13 fall in folder E, 20, 23 and 25 in B,
// 33 in C, and the others at root. Changing a count there moves these modes into other folders.
int32_t RasterMode(int j) {
    switch (j) {
        case 5: return kModeMultiply;
        case 10: return kModeScreen;
        case 15: return kModeOverlay;
        case 20: return kModeAdd;
        case 25: return kModeSoftLight;
        case 30: return kModeHue;
        case 13: return kModeDarken;
        case 23: return kModeMultiply;
        case 33: return kModeLighten;
        case 47: return kModeDifference;
        default: return kModeNormal;
    }
}

// Clipped onto the base directly below them in the same folder.
bool RasterClipped(int j) { return j == 7 || j == 21 || j == 43; }

constexpr int kHalftoneRaster = 11;

// Each channel is drawn in its own statement, which fixes the order of the draws; inside one
// expression the order would be left to the compiler and the colours could differ between builds.
TBpp32 RandomColor(CRandom& rng) {
    const uint32_t r = static_cast<uint32_t>(rng.Next() & 0xFF);
    const uint32_t g = static_cast<uint32_t>(rng.Next() & 0xFF);
    const uint32_t b = static_cast<uint32_t>(rng.Next() & 0xFF);
    return Bpp32(0xFF000000u | (r << 16) | (g << 8) | b);
}

// A stroke of three overlapping discs inside tile (c, r) of the layer's image of its kind.
void DrawStroke(CDidudLayer* layer, CRandom& rng, int c, int r, int width, int height) {
    // Tiles at the right and bottom edges can be cut short: at width 6071, column 47 starts at
    // 6016 and has 55 pixels left.
    const int x0 = c * 128, y0 = r * 128;
    const int tw = std::min(128, width - x0), th = std::min(128, height - y0);
    // The radius is at most 40 and at most half the tile's shorter side, so a disc always fits; 55
    // pixels limit it to 27.5.
    const double radius = std::min({12.0 + rng.Next() % 29, tw / 2.0, th / 2.0});
    // A strip one pixel wide gives radius 0.5 and gets no stroke, and the remaining draws are not
    // taken.
    if (radius < 1.0) return;
    // The centre keeps a distance of radius from the tile's edges. With 128 pixels and radius 40
    // it lies from x0 + 40 to just under x0 + 88.
    const double ax = x0 + radius + (rng.Next() % 1000) / 1000.0 * (tw - 2 * radius);
    const double ay = y0 + radius + (rng.Next() % 1000) / 1000.0 * (th - 2 * radius);
    const double bx = x0 + radius + (rng.Next() % 1000) / 1000.0 * (tw - 2 * radius);
    const double by = y0 + radius + (rng.Next() % 1000) / 1000.0 * (th - 2 * radius);
    // Colour and density are both drawn whatever the layer's type, so a stroke consumes the same
    // number of random values on each kind of layer.
    const TBpp32 colour = RandomColor(rng);
    const uint8_t density = static_cast<uint8_t>(128 + rng.Next() % 128);
    for (int k = 0; k < 3; ++k) {
        // The discs sit at the start, the middle and the end of the line from a to b, which stays
        // inside the tile because both ends do.
        const double x = ax + (bx - ax) * k / 2.0, y = ay + (by - ay) * k / 2.0;
        switch (layer->type) {
            case kLayer32: {
                CCircleInfo<TBpp32> info;
                info.color = colour;
                FillCircleAA32(&layer->image32, nullptr, 0, 0, x, y, radius, &info);
                break;
            }
            case kLayer8: {
                CCircleInfo<TBpp8> info;
                info.color = Bpp8(density);
                info.unite = true;
                FillCircleAA8(&layer->image8, nullptr, 0, 0, x, y, radius, &info);
                break;
            }
            default: {
                CCircleInfo<TBpp1> info;
                info.color = Bpp1(1);
                info.antialias = false;
                FillCircle1(&layer->image1, nullptr, 0, 0, x, y, radius, &info);
                break;
            }
        }
    }
}

}  // namespace

// The document gets pointers to align_ and system_. They are declared before doc_, so they are
// built before it and destroyed after it; that order has to stay.
CB4Page::CB4Page(const TB4PageOptions& options) : doc_(std::make_unique<CDidudEngine>(&align_, &system_)) {
    // The test command's smoke run of the benchmarks builds a quarter page: it checks their gates, not speed.
    const char* smoke = std::getenv("PIMOLA_BENCH_SMOKE");
    // A value that is empty or begins with 0 leaves the smoke run off. The minimum keeps a scale
    // that is already below a quarter.
    const double scale = smoke != nullptr && smoke[0] != '\0' && smoke[0] != '0' ? std::min(options.scale, 0.25)
                                                                               : options.scale;
    // At scale 0.25 the sides are 1517.75 and 2149.5, which round to 1518 x 2150.
    const int width = std::max(1, static_cast<int>(std::lround(kB4Width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(kB4Height * scale)));
    CDidudEngine& doc = *doc_;
    doc.Initialize(width, height);
    doc.SetDpi(kB4Dpi);
    doc.name = u"B4@600";
    CRandom rng;
    rng.Seed(options.seed);

    const std::vector<TEntry> plan = StackPlan();
    // Folder ids are known before their contents are made: ids follow the plan's order.
    auto idOf = [&](char folder) {
        // Folder E is at slot 15 and A at slot 16, so their contents get parent ids 16 and 17
        // before those layers exist.
        for (size_t i = 0; i < plan.size(); ++i)
            if (plan[i].folder && plan[i].name == folder) return static_cast<int>(i) + 1;
        return -1;
    };
    for (size_t i = 0; i < plan.size(); ++i) {
        const TEntry& e = plan[i];
        CDidudLayer* layer = doc.layers.add();
        layer->engine = &doc;
        layer->Initialize(width, height);
        layer->id = static_cast<int>(i) + 1;
        layer->parentId = e.parent ? idOf(e.parent) : -1;
        if (e.folder) {
            layer->type = kLayerFolder;
            layer->name = std::u16string(u"Folder ") + static_cast<char16_t>(e.name);
            layer->mode = e.name == 'B' ? kModeThrough : (e.name == 'E' ? kModeScreen : kModeNormal);
            if (e.name == 'D') layer->alpha = 200;
            if (e.name == 'B') passThroughSlot = static_cast<int>(i);
            // Folders leave before any random draw, so their settings have no effect on the
            // strokes.
            continue;
        }
        const int j = e.raster;
        layer->type = RasterType(j);
        layer->mode = RasterMode(j);
        layer->clipping = RasterClipped(j);
        layer->alpha = j % 7 == 3 ? 180 : 255;
        layer->color = RandomColor(rng);
        layer->name = std::u16string(u"Layer ") + static_cast<char16_t>(u'0' + j / 10) +
                      static_cast<char16_t>(u'0' + j % 10);
        // Rounding up includes the partial tiles: 6071 x 8598 gives 48 columns and 68 rows.
        const int tilesX = (width + 127) / 128, tilesY = (height + 127) / 128;
        for (int r = 0; r < tilesY; ++r)
            for (int c = 0; c < tilesX; ++c)
                if (rng.Next() % 5 == 0) DrawStroke(layer, rng, c, r, width, height);
        if (j == kHalftoneRaster) {
            layer->SetHalftone(kHalftoneCircle, 60, true);
            layer->UpdateHalftone();
            halftoneSlot = static_cast<int>(i);
        }
        // This comes after the strokes and the halftone, so that the derived images show the
        // finished layer.
        if (options.derived) {
            layer->OnUpdate();
            layer->ResizeThumb();
            layer->UpdateThumb();
        }
    }
    doc.SetActive(doc.layers.count - 1);
}

// The product is widened before multiplying and summed in 64 bits: 50 visible rasters of
// 52,198,458 pixels come to about 2.6 billion, more than a 32-bit int holds.
int64_t CB4Page::LayerPixels() const {
    const CDidudEngine& doc = *doc_;
    int64_t n = 0;
    for (int i = 0; i < doc.layers.count; ++i)
        if (doc.layers.items[i]->TypeBitmap() && doc.LayerVisible(i)) n += int64_t{doc.width} * doc.height;
    return n;
}

}  // namespace vuvo::fixture
