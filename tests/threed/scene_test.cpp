/*
 * Checks the path from world space to pixels: the camera matrix, clipping at the near plane,
 * projection, and the line, shadow and label drawing built on them. SetAim derives the eye from
 * the aim, angles and distance, and SetShowRect derives the scale and focal length from the
 * rectangle and field of view, so the tests call them after changing those inputs. Drawing is
 * checked by reading single pixels from images filled with a known colour.
 */
#include "threed/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "core/pixel/blend.h"

namespace vuvo {
namespace {

constexpr TBpp32 kSceneWhite{0xFFFFFFFFu};
constexpr TBpp32 kSceneRed{0xFFFF0000u};
const NRECT kSceneRect(0, 0, 640, 480);

TEST(Projection, ScaleFocalAndKnownPoints) {
    CScene3D s;
    s.SetShowRect(&kSceneRect);
    // The scale equals the rectangle's diagonal here: 800 for 640 x 480, and 80 for the 64 x 48
    // one below.
    EXPECT_DOUBLE_EQ(s.screenScale, 800);
    EXPECT_NEAR(s.focal, 1, 1e-12);
    CVector2<double> out;
    // Offsets from the centre are scale times x/z or y/z: 320 + 800 * 1/1 = 1120 for the first
    // point. Results outside the rectangle are not clamped.
    const CVector3 right(1, 0, 1), up(0, 1, 2), atEye(5, 5, 0);
    s.ToScreen(&right, &out);
    EXPECT_NEAR(out.x, 1120, 1e-9);
    EXPECT_NEAR(out.y, 240, 1e-9);
    s.ToScreen(&up, &out);
    EXPECT_NEAR(out.x, 320, 1e-9);
    EXPECT_NEAR(out.y, 240 - 400, 1e-9);  // image y grows downwards
    s.ToScreen(&atEye, &out);             // z = 0: no division, the centre
    EXPECT_EQ(out.x, 320);
    EXPECT_EQ(out.y, 240);

    const NRECT offset(100, 50, 64, 48);
    s.SetShowRect(&offset);
    EXPECT_DOUBLE_EQ(s.screenScale, 80);
    s.ToScreen(&right, &out);
    EXPECT_NEAR(out.x, 100 + 32 + 80, 1e-9);

    // Unrolled, this point lies 800 to the right of the centre; a quarter turn puts it 800 above.
    s.rz = std::numbers::pi / 2;  // the roll turns the picture about the rectangle's centre
    s.SetShowRect(&kSceneRect);
    s.ToScreen(&right, &out);
    EXPECT_NEAR(out.x, 320, 1e-9);
    EXPECT_NEAR(out.y, 240 - 800, 1e-9);
}

TEST(Projection, FieldOfView) {
    CScene3D s;
    // Angles at or beyond 0 and 180 have no usable tangent, so the focal length falls back to 1.
    for (double angle : {0.0, 180.0, 200.0, -10.0}) {
        s.angle = angle;
        s.SetShowRect(&kSceneRect);
        EXPECT_EQ(s.focal, 1.0) << angle;
    }
    s.angle = 60;
    s.SetShowRect(&kSceneRect);
    // The focal length is 1 / tan(angle / 2), here 1 / tan 30.
    EXPECT_NEAR(s.focal, std::sqrt(3.0), 1e-12);
    const NRECT empty(0, 0, 0, 0);
    s.SetShowRect(&empty);
    EXPECT_EQ(s.screenScale, 0);
}

TEST(Projection, WorldToCameraPutsTheAimStraightAhead) {
    CScene3D s;
    // An off-origin aim with both tilt and heading makes a wrong order of move and rotation show
    // up.
    s.aim.Set(30, 10, -20);
    s.rx = -0.4;
    s.ry = 1.3;
    s.distance = 250;
    s.SetAim();
    C44Matrix w;
    s.World2CameraMatrix(&w);
    CVector3 out;
    w.Transform(&s.aim, &out);
    EXPECT_NEAR(out.x, 0, 1e-9);
    EXPECT_NEAR(out.y, 0, 1e-9);
    EXPECT_NEAR(out.z, 250, 1e-9);
    w.Transform(&s.eye, &out);
    EXPECT_NEAR(out.Size(), 0, 1e-9);
}

TEST(Projection, NearClipping) {
    CScene3D s;
    // The near plane at z = 2 is halfway between these depths, so the end behind it is overwritten
    // with the midpoint (5, 2, 2).
    CVector3 a(0, 0, 0), b(10, 4, 4);
    ASSERT_TRUE(s.NearClip(&a, &b));
    EXPECT_EQ(a.z, 2.0);
    EXPECT_DOUBLE_EQ(a.x, 5);
    EXPECT_DOUBLE_EQ(a.y, 2);
    EXPECT_EQ(b.z, 4);  // the end in front is kept

    CVector3 c(10, 4, 4), d(0, 0, 0);  // either order
    ASSERT_TRUE(s.NearClip(&c, &d));
    EXPECT_EQ(d.z, 2.0);
    EXPECT_DOUBLE_EQ(d.x, 5);

    CVector3 e(0, 0, 1), f(3, 3, 1.9);
    EXPECT_FALSE(s.NearClip(&e, &f));
    // A point exactly on the plane counts as in front and is left unchanged.
    CVector3 g(0, 0, 2), h(3, 3, 9);
    ASSERT_TRUE(s.NearClip(&g, &h));
    EXPECT_EQ(g.x, 0);
}

TEST(Projection, AxisHelpers) {
    // The axis with the largest absolute difference wins, hence 1 for y = -5. When x and y tie,
    // the answer is z even though its difference is 0.
    const CVector3 o(0, 0, 0), x(5, 1, -1), y(1, -5, 1), tie(3, 3, 0);
    EXPECT_EQ(CScene3D::GetAxis(&o, &x), 0);
    EXPECT_EQ(CScene3D::GetAxis(&o, &y), 1);
    EXPECT_EQ(CScene3D::GetAxis(&o, &tie), 2);
    EXPECT_EQ(CScene3D::OtherAxis(0, 1), 2);
    EXPECT_EQ(CScene3D::OtherAxis(2, 1), 0);
    EXPECT_EQ(CScene3D::OtherAxis(2, 0), 1);
    EXPECT_EQ(CScene3D::OtherAxis(1, 1), 1);
}

// Vertical guide lines across a square in front of the camera: at 5 units deep each unit is 160 pixels,
// so the square spans x 240 .. 400 and row 240 crosses every line.
std::vector<TBpp32> GuideRow(int count) {
    CScene3D s;
    s.SetShowRect(&kSceneRect);
    CImage32 img(640, 480);
    img.Fill(kSceneWhite);
    const CVector3 a0(-0.5, -0.5, 5), a1(0.5, -0.5, 5), b0(-0.5, 0.5, 5), b1(0.5, 0.5, 5);
    // Each line joins points at equal fractions of a0-a1 and b0-b1; a count of 10 gives x = 256,
    // 272 and so on up to 384.
    s.DrawLineDiv(&img, 0, &a0, &a1, &b0, &b1, kSceneRed, count);
    std::vector<TBpp32> row;
    for (int x = 0; x < 640; ++x) row.push_back(img.PixelGet(x, 240));
    return row;
}

TEST(GuideLines, CountMinusOneLinesAndEveryTenthDarker) {
    std::vector<TBpp32> row = GuideRow(10);
    for (int x = 0; x < 640; ++x) {
        // The square's own edges at 240 and 400 are not guide lines and stay white.
        const bool line = x > 240 && x < 400 && (x - 240) % 16 == 0;
        EXPECT_EQ(row[x], line ? kSceneRed : kSceneWhite) << "x " << x;
    }
    // The spacing is now 160 / 20 = 8 pixels, so the tenth line falls at 240 + 10 * 8 = 320.
    row = GuideRow(20);
    TBpp32 darker = kSceneRed;
    const TBpp32 black{0xFF000000u};
    PixelSet(&darker, &black, 32);
    int lines = 0;
    for (int x = 0; x < 640; ++x) {
        if (row[x] == kSceneWhite) continue;
        ++lines;
        EXPECT_EQ(row[x], x == 320 ? darker : kSceneRed) << "x " << x;
    }
    EXPECT_EQ(lines, 19);
    // A count below 2 leaves no line between the edges; a negative one must not loop.
    for (int count : {0, 1, -3}) {
        row = GuideRow(count);
        for (const TBpp32& p : row) EXPECT_EQ(p, kSceneWhite);
    }
}

TEST(Primitives, LinesAreClippedAtTheNearPlane) {
    CScene3D s;
    s.SetShowRect(&kSceneRect);
    CImage32 img(640, 480);
    img.Fill(kSceneWhite);
    const CVector3 a(-1, 0, 1), b(1, 0, 1.5);  // wholly nearer than nearZ
    s.DrawLine3D(&img, 0, &a, &b, kSceneRed, 2);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(img.PixelGet(x, y), kSceneWhite);
    const CVector3 c(0, 0, 4);
    // The cut lies 2 / 2.5 = 0.8 of the way to b, which projects to 320 + 800 * 0.8 / 2 = 640.
    s.DrawLine3D(&img, 0, &c, &b, kSceneRed, 2);  // cut at z = 2, where x = 0.8: the image edge
    EXPECT_EQ(img.PixelGet(320, 240), kSceneRed);
    EXPECT_EQ(img.PixelGet(320, 241), kSceneRed);  // width 2: a second row below a flat line
    const CVector2<double> p0(10, 10), p1(20, 10);
    s.DrawLine2D(&img, 0, &p0, &p1, kSceneRed, 3);  // widths other than 1 and 2 draw nothing
    EXPECT_EQ(img.PixelGet(15, 10), kSceneWhite);
}

TEST(Primitives, ShadowPolygonWithAPointBehindIsDropped) {
    CScene3D s;
    s.SetShowRect(&kSceneRect);
    CImage32 img(640, 480);
    img.Fill(kSceneRed);
    const TBpp32 black{0xFF000000u};
    CVector3 quad[4] = {{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}};
    s.FillShadow(&img, quad, 4, black);
    EXPECT_EQ(img.PixelGet(320, 240), black);
    img.Fill(kSceneRed);
    // One corner nearer than the near plane discards the whole polygon; unlike lines, it is not
    // cut.
    quad[2].z = 1;
    s.FillShadow(&img, quad, 4, black);
    EXPECT_EQ(img.PixelGet(320, 240), kSceneRed);
}

TEST(Primitives, AxisLabelKeyedOnBlueAndNotAtTheNearPlane) {
    CScene3D s;
    s.SetShowRect(&kSceneRect);
    CImage32 label(2, 1);
    label.PixelSet(0, 0, TBpp32{0xFF00FF00u});
    label.PixelSet(1, 0, TBpp32{0xFF0000FFu});
    // The scene holds only a pointer, so the picture must live as long as it is drawn.
    s.axisLabel[1] = &label;
    CImage32 img(640, 480);
    img.Fill(kSceneWhite);
    const CVector3 a(0, 0, 4), b(0, 0, 6), nearA(0, 0, 1), nearB(0, 0, 3);
    s.DrawXYZ(&img, &a, &b, 0);  // no picture for x
    EXPECT_EQ(img.PixelGet(320, 240), kSceneWhite);
    // The label needs a midpoint beyond z = 2, stricter than NearClip, which accepts a point on
    // the plane.
    s.DrawXYZ(&img, &nearA, &nearB, 1);  // midpoint exactly at nearZ
    EXPECT_EQ(img.PixelGet(320, 240), kSceneWhite);
    s.DrawXYZ(&img, &a, &b, 1);
    EXPECT_EQ(img.PixelGet(320, 240), TBpp32{0xFF00FF00u});
    // The label's second pixel is pure blue and is skipped, so the background remains.
    EXPECT_EQ(img.PixelGet(321, 240), kSceneWhite);
}

TEST(Scene, CopyTakesTheCameraAndTwoSwitchesOnly) {
    CObjects3DList list;
    CScene3D a, b;
    a.Initialize(&list);
    b.aim.Set(1, 2, 3);
    b.distance = 99;
    b.culling = true;
    b.shadowing = false;
    b.dimOthers = true;
    b.collectVanishing = false;
    a.Copy(&b);
    EXPECT_EQ(a.distance, 99);
    EXPECT_TRUE(a.culling);
    EXPECT_FALSE(a.shadowing);
    EXPECT_FALSE(a.dimOthers);
    EXPECT_TRUE(a.collectVanishing);
    EXPECT_EQ(a.objects, &list);
    // SetAim was never called on b, so Copy itself must bring the eye up to date: 2 + 99 * sin 30.
    EXPECT_NEAR(a.eye.y, 2 + 99 * 0.5, 1e-9);
}

}  // namespace
}  // namespace vuvo
