#include "algorithms/watercolor/wc_edge.h"

#include <gtest/gtest.h>

#include "core/pixel/color_space.h"

namespace vuvo {
namespace {

TEST(WcEdge, CurveAndTheLayerThreshold) {
    int curve[256];
    WcEdgeCurve(curve);
    EXPECT_EQ(curve[0], 0);
    EXPECT_EQ(curve[85], 16);
    EXPECT_EQ(curve[86], 16);
    EXPECT_EQ(curve[87], 17);
    EXPECT_EQ(curve[255], 255);
}

void OpaqueSquare(CImageTile32& layer, int w, int h, int x0, int y0, int side) {
    layer.Resize(w, h);
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x) *layer.TileAlloc(x / 128, y / 128)->PixelAddress(x % 128, y % 128) = MakeBpp32(255, 200, 50, 50);
}

TEST(WcEdge, OnlyTheBorderOfAUniformAreaIsAnEdge) {
    // A square across a tile corner, so both the fast and the ring paths run.
    CImageTile32 layer;
    OpaqueSquare(layer, 300, 300, 120, 120, 20);
    CImageTile8 edge;
    edge.Resize(300, 300);
    GetWcEdge(&layer, &edge, nullptr, 16);
    EXPECT_EQ(edge.PixelGet(120, 130).c, 255);  // left border, next to transparency
    EXPECT_EQ(edge.PixelGet(139, 127).c, 255);
    EXPECT_EQ(edge.PixelGet(130, 130).c, 0);    // inside
    EXPECT_EQ(edge.PixelGet(128, 125).c, 0);    // inside, on a tile's ring
    EXPECT_EQ(edge.PixelGet(119, 130).c, 0);    // transparent
    int curve[256];
    WcEdgeCurve(curve);
    // Transparent on both sides in both directions: no difference, no edge.
    CImageTile32 dot;
    OpaqueSquare(dot, 10, 10, 5, 5, 1);
    EXPECT_EQ(DetectWcEdge(&dot, 5, 5, curve), 0);
}

TEST(WcEdge, AUniformCellGivesTheSameEdgeAsATileOrAFillValue) {
    // Opaque from the image's corner: cell (0, 0) and (0, 1) wholly opaque, the cells right of and below
    // them partly. Saved documents keep uniform cells as fill values, so both forms must edge alike.
    CImageTile32 tiled;
    OpaqueSquare(tiled, 300, 300, 0, 0, 200);
    for (int y = 200; y < 256; ++y)
        for (int x = 0; x < 128; ++x) *tiled.TileAlloc(0, 1)->PixelAddress(x, y - 128) = MakeBpp32(255, 200, 50, 50);
    CImageTile32 filled;
    OpaqueSquare(filled, 300, 300, 0, 0, 200);
    for (int y = 200; y < 256; ++y)
        for (int x = 0; x < 128; ++x) *filled.TileAlloc(0, 1)->PixelAddress(x, y - 128) = MakeBpp32(255, 200, 50, 50);
    const NRECT all(0, 0, 300, 300);
    filled.Optimize(&all);
    ASSERT_EQ(filled.Tile(0, 0), nullptr);
    ASSERT_EQ(filled.Tile(0, 1), nullptr);
    for (const NRECT& area : {all, NRECT(60, 100, 100, 60)}) {
        CImageTile8 a, b;
        a.Resize(300, 300);
        b.Resize(300, 300);
        GetWcEdge(&tiled, &a, &area, 16);
        GetWcEdge(&filled, &b, &area, 16);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) ASSERT_EQ(a.PixelGet(x, y).c, b.PixelGet(x, y).c) << x << "," << y;
    }
    CImageTile8 edge;
    edge.Resize(300, 300);
    GetWcEdge(&filled, &edge, nullptr, 16);
    EXPECT_EQ(edge.PixelGet(0, 50).c, 255);    // the image's border
    EXPECT_EQ(edge.PixelGet(127, 230).c, 255); // the uniform cell's ring, next to transparency
    EXPECT_EQ(edge.PixelGet(50, 50).c, 0);     // inside
}

TEST(WcEdge, AreaLimitsAndClipping) {
    CImageTile32 layer;
    OpaqueSquare(layer, 300, 300, 120, 120, 20);
    CImageTile8 edge;
    edge.Resize(300, 300);
    NRECT area(130, 100, 500, 500);  // reaches past the image: clipped
    GetWcEdge(&layer, &edge, &area, 16);
    EXPECT_EQ(edge.PixelGet(120, 130).c, 0);
    EXPECT_EQ(edge.PixelGet(139, 130).c, 255);
    NRECT outside(-50, -50, 10, 10);
    GetWcEdge(&layer, &edge, &outside, 16);
}

TEST(WcEdge, WideningFadesWithDistance) {
    CImageTile8 edge;
    edge.Resize(200, 200);
    *edge.TileAlloc(0, 0)->PixelAddress(126, 50) = TBpp8{200};
    ASSERT_TRUE(ExtendBlur8(&edge, 3, true, nullptr));
    EXPECT_EQ(edge.PixelGet(126, 50).c, 200);
    EXPECT_EQ(edge.PixelGet(128, 50).c, 170 * 200 / 255);  // crosses into the next tile
    EXPECT_EQ(edge.PixelGet(129, 50).c, 85 * 200 / 255);
    EXPECT_EQ(edge.PixelGet(130, 50).c, 0);
    EXPECT_EQ(edge.PixelGet(128, 52).c, 170 * (170 * 200 / 255) / 255);
    CImageTile8 copy;
    copy.Copy(edge);
    EXPECT_FALSE(ExtendBlur8(&edge, 11, true, nullptr));
    for (int x = 120; x < 135; ++x) EXPECT_EQ(edge.PixelGet(x, 50).c, copy.PixelGet(x, 50).c);
    ASSERT_TRUE(ExtendBlur8(&edge, 2, false, nullptr));  // unweighted: full strength over the radius
    EXPECT_EQ(edge.PixelGet(131, 50).c, 85 * 200 / 255);  // spread from column 129
    EXPECT_EQ(edge.PixelGet(128, 52).c, 200);
}

TEST(WcEdge, ApplySaturatesColoursAndOnlyDarkensGreys) {
    CImageTile32 target;
    target.Resize(128, 128);
    CImage32* tile = target.TileAlloc(0, 0);
    tile->PixelSet(0, 0, MakeBpp32(255, 200, 100, 100));
    tile->PixelSet(1, 0, MakeBpp32(255, 128, 128, 128));
    tile->PixelSet(2, 0, MakeBpp32(255, 200, 100, 100));
    CImageTile8 edge;
    edge.Resize(128, 128);
    CImage8* e = edge.TileAlloc(0, 0);
    e->PixelSet(0, 0, TBpp8{255});
    e->PixelSet(1, 0, TBpp8{255});
    ApplyWcEdge(&edge, &target, -1, 255, nullptr);
    double h, s, v;
    RGB2HSV(tile->PixelGet(0, 0), &h, &s, &v);
    EXPECT_NEAR(s, 0.5 + 0.25, 0.01);
    EXPECT_EQ(tile->PixelGet(1, 0).c, MakeBpp32(255, 128, 128, 128).c);  // grey, mode -1: untouched
    EXPECT_EQ(tile->PixelGet(2, 0).c, MakeBpp32(255, 200, 100, 100).c);  // no edge
    ApplyWcEdge(&edge, &target, 1, 255, nullptr);
    EXPECT_LT(tile->PixelGet(1, 0).R(), 128);  // grey darkened by 255 / 3
    EXPECT_EQ(tile->PixelGet(1, 0).R(), tile->PixelGet(1, 0).G());
}

}  // namespace
}  // namespace vuvo
