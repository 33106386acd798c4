/*
 * Checks the pieces that draw a textured quad, from the corner list to the pixel written. Corners
 * with their texture coordinates go into a CTexMapVertex, pointers to neighbouring corners go into
 * a CTexMapSide, and its Intersection gives the x, u and v where a scan line meets an edge.
 * MapQuad joins these steps with TexelSet, so one test covers the whole path. The remaining tests
 * take TexelSet alone, on plain images and then on tiled ones, where a write that changes nothing
 * must not create a tile.
 */
#include "tiles/transform/texture_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/tiles/image_tile_test_kinds.h"

namespace vuvo {
namespace {

using testing_tiles::PresentTiles;

// Each corner gets multiples of its index, so a mixed-up field or slot shows: corner 3 is (3, 6,
// 9, 12), corner 2 has u 6 and v 8. After Clear the list accepts corners again.
TEST(TexMapVertex, HoldsAtMostFourCorners) {
    CTexMapVertex v;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(v.Add(i, i * 2, i * 3, i * 4));
    EXPECT_FALSE(v.Add(9, 9, 9, 9));
    EXPECT_EQ(v.count, 4);
    double x = -1, y = -1;
    v.GetDest(&x, &y, 3);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 6);
    TTexMapVertex c{};
    v.Get(&c, 2);
    EXPECT_EQ(c.u, 6);
    EXPECT_EQ(c.v, 8);
    v.Clear();
    EXPECT_EQ(v.count, 0);
    EXPECT_TRUE(v.Add(1, 1, 1, 1));
}

TEST(TexMapSide, AFifthEdgeIsRefusedAndNothingPastTheFourSlotsIsWritten) {
    // The record sits between two guards: an Add past its room must not touch them.
    struct Guarded {
        uint64_t before = 0x1111111111111111u;
        CTexMapSide side;
        uint64_t after = 0x2222222222222222u;
    } g;
    TTexMapVertex corners[5] = {};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(g.side.Add(&corners[i], &corners[(i + 1) % 4]));
    EXPECT_FALSE(g.side.Add(&corners[4], &corners[0]));
    // An edge whose two ends are the same corner is refused just the same once the record is full.
    EXPECT_FALSE(g.side.Add(&corners[4], &corners[4]));
    EXPECT_EQ(g.side.count, 4);
    EXPECT_EQ(g.before, 0x1111111111111111u);
    EXPECT_EQ(g.after, 0x2222222222222222u);
    TTexMapVertex *a = nullptr, *b = nullptr;
    g.side.Get(&a, &b, 3);
    EXPECT_EQ(a, &corners[3]);
    EXPECT_EQ(b, &corners[0]);
    // Index 4 equals count, one past the last edge. Both pointers still hold corners from the call
    // before, so the nulls prove that Get overwrites them.
    g.side.Get(&a, &b, 4);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

// An edge p to q, the scan line y, and the expected crossing. x and u are compared for hits alone,
// so the misses leave them 0.
struct CrossCase {
    const char* name;
    TTexMapVertex p, q;
    double y;
    bool hit;
    double x, u;
};

TEST(TexMapSide, IntersectionWithAScanLine) {
    // Intersection tests a line slightly below the y it is given. On the edge (0, 0) to (10, 10),
    // y = 0 therefore crosses at x = kNudge, while y = 10 becomes 10.00123 and misses the end.
    constexpr double kNudge = 0.00123456789;
    const CrossCase cases[] = {
        {"horizontal edge", {0, 5, 0, 0}, {10, 5, 1, 0}, 5.0, false, 0, 0},
        {"at the lower end the nudged line lies past it", {0, 0, 0, 0}, {10, 10, 1, 0}, 10.0, false, 0, 0},
        {"at the upper end", {0, 0, 0, 0}, {10, 10, 1, 0}, 0.0, true, kNudge, kNudge / 10},
        {"midway", {0, 0, 0, 0}, {10, 10, 1, 0}, 5.0, true, 5 + kNudge, (5 + kNudge) / 10},
        {"midway on a reversed edge", {10, 10, 1, 0}, {0, 0, 0, 0}, 5.0, true, 5 + kNudge, (5 + kNudge) / 10},
        {"the nudged line lands exactly on an end", {4, kNudge, 7, 0}, {8, 6, 9, 0}, 0.0, true, 4, 7},
        {"above the edge", {0, 0, 0, 0}, {10, 10, 1, 0}, -1.0, false, 0, 0},
    };
    for (const CrossCase& c : cases) {
        // The side keeps the addresses it is given, so these copies must live as long as it does.
        TTexMapVertex p = c.p, q = c.q;
        CTexMapSide side;
        side.Add(&p, &q);
        double x = -7, u = -7, v = -7;
        EXPECT_EQ(side.Intersection(0, c.y, &x, &u, &v), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(x, c.x, 1e-12) << c.name;
            EXPECT_NEAR(u, c.u, 1e-12) << c.name;
        }
    }
    // With no edges added, index 0 is already out of range and reports no crossing.
    CTexMapSide empty;
    double x, u, v;
    EXPECT_FALSE(empty.Intersection(0, 1.0, &x, &u, &v));
}

// The callers' scan loop in its simplest form: for each pixel row, the crossings of the edges with the
// row's centre line give a span, across which u and v are interpolated and the nearest texel written.
void MapQuad(CImage32* dst, const CImage32& texture, const CTexMapVertex& corners, const CTexmapInfo& info) {
    // The edges point into this local copy, which is declared before them and outlives them.
    CTexMapVertex quad = corners;
    CTexMapSide sides;
    // The modulo closes the outline by joining the last corner to the first.
    for (int i = 0; i < quad.count; ++i) sides.Add(&quad.vertex[i], &quad.vertex[(i + 1) % quad.count]);
    for (int y = 0; y < dst->height; ++y) {
        struct Hit {
            double x, u, v;
        };
        std::vector<Hit> hits;
        for (int i = 0; i < sides.count; ++i) {
            Hit h;
            if (sides.Intersection(i, y + 0.5, &h.x, &h.u, &h.v)) hits.push_back(h);
        }
        if (hits.size() < 2) continue;
        // A row can meet more than two edges near a corner. Taking the outermost crossings gives
        // one span per row, which suits convex quads.
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.x < b.x; });
        const Hit l = hits.front(), r = hits.back();
        // Pixels whose centre lies in [l.x, r.x) are drawn: a span from 2 to 10 covers x = 2 to 9.
        // Entering the loop implies r.x > l.x, so the division below is never by zero.
        for (int x = static_cast<int>(std::ceil(l.x - 0.5)); x + 0.5 < r.x; ++x) {
            const double t = (x + 0.5 - l.x) / (r.x - l.x);
            // Floor picks the texel containing the point. With u running 0 to 4 over x 2 to 10,
            // pixel 9 has t = 7.5 / 8 and u = 3.75, hence texel 3.
            const int u = static_cast<int>(std::floor(l.u + (r.u - l.u) * t));
            const int v = static_cast<int>(std::floor(l.v + (r.v - l.v) * t));
            TexelSet(dst, x, y, texture.PixelGet(u, v), &info);
        }
    }
}

TEST(TextureMapping, ASimpleQuadTakesTheTexelUnderEachPixel) {
    CImage32 texture(4, 3);
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 4; ++u) texture.PixelSetNC(u, v, TBpp32{0xFF000000u | static_cast<uint32_t>(16 * v + u)});
    // Destination (2, 1) .. (10, 7) shows the texture twice enlarged.
    CTexMapVertex quad;
    quad.Add(2, 1, 0, 0);
    quad.Add(10, 1, 4, 0);
    quad.Add(10, 7, 4, 3);
    quad.Add(2, 7, 0, 3);
    // Larger than the quad on all sides, so a pixel drawn outside it is caught.
    CImage32 dst(12, 9);
    dst.Fill(TBpp32{0});
    MapQuad(&dst, texture, quad, CTexmapInfo{});
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 1 && y < 7;
            // Two pixels per texel each way: pixel (9, 6) shows texel (3, 2).
            const TBpp32 expected = inside ? texture.PixelGet((x - 2) / 2, (y - 1) / 2) : TBpp32{0};
            ASSERT_EQ(dst.PixelGet(x, y), expected) << x << "," << y;
        }
}

// One write to a pixel holding `before`; `kind` selects the texel type to which the raw `texel`
// value is narrowed.
struct TexelCase {
    const char* name;
    TBpp32 before;
    int kind;  // 32, 8 or 1
    uint32_t texel;
    unsigned char opacity;
    TBpp32 after;
};

TEST(TexelSet, PlainDestinations) {
    const TBpp32 red{0xFFFF0000u};
    const TexelCase cases[] = {
        {"32-bit texel onto transparency", TBpp32{0}, 32, 0xFF00FF00u, 255, TBpp32{0xFF00FF00u}},
        {"32-bit texel at opacity 0 on opaque", red, 32, 0xFF00FF00u, 0, red},
        {"8-bit texel is the colour's alpha", TBpp32{0}, 8, 0x80, 255, TBpp32{0x80FF0000u}},
        {"set bit paints the colour", TBpp32{0}, 1, 1, 255, red},
        {"clear bit leaves an opaque pixel", TBpp32{0xFF0000FFu}, 1, 0, 255, TBpp32{0xFF0000FFu}},
        {"clear bit on transparency takes the colour, stays transparent", TBpp32{0x00000000u}, 1, 0, 255,
         TBpp32{0x00FF0000u}},
    };
    CTexmapInfo info;
    info.color = TBpp32{0x12FF0000u};  // the writers replace its alpha
    for (const TexelCase& c : cases) {
        CImage32 img(2, 2);
        img.Fill(c.before);
        info.opacity = c.opacity;
        if (c.kind == 32) TexelSet(&img, 1, 1, TBpp32{c.texel}, &info);
        if (c.kind == 8) TexelSet(&img, 1, 1, TBpp8{static_cast<uint8_t>(c.texel)}, &info);
        if (c.kind == 1) TexelSet(&img, 1, 1, TBpp1{static_cast<uint8_t>(c.texel)}, &info);
        EXPECT_EQ(img.PixelGet(1, 1), c.after) << c.name;
        // The neighbour must keep its value, as a single pixel is written.
        EXPECT_EQ(img.PixelGet(0, 0), c.before) << c.name;
    }
}

TEST(TexelSet, ANewRequestDrawsOpaqueBlackAtFullOpacityWithNearestSampling) {
    const CTexmapInfo info;
    EXPECT_EQ(info.color, TBpp32{0xFF000000u});
    EXPECT_EQ(info.opacity, 255);
    EXPECT_EQ(info.sampling, 0);
    CImage32 img(1, 1);
    img.Fill(TBpp32{0});
    // The texel supplies the alpha and the default colour the black, giving 0x80000000.
    TexelSet(&img, 0, 0, TBpp8{0x80}, &info);
    EXPECT_EQ(img.PixelGet(0, 0), TBpp32{0x80000000u});
}

TEST(TexelSet, TiledDestinationsMakeTilesOnlyWhenTheyChangeSomething) {
    CTexmapInfo info;
    CImageTile32 t32;
    ASSERT_TRUE(t32.Resize(200, 100));
    // Sets what tile (1, 0) reads as while it does not exist. x = 150 falls in that tile, so
    // writing the same green there changes nothing.
    t32.SetFillValue(1, 0, TBpp32{0xFF00FF00u});
    TexelSet(&t32, 150, 5, TBpp32{0xFF00FF00u}, &info);
    // x = -1 and x = 200 lie just outside the 200 pixel width and are ignored.
    TexelSet(&t32, -1, 5, TBpp32{0xFF0000FFu}, &info);
    TexelSet(&t32, 200, 5, TBpp32{0xFF0000FFu}, &info);
    EXPECT_EQ(PresentTiles(t32), 0);
    TexelSet(&t32, 130, 7, TBpp32{0xFF0000FFu}, &info);
    EXPECT_NE(t32.Tile(1, 0), nullptr);
    EXPECT_EQ(t32.PixelGet(130, 7), TBpp32{0xFF0000FFu});
    // The new tile starts out filled with the fill value, so the pixel beside the written one is
    // still green.
    EXPECT_EQ(t32.PixelGet(131, 7), TBpp32{0xFF00FF00u});

    CImageTile8 t8;
    ASSERT_TRUE(t8.Resize(200, 100));
    t8.SetFillValue(1, 0, TBpp8{255});
    // The texel is a strength, not a value to store: mixing 255 into 255 leaves 255, so no tile is
    // needed.
    TexelSet(&t8, 150, 5, TBpp8{77}, &info);
    EXPECT_EQ(PresentTiles(t8), 0);
    TexelSet(&t8, 5, 5, TBpp8{100}, &info);  // 255 mixed into 0 at opacity 100
    EXPECT_EQ(t8.PixelGet(5, 5).c, 100);

    CImageTile1 t1;
    ASSERT_TRUE(t1.Resize(200, 100));
    t1.SetFillValue(1, 0, TBpp8{1});
    // A clear bit on an unset pixel and a set bit on a tile already reading 1 both change nothing.
    TexelSet(&t1, 5, 5, TBpp1{0}, &info);
    TexelSet(&t1, 150, 5, TBpp1{1}, &info);
    EXPECT_EQ(PresentTiles(t1), 0);
    TexelSet(&t1, 5, 5, TBpp1{1}, &info);
    EXPECT_EQ(t1.PixelGet(5, 5).c, 1);
    EXPECT_EQ(t1.PixelGet(6, 5).c, 0);
}

}  // namespace
}  // namespace vuvo
