/*
 * Exercises the tiled drawing path of a view in stages, from layout arithmetic to whole window
 * images. PrepareViewTiles pairs canvas squares with their places on screen, RasterViewTiles fills
 * the cache for that layout and returns the percentage of tiles it found ready, and
 * ComposeViewTiles paints them into a target. The early tests use colours computed from tile keys,
 * so a misplaced tile shows at once; the later ones render a real document and compare pixels with
 * another way of drawing it. After the document changes, the cache has to be told through
 * DirtCache, or the view through AddDirty, before the next pass.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "tests/support/small_doc.h"
#include "view/geometry/view_info.h"
#include "view/draw/view_draw.h"
#include "view/tile_cache/view_tile_display.h"
#include "view/view.h"

namespace vuvo {
namespace {

// Masks off the top byte so that a comparison rests on the three colour bytes alone: 0xFF123456
// becomes 0x123456.
uint32_t Rgb(TBpp32 c) { return c.c & 0x00FFFFFFu; }

// A renderer that paints each tile in a colour made of its key, and counts its calls.
struct KeyColours {
    int count = 0;
    // The returned renderer holds a pointer to this object, so the object must outlive it;
    // renderers from repeated calls add to the same count.
    TViewTileRenderer fn() {
        return [this](CImage32* tile, const NRECT& rect, int, double) {
            ++count;
            tile->Fill(Colour(rect.x, rect.y));
        };
    }
    // Gives x the bits from 12 up and y the bits below, so keys with both parts in 0..4095 get
    // distinct colours: (128, 0) gives 0xFF080000 and (128, 128) gives 0xFF080080.
    static TBpp32 Colour(int x, int y) { return Bpp32(0xFF000000u | (static_cast<uint32_t>(x) << 12) | y); }
};

TEST(ViewTileDisplayTest, TileLayoutForZoomsBelowAndAboveOne) {
    struct TCase {
        const char* what;
        double scale, magnify, rest;
        int side, step, n;
    };
    // In each row scale * magnify * rest is the zoom: 0.5 * 1 * 0.6 = 0.3 and 1 * 4 * 0.75 = 3. A
    // square covers 128 / scale canvas pixels and takes 128 * magnify target pixels. The expected
    // places leave rest out.
    const TCase cases[] = {
        {"zoom 0.3: level 1, 256-pixel squares", 0.5, 1.0, 0.6, 256, 128, 128},
        {"zoom 3: 128-pixel squares placed every 512", 1.0, 4.0, 0.75, 128, 512, 512},
        {"zoom 1", 1.0, 1.0, 1.0, 128, 128, 128},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TViewTileLayout layout;
        // A 1000 x 600 canvas, the whole of it, into a target large enough for every tile.
        PrepareViewTiles(&layout, 8000, 6000, 0, 0, 1000, 600, 1000, 600, 0.0, 0.0, c.scale, c.magnify, c.rest);
        // The element at index 1 is read below, so an empty list or lists of unequal length must
        // stop the test here.
        ASSERT_FALSE(layout.canvasTiles.empty());
        ASSERT_EQ(layout.canvasTiles.size(), layout.screenTiles.size());
        // Rounds up, so that a partly covered square at the right or bottom edge counts: side 256
        // gives 4 * 3 = 12 tiles, side 128 gives 8 * 5 = 40.
        const int cols = (1000 + c.side - 1) / c.side, rows = (600 + c.side - 1) / c.side;
        EXPECT_EQ(static_cast<int>(layout.canvasTiles.size()), cols * rows);
        // The canvas centre falls on the target centre, so the origin lies half the scaled canvas
        // to its left: 4000 - 250 = 3750 in the first case, 4000 - 2000 = 2000 in the second.
        EXPECT_EQ(layout.originX, static_cast<int>(4000 - 500 * c.scale * c.magnify));
        // Tiles are listed along x first, so index 1 is the right-hand neighbour of the first
        // tile.
        const NRECT& second = layout.canvasTiles[1];
        EXPECT_EQ(second, NRECT(c.side, 0, c.side, c.side));
        EXPECT_EQ(layout.screenTiles[1], NRECT(layout.originX + c.step, layout.originY, c.n, c.n));
    }
    // Tiles wholly outside the target are left out; a rectangle of nothing lists nothing.
    TViewTileLayout layout;
    PrepareViewTiles(&layout, 100, 100, 0, 0, 1000, 600, 1000, 600, 0.0, 0.0, 1.0, 1.0, 1.0);
    for (const NRECT& s : layout.screenTiles) EXPECT_TRUE(s.x + s.w >= 0 && s.x < 100 && s.y < 100);
    // 40 is the full count for this canvas at side 128, so fewer means that some tiles were really
    // dropped.
    EXPECT_LT(layout.screenTiles.size(), 40u);
    // The layout still holds the tiles of the previous call, so this also shows that a call
    // replaces the old lists.
    PrepareViewTiles(&layout, 100, 100, 0, 0, 0, 0, 1000, 600, 0.0, 0.0, 1.0, 1.0, 1.0);
    EXPECT_TRUE(layout.canvasTiles.empty());
}

TEST(ViewTileDisplayTest, ComposedTilesLandAtTheirPlacesAndAreReused) {
    CDidudViewGPU cache;
    cache.Resize(512, 512);
    KeyColours colours;
    TViewTileLayout layout;
    CImage32 target(600, 400);
    // Zoom 2: 128-pixel squares stretched to 256.
    PrepareViewTiles(&layout, target.width, target.height, 0, 0, 256, 200, 256, 200, 0.0, 0.0, 1.0, 2.0, 1.0);
    // 256 x 200 canvas pixels need two columns and two rows of 128, the lower row only in part.
    ASSERT_EQ(layout.canvasTiles.size(), 4u);
    EXPECT_EQ(RasterViewTiles(&cache, colours.fn(), layout, 0, 1.0), 0) << "nothing cached yet";
    // The raster pass has already filled the cache, so composing must not raise the count above 4.
    const NRECT drawn = ComposeViewTiles(&cache, colours.fn(), layout, 0, 1.0, 2.0, &target);
    EXPECT_EQ(colours.count, 4) << "every tile rendered once";
    const int ox = layout.originX, oy = layout.originY;
    // Two tiles of 256 make 512 each way; the width fits into 600, while the height is cut at the
    // target's lower edge.
    EXPECT_EQ(drawn, NRECT(ox, oy, 512, 400 - oy));
    EXPECT_EQ(target.PixelGet(ox, oy), KeyColours::Colour(0, 0));
    // The last pixel of the stretched first tile and, next, the first pixel of its neighbour: a
    // stretch one pixel short or long fails one of the two.
    EXPECT_EQ(target.PixelGet(ox + 255, oy + 255), KeyColours::Colour(0, 0));
    EXPECT_EQ(target.PixelGet(ox + 256, oy), KeyColours::Colour(128, 0));
    EXPECT_EQ(target.PixelGet(ox + 256, oy + 256), KeyColours::Colour(128, 128));

    EXPECT_EQ(RasterViewTiles(&cache, colours.fn(), layout, 0, 1.0), 100);
    EXPECT_EQ(colours.count, 4);
    cache.ClearCache();
    EXPECT_EQ(RasterViewTiles(&cache, colours.fn(), layout, 0, 1.0), 0);
    EXPECT_EQ(colours.count, 8);
}

// The tiles show the raster layers and the grey beyond the canvas, never a vector layer's window cache:
// that cache moves with the window and would be frozen into the tile where it happened to lie.
TEST(ViewTileDisplayTest, TilesLeaveVectorLayersOut) {
    fixture::CSmallDoc small(200, 150);
    small.Colour(Bpp32(0xFF0000FFu));
    CDidudLayer* vector = small.Add(kLayerVector);
    ASSERT_TRUE(vector->vectorCache.Resize(200, 150));
    vector->vectorCache.Fill(Bpp32(0xFFFF0000u));
    CDidudView view;
    view.Initialize(&small.doc);
    view.ResizeView(64, 64);
    view.images.vectorCacheX = 0;
    view.images.vectorCacheY = 0;

    // A control: the vector layer's red must appear in an ordinary DrawCanvas, or its absence from
    // the tile below would prove nothing.
    CImage32 withVectors(128, 128);
    view.draw->DrawCanvas(&withVectors, NRECT(128, 0, 128, 128), 0, 1.0, false, -1, 0);
    ASSERT_EQ(Rgb(withVectors.PixelGet(10, 10)), 0xFF0000u) << "the fixture shows the vector layer";

    CImage32 tile(128, 128);
    // The tile starts at canvas (128, 64), so a 200 x 150 canvas ends inside it after 200 - 128 =
    // 72 columns and 150 - 64 = 86 rows; the probes below sit on either side of those edges.
    RasterTileRenderer(view.draw.get(), 200, 150)(&tile, NRECT(128, 64, 128, 128), 0, 1.0);
    EXPECT_EQ(Rgb(tile.PixelGet(10, 10)), 0x0000FFu);
    EXPECT_EQ(Rgb(tile.PixelGet(71, 85)), 0x0000FFu) << "the canvas's last pixel";
    EXPECT_EQ(tile.PixelGet(10, 86), kViewOuterGrey) << "below the canvas";
    EXPECT_EQ(tile.PixelGet(72, 10), kViewOuterGrey) << "right of the canvas";
}

// The same document shown through the CPU path and through the tiles: the window images agree, a second
// update takes every tile from the cache, and a changed rectangle is drawn again.
TEST(ViewTileDisplayTest, TileUpdateShowsWhatTheCpuUpdateShows) {
    fixture::CSmallDoc small(700, 500);
    small.doc.checkerBG = false;
    CDidudLayer* layer = small.Add(kLayer32);
    // Blocks of 15 at a spacing of 20 leave gaps, and their colours vary with position, so a
    // shifted or swapped tile changes pixels. The block at (20, 0) is 0xFF8C0014.
    for (int y = 0; y < 500; y += 20)
        for (int x = 0; x < 700; x += 20) {
            CFillInfo<TBpp32> fill;
            fill.color = Bpp32(0xFF000000u | (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | ((x + y) % 256));
            layer->image32.Fill(&fill, x, y, 15, 15);
        }
    layer->OnUpdate();
    struct TCase {
        double zoom;
        double viewX, viewY;
    } cases[] = {{1.0, 0.0, 0.0}, {1.0, 37.0, -21.0}, {2.0, 10.0, 4.0}, {0.5, 0.0, 0.0}};
    // Both views are built anew for each case, so no tile carries over from another zoom or
    // position.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.zoom);
        CDidudView cpu, tiles;
        tiles.useTileCache = true;
        for (CDidudView* v : {&cpu, &tiles}) {
            v->Initialize(&small.doc);
            v->ResizeView(400, 300);
            v->info->zoom = c.zoom;
            v->info->viewX = c.viewX;
            v->info->viewY = c.viewY;
            CUpdateViewState state;
            v->UpdateView(nullptr, state);
        }
        // Differences are summed, so a mismatch gives one failure with its pixel count instead of
        // up to 120000 messages.
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) differ += cpu.Window()->PixelGet(x, y) != tiles.Window()->PixelGet(x, y);
        EXPECT_EQ(differ, 0);
        CUpdateViewState again;
        tiles.UpdateView(nullptr, again);
        EXPECT_EQ(tiles.tileCache->hitRate, 100);
    }

    CDidudView view;
    view.useTileCache = true;
    view.Initialize(&small.doc);
    view.ResizeView(400, 300);
    CUpdateViewState state;
    view.UpdateView(nullptr, state);
    const int cx = view.Window()->width / 2, cy = view.Window()->height / 2;  // canvas point (350, 250)
    CFillInfo<TBpp32> fill;
    fill.color = Bpp32(0xFF123456u);
    // The fill covers x 340..359 and y 240..259. On a grid of 128-pixel squares it crosses the row
    // boundary at y = 256, so it touches two tiles, and it contains the probed canvas point.
    layer->image32.Fill(&fill, 340, 240, 20, 20);
    layer->OnUpdate();
    view.AddDirty(340, 240, 20, 20);
    view.UpdateView(nullptr, state);
    EXPECT_LT(view.tileCache->hitRate, 100);
    EXPECT_EQ(Rgb(view.Window()->PixelGet(cx, cy)), 0x123456u);
}

// Tiles rendered in batches on the worker pool are the tiles rendered one by one on the calling thread,
// new ones and those changed in part, where only the changed piece is rendered again.
TEST(ViewTileDisplayTest, PooledTileBatchesEqualTilesRenderedOneByOne) {
    fixture::CSmallDoc small(700, 500);
    small.doc.checkerBG = false;
    CDidudLayer* layer = small.Add(kLayer32);
    for (int y = 0; y < 500; y += 20)
        for (int x = 0; x < 700; x += 20) {
            CFillInfo<TBpp32> fill;
            fill.color = Bpp32(0xFF000000u | (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | ((x + y) % 256));
            layer->image32.Fill(&fill, x, y, 15, 15);
        }
    layer->OnUpdate();
    CDidudView view;
    view.Initialize(&small.doc);
    const struct {
        int level;
        double scale;
        // At half scale one tile pixel stands for two canvas pixels, so the piece grows outward to
        // even edges: x 11..31 becomes 10..32 and y 10..31 becomes 10..32, hence 22 x 22.
        NRECT change, piece;  // a change and the canvas piece the pooled form renders again for it
    } cases[] = {{0, 1.0, NRECT(10, 10, 20, 20), NRECT(10, 10, 20, 20)},
                 {1, 0.5, NRECT(11, 10, 20, 21), NRECT(10, 10, 22, 22)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        TViewTileLayout layout;
        PrepareViewTiles(&layout, 800, 600, 0, 0, 700, 500, 700, 500, 0.0, 0.0, c.scale, 1.0, 1.0);
        if (c.level == 0) {
            ASSERT_GT(layout.canvasTiles.size(), size_t{kViewTileBatch}) << "more than one batch";
        }
        CDidudViewGPU single, pooled;
        single.Resize(800, 600);
        pooled.Resize(800, 600);
        std::vector<NRECT> rendered;
        const TViewTileSlotRenderer slots = RasterTileSlotRenderer(view.draw.get(), 700, 500);
        // Pool workers may call this at the same time, so the list is locked for the push only and
        // the rendering runs outside the lock. The order of entries is therefore not fixed, and
        // the checks use the size, or the first entry when it is the only one.
        const TViewTileSlotRenderer counted = [&](CImage32* t, const NRECT& r, int level, double scale, int w) {
            static std::mutex m;
            {
                std::lock_guard<std::mutex> lock(m);
                rendered.push_back(r);
            }
            slots(t, r, level, scale, w);
        };
        // A tile absent from either cache counts as a difference, which also keeps the null
        // entries from being read.
        auto same = [&] {
            int differ = 0;
            for (const NRECT& t : layout.canvasTiles) {
                const CDidudViewGPU::Entry* a = single.Find(t.x, t.y, c.scale);
                const CDidudViewGPU::Entry* b = pooled.Find(t.x, t.y, c.scale);
                if (a == nullptr || b == nullptr) return false;
                for (int y = 0; y < kViewTileSize; ++y)
                    for (int x = 0; x < kViewTileSize; ++x)
                        differ += a->image->PixelGet(x, y) != b->image->PixelGet(x, y);
            }
            return differ == 0;
        };
        EXPECT_EQ(RasterViewTiles(&single, RasterTileRenderer(view.draw.get(), 700, 500), layout, c.level, c.scale), 0);
        EXPECT_EQ(RasterViewTilesMT(&pooled, counted, layout, c.level, c.scale), 0);
        EXPECT_TRUE(same());
        EXPECT_EQ(rendered.size(), layout.canvasTiles.size());

        CFillInfo<TBpp32> fill;
        fill.color = Bpp32(0xFF123456u);
        layer->image32.Fill(&fill, c.change.x, c.change.y, c.change.w, c.change.h);
        layer->OnUpdate();
        // Both caches get the same change, which lies wholly inside the tile at (0, 0), so one
        // tile goes stale in each.
        single.DirtCache(c.change, c.scale);
        pooled.DirtCache(c.change, c.scale);
        rendered.clear();
        RasterViewTiles(&single, RasterTileRenderer(view.draw.get(), 700, 500), layout, c.level, c.scale);
        const int hits = RasterViewTilesMT(&pooled, counted, layout, c.level, c.scale);
        EXPECT_TRUE(same());
        // Stops here unless there is exactly one entry, since the next line reads it.
        ASSERT_EQ(rendered.size(), 1u);
        EXPECT_EQ(rendered[0], c.piece);
        // One tile is stale and the percentage is cut to an integer: 23 of 24 tiles give 95 at
        // full scale, 5 of 6 give 83 at half scale.
        EXPECT_EQ(hits, (static_cast<int>(layout.canvasTiles.size()) - 1) * 100 / static_cast<int>(layout.canvasTiles.size()));
        // Two canvas pixels inside the change, so the probed tile pixel is covered by the fill
        // alone: at half scale (13, 12) maps to (6, 6), which stands for canvas pixels 12 and 13
        // each way.
        const int px = static_cast<int>((c.change.x + 2) * c.scale), py = static_cast<int>((c.change.y + 2) * c.scale);
        EXPECT_EQ(Rgb(pooled.Find(0, 0, c.scale)->image->PixelGet(px, py)), 0x123456u);
        // Restores the pattern for the next case; otherwise the fill colour would already lie
        // under the second change, and the pixel check above could pass on a stale picture.
        layer->image32.Clear();
        for (int y = 0; y < 500; y += 20)
            for (int x = 0; x < 700; x += 20) {
                CFillInfo<TBpp32> f;
                f.color = Bpp32(0xFF000000u | (x * 7 % 256) << 16 | (y * 5 % 256) << 8 | ((x + y) % 256));
                layer->image32.Fill(&f, x, y, 15, 15);
            }
        layer->OnUpdate();
    }
}

// With the setting on, the tile update renders on the pool and still shows what the CPU update shows.
TEST(ViewTileDisplayTest, PooledTileUpdateShowsWhatTheCpuUpdateShows) {
    fixture::CSmallDoc small(700, 500);
    small.doc.checkerBG = false;
    CDidudLayer* layer = small.Add(kLayer32);
    // Blocks of 17 every 25 pixels put some edges on odd coordinates, so at zoom 0.5 a window
    // pixel can straddle an edge, as canvas columns 24 and 25 do, and both paths must reduce it
    // alike.
    for (int y = 0; y < 500; y += 25)
        for (int x = 0; x < 700; x += 25) {
            CFillInfo<TBpp32> fill;
            fill.color = Bpp32(0xFF000000u | (x * 3 % 256) << 16 | (y * 9 % 256) << 8 | ((x * y) % 256));
            layer->image32.Fill(&fill, x, y, 17, 17);
        }
    layer->OnUpdate();
    // The setting belongs to the document's system, which both views share, so the views still
    // differ in useTileCache alone.
    small.doc.system->multiThread = true;
    CDidudView cpu, tiles;
    tiles.useTileCache = true;
    for (CDidudView* v : {&cpu, &tiles}) {
        v->Initialize(&small.doc);
        v->ResizeView(400, 300);
        v->info->zoom = 0.5;
        CUpdateViewState state;
        v->UpdateView(nullptr, state);
    }
    int differ = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) differ += cpu.Window()->PixelGet(x, y) != tiles.Window()->PixelGet(x, y);
    // EXPECT rather than ASSERT lets the test run on after a mismatch, so the setting is still
    // turned off below.
    EXPECT_EQ(differ, 0);
    small.doc.system->multiThread = false;
}

}  // namespace
}  // namespace vuvo
