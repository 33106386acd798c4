// The reference page "B4@600": a B4 comic page at 600 dpi (6071 x 8598) with the stack an inked and toned
// page typically has, built in memory from a fixed seed, so that tests and benchmarks of the compositor, the
// brushes, the view and the files all measure the same document.
//
// 50 raster layers (10 of 32 bits, 30 of 8 bits, 10 of 1 bit) in 5 folders: A (normal) holding E (screen,
// nested), B (pass-through), C (normal) holding D (normal at opacity 200, nested). 10 layers blend in
// other modes (multiply, screen, overlay, add, soft light, hue, darken, lighten, difference), 3 are
// clipped to the layer below, one 8-bit layer shows a halftone screen, some have lowered opacity. Each
// layer has strokes of anti-aliased discs on about a fifth of its tiles, each stroke inside its tile.
//
// scale shrinks the page (both sides, at least 1 pixel) for tests; the stack and the share of tiles drawn
// stay the same, so the same seed gives the same structure at every scale.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"

namespace vuvo::fixture {

inline constexpr int kB4Width = 6071;
inline constexpr int kB4Height = 8598;
inline constexpr int kB4Dpi = 600;
inline constexpr uint32_t kB4Seed = 0xB4600u;
inline constexpr int kB4RasterLayers = 50;
inline constexpr int kB4Folders = 5;

struct TB4PageOptions {
    double scale = 1.0;
    uint32_t seed = kB4Seed;
    // Also build every layer's mipmaps and thumbnails (the view needs them; the compositor does not).
    bool derived = false;
};

// Owns the document and the settings it points at.
class CB4Page {
public:
    explicit CB4Page(const TB4PageOptions& options = {});
    CB4Page(const CB4Page&) = delete;
    CB4Page& operator=(const CB4Page&) = delete;

    CDidudEngine& Doc() { return *doc_; }
    const CDidudEngine& Doc() const { return *doc_; }
    // Canvas pixels times the visible raster layers: the pixels a full composite blends.
    int64_t LayerPixels() const;
    // Slots of the layers built as the stack's landmarks.
    int halftoneSlot = -1;
    int passThroughSlot = -1;

private:
    CDidudAlign align_;
    CDidudSystem system_;
    std::unique_ptr<CDidudEngine> doc_;
};

}  // namespace vuvo::fixture
