/*
 * Tests three ways of warping a texture: over a quadrilateral bilinearly, in perspective, and over
 * a mesh of vertices. Undeformed shapes have to match a plain Texmap call pixel for pixel, which
 * ties the subdividing code to a simpler mapping. Shapes that cannot be warped have to be refused
 * with a false return. The geometry helpers are also checked on their own with coordinates that
 * can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "algorithms/transform/texmap.h"
#include "algorithms/warp/free_transform.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {
namespace {

using Bilinear = CFreeTextureTransform<CImageTile8, CImageTile8>;
using Perspective = CFreeTextureTransform2<CImageTile8, CImageTile8>;
using MeshWarp = CFreeTextureTransformCat<CImageTile8, CImageTile8>;

void Source(CImageTile8& s) {
    ASSERT_TRUE(s.Resize(32, 32));
    // The lowest bit is forced on, so no source pixel is 0 and a 0 in a destination means nothing
    // was drawn there.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) tile_write::Store(&s, x, y, TBpp8{static_cast<uint8_t>(((x * 7 + y * 13) & 255) | 1)});
}

// Corners go round the outline: top left, top right, bottom right, bottom left. Each is paired
// with the matching corner of a w x h texture.
CTexMapVertex Quad(const double (&xy)[4][2], double w, double h) {
    CTexMapVertex q;
    const double uv[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) q.Add(xy[i][0], xy[i][1], uv[i][0], uv[i][1]);
    return q;
}

int Differences(const CImageTile8& a, const CImageTile8& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.PixelGet(x, y).c != b.PixelGet(x, y).c;
    return n;
}

bool MaskIsEmpty(const CImageTile8& m) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.PixelGet(x, y).c != 0) return false;
    return true;
}

TEST(Warp, NonConvexQuadrilateralsAreRefusedWithNothingDrawn) {
    CImageTile8 src, dst;
    Source(src);
    ASSERT_TRUE(dst.Resize(64, 64));
    CTexmapInfo info;
    // The side from (30, 0) to (0, 30) crosses the one from (30, 30) to (0, 0) at (15, 15).
    const double crossed[4][2] = {{0, 0}, {30, 0}, {0, 30}, {30, 30}};  // two corners swapped
    const double line[4][2] = {{0, 0}, {10, 10}, {20, 20}, {30, 30}};
    // The corner (10, 10) lies inside the triangle of the other three, as 10 + 10 is less than 30,
    // so the outline bends inwards there.
    const double dart[4][2] = {{0, 0}, {30, 0}, {10, 10}, {0, 30}};
    for (const auto* xy : {&crossed, &line, &dart}) {
        const CTexMapVertex q = Quad(*xy, 32, 32);
        EXPECT_FALSE(Perspective::IsConvex(&q));
        Perspective warp;
        EXPECT_FALSE(warp.Blt(&dst, &src, &q, &info));
        EXPECT_TRUE(MaskIsEmpty(dst));
    }
}

TEST(Warp, UndeformedShapesReproduceThePlainMapping) {
    CImageTile8 src, plain;
    Source(src);
    ASSERT_TRUE(plain.Resize(48, 48));
    CTexmapInfo info;
    // 32 pixels a side for a 32 x 32 texture, so each destination pixel takes exactly one source
    // pixel.
    const double square[4][2] = {{4, 4}, {36, 4}, {36, 36}, {4, 36}};
    const CTexMapVertex q = Quad(square, 32, 32);
    ASSERT_TRUE(Texmap(&plain, &src, &q, &info));

    CImageTile8 bilinear, perspective, mesh;
    ASSERT_TRUE(bilinear.Resize(48, 48));
    ASSERT_TRUE(perspective.Resize(48, 48));
    ASSERT_TRUE(mesh.Resize(48, 48));
    Bilinear b;
    b.count = 4;
    b.Blt(&bilinear, &src, &q, &info);
    Perspective p;
    p.depth = 3;
    ASSERT_TRUE(p.Blt(&perspective, &src, &q, &info));
    TTexMesh grid(3, std::vector<TTexMapVertex>(3));
    // Nodes 16 apart reach 4 + 2 * 16 = 36, the same square cut into four cells, with texture
    // coordinates in step.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) grid[r][c] = TTexMapVertex{4 + c * 16.0, 4 + r * 16.0, c * 16.0, r * 16.0};
    MeshWarp m;
    m.count = 4;
    ASSERT_TRUE(m.Blt(&mesh, &src, grid, &info));
    EXPECT_EQ(Differences(bilinear, plain), 0);
    EXPECT_EQ(Differences(perspective, plain), 0);
    EXPECT_EQ(Differences(mesh, plain), 0);
}

TEST(Warp, PerspectiveSubdivisionOfATrapezium) {
    // Parallel top and bottom: the centre is where the diagonals meet, the middle row stays parallel to
    // them and crowds toward the shorter (top) side.
    const CVector2<double> tl{40, 0}, tr{60, 0}, bl{0, 100}, br{100, 100};
    CVector2<double> c, t, b, l, r;
    ASSERT_TRUE(Perspective::SubDivMesh(&tl, &tr, &bl, &br, &c, &t, &b, &l, &r));
    EXPECT_NEAR(c.x, 50, 1e-9);
    // The diagonals from (40, 0) to (100, 100) and from (60, 0) to (0, 100) meet at x = 50, a
    // sixth of the way down.
    EXPECT_NEAR(c.y, 100.0 / 6, 1e-9);
    EXPECT_NEAR(l.y, c.y, 1e-9);
    EXPECT_NEAR(r.y, c.y, 1e-9);
    EXPECT_NEAR(t.x, 50, 1e-9);
    EXPECT_NEAR(b.x, 50, 1e-9);
    // A parallelogram subdivides linearly.
    const CVector2<double> p0{0, 0}, p1{40, 0}, p2{10, 20}, p3{50, 20};
    ASSERT_TRUE(Perspective::SubDivMesh(&p0, &p1, &p2, &p3, &c, &t, &b, &l, &r));
    // The plain mean of the corners: (0 + 40 + 10 + 50) / 4 = 25.
    EXPECT_NEAR(c.x, 25, 1e-9);
    EXPECT_NEAR(c.y, 10, 1e-9);
    EXPECT_NEAR(t.x, 20, 1e-9);
    EXPECT_NEAR(l.x, 5, 1e-9);
    EXPECT_NEAR(l.y, 10, 1e-9);
}

TEST(Warp, MeshExtrapolatesItsBorderAndShiftsTheImage) {
    TTexMesh grid(2, std::vector<TTexMapVertex>(2));
    grid[0][0] = {10, 10, 0, 0};
    grid[0][1] = {42, 10, 32, 0};
    grid[1][0] = {10, 42, 0, 32};
    grid[1][1] = {42, 42, 32, 32};
    // The column comes first here, although the grid is indexed by row first. A vertex outside
    // mirrors the step at the border: 2 * 10 - 42 = -22 on the left and 2 * 42 - 10 = 74 below.
    const CVector2<double> left = MeshWarp::V(grid, -1, 0), below = MeshWarp::V(grid, 1, 2);
    EXPECT_EQ(left.x, -22);
    EXPECT_EQ(left.y, 10);
    EXPECT_EQ(below.x, 42);
    EXPECT_EQ(below.y, 74);

    CImageTile8 src, dst;
    Source(src);
    ASSERT_TRUE(dst.Resize(64, 64));
    CTexmapInfo info;
    MeshWarp m;
    m.count = 8;
    ASSERT_TRUE(m.Blt(&dst, &src, grid, &info));
    int wrong = 0;
    // The mesh places the texture at (10, 10) unscaled, so every source pixel must reappear 10
    // further right and down.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) wrong += dst.PixelGet(x + 10, y + 10).c != src.PixelGet(x, y).c;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(dst.PixelGet(9, 20).c, 0);

    TTexMesh ragged = grid;
    // The second row is now shorter than the first; Blt must refuse it, as it must a mesh of a
    // single row, which encloses no cell.
    ragged[1].pop_back();
    EXPECT_FALSE(m.Blt(&dst, &src, ragged, &info));
    EXPECT_FALSE(m.Blt(&dst, &src, TTexMesh(1, grid[0]), &info));
}

}  // namespace
}  // namespace vuvo
