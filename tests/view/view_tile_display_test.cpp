#include <gtest/gtest.h>

#include "tests/support/small_doc.h"
#include "view/geometry/view_info.h"
#include "view/draw/view_draw.h"
#include "view/tile_cache/view_tile_display.h"
#include "view/view.h"

namespace vuvo {
namespace {

uint32_t Rgb(TBpp32 c) { return c.c & 0x00FFFFFFu; }

// A renderer that paints each tile in a colour made of its key, and counts its calls.
struct KeyColours {
    int count = 0;
    TViewTileRenderer fn() {
        return [this](CImage32* tile, const NRECT& rect, int, double) {
            ++count;
            tile->Fill(Colour(rect.x, rect.y));
        };
    }
    static TBpp32 Colour(int x, int y) { return Bpp32(0xFF000000u | (static_cast<uint32_t>(x) << 12) | y); }
};

TEST(ViewTileDisplayTest, TileLayoutForZoomsBelowAndAboveOne) {
    struct TCase {
        const char* what;
        double scale, magnify, rest;
        int side, step, n;
    };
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
        ASSERT_FALSE(layout.canvasTiles.empty());
        ASSERT_EQ(layout.canvasTiles.size(), layout.screenTiles.size());
        const int cols = (1000 + c.side - 1) / c.side, rows = (600 + c.side - 1) / c.side;
        EXPECT_EQ(static_cast<int>(layout.canvasTiles.size()), cols * rows);
        EXPECT_EQ(layout.originX, static_cast<int>(4000 - 500 * c.scale * c.magnify));
        const NRECT& second = layout.canvasTiles[1];
        EXPECT_EQ(second, NRECT(c.side, 0, c.side, c.side));
        EXPECT_EQ(layout.screenTiles[1], NRECT(layout.originX + c.step, layout.originY, c.n, c.n));
    }
    // Tiles wholly outside the target are left out; a rectangle of nothing lists nothing.
    TViewTileLayout layout;
    PrepareViewTiles(&layout, 100, 100, 0, 0, 1000, 600, 1000, 600, 0.0, 0.0, 1.0, 1.0, 1.0);
    for (const NRECT& s : layout.screenTiles) EXPECT_TRUE(s.x + s.w >= 0 && s.x < 100 && s.y < 100);
    EXPECT_LT(layout.screenTiles.size(), 40u);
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
    ASSERT_EQ(layout.canvasTiles.size(), 4u);
    EXPECT_EQ(RasterViewTiles(&cache, colours.fn(), layout, 0, 1.0), 0) << "nothing cached yet";
    const NRECT drawn = ComposeViewTiles(&cache, colours.fn(), layout, 0, 1.0, 2.0, &target);
    EXPECT_EQ(colours.count, 4) << "every tile rendered once";
    const int ox = layout.originX, oy = layout.originY;
    EXPECT_EQ(drawn, NRECT(ox, oy, 512, 400 - oy));
    EXPECT_EQ(target.PixelGet(ox, oy), KeyColours::Colour(0, 0));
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
    view.vectorCacheX = 0;
    view.vectorCacheY = 0;

    CImage32 withVectors(128, 128);
    view.draw->DrawCanvas(&withVectors, NRECT(128, 0, 128, 128), 0, 1.0, false, -1, 0);
    ASSERT_EQ(Rgb(withVectors.PixelGet(10, 10)), 0xFF0000u) << "the fixture shows the vector layer";

    CImage32 tile(128, 128);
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
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) differ += cpu.window->PixelGet(x, y) != tiles.window->PixelGet(x, y);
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
    const int cx = view.window->width / 2, cy = view.window->height / 2;  // canvas point (350, 250)
    CFillInfo<TBpp32> fill;
    fill.color = Bpp32(0xFF123456u);
    layer->image32.Fill(&fill, 340, 240, 20, 20);
    layer->OnUpdate();
    view.AddDirty(340, 240, 20, 20);
    view.UpdateView(nullptr, state);
    EXPECT_LT(view.tileCache->hitRate, 100);
    EXPECT_EQ(Rgb(view.window->PixelGet(cx, cy)), 0x123456u);
}

}  // namespace
}  // namespace vuvo
