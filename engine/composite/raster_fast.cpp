// The whole canvas composed in 128-row bands on the worker pool.
//
// A band is composed in strips of kRasterStripWidth columns, so that the band image and the folder and
// clip buffers a worker cycles through stay in its processor's cache instead of streaming through memory
// (the band routine treats every pixel alone, so the strips give the bytes of a whole band).
//
// Band b covers exactly tile row b of the outputs, so the worker composing it is the only writer of that
// tile row: the calling thread makes the tiles first (unfilled: every pixel of them is written), and each
// worker copies its band straight into its own tiles. A worker composes on its own slot of the layers'
// buffers and of the images' row caches, and into its own band image.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/blit/blt_row.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "platform/threads.h"

namespace vuvo {
namespace {

template <class TTile>
void MakeTiles(TTile* out) {
    for (int r = 0; r < out->TilesY(); ++r)
        for (int c = 0; c < out->TilesX(); ++c) out->TileAllocUnfilled(c, r);
}

// Columns x0 .. x0 + strip width - 1 of band b, composed into the strip image, into tile row b of the
// outputs; rows and columns past the canvas become 0.
void StoreStrip(const CImage32& band, int b, int x0strip, CImageTile32* out32, CImageTile8* out8) {
    const int cFrom = x0strip / 128, cTo = (x0strip + band.width + 127) / 128;
    if (out32) {
        for (int c = cFrom; c < std::min(cTo, out32->TilesX()); ++c) {
            CImage32* tile = out32->Tile(c, b);
            if (tile == nullptr) continue;
            const int x0 = c * 128;
            const int n = std::clamp(out32->width - x0, 0, 128);
            for (int y = 0; y < 128; ++y) {
                TBpp32* row = tile->PixelAddressNC(0, y);
                const int cy = b * 128 + y;
                const int m = cy < out32->height ? n : 0;
                if (m > 0) std::memcpy(row, band.PixelAddressNC(x0 - x0strip, y), static_cast<size_t>(m) * 4);
                if (m < 128) std::memset(row + m, 0, static_cast<size_t>(128 - m) * 4);
            }
        }
    }
    if (out8) {
        CBltInfo<TBpp8> info;
        info.operation = kBltDensity;
        for (int c = cFrom; c < std::min(cTo, out8->TilesX()); ++c) {
            CImage8* tile = out8->Tile(c, b);
            if (tile == nullptr) continue;
            const int x0 = c * 128;
            const int n = std::clamp(out8->width - x0, 0, 128);
            for (int y = 0; y < 128; ++y) {
                TBpp8* row = tile->PixelAddressNC(0, y);
                const int cy = b * 128 + y;
                const int m = cy < out8->height ? n : 0;
                std::memset(row, 0, 128);
                if (m > 0) Blt(&info, band.PixelAddressNC(0, y), x0 - x0strip, row, 0, m);
            }
        }
    }
}

}  // namespace

void RasterizeFast(CImageTile32* out32, CImageTile8* out8, CDidudEngine* engine, const CRasterizeOption* opt,
                   TProgressCallback callback) {
    if (engine == nullptr || engine->raster == nullptr || (out32 == nullptr && out8 == nullptr)) return;
    const int bands = (engine->height + kRasterBandHeight - 1) / kRasterBandHeight;
    if (out32) MakeTiles(out32);
    if (out8) MakeTiles(out8);
    const int workers = WorkersFor(bands, kRasterMaxWorkers);
    std::vector<CImage32> buffers(static_cast<size_t>(workers));
    std::vector<char> sized(static_cast<size_t>(workers), 0);
    const int stripWidth = std::min(engine->width, kRasterStripWidth);
    for (int w = 0; w < workers; ++w) sized[w] = buffers[w].Resize(stripWidth, kRasterBandHeight);
    CDidudEngineRaster* raster = engine->raster.get();
    RunBands(
        bands,
        [&](int b, int w) {
            if (!sized[w]) {
                // No band image: the band's tiles go back to reading as empty.
                for (int c = 0; out32 && c < out32->TilesX(); ++c) out32->TileFree(c, b);
                for (int c = 0; out8 && c < out8->TilesX(); ++c) out8->TileFree(c, b);
                return;
            }
            for (int x = 0; x < engine->width; x += stripWidth) {
                raster->RasterizeSliceMT(&buffers[w], opt, b, -x, w);
                StoreStrip(buffers[w], b, x, out32, out8);
            }
        },
        kRasterMaxWorkers);
    CallbackStep(callback, 1, 1);
}

}  // namespace vuvo
